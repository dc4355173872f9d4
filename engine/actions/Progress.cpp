/*
 * Builds timed actions that move a ProgressSprite's percentage linearly between two values, and
 * hands them out already autoreleased. onStart picks the starting value, then update writes an
 * interpolated one for each step.
 */
#include "actions/Progress.h"

#include "core/Log.h"
#include "scene/ProgressSprite.h"

namespace eng::act {
namespace {

class PercentTo : public IntervalAction {
public:
    PercentTo(double d, bool fromCurrent, float from, float to)
        : IntervalAction(d), fromCurrent_(fromCurrent), from_(from), to_(to) {}

protected:
    void onStart() override {
        // A target of another type leaves timer_ null, and update then does nothing for the whole
        // run.
        timer_ = dynamic_cast<ProgressSprite*>(target_);
        if (!timer_) {
            log::tagged(log::Level::Error, "Action", "percentTo: the target is not a progress timer");
            return;
        }
        // Read at start, not at construction, so earlier changes count: starting at 20 with to_ at
        // 80, p = 0.5 sets 50.
        start_ = fromCurrent_ ? timer_->percent() : from_;
    }
    void update(double p) override {
        if (!timer_) return;
        // p == 1 lands exactly on the target.
        timer_->setPercent(p == 1.0 ? to_ : static_cast<float>(start_ + (static_cast<double>(to_) - start_) * p));
    }

private:
    bool fromCurrent_;
    float from_, to_;
    float start_ = 0;
    ProgressSprite* timer_ = nullptr;
};

}  // namespace

Action* percentTo(double d, float percent) {
    Action* a = new PercentTo(checkedDuration(d, "percentTo"), true, 0, percent);
    a->autorelease();
    return a;
}

Action* percentFromTo(double d, float from, float to) {
    Action* a = new PercentTo(checkedDuration(d, "percentFromTo"), false, from, to);
    a->autorelease();
    return a;
}

}  // namespace eng::act
