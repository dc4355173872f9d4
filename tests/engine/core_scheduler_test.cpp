// Timer semantics at 60 frames per second on the virtual clock.
#include <gtest/gtest.h>

#include "core/Clock.h"
#include "core/Director.h"
#include "core/Scheduler.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "testing/Harness.h"

using namespace eng;

namespace {

// A node that logs its timer calls. tick records frame and dt, and tock keeps a separate frame
// list, so two timers on the same node can be told apart.
class Probe : public Node {
public:
    static Probe* make(Harness* h) {
        auto* p = createObject<Probe>();
        p->h = h;
        return p;
    }
    Harness* h = nullptr;
    // Absolute frame numbers, one entry per call, so several calls within one slow frame repeat
    // the same number.
    std::vector<long> frames;
    std::vector<float> dts;
    std::vector<long> frames2;
    std::function<void()> onFirst;
    void tick(float dt) {
        frames.push_back(h->frame() + 1);  // the frame being run is the next number
        dts.push_back(dt);
        // The size is tested after the push, so the hook runs in the first call since frames was
        // last cleared. Clearing frames arms it again.
        if (onFirst && frames.size() == 1) onFirst();
    }
    void tock(float) { frames2.push_back(h->frame() + 1); }
};

struct SchedulerTest : ::testing::Test {
    Harness h;
    Probe* p = nullptr;
    void SetUp() override {
        ASSERT_TRUE(h.ok());
        Scene* s = h.showScene();
        // The probe joins a scene that is already shown, so its timers count from the moment they
        // are added.
        p = Probe::make(&h);
        s->addChild(p);
    }
};

}  // namespace

TEST_F(SchedulerTest, OnceAndCountedTimersFireOnExactFrames) {
    struct Case {
        float interval;
        unsigned calls;
        float delay;
        std::vector<long> expected;
    };
    // At 60 frames per second 0.05 s is 3 frames and 2.9 s is 174. Without a delay the first call
    // comes after one interval. With a delay it comes after the delay alone, so the last row
    // starts at 174, not 234, and then adds 60 per call.
    const std::vector<Case> cases = {
        {0, 1, 3.0f, {180}},                        // addOnce(3.0): frame 180, not 179
        {0.05f, 10, 0, {3, 6, 9, 12, 15, 18, 21, 24, 27, 30}},  // no eleventh call at 33
        {1.0f, 3, 2.9f, {174, 234, 294}},
    };
    for (const Case& c : cases) {
        p->frames.clear();
        long start = h.frame();
        if (c.calls == 1) p->addOnce(&Probe::tick, c.delay);
        else p->addTimer(&Probe::tick, c.interval, c.calls, c.delay);
        // 400 frames outlast the longest row, which ends at 294, so the hasTimer check below looks
        // at a timer that has used up its calls.
        h.step(400);
        std::vector<long> rel;
        for (long f : p->frames) rel.push_back(f - start);
        EXPECT_EQ(rel, c.expected) << "interval " << c.interval << " calls " << c.calls;
        EXPECT_FALSE(Scheduler::instance().hasTimer(p, &Probe::tick));
    }
}

TEST_F(SchedulerTest, SlowFrameCallsOncePerElapsedPeriodWithScheduledDt) {
    p->addTimer(&Probe::tick, 0.05f);
    h.stepBy(0.2);
    // One frame of 0.2 s holds 0.2 / 0.05 = 4 periods. The count is asserted first so that the dt
    // loop cannot pass on an empty list.
    ASSERT_EQ(p->frames.size(), 4u);
    for (float dt : p->dts) EXPECT_FLOAT_EQ(dt, 0.05f);
}

TEST_F(SchedulerTest, RemovalInsideCallbacks) {
    // A timer that removes itself at its first call is called once.
    p->onFirst = [this] { p->removeTimer(&Probe::tick); };
    // Interval 0 means a call every frame, so ten frames would log ten calls if the removal had no
    // effect.
    p->addTimer(&Probe::tick, 0);
    h.step(10);
    EXPECT_EQ(p->frames.size(), 1u);

    // T1 removing T2 that is due in the same frame: T2 never runs.
    p->frames.clear();
    // tick is added before tock with the same delay, so it runs first on frame 30, where both are
    // due.
    p->onFirst = [this] { p->removeTimer(&Probe::tock); };
    p->addOnce(&Probe::tick, 0.5f);
    p->addOnce(&Probe::tock, 0.5f);
    h.step(60);
    EXPECT_EQ(p->frames.size(), 1u);
    EXPECT_TRUE(p->frames2.empty());
}

TEST_F(SchedulerTest, TimerAddedDuringStepFirstRunsNextFrame) {
    p->onFirst = [this] { p->addTimer(&Probe::tock, 0); };
    p->addOnce(&Probe::tick, 0.1f);
    // 0.1 s is 6 frames, so the last of these runs tick, which adds tock. Had tock also run in
    // that frame, frames2 would hold two entries after the next step.
    h.step(6);
    ASSERT_EQ(p->frames.size(), 1u);
    h.step(1);
    ASSERT_EQ(p->frames2.size(), 1u);
    EXPECT_EQ(p->frames2[0], p->frames[0] + 1);
}

TEST_F(SchedulerTest, AddingAgainReplacesAndRestarts) {
    p->addTimer(&Probe::tick, 1.0f);
    h.step(30);
    p->addTimer(&Probe::tick, 1.0f);  // restarts: the next call is 60 frames from now
    long restart = h.frame();
    h.step(70);
    ASSERT_EQ(p->frames.size(), 1u);
    // A timer that had not restarted would fire 30 and 90 frames from here, which is also one call
    // within 70 frames. The offset tells the two apart, not the count.
    EXPECT_EQ(p->frames[0] - restart, 60);
}

TEST_F(SchedulerTest, TimersOfDetachedNodeWaitForEnter) {
    Probe* q = Probe::make(&h);
    // No parent holds q during the first 100 frames, so the test keeps its own reference until the
    // end.
    q->retain();
    q->addOnce(&Probe::tick, 0.5f);  // not running: starts counting at enter
    h.step(100);
    EXPECT_TRUE(q->frames.empty());
    long added = h.frame();
    h.scene()->addChild(q);
    h.step(40);
    ASSERT_EQ(q->frames.size(), 1u);
    EXPECT_EQ(q->frames[0] - added, 30);
    q->release();
}

TEST(SchedulerTeardown, CallsAfterTeardownAreIgnored) {
    Probe* kept = nullptr;
    {
        Harness h;
        ASSERT_TRUE(h.ok());
        h.showScene();
        kept = Probe::make(&h);
        kept->retain();
        Director::instance().teardown();
        kept->addTimer(&Probe::tick, 0.1f);
        EXPECT_FALSE(Scheduler::instance().hasTimer(kept, &Probe::tick));
        // The remaining count is the test's own retain: the ignored call left no reference behind.
        EXPECT_EQ(kept->refCount(), 1);
    }
    kept->release();
}

TEST(Background, StoppedLoopFreezesGameClockButNotWallClock) {
    Harness h;
    ASSERT_TRUE(h.ok());
    Scene* s = h.showScene();
    Probe* p = Probe::make(&h);
    s->addChild(p);
    p->addOnce(&Probe::tick, 1.0f);
    h.step(30);  // 0.5 s left
    Director::instance().stopLoop();
    auto wall0 = clock::wall();
    double steady0 = clock::steady();
    double now0 = Scheduler::instance().now();
    h.advanceWallTime(10.0);
    EXPECT_NEAR(double(clock::wall().seconds - wall0.seconds) + (clock::wall().microseconds - wall0.microseconds) * 1e-6,
                10.0, 1e-6);
    EXPECT_NEAR(clock::steady() - steady0, 10.0, 1e-9);
    EXPECT_DOUBLE_EQ(Scheduler::instance().now(), now0);
    Director::instance().startLoop();
    long restart = h.frame();
    h.step(1);
    // A dt of 0 shows that the 10 s spent stopped are not fed to the timers.
    EXPECT_FLOAT_EQ(Director::instance().lastDt(), 0.0f);
    h.step(40);
    ASSERT_EQ(p->frames.size(), 1u);
    // The first frame after the restart had dt 0, so 0.5 s = 30 frames after it.
    EXPECT_EQ(p->frames[0] - restart, 31);
}
