// The spa on the real asset pack: the bath view it opens with, every tool of
// its strip used through the real tools panel (candles, petals, water colours,
// shampoo foam, the two showers, conditioner, dryer, styling tool, next), the
// steps and scores it credits, the dressed view of the last page, the hair
// states, what it gives back when destroyed, the whole way from the hub to a
// held heart and back, and screenshots of its main stages.
#include "ActivityFixture.h"

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "activities/MiniGameController.h"
#include "activities/SpaLayer.h"
#include "activities/SpaModel.h"
#include "app/LoadingLayer.h"
#include "panels/GoldAlert.h"
#include "panels/ToolSprite.h"
#include "panels/ToolsPanel.h"
#include "platform/GameUtils.h"
#include "platform/ZKUtils.h"
#include "progression/MiniGameNode.h"
#include "progression/StartLayer.h"
#include "render/Image.h"
#include "scene/Armature.h"
#include "scene/ClippingNode.h"
#include "scene/Emitter.h"
#include "scene/PolygonNode.h"
#include "scene/RenderTexture.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "scene/SpriteBatch.h"
#include "scene/SpriteFrame.h"
#include "services/Prefs.h"

using namespace eng;
using home_test::effectIdOf;

namespace {

using gt::alphaAt;
using gt::line;
using gt::textureAlpha;

// The strip of "SpaTPS.plist": tools per page, in nest order.
constexpr int kToolsPerPage[] = {4, 3, 4, 2, 3};
// The length of kToolsPerPage, kept in step with it by hand. Tool numbers run on across the pages,
// which gotoPage counts from 1: tools 0 to 3 are on page 1, 4 to 6 on page 2, 7 to 10 on page 3,
// 11 and 12 on page 4, 13 to 15 on page 5. Together that is 4 + 3 + 4 + 2 + 3 = 16, the tool count
// the opening test expects.
constexpr int kPages = 5;

// Fixture around one spa. stage() builds the layer and stores it in spa_, and the hair helpers
// read it from there, so they may be called only after stage(), or after a test has set spa_
// itself as the hub test does.
class SpaTest : public gt::ActivityTest {
protected:
    // The raw pointer is cleared before the base class tears down, so that it does not outlive the
    // spa it points to.
    void TearDown() override {
        spa_ = nullptr;
        ActivityTest::TearDown();
    }

    // The spa of princess `princess`, made by the factory and initialised as
    // the loading curtain does, as the running scene's only screen; the strip
    // has finished its opening glide and takes touches.
    SpaLayer* stage(int width = 768, int height = 1152, Language language = Language::English, int princess = 0,
                    const std::string& assetRoot = home_test::packDir()) {
        Stage s;
        s.princess = princess;
        s.width = width;
        s.height = height;
        s.language = language;
        s.assetRoot = assetRoot;
        s.freshHarness = true;
        // Gold tools bought before the visit (the strip reads their keys when it is built).
        s.beforeBuild = [this] {
            // The lambda reads bought_ when it is run, during staging, so a test has to fill
            // bought_ before it calls stage(). With bought_ = {2} it sets the key "toolGold_0_2".
            for (int i : bought_) eng::Prefs::shared().setBool("toolGold_0_" + std::to_string(i), true);
        };
        setStripPages(gt::StripPages({std::begin(kToolsPerPage), std::end(kToolsPerPage)}));
        spa_ = stageActivity<SpaLayer>(0, s);
        return spa_;
    }

    // Asks the model on each call because a change of hair state puts a new sprite in place of the
    // old one. A pointer kept across such a change is the hair that is fading out.
    Sprite* hair() { return spa_->model()->getSpaHair(); }
    // The box in world coordinates. It changes with the page, since the hair is scaled 0.9 in the
    // bath and 1.0 on the last page, so tests take it again after a page turn, once the change has
    // settled.
    Rect hairBox() { return ZKUtils::calculateAABBInWorld(hair()); }
    // A world point on an opaque hair pixel near the middle of the hair.
    Vec2 onHair() {
        // The search starts at the middle of the box and goes out in steps of 8, row by row,
        // testing each point together with its mirror image through the middle. It asks for alpha
        // above 200, far stricter than the 50 of isOnHair, so the point it returns is well inside
        // the hair and not on a soft edge.
        const Rect box = hairBox();
        Node* parent = hair()->parent();
        for (float dy = 0; dy < box.size.height / 2; dy += 8)
            for (float dx = 0; dx < box.size.width / 2; dx += 8)
                for (Vec2 p : {Vec2(box.midX() + dx, box.midY() + dy), Vec2(box.midX() - dx, box.midY() - dy)})
                    if (alphaAt(hair(), parent->toLocal(p)) > 200) return p;
        // ADD_FAILURE marks the test as failed but does not leave the function, which an ASSERT
        // could not do here because a value has to be returned. The caller goes on with the middle
        // of the box.
        ADD_FAILURE() << "no opaque hair pixel";
        return Vec2(box.midX(), box.midY());
    }
    // Whether a world point lies on opaque hair.
    bool isOnHair(Vec2 world) { return alphaAt(hair(), hair()->parent()->toLocal(world)) > 50; }

    // The 0 is the index of the spa among the mini games, not the princess: the conditioner test
    // stages princess 2 and reads its points here too. A plain tool adds 101 and a bought gold
    // tool 196.
    int score() { return DataCenterHander::getScore(0); }

    // The foam sprites in the batch's child order, or an empty list while there is no batch. The
    // spacing check compares neighbours in this list, so the order matters. The pointers own
    // nothing: a test that looks at foam after it was rinsed has to hold it in a Retained first.
    static std::vector<Sprite*> foams(SpaLayer* spa) {
        std::vector<Sprite*> out;
        if (spa->foamBatch())
            for (Node* n : spa->foamBatch()->children()) out.push_back(static_cast<Sprite*>(n));
        return out;
    }

    // Does not keep the spa alive. Set by stage(), or through bind() when the spa was opened from
    // the hub.
    SpaLayer* spa_ = nullptr;
    // Tool numbers of gold tools to count as already paid for. Fill it before stage(), because the
    // strip reads the keys while it is built.
    std::vector<int> bought_;
};

// --- opening -------------------------------------------------------------------------------

TEST_F(SpaTest, OpensInBathViewAtEveryFrame) {
    for (const home_test::Frame& f : {home_test::kFrames[0], home_test::kFrames[1], home_test::kFrames[2]}) {
        SCOPED_TRACE(f.name);
        SpaLayer* spa = stage(f.width, f.height);
        ASSERT_NE(spa, nullptr);
        // The number of steps that earn the heart. The hub test reaches it with steps 0, 3, 4, 7,
        // 11 and 14.
        EXPECT_FLOAT_EQ(spa->total(), 6);
        Sprite* bg = spa->background();
        ASSERT_NE(bg, nullptr);
        EXPECT_EQ(bg->parent(), spa);
        EXPECT_EQ(bg->zOrder(), 0);
        EXPECT_EQ(spa->photoSubject(), bg);
        EXPECT_EQ(bg->position(), centre());
        const Size size = bg->contentSize();

        ClippingNode* clip = spa->clipper();
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->parent(), bg);
        EXPECT_EQ(clip->zOrder(), 30);
        EXPECT_EQ(clip->contentSize(), size);
        EXPECT_EQ(clip->position(), Vec2(size.width / 2, size.height / 2));
        auto* stencil = dynamic_cast<PolygonNode*>(clip->stencil());
        ASSERT_NE(stencil, nullptr);
        EXPECT_EQ(stencil->position(), Vec2(0, 350)) << "the water line";
        ASSERT_EQ(stencil->points().size(), 4u);
        // The stencil is moved up by 350 and made 350 shorter, so its top edge stays at the top of
        // the background (350 + height - 350 = height) and just the strip below the water line is
        // cut off her body.
        EXPECT_EQ(stencil->points()[2], Vec2(size.width, size.height - 350));

        SpaModel* model = spa->model();
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->parent(), clip);
        EXPECT_FLOAT_EQ(model->scale(), 0.9f);
        EXPECT_EQ(model->position(), Vec2(size.width / 2, model->contentSize().height / 2));
        EXPECT_EQ(model->getDelegate(), spa);
        EXPECT_EQ(model->getHairState(), 0);
        EXPECT_EQ(model->getSpaOrFaceClothes(), nullptr) << "no robe in the bath";
        EXPECT_NE(model->getMakeupOutput(ModelBase::MakeupLayer::Lip), nullptr) << "her fresh lips";
        EXPECT_NE(model->getMakeupOutput(ModelBase::MakeupLayer::EyeBrow), nullptr) << "her fresh eyebrows";
        Sprite* hairSprite = model->getSpaHair();
        ASSERT_NE(hairSprite, nullptr);
        EXPECT_EQ(hairSprite->parent(), bg) << "the hair hangs above the water";
        EXPECT_EQ(hairSprite->zOrder(), 90);
        EXPECT_FLOAT_EQ(hairSprite->scale(), 0.9f);
        // In the bath the hair is a child of the background and not of the model, so nothing ties
        // it to her head except its computed position. Both points are taken to world coordinates
        // to compare them across the two parents; 0.01 allows for rounding in the transforms.
        const Vec2 head = model->toWorld(Vec2(488.3f, 593));
        const Vec2 shown = bg->toWorld(hairSprite->position());
        EXPECT_NEAR(shown.x, head.x, 0.01);
        EXPECT_NEAR(shown.y, head.y, 0.01);
        // The file name carries the princess and then the hair state, so this is princess 0 with
        // state 0, the wet hair.
        EXPECT_TRUE(hairSprite->textureFile().find("spa_hair0_0.png") != std::string::npos);

        ASSERT_NE(spa->waterMask(), nullptr);
        // The z-orders work as one stack: water 10, petals 15, the clipped body 30, this mask 40,
        // hair 90, foam 95, bubbles 100, hot air 110. At 40 the mask covers her body but not her
        // hair; on the last page it drops to 20, behind her.
        EXPECT_EQ(spa->waterMask()->zOrder(), 40);
        EXPECT_EQ(spa->waterMask()->position(), Vec2(size.width / 2 + 33, 353));
        EXPECT_EQ(spa->water(), nullptr);
        ASSERT_NE(spa->petals(), nullptr);
        EXPECT_EQ(spa->petals()->opacity(), 0);
        EXPECT_EQ(spa->petals()->zOrder(), 15);
        EXPECT_EQ(spa->petals()->position(), Vec2(size.width / 2, size.height / 2 - 321));
        EXPECT_TRUE(spa->petals()->motion()->isPlaying());
        // Both emitters stand at the same place, so the z-order is what tells them apart. Counting
        // them, instead of stopping at the first match, also catches one that was added twice.
        int bubbles = 0, hotAir = 0;
        for (Node* n : bg->children()) {
            if (!dynamic_cast<Emitter*>(n)) continue;
            if (n->zOrder() == 100) ++bubbles;
            if (n->zOrder() == 110) ++hotAir;
            EXPECT_EQ(n->position(), Vec2(size.width / 2, Director::instance().visibleOrigin().y + 100));
        }
        EXPECT_EQ(bubbles, 1);
        EXPECT_EQ(hotAir, 1);
        EXPECT_TRUE(played("Spa:001")) << "the welcome voice after 1 s";

        ASSERT_NE(panel(), nullptr);
        EXPECT_EQ(panel()->parent(), spa);
        EXPECT_EQ(panel()->zOrder(), 10);
        EXPECT_EQ(panel()->getToolCount(), 16);
        EXPECT_EQ(panel()->getPageCount(), kPages);
    }
}

// Builds the layer by hand because stage() returns when the voice has already been heard, as the
// opening test shows, which is too late to test the wait.
TEST_F(SpaTest, WelcomeVoiceWaitsOneSecond) {
    open();
    DataCenterHander::setEnterModelIdx(0);
    auto* layer = dynamic_cast<SpaLayer*>(MiniGameController::miniGameLayer(0));
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(layer->init());
    layer->autorelease();
    Scene* scene = Scene::create();
    scene->addChild(layer);
    h().showScene(scene);
    // 0.9 s and then 1.1 s in total bracket the one second wait, with a tenth of a second to spare
    // on each side for the frame steps.
    h().advanceSeconds(0.9);
    EXPECT_FALSE(played("Spa:001"));
    h().advanceSeconds(0.2);
    EXPECT_TRUE(played("Spa:001"));
}

// --- taps ------------------------------------------------------------------------------------

TEST_F(SpaTest, CandleSetsArePlacedAndRemovedByTheirTool) {
    // One row for each candle tool, with the three candles in the order of their tags. points is
    // the whole score after a single tap, so each case has to start from a score of zero.
    const struct {
        int tool;
        Vec2 position[3];
        float scale[3];
        int z[3];
        Vec2 flame;
        int points;
    } cases[] = {
        {0, {{194, 597}, {581, 535}, {707, 505}}, {0.6f, 0.5f, 0.4f}, {0, 2, 3}, {57, 107}, 101},
        {1, {{114, 605}, {162, 575}, {596, 583}}, {0.7f, 0.5f, 0.6f}, {1, 2, 0}, {57, 121}, 101},
        // The third set is priced in gold; bought, it scores as a gold tool.
        {2, {{80, 569}, {124, 520}, {650, 566}}, {0.6f, 0.4f, 0.7f}, {3, 4, 1}, {59, 128}, 196},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        bought_ = {2};
        SpaLayer* spa = stage();
        ASSERT_NE(spa, nullptr);
        // Each set has its own hundred of tags: tool 0 uses 700 to 702, tool 1 uses 800 to 802 and
        // tool 2 uses 900 to 902.
        const int base = 700 + 100 * c.tool;
        tapTool(c.tool);
        for (int k = 0; k < 3; ++k) {
            Sprite* candle = spa->candle(base + k);
            ASSERT_NE(candle, nullptr) << k;
            EXPECT_EQ(candle->position(), c.position[k]);
            EXPECT_FLOAT_EQ(candle->scale(), c.scale[k]);
            EXPECT_EQ(candle->zOrder(), c.z[k]);
            EXPECT_EQ(candle->texture(), tool(c.tool)->texture());
            // Has to be checked before time moves on, as the fade is over within the 0.7 s that
            // the steps below add up to.
            EXPECT_LT(candle->opacity(), 255) << "fading in";
            auto* flame = dynamic_cast<Emitter*>(candle->childWithTag(66));
            ASSERT_NE(flame, nullptr);
            EXPECT_EQ(flame->position(), c.flame);
            EXPECT_FLOAT_EQ(flame->scale(), 0.6f);
            EXPECT_TRUE(flame->isActive());
        }
        // The three sets share step 0, so lighting the set of tool 1 or 2 also credits 0 and not
        // its own number.
        EXPECT_EQ(spa->doneSteps(), std::set<int>({0}));
        EXPECT_EQ(score(), c.points);

        // A tap while they fade in changes nothing.
        h().advanceSeconds(0.2);
        tapTool(c.tool);
        for (int k = 0; k < 3; ++k) {
            ASSERT_NE(spa->candle(base + k), nullptr);
            // The burning flame is the proof that the tap was ignored, since a tap that removes
            // the set puts the flames out at once.
            EXPECT_TRUE(dynamic_cast<Emitter*>(spa->candle(base + k)->childWithTag(66))->isActive());
        }

        h().advanceSeconds(0.5);
        // Holds the candles beyond their removal. Without this the parent check further down would
        // read sprites that may already be destroyed.
        std::vector<Retained<Sprite>> lit;
        for (int k = 0; k < 3; ++k) {
            lit.push_back(spa->candle(base + k));
            EXPECT_EQ(lit.back()->opacity(), 255);
        }
        nextSecond();
        tapTool(c.tool);
        for (auto& candle : lit) {
            auto* flame = dynamic_cast<Emitter*>(candle->childWithTag(66));
            // A flame that has already gone counts as put out too, so a null here is not an error.
            if (flame) {
                EXPECT_FALSE(flame->isActive()) << "the flame is put out";
            }
            EXPECT_LT(candle->opacity(), 255);
        }
        h().advanceSeconds(0.6);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(spa->candle(base + k), nullptr) << k;
        for (auto& candle : lit) EXPECT_EQ(candle->parent(), nullptr);
        EXPECT_EQ(score(), c.points) << "removing scores nothing";
        EXPECT_FLOAT_EQ(spa->progress(), 1.0f) << "removing credits no step";
        // The order matters: first drop the pointer into the scene, then destroy the harness, then
        // forget the game's memory, so that the next case begins like a new launch.
        spa_ = nullptr;
        harness_.reset();
        gt::resetGameProcess();
    }
}

TEST_F(SpaTest, AGoldCandleSetNotBoughtOpensTheAlertInstead) {
    SpaLayer* spa = stage();
    ASSERT_NE(spa, nullptr);
    tapTool(2);
    EXPECT_NE(h().find<GoldAlert>(), nullptr);
    // 900 is the first tag of tool 2's set, 700 + 100 * 2.
    EXPECT_EQ(spa->candle(900), nullptr);
    EXPECT_EQ(score(), 0);
}

TEST_F(SpaTest, PetalsFadeInOnceAndOutAgain) {
    SpaLayer* spa = stage();
    ASSERT_NE(spa, nullptr);
    // The same armature serves the whole visit. It is there from the start with opacity 0, and the
    // tool just fades it, so the pointer stays good across the taps.
    Armature* petals = spa->petals();
    tapTool(3);
    EXPECT_EQ(spa->doneSteps(), std::set<int>({3}));
    EXPECT_EQ(score(), 101);
    h().advanceSeconds(0.5);
    // Half of 255 is about 128. The tolerance of 12 is about 0.05 s of a 1 s fade, room for a few
    // frames.
    EXPECT_NEAR(petals->opacity(), 128, 12) << "half of the 1 s fade";
    nextSecond();
    // Part-way through a fade a tap does nothing; here the fade has ended.
    EXPECT_EQ(petals->opacity(), 255);
    tapTool(3);
    h().advanceSeconds(0.5);
    EXPECT_NEAR(petals->opacity(), 128, 12);
    tapTool(3);  // mid-fade: ignored
    // This makes 1.1 s since the tap that hides them. Opacity 0 here shows that the tap in the
    // middle neither turned the fade round nor started it again.
    h().advanceSeconds(0.6);
    EXPECT_EQ(petals->opacity(), 0);
    EXPECT_EQ(score(), 101);
    // The first credit of a step counts as 1 in the progress and a repeat as 0.1. After showing
    // and hiding it still stands at 1.0, and it moves to 1.1 when the petals are shown again.
    EXPECT_FLOAT_EQ(spa->progress(), 1.0f) << "hiding credits nothing";
    nextSecond();
    tapTool(3);
    h().advanceSeconds(1.1);
    EXPECT_EQ(petals->opacity(), 255);
    EXPECT_NEAR(spa->progress(), 1.1f, 1e-5) << "showing them again credits the done step's tenth";
}

TEST_F(SpaTest, WaterColoursFadeInAndBobAndTheVoicePlaysOnce) {
    bought_ = {6};
    SpaLayer* spa = stage();
    ASSERT_NE(spa, nullptr);
    const Size size = spa->background()->contentSize();
    const Vec2 rest(size.width / 2, size.height / 2 - 301);
    int voice = -1;
    // points is the running score of one visit: 101, then 101 + 101 = 202, then 202 + 196 = 398
    // for the gold colour, which is why bought_ holds 6.
    const struct {
        int tool;
        const char* file;
        int points;
    } cases[] = {{4, "spa_water0.png", 101}, {5, "spa_water1.png", 202}, {6, "spa_water2.png", 398}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        tapTool(c.tool);
        Sprite* water = spa->water();
        ASSERT_NE(water, nullptr);
        EXPECT_EQ(water->parent(), spa->background());
        EXPECT_EQ(water->zOrder(), 10);
        EXPECT_TRUE(water->textureFile().find(c.file) != std::string::npos) << water->textureFile();
        // When a new picture is put on the sprite its size has to follow. A sprite left with the
        // old size would show a cut or stretched part of the picture.
        EXPECT_EQ(water->contentSize(), water->texture()->contentSize()) << "the whole picture";
        EXPECT_LT(water->opacity(), 60) << "fading in";
        h().advanceSeconds(0.3);
        EXPECT_NEAR(water->y(), rest.y + 3, 0.3) << "at the top of its bob";
        // Now 0.65 s after the tap. The bob went up 3 in the first 0.3 s and is back at rest, and
        // the fade has ended as well.
        h().advanceSeconds(0.35);
        EXPECT_EQ(water->opacity(), 255);
        EXPECT_NEAR(water->y(), rest.y, 0.01);
        EXPECT_NEAR(water->x(), rest.x, 0.01);
        EXPECT_EQ(score(), c.points);
        // All three colours credit step 4, so using more than one does not bring the heart nearer
        // by a whole step each time.
        EXPECT_TRUE(spa->doneSteps().count(4));
        // The id is remembered in the first round. A second play would be expected to show up
        // under another id, so an unchanged id in the later rounds means the voice was not started
        // again.
        if (voice < 0) voice = effectIdOf("Spa:002");
        EXPECT_GE(voice, 0);
        EXPECT_EQ(effectIdOf("Spa:002"), voice) << "the water voice only on the first tap of the visit";
        nextSecond();
    }
    int waters = 0;
    for (Node* n : spa->background()->children())
        if (n->zOrder() == 10) ++waters;
    EXPECT_EQ(waters, 1) << "one water sprite, recoloured";
}

TEST_F(SpaTest, NextToolLeavesForFaceCare) {
    SpaLayer* spa = stage();
    ASSERT_NE(spa, nullptr);
    tapTool(15);
    auto* loading = h().find<LoadingLayer>();
    ASSERT_NE(loading, nullptr);
    // The curtain already holds the screen it will open, so the target can be read from it without
    // waiting for the change of scene.
    auto* next = dynamic_cast<MiniGameBase*>(loading->nextLayer());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getMiniGameIdx(), 1);
}

// --- foam -------------------------------------------------------------------------------------

TEST_F(SpaTest, ShampooFoamLandsOnlyOnTheHairAndTheShowerRinsesIt) {
    SpaLayer* spa = stage();
    ASSERT_NE(spa, nullptr);
    gotoPage(3);
    h().advanceSeconds(0.6);  // the washed hair has faded in
    EXPECT_EQ(spa->model()->getHairState(), 1);
    const Rect box = hairBox();
    // Where the foam comes out, measured from the dragged point. Subtracting it from a target puts
    // the nozzle, not the finger, on that target: for foam at (300, 500) the finger goes to (262,
    // 402).
    const Vec2 nozzle(38, 98);

    // Below the hair, over the bath: no foam, no step.
    {
        const float y = box.minY() - 40;
        dragTool(7, line(Vec2(box.minX(), y) - nozzle, Vec2(box.maxX(), y) - nozzle, 30));
        // The batch exists as soon as the shampoo is used, even when no foam has landed, so an
        // empty list and a missing batch are different things.
        ASSERT_NE(spa->foamBatch(), nullptr);
        EXPECT_EQ(spa->foamBatch()->parent(), spa->background());
        EXPECT_EQ(spa->foamBatch()->zOrder(), 95);
        EXPECT_TRUE(foams(spa).empty());
        EXPECT_FALSE(spa->doneSteps().count(7));
        EXPECT_FALSE(played("Spa:003"));
        EXPECT_EQ(score(), 101) << "the shampoo scores when it is put back";
    }
    nextSecond();

    // Across the crown of the hair (its middle is open around the face): foam
    // only on opaque hair pixels, more than 40 apart.
    const float y = box.maxY() - 50;
    dragTool(8, line(Vec2(box.minX() - 20, y) - nozzle, Vec2(box.maxX() + 20, y) - nozzle, 60));
    std::vector<Sprite*> placed = foams(spa);
    // With at least three there are two or more gaps to measure; with one foam the spacing check
    // would pass without checking anything.
    ASSERT_GE(placed.size(), 3u);
    Vec2 last;
    for (size_t k = 0; k < placed.size(); ++k) {
        Sprite* foam = placed[k];
        const Vec2 world = spa->foamBatch()->toWorld(foam->position());
        EXPECT_TRUE(isOnHair(world)) << "foam " << k << " off the hair";
        EXPECT_FLOAT_EQ(foam->scale(), 1.0f) << "grown";
        if (k > 0) {
            EXPECT_GT(world.distance(last), 40);
        }
        last = world;
        // A sprite batch draws its children from one texture, so foam of both shampoos has to come
        // from the same sheet.
        EXPECT_EQ(foam->texture(), spa->foamBatch()->texture());
    }
    EXPECT_EQ(FrameCache::instance().frame("spa_foam1.png")->rect(), placed[0]->textureRegion())
        << "the foam of shampoo 8";
    // Both shampoos credit step 7. The step comes from foam that landed, while the points come
    // from putting the tool back, which is why the first, foamless drag scored 101 without a step.
    EXPECT_TRUE(spa->doneSteps().count(7));
    EXPECT_TRUE(played("Common:007"));
    EXPECT_TRUE(played("Spa:003"));
    EXPECT_EQ(score(), 202);
    const int voice = effectIdOf("Spa:003");
    nextSecond();
    dragTool(7, line(Vec2(box.minX() - 20, y - 20) - nozzle, Vec2(box.maxX() + 20, y - 20) - nozzle, 60));
    EXPECT_EQ(effectIdOf("Spa:003"), voice) << "the foam voice only with the first foam of the visit";
    placed = foams(spa);
    // The rinse test below needs foam both under the spray and outside it, so a few more must be
    // in place.
    ASSERT_GE(placed.size(), 4u);
    nextSecond();

    // The shower takes away the foam its spray passes over.
    Sprite* target = placed.front();
    const Vec2 foamAt = spa->foamBatch()->toWorld(target->position());
    ToolSprite* shower = tool(10);
    const Size s = shower->dragTraget()->contentSize();
    // The spray sits at (39, 533) in the shower's picture, and the dragged point is the anchor at
    // half the width and 0.7 of the height; the difference is the offset between them. For a
    // picture of 200 by 600 it would be (39 - 100, 533 - 420) = (-61, 113).
    const Vec2 spray(39 - s.width / 2, 533 - 0.7f * s.height);
    Retained<Sprite> rinsed = target;
    gotoPage(3);
    // This drag is done by hand and not with dragTool, because the anchor and the spray have to be
    // examined while the finger is still down. The first move of 30 is what starts the drag.
    const Vec2 grab = grabPoint(10);
    h().touchDown(grab);
    h().step();
    h().touchMove(grab + Vec2(0, 30));
    h().step();
    ASSERT_TRUE(panel()->isDraging());
    EXPECT_EQ(shower->dragTraget()->anchor(), Vec2(0.5f, 0.7f));
    ASSERT_NE(spa->toolEffect(), nullptr);
    EXPECT_EQ(spa->toolEffect()->parent(), shower->dragTraget());
    EXPECT_EQ(spa->toolEffect()->position(), Vec2(39, 533));
    // A short path that starts 30 to the left of the chosen foam and ends on it, so the spray does
    // not reach the foam further along the crown.
    const std::vector<Vec2> sweep = line(foamAt - spray + Vec2(-30, 0), foamAt - spray, 3);
    // Every foam whose box the spray passes over goes; the others stay.
    std::vector<Retained<Sprite>> hit, missed;
    for (Sprite* foam : placed) {
        bool under = false;
        // Sorted before the sweep, while each foam still has its full size and place. Once foam
        // starts to shrink its box would no longer tell whether the spray touched it.
        for (Vec2 p : sweep) under = under || foam->bounds().contains(spa->foamBatch()->toLocal(p + spray));
        (under ? hit : missed).push_back(foam);
    }
    // If the spray covered all the foam, the check that the rest stays would have nothing to look
    // at.
    ASSERT_FALSE(missed.empty());
    for (Vec2 p : sweep) {
        h().touchMove(p);
        h().step();
    }
    EXPECT_TRUE(played("Common:008"));
    h().advanceSeconds(0.3);
    EXPECT_EQ(rinsed->parent(), nullptr) << "shrunk and gone";
    EXPECT_TRUE(spa->doneSteps().count(10));
    h().touchUp(foamAt - spray);
    h().step();
    EXPECT_EQ(shower->dragTraget()->anchor(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(spa->toolEffect(), nullptr);
    EXPECT_FALSE(KVAudio::sound.isPlaying("Common:008")) << "effects stopped";
    // Points so far: shampoo 7 gave 101, shampoo 8 made it 202, shampoo 7 used again added
    // nothing, and the shower makes it 303.
    EXPECT_EQ(score(), 303);
    for (auto& foam : hit) EXPECT_EQ(foam->parent(), nullptr);
    for (auto& foam : missed) EXPECT_EQ(foam->parent(), spa->foamBatch()) << "only the foam under the spray";
    h().advanceSeconds(0.6);

    // A page turn lets the rest of the foam fade away.
    SpriteBatch* batch = spa->foamBatch();
    // The spa lets go of the batch at the page turn, while the node stays on the background until
    // its fade is over. Holding it here lets the test see both moments.
    Retained<SpriteBatch> kept = batch;
    gotoPage(4);
    EXPECT_EQ(spa->foamBatch(), nullptr);
    EXPECT_EQ(spa->probe(), nullptr);
    h().advanceSeconds(0.3);
    EXPECT_EQ(kept->parent(), nullptr) << "removed 0.5 s after the turn";
}

// --- conditioner ---------------------------------------------------------------------------------

TEST_F(SpaTest, ConditionerIsPaintedOnTheHairRinsedAndFadesOnAPageTurn) {
    SpaLayer* spa = stage(768, 1152, Language::English, 2);
    ASSERT_NE(spa, nullptr);
    gotoPage(4);
    h().advanceSeconds(0.6);
    const Vec2 tip(38, 82);
    // A stroke across the crown. The strokes land in the conditioner's own
    // texels around the hair's centre, so pick the place by its texel.
    const Rect hb = hair()->bounds();
    const Size hs = hair()->contentSize();
    // A place in the hair's own texels, 60 below its top edge. The mask, the layer and the picture
    // all use these coordinates, so the same point can be read in each of them.
    const Vec2 mid(hs.width / 2, hs.height - 60);
    // Turns the texel into a world point. The mask is unscaled and centred on the hair, so its
    // corner is the centre minus half the size. For hair of 400 by 600 centred at (500, 700) the
    // corner is (300, 400), the texel is (200, 540) and the point is (500, 940).
    const Vec2 on = spa->background()->toWorld(Vec2(hb.midX(), hb.midY()) - Vec2(hs.width / 2, hs.height / 2) + mid);
    const std::vector<Vec2> stroke = line(on - tip + Vec2(-60, 0), on - tip + Vec2(60, 0), 12);
    dragTool(11, stroke);
    RenderTexture* layer = spa->conditionerLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->parent(), hair());
    EXPECT_EQ(layer->zOrder(), 1);
    EXPECT_EQ(layer->position(), Vec2(hs.width / 2, hs.height / 2));
    ASSERT_NE(spa->conditioner(), nullptr);
    EXPECT_TRUE(spa->conditioner()->textureFile().find("spa_conditi_2.png") != std::string::npos);
    // The mask is applied texel by texel, so a picture of another size would show the conditioner
    // in a different place from where it was painted.
    EXPECT_EQ(spa->conditioner()->contentSize(), hs) << "the art: conditioner and hair of one size";
    RenderTexture* mask = spa->conditionerMask();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->position(), Vec2(hb.midX(), hb.midY()));
    // The mask holds the stroke where it passed and nothing elsewhere.
    EXPECT_GT(textureAlpha(mask, mid), 100);
    EXPECT_EQ(textureAlpha(mask, mid + Vec2(0, -70)), 0) << "nothing painted away from the stroke";
    EXPECT_TRUE(spa->doneSteps().count(11));
    EXPECT_TRUE(played("Common:009"));
    EXPECT_EQ(score(), 101);
    // The layer shows the conditioner exactly where the mask holds paint.
    EXPECT_GT(textureAlpha(layer, mid), 50);
    EXPECT_EQ(textureAlpha(layer, mid + Vec2(0, -70)), 0);
    nextSecond();

    // The second shower erases it.
    ToolSprite* shower = tool(12);
    const Size s = shower->dragTraget()->contentSize();
    const Vec2 spray(39 - s.width / 2, 533 - 0.7f * s.height);
    dragTool(12, line(on - spray + Vec2(-70, 0), on - spray + Vec2(70, 0), 14));
    EXPECT_EQ(textureAlpha(mask, mid), 0) << "rinsed";
    EXPECT_EQ(textureAlpha(layer, mid), 0);
    // The shower of this page credits step 10, the same as the one on page 3, but it scores as a
    // tool of its own.
    EXPECT_TRUE(spa->doneSteps().count(10));
    EXPECT_EQ(score(), 202);
    nextSecond();

    // Paint again; the next page turn fades it out in ten steps 0.05 s apart.
    dragTool(11, stroke);
    ASSERT_EQ(spa->conditionerLayer(), layer) << "the same layer while it exists";
    EXPECT_GT(textureAlpha(layer, mid), 50);
    Retained<RenderTexture> keptLayer = layer;
    // Looks in 0.2 s after the turn, while the fade of 10 * 0.05 = 0.5 s is under way. The 0.4 s
    // further down brings it to 0.6 s, past the end.
    gotoPage(5, 0.2);
    EXPECT_GT(spa->fadeStep(), 0);
    ASSERT_NE(spa->conditionerLayer(), nullptr);
    EXPECT_LT(spa->conditionerMask()->sprite()->opacity(), 255);
    EXPECT_GT(spa->conditionerMask()->sprite()->opacity(), 0);
    h().advanceSeconds(0.4);
    EXPECT_EQ(spa->conditionerLayer(), nullptr);
    EXPECT_EQ(spa->conditionerMask(), nullptr);
    EXPECT_EQ(spa->conditioner(), nullptr);
    // Back at 0, so a later fade would begin at its first step.
    EXPECT_EQ(spa->fadeStep(), 0);
    EXPECT_EQ(keptLayer->parent(), nullptr);
}

// --- the last page ------------------------------------------------------------------------------

TEST_F(SpaTest, TheLastPageShowsHerWholeInTheRobeAndTurningBackReturnsToTheBath) {
    SpaLayer* spa = stage();
    ASSERT_NE(spa, nullptr);
    SpaModel* model = spa->model();
    gotoPage(4);
    EXPECT_EQ(spa->waterMask()->zOrder(), 40);
    gotoPage(5);
    EXPECT_EQ(spa->waterMask()->zOrder(), 20) << "the water behind her";
    // With the stencil back at the bottom nothing is cut at the water line any more, which is what
    // lets her be seen whole.
    EXPECT_EQ(dynamic_cast<PolygonNode*>(spa->clipper()->stencil())->position(), Vec2(0, 0));
    // The hair moves into the model at the turn itself, so it grows together with her from 0.9 to
    // 1.0. In the bath it has to hang outside, or the clipper would cut it at the water line.
    EXPECT_EQ(hair()->parent(), model);
    ASSERT_NE(model->getSpaOrFaceClothes(), nullptr) << "the spa robe";
    h().advanceSeconds(0.6);
    EXPECT_FLOAT_EQ(model->scale(), 1.0f);
    EXPECT_EQ(model->opacity(), 255);
    EXPECT_EQ(hair()->parent(), model);
    EXPECT_EQ(hair()->zOrder(), 500);
    EXPECT_EQ(hair()->position(), Vec2(488.3f, 593));
    EXPECT_FLOAT_EQ(hair()->scale(), 1.0f);

    gotoPage(4, 0.15);
    // Looked at in the middle of the change: the scale is still on its way down from 1.0 to 0.9
    // and the opacity has not come back.
    EXPECT_GT(model->scale(), 0.9f) << "shrinking";
    EXPECT_LT(model->opacity(), 255);
    h().advanceSeconds(0.5);
    EXPECT_FLOAT_EQ(model->scale(), 0.9f);
    EXPECT_EQ(hair()->parent(), spa->background());
    EXPECT_EQ(hair()->zOrder(), 90);
    EXPECT_EQ(model->getSpaOrFaceClothes(), nullptr) << "the robe comes off in the bath";
    EXPECT_EQ(spa->waterMask()->zOrder(), 40);
    EXPECT_EQ(dynamic_cast<PolygonNode*>(spa->clipper()->stencil())->position(), Vec2(0, 350));
}

TEST_F(SpaTest, TheDryerDriesOnlyOverTheHairAndTheStylerOnlyWhenDroppedOnIt) {
    SpaLayer* spa = stage();
    ASSERT_NE(spa, nullptr);
    gotoPage(5);
    h().advanceSeconds(0.6);
    SpaModel* model = spa->model();
    ToolSprite* dryer = tool(13);
    const Size s = dryer->dragTraget()->contentSize();
    const Vec2 mouth(23 - s.width / 2, 499 - 0.7f * s.height);
    const Rect box = hairBox();
    const Vec2 inside(box.midX(), box.midY());
    const Vec2 beside(box.minX() - 40, box.midY());

    // Off the hair: never dries, however long.
    std::vector<Vec2> off;
    // The finger moves 4 up and down in turn because the dryer counts moves, not time. Forty moves
    // are more than the 31 that would dry the hair, so a count of 0 shows that moves beside the
    // hair are left out.
    for (int k = 0; k < 40; ++k) off.push_back(beside - mouth + Vec2(0, float(k % 2 ? 4 : -4)));
    // Pages 3 and 4 on the way washed the hair.
    dragTool(13, off);
    EXPECT_EQ(model->getHairState(), 1);
    EXPECT_EQ(spa->dryerCount(), 0);
    EXPECT_TRUE(played("Common:016"));
    EXPECT_EQ(score(), 0) << "the dryer never scores by being put back";

    // Thirty moves over the hair are not enough; the thirty-first dries it.
    gotoPage(5);
    const Vec2 grab = grabPoint(13);
    h().touchDown(grab);
    h().step();
    h().touchMove(grab + Vec2(0, 30));
    h().step();
    ASSERT_TRUE(panel()->isDraging());
    EXPECT_EQ(dryer->dragTraget()->anchor(), Vec2(0.5f, 0.74f));
    ASSERT_NE(spa->toolEffect(), nullptr);
    EXPECT_EQ(spa->toolEffect()->position(), Vec2(23, 499));
    // The count has to pass 30 before the hair dries, so after this loop it is still washed and
    // the next move changes it. The exact 30 also shows that the move which started the drag was
    // not counted.
    for (int k = 0; k < 30; ++k) {
        h().touchMove(inside - mouth + Vec2(float(k % 2 ? 4 : -4), 0));
        h().step();
    }
    EXPECT_EQ(spa->dryerCount(), 30);
    EXPECT_EQ(model->getHairState(), 1);
    h().touchMove(inside - mouth);
    h().step();
    EXPECT_EQ(model->getHairState(), 2);
    EXPECT_TRUE(spa->doneSteps().count(13));
    EXPECT_EQ(score(), 101);
    h().touchUp(inside - mouth);
    h().step();
    EXPECT_EQ(dryer->dragTraget()->anchor(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(spa->toolEffect(), nullptr);
    EXPECT_FALSE(KVAudio::sound.isPlaying("Common:016"));
    h().advanceSeconds(1.0);
    EXPECT_TRUE(hair()->textureFile().find("spa_hair0_2.png") != std::string::npos);
    EXPECT_EQ(hair()->opacity(), 255);

    // The styling tool dropped beside the hair: nothing.
    dragTool(14, line(grabPoint(14) + Vec2(0, 60), beside, 5));
    // The styling tool is judged by where it is let go, so this drag has to end beside the hair.
    EXPECT_EQ(model->getHairState(), 2);
    EXPECT_EQ(score(), 101);
    EXPECT_FALSE(spa->doneSteps().count(14));
    // Dropped on it: the final style with its sparkle.
    dragTool(14, line(grabPoint(14) + Vec2(0, 60), inside, 5));
    EXPECT_EQ(model->getHairState(), 3);
    EXPECT_TRUE(spa->doneSteps().count(14));
    EXPECT_EQ(score(), 202);
    // The sparkle is looked for among the children of the current hair, by its z-order 9999,
    // because the styled hair is a new sprite and the effect hangs on that one.
    Emitter* sparkle = nullptr;
    for (Node* n : hair()->children())
        if (auto* e = dynamic_cast<Emitter*>(n); e && n->zOrder() == 9999) sparkle = e;
    ASSERT_NE(sparkle, nullptr);
    EXPECT_EQ(sparkle->spread(), Vec2(hair()->contentSize().width, hair()->contentSize().height));
    EXPECT_TRUE(sparkle->removesWhenDone());

    // Once styled, the dryer no longer changes the hair ...
    nextSecond();
    std::vector<Vec2> over;
    for (int k = 0; k < 35; ++k) over.push_back(inside - mouth + Vec2(float(k % 2 ? 4 : -4), 0));
    // 35 moves would be enough to dry washed hair, so an unchanged state 3 comes from the rule and
    // not from too short a drag.
    dragTool(13, over);
    EXPECT_EQ(model->getHairState(), 3);
    // ... while pages 3 and 4 bring back the washed hair.
    gotoPage(4);
    // The state changes with the page turn itself; the new picture needs the fade, so it is
    // checked a second later.
    EXPECT_EQ(model->getHairState(), 1);
    h().advanceSeconds(1.0);
    EXPECT_TRUE(hair()->textureFile().find("spa_hair0_1.png") != std::string::npos);
}

// --- the model -------------------------------------------------------------------------------------

TEST_F(SpaTest, HairStatesChangeByTheirRules) {
    // States are 0 wet, 1 washed, 2 dried and 3 styled. before is played first to reach the
    // starting state, then to is tried. The refusals in the table are a change to the present
    // state and drying styled hair; skipping states, as from 0 to 3, is allowed.
    const struct {
        const char* name;
        std::vector<int> before;
        int to;
        bool changes;
    } cases[] = {
        {"the same state", {}, 0, false},
        {"wet to washed", {}, 1, true},
        {"washed to dried", {1}, 2, true},
        {"dried to styled", {1, 2}, 3, true},
        {"styled hair is not dried again", {1, 2, 3}, 2, false},
        {"styled hair can be washed again", {1, 2, 3}, 1, true},
        {"wet straight to styled", {}, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        // Comes before create() because the model takes its pictures from the entered princess;
        // the file name check below expects number 3.
        DataCenterHander::setEnterModelIdx(3);
        Retained<SpaModel> model = SpaModel::create();
        ASSERT_NE(model.get(), nullptr);
        Scene* scene = Scene::create();
        scene->addChild(model.get());
        h().showScene(scene);
        for (int s : c.before) ASSERT_TRUE(model->spaHairChange(s));
        // Keeps the replaced hair alive through its fade, so that its place can be compared with
        // the new one and its removal seen.
        Retained<Sprite> old = model->getSpaHair();
        const int state = model->getHairState();
        EXPECT_EQ(model->spaHairChange(c.to), c.changes);
        if (c.changes) {
            EXPECT_EQ(model->getHairState(), c.to);
            Sprite* fresh = model->getSpaHair();
            ASSERT_NE(fresh, old.get());
            // The new hair has to take over the old one's parent, place and order at once. The
            // hair hangs on the model or on the background depending on the page, so a fixed
            // parent would be wrong on one of them.
            EXPECT_EQ(fresh->parent(), old->parent());
            EXPECT_EQ(fresh->position(), old->position());
            EXPECT_EQ(fresh->zOrder(), old->zOrder());
            EXPECT_TRUE(fresh->textureFile().find(SpaModel::hairFile(3, c.to)) != std::string::npos);
            h().advanceSeconds(0.85);
            EXPECT_EQ(old->parent(), nullptr) << "the old hair faded out";
            EXPECT_EQ(fresh->opacity(), 255);
        } else {
            EXPECT_EQ(model->getHairState(), state);
            EXPECT_EQ(model->getSpaHair(), old.get());
        }
        scene->removeAllChildren();
        harness_.reset();
    }
}

// --- damaged packs ---------------------------------------------------------------------------------

TEST_F(SpaTest, MissingSpaPicturesAreLoggedAndTheRestOfTheSpaStillWorks) {
    // The pack without the petals, the foam frames, one water colour, the
    // conditioner of princess 0 and her dried hair.
    gt::TempDir pack("spa-pack");
    // Paths relative to the pack, compared as whole strings. Each one disables one thing: the
    // petals of tool 3, the foam, the colour of tool 5, the conditioner of princess 0 and the
    // result of the dryer.
    const std::set<std::string> missing = {"image/petal.ExportJson", "image/spa_foam.plist", "image/spa_water1.png",
                                           "image/spa_conditi_0.png", "image/spa_hair0_2.png"};
    namespace fs = std::filesystem;
    // Mirrors the pack with links to its files and leaves out the missing ones, so the real pack
    // is neither copied nor changed. Folders are made as real folders, because a linked folder
    // would bring the missing files back in.
    for (const auto& entry : fs::recursive_directory_iterator(home_test::packDir())) {
        if (!entry.is_regular_file()) continue;
        const std::string rel = fs::relative(entry.path(), home_test::packDir()).string();
        if (missing.count(rel)) continue;
        const fs::path to = fs::path(pack.path()) / rel;
        fs::create_directories(to.parent_path());
        fs::create_symlink(entry.path(), to);
    }
    SpaLayer* spa = stage(768, 1152, Language::English, 0, pack.path());
    ASSERT_NE(spa, nullptr);
    ASSERT_NE(spa->model(), nullptr);
    EXPECT_EQ(spa->petals(), nullptr);
    EXPECT_TRUE(h().log()->contains("petal.ExportJson"));

    tapTool(3);
    EXPECT_TRUE(spa->doneSteps().empty()) << "no petals, no step";
    tapTool(5);
    EXPECT_EQ(spa->water(), nullptr);
    EXPECT_TRUE(h().log()->contains("spa_water1.png"));
    // Neither the petals nor the missing colour gave points: a tool that could not do its work is
    // not credited.
    EXPECT_EQ(score(), 0);
    tapTool(4);
    ASSERT_NE(spa->water(), nullptr) << "the other colours still work";
    EXPECT_EQ(score(), 101);
    nextSecond();

    gotoPage(3);
    h().advanceSeconds(0.6);
    const Rect box = hairBox();
    const float y = box.maxY() - 50;
    dragTool(7, line(Vec2(box.minX(), y) - Vec2(38, 98), Vec2(box.maxX(), y) - Vec2(38, 98), 40));
    EXPECT_TRUE(foams(spa).empty());
    EXPECT_TRUE(h().log()->contains("spa_foam0.png"));
    EXPECT_FALSE(spa->doneSteps().count(7));

    gotoPage(4);
    h().advanceSeconds(0.6);
    const Vec2 on = onHair();
    // Finger positions for a stroke of the tip, which is (38, 82) from the finger, from 60 left to
    // 60 right of the chosen point: -60 - 38 = -98 and 60 - 38 = 22.
    dragTool(11, line(on - Vec2(98, 82), on + Vec2(22, -82), 10));
    EXPECT_EQ(spa->conditionerLayer(), nullptr);
    EXPECT_TRUE(h().log()->contains("spa_conditi_0.png"));
    EXPECT_FALSE(spa->doneSteps().count(11));

    gotoPage(5);
    h().advanceSeconds(0.6);
    const Size s = tool(13)->dragTraget()->contentSize();
    const Vec2 mouth(23 - s.width / 2, 499 - 0.7f * s.height);
    const Rect dressed = hairBox();
    std::vector<Vec2> over;
    for (int k = 0; k < 35; ++k) over.push_back(Vec2(dressed.midX(), dressed.midY()) - mouth + Vec2(float(k % 2 ? 4 : -4), 0));
    dragTool(13, over);
    // The 35 moves pass the limit, but the change fails with the picture missing, so the state
    // stays at washed and no step is credited.
    EXPECT_EQ(spa->model()->getHairState(), 1) << "the hair cannot dry without its picture";
    EXPECT_TRUE(h().log()->contains("spa_hair0_2.png"));
    EXPECT_FALSE(spa->doneSteps().count(13));
    dragTool(14, line(grabPoint(14) + Vec2(0, 60), Vec2(dressed.midX(), dressed.midY()), 5));
    // Goes straight from washed to styled, which the hair rules allow, so a failed dryer does not
    // block the last tool.
    EXPECT_EQ(spa->model()->getHairState(), 3) << "the styling still works";
}

// --- frame, route and lifetime -------------------------------------------------------------------------

TEST_F(SpaTest, DestructionGivesBackTheFoamFramesAndThePetals) {
    {
        SpaLayer* spa = stage();
        ASSERT_NE(spa, nullptr);
        EXPECT_EQ(ArmatureLibrary::registrations("petal.ExportJson"), 1);
        gotoPage(3);
        h().advanceSeconds(0.6);
        // A single point on the hair is enough: it brings in the foam frames, whose release is
        // then checked.
        dragTool(7, {onHair()});
        EXPECT_NE(FrameCache::instance().frame("spa_foam0.png"), nullptr);
        spa_ = nullptr;
        // An empty scene takes the place of the one that held the spa, and the steps after it give
        // the release time to happen. The local pointer ends with the braces, so it cannot be used
        // after that.
        h().showScene(Scene::create());
        h().step(2);
    }
    // The armature library and the frame cache are shared by the whole game and outlive the spa,
    // so whatever it registered has to be taken back or it would pile up with each visit.
    EXPECT_EQ(ArmatureLibrary::registrations("petal.ExportJson"), 0);
    EXPECT_EQ(FrameCache::instance().frame("spa_foam0.png"), nullptr);
}

TEST_F(SpaTest, FromTheHubThroughEveryStepToAHeartAndBackToTheHub) {
    open();
    DataCenterHander::setEnterModelIdx(0);
    const int heartsBefore = DataCenterHander::getHearts();
    // The hub of princess 0, its room at a remembered place (a return, no pan).
    StartLayer* hub = showHub(roomShowingFirst());
    ASSERT_NE(hub, nullptr);
    tapEntry(hub, 0);
    h().advanceSeconds(2.5);
    // This spa was opened by the game and not by stage(), so it has to be stored here before
    // hair(), hairBox() and onHair() can be used.
    spa_ = bind(h().find<SpaLayer>());
    ASSERT_NE(spa_, nullptr) << "the spa entry opens the spa";
    h().advanceSeconds(1.2);

    SpaLayer* spa = spa_;
    tapTool(0);
    nextSecond();
    tapTool(3);
    nextSecond();
    tapTool(4);
    nextSecond();
    gotoPage(3);
    h().advanceSeconds(0.6);
    const Rect box = hairBox();
    const float y = box.maxY() - 50;
    dragTool(7, line(Vec2(box.minX(), y) - Vec2(38, 98), Vec2(box.maxX(), y) - Vec2(38, 98), 40));
    nextSecond();
    gotoPage(4);
    h().advanceSeconds(0.6);
    const Vec2 on = onHair();
    dragTool(11, line(on - Vec2(98, 82), on + Vec2(22, -82), 10));
    nextSecond();
    // Five of the six steps needed, one tool for each. The styling tool on the last page brings
    // the sixth.
    EXPECT_EQ(spa->doneSteps(), std::set<int>({0, 3, 4, 7, 11}));
    gotoPage(5);
    h().advanceSeconds(0.6);
    const Rect dressed = hairBox();
    dragTool(14, line(grabPoint(14) + Vec2(0, 60), Vec2(dressed.midX(), dressed.midY()), 5));
    EXPECT_EQ(spa->doneSteps().size(), 6u);
    EXPECT_FALSE(spa->isSuccessOver()) << "the sixth heart is still flying";
    EXPECT_EQ(DataCenterHander::getPreAddHearts(), 0);
    // Success is declared when the last heart has landed, not when the step is credited, so the
    // whole flight has to pass first.
    h().advanceSeconds(kHeartFlight + 0.5);
    EXPECT_TRUE(spa->isSuccessOver());
    EXPECT_EQ(DataCenterHander::getPreAddHearts(), 1) << "one heart held for the hub";
    EXPECT_EQ(score(), 101 * 6) << "six tools used";

    h().pressBack();
    h().step();
    auto* loading = h().find<LoadingLayer>();
    ASSERT_NE(loading, nullptr);
    auto* back = dynamic_cast<StartLayer*>(loading->nextLayer());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->miniGameIdx(), 0) << "the hub adds the spa's heart";
    // Cleared before time runs on, because the change to the hub destroys the spa.
    spa_ = nullptr;
    h().advanceSeconds(2.5);
    EXPECT_NE(h().find<StartLayer>(), nullptr);
    EXPECT_EQ(h().find<SpaLayer>(), nullptr);
    // The held heart is moved and not copied: the held count goes from 1 back to 0 while the total
    // goes up by one.
    EXPECT_EQ(DataCenterHander::getPreAddHearts(), 0);
    EXPECT_EQ(DataCenterHander::getHearts(), heartsBefore + 1);
}

// --- screenshots ----------------------------------------------------------------------------------------

TEST_F(SpaTest, ScreenshotsOfTheMainStages) {
    const std::string folder = std::string(TOUR_DIR) + "/spa";
    std::filesystem::create_directories(folder);
    for (Language language : {Language::English, Language::Chinese}) {
        for (const home_test::Frame& f : {home_test::kFrames[0], home_test::kFrames[1]}) {
            const std::string tag = std::string(language == Language::Chinese ? "zh-" : "en-") + f.name;
            SCOPED_TRACE(tag);
            SpaLayer* spa = stage(f.width, f.height, language, 1);
            ASSERT_NE(spa, nullptr);
            tapTool(0);
            tapTool(1);
            tapTool(3);
            tapTool(5);
            h().advanceSeconds(1.2);
            ASSERT_TRUE(h().saveScreenshot(folder + "/bath-" + tag + ".png"));
            Retained<Image> bath = h().screenshot();
            ASSERT_NE(bath.get(), nullptr);

            gotoPage(3);
            h().advanceSeconds(0.6);
            const Rect box = hairBox();
            // Distances below the top of the hair. Four strokes spread foam from the crown down to
            // the lengths, so the picture shows more than a single row.
            for (float down : {50.0f, 110.0f, 250.0f, 330.0f}) {
                const float y = box.maxY() - down;
                dragTool(7, line(Vec2(box.minX(), y) - Vec2(38, 98), Vec2(box.maxX(), y) - Vec2(38, 98), 40));
            }
            EXPECT_GE(foams(spa).size(), 5u);
            ASSERT_TRUE(h().saveScreenshot(folder + "/foam-" + tag + ".png"));

            gotoPage(4);
            h().advanceSeconds(0.6);
            const Rect washed = hairBox();
            for (float down : {40.0f, 90.0f}) {
                const float y = washed.maxY() - down;
                dragTool(11, line(Vec2(washed.minX(), y) - Vec2(38, 82), Vec2(washed.maxX(), y) - Vec2(38, 82), 40));
            }
            // Stops here if the strokes missed the hair, as the screenshot would then show no
            // conditioner and still be saved.
            ASSERT_NE(spa->conditionerLayer(), nullptr);
            ASSERT_TRUE(h().saveScreenshot(folder + "/conditioner-" + tag + ".png"));

            gotoPage(5);
            h().advanceSeconds(1.0);
            const Rect dressed = hairBox();
            dragTool(14, line(grabPoint(14) + Vec2(0, 60), Vec2(dressed.midX(), dressed.midY()), 5));
            h().advanceSeconds(1.0);
            EXPECT_EQ(spa->model()->getHairState(), 3);
            ASSERT_TRUE(h().saveScreenshot(folder + "/last-" + tag + ".png"));
            // Each language and frame starts from a new harness, so nothing from the previous
            // round shows up in its pictures.
            harness_.reset();
        }
    }
}

}  // namespace
