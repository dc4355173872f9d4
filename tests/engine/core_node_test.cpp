// Scene-graph lifecycle, child order, autorelease timing, the view, random
// sources, clocks and the drag threshold.
#include <gtest/gtest.h>

#include "TestNodes.h"
#include "core/Application.h"
#include "core/Clock.h"
#include "core/Director.h"
#include "core/Random.h"
#include "core/View.h"
#include "scene/Scene.h"
#include "testing/Harness.h"

using namespace eng;
using namespace eng::test;

// Builds small scenes and engine objects and checks when they enter, take touches, update, draw
// and die, along with view geometry, random numbers and time. Tests that need frames create a
// Harness, show a scene, attach nodes and call step(), then compare what the nodes' callbacks
// recorded with an exact expected order. Node order, the view and the random sources are checked
// without a Harness. Object lifetime depends on the release pool, so several tests step or drain
// it before they judge who still owns an object.
TEST(NodeLifecycle, EnterExitCleanupAndDestructionOrder) {
    Journal j;
    Harness h;
    ASSERT_TRUE(h.ok());
    Scene* scene = h.showScene();
    LogLayer* p = LogLayer::make("P", &j);
    LogLayer* a = LogLayer::make("A", &j);
    LogLayer* b = LogLayer::make("B", &j);
    LogLayer* c = LogLayer::make("C", &j);
    // Every claim returns false, so the log can show one touch being offered to all four layers in
    // turn.
    for (LogLayer* l : {p, a, b, c}) {
        l->setTouchActive(true);
        l->claim = [](Touch*) { return false; };
    }
    // The tree is complete before it joins the running scene, so one addChild() triggers every
    // enter. A at z -1 comes before B at z 1 in the log, and no "done" appears until the last
    // enter has run.
    p->addChild(a, -1);
    p->addChild(b, 1);
    b->addChild(c);
    scene->addChild(p);
    EXPECT_EQ(join(j), "P:enter A:enter B:enter C:enter P:done A:done B:done C:done");
    h.step();  // drain the creation pool: the tree is owned by its parents only

    // Registration order P, A, B, C: the newest is offered first.
    j.clear();
    h.touchDown({1, 1});
    h.step();
    EXPECT_EQ(join(j), "C:down- B:down- A:down- P:down-");
    // The touch ends before the journal is cleared, so the removal log below holds nothing from
    // it.
    h.touchUp({1, 1});
    h.step();

    j.clear();
    // No step follows, so exit, cleanup and destruction must all finish inside this call. That
    // works only because the earlier step drained the pool; a reference left there would keep the
    // tree alive past the comparison.
    p->removeFromParent();
    EXPECT_EQ(join(j),
              "P:exit A:exit B:exit C:exit P:cleanup A:cleanup B:cleanup C:cleanup ~P ~A ~B ~C");
}

TEST(NodeOrder, EqualZKeepsArrivalAndSetChildZMakesNewest) {
    Node* parent = Node::create();
    std::vector<Node*> kids;
    // Tags are arrival indices. Sorted by z this gives 0 at z 10, then 2, 4 and 5 at z 12, then 1
    // at z 14 and 3 at z 16.
    for (int z : {10, 14, 12, 16, 12, 12}) {
        Node* n = Node::create();
        n->setTag(int(kids.size()));
        parent->addChild(n, z);
        kids.push_back(n);
    }
    auto tags = [&] {
        std::vector<int> out;
        for (Node* n : parent->children()) out.push_back(n->tag());
        return out;
    };
    EXPECT_EQ(tags(), (std::vector<int>{0, 2, 4, 5, 1, 3}));
    // The z value does not change, yet tag 2 must move behind 4 and 5. Skipping the call when z is
    // equal would break this.
    parent->setChildZ(kids[2], 12);
    EXPECT_EQ(tags(), (std::vector<int>{0, 4, 5, 2, 1, 3}));
    EXPECT_EQ(parent->childWithTag(4), kids[4]);
    ReleasePool::current().drain();
}

namespace {
// Turns an object's lifetime into a flag. The destructor writes through the pointer, so the flag
// must outlive the canary.
struct Canary : Object {
    explicit Canary(bool* alive) : alive_(alive) { *alive_ = true; }
    ~Canary() override { *alive_ = false; }
    bool* alive_;
};

struct FailingLayer : Layer {
    // Static because no instance is left to ask once creation has failed.
    static int destroyed;
    bool init() override { return false; }
    ~FailingLayer() override { ++destroyed; }
};
int FailingLayer::destroyed = 0;

// Sees whether the canary is alive in timers and in drawing.
struct Watcher : Layer {
    // Dereferenced without a check in update() and draw(), so it must be set before the first
    // frame runs.
    bool* alive = nullptr;
    std::vector<std::string> seen;
    void update(float) override { seen.push_back(std::string("update:") + (*alive ? "alive" : "dead")); }
    void draw(const Affine&) override { seen.push_back(std::string("draw:") + (*alive ? "alive" : "dead")); }
};
}  // namespace

TEST(Autorelease, ObjectsLiveUntilTheEndOfTheirFrame) {
    // The frame's own drawing must see the object too, so every frame is drawn.
    Harness::Options drawn;
    drawn.drawEveryFrame = true;
    Harness h(drawn);
    ASSERT_TRUE(h.ok());
    Scene* scene = h.showScene();
    bool alive = false;
    auto* w = createObject<Watcher>();
    w->alive = &alive;
    w->addFrameUpdate();
    w->setTouchActive(true);
    scene->addChild(w);
    h.step(4);
    struct Claimer : Layer {
        bool* alive;
        bool onTouchDown(Touch*) override {
            (new Canary(alive))->autorelease();
            return true;
        }
    };
    auto* c = createObject<Claimer>();
    c->alive = &alive;
    c->setTouchActive(true);
    scene->addChild(c);
    h.step();
    // Drops the entries of the earlier frames, so the comparison covers exactly one update and one
    // draw.
    w->seen.clear();
    h.touchDown({5, 5});
    h.step();
    // The touch runs first in the frame; the timer and the draw still see it.
    EXPECT_EQ(w->seen, (std::vector<std::string>{"update:alive", "draw:alive"}));
    EXPECT_FALSE(alive);  // gone at the drain that ended the frame
    h.touchUp({5, 5});
    h.step();
}

TEST(Autorelease, FailedInitDestroysOnceAndConstructedOnlyLayerEndsOwnedByParent) {
    FailingLayer::destroyed = 0;
    EXPECT_EQ(createObject<FailingLayer>(), nullptr);
    EXPECT_EQ(FailingLayer::destroyed, 1);

    Harness h;
    ASSERT_TRUE(h.ok());
    Scene* scene = h.showScene();
    Layer* screen = new Layer();  // handed over constructed, as loading screens are
    // Plain new does not run init(), so the test calls it by hand. autorelease() then passes the
    // constructor's reference to the pool, and the step drains it, leaving only the parent's
    // reference.
    ASSERT_TRUE(screen->init());
    screen->autorelease();
    scene->addChild(screen);
    h.step();
    EXPECT_EQ(screen->refCount(), 1);
}

TEST(ViewNoBorder, ScaleVisibleRectAndViewportAtFrameSizes) {
    struct Case {
        float w, h, s, ox, oy, vw, vh;
        float vpx, vpy, vpw, vph;
        Vec2 topLeft;
    };
    // NoBorder takes the larger of the two ratios. For 1080 × 2340 they are 1.40625 and 2.03125,
    // so the visible width is 1080 / 2.03125 = 531.69 and its origin (768 - 531.69) / 2 = 118.15.
    // The viewport is 768 × 2.03125 = 1560 wide and starts at (1080 - 1560) / 2 = -240.
    const Case cases[] = {
        {768, 1152, 1, 0, 0, 768, 1152, 0, 0, 768, 1152, {0, 1152}},
        {1080, 2340, 2.03125f, 118.1538f, 0, 531.6923f, 1152, -240, 0, 1560, 2340, {118.1538f, 1152}},
        {1536, 2048, 2, 0, 64, 768, 1024, 0, -128, 1536, 2304, {0, 1088}},
        {720, 1280, 1.1111111f, 60, 0, 648, 1152, -66.6667f, 0, 853.3333f, 1280, {60, 1152}},
    };
    for (const Case& c : cases) {
        View v;
        v.setFrameSize({c.w, c.h});
        v.setDesignResolution(768, 1152, View::Policy::NoBorder);
        SCOPED_TRACE(std::to_string(int(c.w)) + "x" + std::to_string(int(c.h)));
        EXPECT_NEAR(v.scaleX(), c.s, 1e-4);
        EXPECT_NEAR(v.scaleY(), c.s, 1e-4);
        EXPECT_NEAR(v.visibleOrigin().x, c.ox, 1e-3);
        EXPECT_NEAR(v.visibleOrigin().y, c.oy, 1e-3);
        EXPECT_NEAR(v.visibleSize().width, c.vw, 1e-3);
        EXPECT_NEAR(v.visibleSize().height, c.vh, 1e-3);
        EXPECT_NEAR(v.viewport().origin.x, c.vpx, 1e-3);
        EXPECT_NEAR(v.viewport().origin.y, c.vpy, 1e-3);
        EXPECT_NEAR(v.viewport().size.width, c.vpw, 1e-3);
        EXPECT_NEAR(v.viewport().size.height, c.vph, 1e-3);
        // Pixel y runs down and design y runs up, so pixel (0, 0) maps to the top of the visible
        // rectangle: 64 + 1024 = 1088 in the third case.
        Vec2 tl = v.pixelToDesign({0, 0});
        EXPECT_NEAR(tl.x, c.topLeft.x, 1e-3);
        EXPECT_NEAR(tl.y, c.topLeft.y, 1e-3);
        Vec2 centre = v.pixelToDesign({c.w / 2, c.h / 2});
        EXPECT_NEAR(centre.x, 384, 1e-3);
        EXPECT_NEAR(centre.y, 576, 1e-3);
    }
}

TEST(RandomSources, Lcg48AndSeededStrongSource) {
    // Fixed outputs pin the exact sequence, which the range checks below would not notice
    // changing.
    rnd::seed48(0);
    EXPECT_EQ(rnd::next48(), 366850414);
    EXPECT_EQ(rnd::next48(), 1610402240);
    EXPECT_EQ(rnd::next48(), 206956554);
    rnd::seed48(7);
    for (int i = 0; i < 1000; ++i) {
        double u = rnd::unit48();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
    // Only repeatability is checked here: the same seed must give the same eight values.
    rnd::seedStrongForTests(99);
    std::vector<uint32_t> a, b;
    for (int i = 0; i < 8; ++i) a.push_back(rnd::strong32());
    rnd::seedStrongForTests(99);
    for (int i = 0; i < 8; ++i) b.push_back(rnd::strong32());
    EXPECT_EQ(a, b);
    for (int i = 0; i < 1000; ++i) {
        float f = rnd::signedUnit();
        ASSERT_GE(f, -1.0f);
        ASSERT_LT(f, 1.0f);
    }
    // Ends the seeded mode, which would otherwise carry over to later users of the strong source
    // in this process.
    rnd::useSystemStrong();
}

TEST(VirtualClock, MovesOnlyWhenTheHarnessMovesIt) {
    Harness h;
    ASSERT_TRUE(h.ok());
    h.showScene();
    auto w0 = clock::wall();
    std::tm t0 = clock::localTime();
    EXPECT_EQ(t0.tm_year, 124);  // 2024-01-01 00:00:00 UTC
    EXPECT_EQ(t0.tm_yday, 0);
    double g0 = clock::game();
    // Sixty steps make one second, so each step moves both the wall clock and the game clock by
    // 1/60 s.
    h.step(60);
    EXPECT_EQ(clock::wall().seconds - w0.seconds, 1);
    EXPECT_NEAR(clock::game() - g0, 1.0, 1e-9);
    EXPECT_EQ(clock::localTime().tm_sec, 1);
}

TEST(DragThreshold, InchesUseTheViewScaleAndTheDpi) {
    const double threshold = 0.04375;
    {
        Harness h;
        ASSERT_TRUE(h.ok());
        EXPECT_DOUBLE_EQ(Device::toInches(7.0), threshold);
        // The comparison is strict: exactly 7 units, 7 / 160 = 0.04375 inches, is not yet past the
        // threshold, but 7.01 is.
        EXPECT_FALSE(Device::toInches(7.0) > threshold);
        EXPECT_TRUE(Device::toInches(7.01) > threshold);
    }
    Harness::Options o;
    o.width = 1080;
    o.height = 2340;
    Harness h(o);
    ASSERT_TRUE(h.ok());
    // At scale 2.03125 about 3.45 design units already span 7 pixels, so the same physical
    // distance is reached with a shorter design distance.
    EXPECT_NEAR(Device::toInches(7.0 / 2.03125), threshold, 1e-12);
}
