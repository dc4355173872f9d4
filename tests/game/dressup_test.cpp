// Dress-up on the real asset pack: the scene (wardrobe, the whole princess
// left of centre, the option panel, the next-activity button below the pad,
// music and greeting), each category put on the princess and saved at once,
// the progress steps and scores of each category, pulling a variant onto the
// princess, the photo with the princess centred, the way in from the hub and
// back home with the look kept, missing pictures, and screenshots.
#include "ActivityFixture.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "activities/DressupLayer.h"
#include "activities/DressupModel.h"
#include "activities/MiniGameController.h"
#include "app/LoadingLayer.h"
#include "audio/Audio.h"
#include "core/Value.h"
#include "model/ModelChangePoint.h"
#include "panels/MainMenu.h"
#include "panels/OptionPanel.h"
#include "panels/PromDetailIcon.h"
#include "panels/PropDetailPanle.h"
#include "panels/ShareMenu.h"
#include "panels/ToolSprite.h"
#include "progression/MiniGameNode.h"
#include "progression/StartLayer.h"
#include "render/Image.h"
#include "scene/CellList.h"
#include "scene/Emitter.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/RenderTexture.h"
#include "scene/Scene.h"
#include "services/Prefs.h"

using namespace eng;

namespace {

// The categories by nest index: the model's index and the save point.
struct CategoryInfo {
    // The name serves the failure trace alone; nothing looks a category up by it.
    const char* name;
    // A pointer to a getter of ModelBase, so one loop body can ask any category for its index. It
    // is called on a DressupModel as (model->*info.index)(), which works because that class
    // derives from ModelBase.
    int (ModelBase::*index)() const;
    ModelChangePoint point;
};
// The position in this table is the category number: kInfo[c.category] indexes it without a check,
// so 3 must stay the dress and 4 the shoes. A new category goes at the end, or the case tables
// below point at the wrong getter and save point.
const CategoryInfo kInfo[] = {
    {"hat", &ModelBase::getHatIdx, MCP_HAT},           {"earring", &ModelBase::getEarringIdx, MCP_EARRING},
    {"necklace", &ModelBase::getNecklaceIdx, MCP_NECKLACE}, {"dress", &ModelBase::getClotheIdx, MCP_CLOTHE},
    {"shoes", &ModelBase::getShoeIdx, MCP_SHOE},       {"diamond", &ModelBase::getDiamondIdx, MCP_DIAMOND},
};

// Scores: a free item 101 and a premium one 196, times 2.5 in dress-up.
constexpr int kFreeScore = 252;
// 196 times 2.5 is exactly 490, while 101 times 2.5 is 252.5 and counts as 252. The half is lost
// per item, before the sum: four free items make 1008, not 1010.
constexpr int kGoldScore = 490;

using gt::centreOf;
using gt::scrollTo;

std::string saved(ModelChangePoint point) { return gt::savedText(point); }

// The box of the pixels that differ between two pictures of the same size.
Rect differingBox(Image* a, Image* b) {
    // The minima start above and the maxima below any coordinate, so the first differing pixel
    // sets all four. A maxX that is still -1 afterwards means that no pixel differed.
    int minX = INT_MAX, minY = INT_MAX, maxX = -1, maxY = -1;
    for (int y = 0; y < a->height(); ++y)
        for (int x = 0; x < a->width(); ++x) {
            // The second picture is read at the first one's coordinates, so it must be at least as
            // large in both directions.
            const Color4B p = a->pixel(x, y), q = b->pixel(x, y);
            // Rounding noise must not widen the box: channel differences of 2, 2 and 1 add up to 5
            // and are ignored, 2, 2 and 2 add up to 6 and count. Alpha is not compared.
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) < 6) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    if (maxX < 0) return Rect();
    // Both bounds are pixels inside the box, hence the 1 added: a single differing pixel at x 7
    // gives a width of 7 - 7 + 1 = 1.
    return Rect(float(minX), float(minY), float(maxX - minX + 1), float(maxY - minY + 1));
}

// The box of the opaque pixels of a picture.
Rect opaqueBox(Image* a) {
    int minX = INT_MAX, minY = INT_MAX, maxX = -1, maxY = -1;
    for (int y = 0; y < a->height(); ++y)
        for (int x = 0; x < a->width(); ++x) {
            // Alpha below 8 of 255 is taken as empty, so an almost invisible fringe does not push
            // the box outwards.
            if (a->pixel(x, y).a < 8) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    // A fully transparent picture gives the default Rect, which is why the photo test checks the
    // width before it relies on the box.
    if (maxX < 0) return Rect();
    return Rect(float(minX), float(minY), float(maxX - minX + 1), float(maxY - minY + 1));
}

// The fixture keeps the layer under test in layer_, and its helpers work on that pointer. A test
// therefore has to call stage(), or set layer_ itself after building the layer another way, before
// it uses showVariant(), choose() or photo().
class DressupTest : public gt::ActivityTest {
protected:
    // The option pad keeps state in statics that outlive a test, so it is reset here as well;
    // otherwise the outcome of a test could depend on which one ran before it.
    void SetUp() override {
        ActivityTest::SetUp();
        PropDetailPanle::resetProcessState();
    }
    void TearDown() override {
        // The pointer is cleared before the harness goes, because the layer lives in the harness's
        // scene and would be left dangling. The base class tears down last, when the harness is
        // already gone.
        layer_ = nullptr;
        harness_.reset();
        ActivityTest::TearDown();
    }

    // Everything forgotten, as a fresh install of the game.
    void fresh() {
        // Loops that play several cases in one test call this between them. It drops the harness
        // first and the process-wide state after it, so h() can be used again only once open() or
        // stage() has made a new harness.
        layer_ = nullptr;
        harness_.reset();
        gt::resetGameProcess();
        PropDetailPanle::resetProcessState();
        EffectMenuItemSprite::resetLastActivationTime();
    }

    // The dress-up layer from the factory, initialised as the curtain does, as
    // the running screen, with its first pad slid in.
    DressupLayer* stage(int princess = 0, int width = 768, int height = 1152, Language language = Language::English,
                        const std::string& root = home_test::packDir()) {
        Stage s;
        s.princess = princess;
        s.width = width;
        s.height = height;
        s.language = language;
        s.assetRoot = root;
        // 4 is the dress-up's mini game index, the same number under which the scores are read.
        // The result is stored even when it is null, so callers check it before they go on.
        layer_ = stageActivity<DressupLayer>(4, s);
        return layer_;
    }

    // Opens a category with its button (when it is not open) and brings a variant into view.
    Cell* showVariant(int category, int variant) {
        // Returns null when the layer has no option panel, or when the list has no cell for the
        // variant. layer_ itself is not checked and must be set.
        OptionPanel* panel = layer_->optionPanel();
        if (!panel) return nullptr;
        // The tap and the second of waiting are spent only when another category is selected; for
        // the open one the list is just scrolled.
        if (panel->getSeledButton() != panel->optionButton(category)) {
            h().tap(worldOf(panel->optionButton(category)));
            h().step();
            h().advanceSeconds(1.0);
        }
        // The pad is fetched after the category was opened, and the cell after the scroll and one
        // more frame, so both belong to the category and variant asked for and not to what was
        // shown before.
        PropDetailPanle* pad = panel->getPropDetailPanle();
        scrollTo(pad, variant);
        h().step();
        return pad->getTableView()->cellAt(variant);
    }

    // Taps a variant of a category as the player does, then lets a second pass
    // so that the next step can be credited.
    void choose(int category, int variant) {
        Cell* cell = showVariant(category, variant);
        // A fatal assertion leaves only this helper, not the test that called it. The test goes on
        // and then fails at its own checks too, so the first failure in the output is the one to
        // read.
        ASSERT_NE(cell, nullptr) << category << "/" << variant;
        h().tap(centreOf(cell));
        h().step();
        h().advanceSeconds(1.1);
    }

    // Ends the activity as leaving it does (its destruction writes the looks),
    // then restarts the app on the same device.
    void leaveAndRestart(int princess) {
        // The empty scene replaces the layer's one, which destroys the layer and makes it write
        // the looks. layer_ has to be cleared before that, and the file is checked before the
        // restart, so a failed write shows up here and not as a wrong look later.
        layer_ = nullptr;
        h().showScene(Scene::create());
        h().step(3);
        EXPECT_TRUE(gt::exists(h().writableFolder() + DataCenterHander::kModelInfosFile)) << "written on leaving";
        h().restart();
        // The restart keeps the device's files, and this reset drops what the process still held
        // in memory, so whatever the test reads next must have come from storage. The start-up
        // calls and the choice of princess follow it, since the reset would undo them.
        gt::resetGameProcess();
        MultiResolutionSupport::setMultiResolutionEnable();
        ZKUtils::start();
        DataCenterHander::setEnterModelIdx(princess);
    }

    // The photo of the share menu read back.
    Retained<Image> photo() {
        // Looks for the share menu below the layer and hands back an empty pointer when there is
        // none, so the caller has to test the result before using it.
        auto* share = h().find<ShareMenu>(layer_);
        if (!share) return Retained<Image>();
        Texture* tex = share->sharedImage()->texture();
        // The photo exists as a texture, so it is drawn into a render texture of the same pixel
        // size and read back from there. Anchored at its corner the copy covers the target
        // exactly; anchored at its middle, three quarters of it would fall outside.
        RenderTexture* probe = RenderTexture::create(tex->pixelWidth(), tex->pixelHeight());
        Sprite* copy = Sprite::createWithTexture(tex);
        copy->setAnchor(0, 0);
        probe->beginCleared(0, 0, 0, 0);
        copy->visit(Affine::identity());
        probe->end();
        return probe->readImage(true);
    }

    // Not owned: the scene holds the layer. Whoever replaces the scene, leaves the activity or
    // drops the harness must clear this first.
    DressupLayer* layer_ = nullptr;
};

// --- the scene -------------------------------------------------------------------------------

TEST_F(DressupTest, BuildsTheWardrobeThePrincessAndThePanelAtEveryFrame) {
    for (const home_test::Frame& f : home_test::kFrames) {
        SCOPED_TRACE(f.name);
        fresh();
        Audio::Recording sounds;
        open(f.width, f.height);
        DataCenterHander::setEnterModelIdx(2);
        // Built by hand and not with stage(), because the test wants to see the layer between
        // construction and init(), when it must not have any children yet.
        auto* layer = dynamic_cast<DressupLayer*>(MiniGameController::miniGameLayer(4));
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getMiniGameIdx(), 4);
        EXPECT_EQ(layer->childCount(), 0u) << "constructed only";
        layer->init();
        // This gives up the reference held since construction; addChild follows before a frame has
        // run, so from then on the scene keeps the layer alive.
        layer->autorelease();
        Scene* scene = Scene::create();
        scene->addChild(layer);
        h().showScene(scene);
        h().step();
        layer_ = layer;

        EXPECT_FLOAT_EQ(layer->total(), 5);
        EXPECT_TRUE(ZKUtils::endWith(Music::currentFile(), "BGM_3.mp3")) << Music::currentFile();
        Sprite* bg = layer->background();
        ASSERT_NE(bg, nullptr);
        EXPECT_TRUE(ZKUtils::endWith(bg->textureFile(), "du_bg.jpg"));
        EXPECT_EQ(bg->parent(), layer);
        EXPECT_EQ(bg->zOrder(), 0);
        EXPECT_EQ(bg->position(), centre());
        // The photo is taken of the background, not of the layer. Without a background the model
        // takes its place, as the test of missing pictures shows.
        EXPECT_EQ(layer->photoSubject(), bg);

        DressupModel* model = layer->model();
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->parent(), layer);
        EXPECT_EQ(model->zOrder(), 1);
        EXPECT_TRUE(model->isFullModel());
        EXPECT_EQ(model->getModelIdx(), 2);
        // She stands 50 units left of the centre to make room for the panel. The photo test counts
        // on this same 50, so the two numbers change together.
        EXPECT_EQ(model->position(), centre() - Vec2(50, 0));
        // The whole saved look is restored: default dress and shoes, no accessories, hair on.
        EXPECT_EQ(model->getClotheIdx(), 0);
        EXPECT_EQ(model->getShoeIdx(), 0);
        // -1 means never chosen, while 0 is a choice: "none" for an accessory, and the default
        // item for the dress and the shoes.
        EXPECT_EQ(model->getHatIdx(), -1);
        EXPECT_NE(model->getHairBackLine(), nullptr);
        EXPECT_NE(model->getMakeupOutput(ModelBase::MakeupLayer::Lip), nullptr);

        OptionPanel* panel = layer->optionPanel();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->parent(), layer);
        EXPECT_EQ(panel->zOrder(), 10);
        EXPECT_EQ(panel->getDelegate(), static_cast<OptionPanelDelegate*>(layer));
        EXPECT_EQ(panel->getMainMenu(), layer->mainMenu());

        // The next-activity button: top-right corner 20 from the right edge, below the pad's middle.
        Menu* next = layer->nextButtonMenu();
        ASSERT_NE(next, nullptr);
        auto* button = dynamic_cast<Node*>(next->childWithTag(MiniGameBase::kNextButtonTag));
        ASSERT_NE(button, nullptr);
        const Director& d = Director::instance();
        const Size s = button->contentSize();
        // With the origin at 0, a visible size of 768 by 1152 and a pad 400 high, the corner lies
        // at x 768 - 20 = 748 and y 576 - 20 - 200 = 356.
        const Vec2 corner(d.visibleOrigin().x + d.visibleSize().width - 20,
                          d.visibleOrigin().y + d.visibleSize().height / 2 - 20 - panel->getPadBgHeight() / 2);
        // Half the size is added because the button's position is its middle. Its own coordinates
        // are compared with screen ones, which holds only while its menu stands at the origin,
        // unscaled.
        EXPECT_FLOAT_EQ(button->x() + s.width / 2, corner.x);
        EXPECT_FLOAT_EQ(button->y() + s.height / 2, corner.y);
        // The same edge once more, this time against the place where the pad really comes to rest,
        // so a pad that moved without the button is noticed as well.
        EXPECT_LT(button->y() + s.height / 2, panel->getPropDetailPanle()->shownPosition().y -
                                                  panel->getPadBgHeight() / 2)
            << "below the pad";

        // The greeting comes one second in.
        h().advanceSeconds(0.8);
        // Checked at 0.8 and again at 1.1 seconds, which brackets the delay: a greeting that comes
        // at once fails here, a missing or late one fails below.
        EXPECT_FALSE(played("Dressup:001"));
        h().advanceSeconds(0.3);
        EXPECT_TRUE(played("Dressup:001"));
    }
}

// --- each category ------------------------------------------------------------------------------

TEST_F(DressupTest, EachCategoryIsPutOnSavedAtOnceAndKeptAfterARestart) {
    // Each category appears at least once, three of them with a premium variant. Each case starts
    // from a fresh install with an empty gauge, so one choice always gives a progress of 1 and the
    // item's full score.
    const struct Case {
        int category, variant;
        bool bought;  // a premium variant bought earlier
        float progress;
        int score;
    } cases[] = {
        {0, 3, false, 1.0f, kFreeScore}, {0, 10, true, 1.0f, kGoldScore}, {1, 4, false, 1.0f, kFreeScore},
        {2, 7, false, 1.0f, kFreeScore}, {3, 22, true, 1.0f, kGoldScore}, {4, 3, false, 1.0f, kFreeScore},
        {5, 16, true, 1.0f, kGoldScore},
    };
    for (const Case& c : cases) {
        const CategoryInfo& info = kInfo[c.category];
        SCOPED_TRACE(std::string(info.name) + " " + std::to_string(c.variant));
        fresh();
        open();
        if (c.bought) {
            // The key is built from game, category and variant, such as boughtGold_4_3_22 for
            // dress 22. It is set before the layer is staged, so the purchase is already known
            // when the panel is built.
            Prefs::shared().setBool("boughtGold_4_" + std::to_string(c.category) + "_" + std::to_string(c.variant),
                                    true);
        }
        DressupLayer* layer = stage(1);
        ASSERT_NE(layer, nullptr);
        choose(c.category, c.variant);
        EXPECT_EQ((layer->model()->*info.index)(), c.variant);
        EXPECT_EQ(saved(info.point), std::to_string(c.variant)) << "saved at once";
        EXPECT_FLOAT_EQ(layer->progress(), c.progress);
        // Steps and tool scores are both keyed by the category number, not by the variant.
        EXPECT_EQ(layer->doneSteps().count(c.category), 1u) << "the category's own step";
        EXPECT_EQ(DataCenterHander::getScore(4), c.score);
        ASSERT_EQ(layer->toolScores().count(c.category), 1u);
        EXPECT_EQ(layer->toolScores().at(c.category), c.score);

        // A later screen shows it, and so does the next start of the app.
        DressupModel* other = DressupModel::create();
        // This second model is not part of the scene. It takes its look from the saved points, so
        // an equal index proves that the choice reached the store and not just the model on
        // screen.
        ASSERT_NE(other, nullptr);
        EXPECT_EQ((other->*info.index)(), c.variant);
        // The layer is destroyed in here, so the local pointer to it must not be used below this
        // call.
        leaveAndRestart(1);
        EXPECT_EQ(saved(info.point), std::to_string(c.variant));
        EXPECT_EQ(DataCenterHander::getScore(4), c.score);
        DressupModel* restored = DressupModel::create();
        ASSERT_NE(restored, nullptr);
        EXPECT_EQ((restored->*info.index)(), c.variant);
        // The other princesses are untouched.
        DataCenterHander::setEnterModelIdx(0);
        // The saved points belong to the princess entered last, so switching to princess 0 reads
        // her own, which must still be empty.
        EXPECT_EQ(saved(info.point), "<none>");
    }
}

// A first choice in a category adds 1 to the gauge and a later one 0.1. Variant 0 of an accessory
// adds nothing and takes the category's score back, but for the dress and the shoes it is a real
// item and counts. So hat, hat, no hat, default dress, other dress give 1.0, 1.1, 1.1, 2.1, 2.2. A
// category holds one score, which is why the second dress leaves 252.
TEST_F(DressupTest, StepsAndScoresFollowEachCategorysRule) {
    // One visit, each choice more than a second after the last.
    const struct Step {
        const char* what;
        int category, variant;
        // Progress and score are running totals after the choice, not what the choice adds, so the
        // rows depend on their order and a row put in between shifts those after it.
        float progress;
        int score;
        bool completed;
    } steps[] = {
        {"a hat", 0, 3, 1.0f, 252, false},
        {"the same hat again: only the repeated step", 0, 3, 1.1f, 252, false},
        {"no hat: no step, its score taken back", 0, 0, 1.1f, 0, false},
        {"the default dress still credits", 3, 0, 2.1f, 252, false},
        {"another dress: the dress step again", 3, 4, 2.2f, 252, false},
        {"shoes", 4, 2, 3.2f, 504, false},
        {"the default shoes", 4, 0, 3.3f, 504, false},
        {"no earrings: nothing", 1, 0, 3.3f, 504, false},
        {"earrings", 1, 1, 4.3f, 756, false},
        {"no diamond: nothing", 5, 0, 4.3f, 756, false},
        {"a necklace completes", 2, 1, 5.3f, 1008, true},
        {"a diamond after completion: no step, still a score", 5, 3, 5.3f, 1260, true},
    };
    DressupLayer* layer = stage(0);
    ASSERT_NE(layer, nullptr);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        choose(s.category, s.variant);
        // Completion comes when the step's heart has flown into the gauge.
        if (s.completed) h().advanceSeconds(4.5);
        // Adding 0.1 repeatedly in floats leaves small rounding errors, hence a tolerance and not
        // an exact comparison.
        EXPECT_NEAR(layer->progress(), s.progress, 1e-4);
        EXPECT_EQ(DataCenterHander::getScore(4), s.score);
        EXPECT_EQ(layer->isSuccessOver(), s.completed);
    }
    EXPECT_EQ(DataCenterHander::getPreAddHearts(), 1) << "completing holds a heart";
    // Category 5 is absent: its first choice was "no diamond", and the real diamond came after
    // completion.
    EXPECT_EQ(layer->doneSteps(), (std::set<int>{0, 1, 2, 3, 4}));
}

TEST_F(DressupTest, TheSameHatTwiceSavesOnceAndNoHatRemovesIt) {
    DressupLayer* layer = stage(3);
    ASSERT_NE(layer, nullptr);
    DressupModel* model = layer->model();
    choose(0, 5);
    ASSERT_NE(model->getHatSprite(), nullptr);
    EXPECT_EQ(saved(MCP_HAT), "5");
    // Overwrite the saved point: a second choice of the same hat must not save again.
    DataCenterHander::saveModelChange(MCP_HAT, DataCenterHander::convertIntToCCString(9));
    choose(0, 5);
    EXPECT_EQ(saved(MCP_HAT), "9") << "not saved a second time";
    // The model keeps its own index and does not read the planted 9 back.
    EXPECT_EQ(model->getHatIdx(), 5);
    choose(0, 0);
    EXPECT_EQ(model->getHatSprite(), nullptr);
    EXPECT_EQ(model->getHatIdx(), 0);
    EXPECT_EQ(saved(MCP_HAT), "0");
    EXPECT_EQ(DataCenterHander::getScore(4), 0);
}

TEST_F(DressupTest, DressFourPutsItsBottomBehindTheLegs) {
    DressupLayer* layer = stage(0);
    ASSERT_NE(layer, nullptr);
    DressupModel* model = layer->model();
    // The order matters, since each dress replaces the one before: from 4 to 5 the bottom has to
    // vanish and the depth fall back from 20 to 10, 2 brings a bottom without the raised depth,
    // and the last row returns to 4.
    const struct {
        int dress;
        int dressZ;
        bool bottom;
    } cases[] = {{4, 20, true}, {5, 10, false}, {2, 10, true}, {4, 20, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dress);
        choose(3, c.dress);
        ASSERT_NE(model->getClotheSprite(), nullptr);
        EXPECT_EQ(model->getClotheIdx(), c.dress);
        EXPECT_EQ(model->getClotheSprite()->zOrder(), c.dressZ);
        EXPECT_EQ(model->getClotheBottomSprite() != nullptr, c.bottom);
        if (c.dress == 4) {
            ASSERT_NE(model->getClotheBottomSprite(), nullptr);
            EXPECT_EQ(model->getClotheBottomSprite()->position(), Vec2(168.5f, 137));
            EXPECT_EQ(model->getClotheBottomSprite()->zOrder(), 3);
        }
        EXPECT_EQ(saved(MCP_CLOTHE), std::to_string(c.dress));
    }
}

// --- dragging -----------------------------------------------------------------------------------

TEST_F(DressupTest, AVariantDroppedOnThePrincessIsPutOnAndElsewhereChangesNothing) {
    DressupLayer* layer = stage(0);
    ASSERT_NE(layer, nullptr);
    DressupModel* model = layer->model();
    const Vec2 onHer = model->position();
    const Vec2 offHer(Director::instance().visibleOrigin().x + 20, onHer.y);
    // Both points are verified first, because the drag checks below mean nothing if the spot
    // beside her already counts as over her.
    ASSERT_TRUE(layer->isOverModel(onHer));
    ASSERT_FALSE(layer->isOverModel(offHer));

    // The drop beside her comes first: its checks expect the untouched look and an empty gauge,
    // which would no longer hold once dress 6 had been put on.
    for (bool onPrincess : {false, true}) {
        SCOPED_TRACE(onPrincess ? "on her" : "beside her");
        Cell* cell = showVariant(3, 6);
        ASSERT_NE(cell, nullptr);
        PropDetailPanle* pad = layer->optionPanel()->getPropDetailPanle();
        KVAudio::sound.reset();
        const Vec2 at = centreOf(cell);
        h().touchDown(at);
        h().step();
        h().touchMove(at + Vec2(-30, 0));
        h().step();
        PromDetailIcon* icon = pad->getDragIcon();
        ASSERT_NE(icon, nullptr);
        ASSERT_EQ(icon->parent(), pad) << "pulled out";
        h().touchMove(offHer);
        h().step();
        EXPECT_EQ(icon->opacity(), 125) << "half transparent away from her";
        h().touchMove(onHer);
        h().step();
        EXPECT_EQ(icon->opacity(), 255) << "opaque over her";
        // In the round beside her the icon has just been over her and opaque, so this also shows
        // that the place of release decides, not where the drag passed.
        const Vec2 drop = onPrincess ? onHer + Vec2(10, -40) : offHer;
        h().touchMove(drop);
        h().step();
        h().touchUp(drop);
        h().step();
        if (onPrincess) {
            EXPECT_EQ(model->getClotheIdx(), 6);
            EXPECT_EQ(saved(MCP_CLOTHE), "6");
            EXPECT_FLOAT_EQ(layer->progress(), 1.0f);
            EXPECT_EQ(DataCenterHander::getScore(4), kFreeScore);
            EXPECT_TRUE(played("Dressup:002")) << "the dress sound of a used variant";
        } else {
            EXPECT_EQ(model->getClotheIdx(), 0) << "nothing changes";
            EXPECT_EQ(saved(MCP_CLOTHE), "<none>");
            EXPECT_FLOAT_EQ(layer->progress(), 0.0f);
            EXPECT_EQ(DataCenterHander::getScore(4), 0);
            EXPECT_FALSE(played("Dressup:002"));
        }
        EXPECT_EQ(pad->getDragIcon(), nullptr);
        h().advanceSeconds(1.1);
    }
    // The layer's own answers, called as the option panel calls them.
    ToolSprite* shoes = OptionPanel::carrierOf(layer->optionPanel()->optionButton(4));
    PromDetailIcon* icon = PromDetailIcon::create("icn_du_shoe_2.png");
    ASSERT_NE(icon, nullptr);
    icon->setPromIdx(2);
    layer->addChild(icon, 100);
    icon->setPosition(offHer);
    layer->opDetailDragBegan(shoes, icon);
    // The answer tells whether the variant was put on. The same icon is then moved over her and
    // ended again, so a refused drop must not use it up.
    EXPECT_FALSE(layer->opDetailDragEnd(shoes, icon));
    EXPECT_EQ(model->getShoeIdx(), 0);
    icon->setPosition(onHer);
    EXPECT_TRUE(layer->opDetailDragEnd(shoes, icon));
    EXPECT_EQ(model->getShoeIdx(), 2);
}

// --- the photo ------------------------------------------------------------------------------------

TEST_F(DressupTest, ThePhotoShowsThePrincessCentred) {
    // Three pictures are compared: the princess drawn alone gives her box on screen, and the
    // difference between a photo with her and one without her gives her box in the photo, with the
    // wardrobe cancelled out.
    DressupLayer* layer = stage(1);
    ASSERT_NE(layer, nullptr);
    choose(3, 9);
    choose(0, 2);
    DressupModel* model = layer->model();
    const Vec2 onScreen = model->position();
    const Director& d = Director::instance();

    // Where her pixels lie when she is drawn at her place on screen.
    RenderTexture* alone = RenderTexture::create(int(d.visibleSize().width), int(d.visibleSize().height));
    ASSERT_NE(alone, nullptr);
    // Pixel 0,0 of the render texture stands for the corner of the visible area, so the origin is
    // taken off her position. The visit starts from the identity and passes by her parents. Her
    // place is restored before the photo, as the later check compares it.
    model->setPosition(onScreen - d.visibleOrigin());
    alone->beginCleared(0, 0, 0, 0);
    model->visit(Affine::identity());
    alone->end();
    model->setPosition(onScreen);
    Retained<Image> aloneImg = alone->readImage(true);
    ASSERT_TRUE(aloneImg);
    const Rect screenBox = opaqueBox(aloneImg.get());
    ASSERT_GT(screenBox.size.width, 100);

    layer->callBackForCamera();
    Retained<Image> with = photo();
    ASSERT_TRUE(with);
    EXPECT_EQ(model->position(), onScreen) << "she is put back";
    h().step();
    h().pressBack();
    h().advanceSeconds(0.4);
    // The first share menu has to be gone, or photo() could find it again and return the old
    // picture, and the difference would be empty.
    ASSERT_EQ(h().find<ShareMenu>(), nullptr);
    model->setVisible(false);
    layer->callBackForCamera();
    Retained<Image> without = photo();
    ASSERT_TRUE(without);
    model->setVisible(true);

    const Rect photoBox = differingBox(with.get(), without.get());
    ASSERT_GT(photoBox.size.width, 100) << "she is in the photo";
    // Shifted right by the 50 units she stands left of the centre on screen.
    EXPECT_NEAR(photoBox.midX() - screenBox.midX(), 50, 2);
    // Equal widths mean that the photo does not scale her. A few pixels of slack are needed
    // because edge pixels close to the wardrobe's colour drop out of the difference.
    EXPECT_NEAR(photoBox.size.width, screenBox.size.width, 3);
    // Her body's centre is the photo's centre.
    EXPECT_NEAR(photoBox.midX() - with->width() / 2.0f, screenBox.midX() - (onScreen.x - d.visibleOrigin().x), 2);
}

// --- the route --------------------------------------------------------------------------------------

TEST_F(DressupTest, FromTheHubIntoDressupAndHomeTheLookStays) {
    open();
    DataCenterHander::setEnterModelIdx(2);
    StartLayer* hub = showHub(roomShowingFirst());
    ASSERT_NE(hub, nullptr);
    h().advanceSeconds(1.5);

    MiniGameNode* entry = hub->entry(4);
    ASSERT_NE(entry, nullptr);
    // The room is moved so that the wardrobe's entry is in the middle of the screen.
    hub->room()->setPosition(hub->room()->position() + centre() - worldOf(entry));
    h().step();
    const Vec2 at = worldOf(entry);
    // A tap outside the visible area would fail further down for no clear reason, so the entry's
    // place is checked once the room has been moved.
    ASSERT_TRUE(Rect(Director::instance().visibleOrigin(), Director::instance().visibleSize()).contains(at));
    h().tap(at);
    h().step();
    auto* loading = h().find<LoadingLayer>();
    ASSERT_NE(loading, nullptr);
    ASSERT_EQ(dynamic_cast<MiniGameBase*>(loading->nextLayer())->getMiniGameIdx(), 4);
    h().advanceSeconds(2.5);
    layer_ = bind(h().find<DressupLayer>());
    ASSERT_NE(layer_, nullptr);
    ASSERT_NE(layer_->optionPanel(), nullptr);
    // The first pad still has to slide in before its buttons and cells can be tapped; stage()
    // takes care of this in the other tests.
    h().advanceSeconds(1.2);

    choose(3, 12);
    choose(4, 5);
    choose(0, 7);
    choose(2, 3);
    EXPECT_EQ(DataCenterHander::getScore(4), 4 * kFreeScore);

    // Home through the corner menu.
    MainMenu* menu = layer_->mainMenu();
    h().tap(worldOf(menu->openButton()));
    h().advanceSeconds(0.6);
    h().tap(worldOf(menu->homeButton()));
    h().step();
    ASSERT_NE(h().find<LoadingLayer>(), nullptr);
    // Cleared while the curtain is still closing, because the wait that follows destroys the
    // layer.
    layer_ = nullptr;
    h().advanceSeconds(2.5);
    ASSERT_EQ(h().find<DressupLayer>(), nullptr);
    ASSERT_NE(h().find<StartLayer>(), nullptr);
    EXPECT_TRUE(gt::exists(h().writableFolder() + DataCenterHander::kModelInfosFile)) << "written on leaving";

    DressupModel* model = DressupModel::create();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->getClotheIdx(), 12);
    EXPECT_EQ(model->getShoeIdx(), 5);
    EXPECT_EQ(model->getHatIdx(), 7);
    EXPECT_EQ(model->getNecklaceIdx(), 3);
    EXPECT_EQ(model->getEarringIdx(), -1) << "never chosen";

    // And the next visit starts dressed so.
    DressupLayer* again = stage(2);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->model()->getClotheIdx(), 12);
    EXPECT_EQ(again->model()->getHatIdx(), 7);
    EXPECT_FLOAT_EQ(again->progress(), 0) << "a new visit starts its gauge empty";
}

// --- missing pictures ---------------------------------------------------------------------------

TEST_F(DressupTest, AVariantWithoutItsPictureIsRefusedWithoutCredit) {
    // The pack lacks one dress picture, so the choice has to fail as a whole: index, saved point,
    // gauge and score all stay as they were.
    DressupLayer* layer = stage(0, 768, 1152, Language::English, packWithout({"du_clothe_5.png"}));
    ASSERT_NE(layer, nullptr);
    choose(3, 5);
    EXPECT_EQ(layer->model()->getClotheIdx(), 0);
    EXPECT_EQ(saved(MCP_CLOTHE), "<none>");
    EXPECT_FLOAT_EQ(layer->progress(), 0);
    EXPECT_EQ(DataCenterHander::getScore(4), 0);
    // This matches the wording of the log message, so rewording it in the game breaks the test.
    EXPECT_TRUE(h().log()->contains("was not put on"));
    // The others still work.
    choose(3, 6);
    EXPECT_EQ(layer->model()->getClotheIdx(), 6);
    EXPECT_FLOAT_EQ(layer->progress(), 1);
}

TEST_F(DressupTest, WithoutThePrincessOrTheWardrobeTheActivityStillRuns) {
    const struct {
        const char* name;
        std::vector<std::string> missing;
        bool model, background;
    } cases[] = {{"no body", {"mf_model0.png"}, false, true}, {"no wardrobe", {"du_bg.jpg"}, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        DressupLayer* layer = stage(0, 768, 1152, Language::English, packWithout(c.missing));
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->model() != nullptr, c.model);
        EXPECT_EQ(layer->background() != nullptr, c.background);
        ASSERT_NE(layer->optionPanel(), nullptr);
        ASSERT_NE(layer->mainMenu(), nullptr);
        EXPECT_EQ(layer->photoSubject(), c.background ? static_cast<Node*>(layer->background())
                                                      : static_cast<Node*>(layer->model()));
        // With no princess the tap on the dress must pass without a crash, and nothing is saved or
        // credited. Without the wardrobe it counts as usual.
        choose(3, 6);
        EXPECT_EQ(saved(MCP_CLOTHE), c.model ? "6" : "<none>");
        EXPECT_FLOAT_EQ(layer->progress(), c.model ? 1.0f : 0.0f);
        // The photo and the way home work all the same.
        layer->callBackForCamera();
        EXPECT_NE(h().find<ShareMenu>(), nullptr);
        h().step();
    }
}

// --- screenshots -----------------------------------------------------------------------------------

TEST_F(DressupTest, ScreenshotsOfADressedPrincessWithThePanelOpen) {
    const home_test::Frame frames[] = {{"768x1152", 768, 1152}, {"540x1170", 540, 1170}};
    for (Language language : {Language::English, Language::Chinese}) {
        for (const home_test::Frame& f : frames) {
            const std::string name = std::string(language == Language::Chinese ? "zh" : "en") + "-" + f.name;
            SCOPED_TRACE(name);
            fresh();
            DressupLayer* layer = stage(1, f.width, f.height, language);
            ASSERT_NE(layer, nullptr);
            // Dressed directly (the choices themselves are tested above), the dresses open.
            DressupModel* model = layer->model();
            ASSERT_NE(model, nullptr);
            // These calls go to the model and bypass the panel and the layer, so no purchase, step
            // or score plays a part in the picture.
            model->changeClothe(9, true);
            model->changeHat(4, true);
            model->changeNecklace(2, true);
            model->changeEarring(3, true);
            model->changeDiamond(8, true);
            model->changeShoe(6, true);
            Cell* cell = showVariant(3, 9);
            ASSERT_NE(cell, nullptr);
            h().advanceSeconds(2.5);
            // TOUR_DIR is a string macro that the build has to define. The folder is created when
            // needed, as saving comes right after.
            const std::string folder = std::string(TOUR_DIR) + "/dressup";
            std::filesystem::create_directories(folder);
            const std::string path = folder + "/" + name + ".png";
            ASSERT_TRUE(h().saveScreenshot(path)) << path;
            Retained<Image> img = h().screenshot();
            ASSERT_TRUE(img);
            EXPECT_EQ(img->width(), f.width);
            EXPECT_EQ(img->height(), f.height);
            std::set<uint32_t> colours;
            // Every 16th pixel in both directions is enough to tell a drawn scene from a blank
            // one: 48 by 72 samples at 768x1152, of which more than 50 must differ in colour.
            for (int y = 0; y < img->height(); y += 16)
                for (int x = 0; x < img->width(); x += 16) {
                    const Color4B p = img->pixel(x, y);
                    // Red, green and blue are packed into one number to count distinct colours;
                    // 255, 128, 0 becomes 0xFF8000. Alpha is left out.
                    colours.insert(uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b);
                }
            EXPECT_GT(colours.size(), 50u) << path << " looks blank";
        }
    }
}

}  // namespace
