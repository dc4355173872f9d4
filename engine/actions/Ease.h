#pragma once
// Eased versions of an action: the inner action is driven at eased time
// ease(t / d) * d, where d is its duration. The "back" curves overshoot, so the
// inner action sees times slightly before its start or after its end.
#include "actions/Action.h"

namespace eng::act {

// s = 1.70158.
constexpr double kBackOvershoot = 1.70158;

// t^2 ((s + 1) t - s): pulls back, then goes.
Action* backIn(Action* a);
// u = t - 1: u^2 ((s + 1) u + s) + 1: goes past the end, then settles.
Action* backOut(Action* a);

// The curves themselves, progress in, eased progress out.
double backInCurve(double t);
double backOutCurve(double t);

}  // namespace eng::act
