#pragma once
// Frame animation on a sprite: shows frame i of the animation from i * delay
// until (i + 1) * delay; at the end the last frame stays.
#include "actions/Action.h"

namespace eng {
class Animation;
}

namespace eng::act {

// The animation's frames (and their delay) are taken when the action is made.
// On a node that is not a sprite the action logs a
// line and shows nothing; an empty animation ends at once.
Action* playFrames(Animation* animation);

}  // namespace eng::act
