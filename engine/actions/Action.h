#pragma once
// Actions: timed changes of a node, driven by the action manager.
//
// An action is driven by its local time (seconds since it was started). The
// manager moves that time forward each frame and calls seek(t); once the time
// reaches the duration (within kActionTolerance) it calls finish(), which
// applies the end state exactly and runs any remaining callbacks once.
// Composites (sequence, spawn, repeat, forever) complete every child that a
// large step passes over, in order, before seeking the current one.
#include <cstdint>

#include "core/Object.h"

namespace eng {

class Node;

// "Elapsed >= duration" holds within one microsecond.
constexpr double kActionTolerance = 1e-6;

class Action : public Object {
public:
    static constexpr int kNoTag = -1;

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // The node the action was last started on (not retained).
    Node* target() const { return target_; }

    // Seconds; 0 for instant actions, infinity for endless ones.
    virtual double duration() const = 0;

    // Captures the start state on target; changes nothing on the node.
    void start(Node* target);
    // Applies the state at local time t. Easing may pass t outside [0, duration].
    void seek(double t);
    // Applies the end state exactly and runs remaining callbacks once.
    void finish();
    // Freezes the action where it is; later seek/finish calls do nothing.
    void stop();

    bool isStarted() const { return started_; }
    bool isFinished() const { return finished_; }
    bool isStopped() const { return stopped_; }
    // Finished or stopped: the action changes nothing more until started again.
    bool isDone() const { return finished_ || stopped_; }

protected:
    virtual void onStart() {}
    virtual void onSeek(double t) = 0;
    virtual void onFinish() = 0;
    virtual void onStop() {}

    // Composites remember the run they are in and bail out when a callback
    // stopped the action or started it again.
    uint32_t runId() const { return runId_; }
    bool interrupted(uint32_t id) const { return stopped_ || runId_ != id; }

    Node* target_ = nullptr;

private:
    int tag_ = kNoTag;
    uint32_t runId_ = 0;
    bool started_ = false;
    bool finished_ = false;
    bool stopped_ = false;
};

// An action with a duration whose state is a function of progress p = t / d.
class IntervalAction : public Action {
public:
    explicit IntervalAction(double duration);
    double duration() const override { return duration_; }

protected:
    // Zero-duration actions change nothing until finish() applies the end state.
    void onSeek(double t) override;
    void onFinish() override { update(1.0); }
    // The state at progress p: 0 start, 1 end (exact); easing may go beyond.
    virtual void update(double p) = 0;

    double duration_ = 0;
};

// Duration 0: does its work once, at finish().
class InstantAction : public Action {
public:
    double duration() const override { return 0; }

protected:
    void onSeek(double) override {}
    void onFinish() override { apply(); }
    virtual void apply() = 0;
};

// Checked duration for factories: negative, NaN or infinite values become 0 with a log line.
double checkedDuration(double d, const char* what);

}  // namespace eng
