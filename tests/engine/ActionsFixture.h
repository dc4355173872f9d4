#pragma once
// Frames for action tests, driven like the director's scheduler step without a
// platform: each frame moves the virtual clock, runs the "touch handler"
// (before the step), steps the scheduler (actions first, then per-frame updates
// and timers; the "timer" callback runs among the timers), then drains the
// release pool. Frames are numbered from 0.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "actions/Actions.h"
#include "core/Clock.h"
#include "core/Object.h"
#include "core/Retained.h"
#include "core/Scheduler.h"
#include "scene/Node.h"

namespace eng::test {

class ActionsFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;

    void SetUp() override {
        clock::useVirtual();
        Scheduler::instance().reopen();
        ActionManager::instance().removeAll();
        ActionManager::instance().install();
        lastTime_ = Scheduler::instance().now();
        root_ = Retained<Node>::adopt(new Node());
        root_->onEnter();
    }

    void TearDown() override {
        root_->onExit();
        root_->cleanup();
        root_.reset();
        ActionManager::instance().removeAll();
        ReleasePool::current().drain();
    }

    // One frame of `seconds`. `touch` runs before the scheduler step, `timer`
    // from a scheduler timer callback in this frame's step (after the actions).
    void frame(const std::function<void()>& touch = {}, const std::function<void()>& timer = {},
               double seconds = kFrame) {
        ++frame_;
        clock::advanceFrame(seconds);
        if (touch) touch();
        if (timer) {
            // Interval 0, one call: fires in this frame's step.
            Scheduler::instance().addTimer(root_.get(), "fixture-timer-" + std::to_string(frame_),
                                           [timer](float) { timer(); }, 0, 1, 0, false);
        }
        double t = Scheduler::instance().now();
        float dt = static_cast<float>(t - lastTime_);
        lastTime_ = t;
        Scheduler::instance().step(t, dt);
        ReleasePool::current().drain();
    }

    // Runs frames until `last` (inclusive), calling check after each.
    void runUntil(int last, const std::function<void(int)>& check = {}) {
        while (frame_ < last) {
            frame();
            if (check) check(frame_);
        }
    }

    // A running child of the root.
    Node* addNode(Vec2 at = {}) {
        Node* n = Node::create();
        n->setPosition(at);
        root_->addChild(n);
        return n;
    }

    int frameNo() const { return frame_; }
    Node* root() const { return root_.get(); }

private:
    Retained<Node> root_;
    double lastTime_ = 0;
    int frame_ = -1;
};

}  // namespace eng::test
