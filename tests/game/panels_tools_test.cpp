// The tools strip on the real asset pack: the strips built from every TPS file
// (pages, dots, locks, hide button), the opening glide, paging by swipe, tap
// against pull against strip scroll with the drag threshold in inches, tool
// drags and brush strokes handed to the activity, the hide button, gold-locked
// tools with the gold alert, and damaged or missing configuration files.
#include "PanelFixture.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "actions/Action.h"
#include "activities/MiniGameBase.h"
#include "core/Application.h"
#include "panels/GoldAlert.h"
#include "panels/MainMenu.h"
#include "panels/PromDetailIcon.h"
#include "panels/PropDetailPanle.h"
#include "panels/ToolsPanel.h"
#include "render/TextureCache.h"
#include "scene/GlyphLabel.h"
#include "scene/Menu.h"
#include "scene/Scene.h"
#include "scene/Scroller.h"
#include "services/Files.h"
#include "services/Plist.h"
#include "services/Prefs.h"

using namespace eng;

namespace {

// An activity with a tools strip that writes down everything the strip tells it.
class StripActivity : public MiniGameBase, public ToolsPanelDelegate {
public:
    // Null until onMainMenuCreated runs, and still null afterwards for an activity type that has
    // no strip. Tests reach the strip through this raw pointer, so it is of no use once the
    // harness that staged the activity has been reset.
    ToolsPanel* panel = nullptr;
    std::vector<std::string> events;
    // The answer toolClicked gives the strip. False lets the strip open the tool's detail panel;
    // true means the activity has dealt with the tap, and no panel appears.
    bool answerClicked = false;
    bool answerDragEnd = false;
    // Keeps the reset action alive after toolDragEnd has returned, so that a test can run it on
    // the tool much later.
    Retained<Action> keptReset;

    bool init() override { return initWithTotalNums(3); }
    // The activity registers itself as the strip's delegate here, which is how the callbacks below
    // come to fill `events`. A null strip is tolerated, because createWithToolType returns null
    // for types without a configuration.
    void onMainMenuCreated(MainMenu* menu, MiniGameIdxType idx) override {
        panel = ToolsPanel::createWithToolType(idx, menu, this);
        if (panel) addChild(panel, 10);
    }

    void turnPage(int page, int count) override { note("turnPage " + std::to_string(page) + "/" + std::to_string(count)); }
    void toolDragBegan(ToolSprite* t, Vec2) override { note("toolDragBegan " + idx(t)); }
    void toolDragMoved(ToolSprite* t, Vec2, Vec2) override { note("toolDragMoved " + idx(t)); }
    // The return value decides who puts the tool back. With false the strip runs the reset itself,
    // so the action is not stored; with true the strip leaves it to the activity, and the tool
    // stays out until keptReset is run.
    bool toolDragEnd(ToolSprite* t, Vec2, Action* reset) override {
        note("toolDragEnd " + idx(t));
        if (answerDragEnd) keptReset = reset;
        return answerDragEnd;
    }
    void toolDragedReset(ToolSprite* t) override { note("toolDragedReset " + idx(t)); }
    void brushBegan(Vec2) override { note("brushBegan"); }
    void brushMoved(Vec2, Vec2) override { note("brushMoved"); }
    void brushEnd(Vec2, Vec2) override { note("brushEnd"); }
    bool toolClicked(ToolSprite* t) override {
        note("toolClicked " + idx(t));
        return answerClicked;
    }
    // A null icon is written as -9, so a click without an icon reads "detailClick 2:-9" and cannot
    // pass for the expected "detailClick 2:3".
    void detailClick(ToolSprite* t, PromDetailIcon* icon) override {
        note("detailClick " + idx(t) + ":" + std::to_string(icon ? icon->getPromIdx() : -9));
    }
    const char* typeName() const override { return "StripActivity"; }

    // Matches the start of an event, so "brush" covers began, moved and end alike. A number at the
    // end is a prefix too: "toolClicked 1" would also count "toolClicked 15". Use saw() where the
    // whole text matters.
    size_t count(const std::string& prefix) const {
        size_t n = 0;
        for (const auto& e : events)
            if (e.rfind(prefix, 0) == 0) ++n;
        return n;
    }
    bool saw(const std::string& e) const {
        for (const auto& x : events)
            if (x == e) return true;
        return false;
    }

private:
    static std::string idx(ToolSprite* t) { return t ? std::to_string(t->getNestIdx()) : "none"; }
    void note(const std::string& e) { events.push_back(e); }
};

// The expected result of loading one configuration file: the total number of tools over its pages,
// the number of pages, and whether the strip gets a hide button.
struct ConfigCase {
    MiniGameIdxType type;
    const char* file;
    int tools;
    int pages;
    bool canHide;
};
// What the TPS files of the pack hold.
const ConfigCase kConfigs[] = {
    {0, "SpaTPS.plist", 16, 5, false},    {1, "FaceTPS.plist", 16, 6, false}, {2, "HairTPS.plist", 7, 3, true},
    {3, "MakeupTPS.plist", 31, 7, false}, {5, "NailTPS.plist", 10, 5, false}, {6, "DesignTPS.plist", 5, 3, true},
};

using gt::worldOfTool;

// The tests share one pattern: stage() puts an activity on screen, touches are played through the
// harness, and the recorded events and the strip's state are compared. Loops reset harness_ before
// staging again, which starts the next case from a fresh application.
class ToolsPanelTest : public gt::PanelTest {
protected:
    // An activity of `type` with its strip, staged as the running screen, and
    // the strip's opening glide over (touches on).
    StripActivity* stage(MiniGameIdxType type, bool settle = true, int width = 768, int height = 1152,
                         Language language = Language::English, const std::string& root = home_test::packDir()) {
        // A harness that is already open is kept, and then width, height, language and root have
        // no effect. Tests that need another frame, pack, dpi or gold balance rely on this: they
        // call open() first, prepare the state, and then stage.
        if (!harness_) open(width, height, language, root);
        DataCenterHander::setEnterModelIdx(0);
        auto* layer = new StripActivity();
        // Set before the screen is shown, because the strip is created during showScreen and its
        // configuration is chosen by this index.
        layer->setMiniGameIdx(type);
        // The strip takes touches 1.1 s after it appears, so 1.2 s is enough to get past the
        // opening. With `settle` false the test sees the glide from its start.
        showScreen(layer, settle ? 1.2 : 0);
        return layer;
    }

    // Pages forward only, one swipe per page; a strip already on or past `page` is left alone. The
    // page must exist: swiping on the last page changes nothing, so a number above the page count
    // would loop forever.
    void turnTo(StripActivity* a, int page) {
        while (a->panel->getCurrentPage() < page) {
            // The swipe ends 150 units to the left, well over the 100 that turn a page, and the
            // wait afterwards lets the strip snap into place before the page is read again.
            gesture(a->panel->getBgImg()->position() + Vec2(100, 0), {Vec2(-60, 0), Vec2(-150, 0)});
            h().advanceSeconds(0.3);
        }
    }
};

// --- building from the pack -------------------------------------------------------------

TEST_F(ToolsPanelTest, EveryStripIsBuiltFromItsConfiguration) {
    for (const ConfigCase& c : kConfigs) {
        SCOPED_TRACE(c.file);
        // Without this reset stage() would go on using the harness of the previous configuration.
        harness_.reset();
        StripActivity* a = stage(c.type);
        ToolsPanel* p = a->panel;
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->getCurrentTPSFileName(), c.file);
        EXPECT_EQ(p->getToolCount(), c.tools);
        EXPECT_EQ(p->getPageCount(), c.pages);
        EXPECT_EQ(p->getHideButton() != nullptr, c.canHide);
        EXPECT_EQ(p->zOrder(), 10);
        // Nest indices run from 0 in file order, page after page: page p covers x from p*W.
        const float W = p->getBgImg()->contentSize().width;
        for (int n = 0; n < c.tools; ++n) {
            ToolSprite* t = p->toolAt(n);
            ASSERT_NE(t, nullptr) << n;
            // Also needed for the page arithmetic below: the cast to int cuts towards zero, so a
            // tool at -0.5 W would wrongly count as being on page 0.
            EXPECT_GE(t->position().x, 0);
            if (n > 0) {
                // Dividing by the strip width gives a page number from 0: a tool at 1.5 W is on
                // page 1, the second one. Neighbours may share a page, but a later index may never
                // lie on an earlier page.
                const int pageNow = int(t->position().x / W), pageBefore = int(p->toolAt(n - 1)->position().x / W);
                EXPECT_GE(pageNow, pageBefore) << n;
            }
        }
        // One dot per page, the row centred on the strip, the first one selected.
        const float dotW = p->pageTip(1)->contentSize().width;
        float sum = 0;
        for (int k = 1; k <= c.pages; ++k) {
            ASSERT_NE(p->pageTip(k), nullptr) << k;
            sum += p->pageTip(k)->position().x;
            EXPECT_EQ(p->pageTip(k)->isSelected(), k == 1) << k;
            EXPECT_FLOAT_EQ(p->pageTip(k)->position().y, 1 + p->pageTip(k)->contentSize().height / 2);
        }
        // With evenly spaced dots the mean of their x values is the middle of the row, so
        // comparing it with W / 2 checks the centring for any number of pages.
        EXPECT_NEAR(sum / float(c.pages), W / 2, 0.01f);
        if (c.pages > 1) {
            // A step of one dot width plus 5 leaves a gap of 5 units between neighbouring dots.
            EXPECT_FLOAT_EQ(p->pageTip(2)->position().x - p->pageTip(1)->position().x, dotW + 5);
        }
        // Compares the whole list, so the opening must report page 1 exactly once and nothing
        // else, for example "turnPage 1/16" would fail for the five pages of SpaTPS.plist.
        EXPECT_EQ(a->events, std::vector<std::string>{"turnPage 1/" + std::to_string(c.pages)});
    }
    // Dress-up has no strip; any other number neither.
    for (MiniGameIdxType none : {4, 7, -1}) {
        EXPECT_EQ(ToolsPanel::getTPSFileName(none), "") << none;
        // No strip object is made at all for these types. That differs from a known type with a
        // damaged file, which still gives a strip without tools.
        EXPECT_EQ(ToolsPanel::createWithToolType(none, nullptr, nullptr), nullptr) << none;
    }
}

TEST_F(ToolsPanelTest, ToolsCarryTheirFlagsPartsAndGoldLocks) {
    StripActivity* a = stage(1);  // face care: drag parts, shadows, gold locks
    ToolsPanel* p = a->panel;
    // One row per kind of tool on this strip. A price of 0 means a free tool; a price above 0
    // stands for the lock flag 3, the badge and the price label together.
    struct Expect {
        int nest;
        bool drag, brush, detail, hasPart, hasShadow;
        int price;
    };
    const Expect cases[] = {
        {0, true, false, false, false, true, 0}, {2, true, false, false, false, true, 15},
        {4, true, false, false, true, true, 0},  {8, true, false, false, true, true, 25},
        {10, false, false, true, false, false, 0}, {15, false, false, false, false, false, 0},
    };
    for (const Expect& e : cases) {
        SCOPED_TRACE(e.nest);
        ToolSprite* t = p->toolAt(e.nest);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->isDragAble(), e.drag);
        EXPECT_EQ(t->isBrushAble(), e.brush);
        EXPECT_EQ(t->getDetailInfo() != nullptr, e.detail);
        EXPECT_EQ(t->dragPart() != nullptr, e.hasPart);
        EXPECT_EQ(t->shadow() != nullptr, e.hasShadow);
        // What moves during a drag is the separate part if the tool has one, otherwise the tool
        // itself. The cast gives both branches of the conditional the same pointer type.
        EXPECT_EQ(t->dragTraget(), e.hasPart ? static_cast<Node*>(t->dragPart()) : t);
        // Free tools have a key as well, for instance "toolGold_1_0" for tool 0. The key depends
        // on the strip and the nest index, not on the price.
        EXPECT_EQ(t->getlockNestKey(), "toolGold_1_" + std::to_string(e.nest));
        // The current flag and the original one start out equal. They part when the tool is
        // bought: getLockFlg drops to 0 while getOriginLockFlg stays 3.
        EXPECT_EQ(t->getLockFlg(), e.price > 0 ? 3 : 0);
        EXPECT_EQ(t->getOriginLockFlg(), e.price > 0 ? 3 : 0);
        EXPECT_EQ(t->getGoldFlg(), e.price);
        EXPECT_EQ(t->lockBadge() != nullptr, e.price > 0);
        if (e.price > 0) {
            EXPECT_EQ(t->childWithTag(ToolSprite::kBadgeTag), t->lockBadge());
            auto* label = h().find<GlyphLabel>(t->lockBadge());
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->string(), std::to_string(e.price));
        }
        // The drag part sits at its configured place; without one the tool's own place is home.
        if (e.hasPart) {
            EXPECT_EQ(t->homePosition(), t->dragPart()->position());
        } else {
            EXPECT_EQ(t->homePosition(), t->position());
        }
        // A selected tool is raised by 20 units above its home, but only if it has a shadow;
        // without one the selected place and the home place are the same.
        EXPECT_EQ(t->getSeledOrginPos(), t->homePosition() + (e.hasShadow ? Vec2(0, 20) : Vec2()));
    }
    // A strip without gold locks (lock type 0) has no key and no badge.
    harness_.reset();
    a = stage(6);
    EXPECT_EQ(a->panel->toolAt(0)->getlockNestKey(), "");
    EXPECT_EQ(a->panel->toolAt(0)->getOriginLockFlg(), 0);
}

TEST_F(ToolsPanelTest, TheStripGlidesFromTheLastPageAndTakesTouchesAfterOnePointOneSeconds) {
    StripActivity* a = stage(0, false);
    ToolsPanel* p = a->panel;
    Scroller* s = p->getScrollView();
    const float W = p->getBgImg()->contentSize().width;
    // The last of five pages lies at -4 W. The limit of -3.8 W leaves room for the little the
    // glide may already have covered while the screen was being staged.
    EXPECT_LT(s->offset().x, -3.8f * W) << "starts at the last page";
    EXPECT_FALSE(p->isTouchActive());
    // Stops between two moments: the glide is over, but the 1.1 s until touches are accepted are
    // not. The further 0.1 s below brings the total to 1.12 s and crosses that limit.
    h().advanceSeconds(1.02);
    EXPECT_EQ(s->offset(), Vec2(0, 0));
    EXPECT_FALSE(p->isTouchActive());
    // The first turnPage comes together with the touches, not when the strip comes to rest, so an
    // activity hears nothing during the glide.
    EXPECT_TRUE(a->events.empty());
    h().advanceSeconds(0.1);
    EXPECT_TRUE(p->isTouchActive());
    EXPECT_EQ(a->events, std::vector<std::string>{"turnPage 1/5"});
    // The strip sits centred at the bottom of the visible area.
    const Vec2 vo = Director::instance().visibleOrigin();
    EXPECT_EQ(p->getBgImg()->position(), Vec2(vo.x + Director::instance().visibleSize().width / 2,
                                              vo.y + p->getBgImg()->contentSize().height / 2));
}

// --- paging ---------------------------------------------------------------------------

TEST_F(ToolsPanelTest, SwipesTurnPagesFromAHundredUnits) {
    StripActivity* a = stage(6);  // three pages
    ToolsPanel* p = a->panel;
    const float W = p->getBgImg()->contentSize().width;
    // Between the tools of page 1 of the wing strip (one tool in the middle).
    const Vec2 start = p->getBgImg()->position() + Vec2(150, -30);
    // The swipes run one after another on the same strip, so each pageAfter builds on the row
    // before it. From page 1, -99 is too short, -100 gives page 2, -250 gives page 3 (one page,
    // however long the swipe), and -300 stays on the last page. To the right, 99 is too short
    // again, 100 gives page 2, 150 gives page 1, and 120 cannot go below page 1.
    struct Swipe {
        float dx;
        int pageAfter;
    };
    const Swipe swipes[] = {{-99, 1}, {-100, 2}, {-250, 3}, {-300, 3}, {99, 3}, {100, 2}, {40, 2}, {150, 1}, {120, 1}};
    for (const Swipe& sw : swipes) {
        SCOPED_TRACE(sw.dx);
        a->events.clear();
        // Remembered because turnPage is expected only for a real change; a swipe that snaps back
        // or runs against either end must stay silent.
        const int before = p->getCurrentPage();
        gesture(start, {Vec2(sw.dx / 2, 0), Vec2(sw.dx, 0)});
        h().advanceSeconds(0.3);
        EXPECT_EQ(p->getCurrentPage(), sw.pageAfter);
        // Page n rests at -(n - 1) W, so page 3 is at -2 W. The exact comparison shows that no
        // part of the finger's travel is left over, also after a swipe that was too short.
        EXPECT_EQ(p->getScrollView()->offset(), Vec2(-W * float(sw.pageAfter - 1), 0)) << "snapped to the page";
        EXPECT_EQ(a->count("turnPage"), before != sw.pageAfter ? 1u : 0u);
        for (int k = 1; k <= 3; ++k) {
            EXPECT_EQ(p->pageTip(k)->isSelected(), k == sw.pageAfter);
            EXPECT_TRUE(ZKUtils::endWith(p->pageTip(k)->textureFile(), k == sw.pageAfter ? "def_page_sel.png" : "def_page.png"));
        }
        // The press starts between the tools, and moving the strip must never end as a click on a
        // tool that happens to lie under the finger.
        EXPECT_EQ(a->count("toolClicked"), 0u);
    }
}

TEST_F(ToolsPanelTest, TheStripFollowsTheFingerWhileASwipeIsUnderway) {
    StripActivity* a = stage(0);
    ToolsPanel* p = a->panel;
    const Vec2 start = p->getBgImg()->position() + Vec2(0, -60);
    h().touchDown(start);
    // A frame is run after each touch event, so that the strip's reaction to that single event can
    // be checked before the next one arrives.
    h().step();
    h().touchMove(start + Vec2(-30, 0));
    h().step();
    EXPECT_EQ(p->getScrollView()->offset(), Vec2(-30, 0));
    // The 3 units of height are dropped: the strip scrolls sideways only, and its offset stays on
    // y = 0.
    h().touchMove(start + Vec2(-70, 3));
    h().step();
    EXPECT_EQ(p->getScrollView()->offset(), Vec2(-70, 0));
    // Released 70 units from the start, short of the 100 that turn a page, so the strip returns to
    // page 1 instead of staying where the finger left it.
    h().touchUp(start + Vec2(-70, 3));
    h().step();
    h().advanceSeconds(0.3);
    EXPECT_EQ(p->getScrollView()->offset(), Vec2(0, 0));
}

// --- taps and pulls ---------------------------------------------------------------------

TEST_F(ToolsPanelTest, TapPullAndScrollAreToldApartByDistanceAndDirection) {
    // Nail tool 1 (polish) opens a detail panel; Spa tool 7 (shampoo) is draggable.
    struct Case {
        const char* name;
        MiniGameIdxType type;
        int nest;
        // Finger positions relative to the touch-down point, not steps from one to the next. The
        // last one is also where the finger is lifted; an empty list is a press and release on the
        // spot.
        std::vector<Vec2> moves;
        // Both false means that the gesture counts as scrolling. Sideways travel of 9 is still a
        // tap and 10 is not. A pull has to go upwards past the threshold and be steep enough: (4,
        // 12) is one, (12, 11) is not, and 8 downwards remains a tap.
        bool tap, drag;
    };
    const Case cases[] = {
        {"still", 5, 1, {}, true, false},
        {"9 sideways", 5, 1, {Vec2(-5, 0), Vec2(-9, 0)}, true, false},
        {"10 sideways", 5, 1, {Vec2(-5, 0), Vec2(-10, 0)}, false, false},
        {"60 sideways", 5, 1, {Vec2(-30, 0), Vec2(-60, 0)}, false, false},
        {"6 up: under the threshold", 0, 7, {Vec2(0, 6)}, true, false},
        {"8 up: a pull", 0, 7, {Vec2(0, 8)}, false, true},
        {"8 down", 0, 7, {Vec2(0, -8)}, true, false},
        {"steep pull", 0, 7, {Vec2(4, 12)}, false, true},
        {"shallow pull", 0, 7, {Vec2(12, 11)}, false, false},
        {"pull of a tool with a detail panel", 5, 1, {Vec2(0, 20)}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness_.reset();
        StripActivity* a = stage(c.type);
        // The shampoo is on the third page of this strip, so it has to be brought into view before
        // it can be touched.
        if (c.type == 0) turnTo(a, 3);
        // Drops the turnPage events from the opening and the paging, leaving only what the gesture
        // itself causes.
        a->events.clear();
        const Vec2 at = worldOfTool(a->panel, c.nest);
        h().touchDown(at);
        h().step();
        for (Vec2 m : c.moves) {
            h().touchMove(at + m);
            h().step();
        }
        // Read while the finger is still down. After the release the tool is put back, and by the
        // time of the checks below isDraging would be false again.
        const bool dragging = a->panel->isDraging();
        h().touchUp(at + (c.moves.empty() ? Vec2() : c.moves.back()));
        h().step();
        h().advanceSeconds(0.6);
        EXPECT_EQ(dragging, c.drag);
        EXPECT_EQ(a->count("toolDragBegan"), c.drag ? 1u : 0u);
        if (c.type == 5) {
            // The count goes by prefix, but this strip has ten tools, numbered 0 to 9, so
            // "toolClicked 1" can only mean tool 1.
            EXPECT_EQ(a->count("toolClicked 1"), c.tap ? 1u : 0u);
            EXPECT_EQ(a->panel->getPropDetailPanle() != nullptr, c.tap);
        } else {
            // A tap on a draggable tool selects it and raises it; no click reaches the activity.
            EXPECT_EQ(a->count("toolClicked"), 0u);
            ToolSprite* t = a->panel->toolAt(c.nest);
            // A pull selects the tool as a tap does, and the tool stays selected after it has been
            // put back. A scroll that starts on a tool selects nothing.
            EXPECT_EQ(t->isSelected(), c.tap || c.drag);
            EXPECT_EQ(a->panel->getTouchedTool() == t, c.tap || c.drag);
        }
    }
}

TEST_F(ToolsPanelTest, TheDragThresholdIsInInches) {
    // 0.04375 inch: 7 units at 160 dpi and scale 1, 14 units at 320 dpi, and
    // fewer design units on a frame that scales the design up.
    struct Case {
        int width, height;
        float dpi;
        float below, above;
    };
    // The two distances enclose the threshold tightly. In the third row the 1170 high frame
    // enlarges the 1152 high design by about 1.016, so 7 screen units are about 6.89 design units:
    // 6.8 must not start a drag and 7.0 must.
    const Case cases[] = {{768, 1152, 160, 6.9f, 7.2f}, {768, 1152, 320, 13.8f, 14.2f}, {540, 1170, 160, 6.8f, 7.0f}};
    for (const Case& c : cases) {
        for (float dy : {c.below, c.above}) {
            SCOPED_TRACE(std::to_string(c.width) + " dpi " + std::to_string(c.dpi) + " dy " + std::to_string(dy));
            harness_.reset();
            // Opened here because stage() would otherwise open its default frame. The dpi is set
            // before the strip is built and touched.
            open(c.width, c.height);
            Device::setDpi(c.dpi);
            StripActivity* a = stage(0);
            turnTo(a, 3);
            const Vec2 at = worldOfTool(a->panel, 8);
            h().touchDown(at);
            h().step();
            h().touchMove(at + Vec2(0, dy));
            h().step();
            // The exact float comparison is sound, since dy is a plain copy of one of the two
            // table values.
            EXPECT_EQ(a->panel->isDraging(), dy == c.above);
            h().touchUp(at + Vec2(0, dy));
            h().step();
        }
    }
}

TEST_F(ToolsPanelTest, ADraggedToolIsHandedToTheActivityAndPutBack) {
    StripActivity* a = stage(1);  // face care, page 2: the mask with a drag part
    turnTo(a, 2);
    ToolsPanel* p = a->panel;
    ToolSprite* mask = p->toolAt(4);
    const Vec2 at = worldOfTool(p, 4);
    a->events.clear();
    h().touchDown(at);
    h().step();
    h().touchMove(at + Vec2(0, 30));
    h().step();
    ASSERT_TRUE(p->isDraging());
    // The shadow belongs to the tool resting on the strip, so it disappears as long as the part is
    // being dragged.
    EXPECT_FALSE(mask->shadow()->isVisible());
    for (int i = 1; i <= 3; ++i) {
        // Runs through (-20, 250), (-40, 300) and (-60, 350); the last one is the point `end` used
        // below.
        h().touchMove(at + Vec2(-20.f * float(i), 200.f + 50.f * float(i)));
        h().step();
    }
    const Vec2 end = at + Vec2(-60, 350);
    // The part's position is relative to its parent, so it is converted to world coordinates
    // before it is compared with the finger. The part has to sit under the finger itself, not
    // merely follow it at a distance.
    EXPECT_NEAR(mask->dragPart()->parent()->toWorld(mask->dragPart()->position()).x, end.x, 0.01f);
    EXPECT_NEAR(mask->dragPart()->parent()->toWorld(mask->dragPart()->position()).y, end.y, 0.01f);
    h().touchUp(end);
    h().step();
    // The pull itself starts the drag; each later move is reported.
    EXPECT_EQ(a->events, (std::vector<std::string>{"toolDragBegan 4", "toolDragMoved 4", "toolDragMoved 4",
                                                   "toolDragMoved 4", "toolDragEnd 4",
                                                   "toolDragedReset 4"}));
    // The activity answered false: the strip puts the part back (raised: it is still selected) in 0.5 s.
    h().advanceSeconds(0.55);
    EXPECT_FALSE(p->isDraging());
    EXPECT_EQ(mask->dragPart()->position(), mask->getSeledOrginPos());
    EXPECT_TRUE(mask->isSelected());

    // A later touch outside the strip picks the selected tool up again (mode 2).
    a->events.clear();
    const Vec2 far = Vec2(300, 700);
    h().touchDown(far);
    h().step();
    EXPECT_EQ(p->getTouchMode(), ToolsPanel::kTouchDrag);
    // A move this short would not count as a pull on the strip. Here the tool is already selected
    // and the touch lies outside the strip, so the drag begins without having to pass the
    // threshold.
    h().touchMove(far + Vec2(5, 5));
    h().step();
    h().touchUp(far + Vec2(5, 5));
    h().step();
    EXPECT_EQ(a->count("toolDragBegan 4"), 1u);
    EXPECT_EQ(a->count("toolDragEnd 4"), 1u);
    // Lets the 0.5 s reset finish. A touch during the reset would be refused, and the next part
    // would not start from a resting tool.
    h().advanceSeconds(0.6);

    // An activity that answers true owns the reset: nothing moves until it runs it.
    a->answerDragEnd = true;
    a->events.clear();
    h().touchDown(far);
    h().step();
    // The finger goes up without any move in between; the drag is still ended through toolDragEnd,
    // which is what fills keptReset.
    h().touchUp(far + Vec2(0, 10));
    h().step();
    h().advanceSeconds(0.6);
    // After 0.6 s an automatic reset would be over. The strip still counts as dragging because the
    // action it handed out has not been run.
    EXPECT_TRUE(p->isDraging());
    EXPECT_EQ(a->count("toolDragedReset"), 0u);
    // A touch while the tool is out is refused.
    h().touchDown(worldOfTool(p, 5));
    h().step();
    h().touchUp(worldOfTool(p, 5));
    h().step();
    EXPECT_EQ(a->count("toolClicked"), 0u);
    ASSERT_TRUE(a->keptReset);
    // The action is run on the tool, although the thing that moves is its drag part. Its end
    // clears the dragging state and sends toolDragedReset, so an activity that keeps the action
    // without running it leaves the strip refusing touches.
    mask->run(a->keptReset.get());
    h().step();
    h().advanceSeconds(0.6);
    EXPECT_FALSE(p->isDraging());
    EXPECT_EQ(a->count("toolDragedReset 4"), 1u);
}

TEST_F(ToolsPanelTest, TappingAToolTwiceOpensAndClosesItsDetailPanel) {
    StripActivity* a = stage(5);
    ToolsPanel* p = a->panel;
    const Vec2 polish = worldOfTool(p, 1), shape = worldOfTool(p, 0);
    h().tap(polish);
    h().step();
    // The strip names its panel as soon as the tap is handled, before the panel has finished
    // sliding in.
    PropDetailPanle* first = p->getPropDetailPanle();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getOwnTool(), p->toolAt(1));
    EXPECT_EQ(first->zOrder(), ToolsPanel::kDetailPanelZ);
    h().advanceSeconds(0.5);
    h().tap(polish);
    h().step();
    // The strip lets go of the panel at once, while the node itself stays in the scene until its
    // slide-out ends. That is why the scene is searched only after a further wait.
    EXPECT_EQ(p->getPropDetailPanle(), nullptr);
    h().advanceSeconds(0.6);
    EXPECT_EQ(h().find<PropDetailPanle>(), nullptr) << "slid out and removed";
    // Another tool replaces the open panel after its slide-out (0.51 s).
    h().tap(polish);
    h().step();
    h().advanceSeconds(0.5);
    h().tap(shape);
    h().step();
    PropDetailPanle* second = p->getPropDetailPanle();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getOwnTool(), p->toolAt(0));
    // 0.45 s is just short of the old panel's 0.51 s slide-out, so the new one cannot be in place
    // yet. The next 0.4 s cover the rest of the wait and its own slide-in.
    h().advanceSeconds(0.45);
    EXPECT_NE(second->getBgImg()->position(), second->shownPosition()) << "waits for the old one";
    h().advanceSeconds(0.4);
    EXPECT_EQ(second->getBgImg()->position(), second->shownPosition());
    // A page turn closes it.
    turnTo(a, 2);
    EXPECT_EQ(p->getPropDetailPanle(), nullptr);
}

TEST_F(ToolsPanelTest, ToolsThatTheActivityHandlesOpenNoPanelAndPlayTheirClick) {
    StripActivity* a = stage(0);
    a->answerClicked = true;
    turnTo(a, 5);
    // Forgets the sounds played while paging, so that the two checks below see the sound of this
    // tap alone.
    KVAudio::sound.reset();
    h().tap(worldOfTool(a->panel, 15));  // tp_next: the last tool
    h().step();
    EXPECT_TRUE(a->saw("toolClicked 15"));
    // A tap that the activity handles has a click sound of its own, and the other tool sound must
    // not be played along with it.
    EXPECT_TRUE(played("Common:button02"));
    EXPECT_FALSE(played("Common:001"));
    EXPECT_EQ(a->panel->getPropDetailPanle(), nullptr);
}

// --- brush strokes and hiding ----------------------------------------------------------------

TEST_F(ToolsPanelTest, ABrushVariantTurnsTouchesOutsideTheStripIntoStrokes) {
    StripActivity* a = stage(2);  // hairdo: the strip can hide; tool 2 is the hair brush
    ToolsPanel* p = a->panel;
    turnTo(a, 2);
    h().tap(worldOfTool(p, 2));
    h().step();
    // The panel ignores touches until it has slid in; the assertion on isTouchActive below makes
    // sure the tap on the cell will be heard.
    h().advanceSeconds(1.2);
    PropDetailPanle* pdp = p->getPropDetailPanle();
    ASSERT_NE(pdp, nullptr);
    ASSERT_TRUE(pdp->isTouchActive());
    Cell* cell = pdp->getTableView()->cellAt(3);
    ASSERT_NE(cell, nullptr);
    a->events.clear();
    // The point is given inside the cell and converted to the world, so it hits the fourth variant
    // wherever the panel happens to stand on the screen.
    h().tap(cell->toWorld(Vec2(45, 60)));
    h().step();
    EXPECT_EQ(a->events, std::vector<std::string>{"detailClick 2:3"});
    // Choosing the variant switches brush mode on; tapping the tool merely opened the panel. From
    // here a touch outside the strip is a stroke, not a drag.
    EXPECT_TRUE(p->isBrushMode());

    const Vec2 from(260, 650);
    h().touchDown(from);
    h().step();
    EXPECT_FALSE(p->getScrollView()->isVisible()) << "the strip goes down during a stroke";
    // The panel is hidden for the stroke, not closed: the same object is shown again when the
    // finger is lifted, so `pdp` remains valid.
    EXPECT_FALSE(pdp->isShown());
    for (int i = 1; i <= 3; ++i) {
        h().touchMove(from + Vec2(10.f * float(i), 0));
        h().step();
    }
    h().touchUp(from + Vec2(30, 0));
    h().step();
    // The stroke begins on touch-down without waiting for a move, and then one brushMoved follows
    // for each of the three moves.
    EXPECT_EQ(a->events, (std::vector<std::string>{"detailClick 2:3", "brushBegan", "brushMoved", "brushMoved",
                                                   "brushMoved", "brushEnd"}));
    EXPECT_TRUE(p->getScrollView()->isVisible());
    EXPECT_TRUE(pdp->isShown());
    // Brush mode ends when the panel closes.
    h().advanceSeconds(0.3);
    turnTo(a, 3);
    EXPECT_FALSE(p->isBrushMode());
    a->events.clear();
    h().tap(from);
    h().step();
    // The prefix covers all three brush events, so not even a began without an end may slip
    // through.
    EXPECT_EQ(a->count("brush"), 0u);
}

TEST_F(ToolsPanelTest, TheHideButtonSlidesTheStripDownAndBack) {
    StripActivity* a = stage(6);
    ToolsPanel* p = a->panel;
    EffectMenuItemSprite* button = p->getHideButton();
    ASSERT_NE(button, nullptr);
    // Taken before anything moves; it is the reference for both the lowered and the restored
    // position.
    const Vec2 shown = p->getBgImg()->position();
    const float H = p->getBgImg()->contentSize().height;
    const Vec2 buttonAt = button->parent()->toWorld(button->position());
    EXPECT_GT(buttonAt.y, Director::instance().visibleOrigin().y + H) << "peeks out above the strip";
    h().tap(buttonAt);
    h().step();
    h().advanceSeconds(0.2);
    // The strip goes down by exactly its own height, which puts it just out of view while the
    // button above its edge can still be reached.
    EXPECT_EQ(p->getBgImg()->position(), shown - Vec2(0, H));
    EXPECT_FALSE(p->getScrollView()->isVisible());
    EXPECT_TRUE(ZKUtils::endWith(dynamic_cast<Sprite*>(button->normalImage())->textureFile(), "tp_up.png"));
    EXPECT_FALSE(p->isTouchInPanel(shown)) << "a hidden strip is not hit";
    // The last activation time is shared by all buttons of this class. It is cleared because the
    // second tap follows the first after only about 0.2 s and must count as a press of its own.
    EffectMenuItemSprite::resetLastActivationTime();
    // The button has travelled down with the strip, so its world position is worked out again;
    // `buttonAt` would now miss it.
    h().tap(button->parent()->toWorld(button->position()));
    h().step();
    h().advanceSeconds(0.2);
    EXPECT_EQ(p->getBgImg()->position(), shown);
    EXPECT_TRUE(p->getScrollView()->isVisible());
    EXPECT_TRUE(ZKUtils::endWith(dynamic_cast<Sprite*>(button->normalImage())->textureFile(), "tp_down.png"));

    // setWholeShow also hides the button; a strip that may not hide ignores it.
    p->setWholeShow(false);
    h().advanceSeconds(0.2);
    EXPECT_FALSE(button->isVisible());
    EXPECT_FALSE(p->getScrollView()->isVisible());
    p->setWholeShow(true);
    h().advanceSeconds(0.2);
    EXPECT_TRUE(button->isVisible());
    // `p` and `button` end with this harness. The next strip is one whose configuration does not
    // allow hiding.
    harness_.reset();
    a = stage(0);
    const Vec2 before = a->panel->getBgImg()->position();
    a->panel->setWholeShow(false);
    h().advanceSeconds(0.2);
    EXPECT_EQ(a->panel->getBgImg()->position(), before);
    EXPECT_TRUE(a->panel->getScrollView()->isVisible());
}

// --- gold-locked tools -------------------------------------------------------------------------

TEST_F(ToolsPanelTest, ALockedToolOpensTheGoldAlertOnTapAndPullAndNeverDrags) {
    for (bool pull : {false, true}) {
        SCOPED_TRACE(pull ? "pull" : "tap");
        harness_.reset();
        StripActivity* a = stage(0);
        turnTo(a, 3);
        a->events.clear();
        const Vec2 at = worldOfTool(a->panel, 9);  // shampoo 2, 15 gold, draggable
        if (pull) {
            // Both points lie far beyond the drag threshold, so a free tool would be dragged by
            // this gesture.
            gesture(at, {Vec2(0, 20), Vec2(0, 60)});
        } else {
            h().tap(at);
            h().step();
        }
        auto* alert = h().find<GoldAlert>();
        ASSERT_NE(alert, nullptr);
        // The alert hangs on the activity, not on the strip, and so does not move or disappear
        // with it.
        EXPECT_EQ(alert->parent(), a);
        EXPECT_EQ(alert->zOrder(), 777);
        EXPECT_EQ(alert->getIndex(), -1);
        EXPECT_EQ(alert->getTool(), a->panel->toolAt(9));
        EXPECT_EQ(alert->getPrice(), 15);
        // The pull consists of several moves past the threshold, and they must not pile up alerts.
        // The type name is wrapped in a string because comparing two char pointers would compare
        // addresses, not text.
        EXPECT_EQ(h().findAll([](Node* n) { return std::string(n->typeName()) == "GoldAlert"; }).size(), 1u);
        EXPECT_FALSE(a->panel->isDraging());
        // "toolDrag" is the common start of the began, moved, end and reset events, so one count
        // rules out all four.
        EXPECT_EQ(a->count("toolDrag"), 0u);
        EXPECT_EQ(a->panel->getTouchedTool(), nullptr);
    }
}

TEST_F(ToolsPanelTest, BuyingAToolTakesTheGoldRecordsItAndUpdatesTheLabel) {
    // The tool costs 15. A balance of 15 is the smallest that suffices and leaves 0; 14 is one
    // coin short and must change nothing.
    struct Case {
        int gold;
        bool bought;
    };
    for (const Case& c : {Case{100, true}, Case{15, true}, Case{14, false}}) {
        SCOPED_TRACE(c.gold);
        harness_.reset();
        open();
        // The call takes a change, not a new balance, so the difference to the present gold is
        // passed to arrive at exactly c.gold. It runs before staging, so the activity starts with
        // that balance.
        ASSERT_TRUE(DataCenterHander::fluctuationGoldCoins(c.gold - DataCenterHander::getGoldCoins()));
        StripActivity* a = stage(0);
        a->goldVisible(true);
        turnTo(a, 3);
        ToolSprite* tool = a->panel->toolAt(9);
        h().tap(worldOfTool(a->panel, 9));
        h().step();
        auto* alert = h().find<GoldAlert>();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->isNotEnough(), !c.bought);
        EXPECT_TRUE(ZKUtils::endWith(alert->getDialog()->textureFile(), c.bought ? "ga_exchange.png" : "ga_noEnough.png"));
        h().advanceSeconds(0.3);
        // Yes is the left button of the exchange, the only one of the not-enough dialog.
        auto items = h().findAll([](Node* n) { return dynamic_cast<EffectMenuItemSprite*>(n) != nullptr; }, alert);
        ASSERT_EQ(items.size(), c.bought ? 2u : 1u);
        // Every preference file written by the purchase is kept: none may hold the
        // gold taken without the tool, or the tool without the gold.
        std::vector<std::string> written;
        // BeforeRename is the moment when the temporary file is complete but has not yet replaced
        // the real one, so its content is a state the disk could be left with. Returning true lets
        // the write go on.
        Files::setWriteHook([&written](Files::WriteStage stage, const std::string& temp) {
            if (stage == Files::WriteStage::BeforeRename) written.push_back(gt::readFile(temp));
            return true;
        });
        h().tap(items[0]->parent()->toWorld(items[0]->position()));
        h().step();
        // The hook refers to the local `written`, so it has to be removed before that vector goes
        // out of scope.
        Files::setWriteHook(nullptr);
        for (const std::string& file : written) {
            Retained<Value> v = Plist::parse(file.data(), file.size(), "prefs");
            auto* prefs = as<Dictionary>(v.get());
            ASSERT_NE(prefs, nullptr);
            // Compares two yes-or-no answers, which must agree. Starting from 100, a file may hold
            // 85 with the tool or another balance without it; 85 without the tool, or 100 with it,
            // fails.
            EXPECT_EQ(prefs->intFor("goldCoins_nums_byRvt") == c.gold - 15, prefs->boolFor("toolGold_0_9")) << file;
        }
        // Guards the loop above, which would pass without checking anything if the purchase wrote
        // no file. A refused purchase must not write at all.
        EXPECT_EQ(written.empty(), !c.bought);
        h().advanceSeconds(0.3);
        EXPECT_EQ(h().find<GoldAlert>(), nullptr);
        EXPECT_EQ(DataCenterHander::getGoldCoins(), c.bought ? c.gold - 15 : c.gold);
        EXPECT_EQ(Prefs::shared().getBool("toolGold_0_9", false), c.bought);
        EXPECT_EQ(tool->lockBadge() != nullptr, !c.bought);
        EXPECT_EQ(tool->getLockFlg(), c.bought ? 0 : 3);
        EXPECT_EQ(tool->getOriginLockFlg(), 3) << "still a premium tool";
        EXPECT_EQ(a->goldLabel()->string(), std::to_string(DataCenterHander::getGoldCoins()));
        if (!c.bought) continue;
        // The unlocked tool now behaves as a free one: a pull drags it.
        const Vec2 at = worldOfTool(a->panel, 9);
        h().touchDown(at);
        h().step();
        h().touchMove(at + Vec2(0, 30));
        h().step();
        EXPECT_TRUE(a->panel->isDraging());
        h().touchUp(at + Vec2(0, 30));
        h().step();
        // The purchase survives a restart.
        Prefs::resetShared();
        // With the shared preferences dropped, the new strip has to take its locks from the stored
        // file. Neither a menu nor a delegate is needed to build a strip and read its tools.
        ToolsPanel* again = ToolsPanel::createWithToolType(0, nullptr, nullptr);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->toolAt(9)->lockBadge(), nullptr);
        EXPECT_EQ(again->toolAt(9)->getLockFlg(), 0);
        EXPECT_NE(again->toolAt(6)->lockBadge(), nullptr) << "other tools stay locked";
    }
}

TEST_F(ToolsPanelTest, CancellingTheAlertWithBackLeavesEverythingAsItWas) {
    open();
    // 50 coins would pay for the 20 gold tool, so an unchanged balance is the result of cancelling
    // and not of having too little.
    ASSERT_TRUE(DataCenterHander::fluctuationGoldCoins(50));
    StripActivity* a = stage(0);
    h().tap(worldOfTool(a->panel, 2));  // candle set 2, 20 gold
    h().step();
    ASSERT_NE(h().find<GoldAlert>(), nullptr);
    h().advanceSeconds(0.3);
    h().pressBack();
    h().step();
    // The second press follows one frame after the first, before the closing time of the alert has
    // passed. It must not get through to the activity and make it leave.
    h().pressBack();
    h().step();
    h().advanceSeconds(0.3);
    EXPECT_EQ(h().find<GoldAlert>(), nullptr);
    EXPECT_EQ(DataCenterHander::getGoldCoins(), 50);
    // Asks whether the key exists, which is stricter than reading it as false: cancelling may not
    // leave any entry behind.
    EXPECT_FALSE(Prefs::shared().has("toolGold_0_2"));
    EXPECT_NE(a->panel->toolAt(2)->lockBadge(), nullptr);
    EXPECT_FALSE(a->isLeaving()) << "the activity did not hear the Back key";
}

// --- damaged configuration ------------------------------------------------------------------

TEST_F(ToolsPanelTest, DamagedOrMissingConfigurationsGiveAnEmptyUsableStrip) {
    // The first page is in order and only the second names an icon that does not exist. The
    // expected tool count is still 0, so one bad tool empties the whole strip instead of leaving
    // half of it.
    const std::string noIcon = R"(<plist><dict><key>lockType</key><string>0</string><key>pageNestInfos</key><array>
        <dict><key>toolFiles</key><array><string>tp_spa_candle0</string></array>
        <key>centerPointDistance</key><array><string>{0,0}</string></array></dict>
        <dict><key>toolFiles</key><array><string>no_such_tool</string></array>
        <key>centerPointDistance</key><array><string>{0,0}</string></array></dict></array></dict></plist>)";
    const std::string shortOffsets = R"(<plist><dict><key>pageNestInfos</key><array>
        <dict><key>toolFiles</key><array><string>tp_spa_candle0</string><string>tp_spa_candle1</string></array>
        <key>centerPointDistance</key><array><string>{0,0}</string></array></dict></array></dict></plist>)";
    // The key format asks for a text as well as a number, but the strip fills in the nest index
    // alone, so the format is refused rather than filled with the wrong arguments.
    const std::string badKey = R"(<plist><dict><key>lockType</key><string>2</string>
        <key>nestKey_lType12</key><string>gold_%s_%d</string><key>pageNestInfos</key><array>
        <dict><key>toolFiles</key><array><string>tp_spa_candle0</string></array>
        <key>centerPointDistance</key><array><string>{0,0}</string></array></dict></array></dict></plist>)";
    // Optional arrays that are short or missing take their defaults.
    const std::string shortOptional = R"(<plist><dict><key>lockType</key><string>2</string>
        <key>nestKey_lType12</key><string>g_%d</string><key>isCanHidePanel</key><string>true</string>
        <key>pageNestInfos</key><array>
        <dict><key>toolFiles</key><array><string>tp_spa_candle0</string><string>tp_spa_candle1</string></array>
        <key>centerPointDistance</key><array><string>{-100,0}</string><string>{100,0}</string></array>
        <key>isDragAble</key><array><string>true</string></array>
        <key>needGold_lType2</key><array><string>12</string></array></dict></array></dict></plist>)";
    struct Case {
        const char* name;
        std::string content;  // "" removes the file
        // A piece of the expected log message. The one case that loads properly leaves it empty,
        // and the log is then not checked.
        const char* logged;
        int tools;
    };
    const Case cases[] = {
        {"missing", "", "SpaTPS.plist cannot be read", 0},
        {"not a plist", "<plist><dict><key>oops", "SpaTPS.plist cannot be read", 0},
        {"array root", "<plist><array/></plist>", "SpaTPS.plist cannot be read", 0},
        {"no pages", "<plist><dict><key>lockType</key><string>0</string></dict></plist>", "no \"pageNestInfos\"", 0},
        {"missing icon", noIcon, "icon 'no_such_tool.png' not found", 0},
        {"short offsets", shortOffsets, "one \"centerPointDistance\" per tool", 0},
        {"bad gold key", badKey, "one integer conversion", 0},
        {"short optional arrays", shortOptional, "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness_.reset();
        const std::string root = packWith({{"SpaTPS.plist", c.content}});
        // Opened with the altered pack before staging; stage() then keeps this harness and ignores
        // its own default root.
        open(768, 1152, Language::English, root);
        StripActivity* a = stage(0);
        ASSERT_NE(a->panel, nullptr);
        if (*c.logged) {
            EXPECT_TRUE(h().log()->contains(c.logged)) << c.logged;
        }
        EXPECT_EQ(a->panel->getToolCount(), c.tools);
        // Even a strip without tools keeps one page, so paging always has a valid page 1 to stand
        // on.
        EXPECT_GE(a->panel->getPageCount(), 1);
        EXPECT_EQ(a->panel->getCurrentPage(), 1);
        // Touches on the empty strip do no harm.
        gesture(a->panel->getBgImg()->position(), {Vec2(-150, 0)});
        h().advanceSeconds(0.3);
        // With no moves this is a press and release in the middle of the strip, where a tool would
        // normally be hit.
        gesture(a->panel->getBgImg()->position(), {});
        h().tap(Vec2(300, 700));
        h().step();
        EXPECT_EQ(a->count("toolClicked"), 0u);
        if (c.tools == 2) {
            // isDragAble and needGold_lType2 hold a single entry for two tools. Tool 0 takes it
            // (draggable, 12 gold); tool 1 falls back to not draggable and a price of 0, yet still
            // gets its key "g_1".
            EXPECT_TRUE(a->panel->toolAt(0)->isDragAble());
            EXPECT_FALSE(a->panel->toolAt(1)->isDragAble());
            EXPECT_EQ(a->panel->toolAt(0)->getGoldFlg(), 12);
            EXPECT_EQ(a->panel->toolAt(1)->getGoldFlg(), 0);
            EXPECT_EQ(a->panel->toolAt(1)->getlockNestKey(), "g_1");
            EXPECT_NE(a->panel->getHideButton(), nullptr);
            // One page: its single dot sits in the middle of the strip.
            EXPECT_FLOAT_EQ(a->panel->pageTip(1)->position().x, a->panel->getBgImg()->contentSize().width / 2);
        }
    }
}

TEST_F(ToolsPanelTest, ConfigurationFormatsAreFilledOnlyWhenTheirConversionsMatch) {
    struct Case {
        const char* format;
        // The kinds of argument in the order in which the format must use them: "sd" is the text
        // "icn_" followed by the number 7. Too few, too many or swapped conversions are refused,
        // while "%%" is plain text and uses up no argument.
        const char* kinds;
        bool ok;
        const char* out;
    };
    const Case cases[] = {
        {"toolGold_0_%d", "d", true, "toolGold_0_7"}, {"k_%i", "d", true, "k_7"},
        {"k_%03d", "d", true, "k_007"},               {"%%_%d", "d", true, "%_7"},
        {"%sdn_sp_%d.png", "sd", true, "icn_dn_sp_7.png"},
        {"k_%s", "d", false, ""},  {"k_%d_%d", "d", false, ""}, {"k_", "d", false, ""},
        {"k_%", "d", false, ""},   {"k_%n", "d", false, ""},    {"%d%s", "sd", false, ""},
        {"%s_%d_%s", "sd", false, ""},
        // A precision is kept (sticker names); a width beyond seven characters is refused.
        {"k_%.3d", "d", true, "k_007"}, {"k_%-4.2d|", "d", true, "k_07  |"}, {"k_%12345678d", "d", false, ""},
    };
    for (const Case& c : cases) {
        // Starts with a marker, because a refused format has to clear the output; if the call left
        // it as it was, the old text would show up here.
        std::string out = "unchanged";
        EXPECT_EQ(fillConfigFormat(c.format, c.kinds, "icn_", 7, out), c.ok) << c.format;
        EXPECT_EQ(out, c.out) << c.format;
    }
}

// --- pictures ------------------------------------------------------------------------------

TEST_F(ToolsPanelTest, ScreenshotsOfTheStripTheDetailPanelAndTheGoldAlert) {
    const std::string folder = std::string(TOUR_DIR) + "/tools";
    // Does nothing if the folder is already there, so repeated runs simply write into it again.
    std::filesystem::create_directories(folder);
    for (Language language : {Language::English, Language::Chinese}) {
        for (const home_test::Frame& f : {home_test::kFrames[0], home_test::kFrames[1]}) {
            const std::string tag = std::string(language == Language::Chinese ? "zh-" : "en-") + f.name;
            SCOPED_TRACE(tag);
            harness_.reset();
            open(f.width, f.height, language);
            StripActivity* a = stage(3);  // makeup: gold badges on page 3
            a->goldVisible(true);
            turnTo(a, 4);
            h().advanceSeconds(0.5);
            EXPECT_TRUE(h().saveScreenshot(folder + "/strip-" + tag + ".png"));
            h().tap(worldOfTool(a->panel, 10));
            h().step();
            // Lets the detail panel finish sliding in, so that the picture shows it at rest.
            h().advanceSeconds(1.3);
            ASSERT_NE(a->panel->getPropDetailPanle(), nullptr);
            EXPECT_TRUE(h().saveScreenshot(folder + "/detail-" + tag + ".png"));
            // Tapped while the detail panel of tool 10 is still open; the gold alert has to appear
            // all the same.
            h().tap(worldOfTool(a->panel, 14));  // the priced eyeliner brush
            h().step();
            h().advanceSeconds(0.5);
            ASSERT_NE(h().find<GoldAlert>(), nullptr);
            EXPECT_TRUE(h().saveScreenshot(folder + "/alert-" + tag + ".png"));
            // Checks both directions: the Chinese dialog picture must carry "_cn" in its file
            // name, and the English one must not.
            EXPECT_EQ(h().find<GoldAlert>()->getDialog()->textureFile().find("_cn") != std::string::npos,
                      language == Language::Chinese);
        }
    }
}

}  // namespace
