// Scroll and table views: offsets and their glides, bounds and bounce, the tap
// / drag threshold, cell reuse, highlight bookkeeping and clipping.
#include <cmath>

#include "TestNodes.h"
#include "core/Application.h"
#include "render/GL.h"
#include "scene/CellList.h"
#include "scene/ColorLayer.h"
#include "widgets_fixture.h"

using namespace eng;
using namespace eng::test;

namespace {

// A source and listener that records what the list asked and reported.
struct Source : CellSource, CellListener {
    int n = 100;
    Size size{90, 136};
    std::vector<int> asked;
    int created = 0;
    int scrolls = 0;
    Journal* j = nullptr;

    int cellCount(CellList*) override { return n; }
    Size cellSize(CellList*) override { return size; }
    Cell* cellAt(CellList* list, int i) override {
        asked.push_back(i);
        Cell* c = list->reusableCell();
        if (!c) {
            c = Cell::create();
            ++created;
        }
        c->setContentSize(size);
        c->addChild(Node::create());  // the cell's content
        return c;
    }
    void cellTouched(CellList*, Cell* c) override { note("touched", c); }
    void cellHighlighted(CellList*, Cell* c) override { note("H", c); }
    void cellUnhighlighted(CellList*, Cell* c) override { note("U", c); }
    void scrolled(Scroller*) override { ++scrolls; }
    void note(const char* what, Cell* c) {
        if (j) j->push_back(what + std::to_string(c->index()));
    }
};

struct ScrollTest : WidgetTest {
    Journal j;
    Source src;
    void SetUp() override {
        WidgetTest::SetUp();
        src.j = &j;
    }
    // The detail panel's list: 90 × 546 at (100, 100), top-down.
    CellList* list() {
        CellList* l = CellList::create(&src, Size(90, 546));
        l->setListener(&src);
        l->setPosition(100, 100);
        scene()->addChild(l);
        return l;
    }
    void down(Vec2 p) { h().touchDown(p); h().step(); }
    void move(Vec2 p) { h().touchMove(p); h().step(); }
    void up(Vec2 p) { h().touchUp(p); h().step(); }
    std::string take() {
        std::string s = join(j);
        j.clear();
        return s;
    }
};

}  // namespace

TEST_F(ScrollTest, CellReuseAndOffsets) {
    CellList* l = list();
    l->reload();
    EXPECT_EQ(src.asked, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(l->visibleCells().size(), 5u);
    EXPECT_EQ(l->scrollSize(), Size(90, 13600));
    EXPECT_EQ(l->minOffset(), Vec2(0, 546 - 13600));
    EXPECT_EQ(l->maxOffset(), Vec2(0, 0));
    // The start of the list shows cell 0 at the top.
    EXPECT_EQ(l->offset(), l->minOffset());
    ASSERT_NE(l->cellAt(0), nullptr);
    EXPECT_EQ(l->cellAt(0)->position().y, 13600 - 136);
    EXPECT_EQ(l->cellAt(0)->position().y + l->offset().y, 546 - 136);
    EXPECT_EQ(l->cellAt(5), nullptr);

    // A node the panel keeps, left in cell 0.
    Retained<Node> icon(Node::create());
    l->cellAt(0)->addChild(icon.get());
    // Scroll to the end in small steps: never more than ⌈546 / 136⌉ + 1 cells.
    size_t most = 0;
    for (float y = l->minOffset().y; y <= 0; y += 20) {
        l->setOffset(Vec2(0, y));
        most = std::max(most, l->visibleCells().size());
    }
    l->setOffset(l->maxOffset());
    EXPECT_LE(most, 6u);
    EXPECT_LE(src.created, 6);
    EXPECT_EQ(icon->parent(), nullptr);
    EXPECT_NE(l->cellAt(99), nullptr);
    EXPECT_EQ(l->cellAt(0), nullptr);
    EXPECT_EQ(l->cellAt(99)->position().y + l->offset().y, 0);
    // Every index was asked once, as it came into view.
    std::vector<int> sorted = src.asked;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());
    EXPECT_EQ(sorted.size(), 100u);
    EXPECT_GT(src.scrolls, 600);

    // updateCell: cell 97 on screen is queued (losing its children) and asked again.
    src.asked.clear();
    Node* content = l->cellAt(97)->children().front();
    content->retain();
    l->updateCell(97);
    EXPECT_EQ(src.asked, std::vector<int>{97});
    EXPECT_EQ(content->parent(), nullptr);
    content->release();
    ASSERT_NE(l->cellAt(97), nullptr);
    EXPECT_EQ(l->cellAt(97)->childCount(), 1u);
    l->updateCell(10);  // off screen: nothing
    EXPECT_EQ(src.asked, std::vector<int>{97});
}

TEST_F(ScrollTest, OffsetGlidesEndExactlyAndTheLastCallWins) {
    CellList* l = list();
    l->reload();
    const Vec2 p(0, -5000);
    l->setOffset(p, 0.15);
    EXPECT_EQ(l->offset(), l->minOffset());
    h().step(8);
    EXPECT_NE(l->offset(), p);
    EXPECT_GT(l->offset().y, l->minOffset().y);
    h().step();
    EXPECT_EQ(l->offset(), p);
    EXPECT_FALSE(l->isGliding());

    // A second call during a glide takes over.
    l->setOffset(Vec2(0, -1000), 0.15);
    h().step(3);
    l->setOffset(Vec2(0, -8000), 0.15);
    h().step(9);
    EXPECT_EQ(l->offset(), Vec2(0, -8000));
    h().step(5);
    EXPECT_EQ(l->offset(), Vec2(0, -8000));
    // An offset set at once also cancels a glide; offsets set by code are not clamped.
    l->setOffset(Vec2(0, 0), 0.5);
    h().step(2);
    l->setOffset(Vec2(0, 600));
    h().step(40);
    EXPECT_EQ(l->offset(), Vec2(0, 600));
    // Cells follow whatever the offset is.
    EXPECT_TRUE(l->visibleCells().empty());
}

TEST_F(ScrollTest, ShortListsSitAtTheTop) {
    struct Case {
        int n;
        float cellH;
    };
    for (const Case& c : {Case{2, 136}, Case{4, 546.0f / 4}, Case{1, 546}}) {
        SCOPED_TRACE(c.n);
        src.n = c.n;
        src.size = Size(90, c.cellH);
        src.asked.clear();
        CellList* l = list();
        l->reload();
        EXPECT_EQ(l->minOffset(), Vec2(0, 0));
        EXPECT_EQ(static_cast<int>(l->visibleCells().size()), c.n);
        EXPECT_NEAR(l->cellAt(0)->position().y + l->offset().y, 546 - c.cellH, 1e-3);
        l->removeFromParent();
    }
}

TEST_F(ScrollTest, TapVersusDragAtTheThreshold) {
    // 0.04375 inch at 160 DPI and scale 1 is 7 units; exactly 7 is still a tap.
    EXPECT_EQ(Device::toInches(7.0), 0.04375);
    EXPECT_GT(Device::toInches(7.01), 0.04375);

    CellList* l = list();
    l->reload();
    LogLayer* panel = LogLayer::make("P", &j);
    panel->setTouchOptions(1, true);
    panel->setTouchActive(true);
    panel->claim = [](Touch*) { return true; };
    scene()->addChild(panel);
    h().step();
    // Cell 2 spans 138…274 in the view, 238…374 on the screen.
    const Vec2 at(145, 300);
    const Vec2 start = l->offset();
    struct Case {
        float dy;
        const char* journal;
        float moved;
    };
    const Case cases[] = {
        {6.9f, "H2 P:down+ P:move touched2 U2 P:up", 0},
        {7.1f, "H2 P:down+ U2 P:move P:up", 7.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dy);
        l->setOffset(start);
        j.clear();
        down(at);
        move(at + Vec2(0, c.dy));
        up(at + Vec2(0, c.dy));
        EXPECT_EQ(take(), c.journal);
        EXPECT_NEAR(l->offset().y - start.y, c.moved, 1e-3);
    }

    // The panel switches the list's touches off inside its own began.
    panel->onDown = [&](Touch*) { l->setTouchActive(false); };
    l->setOffset(start);
    j.clear();
    down(at);
    move(at + Vec2(-3, 0));
    up(at + Vec2(-3, 0));
    EXPECT_EQ(take(), "H2 P:down+ U2 P:move P:up");
    EXPECT_EQ(l->offset(), start);
    // Switched on again: taps work as before.
    panel->onDown = nullptr;
    l->setTouchActive(true);
    down(at);
    up(at);
    EXPECT_EQ(take(), "H2 P:down+ touched2 U2 P:up");
    // A tap that ends over another cell is no touch of either.
    down(at);
    move(at + Vec2(0, 3));
    up(at + Vec2(0, 3));
    EXPECT_EQ(take(), "H2 P:down+ P:move touched2 U2 P:up");
}

TEST_F(ScrollTest, BoundsBounceAndInertia) {
    Scroller* s = Scroller::create(Size(200, 200));
    s->setContentSize(Size(200, 600));
    s->setDirection(Scroller::Direction::Vertical);
    s->setPosition(100, 100);
    scene()->addChild(s);
    EXPECT_EQ(s->minOffset(), Vec2(0, -400));
    EXPECT_EQ(s->offset(), Vec2(0, 0));

    // Pulled past the top bound: the content follows the finger, then glides back in 0.2 s.
    down({200, 200});
    move({200, 250});
    EXPECT_EQ(s->offset(), Vec2(0, 50));
    up({200, 250});  // the glide starts in this frame: 12 more frames of 1/60 s
    h().step(11);
    EXPECT_GT(s->offset().y, 0);
    h().step();
    EXPECT_EQ(s->offset(), Vec2(0, 0));

    // Bounce off: never past the bounds.
    s->setBounce(false);
    down({200, 200});
    move({200, 250});
    EXPECT_EQ(s->offset(), Vec2(0, 0));
    move({200, 120});
    EXPECT_EQ(s->offset(), Vec2(0, -80));
    up({200, 120});
    s->setBounce(true);

    // A flick keeps going after the finger lifts, slows down and stops inside the bounds.
    s->setOffset(Vec2(0, 0));
    down({200, 280});
    for (int k = 1; k <= 3; ++k) move({200, 280 - 15.0f * k});
    up({200, 235});
    const float released = s->offset().y;
    EXPECT_FLOAT_EQ(released, -45);
    h().step(5);
    EXPECT_LT(s->offset().y, released - 20);
    EXPECT_TRUE(s->isDecelerating());
    h().step(300);
    EXPECT_FALSE(s->isDecelerating());
    const float rest = s->offset().y;
    EXPECT_GE(rest, -400);
    h().step(10);
    EXPECT_EQ(s->offset().y, rest);

    // A flick towards the end with bounce: it may pass the bound, but comes back to it.
    down({200, 380});
    for (int k = 1; k <= 4; ++k) move({200, 380 - 60.0f * k});
    up({200, 140});
    h().step(400);
    EXPECT_GE(s->offset().y, -400);
    EXPECT_LE(s->offset().y, 0);

    // Switching touches off mid-drag settles the content inside its bounds.
    s->setOffset(Vec2(0, 0));
    down({200, 200});
    move({200, 260});
    EXPECT_EQ(s->offset(), Vec2(0, 60));
    s->setTouchActive(false);
    h().step(12);
    EXPECT_EQ(s->offset(), Vec2(0, 0));
    move({200, 300});
    up({200, 300});
    EXPECT_EQ(s->offset(), Vec2(0, 0));
}

TEST_F(ScrollTest, WhichTouchesAScrollerTakes) {
    Scroller* s = Scroller::create(Size(200, 200));
    s->setContentSize(Size(1000, 200));
    s->setDirection(Scroller::Direction::Horizontal);
    s->setPosition(100, 100);
    Node* holder = Node::create();
    holder->addChild(s);
    scene()->addChild(holder);
    struct Case {
        const char* name;
        std::function<void()> setup;
        Vec2 from;
        Vec2 moved;
    };
    const Case cases[] = {
        {"inside, diagonal drag moves along x only", [] {}, {150, 150}, {-40, 0}},
        {"outside the view", [] {}, {350, 150}, {0, 0}},
        {"touches off", [&] { s->setTouchActive(false); }, {150, 150}, {0, 0}},
        {"hidden ancestor", [&] { holder->setVisible(false); }, {150, 150}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s->setOffset(Vec2(-300, 0));
        s->setTouchActive(true);
        holder->setVisible(true);
        c.setup();
        down(c.from);
        move(c.from + Vec2(-40, 25));
        up(c.from + Vec2(-40, 25));
        // Hold still before measuring: no flick speed from a single move.
        EXPECT_EQ(s->offset() - Vec2(-300, 0), c.moved);
    }
    EXPECT_EQ(s->touchPriority(), 0);
}

TEST_F(ScrollTest, DrawingIsClippedToTheView) {
    Scroller* s = Scroller::create(Size(20, 20));
    ColorLayer* red = ColorLayer::create(Color4B(255, 0, 0, 255), 40, 40);
    s->container()->addChild(red);
    s->setContentSize(Size(40, 40));
    s->setPosition(10, 10);
    s->setOffset(Vec2(-5, -5));
    Retained<RenderTexture> rt = RenderTexture::create(40, 40);
    rt->beginCleared(0, 0, 0, 0);
    s->visit(Affine::identity());
    rt->end();
    Retained<Image> img = rt->readImage(true);
    auto red_ = [&](int x, int y) { return img->pixel(x, y).a == 255 && img->pixel(x, y).r == 255; };
    // The view covers columns and rows 10…29 (rows counted from the top).
    EXPECT_TRUE(red_(10, 10));
    EXPECT_TRUE(red_(29, 29));
    EXPECT_TRUE(red_(20, 15));
    EXPECT_FALSE(red_(9, 20));
    EXPECT_FALSE(red_(30, 20));
    EXPECT_FALSE(red_(20, 9));
    EXPECT_FALSE(red_(20, 30));
    EXPECT_FALSE(red_(35, 35));
    // Nested inside another clip: the two rectangles intersect.
    rt->beginCleared(0, 0, 0, 0);
    gl::pushScissor(Rect(0, 0, 20, 40));
    s->visit(Affine::identity());
    gl::popScissor();
    rt->end();
    img = rt->readImage(true);
    EXPECT_TRUE(red_(15, 15));
    EXPECT_FALSE(red_(25, 15));
}

TEST_F(ScrollTest, EveryHighlightIsWithdrawnExactlyOnce) {
    const Vec2 at(145, 300);  // cell 2
    struct Case {
        const char* name;
        // Runs between the began and the end of the touch, or inside cellTouched.
        std::function<void(CellList*)> during;
        bool insideTouched;
        const char* journal;
    };
    const Case cases[] = {
        {"cell rebuilt by its tap", [](CellList* l) { l->updateCell(2); }, true, "H2 touched2 U2"},
        {"list reloaded mid-touch", [](CellList* l) { l->reload(); }, false, "H2 U2"},
        {"list removed mid-touch", [](CellList* l) { l->removeFromParent(); }, false, "H2 U2"},
        {"touch cancelled", [this](CellList*) { h().touchCancel(Vec2(145, 300)); h().step(); }, false, "H2 U2"},
    };
    struct Listener : Source {
        std::function<void(CellList*, Cell*)> onTouched;
        void cellTouched(CellList* l, Cell* c) override {
            Source::cellTouched(l, c);
            if (onTouched) onTouched(l, c);
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Listener lis;
        lis.j = &j;
        CellList* l = CellList::create(&lis, Size(90, 546));
        l->setListener(&lis);
        l->setPosition(100, 100);
        scene()->addChild(l);
        l->reload();
        Retained<CellList> keep(l);
        if (c.insideTouched) lis.onTouched = [&](CellList* list, Cell*) { c.during(list); };
        j.clear();
        down(at);
        if (!c.insideTouched) c.during(l);
        up(at);
        EXPECT_EQ(take(), c.journal);
        if (l->parent()) l->removeFromParent();
    }
}
