// The option panel of dress-up on the real asset pack: one button per category
// on the left edge of the pad, the first category sliding in, switching
// categories (the pad replaced at once, the buttons riding on the new pad, the
// pressed button showing its selected picture), scrolling a category's list,
// priced variants through the gold alert, the detail panel's events passed on
// to the owner, and damaged configurations.
#include "PanelFixture.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "activities/MiniGameBase.h"
#include "panels/GoldAlert.h"
#include "panels/MainMenu.h"
#include "panels/OptionPanel.h"
#include "panels/OptionPanelDelegate.h"
#include "panels/PromDetailIcon.h"
#include "panels/PropDetailPanle.h"
#include "panels/ToolSprite.h"
#include "scene/CellList.h"
#include "scene/GlyphLabel.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Scene.h"
#include "services/Plist.h"
#include "services/Prefs.h"

using namespace eng;

namespace {

// An activity with the option panel; it writes down what the panel tells it.
class OptionHost : public MiniGameBase, public OptionPanelDelegate {
public:
    // Borrowed: the activity owns the panel as its child. It stays null when createWithRelate
    // gives nothing, which is how the damaged-configuration test tells a refused panel from a
    // built one.
    OptionPanel* panel = nullptr;
    // The menu as handed to the callback, kept so that a test can compare it with both mainMenu()
    // and the panel's own menu.
    MainMenu* menuSeen = nullptr;
    std::vector<std::string> events;
    // The original lock flag of each clicked icon, one entry per "click" event. A bought variant
    // still reports 3 here although its current flag is 0, so the two vectors have to be cleared
    // together.
    std::vector<ToolLockedFlag> clickLocks;
    // What the owner answers to a finished drag: true means the variant was used, false that it
    // was refused.
    bool answerDragEnd = true;

    bool init() override { return initWithTotalNums(5); }
    // The panel needs the main menu, so it is built in this callback and not in init(). A null
    // panel is not added, and the activity runs on without one.
    void onMainMenuCreated(MainMenu* menu, MiniGameIdxType) override {
        menuSeen = menu;
        panel = OptionPanel::createWithRelate(menu, this);
        if (panel) addChild(panel, 10);
    }
    void opDetailClick(ToolSprite* t, PromDetailIcon* i) override {
        note("click", t, i);
        clickLocks.push_back(i->getOriginPromLockFlg());
    }
    void opDetailDragBegan(ToolSprite* t, PromDetailIcon* i) override { note("began", t, i); }
    void opDetailDragMoved(ToolSprite* t, PromDetailIcon* i, Vec2, Vec2) override { note("moved", t, i); }
    bool opDetailDragEnd(ToolSprite* t, PromDetailIcon* i) override {
        note("end", t, i);
        return answerDragEnd;
    }
    const char* typeName() const override { return "OptionHost"; }

private:
    // Writes events as "what category variant": a tap on dress 7 gives "click 3 7", because the
    // tool's nest index is the category and the icon's index is the variant.
    void note(const char* what, ToolSprite* t, PromDetailIcon* i) {
        events.push_back(std::string(what) + " " + std::to_string(t->getNestIdx()) + " " +
                         std::to_string(i->getPromIdx()));
    }
};

// The categories of the pack's "DressupOPS.plist".
const struct Category {
    // The row number is the category's nest index, so the order of the rows matters. This is the
    // stem of the button pictures: "op_hat" gives "op_hat.png" and "op_hat_sel.png".
    const char* base;
    // Measured in the pad's background picture, where the button menu sits at (0, 0). An x of -36
    // therefore puts the button's position 36 to the left of the pad's edge.
    Vec2 position;
    int variants;
    // The icon expected in list cell 1, whether or not the category starts with a "none" cell.
    const char* icon1;
    // True where cell 0 takes the item off and shows "pdp_none.png". Dresses and shoes have no
    // such cell, so their cell 0 must show something else.
    bool noneFirst;
} kCategories[] = {
    {"op_hat", {-36, 548}, 16, "icn_du_hat_1.png", true},
    {"op_earring", {-36, 462}, 13, "icn_du_earring_1.png", true},
    {"op_necklace", {-36, 376}, 13, "icn_du_necklace_1.png", true},
    {"op_clothe", {-36, 290}, 31, "icn_du_clothe_1.png", false},
    {"op_shoe", {-36, 204}, 12, "icn_du_shoe_1.png", false},
    {"op_diamond", {-36, 118}, 18, "icn_du_diamond_1.png", true},
};

using gt::centreOf;
using gt::endsWith;
using gt::iconOf;
using gt::scrollTo;
using gt::textureOf;

// Each test stages a fresh OptionHost and works through its panel; played(), worldOf() and the
// harness come from the shared fixture.
class OptionPanelTest : public gt::PanelTest {
protected:
    // host_ is only borrowed, so it is forgotten before the harness goes, and the harness goes
    // before the base fixture tears down its own part.
    void TearDown() override {
        host_ = nullptr;
        harness_.reset();
        PanelTest::TearDown();
    }

    // The host activity initialised as the curtain does, as the running screen;
    // `settle` lets the first pad slide in and scroll through.
    OptionHost* stage(const std::string& root = home_test::packDir(), int width = 768, int height = 1152,
                      bool settle = true) {
        // A test may open the harness itself first, for instance to set the gold before the
        // activity exists. In that case the size and root given here are ignored.
        if (!harness_) open(width, height, Language::English, root);
        DataCenterHander::setEnterModelIdx(0);
        auto* layer = new OptionHost();
        // Set before the screen is shown, since the activity builds its panel while it is being
        // initialised. The purchase keys checked later start with "boughtGold_4_".
        layer->setMiniGameIdx(4);
        showScreen(layer, settle ? 1.2 : 0);
        host_ = layer;
        return layer;
    }

    // Presses a category button with a real tap and lets it settle.
    void pressCategory(int index, double settle = 1.0) {
        // Null for a category without a usable button. The assertion leaves only this helper, so a
        // calling test carries on after the failure.
        SpriteItem* item = host_->panel->optionButton(index);
        ASSERT_NE(item, nullptr) << index;
        h().tap(worldOf(item));
        h().step();
        // With a settle of 0 the caller sees the new pad before its list has had time to scroll,
        // which the first-opening test depends on.
        h().advanceSeconds(settle);
    }

    // Not owned; valid only while the harness that shows it lives.
    OptionHost* host_ = nullptr;
};

// --- building ---------------------------------------------------------------------------

TEST_F(OptionPanelTest, BuildsOneButtonPerCategoryOnTheFirstPad) {
    for (const home_test::Frame& f : home_test::kFrames) {
        SCOPED_TRACE(f.name);
        // Each frame size needs its own harness, because stage() keeps an existing one and would
        // ignore the new width and height.
        harness_.reset();
        // The pad remembers across instances which categories were opened before. Without the
        // reset, a later pass would skip the opening scroll-through and start from a different
        // state.
        PropDetailPanle::resetProcessState();
        OptionHost* host = stage(home_test::packDir(), f.width, f.height);
        OptionPanel* panel = host->panel;
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->zOrder(), 10);
        EXPECT_EQ(panel->getMainMenu(), host->mainMenu());
        EXPECT_EQ(panel->getMainMenu(), host->menuSeen);
        EXPECT_EQ(panel->getDelegate(), static_cast<OptionPanelDelegate*>(host));
        ASSERT_EQ(panel->optionCount(), 6);

        Menu* menu = panel->getOptionMenu();
        ASSERT_NE(menu, nullptr);
        PropDetailPanle* pad = panel->getPropDetailPanle();
        ASSERT_NE(pad, nullptr);
        EXPECT_EQ(pad->parent(), panel);
        EXPECT_EQ(pad->zOrder(), OptionPanel::kDetailZ);
        EXPECT_EQ(pad->getDelegate(), static_cast<PropDetailPanleDelegate*>(panel));
        EXPECT_TRUE(endsWith(pad->getBgImg()->textureFile(), "op_bg.png"));
        EXPECT_EQ(menu->parent(), pad->getBgImg()) << "the buttons ride on the pad";
        EXPECT_EQ(menu->zOrder(), OptionPanel::kOptionMenuZ);
        // The menu has no offset of its own, so button positions are directly positions on the
        // pad's picture.
        EXPECT_EQ(menu->position(), Vec2(0, 0));
        EXPECT_EQ(pad->getBgImg()->position(), pad->shownPosition());
        EXPECT_FLOAT_EQ(panel->getPadBgHeight(), pad->getBgImg()->contentSize().height);
        EXPECT_GT(panel->getPadBgHeight(), 0);

        // Built from the last category to the first.
        ASSERT_EQ(menu->childCount(), 6u);
        // optionButton() counts by category and not by child order: the menu's first child is
        // button 5 and its last is button 0.
        EXPECT_EQ(menu->children().front(), panel->optionButton(5));
        EXPECT_EQ(menu->children().back(), panel->optionButton(0));

        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(kCategories[i].base);
            SpriteItem* item = panel->optionButton(i);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->parent(), menu);
            EXPECT_EQ(item->position(), kCategories[i].position);
            EXPECT_TRUE(endsWith(textureOf(item->normalImage()), std::string(kCategories[i].base) + ".png"));
            // There is no pressed picture. A category looks selected because its button is
            // disabled and so shows the "_sel" picture, which also keeps a tap from reaching it
            // again.
            EXPECT_EQ(item->pressedImage(), nullptr);
            EXPECT_TRUE(endsWith(textureOf(item->disabledImage()), std::string(kCategories[i].base) + "_sel.png"));
            // The carrier ties a button to its category: it holds the nest index and the detail
            // settings from which the pad is filled. It is never put on the screen, hence no
            // parent.
            ToolSprite* carrier = OptionPanel::carrierOf(item);
            ASSERT_NE(carrier, nullptr);
            EXPECT_EQ(carrier->getNestIdx(), i);
            EXPECT_EQ(carrier->getLockFlg(), 0);
            EXPECT_EQ(carrier->getOriginLockFlg(), 0);
            EXPECT_EQ(carrier->baseName(), "comm_none");
            EXPECT_FALSE(carrier->isVisible());
            EXPECT_EQ(carrier->parent(), nullptr) << "carried, not shown";
            ASSERT_NE(carrier->getDetailInfo(), nullptr);
            // The price array has one entry per variant, free ones included, so its length is the
            // number of variants.
            EXPECT_EQ(carrier->getDetailInfo()->arrayFor("detailGoldArr_dLType2")->count(),
                      size_t(kCategories[i].variants));
            // Only the first category is selected, and shows it.
            EXPECT_EQ(item->isEnabled(), i != 0);
        }
        EXPECT_EQ(panel->getSeledButton(), panel->optionButton(0));
        // The pad works with the very same tool object that the button carries, not with a copy,
        // so comparing pointers is enough.
        EXPECT_EQ(pad->getOwnTool(), OptionPanel::carrierOf(panel->optionButton(0)));
        // The hats' count from the category table, which proves that the pad was filled from
        // category 0.
        EXPECT_EQ(pad->getVariantCount(), 16);
        // The buttons sit left of the pad, on screen.
        for (int i = 0; i < 6; ++i) {
            // Compared in world coordinates because the button lives inside the pad's picture. The
            // upper bound keeps it off the pad and the lower one keeps it from leaving the visible
            // area at the left.
            const Vec2 at = worldOf(panel->optionButton(i));
            EXPECT_LT(at.x, pad->getBgImg()->bounds().minX());
            EXPECT_GT(at.x, Director::instance().visibleOrigin().x);
        }
    }
}

// Follows the opening on the clock: after 0.2 s the pad still waits in its hidden place, after
// 0.55 s it has arrived, and after 1.45 s the list has come to rest. Staging without settling is
// what leaves these moments to be seen.
TEST_F(OptionPanelTest, TheFirstPadSlidesInAndTheFirstButtonTurnsSelectedAMomentLater) {
    OptionHost* host = stage(home_test::packDir(), 768, 1152, false);
    OptionPanel* panel = host->panel;
    ASSERT_NE(panel, nullptr);
    PropDetailPanle* pad = panel->getPropDetailPanle();
    ASSERT_NE(pad, nullptr);
    // isShown() tells the pad's state and not its place: it is already true here, while the
    // picture still stands at hiddenPosition() 0.2 s later.
    EXPECT_TRUE(pad->isShown());
    EXPECT_TRUE(played("Common:005")) << "the slide";
    EXPECT_FALSE(played("Common:001")) << "the first pad slides in without the switch sound";
    // The pressed button is disabled a moment after the press, showing its selected picture.
    h().advanceSeconds(0.2);
    EXPECT_FALSE(panel->optionButton(0)->isEnabled());
    EXPECT_EQ(pad->getBgImg()->position(), pad->hiddenPosition()) << "waits 0.25 s";
    h().advanceSeconds(0.35);
    EXPECT_EQ(pad->getBgImg()->position(), pad->shownPosition());
    // The buttons arrive with the pad.
    EXPECT_FLOAT_EQ(worldOf(panel->optionButton(0)).x,
                    pad->getBgImg()->bounds().minX() + kCategories[0].position.x);
    // The list scrolls through to its start, then takes touches.
    CellList* t = pad->getTableView();
    // Touches stay off during the scroll-through, so a finger cannot interfere with the moving
    // list.
    EXPECT_FALSE(t->isTouchActive());
    h().advanceSeconds(0.9);
    // minOffset() is the start of the list, with cell 0 in view.
    EXPECT_EQ(t->offset(), t->minOffset());
    EXPECT_TRUE(t->isTouchActive());
    ASSERT_NE(t->cellAt(0), nullptr);
    EXPECT_TRUE(endsWith(textureOf(iconOf(t->cellAt(0))), "pdp_none.png")) << "no hat";
}

// --- switching ---------------------------------------------------------------------------

TEST_F(OptionPanelTest, SwitchingReplacesThePadAtOnceAndKeepsTheButtonsOnIt) {
    // Starts at 1 because category 0 is already open after staging, and pressing the open category
    // does nothing.
    for (int to = 1; to < 6; ++to) {
        SCOPED_TRACE(kCategories[to].base);
        harness_.reset();
        PropDetailPanle::resetProcessState();
        OptionHost* host = stage();
        OptionPanel* panel = host->panel;
        ASSERT_NE(panel, nullptr);
        // Held so that the old pad can still be questioned after the panel has dropped it. It also
        // keeps its address from being reused, which would make the comparison of the two pads
        // meaningless.
        Retained<PropDetailPanle> old(panel->getPropDetailPanle());
        // Opening the first pad has already played the slide sound. Forgetting it makes played()
        // speak of this switch alone.
        KVAudio::sound.reset();
        h().tap(worldOf(panel->optionButton(to)));
        h().step();
        PropDetailPanle* pad = panel->getPropDetailPanle();
        ASSERT_NE(pad, nullptr);
        EXPECT_NE(pad, old.get());
        EXPECT_EQ(old->parent(), nullptr) << "the old pad is gone at once";
        // Checked right after a single step, so a slide would still show the pad on its way.
        EXPECT_EQ(pad->getBgImg()->position(), pad->shownPosition()) << "no slide";
        EXPECT_EQ(panel->getOptionMenu()->parent(), pad->getBgImg());
        EXPECT_EQ(panel->getOptionMenu()->zOrder(), OptionPanel::kOptionMenuZ);
        EXPECT_EQ(pad->getOwnTool()->getNestIdx(), to);
        EXPECT_EQ(pad->getVariantCount(), kCategories[to].variants);
        EXPECT_TRUE(played("Common:001"));
        EXPECT_TRUE(played("Common:005"));
        // The selected button is noted at once, while its picture changes only a moment later;
        // that is why the enabled state is tested after another 0.05 s.
        EXPECT_EQ(panel->getSeledButton(), panel->optionButton(to));
        EXPECT_TRUE(panel->optionButton(0)->isEnabled()) << "the old button is pressable again";
        h().advanceSeconds(0.05);
        EXPECT_FALSE(panel->optionButton(to)->isEnabled()) << "shows its selected picture";
        // Exactly one button may be disabled, the new one. A second disabled button would be a
        // category that can no longer be reached.
        for (int i = 0; i < 6; ++i) EXPECT_EQ(panel->optionButton(i)->isEnabled(), i != to) << i;
        // Only one pad exists, and the list shows the category's icons.
        EXPECT_EQ(h().findAll([](Node* n) { return dynamic_cast<PropDetailPanle*>(n) != nullptr; }).size(), 1u);
        h().advanceSeconds(1.0);
        CellList* t = pad->getTableView();
        // Cell 1 is used because cell 0 may be the "none" cell. The item's picture is the first
        // child of the icon, and an icon without children yields no texture name instead of a bad
        // access.
        ASSERT_NE(t->cellAt(1), nullptr);
        EXPECT_TRUE(endsWith(textureOf(iconOf(t->cellAt(1))->children().empty() ? nullptr
                                                                                   : iconOf(t->cellAt(1))->children()[0]),
                             kCategories[to].icon1));
        EXPECT_EQ(endsWith(textureOf(iconOf(t->cellAt(0))), "pdp_none.png"), kCategories[to].noneFirst);
    }
}

// Covers both guards: the disabled button, which stops a tap, and openDetails() itself, which has
// to ignore the open category even when called directly.
TEST_F(OptionPanelTest, PressingTheSelectedCategoryAgainDoesNothing) {
    OptionHost* host = stage();
    OptionPanel* panel = host->panel;
    ASSERT_NE(panel, nullptr);
    pressCategory(2);
    PropDetailPanle* pad = panel->getPropDetailPanle();
    CellList* t = pad->getTableView();
    // Moves the list away from its start. A pad that was rebuilt or scrolled back would then
    // betray itself by a different offset.
    scrollTo(pad, 8);
    const Vec2 offset = t->offset();
    KVAudio::sound.reset();
    h().tap(worldOf(panel->optionButton(2)));
    h().step();
    EXPECT_EQ(panel->getPropDetailPanle(), pad);
    EXPECT_EQ(t->offset(), offset);
    EXPECT_FALSE(played("Common:001"));
    EXPECT_FALSE(played("Common:005"));
    // Called directly all the same: still nothing.
    panel->openDetails(panel->optionButton(2));
    EXPECT_EQ(panel->getPropDetailPanle(), pad);
    // A node without a carrier tool opens nothing.
    panel->openDetails(panel->getOptionMenu());
    panel->openDetails(nullptr);
    EXPECT_EQ(panel->getPropDetailPanle(), pad);
    EXPECT_TRUE(h().log()->contains("without its carrier tool"));
}

// The scroll-through belongs to the first opening of each category, not to each new pad: dresses
// scroll on their first visit, and both hats and dresses start at rest on a return.
TEST_F(OptionPanelTest, ACategoryScrollsThroughOnItsFirstOpeningOnlyAndItsListScrollsUnderTheFinger) {
    OptionHost* host = stage();
    OptionPanel* panel = host->panel;
    ASSERT_NE(panel, nullptr);
    pressCategory(3, 0.0);
    PropDetailPanle* pad = panel->getPropDetailPanle();
    CellList* t = pad->getTableView();
    // Looked at before any settling time, since 0.9 s later the list has already reached its
    // start.
    EXPECT_NE(t->offset(), t->minOffset()) << "first opening: from the end of the list";
    EXPECT_FALSE(t->isTouchActive());
    h().advanceSeconds(0.9);
    EXPECT_EQ(t->offset(), t->minOffset());
    EXPECT_TRUE(t->isTouchActive());

    // A finger drags the 31 dresses upwards: the list follows, the buttons do not move.
    const Vec2 buttonAt = worldOf(panel->optionButton(0));
    // A cell's centre is used so that the drag starts on an icon. This shows as well that an
    // upward drag is taken as scrolling and not as dragging the dress out.
    const Vec2 from = centreOf(t->cellAt(2));
    h().touchDown(from);
    h().step();
    // Ten moves of 30 with a step after each, 300 in all, so the list sees a moving finger and not
    // one jump.
    for (int k = 1; k <= 10; ++k) {
        h().touchMove(from + Vec2(0, 30.0f * k));
        h().step();
    }
    h().touchUp(from + Vec2(0, 300));
    h().step();
    h().advanceSeconds(1.0);
    // Moving towards later cells raises the offset above minOffset(). The margin of 100 is well
    // below the finger's 300, so the exact distance and any run-out of the scroll do not matter.
    EXPECT_GT(t->offset().y, t->minOffset().y + 100) << "scrolled towards the later dresses";
    EXPECT_EQ(worldOf(panel->optionButton(0)), buttonAt);
    EXPECT_TRUE(host->events.empty()) << "a scroll applies nothing";

    // Back to the hats (opened before): the list jumps to its start at once.
    pressCategory(0, 0.0);
    // Fetched anew after each switch, because every switch brings a new pad with its own list.
    CellList* hats = panel->getPropDetailPanle()->getTableView();
    EXPECT_EQ(hats->offset(), hats->minOffset());
    EXPECT_TRUE(hats->isTouchActive());
    // And the dresses again: no second scroll-through.
    pressCategory(3, 0.0);
    CellList* dresses = panel->getPropDetailPanle()->getTableView();
    EXPECT_EQ(dresses->offset(), dresses->minOffset());
    EXPECT_TRUE(dresses->isTouchActive());
}

// --- variants ------------------------------------------------------------------------------

TEST_F(OptionPanelTest, ATapOnAFreeVariantReachesTheOwnerWithItsCategory) {
    const struct {
        int category, variant;
        // The sound expected on top of the common tap sound. It depends on the category; null
        // stands for variant 0 of the hats, which plays the tap sound alone.
        const char* second;
    } cases[] = {{0, 3, "Dressup:004"}, {1, 2, "Dressup:006"}, {2, 5, "Dressup:005"},
                 {3, 7, "Dressup:002"}, {4, 1, "Dressup:003"}, {5, 4, "Normal:001"},
                 {0, 0, nullptr}};
    OptionHost* host = stage();
    OptionPanel* panel = host->panel;
    ASSERT_NE(panel, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.category) + "/" + std::to_string(c.variant));
        // The open category is not pressed again, as its button is disabled. The first case needs
        // no press because hats are open from the start, while the last one returns to hats from
        // category 5.
        if (panel->getSeledButton() != panel->optionButton(c.category)) pressCategory(c.category);
        PropDetailPanle* pad = panel->getPropDetailPanle();
        // Brings the wanted cell into view first, since the tap goes to the place where the cell
        // stands on the screen.
        scrollTo(pad, c.variant);
        h().step();
        host->events.clear();
        host->clickLocks.clear();
        KVAudio::sound.reset();
        h().tap(centreOf(pad->getTableView()->cellAt(c.variant)));
        h().step();
        EXPECT_EQ(host->events, std::vector<std::string>{"click " + std::to_string(c.category) + " " +
                                                         std::to_string(c.variant)});
        // The original flag of a free variant is 0, in contrast to the 3 that a bought one keeps.
        EXPECT_EQ(host->clickLocks, std::vector<ToolLockedFlag>{0});
        EXPECT_TRUE(played("Common:002"));
        if (c.second) {
            EXPECT_TRUE(played(c.second)) << c.second;
        } else {
            // "Dressup:004" is the sound that hat 3 gave in the first case, so its absence shows
            // that the "none" hat skips the category sound.
            EXPECT_FALSE(played("Dressup:004")) << "variant 0 plays only the tap";
        }
    }
}

// Walks a priced variant through tap, alert and answer. The cases include the exact price (20 gold
// for 20, which buys) and one coin less (19, which does not).
TEST_F(OptionPanelTest, APricedVariantGoesThroughTheGoldAlert) {
    // Hat 10 costs 20, dress 30 costs 50, earring 12 costs 25.
    const struct {
        int category, variant, price, gold;
        bool buys;
    } cases[] = {{0, 10, 20, 50, true}, {0, 10, 20, 20, true}, {0, 10, 20, 19, false},
                 {3, 30, 50, 60, true}, {1, 12, 25, 3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.category) + "/" + std::to_string(c.variant) + " with " + std::to_string(c.gold));
        harness_.reset();
        PropDetailPanle::resetProcessState();
        // Opened here rather than by stage(), so that the gold is in place before the activity is
        // built; stage() then keeps this harness.
        open();
        // The balance checked below is the given gold less the price, so this has to start from an
        // empty purse, which the new harness provides.
        ASSERT_TRUE(DataCenterHander::fluctuationGoldCoins(c.gold));
        OptionHost* host = stage();
        // The gold label's text is compared after the purchase.
        host->goldVisible(true);
        OptionPanel* panel = host->panel;
        ASSERT_NE(panel, nullptr);
        if (c.category != 0) pressCategory(c.category);
        PropDetailPanle* pad = panel->getPropDetailPanle();
        scrollTo(pad, c.variant);
        h().step();
        Cell* cell = pad->getTableView()->cellAt(c.variant);
        ASSERT_NE(cell, nullptr);
        // Flag 3 marks a variant locked behind gold, and its price comes along on the icon.
        EXPECT_EQ(iconOf(cell)->getPromLockFlg(), 3);
        EXPECT_EQ(iconOf(cell)->getPromNGolds(), c.price);
        EXPECT_NE(cell->childWithTag(PropDetailPanle::kBadgeTag), nullptr);
        h().tap(centreOf(cell));
        h().step();
        EXPECT_TRUE(host->events.empty()) << "a locked variant is not applied";
        auto* alert = h().find<GoldAlert>();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->parent(), host) << "on the activity";
        EXPECT_EQ(alert->zOrder(), 777);
        EXPECT_EQ(alert->getPrice(), c.price);
        EXPECT_EQ(alert->getIndex(), c.variant);
        // Having exactly the price is enough: 20 gold for hat 10 must not count as too little.
        EXPECT_EQ(alert->isNotEnough(), !c.buys);
        h().advanceSeconds(0.3);
        // Only the nodes below the alert are searched, so similar buttons elsewhere on the screen
        // are not picked up. The same tap serves both outcomes: it buys when the gold suffices and
        // merely closes the alert otherwise.
        auto yes = h().findAll([](Node* n) { return dynamic_cast<EffectMenuItemSprite*>(n) != nullptr; }, alert);
        ASSERT_FALSE(yes.empty());
        h().tap(worldOf(yes[0]));
        h().step();
        h().advanceSeconds(0.3);
        EXPECT_EQ(h().find<GoldAlert>(), nullptr);
        // Game, category and variant in turn: hat 10 is stored under "boughtGold_4_0_10".
        const std::string key =
            "boughtGold_4_" + std::to_string(c.category) + "_" + std::to_string(c.variant);
        EXPECT_EQ(Prefs::shared().getBool(key, false), c.buys);
        // With 50 gold, hat 10 leaves 30; with 20 it leaves 0; with 19 nothing is taken and
        // nothing is stored.
        EXPECT_EQ(DataCenterHander::getGoldCoins(), c.buys ? c.gold - c.price : c.gold);
        EXPECT_EQ(host->goldLabel()->string(), std::to_string(DataCenterHander::getGoldCoins()));
        // Asked for again instead of using the earlier pointer, because the list may have replaced
        // the cell when the purchase changed its look.
        Cell* now = pad->getTableView()->cellAt(c.variant);
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(iconOf(now)->getPromLockFlg(), c.buys ? 0 : 3);
        EXPECT_EQ(now->childWithTag(PropDetailPanle::kBadgeTag) == nullptr, c.buys);
        // A refused purchase ends here: the variant is still locked, so a further tap would not
        // reach the owner.
        if (!c.buys) continue;
        // Bought: a tap applies it, still known as a premium variant.
        h().tap(centreOf(now));
        h().step();
        EXPECT_EQ(host->events, std::vector<std::string>{"click " + std::to_string(c.category) + " " +
                                                         std::to_string(c.variant)});
        EXPECT_EQ(host->clickLocks, std::vector<ToolLockedFlag>{3});
        // The purchase survives switching categories back and forth.
        pressCategory(c.category == 0 ? 1 : 0);
        pressCategory(c.category);
        scrollTo(panel->getPropDetailPanle(), c.variant);
        h().step();
        Cell* again = panel->getPropDetailPanle()->getTableView()->cellAt(c.variant);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(iconOf(again)->getPromLockFlg(), 0);
        EXPECT_EQ(again->childWithTag(PropDetailPanle::kBadgeTag), nullptr);
    }
}

// A drag is reported as one "began", a "moved" for each move and one "end", and the owner's answer
// to the last decides whether the variant's sound is played.
TEST_F(OptionPanelTest, TheDetailPanelsEventsArePassedOnAndADropWithoutOwnerIsRefused) {
    OptionHost* host = stage();
    OptionPanel* panel = host->panel;
    ASSERT_NE(panel, nullptr);
    pressCategory(3);
    PropDetailPanle* pad = panel->getPropDetailPanle();
    Cell* cell = pad->getTableView()->cellAt(2);
    ASSERT_NE(cell, nullptr);
    // The same cell is dragged twice, which works because a drag out of the list neither scrolls
    // it nor removes the icon.
    for (bool answer : {true, false}) {
        SCOPED_TRACE(answer);
        host->events.clear();
        host->answerDragEnd = answer;
        KVAudio::sound.reset();
        const Vec2 at = centreOf(cell);
        h().touchDown(at);
        h().step();
        // Sideways, which pulls the icon out; the upward drag of the scrolling test only moved the
        // list. This first move already counts, as "began" and the first "moved" both come from
        // it.
        h().touchMove(at + Vec2(-30, 0));
        h().step();
        h().touchMove(at + Vec2(-250, 10));
        h().step();
        h().touchUp(at + Vec2(-250, 10));
        h().step();
        EXPECT_EQ(host->events, (std::vector<std::string>{"began 3 2", "moved 3 2", "moved 3 2", "end 3 2"}));
        // The category's sound is heard only if the owner took the variant.
        EXPECT_EQ(played("Dressup:002"), answer) << "the sound of a used variant";
    }
    // Without an owner the drop is not used.
    OptionPanel* lone = OptionPanel::createWithRelate(nullptr, nullptr);
    ASSERT_NE(lone, nullptr);
    PromDetailIcon* icon = PromDetailIcon::create("pdp_none.png");
    ASSERT_NE(icon, nullptr);
    ToolSprite* carrier = OptionPanel::carrierOf(lone->optionButton(0));
    // With nobody to ask, the answer is false, so a drop counts as unused. The three calls after
    // it have no result and only need to return.
    EXPECT_FALSE(lone->pdpDragEnd(carrier, icon));
    lone->pdpClick(carrier, icon);
    lone->pdpDragStart(carrier, icon);
    lone->pdpDraging(carrier, icon, Vec2(), Vec2(1, 1));
    // Each pass of the loop clears the list first, so these four are the last drag's events:
    // began, moved, moved, end.
    EXPECT_EQ(host->events.size(), 4u) << "nothing reached the staged panel's owner";
}

// --- damaged configurations ------------------------------------------------------------------

std::string config(const std::vector<std::string>& files, const std::vector<std::string>& positions,
                   const std::vector<std::string>& details) {
    // The three arrays belong together by position: entry i of each describes category i. They are
    // filled independently, so a case can leave one short and damage a single category.
    std::string s = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>optionFiles</key><array>";
    for (const auto& f : files) s += "<string>" + f + "</string>";
    s += "</array><key>optionPos</key><array>";
    for (const auto& p : positions) s += "<string>" + p + "</string>";
    s += "</array><key>optionDetail</key><array>";
    for (const auto& d : details) s += d;
    return s + "</array></dict></plist>";
}
// A category with `count` free variants, because the number of prices sets the number of variants.
// The "2" of the lock type matches the ending of the price key "detailGoldArr_dLType2".
std::string detail(int count, const std::string& format) {
    std::string prices;
    for (int i = 0; i < count; ++i) prices += "<string>0</string>";
    return "<dict><key>detailLockType</key><string>2</string><key>detailGoldArr_dLType2</key><array>" + prices +
           "</array><key>detailFileFormat</key><string>" + format + "</string></dict>";
}

// One broken category must not take the others with it: the panel opens the first usable one. Only
// a configuration without any usable category leaves the host without a panel.
TEST_F(OptionPanelTest, DamagedConfigurationsGiveAUsablePanelOrNone) {
    const std::string hats = detail(5, "%sdu_hat_%d.png");
    const std::string shoes = detail(4, "%sdu_shoe_%d.png");
    const struct Case {
        const char* name;
        std::string file;  // "" removes "DressupOPS.plist"
        bool built;
        // Stays -1 for the cases that build no panel, where it is never read.
        int opened;         // the nest index of the open category
        // One entry per listed category, telling whether it gets a button.
        std::vector<bool> buttons;
        // Part of the message that has to be logged, also in the cases where a panel is built in
        // spite of the damage.
        const char* logged;
    } cases[] = {
        {"missing file", "", false, -1, {}, "cannot be read"},
        {"not a plist", "this is not a property list", false, -1, {}, "cannot be read"},
        {"no categories", config({}, {}, {}), false, -1, {}, "no \"optionFiles\""},
        {"first button picture missing",
         config({"op_nothing", "op_shoe"}, {"{-36,548}", "{-36,462}"}, {hats, shoes}), true, 1, {false, true},
         "'op_nothing.png' missing"},
        {"a category without its detail",
         config({"op_hat", "op_shoe"}, {"{-36,548}", "{-36,462}"}, {hats}), true, 0, {true, false},
         "has no \"optionDetail\""},
        {"a position missing", config({"op_hat", "op_shoe"}, {"{-36,548}"}, {hats, shoes}), true, 0, {true, true},
         "no \"optionPos\""},
        {"nothing usable", config({"op_nothing"}, {"{0,0}"}, {hats}), false, -1, {}, "no category could be opened"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Forgotten before the harness is dropped, since the host goes with it.
        host_ = nullptr;
        harness_.reset();
        PropDetailPanle::resetProcessState();
        const std::string root = packWith({{"DressupOPS.plist", c.file}});
        OptionHost* host = stage(root);
        ASSERT_NE(host, nullptr);
        EXPECT_TRUE(h().log()->contains(c.logged)) << c.logged;
        EXPECT_EQ(host->panel != nullptr, c.built);
        // Without a panel nothing further can be asked; that the activity itself was still staged
        // has been checked above.
        if (!c.built) continue;
        OptionPanel* panel = host->panel;
        // Unusable categories are counted too and keep their place. With the hat picture missing
        // the count is 2, button 0 is null and the shoes stay at index 1.
        ASSERT_EQ(panel->optionCount(), int(c.buttons.size()));
        for (size_t i = 0; i < c.buttons.size(); ++i)
            EXPECT_EQ(panel->optionButton(int(i)) != nullptr, c.buttons[i]) << i;
        ASSERT_NE(panel->getPropDetailPanle(), nullptr);
        EXPECT_EQ(panel->getPropDetailPanle()->getOwnTool()->getNestIdx(), c.opened);
        EXPECT_EQ(panel->getSeledButton(), panel->optionButton(c.opened));
        // The usable categories work.
        for (size_t i = 0; i < c.buttons.size(); ++i) {
            // Passes over the missing buttons and the open category, which would not react to a
            // press.
            if (!c.buttons[i] || int(i) == c.opened) continue;
            pressCategory(int(i));
            EXPECT_EQ(panel->getPropDetailPanle()->getOwnTool()->getNestIdx(), int(i));
            EXPECT_EQ(panel->getOptionMenu()->parent(), panel->getPropDetailPanle()->getBgImg());
        }
        if (std::string(c.name) == "a position missing") {
            // Without a position the button falls back to the corner of the pad's picture. The
            // loop above has already pressed it there and opened its category.
            EXPECT_EQ(panel->optionButton(1)->position(), Vec2(0, 0));
        }
    }
}

}  // namespace
