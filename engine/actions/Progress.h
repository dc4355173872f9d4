#pragma once
// Timed actions on a progress timer's percentage (the kernel's action timing
// rules): linear in time, ending exactly on the target.
#include "actions/Action.h"

namespace eng::act {

// From the percentage the timer has when the action starts to `percent`.
Action* percentTo(double d, float percent);
// From `from` to `to`.
Action* percentFromTo(double d, float from, float to);

}  // namespace eng::act
