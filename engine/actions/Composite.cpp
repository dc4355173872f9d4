/*
 * Runs actions inside other actions by translating the time a composite is given into the local
 * time of its children. Sequence and Repeat finish one child or run before starting the next,
 * Spawn drives its children side by side, and Forever restarts one child without end. Finishing a
 * child can run arbitrary callbacks, so the loops that do it take runId() first and leave as soon
 * as interrupted() reports that this run is over.
 */
#include "actions/Composite.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Log.h"
#include "core/Retained.h"

namespace eng::act {
namespace {

constexpr double kEndless = std::numeric_limits<double>::infinity();

template <class T>
T* made(T* action) {
    action->autorelease();
    return action;
}

// Null children are dropped, so a sequence of a, null and b plays a and then b. The text in what
// is the factory name for the log line.
std::vector<Retained<Action>> collect(const std::vector<Action*>& actions, const char* what) {
    std::vector<Retained<Action>> out;
    out.reserve(actions.size());
    for (Action* a : actions) {
        if (a) out.emplace_back(a);
        else log::tagged(log::Level::Error, "Action", "%s: null child skipped", what);
    }
    return out;
}

class Sequence : public Action {
public:
    // starts_ and ends_ are running sums of the child durations: children of 1, 0 and 2 s give
    // starts 0, 1, 1, ends 1, 1, 3 and a total of 3. An endless child has an infinite end, so
    // onSeek stays on it.
    explicit Sequence(std::vector<Retained<Action>> children) : children_(std::move(children)) {
        double at = 0;
        for (auto& c : children_) {
            starts_.push_back(at);
            at += c->duration();
            ends_.push_back(at);
        }
        duration_ = at;
    }
    double duration() const override { return duration_; }

protected:
    void onStart() override {
        current_ = 0;
        if (!children_.empty()) children_[0]->start(target_);
    }
    void onSeek(double t) override {
        if (children_.empty()) return;
        uint32_t id = runId();
        // Children passed over complete in order; the last one completes only in finish().
        while (current_ + 1 < children_.size() && t + kActionTolerance >= ends_[current_]) {
            children_[current_]->finish();
            if (interrupted(id)) return;
            ++current_;
            children_[current_]->start(target_);
        }
        // The child gets its local time: with children of 1 and 2 s, t = 1.5 finishes the first
        // and seeks the second to 0.5. current_ only moves forward during a run, so if an ease
        // brings t back below the child's start, the local time is negative.
        children_[current_]->seek(t - starts_[current_]);
    }
    void onFinish() override {
        if (children_.empty()) return;
        uint32_t id = runId();
        // Goes on from the current child to the last, starting those not yet reached, so that
        // their end states and callbacks are not lost when the sequence is finished early or in
        // one long frame.
        for (;;) {
            children_[current_]->finish();
            if (interrupted(id) || current_ + 1 >= children_.size()) return;
            ++current_;
            children_[current_]->start(target_);
        }
    }
    void onStop() override {
        // Reaches every child, including those that never started.
        for (auto& c : children_) c->stop();
    }

private:
    std::vector<Retained<Action>> children_;
    std::vector<double> starts_, ends_;
    double duration_ = 0;
    size_t current_ = 0;
};

class Spawn : public Action {
public:
    explicit Spawn(std::vector<Retained<Action>> children) : children_(std::move(children)) {
        // The longest child sets the duration; no children give 0, and one endless child makes the
        // whole spawn endless.
        for (auto& c : children_) duration_ = std::max(duration_, c->duration());
    }
    double duration() const override { return duration_; }

protected:
    void onStart() override {
        for (auto& c : children_) c->start(target_);
    }
    void onSeek(double t) override {
        uint32_t id = runId();
        for (auto& c : children_) {
            // A shorter child finished by an earlier seek must not be driven again while the
            // longer ones go on.
            if (c->isFinished()) continue;
            double d = c->duration();
            // Shorter children complete on their own; the longest ones only in finish(),
            // so an ease overshooting the end does not end them early.
            if (d + kActionTolerance < duration_ && t + kActionTolerance >= d) c->finish();
            else c->seek(t);
            if (interrupted(id)) return;
        }
    }
    void onFinish() override {
        uint32_t id = runId();
        for (auto& c : children_) {
            c->finish();
            if (interrupted(id)) return;
        }
    }
    void onStop() override {
        for (auto& c : children_) c->stop();
    }

private:
    std::vector<Retained<Action>> children_;
    double duration_ = 0;
};

class Repeat : public Action {
public:
    Repeat(Action* inner, unsigned times) : inner_(inner), times_(times) {
        double d = inner->duration();
        // Zero runs are handled first because infinity times 0 is NaN. With a positive count, an
        // endless inner action makes the repeat endless.
        duration_ = times == 0 ? 0 : (std::isinf(d) ? kEndless : d * times);
    }
    double duration() const override { return duration_; }

protected:
    void onStart() override {
        run_ = 0;
        if (times_ > 0) inner_->start(target_);
    }
    void onSeek(double t) override {
        if (times_ == 0) return;
        double d = inner_->duration();
        // An endless run is never completed, so time passes straight through; the arithmetic below
        // would compute 0 * infinity, which is NaN.
        if (std::isinf(d)) {
            inner_->seek(t);
            return;
        }
        uint32_t id = runId();
        // Run k spans [k d, (k + 1) d]; the last run completes only in finish().
        while (run_ + 1 < times_ && t + kActionTolerance >= (run_ + 1) * d) {
            inner_->finish();
            if (interrupted(id)) return;
            ++run_;
            inner_->start(target_);  // from the state the previous run left
        }
        // With d = 0.5 and 3 runs, t = 1.2 finishes runs 0 and 1 and seeks run 2 to 0.2. If d is
        // 0, the loop above is still bounded by times_.
        inner_->seek(t - run_ * d);
    }
    void onFinish() override {
        if (times_ == 0) return;
        uint32_t id = runId();
        // Plays out the runs that are left, so a callback in the inner action still fires once for
        // each of them.
        for (;;) {
            inner_->finish();
            if (interrupted(id) || run_ + 1 >= times_) return;
            ++run_;
            inner_->start(target_);
        }
    }
    void onStop() override { inner_->stop(); }

private:
    Retained<Action> inner_;
    unsigned times_;
    unsigned run_ = 0;
    double duration_ = 0;
};

class Forever : public Action {
public:
    explicit Forever(Action* inner) : inner_(inner) {}
    double duration() const override { return kEndless; }

protected:
    void onStart() override {
        run_ = 0;
        inner_->start(target_);
    }
    void onSeek(double t) override {
        double d = inner_->duration();
        if (std::isinf(d)) {
            inner_->seek(t);
            return;
        }
        uint32_t id = runId();
        if (d <= kActionTolerance) {
            // A run that takes no time: one run per step, never a busy loop.
            inner_->finish();
            if (interrupted(id)) return;
            ++run_;
            inner_->start(target_);
            return;
        }
        // Run k starts at exactly k d: leftover time is carried, nothing drifts.
        while (t + kActionTolerance >= (run_ + 1) * d) {
            inner_->finish();
            if (interrupted(id)) return;
            ++run_;
            inner_->start(target_);
        }
        // With d = 0.4, t = 1.0 finishes runs 0 and 1 and seeks run 2 to 0.2.
        inner_->seek(t - run_ * d);
    }
    // Ends just the current run; unlike in Repeat there is no last run to go on to.
    void onFinish() override { inner_->finish(); }
    void onStop() override { inner_->stop(); }

private:
    Retained<Action> inner_;
    double run_ = 0;  // a double: an endless run count never wraps
};

}  // namespace

Action* sequence(std::initializer_list<Action*> actions) { return sequence(std::vector<Action*>(actions)); }
Action* sequence(const std::vector<Action*>& actions) { return made(new Sequence(collect(actions, "sequence"))); }
Action* spawn(std::initializer_list<Action*> actions) { return spawn(std::vector<Action*>(actions)); }
Action* spawn(const std::vector<Action*>& actions) { return made(new Spawn(collect(actions, "spawn"))); }

Action* repeat(Action* a, unsigned n) {
    if (!a) {
        log::tagged(log::Level::Error, "Action", "repeat: null action");
        return nullptr;
    }
    // With n = 0 the result has zero duration and never starts a.
    return made(new Repeat(a, n));
}

Action* forever(Action* a) {
    if (!a) {
        log::tagged(log::Level::Error, "Action", "forever: null action");
        return nullptr;
    }
    return made(new Forever(a));
}

}  // namespace eng::act
