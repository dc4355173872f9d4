#pragma once
// Actions with a duration that change one property of their node linearly
// (or along a path) from the state captured at start. Durations in seconds;
// a zero duration applies the end state at the first step.
#include "actions/Action.h"
#include "core/Types.h"

namespace eng::act {

// Linear to p.
Action* moveTo(double d, Vec2 p);
// start + v * t.
Action* moveBy(double d, Vec2 v);
Action* scaleTo(double d, float s);
Action* scaleTo(double d, float sx, float sy);
// Linear from the current angle, the difference not wrapped: 0 -> 1080 is three turns.
Action* rotateTo(double d, float degrees);
Action* rotateBy(double d, float degrees);
// Opacity 255 * t, from 0 whatever the current opacity.
Action* fadeIn(double d);
// Opacity 255 * (1 - t), from 255.
Action* fadeOut(double d);
// Current opacity -> opacity.
Action* fadeTo(double d, uint8_t opacity);
// Current colour -> (r, g, b).
Action* tintTo(double d, uint8_t r, uint8_t g, uint8_t b);
// start + v * t + (0, 4 h f (1 - f)) with f = frac(jumps * t).
Action* jumpBy(double d, Vec2 v, float height, int jumps);
// Cubic from the start position through the absolute control points to end.
Action* bezierTo(double d, Vec2 c1, Vec2 c2, Vec2 end);
// Waits.
Action* delay(double d);
// n periods of d / n, each hidden then shown; the original visibility is
// restored at the end (and when the blink is stopped early).
Action* blink(double d, int n);

}  // namespace eng::act
