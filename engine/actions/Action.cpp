/*
 * Guards an action's life cycle: start() opens a new run, and the other calls reach the subclass
 * hooks only while the flags allow it.
 */
#include "actions/Action.h"

#include <cmath>

#include "core/Log.h"

namespace eng {

void Action::start(Node* target) {
    target_ = target;
    ++runId_;
    started_ = true;
    finished_ = false;
    // Clearing both flags lets a finished or stopped action run again.
    stopped_ = false;
    onStart();
}

void Action::seek(double t) {
    if (!started_ || finished_ || stopped_) return;
    onSeek(t);
}

void Action::finish() {
    if (!started_ || finished_ || stopped_) return;
    // Marked first so a callback inside cannot finish it a second time.
    finished_ = true;
    onFinish();
}

void Action::stop() {
    // finished_ is not tested, so stopping a finished action still reaches onStop(), once.
    if (stopped_) return;
    stopped_ = true;
    onStop();
}

IntervalAction::IntervalAction(double duration) : duration_(duration) {}

void IntervalAction::onSeek(double t) {
    // Half a second into a two-second action, p is 0.25.
    if (duration_ > 0) update(t / duration_);
}

double checkedDuration(double d, const char* what) {
    if (std::isfinite(d) && d >= 0) return d;
    log::tagged(log::Level::Warn, "Action", "%s: bad duration %f, using 0", what, d);
    return 0;
}

}  // namespace eng
