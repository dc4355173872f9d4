// The notification centre: order, removal during a post, destroyed targets.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/Log.h"
#include "core/Value.h"
#include "services/Notifications.h"

using namespace eng;

namespace {

// Registers callbacks with the shared notification centre under a target and a name, posts names,
// and compares the recorded calls with the expected order. Observer is an empty reference-counted
// object that serves only as a target, so a test can decide exactly when a target dies. Many tests
// change the registrations from inside a running callback, which is where delivery is easiest to
// break.
struct Observer : Object {};

Retained<Observer> makeObserver() { return Retained<Observer>::adopt(new Observer()); }

class NotificationsTest : public ::testing::Test {
protected:
    // The centre is shared by all tests, and the callbacks capture locals of the test by
    // reference. A registration left behind would call into a stack frame that is gone.
    void SetUp() override { Notifications::instance().clear(); }
    void TearDown() override { Notifications::instance().clear(); }
    Notifications& centre() { return Notifications::instance(); }
    std::vector<std::string> calls_;
};

TEST_F(NotificationsTest, DeliveredInRegistrationOrderWithTheObject) {
    auto a = makeObserver(), b = makeObserver(), c = makeObserver();
    std::vector<int64_t> seen;
    centre().add(b.get(), "N", [&](Object* o) {
        calls_.push_back("B");
        // The second post carries no object, so the cast gives null and only the 2 from the first
        // post is recorded.
        if (auto i = as<Integer>(o)) seen.push_back(i->value());
    });
    centre().add(a.get(), "N", [&](Object*) { calls_.push_back("A"); });
    centre().add(c.get(), "Other", [&](Object*) { calls_.push_back("C"); });
    centre().post("N", newValue<Integer>(int64_t(2)).get());
    centre().post("N");
    EXPECT_EQ(calls_, (std::vector<std::string>{"B", "A", "B", "A"}));
    EXPECT_EQ(seen, (std::vector<int64_t>{2}));
}

TEST_F(NotificationsTest, SameTargetAndNameKeepsOneRegistration) {
    auto a = makeObserver();
    centre().add(a.get(), "N", [&](Object*) { calls_.push_back("old"); });
    // The same target and name again replaces the callback instead of adding a second one.
    centre().add(a.get(), "N", [&](Object*) { calls_.push_back("new"); });
    EXPECT_EQ(centre().observerCount("N"), 1u);
    centre().post("N");
    EXPECT_EQ(calls_, (std::vector<std::string>{"new"}));
}

TEST_F(NotificationsTest, ObserverRemovedDuringAPostIsNotCalled) {
    auto a = makeObserver(), b = makeObserver(), c = makeObserver();
    centre().add(a.get(), "N", [&](Object*) {
        calls_.push_back("A");
        // b was registered when the post began but has not had its turn yet. Removal must take
        // effect at once, and c must still be reached although the list has changed.
        centre().remove(b.get(), "N");
    });
    centre().add(b.get(), "N", [&](Object*) { calls_.push_back("B"); });
    centre().add(c.get(), "N", [&](Object*) { calls_.push_back("C"); });
    centre().post("N");
    EXPECT_EQ(calls_, (std::vector<std::string>{"A", "C"}));
}

TEST_F(NotificationsTest, ObserverRemovingItselfAndAddingOthers) {
    auto a = makeObserver(), late = makeObserver();
    centre().add(a.get(), "N", [&](Object*) {
        calls_.push_back("A");
        centre().removeAll(a.get());  // destroys this callback's registration
        // Still uses the captures of the running callback after its registration is gone, so the
        // centre must keep the callback itself alive until it returns.
        centre().add(late.get(), "N", [&](Object*) { calls_.push_back("late"); });
    });
    centre().post("N");
    EXPECT_EQ(calls_, (std::vector<std::string>{"A"}));  // the new observer waits for the next post
    centre().post("N");
    EXPECT_EQ(calls_, (std::vector<std::string>{"A", "late"}));
}

TEST_F(NotificationsTest, DestroyedTargetIsNeverCalled) {
    auto keep = makeObserver();
    // Held by a plain pointer so that the release below drops the last reference. That works only
    // because registering a target does not retain it.
    Observer* doomed = new Observer();
    centre().add(doomed, "N", [&](Object*) { calls_.push_back("doomed"); });
    centre().add(doomed, "M", [&](Object*) { calls_.push_back("doomed"); });
    centre().add(keep.get(), "N", [&](Object*) { calls_.push_back("keep"); });
    doomed->release();  // never removed itself
    // The registrations go away when the target is destroyed, before any post looks at them.
    EXPECT_EQ(centre().observerCount("M"), 0u);
    centre().post("N");
    centre().post("M");
    EXPECT_EQ(calls_, (std::vector<std::string>{"keep"}));

    // A target destroyed by an earlier callback of the same post is skipped.
    Observer* victim = new Observer();
    // keep is registered before victim, so victim is still waiting for its turn in this post when
    // it is destroyed.
    centre().add(keep.get(), "K", [&](Object*) {
        calls_.push_back("killer");
        victim->release();
    });
    centre().add(victim, "K", [&](Object*) { calls_.push_back("victim"); });
    calls_.clear();
    centre().post("K");
    EXPECT_EQ(calls_, (std::vector<std::string>{"killer"}));
}

TEST_F(NotificationsTest, PostedObjectIsRetainedDuringThePost) {
    auto a = makeObserver(), b = makeObserver();
    // Starts with one reference, which the first callback gives up. Only the centre's own hold
    // then keeps the object alive for the second callback.
    Integer* banner = new Integer();
    banner->init(1);
    Object* seenByB = nullptr;
    centre().add(a.get(), "N", [&](Object* o) { o->release(); });  // drops the poster's reference
    centre().add(b.get(), "N", [&](Object* o) {
        seenByB = o;
        EXPECT_EQ(as<Integer>(o)->value(), 1);  // still alive
    });
    // Counted with the banner alive, so one object fewer afterwards means that the centre let go
    // of its reference too.
    long before = Object::liveCount();
    centre().post("N", banner);
    EXPECT_EQ(seenByB, banner);
    EXPECT_EQ(Object::liveCount(), before - 1);  // freed once the post ended
}

TEST_F(NotificationsTest, RefusesNullTargetsAndOtherThreads) {
    log::Capture capture;
    centre().add(nullptr, "N", [&](Object*) { calls_.push_back("x"); });
    EXPECT_EQ(centre().observerCount("N"), 0u);
    EXPECT_EQ(capture.count("Notifications: N: add without a target"), 1u);
#ifdef NDEBUG
    // Built only when NDEBUG is defined, which also turns the standard assert off. The post from
    // the other thread is dropped and logged, and the callback is not run.
    auto a = makeObserver();
    centre().add(a.get(), "N", [&](Object*) { calls_.push_back("A"); });
    std::thread([&] { centre().post("N"); }).join();
    EXPECT_TRUE(calls_.empty());
    EXPECT_TRUE(capture.contains("off the main thread"));
#endif
}

}  // namespace
