// The bridge seam: sends through the installed host, and the hand-over of
// host callbacks from any thread to the main thread through the main-thread
// queue, in order, none lost or overwritten.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "HostTestSupport.h"
#include "core/Log.h"
#include "core/Scheduler.h"
#include "desktop/Callbacks.h"
#include "platform/HostBridge.h"
#include "testing/RecordingHost.h"

using host::RecordingHost;

namespace {

// Checks how calls cross between the game and its host, and which thread each one ends up on. A
// callback made on the main thread reaches the receiver at once; one made elsewhere is posted and
// waits until the scheduler's runPosted() is called on the main thread. The fixture's receiver
// turns each arrival into one of these records, so order, values and thread can be compared
// afterwards. Queries take another path and are answered directly on the thread that asks. The
// last tests cover the recording host that other tests install in place of a real one.
struct Heard {
    int tag;
    std::string value;
    int action;
    std::thread::id thread;
    // The thread is left out of the comparison, so expected records can be written with an empty
    // id; tests that care about the thread compare it separately.
    bool operator==(const Heard& o) const { return tag == o.tag && value == o.value && action == o.action; }
};

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::bridge::reset();
        eng::Scheduler::instance().runPosted();  // nothing left from earlier tests
        game::bridge::setReceiver([this](int tag, const std::string& value, int action) {
            heard.push_back({tag, value, action, std::this_thread::get_id()});
        });
    }
    void TearDown() override {
        // Leftover callbacks run while the fixture still exists, because its receiver writes into
        // heard through this.
        eng::Scheduler::instance().runPosted();
        game::bridge::reset();
    }
    std::vector<Heard> heard;
    eng::log::Capture log;
};

TEST_F(BridgeTest, WithoutAHostSendsAreDroppedAndAnswersEmpty) {
    EXPECT_FALSE(game::bridge::hasHost());
    // Without a host there is still an object to call, so callers need no check before sending.
    game::HostBridge& h = game::bridge::host();
    h.actionVoid(12, "5,-2,-1,0,0,,0,0");
    h.actionVoidCallback(3, 1, "text");
    EXPECT_EQ(h.actionString(136, "2"), "");
    EXPECT_EQ(h.shotTempPath(), "");
}

TEST_F(BridgeTest, OnTheMainThreadACallbackArrivesAtOnce) {
    game::bridge::hostCallback(4, "v", 30);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], (Heard{4, "v", 30, {}}));
}

TEST_F(BridgeTest, FromAnotherThreadCallbacksWaitForTheMainThreadInOrder) {
    // Two before one step: both arrive, in order, with their own values.
    RecordingHost::callBackFromThread({{1, "first", 3}, {2, "second", 3}});
    EXPECT_TRUE(heard.empty()) << "nothing runs on the sending thread";
    // One run must deliver both, so the helper has to have posted its whole list before it
    // returned.
    eng::Scheduler::instance().runPosted();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], (Heard{1, "first", 3, {}}));
    EXPECT_EQ(heard[1], (Heard{2, "second", 3, {}}));
    EXPECT_EQ(heard[0].thread, std::this_thread::get_id());
    EXPECT_EQ(heard[1].thread, std::this_thread::get_id());
}

TEST_F(BridgeTest, AQueuedCallbackWaitsForTheNextStep) {
    RecordingHost::queueCallBack(1, "queued", 3);
    // A direct callback overtakes one that was queued earlier: order is kept within the queue, not
    // between the two ways of calling.
    RecordingHost::callBack(2, "direct", 3);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].value, "direct");
    eng::Scheduler::instance().runPosted();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].value, "queued");
}

TEST_F(BridgeTest, ManySendersLoseNothingAndKeepEachOrder) {
    const int kThreads = 4, kEach = 250;
    std::vector<std::thread> threads;
    // Holds the threads back until all four exist, so their sends overlap instead of running one
    // thread after another.
    std::atomic<bool> go{false};
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &go] {
            while (!go) std::this_thread::yield();
            for (int i = 0; i < kEach; ++i) game::bridge::hostCallback(t, std::to_string(i), 100 + t);
        });
    }
    go = true;
    // Drain while the senders still run.
    for (int k = 0; k < 50; ++k) eng::Scheduler::instance().runPosted();
    for (auto& th : threads) th.join();
    // After the joins nothing more can be posted, so this run picks up whatever the passes above
    // missed. All 4 * 250 = 1000 callbacks must then have arrived.
    eng::Scheduler::instance().runPosted();
    ASSERT_EQ(heard.size(), size_t(kThreads * kEach));
    // The number each thread should deliver next. Threads may interleave freely, but a lost,
    // repeated or swapped value within one thread breaks its count.
    std::vector<int> next(kThreads, 0);
    for (const Heard& h : heard) {
        ASSERT_EQ(h.action, 100 + h.tag);
        EXPECT_EQ(h.value, std::to_string(next[size_t(h.tag)])) << "thread " << h.tag;
        ++next[size_t(h.tag)];
    }
}

TEST_F(BridgeTest, ACallbackWithNoReceiverIsLoggedAndDropped) {
    game::bridge::setReceiver(nullptr);
    game::bridge::hostCallback(3, "x", 77);
    RecordingHost::callBackFromThread({{3, "y", 78}});
    eng::Scheduler::instance().runPosted();
    EXPECT_TRUE(heard.empty());
    // One is dropped at once on this thread, the other only when the queue runs.
    EXPECT_EQ(log.count("host callback dropped (no receiver)"), 2u);
}

// The receiver is looked up when the callback is delivered, not when it is posted, so replacing it
// redirects callbacks already waiting.
TEST_F(BridgeTest, TheReceiverInForceAtDeliveryGetsTheCallback) {
    RecordingHost::callBackFromThread({{1, "a", 5}});
    std::vector<int> second;
    game::bridge::setReceiver([&second](int, const std::string&, int action) { second.push_back(action); });
    eng::Scheduler::instance().runPosted();
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(second, std::vector<int>{5});
}

TEST_F(BridgeTest, QueriesAreAnsweredOnTheCallersThread) {
    EXPECT_EQ(game::bridge::hostQuery(1), "") << "no answerer: empty";
    std::thread::id answeredOn;
    game::bridge::setAnswerer([&answeredOn](int action) {
        answeredOn = std::this_thread::get_id();
        return "answer " + std::to_string(action);
    });
    std::string got;
    std::thread t([&got] { got = game::bridge::hostQuery(9); });
    // The id is read before join(), because a joined thread no longer has one.
    std::thread::id tid = t.get_id();
    t.join();
    EXPECT_EQ(got, "answer 9");
    EXPECT_EQ(answeredOn, tid);
}

// The later answer is sent first, so arriving as "early" then "late" proves that due time decides
// and not the order of sending.
TEST_F(BridgeTest, TimerThreadAnswersArriveThroughTheQueueByDueTime) {
    host::TimerThreadSender sender;
    sender.send(3, "late", 3, 0.06);
    sender.send(2, "early", 3, 0.02);
    sender.send(1, "now", 3, 0);  // no delay: on this thread, at once
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].value, "now");
    // Wait (bounded) for the timer thread to hand both over.
    for (int i = 0; i < 500 && sender.pending() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The wait gives up after 500 sleeps of 10 ms, about five seconds. An answer may leave the
    // pending count only once it is in the scheduler's queue, since the next line expects to find
    // it there.
    ASSERT_EQ(sender.pending(), 0u);
    eng::Scheduler::instance().runPosted();
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[1].value, "early");
    EXPECT_EQ(heard[2].value, "late");
    EXPECT_EQ(heard[2].thread, std::this_thread::get_id());
}

TEST_F(BridgeTest, TimerThreadDropsWhatIsPendingWhenItStops) {
    {
        host::TimerThreadSender sender;
        // A minute's delay is far longer than the test, so the answer is still pending when the
        // sender is destroyed.
        sender.send(1, "never", 3, 60);
        EXPECT_EQ(sender.pending(), 1u);
    }
    eng::Scheduler::instance().runPosted();
    EXPECT_TRUE(heard.empty());
}

TEST(RecordingHost, RecordsEveryCallInOrderAndAnswersFromItsTable) {
    game::bridge::reset();
    RecordingHost rec;
    rec.setAnswer(136, "Y");
    rec.setAnswer(102, "5", "{320,50}");
    // The general answer is set after the exact one and must not replace it: "5" still gives
    // {320,50} and other arguments fall back to {0,0}.
    rec.setAnswer(102, "{0,0}");
    rec.setShotTempPath("/tmp/shot.png");
    game::HostBridge& h = game::bridge::host();
    EXPECT_EQ(&h, &rec) << "a recording host installs itself";
    h.actionVoid(12, "5,-2,-1,0,0,,0,0");
    EXPECT_EQ(h.actionString(136, "2"), "Y");
    h.actionVoidCallback(3, 7, "Sure?");
    EXPECT_EQ(h.actionString(102, "5"), "{320,50}") << "an answer for the exact argument wins";
    EXPECT_EQ(h.actionString(102, "4"), "{0,0}");
    EXPECT_EQ(h.actionString(40, ""), "") << "no answer set: empty";
    EXPECT_EQ(h.shotTempPath(), "/tmp/shot.png");
    h.actionVoid(12, "again");

    // Seven numbers for eight records: the shot path query has no action number, so it is missing
    // here but sits at index 6 of the records.
    EXPECT_EQ(rec.actions(), (std::vector<int>{12, 136, 3, 102, 102, 40, 12}));
    EXPECT_EQ(rec.count(12), 2u);
    RecordingHost::Record r;
    ASSERT_TRUE(rec.last(3, &r));
    EXPECT_EQ(r.call, RecordingHost::Call::Callback);
    EXPECT_EQ(r.tag, 7);
    EXPECT_EQ(r.argument, "Sure?");
    ASSERT_TRUE(rec.last(12, &r));
    EXPECT_EQ(r.argument, "again");
    EXPECT_EQ(rec.records().size(), 8u) << "the shot path query is recorded too";
    EXPECT_EQ(rec.records()[6].call, RecordingHost::Call::ShotPath);
    EXPECT_EQ(rec.records()[1].describe(), "136 '2' -> 'Y'");
    EXPECT_FALSE(rec.last(99, nullptr));
    rec.clearRecords();
    EXPECT_TRUE(rec.actions().empty());
}

// Recording hosts nest like a stack: each remembers the host it found and puts it back when
// destroyed, so they must go in the reverse order of their creation.
TEST(RecordingHost, PutsBackTheHostItReplaced) {
    game::bridge::reset();
    RecordingHost outer;
    {
        RecordingHost inner;
        EXPECT_EQ(&game::bridge::host(), &inner);
    }
    EXPECT_EQ(&game::bridge::host(), &outer);
}

}  // namespace
