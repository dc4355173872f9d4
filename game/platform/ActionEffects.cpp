/*
 * Builds each effect as a single sequence: a wait, a zero-length step, then keyframes timed as
 * equal fractions of duration. The scale effects use absolute scales and end at 1, so they suit a
 * node that rests at scale 1. The shake effects use relative moves that add up to zero, which
 * brings the node back to where it began.
 */
#include "platform/ActionEffects.h"

#include "actions/Actions.h"

using namespace eng;

Action* ActionEffects::zoomEffect(float duration, float delay) {
    double q = duration / 4.0;
    return act::sequence({act::delay(delay), act::scaleTo(0, 1), act::scaleTo(q, 1.2f), act::scaleTo(q, 0.9f),
                          act::scaleTo(q, 1.1f), act::scaleTo(q, 1.0f)});
}

Action* ActionEffects::jellyEffect(float duration, float delay) {
    double e = duration / 8.0;
    return act::sequence({act::delay(delay), act::scaleTo(0, 1, 1), act::scaleTo(e, 1, 1.3f),
                          act::scaleTo(e, 1.3f, 0.8f), act::scaleTo(e, 0.8f, 0.8f), act::scaleTo(e, 1, 1),
                          act::scaleTo(e, 1, 1.2f), act::scaleTo(e, 1.2f, 0.9f), act::scaleTo(e, 0.9f, 0.9f),
                          act::scaleTo(e, 1, 1)});
}

Action* ActionEffects::sharkEffect(float duration, float distance, float delay) {
    // The fifth share is a zero move: with duration 1 the node moves for 0.8 and rests for 0.2.
    double f = duration / 5.0;
    return act::sequence({act::delay(delay), act::moveBy(0, Vec2(0, 0)), act::moveBy(f, Vec2(distance, 0)),
                          act::moveBy(f, Vec2(-distance, 0)), act::moveBy(f, Vec2(distance / 2, 0)),
                          act::moveBy(f, Vec2(-distance / 2, 0)), act::moveBy(f, Vec2(0, 0))});
}

Action* ActionEffects::verticalSharkEffect(float duration, float distance, float delay) {
    double f = duration / 5.0;
    return act::sequence({act::delay(delay), act::moveBy(0, Vec2(0, 0)), act::moveBy(f, Vec2(0, distance)),
                          act::moveBy(f, Vec2(0, -distance)), act::moveBy(f, Vec2(0, distance / 2)),
                          act::moveBy(f, Vec2(0, -distance / 2))});
}
