// Targeted touch dispatch: order among priorities, swallowing, changes during
// dispatch, single touch, and the Back-key broadcast.
#include <gtest/gtest.h>

#include "TestNodes.h"
#include "scene/Scene.h"
#include "testing/Harness.h"

using namespace eng;
using namespace eng::test;

namespace {

// Origin and size: it spans 100 to 200 on both axes, so (150, 150) hits it and (400, 400) misses.
Rect kItem{{100, 100}, {100, 100}};

struct TouchTest : ::testing::Test {
    Journal j;  // outlives the harness: layers log their destruction at teardown
    Harness h;
    Scene* scene = nullptr;
    void SetUp() override {
        ASSERT_TRUE(h.ok());
        scene = h.showScene();
    }
    // Builds a logging layer that is ready for touches but has no parent yet; the test adds it to
    // the tree. Smaller priority numbers are asked first. The result of claim shows in the journal
    // as "down+" or "down-".
    LogLayer* layer(const std::string& name, int priority, bool swallow, std::function<bool(Touch*)> claim) {
        LogLayer* l = LogLayer::make(name, &j);
        l->setTouchOptions(priority, swallow);
        l->setTouchActive(true);
        l->claim = std::move(claim);
        return l;
    }
    // A step follows each injection, so down, move and up are handled in separate frames.
    void drag(Vec2 a, Vec2 b) {
        h.touchDown(a);
        h.step();
        h.touchMove(b);
        h.step();
        h.touchUp(b);
        h.step();
    }
};

// Only the touch and key entries of a journal.
std::string inputs(const Journal& j) {
    // Keeps the order of the entries and drops lifecycle ones such as enter, exit and cleanup.
    // ":down" matches both the claimed and the refused form.
    Journal out;
    for (const auto& e : j)
        if (e.find(":down") != std::string::npos || e.find(":move") != std::string::npos ||
            e.find(":up") != std::string::npos || e.find(":cancel") != std::string::npos ||
            e.find(":back") != std::string::npos)
            out.push_back(e);
    return join(out);
}

auto all = [](Touch*) { return true; };
auto none = [](Touch*) { return false; };

}  // namespace

TEST_F(TouchTest, DialogMenuBeforeDialogBeforeScreen) {
    LogLayer* s = layer("S", 15, true, all);
    scene->addChild(s);
    LogLayer* p = layer("P", -138, true, all);
    // M registers after its parent P (layers register before their children), so
    // it is the newest at -138 and is asked first.
    LogLayer* m = layer("M", -138, true, [](Touch* t) { return kItem.contains(t->location()); });
    p->addChild(m);
    scene->addChild(p);

    drag({150, 150}, {160, 160});
    EXPECT_EQ(inputs(j), "M:down+ M:move M:up");
    j.clear();
    drag({400, 400}, {410, 400});
    // M refuses the touch outside its item, so it gets no move or up, and the offer goes on to P.
    // P swallows, so S at 15 is not asked.
    EXPECT_EQ(inputs(j), "M:down- P:down+ P:move P:up");
    j.clear();
    // Removing P takes its child M out of the dispatch as well, which leaves S as the one layer to
    // ask.
    p->removeFromParent();
    j.clear();
    drag({150, 150}, {160, 160});
    EXPECT_EQ(inputs(j), "S:down+ S:move S:up");
}

TEST_F(TouchTest, SwallowingAndNonSwallowingClaimers) {
    LogLayer* a = layer("A", 0, false, all);
    LogLayer* b = layer("B", 1, true, all);
    scene->addChild(a);
    scene->addChild(b);
    drag({10, 10}, {20, 20});
    // A claims without swallowing, so B is offered the same touch and both follow it to the end,
    // in priority order for every phase.
    EXPECT_EQ(inputs(j), "A:down+ B:down+ A:move B:move A:up B:up");

    j.clear();
    // Added last but asked first because of its priority; as it swallows, neither A nor B sees the
    // touch.
    LogLayer* top = layer("L", -696, true, all);
    scene->addChild(top);
    drag({10, 10}, {20, 20});
    EXPECT_EQ(inputs(j), "L:down+ L:move L:up");
}

TEST_F(TouchTest, HandlersChangedDuringDispatch) {
    LogLayer* b = layer("B", 2, true, all);
    LogLayer* c = layer("C", 0, true, all);
    // C has no parent until A's handler adds it, so without this reference the pool drained below
    // would destroy it.
    c->retain();
    LogLayer* a = layer("A", 1, false, none);
    // A sits at priority 1, between C at 0 and B at 2, so the handler removes a layer still to be
    // asked and adds one whose turn would already have passed.
    a->onDown = [&](Touch*) {
        if (b->parent()) {
            b->removeFromParent();
            scene->addChild(c);
        }
    };
    scene->addChild(b);
    scene->addChild(a);
    h.step();  // drain the creation pool so removal destroys at once
    j.clear();
    drag({10, 10}, {20, 20});
    // B was removed before its turn; C arrived during the offer and waits.
    EXPECT_EQ(join(j), "A:down- B:exit B:cleanup ~B C:enter C:done");
    j.clear();
    drag({10, 10}, {20, 20});
    // C now takes part from the start of the offer and swallows, so A is not asked.
    EXPECT_EQ(join(j), "C:down+ C:move C:up");
    c->release();
}

TEST_F(TouchTest, ClaimDroppedWhenHolderRemoved) {
    LogLayer* a = layer("A", 0, true, all);
    scene->addChild(a);
    h.step();
    j.clear();
    h.touchDown({10, 10});
    h.step();
    a->removeFromParent();
    h.touchMove({20, 20});
    h.step();
    h.touchUp({20, 20});
    h.step();
    // After the removal the layer gets no move, no up and no cancel either.
    EXPECT_EQ(join(j), "A:down+ A:exit A:cleanup ~A");
}

TEST_F(TouchTest, SecondFingerIgnoredUntilFirstLifts) {
    LogLayer* a = layer("A", 0, true, all);
    scene->addChild(a);
    h.touchDown({10, 10}, 0);
    h.touchDown({50, 50}, 1);
    h.touchMove({60, 60}, 1);
    h.touchUp({60, 60}, 1);
    h.touchUp({10, 10}, 0);
    h.touchDown({70, 70}, 1);
    h.step();
    // The first down, the move and the up of finger 1 leave no entry because finger 0 holds the
    // touch. Once finger 0 lifts, a new down of finger 1 counts again.
    EXPECT_EQ(inputs(j), "A:down+ A:up A:down+");
}

TEST_F(TouchTest, TouchesAreCancelledBeforeBackground) {
    LogLayer* a = layer("A", 0, true, all);
    scene->addChild(a);
    h.touchDown({10, 10});
    h.step();
    h.enterBackground();
    // The cancel has already ended the touch, so this late up reaches nobody.
    h.touchUp({10, 10});
    h.step();
    EXPECT_EQ(inputs(j), "A:down+ A:cancel");
}

TEST_F(TouchTest, BackIsBroadcastOldestFirst) {
    LogLayer* a = LogLayer::make("A", &j);
    LogLayer* b = LogLayer::make("B", &j);
    a->setBackActive(true);
    b->setBackActive(true);
    scene->addChild(a);
    scene->addChild(b);
    j.clear();
    h.pressBack();
    h.step();
    EXPECT_EQ(inputs(j), "A:back B:back");
    j.clear();
    // B is switched off while the broadcast is running and must be skipped in that same broadcast.
    a->onBack = [&] { b->setBackActive(false); };
    h.pressBack();
    h.step();
    EXPECT_EQ(inputs(j), "A:back");
}

TEST_F(TouchTest, TouchesConvertThroughTheView) {
    // The harness injects pixels; the view maps them back to design units.
    LogLayer* a = layer("A", 0, true, all);
    Vec2 seen;
    a->onDown = [&](Touch* t) { seen = t->location(); };
    scene->addChild(a);
    h.touchDown({384, 576});
    h.step();
    EXPECT_NEAR(seen.x, 384, 1e-3);
    EXPECT_NEAR(seen.y, 576, 1e-3);
}
