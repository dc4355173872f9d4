// The main-thread queue (Scheduler::post): order across threads, tasks that
// post tasks, and no limit on the number of entries.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "core/Scheduler.h"

using namespace eng;

namespace {

// Checks that tasks posted from other threads wait in the shared scheduler until the test thread
// calls runPosted, and then run there in posting order. The scheduler outlives each test, so the
// fixture drains it before and after. Tasks write into local vectors and strings without a lock,
// which works because they run only inside a drain on the test's own thread.
class MainThreadQueueTest : public ::testing::Test {
protected:
    // Starts each test with an empty queue.
    void SetUp() override { Scheduler::instance().runPosted(); }
    void TearDown() override { Scheduler::instance().runPosted(); }
};

TEST_F(MainThreadQueueTest, SecondThreadTasksRunInOrderAtOneDrain) {
    std::vector<int> seen;
    std::thread worker([&] {
        for (int i = 0; i < 1000; ++i) Scheduler::instance().post([&seen, i] { seen.push_back(i); });
    });
    worker.join();
    EXPECT_TRUE(seen.empty());  // nothing runs before the drain
    Scheduler::instance().runPosted();
    ASSERT_EQ(seen.size(), 1000u);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(seen[size_t(i)], i);
}

TEST_F(MainThreadQueueTest, ConcurrentPostersKeepEachThreadsOrder) {
    constexpr int kThreads = 4, kEach = 20000;
    std::vector<std::pair<int, int>> seen;
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    // The threads spin on go until all of them are started, which makes their posts overlap as
    // much as possible.
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            while (!go) std::this_thread::yield();
            for (int i = 0; i < kEach; ++i) Scheduler::instance().post([&seen, t, i] { seen.emplace_back(t, i); });
        });
    }
    go = true;
    // Drain while the posters are still running: nothing is lost or reordered.
    while (seen.size() < size_t(kThreads * kEach)) {
        Scheduler::instance().runPosted();
        std::this_thread::yield();
    }
    for (auto& th : threads) th.join();
    // One more drain after the joins, so a task that ran twice would push the size past 80000.
    Scheduler::instance().runPosted();
    ASSERT_EQ(seen.size(), size_t(kThreads * kEach));
    // Holds the number expected next from each thread. Threads may interleave freely: (0,0),
    // (1,0), (0,1) passes, while (0,1) before (0,0) fails.
    std::vector<int> next(kThreads, 0);
    for (auto [t, i] : seen) {
        ASSERT_EQ(i, next[size_t(t)]) << "thread " << t;
        ++next[size_t(t)];
    }
}

TEST_F(MainThreadQueueTest, TaskPostedByATaskRunsAtTheNextDrain) {
    std::vector<std::string> seen;
    Scheduler::instance().post([&] {
        seen.push_back("first");
        // Posted while a drain is running, so it must wait. Otherwise a task that posts itself
        // again could keep one drain going forever.
        Scheduler::instance().post([&] { seen.push_back("second"); });
    });
    Scheduler::instance().runPosted();
    EXPECT_EQ(seen, (std::vector<std::string>{"first"}));
    Scheduler::instance().runPosted();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
}

TEST_F(MainThreadQueueTest, TasksOwnTheirDataAfterThePosterIsGone) {
    std::string result;
    {
        std::string tag = "callback";
        std::string value = std::string(1000, 'v');
        // The strings are copied into the thread's closure and again into the task. Both the
        // thread and the enclosing block are gone when the task runs.
        std::thread([&result, tag, value] {
            Scheduler::instance().post([&result, tag, value] { result = tag + ":" + std::to_string(value.size()); });
        }).join();
    }
    Scheduler::instance().runPosted();
    EXPECT_EQ(result, "callback:1000");
}

}  // namespace
