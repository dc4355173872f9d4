// Action timing at 60 frames per second on the virtual clock: first and last
// frame, paused starts, large steps, stopping from a callback, removal of the
// target, and a forever action surviving a remove without cleanup.
#include <cmath>
#include <string>
#include <vector>

#include "ActionsFixture.h"

namespace eng::test {
namespace {

using namespace eng::act;

// Checks in which frame actions start, finish and hand over, on a clock of 60 frames a second
// where frame 0 usually starts the action. Work can be started from a touch handler, which runs
// before that frame's action step, or from a timer, which runs after it, and several suites repeat
// one body for both. Tests advance to a frame number and compare positions, action counts and
// callback records. Most run a little beyond the expected end, so that a late or repeated callback
// would show.
enum class From { Touch, Timer };

// The result serves both failure messages and generated test names, so it must stay a plain word
// without spaces.
const char* fromName(From f) { return f == From::Touch ? "Touch" : "Timer"; }
void PrintTo(From f, std::ostream* os) { *os << fromName(f); }

class ActionsTiming : public ActionsFixture {
protected:
    // One frame in which fn runs from a touch handler or from a timer.
    void frameWith(From from, const std::function<void()>& fn) {
        // The first argument of frame is the touch work and the second the timer work, so the
        // timer case passes an empty first one.
        if (from == From::Touch) frame(fn);
        else frame({}, fn);
    }
};

// Both starts share the same expected frame numbers: whether the action is stepped in frame 0 or
// not, its elapsed time after frame k is k / 60 s.
class ActionsFirstLastFrame : public ActionsTiming, public ::testing::WithParamInterface<From> {};

// A move of 0.25 s lasts 0.25 * 60 = 15 frames. The bare move and the same move inside a sequence
// must agree in each of them.
TEST_P(ActionsFirstLastFrame, MoveToEndsAtFrame15AndSequenceCallsOnceThere) {
    Node* mover = addNode();
    Node* seqNode = addNode();
    std::vector<int> calledAt;
    frameWith(GetParam(), [&] {
        mover->run(moveTo(0.25, {100, 0}));
        seqNode->run(sequence({moveTo(0.25, {100, 0}), call([&] { calledAt.push_back(frameNo()); })}));
    });
    EXPECT_FLOAT_EQ(mover->x(), 0.0f);
    // Goes five frames past the end so that a second callback would add another entry to calledAt.
    runUntil(20, [&](int f) {
        if (f <= 15) {
            EXPECT_NEAR(mover->x(), 100.0 * f / 15, 1e-3) << "frame " << f;
            EXPECT_NEAR(seqNode->x(), 100.0 * f / 15, 1e-3) << "frame " << f;
        }
        // The count falls in the very frame that reaches the end, not one frame later, and the
        // callback at the end of the sequence costs no frame of its own.
        EXPECT_EQ(mover->actionCount(), f < 15 ? 1u : 0u) << "frame " << f;
        EXPECT_EQ(seqNode->actionCount(), f < 15 ? 1u : 0u) << "frame " << f;
    });
    EXPECT_EQ(mover->x(), 100.0f);  // exactly
    // Comparing the whole list checks two things at once: the callback ran once, and it ran in
    // frame 15.
    EXPECT_EQ(calledAt, std::vector<int>{15});
}

TEST_P(ActionsFirstLastFrame, FadeInShowsZeroOnlyWhenSteppedInItsOwnFrame) {
    Node* n = addNode();
    // Opaque at the start, so a node not yet stepped (255) can be told from one stepped with
    // elapsed 0 (0).
    n->setOpacity(255);
    frameWith(GetParam(), [&] { n->run(fadeIn(0.5)); });
    // Started before the action step: stepped now with elapsed 0. From a timer: untouched until frame 1.
    EXPECT_EQ(n->opacity(), GetParam() == From::Touch ? 0 : 255);
    // From frame 1 on both starts look alike. Frame 15 gives 127.5, which a whole-number opacity
    // can only meet within 1.
    runUntil(30, [&](int f) {
        EXPECT_NEAR(n->opacity(), 255.0 * f / 30, 1.0) << "frame " << f;
    });
    EXPECT_EQ(n->opacity(), 255);
    EXPECT_EQ(n->actionCount(), 0u);
}

// Half of 1080 is 540, so the angle must be neither reduced to a single turn nor sent the short
// way round, which would make the whole action stand still.
TEST_P(ActionsFirstLastFrame, RotateToThreeTurnsIsLinear) {
    Node* n = addNode();
    frameWith(GetParam(), [&] { n->run(rotateTo(0.5, 1080)); });
    runUntil(15);
    EXPECT_NEAR(n->rotation(), 540.0f, 1e-3);
    runUntil(30);
    EXPECT_EQ(n->rotation(), 1080.0f);
    EXPECT_EQ(n->actionCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(StartedFrom, ActionsFirstLastFrame, ::testing::Values(From::Touch, From::Timer),
                         [](const ::testing::TestParamInfo<From>& i) { return std::string(fromName(i.param)); });

// A node not yet on stage: the action is registered paused and counts from enter.
struct PausedStartCase {
    From runFrom;
    // The frame that adds the node is the zero point of the clock, whichever phase does it;
    // runFrom must make no difference to the result.
    From addFrom;
};
void PrintTo(const PausedStartCase& c, std::ostream* os) { *os << "run from " << fromName(c.runFrom) << ", added from " << fromName(c.addFrom); }


class ActionsPausedStart : public ActionsTiming, public ::testing::WithParamInterface<PausedStartCase> {};

// The move is run on a node without a parent and waits there through frame 9. Frame 10 adds the
// node and counts as elapsed 0, so frame 11 shows 100 / 15 and the end falls on frame 10 + 15 =
// 25.
TEST_P(ActionsPausedStart, DetachedNodeStartsMovingAfterItIsAdded) {
    Retained<Node> n = Node::create();
    frameWith(GetParam().runFrom, [&] { n->run(moveTo(0.25, {100, 0})); });
    // A waiting action is counted like a running one.
    EXPECT_EQ(n->actionCount(), 1u);
    runUntil(9);
    EXPECT_EQ(n->x(), 0.0f);
    frameWith(GetParam().addFrom, [&] { root()->addChild(n.get()); });
    EXPECT_EQ(frameNo(), 10);
    EXPECT_EQ(n->x(), 0.0f);
    frame();
    EXPECT_NEAR(n->x(), 100.0f / 15, 1e-3);
    // At frame 24 the move is 14 / 15 through, about 93.3, so it must still be registered; the
    // next frame ends it.
    runUntil(24);
    EXPECT_LT(n->x(), 100.0f);
    EXPECT_EQ(n->actionCount(), 1u);
    frame();
    EXPECT_EQ(n->x(), 100.0f);
    EXPECT_EQ(n->actionCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Starts, ActionsPausedStart,
                         ::testing::Values(PausedStartCase{From::Touch, From::Touch},
                                           PausedStartCase{From::Touch, From::Timer},
                                           PausedStartCase{From::Timer, From::Touch},
                                           PausedStartCase{From::Timer, From::Timer}),
                         [](const ::testing::TestParamInfo<PausedStartCase>& i) {
                             // Gives names such as RunTouchAddTimer, one for each pair of phases.
                             return std::string("Run") + fromName(i.param.runFrom) + "Add" + fromName(i.param.addFrom);
                         });

// One 1.0 s frame over composites: every child completes in order, callbacks once.
struct LargeStepCase {
    const char* name;
    // The callbacks keep a reference to the log passed in, so it must outlive the action. In the
    // test it is a local that stays in scope until the action has finished.
    std::function<Action*(std::vector<std::string>& log)> make;
    std::vector<std::string> expectedLog;
    Vec2 end;
};
void PrintTo(const LargeStepCase& c, std::ostream* os) { *os << c.name; }


// The %g format drops trailing zeros and rounds to six significant digits, so a node at (10, 0)
// gives "a@10,0" and tiny float errors do not reach the text.
std::string at(const char* label, Node* n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s@%g,%g", label, n->x(), n->y());
    return buf;
}

class ActionsLargeStep : public ActionsTiming, public ::testing::WithParamInterface<LargeStepCase> {};

TEST_P(ActionsLargeStep, OneLongFrameCompletesEveryChildInOrder) {
    Node* n = addNode();
    std::vector<std::string> log;
    frame([&] { n->run(GetParam().make(log)); });
    // The longest row needs 0.9 s, so this single step covers the rest of them all. Leading
    // zero-duration parts may already have run in the starting frame.
    frame({}, {}, 1.0);
    // Entries that carry a position show where the node was when the callback ran, so a step that
    // jumped straight to the end and then called back would fail here.
    EXPECT_EQ(log, GetParam().expectedLog);
    EXPECT_EQ(n->position(), GetParam().end);
    EXPECT_EQ(n->actionCount(), 0u);
    runUntil(5);
    EXPECT_EQ(log, GetParam().expectedLog);  // nothing runs twice
}

INSTANTIATE_TEST_SUITE_P(
    Composites, ActionsLargeStep,
    ::testing::Values(
        LargeStepCase{"Sequence",
                      [](std::vector<std::string>& log) {
                          // The first move must be put at its end, (10, 0), before the callback
                          // sees the node, although the same step goes on to (20, 5).
                          return sequence({moveTo(0.1, {10, 0}), callN([&log](Node* n) { log.push_back(at("a", n)); }),
                                           moveTo(0.1, {20, 5}), callN([&log](Node* n) { log.push_back(at("b", n)); })});
                      },
                      {"a@10,0", "b@20,5"},
                      {20, 5}},
        LargeStepCase{"Repeat",
                      [](std::vector<std::string>& log) {
                          // Each round has to start from where the one before ended, which gives
                          // 10, 20 and 30 within one step.
                          return repeat(sequence({moveBy(0.1, {10, 0}),
                                                  callN([&log](Node* n) { log.push_back(at("r", n)); })}),
                                        3);
                      },
                      {"r@10,0", "r@20,0", "r@30,0"},
                      {30, 0}},
        LargeStepCase{"Spawn",
                      [](std::vector<std::string>& log) {
                          // The callbacks fall due at 0.1 s and 0.2 s, and the order of the
                          // children agrees with that, so "a" comes before "b".
                          return spawn({sequence({delay(0.1), call([&log] { log.push_back("a"); })}),
                                        moveTo(0.5, {50, 0}),
                                        sequence({delay(0.2), call([&log] { log.push_back("b"); })})});
                      },
                      {"a", "b"},
                      {50, 0}},
        LargeStepCase{"SequenceOfZeroDurations",
                      [](std::vector<std::string>& log) {
                          // Zero-duration parts on both sides of the delay: each callback must see
                          // the placement directly before it, (7, 0) and then (8, 8).
                          return sequence({moveTo(0, {7, 0}), callN([&log](Node* n) { log.push_back(at("z", n)); }),
                                           delay(0.9), place({8, 8}),
                                           callN([&log](Node* n) { log.push_back(at("p", n)); })});
                      },
                      {"z@7,0", "p@8,8"},
                      {8, 8}}),
    [](const ::testing::TestParamInfo<LargeStepCase>& i) { return std::string(i.param.name); });

// The callback ends the sequence it is running in and starts another action on the same node. The
// rest of the old sequence must be dropped, while the new action must not be swept away with it.
TEST_F(ActionsTiming, CallbackStoppingItsNodeAndRunningANewActionReplacesTheSequence) {
    Node* n = addNode();
    int never = 0;
    int stoppedAt = -1;
    frame([&] {
        n->run(sequence({moveTo(0.1, {10, 0}), call([&] {
                             stoppedAt = frameNo();
                             n->stopActions();
                             n->run(moveTo(0.5, {0, 50}));
                         }),
                         place({999, 0}), moveTo(0.1, {999, 0}), call([&] { ++never; })}));
    });
    runUntil(6);
    EXPECT_EQ(stoppedAt, 6);
    EXPECT_EQ(n->position(), Vec2(10, 0));  // the new action starts next frame
    // One action means that the stopped sequence is gone and the new move is registered, though
    // not yet stepped.
    EXPECT_EQ(n->actionCount(), 1u);
    // The placement at 999 takes no time and follows the callback directly, so a sequence that
    // carried on would show it. At frame 35 the new move is 29 / 30 through.
    runUntil(35, [&](int) { EXPECT_NE(n->x(), 999.0f); });
    EXPECT_GT(n->y(), 0.0f);
    EXPECT_LT(n->y(), 50.0f);
    frame();
    EXPECT_EQ(n->position(), Vec2(0, 50));  // 30 frames after the callback
    EXPECT_EQ(n->actionCount(), 0u);
    runUntil(60);
    EXPECT_EQ(never, 0);
}

// Removal with cleanup inside a sequence: as its last steps (reached by the
// end of the sequence) and with more to come (reached in the middle).
struct RemoveSelfCase {
    const char* name;
    // With this set, a delay follows the counting callback, so the removal and the callback are no
    // longer reached by the end of the sequence.
    bool moreAfter;
};
void PrintTo(const RemoveSelfCase& c, std::ostream* os) { *os << c.name; }


class ActionsRemoveSelf : public ActionsTiming, public ::testing::WithParamInterface<RemoveSelfCase> {};

TEST_P(ActionsRemoveSelf, SequenceThatRemovesItsTargetRunsNothingAfter) {
    // Holding a reference keeps the node readable after removeSelf has taken away its parent's.
    Retained<Node> n = addNode();
    int after = 0;
    frame([&] {
        std::vector<Action*> steps{fadeOut(0.1), removeSelf(), call([&] { ++after; })};
        if (GetParam().moreAfter) steps.push_back(delay(0.1));
        n->run(sequence(steps));
    });
    runUntil(5);
    // The fade lasts 6 frames, so at frame 5 the node must still be on stage; the next frame
    // completes the fade and removes it.
    EXPECT_EQ(n->parent(), root());
    frame();
    EXPECT_EQ(n->parent(), nullptr);
    EXPECT_EQ(n->opacity(), 0);
    EXPECT_EQ(n->actionCount(), 0u);
    runUntil(20);
    // The callback comes straight after the removal and takes no time, so it would have been
    // counted in the same frame if the sequence had gone on.
    EXPECT_EQ(after, 0);
}

INSTANTIATE_TEST_SUITE_P(Positions, ActionsRemoveSelf,
                         ::testing::Values(RemoveSelfCase{"AtTheEnd", false}, RemoveSelfCase{"InTheMiddle", true}),
                         [](const ::testing::TestParamInfo<RemoveSelfCase>& i) { return std::string(i.param.name); });

TEST_F(ActionsTiming, ActionsOnOneNodeRunInTheOrderAdded) {
    // Both set the position each frame: the one added last decides it.
    Node* n = addNode();
    // The order of these two calls decides the result: swapped, the node would stand at (100, 0)
    // after frame 15.
    frame([&] {
        n->run(moveTo(0.25, {100, 0}));
        n->run(moveTo(0.5, {0, 100}));
    });
    runUntil(15);
    EXPECT_NEAR(n->x(), 0.0f, 1e-3);
    // Halfway through its 30 frames the second move gives 100 * 15 / 30 = 50.
    EXPECT_NEAR(n->y(), 50.0f, 1e-3);
    // The first one ended at frame 15 (setting (100, 0)) before the second moved.
    EXPECT_EQ(n->actionCount(), 1u);
}

// Remove without cleanup and add again: a forever action keeps its elapsed time while off stage.
struct ReaddCase {
    const char* name;
    // Counts the frames whose action step passes without the node, beginning with the one that
    // removes it: 20 means frames 20 to 39, and frame 40 adds it back.
    int offFrames;  // 0: reparented inside one touch handler
};
void PrintTo(const ReaddCase& c, std::ostream* os) { *os << c.name; }


class ActionsReadd : public ActionsTiming, public ::testing::WithParamInterface<ReaddCase> {};

TEST_P(ActionsReadd, ForeverContinuesWithItsElapsedTime) {
    const int gap = GetParam().offFrames;
    // The node is held here because removing it gives up its parent's reference; without this it
    // could die between the two parents.
    Retained<Node> n = addNode();
    Retained<Node> other = addNode();
    frame([&] { n->run(forever(rotateBy(1.0, 360))); });  // 6 degrees a frame
    runUntil(19);
    EXPECT_NEAR(n->rotation(), 114.0f, 1e-3);
    frame([&] {
        // Passing false leaves the actions registered, so they wait for the node to return. With
        // true they would be dropped.
        n->removeFromParent(false);
        if (gap == 0) other->addChild(n.get());
    });
    if (gap > 0) {
        runUntil(19 + gap, [&](int f) {
            EXPECT_NEAR(n->rotation(), 114.0f, 1e-3) << "frame " << f;
            EXPECT_EQ(n->actionCount(), 1u);
        });
        frame([&] { other->addChild(n.get()); });
    }
    // The frame that adds the node back already advances the action: with a gap of 20 it is frame
    // 40 and the angle is 6 * (40 - 20) = 120. With no gap, frame 20 also gives 120, so
    // reparenting loses no step.
    EXPECT_NEAR(n->rotation(), 6.0f * (frameNo() - gap), 1e-3);
    // Runs through two full turns, at 60 and 120 active frames, so it also shows that a new round
    // adds to the angle instead of starting over: 130 active frames give 780 degrees.
    runUntil(130 + gap, [&](int f) { EXPECT_NEAR(n->rotation(), 6.0f * (f - gap), 2e-3) << "frame " << f; });
}

INSTANTIATE_TEST_SUITE_P(Gaps, ActionsReadd,
                         ::testing::Values(ReaddCase{"ReparentedAtOnce", 0}, ReaddCase{"OffStage20Frames", 20}),
                         [](const ::testing::TestParamInfo<ReaddCase>& i) { return std::string(i.param.name); });

TEST_F(ActionsTiming, RemoveWithCleanupStopsForever) {
    Retained<Node> n = addNode();
    frame([&] { n->run(forever(rotateBy(1.0, 360))); });
    runUntil(10);
    frame([&] { n->removeFromParent(true); });
    // Cleanup drops the action in the same frame, even though a forever action has no end of its
    // own.
    EXPECT_EQ(n->actionCount(), 0u);
    float frozen = n->rotation();
    // Adding the node again must not bring the old action back, so the angle stays put through the
    // frames that follow.
    frame([&] { root()->addChild(n.get()); });
    runUntil(30);
    EXPECT_EQ(n->rotation(), frozen);
}

TEST_F(ActionsTiming, ForeverCarriesLeftoverTimeWithoutDrift) {
    // A 0.025 s cycle is 1.5 frames: dropping the leftover would give one call every 2 frames.
    Node* n = addNode();
    std::vector<int> calls;
    // Call n is due at 1.5 * n frames and lands on the next whole one: 1.5, 3 and 4.5 become
    // frames 2, 3 and 5.
    frame([&] { n->run(forever(sequence({delay(0.025), call([&] { calls.push_back(frameNo()); })}))); });
    runUntil(600);
    // 600 frames are 10 s, and 10 / 0.025 = 400 cycles. The last is due exactly at frame 600, so
    // even a small loss of time would change this count.
    ASSERT_EQ(calls.size(), 400u);
    EXPECT_EQ(calls[0], 2);
    EXPECT_EQ(calls[1], 3);
    EXPECT_EQ(calls[2], 5);
    EXPECT_EQ(calls.back(), 600);
    // A one-second frame runs every cycle it spans.
    frame({}, {}, 1.0);
    // One second holds 1 / 0.025 = 40 more cycles, and the callback runs for each of them within
    // that single step.
    EXPECT_EQ(calls.size(), 440u);
}

TEST_F(ActionsTiming, ActionStartedInACallbackIsFirstSteppedNextFrame) {
    Node* a = addNode();
    Node* b = addNode();
    frame([&] { a->run(sequence({delay(0.1), call([&] { b->run(fadeIn(0.5)); })})); });
    // The delay of 0.1 s ends at frame 6, where the callback starts the fade on the other node.
    runUntil(6);
    EXPECT_EQ(b->opacity(), 255);  // run() itself changes nothing
    frame();
    // A fade-in begins at zero, so its first step, one frame in, gives 255 / 30 = 8.5 and not a
    // value near 255.
    EXPECT_NEAR(b->opacity(), 255.0 / 30, 1.0);
    // Frame 35 is 29 frames into the fade, about 246.5; frame 6 + 30 = 36 completes it.
    runUntil(35);
    EXPECT_LT(b->opacity(), 255);
    frame();
    EXPECT_EQ(b->opacity(), 255);
}

}  // namespace
}  // namespace eng::test
