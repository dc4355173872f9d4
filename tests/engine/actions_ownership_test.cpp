// Who keeps what alive: callbacks' retained objects, nodes dying with running
// actions (in and out of the action step), tags, and bad input.
#include <string>
#include <vector>

#include "ActionsFixture.h"
#include "core/Log.h"

namespace eng::test {
namespace {

using namespace eng::act;

class Probe : public Node {
public:
    explicit Probe(int* destroyed, int* pingsAtDeath = nullptr) : destroyed_(destroyed), pingsAtDeath_(pingsAtDeath) {}
    ~Probe() override {
        ++*destroyed_;
        if (pingsAtDeath_) *pingsAtDeath_ = pings;
    }
    void ping() { ++pings; }
    void pingNode(Node* n) { seen = n; }
    int pings = 0;
    Node* seen = nullptr;

private:
    int* destroyed_;
    int* pingsAtDeath_;
};

class ActionsOwnership : public ActionsFixture {
protected:
    // Fixture members: a probe that outlives a failed test body still has somewhere to write.
    int destroyed = 0;
    int pingsAtDeath = -1;
};

TEST_F(ActionsOwnership, CallKeepsItsObjectAliveUntilTheActionIsGone) {
    auto* probe = new Probe(&destroyed, &pingsAtDeath);
    Node* n = addNode();
    frame([&] { n->run(sequence({delay(0.1), call(probe, &Probe::ping), callN(probe, &Probe::pingNode)})); });
    EXPECT_EQ(probe->refCount(), 3);  // ours plus one per callback
    probe->release();                 // only the actions keep it now
    runUntil(5);
    EXPECT_EQ(destroyed, 0);
    frame();  // frame 6 calls it; the finished sequence then lets it go
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(pingsAtDeath, 1);
    EXPECT_EQ(n->actionCount(), 0u);
}

TEST_F(ActionsOwnership, CallbacksSeeTheirObjectAndNode) {
    Retained<Probe> probe = Retained<Probe>::adopt(new Probe(&destroyed));
    Node* n = addNode();
    frame([&] { n->run(sequence({call(probe.get(), &Probe::ping), callN(probe.get(), &Probe::pingNode)})); });
    EXPECT_EQ(probe->pings, 1);
    EXPECT_EQ(probe->seen, n);
    EXPECT_EQ(probe->refCount(), 1);  // released with the finished action
}

TEST_F(ActionsOwnership, FinishedActionsLeaveNoObjectsBehind) {
    long before = Object::liveCount();
    {
        Node* n = addNode();
        frame([&] {
            n->run(sequence({moveTo(0.1, {1, 1}), spawn({fadeIn(0.1), backOut(scaleTo(0.1, 2))}),
                             repeat(blink(0.1, 2), 2), call([] {}), removeSelf()}));
            n->run(forever(rotateBy(0.1, 10)));
        });
        runUntil(60);
    }
    EXPECT_EQ(ActionManager::instance().count(), 0u);
    EXPECT_EQ(Object::liveCount(), before);
}

TEST_F(ActionsOwnership, NodeReleasedWithRunningActionsUnregistersThem) {
    // The manager does not keep a node alive between frames: its owner does.
    size_t before = ActionManager::instance().count();
    auto* probe = new Probe(&destroyed);
    frame([&] {
        probe->run(forever(rotateBy(1, 360)));
        probe->run(moveTo(5, {1, 1}));
    });
    EXPECT_EQ(ActionManager::instance().count(), before + 2);
    probe->release();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(ActionManager::instance().count(), before);
    runUntil(3);
}

TEST_F(ActionsOwnership, CallbackDestroyingAnotherAnimatedNodeMidStep) {
    // The victim's actions come later in the same step; only the root owns it,
    // so it dies inside the killer's callback and its actions must be skipped.
    Node* killer = addNode();
    int victimCalls = 0;
    auto* victim = new Probe(&destroyed);
    root()->addChild(victim);
    victim->release();
    frame([&] {
        killer->run(sequence({delay(0.1), call([&] { victim->removeFromParent(true); })}));
        victim->run(sequence({delay(0.1), call([&] { ++victimCalls; })}));
        victim->run(moveTo(1, {50, 0}));
    });
    runUntil(5);
    EXPECT_EQ(destroyed, 0);
    frame();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(victimCalls, 0);
    EXPECT_EQ(killer->actionCount(), 0u);
    runUntil(10);
}

TEST_F(ActionsOwnership, TargetSurvivesItsOwnRemovalUntilTheStepEnds) {
    // A callback may go on using its node after removing it: the manager holds
    // the target while stepping it.
    auto* n = new Probe(&destroyed);
    root()->addChild(n);
    n->release();  // the root owns it
    int destroyedInside = -1;
    frame([&] {
        n->run(call([&] {
            n->removeFromParent(true);
            destroyedInside = destroyed;
            n->setVisible(false);
        }));
    });
    EXPECT_EQ(destroyedInside, 0);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(ActionsOwnership, TaggedActionsStopAlone) {
    Node* n = addNode();
    Action* fade = nullptr;
    frame([&] {
        n->run(moveTo(0.5, {100, 0}));
        fade = fadeTo(0.5, 0);
        fade->setTag(7);
        n->run(fade);
    });
    EXPECT_EQ(n->actionTagged(7), fade);
    EXPECT_EQ(n->actionTagged(8), nullptr);
    runUntil(15);
    n->stopActionTagged(7);
    uint8_t frozen = n->opacity();
    EXPECT_EQ(n->actionTagged(7), nullptr);
    runUntil(30);
    EXPECT_EQ(n->opacity(), frozen);  // stopping freezes
    EXPECT_EQ(n->x(), 100.0f);        // the other one ran on
}

TEST_F(ActionsOwnership, BadInputLogsAndDoesNoHarm) {
    log::Capture capture;
    Node* n = addNode();
    Action* moving = moveTo(0.25, {10, 0});
    frame([&] {
        n->run(sequence({call(std::function<void()>()), nullptr, moveTo(-1, {3, 3}), place({4, 4})}));
        EXPECT_EQ(n->run(repeat(nullptr, 3)), nullptr);
        EXPECT_EQ(n->run(forever(nullptr)), nullptr);
        EXPECT_EQ(n->run(backIn(nullptr)), nullptr);
        n->run(moving);
        n->run(moving);  // already running: ignored
    });
    EXPECT_TRUE(capture.contains("empty callback"));
    EXPECT_TRUE(capture.contains("null child"));
    EXPECT_TRUE(capture.contains("bad duration"));
    EXPECT_TRUE(capture.contains("already running"));
    EXPECT_EQ(n->actionCount(), 1u);  // the sequence took no time and ended at frame 0
    runUntil(15);
    EXPECT_EQ(n->position(), Vec2(10, 0));
}

TEST_F(ActionsOwnership, StoppedBlinkRestoresVisibility) {
    Node* n = addNode();
    frame([&] { n->run(blink(1.0, 2)); });
    EXPECT_FALSE(n->isVisible());
    n->stopActions();
    EXPECT_TRUE(n->isVisible());
}

}  // namespace
}  // namespace eng::test
