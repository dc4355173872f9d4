#pragma once
// The foam that tools lather onto the princess (face care's cleansers, the
// spa's shampoos), kept in one sprite batch per activity: rinsing it off under
// the shower and letting it all fade away when the strip's page turns. Each
// activity places its own foam, since where it may land and what it credits
// differ.
#include "core/Types.h"

namespace eng {
class SpriteBatch;
}

namespace foams {
// A new foam grows to its size in this time.
constexpr double kGrowSeconds = 0.25;
// A rinsed foam shrinks to kRinsedScale in this time and goes.
constexpr double kRinseSeconds = 0.25;
constexpr float kRinsedScale = 0.2f;
// On a page turn all foam fades out in this time.
constexpr double kFadeOnTurnSeconds = 0.5;
// The tag of foam already being rinsed away, so that it is rinsed once.
constexpr int kRinsingTag = 1;

// Starts rinsing every foam of `batch` under `world` (a world point) that is
// not being rinsed yet; answers how many.
int rinseUnder(eng::SpriteBatch* batch, eng::Vec2 world);
// Fades all the batch's foam out and removes the batch when they are gone;
// the caller forgets the batch.
void fadeAway(eng::SpriteBatch* batch);
}  // namespace foams
