/*
 * Takes lathered foam off a batch, either piece by piece under a world point or all at once, with
 * timed actions that end by removing the nodes.
 */
#include "activities/Foam.h"

#include <vector>

#include "actions/Actions.h"
#include "scene/SpriteBatch.h"

using namespace eng;

namespace foams {

int rinseUnder(SpriteBatch* batch, Vec2 world) {
    if (!batch) return 0;
    const Vec2 at = batch->toLocal(world);
    int rinsed = 0;
    // A copy: the list changes while foam is taken away.
    const std::vector<Node*> foams = batch->children();
    for (Node* foam : foams) {
        // Rinsing foam stays a child for another 0.25 seconds, so the tag keeps a second pass from
        // restarting it and counting it twice.
        if (foam->tag() == kRinsingTag || !foam->bounds().contains(at)) continue;
        foam->setTag(kRinsingTag);
        foam->stopActions();
        foam->run(act::sequence({act::scaleTo(kRinseSeconds, kRinsedScale), act::removeSelf()}));
        ++rinsed;
    }
    return rinsed;
}

void fadeAway(SpriteBatch* batch) {
    if (!batch) return;
    for (Node* foam : batch->children()) {
        foam->stopActions();
        foam->run(act::fadeOut(kFadeOnTurnSeconds));
    }
    batch->run(act::sequence({act::delay(kFadeOnTurnSeconds), act::removeSelf()}));
}

}  // namespace foams
