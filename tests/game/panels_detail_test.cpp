// The detail panel and the gold alert on the real asset pack: variant counts
// by detail lock type, cell heights, the slide-in and the first scroll-through,
// colour lists with their multi-colour markers and special icons, gold badges,
// taps with their sounds, pulling a variant out to the left, gold purchases of
// variants (enough, exactly enough, too little, refused at the last moment,
// cancelled), and damaged colour, catalogue and format entries.
#include "PanelFixture.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "activities/MiniGameBase.h"
#include "panels/GoldAlert.h"
#include "panels/GoldAlertDelegate.h"
#include "panels/MainMenu.h"
#include "panels/PromDetailIcon.h"
#include "panels/PropDetailPanle.h"
#include "panels/PropDetailPanleDelegate.h"
#include "panels/ToolsPanel.h"
#include "scene/CellList.h"
#include "scene/Emitter.h"
#include "scene/GlyphLabel.h"
#include "scene/Scene.h"
#include "services/Plist.h"
#include "services/Prefs.h"

using namespace eng;

namespace {

// An activity with a tools strip; it writes down the variant events it hears.
class VariantActivity : public MiniGameBase, public ToolsPanelDelegate {
public:
    // Stays null when the activity type is 4, because no strip is made there. Otherwise the strip
    // is a child of this activity, so the pointer is good only while the activity keeps that
    // child.
    ToolsPanel* panel = nullptr;
    std::vector<std::string> events;
    bool init() override { return initWithTotalNums(3); }
    void onMainMenuCreated(MainMenu* menu, MiniGameIdxType idx) override {
        if (idx == 4) return;  // dress-up has no strip
        panel = ToolsPanel::createWithToolType(idx, menu, this);
        if (panel) addChild(panel, 10);
    }
    void detailClick(ToolSprite*, PromDetailIcon* i) override { events.push_back("click " + std::to_string(i->getPromIdx())); }
    const char* typeName() const override { return "VariantActivity"; }
};

// The owner of a detail panel built by a test: records what the panel reports.
class Owner : public Layer, public PropDetailPanleDelegate {
public:
    static Owner* create() { return createObject<Owner>(); }
    std::vector<std::string> events;
    // The value pdpDragEnd hands back to the panel. True tells the panel that the owner used the
    // dropped variant, and the drag test then expects the variant's sounds to play.
    bool answerDragEnd = true;
    void pdpClick(ToolSprite*, PromDetailIcon* i) override { note("click", i); }
    void pdpDragStart(ToolSprite*, PromDetailIcon* i) override { note("dragStart", i); }
    void pdpDraging(ToolSprite*, PromDetailIcon* i, Vec2, Vec2) override { note("draging", i); }
    bool pdpDragEnd(ToolSprite*, PromDetailIcon* i) override {
        note("dragEnd", i);
        return answerDragEnd;
    }
    // Counts events that start with the given text: rfind with position 0 can match only at the
    // beginning. So count("drag") covers dragStart, draging and dragEnd together, and a zero there
    // rules out the whole gesture. A full text such as "click 1" would also match "click 12".
    size_t count(const std::string& what) const {
        size_t n = 0;
        for (const auto& e : events)
            if (e.rfind(what, 0) == 0) ++n;
        return n;
    }

private:
    void note(const char* what, PromDetailIcon* i) { events.push_back(std::string(what) + " " + std::to_string(i->getPromIdx())); }
};

// A delegate without any panel behind it, so that a GoldAlert can be tested alone. It counts the
// answers and keeps the index that came with the last one; -9 is an index the tests never pass, so
// an untouched recorder can be recognised.
class AlertRecorder : public Object, public GoldAlertDelegate {
public:
    int bought = 0, cancelled = 0, lastIndex = -9;
    void callBought(int index, ToolSprite*) override {
        ++bought;
        lastIndex = index;
    }
    void callCancel(int index, ToolSprite*) override {
        ++cancelled;
        lastIndex = index;
    }
};

using gt::centreOf;
using gt::endsWith;
using gt::iconOf;
using gt::textureOf;

// The returned Retained is built before the local value is released, so the dictionary outlives
// the parsed value it came from. Callers check the result, since text that does not parse to a
// dictionary gives them nothing to use.
Retained<Dictionary> dict(const std::string& xml) {
    Retained<Value> v = Plist::parse(xml.data(), xml.size(), "test");
    return Retained<Dictionary>(as<Dictionary>(v.get()));
}

// The fixture offers two ways to a panel: panelFor builds one from a hand-written description and
// puts a recording Owner between activity and panel, while realPanel opens one by touch from the
// strip of the asset pack. Tests that loop over cases call fresh() first, so that each case gets
// its own harness, activity and tool.
class DetailPanelTest : public gt::PanelTest {
protected:
    void TearDown() override {
        fresh();
        PanelTest::TearDown();
    }
    // Drops the test's own references before the harness that made them goes.
    void fresh() {
        // Owner and activity are plain pointers into the scene, so they must not survive the
        // harness. Clearing them also has a second use: panelFor stages a new activity only when
        // activity_ is null, and stage opens a new harness only when none is left.
        tool_.reset();
        owner_ = nullptr;
        activity_ = nullptr;
        harness_.reset();
    }

    VariantActivity* stage(MiniGameIdxType type, int width = 768, int height = 1152,
                           Language language = Language::English, const std::string& root = home_test::packDir()) {
        // An already open harness is kept, and the size, language and pack arguments are then
        // ignored. A test that needs its own pack, stored preferences or gold balance therefore
        // calls open() first and lets stage or panelFor build on it.
        if (!harness_) open(width, height, language, root);
        DataCenterHander::setEnterModelIdx(0);
        auto* layer = new VariantActivity();
        layer->setMiniGameIdx(type);
        showScreen(layer);
        activity_ = layer;
        return layer;
    }

    // A detail panel for a tool of nest index `nest` described by `info`,
    // owned by a recorder inside the staged activity, slid in and ready.
    PropDetailPanle* panelFor(const std::string& infoXml, int toolType, int nest = 0, bool brushable = false,
                              bool show = true) {
        // A panel for tool type 4 is placed in an activity of type 0, but the panel itself is
        // still created with type 4. An activity staged earlier by the test is reused, whatever
        // its type.
        if (!activity_) stage(toolType == 4 ? 0 : toolType);
        Retained<Dictionary> info = dict(infoXml);
        EXPECT_TRUE(info) << infoXml;
        // The tool is never added to the scene, so tool_ is the reference the fixture holds on it.
        // That lets a test create a second panel for the same tool after the first one has been
        // removed.
        tool_ = ToolSprite::create("tp_next", Vec2(100, 100), Vec2());
        // The third argument gives the tool its nest index. It becomes part of the purchase key: a
        // panel of type 2 with nest 5 keeps variant 3 under boughtGold_2_5_3.
        tool_->lockSettingByType(0, "", nest, 0);
        tool_->setBrushAble(brushable);
        tool_->setDetailInfo(info.get());
        owner_ = Owner::create();
        activity_->addChild(owner_, 10);
        PropDetailPanle* p = PropDetailPanle::createWithTool(tool_.get(), owner_, toolType);
        if (!p) return nullptr;
        owner_->addChild(p, 1);
        if (show) {
            // The wait must cover the delay, the slide of 0.25 s and the first scroll-through of a
            // long list, during which touches are off. The opening test finds the list ready 0.85
            // s after showing, so 1.2 s leaves room.
            p->delayShowPDP(0.01f);
            h().advanceSeconds(1.2);
        }
        return p;
    }

    // The detail panel of a tool of the real strip of `type`.
    PropDetailPanle* realPanel(MiniGameIdxType type, int page, int nest) {
        VariantActivity* a = stage(type);
        // Each round drags the strip 180 units to the left, from +100 to -80 around its centre,
        // with a step after every touch event so that it is handled as a separate frame. The pause
        // at the end lets the page settle before the current page is read again.
        while (a->panel->getCurrentPage() < page) {
            h().touchDown(a->panel->getBgImg()->position() + Vec2(100, -50));
            h().step();
            h().touchMove(a->panel->getBgImg()->position() + Vec2(-80, -50));
            h().step();
            h().touchUp(a->panel->getBgImg()->position() + Vec2(-80, -50));
            h().step();
            h().advanceSeconds(0.3);
        }
        ToolSprite* t = a->panel->toolAt(nest);
        // The tool's position is relative to its nest parent, while a tap needs world coordinates.
        // The tap is what makes the strip create the detail panel, and the wait after it lets the
        // panel slide in and finish scrolling.
        h().tap(a->panel->getSeledToolNestParent()->toWorld(t->position()));
        h().step();
        h().advanceSeconds(1.2);
        return a->panel->getPropDetailPanle();
    }

    // The texture of the first sprite child of a node at z-order z.
    static std::string childTexture(Node* n, int z) {
        for (Node* c : n->children())
            if (c->zOrder() == z) return textureOf(c);
        return "<none>";
    }
    VariantActivity* activity_ = nullptr;
    Retained<ToolSprite> tool_;
    Owner* owner_ = nullptr;
};

std::string info0(int count, const std::string& extra = "", const std::string& format = "%shr_bak_%d.png") {
    // Lock type 0 states the number of variants directly. In the file format %s takes the icon
    // prefix and %d the variant index, so index 7 gives icn_hr_bak_7.png for the list and
    // hr_bak_7.png for the full picture.
    return "<dict><key>detailLockType</key><string>0</string><key>detailCount_dLType0</key><string>" +
           std::to_string(count) + "</string><key>detailFileFormat</key><string>" + format + "</string>" + extra +
           "</dict>";
}
std::string info2(const std::vector<int>& prices, const std::string& extra = "") {
    std::string arr;
    // Lock type 2 has no count of its own: the length of the price list is the number of variants,
    // and a price of 0 means free. For example {0, 10, 0, 12} describes four variants, of which 1
    // and 3 must be bought.
    for (int p : prices) arr += "<string>" + std::to_string(p) + "</string>";
    return "<dict><key>detailLockType</key><string>2</string><key>detailGoldArr_dLType2</key><array>" + arr +
           "</array><key>detailFileFormat</key><string>%shr_bak_%d.png</string>" + extra + "</dict>";
}

// --- counting and layout ---------------------------------------------------------------

TEST_F(DetailPanelTest, TheVariantCountFollowsTheDetailLockType) {
    struct Case {
        const char* name;
        std::string info;
        int count;
        // Text that must appear in the log for this case. An empty string means the log is not
        // checked, not that it must be empty.
        const char* logged;
    };
    const Case cases[] = {
        {"type 0", info0(7), 7, ""},
        {"type 0 negative", info0(-3), 0, ""},
        {"type 0 absurd", info0(5000000), PropDetailPanle::kMaxVariants, "cut to"},
        {"type 1 catalogue", "<dict><key>detailLockType</key><string>1</string><key>nestKey_dLType1</key>"
                             "<string>hairColor</string><key>detailFileFormat</key><string>%spdp_col_%d.png</string></dict>",
         12, ""},
        {"type 1 unknown category", "<dict><key>detailLockType</key><string>1</string><key>nestKey_dLType1</key>"
                                    "<string>noSuchThing</string><key>detailFileFormat</key><string>%sx_%d.png</string></dict>",
         0, "no category 'noSuchThing'"},
        {"type 2 prices", info2({0, 0, 5, 0, 9}), 5, ""},
        {"type 2 without prices", "<dict><key>detailLockType</key><string>2</string></dict>", 0, ""},
        {"unknown type", "<dict><key>detailLockType</key><string>7</string></dict>", 0, "unknown detail lock type 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        PropDetailPanle* p = panelFor(c.info, 2);
        ASSERT_NE(p, nullptr);
        // The panel and its list must agree on the number, since the list asks the panel for cells
        // by index. Bad descriptions still give a panel, with 0 variants or with the number cut to
        // kMaxVariants.
        EXPECT_EQ(p->getVariantCount(), c.count);
        EXPECT_EQ(p->getTableView()->count(), c.count);
        if (*c.logged) {
            EXPECT_TRUE(h().log()->contains(c.logged)) << c.logged;
        }
        // Touches on any of these panels do no harm.
        h().tap(p->getBgImg()->position());
        h().step();
    }
    // The real hairdo panels: hats (type 0), hair colours (type 1), back hair (type 2).
    const struct {
        // Page of the strip, nest index of the tool on it, and the number of variants the asset
        // pack defines for that tool. Changing the pack's lists means changing these numbers.
        int page, nest, count;
    } real[] = {{3, 4, 10}, {2, 2, 12}, {1, 0, 13}};
    for (const auto& r : real) {
        SCOPED_TRACE(r.nest);
        fresh();
        PropDetailPanle* p = realPanel(2, r.page, r.nest);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->getVariantCount(), r.count);
        EXPECT_EQ(p->getBgImg()->position(), p->shownPosition());
    }
}

TEST_F(DetailPanelTest, FourVariantsFillTheViewAndFiveScroll) {
    struct Case {
        int count;
        float cellHeight;
        bool scrolls;
    };
    // Up to four variants share the view height of 546: one cell gets 546, four get 546 / 4 =
    // 136.5 each. From five on the height is fixed at 136, and 5 * 136 = 680 no longer fits, so
    // the list scrolls.
    for (const Case& c : {Case{1, 546, false}, Case{4, 136.5f, false}, Case{5, 136, true}, Case{13, 136, true}}) {
        SCOPED_TRACE(c.count);
        fresh();
        // The last argument keeps the panel from being shown, because the test looks at the state
        // before the opening: position off screen, list offset and touch switches.
        PropDetailPanle* p = panelFor(info0(c.count), 2, 0, false, false);
        ASSERT_NE(p, nullptr);
        CellList* t = p->getTableView();
        EXPECT_FLOAT_EQ(p->getCellSize().height, c.cellHeight);
        EXPECT_FLOAT_EQ(p->getCellSize().width, 90);
        EXPECT_EQ(t->viewSize(), Size(90, 546));
        EXPECT_EQ(t->position(), Vec2(42, 40));
        // The two ends of the scroll range coincide when the content fits the view, so a
        // difference between them is the sign that there is something to scroll.
        EXPECT_EQ(t->minOffset() != t->maxOffset(), c.scrolls);
        // A long list waits at its end, touches off, until it is shown.
        EXPECT_EQ(p->isTouchActive(), !c.scrolls);
        EXPECT_EQ(t->isTouchActive(), !c.scrolls);
        EXPECT_EQ(t->offset(), c.scrolls ? t->maxOffset() : t->minOffset());
        EXPECT_EQ(p->getBgImg()->position(), p->hiddenPosition()) << "waits off the right edge";
        EXPECT_TRUE(endsWith(p->getBgImg()->textureFile(), "pdp_bg.png"));
    }
    // Dress-up's variants ride on the option pad.
    fresh();
    PropDetailPanle* p = panelFor(info0(3), 4, 0, false, false);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(endsWith(p->getBgImg()->textureFile(), "op_bg.png"));
}

TEST_F(DetailPanelTest, ThePanelSlidesInAndScrollsThroughOnlyOnItsFirstOpening) {
    PropDetailPanle* p = panelFor(info0(12), 2, 3, false, false);
    ASSERT_NE(p, nullptr);
    CellList* t = p->getTableView();
    // The sound record is emptied after the panel is created, so that the check below proves the
    // sound came from delayShowPDP. The sound plays at the call, not after the delay, and isShown
    // turns true just as early although the panel is still off screen.
    KVAudio::sound.reset();
    p->delayShowPDP(0.5f);
    EXPECT_TRUE(played("Common:005"));
    EXPECT_TRUE(p->isShown());
    // The timeline from the call: at 0.45 s the delay of 0.5 s is still running, at 0.75 s the
    // slide of 0.25 s has just ended while the list is still moving, and at 1.35 s the list has
    // reached its start and touches are on.
    h().advanceSeconds(0.45);
    EXPECT_EQ(p->getBgImg()->position(), p->hiddenPosition());
    h().advanceSeconds(0.3);
    EXPECT_EQ(p->getBgImg()->position(), p->shownPosition());
    EXPECT_NE(t->offset(), t->minOffset()) << "still scrolling through";
    EXPECT_FALSE(p->isTouchActive());
    h().advanceSeconds(0.6);
    EXPECT_EQ(t->offset(), t->minOffset());
    EXPECT_TRUE(p->isTouchActive());
    EXPECT_TRUE(t->isTouchActive());
    // Shown flush with the right edge, vertically centred.
    const Director& d = Director::instance();
    const float w = p->getBgImg()->contentSize().width;
    // The background is placed by its centre, so half its width is taken off the right edge of the
    // visible area to make the two edges meet. The visible origin must be added because it need
    // not be at zero.
    EXPECT_EQ(p->shownPosition(), Vec2(d.visibleOrigin().x + d.visibleSize().width - w / 2,
                                       d.visibleOrigin().y + d.visibleSize().height / 2));

    // Hiding and showing slide in 0.25 s; asking for the state it is in does nothing.
    KVAudio::sound.reset();
    p->setDisplay(true);
    EXPECT_FALSE(played("Common:005"));
    p->setDisplay(false);
    h().advanceSeconds(0.3);
    EXPECT_EQ(p->getBgImg()->position(), p->hiddenPosition());
    p->setDisplay(true);
    h().advanceSeconds(0.3);
    EXPECT_EQ(p->getBgImg()->position(), p->shownPosition());

    // Removal slides out and takes 0.5 s by its own account.
    Retained<PropDetailPanle> keep(p);
    // The returned time is longer than the movement: the panel is already off its parent after 0.3
    // s, although it reports 0.5 s.
    EXPECT_FLOAT_EQ(p->removePDP(), 0.5f);
    EXPECT_FALSE(p->isTouchActive());
    h().advanceSeconds(0.3);
    EXPECT_EQ(p->parent(), nullptr);

    // The same tool's panel again: no scroll-through, touches at once.
    PropDetailPanle* again = PropDetailPanle::createWithTool(tool_.get(), owner_, 2);
    owner_->addChild(again, 1);
    again->delayShowPDP(0.01f);
    h().advanceSeconds(0.05);
    EXPECT_EQ(again->getTableView()->offset(), again->getTableView()->minOffset());
    EXPECT_TRUE(again->isTouchActive());
    // A restart forgets the marks.
    PropDetailPanle::resetProcessState();
    PropDetailPanle* third = PropDetailPanle::createWithTool(tool_.get(), owner_, 2);
    owner_->addChild(third, 1);
    // showPDP puts the panel in place at once, without delay or slide. With the marks reset the
    // scroll-through still runs, so touches stay off until it ends, within 0.85 s.
    third->showPDP();
    EXPECT_EQ(third->getBgImg()->position(), third->shownPosition());
    EXPECT_FALSE(third->isTouchActive());
    h().advanceSeconds(0.85);
    EXPECT_TRUE(third->isTouchActive());
}

// --- icons ---------------------------------------------------------------------------

TEST_F(DetailPanelTest, ColourListsShowSwatchesMarkersAndSpecialIcons) {
    // The spray: eraser, colours, a special multi-colour icon at 15, markers at 16 to 18, prices from 15.
    PropDetailPanle* p = realPanel(2, 2, 3);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->isColorMode());
    EXPECT_FALSE(p->isDragAble());
    ASSERT_EQ(p->getColorIcons()->count(), 19u);
    struct Case {
        int index;
        const char* image;
        // Three meanings share this pointer, so the null test has to come before the string is
        // looked at: null demands no child at order -1, an empty text demands some child there,
        // and any other text names the texture it must have.
        const char* behind;  // texture behind the frame, "" for a generated swatch, nullptr for none
        Color3B colour;
        int price;
    };
    const Case cases[] = {
        {0, "pdp_eraser_icon.png", nullptr, {255, 255, 255}, 0},
        {1, "pdp_color_frame.png", "", {255, 80, 160}, 0},
        {14, "pdp_color_frame.png", "", {200, 200, 210}, 0},
        {15, "pdp_mc1_full.png", nullptr, {1, 1, 1}, 15},
        {16, "pdp_color_frame.png", "pdp_mc2_icon.png", {2, 2, 2}, 20},
        {17, "pdp_color_frame.png", "pdp_mc3_icon.png", {3, 3, 3}, 30},
        {18, "pdp_color_frame.png", "pdp_mc4_icon.png", {4, 4, 4}, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        auto* icon = p->getColorIcons()->atAs<PromDetailIcon>(size_t(c.index));
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(endsWith(icon->textureFile(), c.image)) << icon->textureFile();
        EXPECT_EQ(icon->getPromIdx(), c.index);
        EXPECT_EQ(icon->getPromColor(), c.colour);
        if (!c.behind) {
            EXPECT_EQ(childTexture(icon, -1), "<none>");
        } else if (*c.behind) {
            EXPECT_TRUE(endsWith(childTexture(icon, -1), c.behind)) << childTexture(icon, -1);
        } else {
            EXPECT_NE(childTexture(icon, -1), "<none>") << "a swatch behind the frame";
        }
        // Bring the cell on screen and read its lock and badge.
        const float lowest = p->getTableView()->minOffset().y;
        // The list starts with index 0 at its lowest offset and moves up 136 per variant; the
        // result is held between lowest and 0. With 19 cells and a view of 546, lowest is 546 - 19
        // * 136 = -2038: index 1 gives -1902, while index 16 would give 138 and is held at 0.
        p->getTableView()->setOffset(Vec2(0, std::min(0.f, std::max(lowest, lowest + 136.f * float(c.index)))));
        // Cells exist only for what is in view, so the list needs a frame to build those for the
        // new offset. Without the step cellAt could still return null.
        h().step();
        Cell* cell = p->getTableView()->cellAt(c.index);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(iconOf(cell), icon);
        // The value 3 marks a variant that must be paid for with gold. Nothing has been bought
        // here, so the current flag and the original one are equal; they part only after a
        // purchase.
        EXPECT_EQ(icon->getPromLockFlg(), c.price > 0 ? 3 : 0);
        EXPECT_EQ(icon->getOriginPromLockFlg(), c.price > 0 ? 3 : 0);
        EXPECT_EQ(icon->getPromNGolds(), c.price);
        EXPECT_EQ(cell->childWithTag(PropDetailPanle::kBadgeTag) != nullptr, c.price > 0);
        if (c.price > 0) {
            auto* label = h().find<GlyphLabel>(cell->childWithTag(PropDetailPanle::kBadgeTag));
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->string(), std::to_string(c.price));
        }
    }
}

TEST_F(DetailPanelTest, PictureListsFrameTheirIconsAndHonourSpecialAndBoughtEntries) {
    open();
    // The key is made of tool type, nest and variant index. It has to be stored after open() and
    // before the panel is built, because the cells take their lock state from it.
    Prefs::shared().setBool("boughtGold_2_5_3", true);  // variant 3 of tool 5 bought earlier
    // The key -1 of the special icons counts from the end, so with four prices it means index 3.
    // That variant is both special and already bought, which tests the two rules together.
    PropDetailPanle* p = panelFor(info2({0, 10, 0, 12}, "<key>detailSpecialIcons</key><dict><key>-1</key>"
                                                       "<string>pdp_none.png</string></dict>"),
                                  2, 5);
    ASSERT_NE(p, nullptr);
    struct Case {
        int index;
        const char* image;
        const char* picture;
        // The first is the state now and the second the state as configured. A bought variant has
        // 0 and 3: free to use, but still known as one that once had a price.
        int lock, origin;
        bool badge;
    };
    const Case cases[] = {
        {0, "pdp_cellFrame.png", "icn_hr_bak_0.png", 0, 0, false},
        {1, "pdp_cellFrame.png", "icn_hr_bak_1.png", 3, 3, true},
        {2, "pdp_cellFrame.png", "icn_hr_bak_2.png", 0, 0, false},
        {3, "pdp_none.png", nullptr, 0, 3, false},  // "-1": the last variant; bought
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        Cell* cell = p->getTableView()->cellAt(c.index);
        PromDetailIcon* icon = iconOf(cell);
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(endsWith(icon->textureFile(), c.image)) << icon->textureFile();
        if (c.picture) {
            EXPECT_TRUE(endsWith(childTexture(icon, 1), c.picture));
        }
        // The cell is 90 wide and, with four variants, 546 / 4 = 136.5 high, so its middle is (45,
        // 68.25). The badge below is centred on the icon's lower edge, half the icon's height
        // further down.
        EXPECT_EQ(icon->position(), Vec2(45, 136.5f / 2)) << "centred in the cell";
        EXPECT_EQ(icon->getPromLockFlg(), c.lock);
        EXPECT_EQ(icon->getOriginPromLockFlg(), c.origin);
        Node* badge = cell->childWithTag(PropDetailPanle::kBadgeTag);
        EXPECT_EQ(badge != nullptr, c.badge);
        if (badge) {
            EXPECT_EQ(badge->zOrder(), 3);
            EXPECT_EQ(badge->position(), Vec2(45, 136.5f / 2 - icon->contentSize().height / 2));
        }
        const int configured[] = {0, 10, 0, 12};
        EXPECT_EQ(p->getNeedGoldes(c.index, true), configured[c.index]);
        // With true the method gives the configured price, with false what is still owed. Variant
        // 3 costs 12 by its entry, but since it has been bought the second form gives 0; variant 1
        // gives 10 both ways.
        EXPECT_EQ(p->getNeedGoldes(c.index, false), c.lock == 3 ? p->getNeedGoldes(c.index, true) : 0);
    }
    // The name is built purely from the format and the index. Index 7 works although this list has
    // only four variants, so callers must check the range themselves.
    EXPECT_EQ(p->getDetailFile(7, true), "icn_hr_bak_7.png");
    EXPECT_EQ(p->getDetailFile(7, false), "hr_bak_7.png");
}

// --- taps ----------------------------------------------------------------------------

TEST_F(DetailPanelTest, ATapAppliesAVariantWithTheActivitysSounds) {
    struct Case {
        const char* name;
        int toolType, nest;
        bool colour;
        int index;
        // The complete set of sounds a tap may play. Any other key of the list below that is heard
        // fails the case, so an empty set demands silence from all of them.
        std::vector<const char*> sounds;
    };
    const std::string colour = "<key>detailColorFile</key><string>lipCol.plist</string>";
    // The rules behind the table: a tap plays the common sound except in face care, variant 0 adds
    // no sound of the activity, a colour list uses its own sound in place of the activity's, and
    // dress-up chooses by nest index, with a general sound for nest 5.
    const Case cases[] = {
        {"variant 0", 2, 0, false, 0, {"Common:002"}},
        {"hairdo", 2, 0, false, 3, {"Common:002", "Hairdo:002"}},
        {"makeup", 3, 0, false, 1, {"Common:002", "Makeup:002"}},
        {"nails", 5, 0, false, 2, {"Common:002", "Nail:002"}},
        {"wing", 6, 0, false, 2, {"Common:002", "Wing:002"}},
        {"spa", 0, 0, false, 2, {"Common:002", "Normal:001"}},
        {"colour", 3, 2, true, 2, {"Common:002", "Normal:002"}},
        {"face care 0", 1, 10, false, 0, {}},
        {"face care", 1, 10, false, 2, {"Normal:001"}},
        {"dress-up 0", 4, 0, false, 1, {"Common:002", "Dressup:004"}},
        {"dress-up 1", 4, 1, false, 1, {"Common:002", "Dressup:006"}},
        {"dress-up 2", 4, 2, false, 1, {"Common:002", "Dressup:005"}},
        {"dress-up 3", 4, 3, false, 1, {"Common:002", "Dressup:002"}},
        {"dress-up 4", 4, 4, false, 1, {"Common:002", "Dressup:003"}},
        {"dress-up 5", 4, 5, false, 1, {"Common:002", "Normal:001"}},
    };
    // Only the keys named here are checked. A sound used in a new case must be added to this list
    // too, or its absence would go unnoticed.
    const char* const all[] = {"Common:002", "Hairdo:002", "Makeup:002", "Nail:002", "Wing:002", "Normal:001",
                               "Normal:002", "Dressup:002", "Dressup:003", "Dressup:004", "Dressup:005", "Dressup:006"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        PropDetailPanle* p = panelFor(info0(4, c.colour ? colour : ""), c.toolType, c.nest);
        ASSERT_NE(p, nullptr);
        // Opening the panel plays a sound of its own, so the record is cleared between the opening
        // and the tap.
        KVAudio::sound.reset();
        h().tap(centreOf(p->getTableView()->cellAt(c.index)));
        h().step();
        EXPECT_EQ(owner_->events, std::vector<std::string>{"click " + std::to_string(c.index)});
        for (const char* key : all) {
            bool expected = false;
            // One side is turned into a std::string so that the characters are compared; two plain
            // char pointers would be compared by address.
            for (const char* s : c.sounds) expected |= std::string(s) == key;
            EXPECT_EQ(played(key), expected) << key;
        }
    }
}

TEST_F(DetailPanelTest, ABrushVariantCarriesTheSelectionTipAcrossRecycledCells) {
    PropDetailPanle* p = panelFor(info0(12, "<key>detailColorFile</key><string>lipCol.plist</string>"), 3, 28, true);
    ASSERT_NE(p, nullptr);
    CellList* t = p->getTableView();
    h().tap(centreOf(t->cellAt(2)));
    h().step();
    ASSERT_NE(p->getSeledTip(), nullptr);
    EXPECT_EQ(p->getSeledTipIndex(), 2);
    EXPECT_EQ(p->getSeledTip()->parent(), t->cellAt(2));
    // The tip hangs on the cell, not on the icon, and its negative order puts it behind the icon.
    EXPECT_EQ(p->getSeledTip()->zOrder(), -2);
    EXPECT_TRUE(endsWith(p->getSeledTip()->textureFile(), "pdp_color_seledTip.png"));
    // Scrolled away the cell is recycled and the tip loses its parent; back, it returns.
    t->setOffset(t->maxOffset());
    // The list holds twelve cells of 136 in a view of 546, so at the far end cell 2 is well out of
    // view and its cell is given back. The panel must keep the tip alive itself while it has no
    // parent, and the tip index is what tells it where to attach it again.
    h().step();
    EXPECT_EQ(t->cellAt(2), nullptr);
    EXPECT_EQ(p->getSeledTip()->parent(), nullptr);
    t->setOffset(t->minOffset());
    h().step();
    ASSERT_NE(t->cellAt(2), nullptr);
    EXPECT_EQ(p->getSeledTip()->parent(), t->cellAt(2));
    // A tap on another colour moves it.
    h().tap(centreOf(t->cellAt(0)));
    h().step();
    EXPECT_EQ(p->getSeledTip()->parent(), t->cellAt(0));
    EXPECT_EQ(t->cellAt(2)->children().size(), 1u) << "only the icon is left in the old cell";
}

// --- pulling a variant out ---------------------------------------------------------------------

TEST_F(DetailPanelTest, AVariantPulledLeftIsDraggedOutAndDropped) {
    struct Case {
        const char* name;
        // The full movement of the finger, made in two steps of half the length each. Direction
        // decides: mainly to the left pulls the variant out, mainly vertical scrolls the list, and
        // (-20, 25) counts as vertical because 25 is more than 20.
        Vec2 pull;
        bool drags;
        bool scrolls;
    };
    const Case cases[] = {
        {"left", Vec2(-30, 0), true, false},
        {"left but steep", Vec2(-20, 25), false, true},
        {"right", Vec2(30, 0), false, false},
        {"down", Vec2(0, -40), false, true},
        {"too short", Vec2(-6, 0), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        // Nine variants make the list longer than the view, 9 * 136 = 1224 against 546; with four
        // or fewer the scrolling cases could not show any movement.
        PropDetailPanle* p = panelFor(info0(9), 2, 0);
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(p->isDragAble());
        CellList* t = p->getTableView();
        Cell* cell = t->cellAt(1);
        const Vec2 at = centreOf(cell);
        h().touchDown(at);
        h().step();
        EXPECT_EQ(iconOf(cell)->opacity(), 180) << "dimmed while held";
        // The icon to be dragged is prepared as soon as the finger goes down, with the full
        // picture and not the list icon. It counts as a drag only once the movement qualifies, so
        // the owner has heard nothing yet.
        ASSERT_NE(p->getDragIcon(), nullptr);
        EXPECT_TRUE(endsWith(p->getDragIcon()->textureFile(), "hr_bak_1.png"));
        const Vec2 startOffset = t->offset();
        h().touchMove(at + c.pull * 0.5f);
        h().step();
        h().touchMove(at + c.pull);
        h().step();
        EXPECT_EQ(owner_->count("dragStart"), c.drags ? 1u : 0u);
        if (c.drags) {
            PromDetailIcon* icon = p->getDragIcon();
            EXPECT_EQ(icon->parent(), p);
            EXPECT_EQ(icon->zOrder(), 88);
            EXPECT_EQ(icon->getPromIdx(), 1);
            EXPECT_EQ(iconOf(cell)->opacity(), 255);
            // The list stops listening once the drag has begun. That is why the next move may go
            // up by 40 as well as left without scrolling it; the release has to turn the touches
            // on again.
            EXPECT_FALSE(t->isTouchActive());
            h().touchMove(at + Vec2(-200, 40));
            h().step();
            // The dragged icon is a child of the panel, so its position is converted to world
            // coordinates before it is compared with the finger.
            EXPECT_EQ(p->toWorld(icon->position()), at + Vec2(-200, 40));
        }
        EXPECT_EQ(t->offset() != startOffset, c.scrolls);
        KVAudio::sound.reset();
        h().touchUp(at + (c.drags ? Vec2(-200, 40) : c.pull));
        h().step();
        if (c.drags) {
            // Started by the first move past the threshold; every later move and the drop are reported.
            EXPECT_EQ(owner_->events, (std::vector<std::string>{"dragStart 1", "draging 1", "draging 1",
                                                                "draging 1", "dragEnd 1"}));
            EXPECT_TRUE(played("Common:002") && played("Hairdo:002")) << "the owner used it";
            EXPECT_TRUE(t->isTouchActive());
        } else {
            EXPECT_EQ(owner_->count("drag"), 0u);
        }
        EXPECT_EQ(p->getDragIcon(), nullptr);
        // The panel forgetting its pointer is not enough: an icon left in the scene would stay
        // visible, so the tree is searched for one at the drag order of 88.
        EXPECT_EQ(h().findAll([](Node* n) { return n->zOrder() == 88 && dynamic_cast<PromDetailIcon*>(n); }).size(),
                  0u);
    }
}

// The "none" of a list (a special icon, no picture of its own) found by the
// monkey: holding it asked for a picture that does not exist, three error
// lines each time. It is tapped, never dragged.
TEST_F(DetailPanelTest, TheNoneVariantIsTappedButHasNothingToPullOut) {
    open();
    PropDetailPanle* p = panelFor(
        info0(4, "<key>detailSpecialIcons</key><dict><key>0</key><string>pdp_none.png</string></dict>",
              "%sdu_necklace_%d.png"),
        2, 0);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->isDragAble());
    Cell* cell = p->getTableView()->cellAt(0);
    const Vec2 at = centreOf(cell);
    // Building the panel may have logged lines of its own. Clearing them here makes the two empty
    // lists further down speak only about holding and pulling this variant.
    h().log()->clear();
    h().touchDown(at);
    h().step();
    EXPECT_EQ(p->getDragIcon(), nullptr);
    h().touchMove(at + Vec2(-30, 0));
    h().step();
    h().touchUp(at + Vec2(-30, 0));
    h().step();
    EXPECT_EQ(owner_->count("drag"), 0u);
    // The lines are compared with an empty list instead of being counted, so a failure prints the
    // messages themselves.
    EXPECT_EQ(h().log()->linesAt(log::Level::Error), std::vector<std::string>{});
    EXPECT_EQ(h().log()->linesAt(log::Level::Warn), std::vector<std::string>{});
    h().tap(at);
    h().step();
    // Two gestures were made on this variant, the pull and the tap, but there must be one click:
    // the pull that found nothing to drag may not be taken for a tap.
    EXPECT_EQ(owner_->count("click 0"), 1u);
    // A plain variant still comes out.
    h().touchDown(centreOf(p->getTableView()->cellAt(1)));
    h().step();
    EXPECT_NE(p->getDragIcon(), nullptr);
}

TEST_F(DetailPanelTest, LockedBrushAndColourVariantsCannotBePulledOut) {
    struct Case {
        const char* name;
        std::string info;
        bool brushable;
        int index;
    };
    // Each case has a single reason that forbids the drag: a price of 20 on variant 1, a tool that
    // works as a brush, and a list of colours. The pull of 40 to the left would be long enough to
    // drag a plain variant.
    const Case cases[] = {
        {"priced", info2({0, 20, 0}), false, 1},
        {"brush tool", info0(5), true, 1},
        {"colour list", info0(5, "<key>detailColorFile</key><string>lipCol.plist</string>"), false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        PropDetailPanle* p = panelFor(c.info, 3, 4, c.brushable);
        ASSERT_NE(p, nullptr);
        const Vec2 at = centreOf(p->getTableView()->cellAt(c.index));
        h().touchDown(at);
        h().step();
        EXPECT_EQ(p->getDragIcon(), nullptr);
        h().touchMove(at + Vec2(-40, 0));
        h().step();
        h().touchUp(at + Vec2(-40, 0));
        h().step();
        EXPECT_EQ(owner_->count("drag"), 0u);
    }
}

// --- gold purchases of variants ---------------------------------------------------------------

TEST_F(DetailPanelTest, BuyingAVariantTakesTheGoldAndUnlocksItsCell) {
    struct Case {
        int gold;
        bool bought;
    };
    // The price is 20, so the balances lie above it, exactly on it and one below it. The middle
    // one shows that a balance equal to the price is enough.
    for (const Case& c : {Case{50, true}, Case{20, true}, Case{19, false}}) {
        SCOPED_TRACE(c.gold);
        fresh();
        open();
        // The method changes the balance by an amount and does not set it. It is called before the
        // activity is staged, so the gold label and the alert start from this balance.
        ASSERT_TRUE(DataCenterHander::fluctuationGoldCoins(c.gold));
        stage(2);
        activity_->goldVisible(true);
        PropDetailPanle* p = panelFor(info2({0, 0, 20, 0}), 2, 6);
        ASSERT_NE(p, nullptr);
        Cell* cell = p->getTableView()->cellAt(2);
        h().tap(centreOf(cell));
        h().step();
        EXPECT_EQ(owner_->count("click"), 0u) << "a locked variant is not applied";
        auto* alert = h().find<GoldAlert>();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->parent(), activity_) << "on the activity, the panel's grandparent";
        EXPECT_EQ(alert->getIndex(), 2);
        EXPECT_EQ(alert->getTool(), nullptr);
        EXPECT_EQ(alert->getPrice(), 20);
        EXPECT_EQ(alert->isNotEnough(), !c.bought);
        // The dialog needs time to open before its button can be pressed at its final place. The
        // sounds are cleared only afterwards, so those checked below come from the button.
        h().advanceSeconds(0.3);
        KVAudio::sound.reset();
        // The search is limited to the alert, so buttons of the activity cannot be picked up. The
        // first item is the one that buys in the exchange dialog; in the not-enough dialog
        // pressing the first item closes the alert without a charge.
        auto items = h().findAll([](Node* n) { return dynamic_cast<EffectMenuItemSprite*>(n) != nullptr; }, alert);
        ASSERT_FALSE(items.empty());
        h().tap(items[0]->parent()->toWorld(items[0]->position()));
        h().step();
        EXPECT_EQ(DataCenterHander::getGoldCoins(), c.bought ? c.gold - 20 : c.gold);
        EXPECT_EQ(Prefs::shared().getBool("boughtGold_2_6_2", false), c.bought);
        EXPECT_EQ(activity_->goldLabel()->string(), std::to_string(DataCenterHander::getGoldCoins()));
        // The cell is asked for again instead of using the earlier pointer, because a purchase may
        // make the list build it anew.
        Cell* now = p->getTableView()->cellAt(2);
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(iconOf(now)->getPromLockFlg(), c.bought ? 0 : 3);
        EXPECT_EQ(iconOf(now)->getOriginPromLockFlg(), 3);
        EXPECT_EQ(now->childWithTag(PropDetailPanle::kBadgeTag) == nullptr, c.bought);
        // The unlocking effect is attached to the cell under its own tag and appears only after a
        // real purchase, together with the lock sound and the missing badge.
        EXPECT_EQ(dynamic_cast<Emitter*>(now->childWithTag(PropDetailPanle::kParticleTag)) != nullptr, c.bought);
        EXPECT_EQ(played("Common:lock"), c.bought);
        EXPECT_TRUE(played("Common:close"));
        h().advanceSeconds(0.3);
        EXPECT_EQ(h().find<GoldAlert>(), nullptr);
        if (!c.bought) continue;
        // Now a free variant: a tap applies it.
        h().tap(centreOf(p->getTableView()->cellAt(2)));
        h().step();
        // The whole record is compared, so this also proves that the first tap, which opened the
        // alert, never reached the owner as a click.
        EXPECT_EQ(owner_->events, std::vector<std::string>{"click 2"});
    }
}

TEST_F(DetailPanelTest, AChargeRefusedAtTheLastMomentTurnsIntoTheNotEnoughDialog) {
    open();
    ASSERT_TRUE(DataCenterHander::fluctuationGoldCoins(30));
    stage(2);
    PropDetailPanle* p = panelFor(info2({0, 25}), 2, 1);
    ASSERT_NE(p, nullptr);
    h().tap(centreOf(p->getTableView()->cellAt(1)));
    h().step();
    auto* alert = h().find<GoldAlert>();
    ASSERT_NE(alert, nullptr);
    ASSERT_FALSE(alert->isNotEnough());
    // The alert swaps this dialog for another one. Holding a reference keeps the old one valid for
    // the comparison and for the check that it has left the scene.
    Retained<Sprite> exchange(alert->getDialog());
    // The gold is spent elsewhere while the dialog is open.
    ASSERT_TRUE(DataCenterHander::fluctuationGoldCoins(-10));
    h().advanceSeconds(0.3);
    auto items = h().findAll([](Node* n) { return dynamic_cast<EffectMenuItemSprite*>(n) != nullptr; }, alert);
    ASSERT_EQ(items.size(), 2u);
    h().tap(items[0]->parent()->toWorld(items[0]->position()));
    h().step();
    EXPECT_EQ(DataCenterHander::getGoldCoins(), 20);
    // The test is for the presence of the key, not for its value: even an entry of false would
    // mean that the purchase was written before the charge had succeeded.
    EXPECT_FALSE(Prefs::shared().has("boughtGold_2_1_1")) << "no purchase mark without the gold";
    // This drops the preferences held in memory, so the next access has to read them from the
    // file. The checks that follow are therefore about what was really stored.
    Prefs::resetShared();
    EXPECT_FALSE(Prefs::shared().has("boughtGold_2_1_1")) << "nor in the stored file";
    EXPECT_EQ(Prefs::shared().getInt("goldCoins_nums_byRvt", -1), 20);
    EXPECT_TRUE(alert->isNotEnough());
    EXPECT_NE(alert->getDialog(), exchange.get());
    EXPECT_TRUE(endsWith(alert->getDialog()->textureFile(), "ga_noEnough.png"));
    h().advanceSeconds(0.35);
    EXPECT_EQ(exchange->parent(), nullptr) << "the exchange dialog shrank away";
    EXPECT_EQ(iconOf(p->getTableView()->cellAt(1))->getPromLockFlg(), 3);
}

TEST_F(DetailPanelTest, BuyingWithExactlyThePriceLeavesNothingAndTheMarkIsStoredWithTheGold) {
    open();
    ASSERT_TRUE(DataCenterHander::fluctuationGoldCoins(25));
    stage(2);
    PropDetailPanle* p = panelFor(info2({0, 25}), 2, 1);
    ASSERT_NE(p, nullptr);
    h().tap(centreOf(p->getTableView()->cellAt(1)));
    h().step();
    h().advanceSeconds(0.3);
    auto* alert = h().find<GoldAlert>();
    ASSERT_NE(alert, nullptr);
    auto items = h().findAll([](Node* n) { return dynamic_cast<EffectMenuItemSprite*>(n) != nullptr; }, alert);
    // Every preference file written from now on is kept, to see what a crash could leave.
    std::vector<std::string> written;
    // At this stage the temporary file is complete but has not yet replaced the real one, so its
    // content is exactly what the rename would leave on disk. Returning true lets the write go on.
    Files::setWriteHook([&written](Files::WriteStage stage, const std::string& temp) {
        if (stage == Files::WriteStage::BeforeRename) written.push_back(gt::readFile(temp));
        return true;
    });
    h().tap(items[0]->parent()->toWorld(items[0]->position()));
    h().step();
    // The hook refers to the local vector, so it has to be removed before the test ends; a later
    // write would otherwise reach a vector that no longer exists.
    Files::setWriteHook(nullptr);
    int charged = 0;
    for (const std::string& file : written) {
        Retained<Dictionary> prefs = dict(file);
        if (!prefs || !prefs->has("goldCoins_nums_byRvt")) continue;
        // 25 gold less the price of 25 is 0, so a zero balance identifies a file written after the
        // charge. Gold and purchase mark must change in the same file: separate writes could leave
        // a player charged without the variant, or with the variant for free.
        if (prefs->intFor("goldCoins_nums_byRvt") == 0) {
            ++charged;
            EXPECT_TRUE(prefs->boolFor("boughtGold_2_1_1")) << "a file with the gold taken holds the purchase";
        } else {
            EXPECT_FALSE(prefs->boolFor("boughtGold_2_1_1")) << "a file with the gold untouched holds no purchase";
        }
    }
    // Without this the loop would also pass if no file had been written at all, or none with the
    // gold taken.
    EXPECT_GE(charged, 1);
    // A second press during the closing takes nothing more.
    alert->callBoughtBtn();
    EXPECT_EQ(DataCenterHander::getGoldCoins(), 0);
    // Both the balance and the mark are in the stored file.
    Prefs::resetShared();
    EXPECT_EQ(Prefs::shared().getInt("goldCoins_nums_byRvt", -1), 0);
    EXPECT_TRUE(Prefs::shared().getBool("boughtGold_2_1_1", false));
}

TEST_F(DetailPanelTest, TheAlertsBackKeyCancelsOnceAndCostsNothing) {
    open();
    ASSERT_TRUE(DataCenterHander::fluctuationGoldCoins(40));
    stage(2);
    // The recorder is made with plain new, and adopt takes over that first reference without
    // adding another. It lives outside the loop, so the count of cancellations has to be reset for
    // each round.
    Retained<AlertRecorder> rec = Retained<AlertRecorder>::adopt(new AlertRecorder());
    for (int gold : {40, 5}) {
        SCOPED_TRACE(gold);
        rec->cancelled = 0;
        // The change is worked out from the present balance: the second round needs 5 - 40 = -35.
        // The two balances open the two kinds of dialog, since the price is 30.
        ASSERT_TRUE(DataCenterHander::fluctuationGoldCoins(gold - DataCenterHander::getGoldCoins()));
        GoldAlert* alert = GoldAlert::create(4, nullptr, 30, rec.get());
        activity_->addChild(alert, 777);
        h().step();
        EXPECT_EQ(alert->isNotEnough(), gold < 30);
        EXPECT_EQ(alert->touchPriority(), -138);
        // Touches anywhere are swallowed by the alert.
        h().tap(Vec2(50, 50));
        h().step();
        h().pressBack();
        h().step();
        // The second press arrives while the alert is closing. It must neither report another
        // cancellation nor pass through to the activity, which would take it as a wish to leave.
        h().pressBack();
        h().step();
        h().advanceSeconds(0.3);
        EXPECT_EQ(rec->cancelled, 1);
        EXPECT_EQ(rec->lastIndex, 4);
        EXPECT_EQ(rec->bought, 0);
        EXPECT_EQ(DataCenterHander::getGoldCoins(), gold);
        EXPECT_EQ(h().find<GoldAlert>(), nullptr);
    }
    EXPECT_FALSE(activity_->isLeaving());
}

// --- damaged files --------------------------------------------------------------------------

TEST_F(DetailPanelTest, DamagedColourCatalogueAndFormatEntriesGiveUsablePanels) {
    // Only entry 0 is good. The others have a part that is not a number, a value above 255 and a
    // missing third part, and with five variants index 4 has no entry at all. Each of these falls
    // back to red, (255, 0, 0).
    const std::string badColours = R"(<plist><dict><key>0</key><string>10|20|30</string>
        <key>1</key><string>12|x|4</string><key>2</key><string>300|0|0</string><key>3</key><string>1|2</string>
        </dict></plist>)";
    struct Case {
        const char* name;
        // File names with the content that replaces them in a copy of the pack. A case without
        // such files uses the ordinary pack, and its damage lies in the description of the tool.
        std::vector<std::pair<std::string, std::string>> files;
        std::string info;
        const char* logged;
        int count;
        std::vector<Color3B> colours;  // of the first variants, in colour mode
    };
    const std::string colourInfo = info0(4, "<key>detailColorFile</key><string>lipCol.plist</string>");
    const std::string catalogueInfo = "<dict><key>detailLockType</key><string>1</string><key>nestKey_dLType1</key>"
                                      "<string>lip</string><key>detailFileFormat</key><string>%smu_lip_%d.png</string></dict>";
    const Case cases[] = {
        {"missing colour file", {{"lipCol.plist", ""}}, colourInfo, "colour file 'lipCol.plist' cannot be read", 4,
         {{255, 0, 0}, {255, 0, 0}, {255, 0, 0}, {255, 0, 0}}},
        {"corrupt colour file", {{"lipCol.plist", "<plist><dict><key>0"}}, colourInfo, "cannot be read", 4,
         {{255, 0, 0}, {255, 0, 0}}},
        {"malformed colours", {{"lipCol.plist", badColours}}, info0(5, "<key>detailColorFile</key><string>lipCol.plist</string>"),
         "is not r|g|b", 5, {{10, 20, 30}, {255, 0, 0}, {255, 0, 0}, {255, 0, 0}, {255, 0, 0}}},
        {"missing catalogue", {{"ItemCatalogue.plist", ""}}, catalogueInfo, "item catalogue", 0, {}},
        {"bad file format", {}, info0(3, "", "%dhr_bak_%s.png"), "needs a %s and a %d", 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        open(768, 1152, Language::English, c.files.empty() ? home_test::packDir() : packWith(c.files));
        PropDetailPanle* p = panelFor(c.info, 3, 2);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(h().log()->contains(c.logged)) << c.logged;
        EXPECT_EQ(p->getVariantCount(), c.count);
        // The list of colours may be shorter than the number of variants; only the listed ones are
        // compared, and an empty list skips the check for panels that are not in colour mode.
        for (size_t i = 0; i < c.colours.size(); ++i) {
            auto* icon = p->getColorIcons()->atAs<PromDetailIcon>(i);
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(icon->getPromColor(), c.colours[i]) << i;
        }
        // The panel still answers taps and pulls.
        if (c.count > 0) {
            // A panel without variants has no cell to touch, so the gestures are limited to the
            // others. The click is counted before the pull starts, and the pull itself only has to
            // run through without trouble.
            const Vec2 at = centreOf(p->getTableView()->cellAt(0));
            h().tap(at);
            h().step();
            EXPECT_EQ(owner_->count("click"), 1u);
            h().touchDown(at);
            h().step();
            h().touchMove(at + Vec2(-40, 0));
            h().step();
            h().touchUp(at + Vec2(-40, 0));
            h().step();
        }
    }
}

// --- pictures ---------------------------------------------------------------------------

TEST_F(DetailPanelTest, ScreenshotsOfAPricedColourListAndTheExchangeDialog) {
    const std::string folder = std::string(TOUR_DIR) + "/tools";
    // Missing parent folders are created as well, and a folder that is already there is no error,
    // so the test can be run repeatedly.
    std::filesystem::create_directories(folder);
    for (Language language : {Language::English, Language::Chinese}) {
        for (const home_test::Frame& f : {home_test::kFrames[0], home_test::kFrames[1]}) {
            // Language and frame name together make the file names distinct. Two languages and two
            // frames give four rounds with two pictures each, and none overwrites another.
            const std::string tag = std::string(language == Language::Chinese ? "zh-" : "en-") + f.name;
            SCOPED_TRACE(tag);
            fresh();
            open(f.width, f.height, language);
            // Variant 17, tapped below, costs 30, so 120 gold makes sure that the exchange dialog
            // appears and not the one for too little gold.
            ASSERT_TRUE(DataCenterHander::fluctuationGoldCoins(120));
            PropDetailPanle* p = realPanel(2, 2, 3);  // the spray
            ASSERT_NE(p, nullptr);
            activity_->goldVisible(true);
            // The priced colours are the last ones, 15 to 18, so the list is moved to its far end.
            // This also brings cell 17 into existence, which the tap below depends on.
            p->getTableView()->setOffset(p->getTableView()->maxOffset());
            h().advanceSeconds(0.2);
            EXPECT_TRUE(h().saveScreenshot(folder + "/colours-" + tag + ".png"));
            h().tap(centreOf(p->getTableView()->cellAt(17)));
            h().step();
            h().advanceSeconds(0.4);
            ASSERT_NE(h().find<GoldAlert>(), nullptr);
            EXPECT_FALSE(h().find<GoldAlert>()->isNotEnough());
            EXPECT_TRUE(h().saveScreenshot(folder + "/exchange-" + tag + ".png"));
        }
    }
}

}  // namespace
