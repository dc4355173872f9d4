// The activity frame: the factory's index table, the gauge and its flying
// hearts, step and tool credits, completion, the next-activity button, the
// gold display, the way home, the Back key, the photo, the banner and what the
// frame gives back when it is destroyed. On the real asset pack, with the
// activity placeholder (or a three-step activity) as the running screen.
#include "ActivityFixture.h"

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ActivityPlaceholder.h"
#include "activities/MiniGameBase.h"
#include "activities/MiniGameController.h"
#include "app/InfoDialog.h"
#include "app/LoadingLayer.h"
#include "core/Value.h"
#include "panels/MainMenu.h"
#include "panels/ShareMenu.h"
#include "progression/StartLayer.h"
#include "scene/ColorLayer.h"
#include "scene/Emitter.h"
#include "scene/GlyphLabel.h"
#include "scene/Menu.h"
#include "scene/RenderTexture.h"
#include "render/Image.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "scene/TextLabel.h"
#include "services/Notifications.h"

using namespace eng;
using home_test::effectIdOf;

namespace {

// An activity that completes after three steps and credits nothing by itself.
class ThreeStepActivity : public MiniGameBase {
public:
    // The total of 3 sets the gauge's scale: one new step moves it by a third, and the activity
    // completes once progress reaches 3.
    bool init() override { return initWithTotalNums(3); }
    const char* typeName() const override { return "ThreeStepActivity"; }
};

// A stand-in for the tools panel's gold alert, known to the frame by its type name.
class GoldAlertStandIn : public Layer {
public:
    static GoldAlertStandIn* create() { return createObject<GoldAlertStandIn>(); }
    const char* typeName() const override { return "GoldAlert"; }
};

// Tests hand stage() a layer that is constructed and has its index set, and showScreen() then
// initialises it, autoreleases it and puts it in a new scene. The pointers they get back are plain
// ones: the scene owns the layer, so they must not be used once the scene has changed or the
// harness has been reset.
class ActivityFrameTest : public gt::ActivityTest {
protected:
    // `layer` (constructed only, index set) initialised as the curtain does and
    // made the running scene's only screen, for princess 0.
    MiniGameBase* stage(MiniGameBase* layer, int width = 768, int height = 1152,
                        Language language = Language::English) {
        // Opens a window only when there is none, so a test that has called open() itself keeps
        // its own size and language and the three arguments here are ignored.
        if (!harness_) open(width, height, language);
        // Chosen before showScreen() because that call runs init(), which must already find
        // princess 0 entered.
        DataCenterHander::setEnterModelIdx(0);
        if (!layer) return nullptr;
        // A settle time of 0 steps a single frame, so tests time the animations from the start.
        // The last argument makes the layer take the Back key, which the Back and photo tests
        // press.
        showScreen(layer, 0, true);
        return layer;
    }
    // The frame on its own: a placeholder activity with the given index, made as
    // the factory makes activities (constructed, index stored, not initialised).
    MiniGameBase* stageActivity(MiniGameIdxType idx) {
        // The index has to be stored before stage(), since stage() runs init(). The construction's
        // reference passes to showScreen(), which autoreleases the layer.
        MiniGameBase* layer = new ActivityPlaceholder();
        layer->setMiniGameIdx(idx);
        return stage(layer);
    }
    MiniGameBase* stageThreeSteps(MiniGameIdxType idx = 0) {
        auto* layer = new ThreeStepActivity();
        layer->setMiniGameIdx(idx);
        return stage(layer);
    }

    // The flying hearts now on the screen.
    std::vector<Sprite*> hearts(MiniGameBase* layer) {
        std::vector<Sprite*> out;
        // A heart is recognised only by being a sprite directly under the layer at kHeartZ;
        // another sprite added at that z-order would be counted as well.
        for (Node* child : layer->children())
            if (auto* s = dynamic_cast<Sprite*>(child); s && s->zOrder() == MiniGameBase::kHeartZ) out.push_back(s);
        return out;
    }

    // Credits a step and lets its heart fly all the way in.
    void creditAndLand(MiniGameBase* layer, int step) {
        layer->addProgress(step);
        // The 0.4 s on top of the flight leaves time for what happens on arrival, such as the
        // gauge rising, the heart removing itself and completion. It also outlasts the one-second
        // guard, so a following step is not dropped.
        h().advanceSeconds(kHeartFlight + 0.4);
    }

    // Counts direct children at exactly this z-order. An emitter nested deeper, such as the
    // sparkle inside a heart, is not included.
    static size_t emittersAt(Node* parent, int z) {
        size_t n = 0;
        for (Node* child : parent->children())
            if (dynamic_cast<Emitter*>(child) && child->zOrder() == z) ++n;
        return n;
    }

    // Null while no screen change is under way, which is how the tests check that a key press did
    // not lead anywhere.
    LoadingLayer* loading() { return h().find<LoadingLayer>(); }
};

// The caller owns what the factory returns: a layer with one reference, no children and its index
// already stored. Initialising it is left to the code that shows it.
TEST_F(ActivityFrameTest, FactoryMakesEveryIndexConstructedOnlyAndNothingElse) {
    open();
    for (MiniGameIdxType i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        MiniGameBase* layer = MiniGameController::miniGameLayer(i);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getMiniGameIdx(), i);
        EXPECT_EQ(layer->childCount(), 0u) << "not initialised by the factory";
        EXPECT_EQ(layer->refCount(), 1) << "the construction's reference, not autoreleased";
        // Drops the only reference, which destroys a layer that was never initialised, so the
        // destructor has to cope with that state too.
        layer->release();
    }
    // The values sit just below the table, just above it and far beyond it; each gives null rather
    // than a default activity.
    for (MiniGameIdxType bad : {-1, 7, 100}) EXPECT_EQ(MiniGameController::miniGameLayer(bad), nullptr) << bad;

    // The order is a ring: the last index, 6, leads back to 0, so there is no final activity
    // without a successor.
    const struct {
        MiniGameIdxType from, to;
    } next[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 0}};
    for (const auto& c : next) EXPECT_EQ(MiniGameController::getNextMiniGameIdx(c.from), c.to) << c.from;
}

TEST_F(ActivityFrameTest, PlaceholderShowsTheFrameAtEveryFrameAndLanguage) {
    for (Language language : {Language::English, Language::Chinese}) {
        for (const home_test::Frame& f : home_test::kFrames) {
            SCOPED_TRACE(std::string(f.name) + (language == Language::Chinese ? " Chinese" : " English"));
            open(f.width, f.height, language);
            auto* layer = dynamic_cast<ActivityPlaceholder*>(stageActivity(5));
            ASSERT_NE(layer, nullptr);
            Director& d = Director::instance();
            const Vec2 origin = d.visibleOrigin();
            const Size visible = d.visibleSize();

            // The placeholder needs a single step, so in the tests below one addProgress(1) is
            // enough to complete it.
            EXPECT_FLOAT_EQ(layer->total(), 1);
            ASSERT_NE(layer->nameLabel(), nullptr);
            EXPECT_EQ(layer->nameLabel()->string(), language == Language::Chinese ? "美甲" : "Nails");
            EXPECT_EQ(worldOf(layer->nameLabel()), centre());
            EXPECT_EQ(layer->photoSubject(), layer->background());

            ASSERT_NE(layer->mainMenu(), nullptr);
            EXPECT_EQ(layer->mainMenu()->zOrder(), MiniGameBase::kMainMenuZ);
            EXPECT_EQ(layer->mainMenu()->getDelegate(), static_cast<MainMenuDelegate*>(layer));
            EXPECT_NE(layer->mainMenu()->cameraButton(), nullptr);
            EXPECT_NE(layer->mainMenu()->homeButton(), nullptr);

            Sprite* gauge = layer->progressBackground();
            ASSERT_NE(gauge, nullptr);
            EXPECT_EQ(gauge->zOrder(), MiniGameBase::kGaugeZ);
            const Size g = gauge->contentSize();
            // The gauge's position is its centre, so half its size is added to reach the edge.
            // With a visible width of 768 and an origin of 0, the right edge must lie at 753.
            EXPECT_FLOAT_EQ(gauge->x() + g.width / 2, origin.x + visible.width - 15) << "15 from the right edge";
            EXPECT_FLOAT_EQ(gauge->y() + g.height / 2, origin.y + visible.height - 15) << "15 from the top";
            ASSERT_NE(layer->progressGlow(), nullptr);
            EXPECT_EQ(layer->progressGlow()->position(), Vec2(80, 126));
            EXPECT_EQ(layer->progressGlow()->opacity(), 0);
            EXPECT_EQ(layer->progressGlow()->zOrder(), -10);
            Sprite* bar = layer->progressBar();
            ASSERT_NE(bar, nullptr);
            // 54 is the bar's height inside the clip at no progress. Filling raises it by up to
            // 71, so a full gauge has it at 125.
            EXPECT_FLOAT_EQ(bar->y(), 54) << "empty";
            auto* clip = bar->parent();
            ASSERT_NE(clip, nullptr);
            EXPECT_STREQ(clip->typeName(), "ClippingNode");
            EXPECT_EQ(clip->parent(), gauge);
            EXPECT_EQ(clip->zOrder(), -1);

            // The bar cycles through its eight frames, 0.1 s each.
            std::vector<Texture*> seen;
            // A texture is noted only when it differs from the one before, so the vector counts
            // changes. Nine samples can give nine entries, the last being the first frame come
            // round again; asking for at least eight allows two neighbouring samples to fall on
            // the same frame.
            for (int i = 0; i < 9; ++i) {
                if (seen.empty() || seen.back() != bar->texture()) seen.push_back(bar->texture());
                h().advanceSeconds(0.1);
            }
            EXPECT_GE(seen.size(), 8u);
            EXPECT_EQ(layer->goldDisplay(), nullptr) << "shown only when the activity asks";
            EXPECT_EQ(layer->nextButtonMenu(), nullptr);
            // Ends this window, so the next size and language start with a fresh one and nothing
            // staged here carries over.
            harness_.reset();
        }
    }
}

// The guard is timed from the last accepted step: the one tried at 0.5 s is dropped, and at 0.5 +
// 0.55 = 1.05 s a step counts again.
TEST_F(ActivityFrameTest, AStepWithinASecondOfTheLastIsDropped) {
    MiniGameBase* layer = stageThreeSteps();
    ASSERT_NE(layer, nullptr);
    layer->addProgress(1);
    EXPECT_FLOAT_EQ(layer->progress(), 1.0f);
    EXPECT_FALSE(layer->canAddProgress());
    h().advanceSeconds(0.5);
    layer->addProgress(2);
    EXPECT_FLOAT_EQ(layer->progress(), 1.0f) << "0.5 s after the first: dropped";
    // A dropped step must not be remembered as done. If it were, crediting step 2 again below
    // would count as a repeat and add only a tenth, giving 1.1 instead of 2.0.
    EXPECT_EQ(layer->doneSteps().count(2), 0u);
    EXPECT_EQ(hearts(layer).size(), 1u) << "no heart for a dropped step";
    h().advanceSeconds(0.55);
    EXPECT_TRUE(layer->canAddProgress());
    layer->addProgress(2);
    EXPECT_FLOAT_EQ(layer->progress(), 2.0f);
}

TEST_F(ActivityFrameTest, RepeatedStepsCreditATenthAndTheGaugeStopsFull) {
    MiniGameBase* layer = stageThreeSteps();
    ASSERT_NE(layer, nullptr);
    Sprite* bar = layer->progressBar();
    ASSERT_NE(bar, nullptr);
    // A new step adds 1 and sends a heart of scale 0.9; a repeated one adds 0.1 and sends a
    // smaller heart of 0.6. The second row is the repeat, which is why the last step ends at 3.1
    // and not 3, past the total but still completing the activity.
    const struct {
        int step;
        float progress;
        float scale;
        bool completed;
    } steps[] = {{1, 1.0f, 0.9f, false}, {1, 1.1f, 0.6f, false}, {2, 2.1f, 0.9f, false}, {3, 3.1f, 0.9f, true}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.progress);
        layer->addProgress(s.step);
        EXPECT_NEAR(layer->progress(), s.progress, 1e-5);
        std::vector<Sprite*> flying = hearts(layer);
        // Exactly one, because the previous round waited until its own heart had landed and gone.
        ASSERT_EQ(flying.size(), 1u);
        EXPECT_FLOAT_EQ(flying[0]->scale(), s.scale);
        EXPECT_EQ(flying[0]->opacity(), 0) << "starts invisible";
        const Vec2 start = flying[0]->position();
        // The start is scattered around the centre, so only its limits are checked: 100 to either
        // side and 50 up or down.
        EXPECT_LE(std::fabs(start.x - centre().x), 100);
        EXPECT_LE(std::fabs(start.y - centre().y), 50);
        EXPECT_NE(h().find<Emitter>(flying[0]), nullptr) << "the heart's sparkle";
        EXPECT_FALSE(layer->isSuccessOver()) << "completed only when the heart has arrived";
        h().advanceSeconds(kHeartFlight + 0.4);
        EXPECT_TRUE(hearts(layer).empty()) << "the heart removes itself";
        EXPECT_EQ(layer->isSuccessOver(), s.completed);
        // The bar follows progress divided by the total, capped at 1. After the repeat, 1.1 / 3 of
        // 71 puts it at about 80.03; after the last step 3.1 / 3 is cut to 1 and it stops at 125.
        EXPECT_NEAR(bar->y(), 54 + 71 * std::min(s.progress / 3, 1.0f), 1e-3);
    }
    EXPECT_FLOAT_EQ(bar->y(), 125);
    // Completing stores one heart with the data centre instead of adding it here; the way home
    // later reads it to tell the hub which activity earned it.
    EXPECT_EQ(DataCenterHander::getPreAddHearts(), 1) << "one heart held for the hub";
    EXPECT_TRUE(played("Common:006"));

    // Completed: no more credits, the gauge stays full, the heart burst repeats every 3 s.
    layer->addProgress(4);
    EXPECT_NEAR(layer->progress(), 3.1f, 1e-5);
    EXPECT_TRUE(hearts(layer).empty());
    // The repeating burst is a timer on the layer itself, so it can be looked up by layer and
    // method without waiting for a burst to appear.
    EXPECT_TRUE(Scheduler::instance().hasTimer(layer, &MiniGameBase::enableHeartEffect));
    EXPECT_FLOAT_EQ(bar->y(), 125);
}

TEST_F(ActivityFrameTest, TheHeartFliesToTheGaugeAndTheGlowBlinksTwice) {
    MiniGameBase* layer = stageThreeSteps();
    ASSERT_NE(layer, nullptr);
    // Kept from before the step: a new play of the sound changes the id recorded under this name,
    // so a differing id afterwards shows that it was played in between.
    const int sound = effectIdOf("Common:020");
    layer->addProgress(1);
    Sprite* heart = hearts(layer).at(0);
    // The first two stages of the flight take 0.5 s and 0.7 s; the extra 0.05 s looks just after
    // the second has ended.
    h().advanceSeconds(0.5 + 0.7 + 0.05);
    EXPECT_NE(effectIdOf("Common:020"), sound) << "the heart's sound when it has dropped";
    EXPECT_EQ(heart->opacity(), 255);
    EXPECT_NEAR(heart->y(), centre().y - 300, 30) << "dropped 300 below the centre, hopping";
    // The remaining stages take 1.0, 0.5 and 0.8 s. Taking off the 0.05 s already spent and adding
    // 0.02 s reads the heart at 3.52 s, just after it arrives. It is not read again later, because
    // a landed heart removes itself and the pointer would dangle.
    h().advanceSeconds(1.0 + 0.5 + 0.8 - 0.05 + 0.02);
    EXPECT_NEAR(heart->x(), layer->progressBackground()->x(), 1e-3);
    EXPECT_NEAR(heart->y(), layer->progressBackground()->y() + 35, 1e-3);
    h().advanceSeconds(0.5);
    // The glow: in 0.25 s, out 0.25 s, twice.
    Sprite* glow = layer->progressGlow();
    std::vector<int> samples;
    // Eight samples of 0.125 s cover one second, the length of two blinks of 0.5 s.
    for (int i = 0; i < 8; ++i) {
        h().advanceSeconds(0.125);
        samples.push_back(glow->opacity());
    }
    int peaks = 0;
    // The first and last samples have no neighbour on one side and are left out. A peak must rise
    // above the sample before it but may equal the one after, so a top that spans two equal
    // samples is counted once. The limit of 200 ignores small ripples.
    for (size_t i = 1; i + 1 < samples.size(); ++i)
        if (samples[i] > samples[i - 1] && samples[i] >= samples[i + 1] && samples[i] > 200) ++peaks;
    EXPECT_EQ(peaks, 2) << "glow blinks twice";
    h().advanceSeconds(0.3);
    EXPECT_EQ(glow->opacity(), 0);
}

TEST_F(ActivityFrameTest, CompletionSparklesOnTheNextButtonAndRepeatsTheHeartBurst) {
    MiniGameBase* layer = stageActivity(0);
    ASSERT_NE(layer, nullptr);
    Director& d = Director::instance();
    // The position passed to nextMiniGameVisible() is the button's top-right corner, not its
    // centre, hence the half size taken off in the check below.
    const Vec2 corner = d.visibleOrigin() + Vec2(d.visibleSize().width - 15, d.visibleSize().height - 300);
    layer->nextMiniGameVisible(true, corner);
    Menu* menu = layer->nextButtonMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->zOrder(), MiniGameBase::kNextButtonZ);
    // With the menu at the origin, the button's position inside it is also its position in the
    // layer.
    EXPECT_EQ(menu->position(), Vec2(0, 0));
    Node* button = menu->childWithTag(MiniGameBase::kNextButtonTag);
    ASSERT_NE(button, nullptr);
    EXPECT_STREQ(button->typeName(), "EffectMenuItemSprite");
    EXPECT_EQ(button->position(), corner - Vec2(button->contentSize().width / 2, button->contentSize().height / 2));
    // Hiding and showing again act on the menu that already exists, so the button keeps its tag
    // and its effects, and the pointers taken above stay valid.
    layer->nextMiniGameVisible(false, Vec2(1, 1));
    EXPECT_FALSE(menu->isVisible());
    layer->nextMiniGameVisible(true, Vec2(1, 1));
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(layer->nextButtonMenu(), menu) << "created once";

    layer->addProgress(1);
    // Stops 0.1 s after the landing, while the first burst is still 0.4 s away, so that the gauge
    // can be seen without one.
    h().advanceSeconds(kHeartFlight + 0.1);
    ASSERT_TRUE(layer->isSuccessOver());
    EXPECT_EQ(emittersAt(button, 100), 1u) << "sparkle on the next button";
    // The burst on the gauge: first 0.5 s after completion, then every 3 s.
    Sprite* gauge = layer->progressBackground();
    EXPECT_EQ(emittersAt(gauge, 6), 0u);
    h().advanceSeconds(0.5);
    EXPECT_EQ(emittersAt(gauge, 6), 1u) << "the first burst, 0.5 s after the heart";
    // This reaches 3.6 s after the landing, and the second burst is due at 3.5 s. At least one
    // emitter is asked for, since one from the first burst may still be on the gauge.
    h().advanceSeconds(3.0);
    EXPECT_GE(emittersAt(gauge, 6), 1u) << "the next one, 3 s later";
    EXPECT_TRUE(Scheduler::instance().hasTimer(layer, &MiniGameBase::enableHeartEffect));
}

// In activity 0 a free tool is worth 101 and a gold one 196; other activities multiply that.
// Dress-up gives 101 x 2.5 = 252.5, cut to 252, and wing design gives 196 x 3.5 = 686. A tool used
// again replaces its earlier credit, so free then gold ends at 686 and not at the sum.
TEST_F(ActivityFrameTest, ToolScoresCountTheLastCreditOfEachTool) {
    // A lock of 0 is a free tool and 3 a gold one. With noScore set, the use counts as nothing and
    // also cancels what the same tool had earned before.
    struct Use {
        int tool;
        ToolLockedFlag lock;
        bool noScore;
    };
    const struct Case {
        const char* name;
        MiniGameIdxType activity;
        std::vector<Use> uses;
        int score;
    } cases[] = {
        {"spa, same tool twice", 0, {{1, 0, false}, {1, 0, false}}, 101},
        {"spa, two tools", 0, {{1, 0, false}, {2, 0, false}}, 202},
        {"spa, gold tool", 0, {{4, 3, false}}, 196},
        {"spa, no-score takes the points back", 0, {{1, 0, false}, {1, 0, true}}, 0},
        {"hairdo x3", 2, {{0, 0, false}}, 303},
        {"dress-up x2.5 truncated", 4, {{0, 0, false}}, 252},
        {"nails x2", 5, {{0, 0, false}}, 202},
        {"wing design gold x3.5", 6, {{0, 3, false}}, 686},
        {"wing design free then gold", 6, {{0, 0, false}, {0, 3, false}}, 686},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataCenterHander::setEnterModelIdx(0);
        // Clears what is stored for the entered princess, so the index must be set first. Without
        // it, points of an earlier case for the same activity could remain in getScore().
        DataCenterHander::deleteCurrentEnterModelInfo();
        MiniGameBase* layer = stageActivity(c.activity);
        ASSERT_NE(layer, nullptr);
        for (const Use& u : c.uses) layer->addScore(u.tool, u.lock, u.noScore);
        EXPECT_EQ(DataCenterHander::getScore(c.activity), c.score);
        // The set folds repeated uses together: tool 1 used twice must leave one entry, tools 1
        // and 2 must leave two.
        std::set<int> tools;
        for (const Use& u : c.uses) tools.insert(u.tool);
        EXPECT_EQ(layer->toolScores().size(), tools.size()) << "one entry per tool";
    }
}

// With a held heart the hub is given this activity's index, 3, and no advert is requested. Without
// one it gets -1 and the host receives one advert call.
TEST_F(ActivityFrameTest, GoingHomeTakesTheHeldHeartToTheHub) {
    const struct {
        const char* name;
        bool held;
        MiniGameIdxType hub;
        bool advert;
    } cases[] = {{"with a held heart", true, 3, false}, {"without", false, -1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        MiniGameBase* layer = stageActivity(3);
        ASSERT_NE(layer, nullptr);
        if (c.held) {
            creditAndLand(layer, 1);  // completing holds the heart
            ASSERT_EQ(DataCenterHander::getPreAddHearts(), 1);
        }
        // The host's count runs on across calls, so the tests compare it with its value just
        // before the action.
        const size_t adverts = host_->count(31);
        layer->callBackForHome();
        LoadingLayer* curtain = loading();
        ASSERT_NE(curtain, nullptr);
        EXPECT_TRUE(curtain->showsBanner());
        auto* hub = dynamic_cast<StartLayer*>(curtain->nextLayer());
        ASSERT_NE(hub, nullptr);
        EXPECT_EQ(hub->miniGameIdx(), c.hub);
        EXPECT_EQ(host_->count(31) - adverts, c.advert ? 1u : 0u);
        // The first call has already started the change. The curtain stays on screen for a while,
        // so a second press in that time must not add another one.
        layer->callBackForHome();
        EXPECT_EQ(h().findAll([](Node* n) { return dynamic_cast<LoadingLayer*>(n) != nullptr; }).size(), 1u)
            << "a second press starts no second change";
        h().advanceSeconds(2.0);
        EXPECT_NE(h().find<StartLayer>(), nullptr);
        EXPECT_EQ(h().find<MiniGameBase>(), nullptr);
        // The screens go first and the process state after them, so neither the held heart nor
        // anything else stored in this round reaches the case that expects none.
        harness_.reset();
        DataCenterHander::resetProcessState();
    }
}

TEST_F(ActivityFrameTest, TheNextButtonLeadsToTheNextActivity) {
    // One index from the middle of the ring and the last one, where (6 + 1) % 7 must lead back to
    // 0.
    for (MiniGameIdxType from : {2, 6}) {
        SCOPED_TRACE(from);
        open();
        MiniGameBase* layer = stageActivity(from);
        ASSERT_NE(layer, nullptr);
        layer->nextMiniGameVisible(true, centre() + Vec2(200, 200));
        Node* button = layer->nextButtonMenu()->childWithTag(MiniGameBase::kNextButtonTag);
        const size_t adverts = host_->count(31);
        const int click = effectIdOf("Common:button02");
        // A real touch on the button, not a direct call, so the menu's hit test and its link to
        // the frame are covered as well.
        h().tap(worldOf(button));
        h().step(2);
        LoadingLayer* curtain = loading();
        ASSERT_NE(curtain, nullptr);
        EXPECT_TRUE(curtain->showsBanner());
        auto* next = dynamic_cast<MiniGameBase*>(curtain->nextLayer());
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->getMiniGameIdx(), (from + 1) % 7);
        EXPECT_EQ(host_->count(31) - adverts, 1u);
        EXPECT_NE(effectIdOf("Common:button02"), click) << "the button's click";
        // Long enough for the curtain to finish. The only activity then left to find is the new
        // one, which its index confirms.
        h().advanceSeconds(2.0);
        auto* shown = h().find<MiniGameBase>();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->getMiniGameIdx(), (from + 1) % 7);
        harness_.reset();
    }
}

// An open dialog keeps the Back key for itself. The frame must recognise one by its type name, by
// its node name, and also when it hangs on the corner menu instead of on the activity.
TEST_F(ActivityFrameTest, BackGoesHomeUnlessADialogIsOpen) {
    enum Blocker { kNone, kShareMenu, kGoldAlertType, kGoldAlertName, kInfoDialog };
    const struct {
        const char* name;
        Blocker blocker;
    } cases[] = {{"nothing open", kNone},
                 {"share menu", kShareMenu},
                 {"gold alert", kGoldAlertType},
                 {"node named GoldAlert", kGoldAlertName},
                 {"information dialog on the corner menu", kInfoDialog}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        MiniGameBase* layer = stageActivity(1);
        ASSERT_NE(layer, nullptr);
        switch (c.blocker) {
            case kNone: break;
            case kShareMenu:
                layer->callBackForCamera();
                ASSERT_NE(h().find<ShareMenu>(layer), nullptr);
                break;
            case kGoldAlertType: layer->addChild(GoldAlertStandIn::create(), 777); break;
            case kGoldAlertName: {
                // A plain layer whose type name says nothing, so only the node name can identify
                // it here.
                Layer* alert = Layer::create();
                alert->setName("GoldAlert");
                layer->addChild(alert, 777);
                break;
            }
            // Added below the main menu, so looking through the activity's direct children alone
            // would not find it.
            case kInfoDialog: layer->mainMenu()->addChild(InfoDialog::create(), 100); break;
        }
        h().step();
        const int click = effectIdOf("Common:button02");
        h().pressBack();
        h().step();
        if (c.blocker == kNone) {
            ASSERT_NE(loading(), nullptr) << "home through the curtain";
            EXPECT_NE(dynamic_cast<StartLayer*>(loading()->nextLayer()), nullptr);
            EXPECT_NE(effectIdOf("Common:button02"), click);
        } else {
            EXPECT_EQ(loading(), nullptr) << "the dialog has the key";
            // The absence of a curtain is not enough: the frame must not have marked itself as
            // leaving either, or later presses for home would be ignored.
            EXPECT_FALSE(layer->isLeaving());
        }
        harness_.reset();
    }
}

TEST_F(ActivityFrameTest, ThePhotoHidesTheFrameAndTheShareMenuBringsItBack) {
    MiniGameBase* layer = stageActivity(4);
    ASSERT_NE(layer, nullptr);
    // The gold display and the next button exist only once asked for. Both are shown first so that
    // hiding and restoring them can be checked.
    layer->goldVisible(true);
    layer->nextMiniGameVisible(true, centre());
    layer->callBackForCamera();
    EXPECT_FALSE(layer->mainMenu()->isVisible());
    EXPECT_FALSE(layer->progressBackground()->isVisible());
    EXPECT_FALSE(layer->goldDisplay()->isVisible());
    EXPECT_FALSE(layer->nextButtonMenu()->isVisible());
    auto* share = h().find<ShareMenu>(layer);
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(share->parent(), layer);
    EXPECT_EQ(share->zOrder(), MiniGameBase::kShareMenuZ);
    EXPECT_EQ(share->getDelegate(), static_cast<ShareMenuDelegate*>(layer));
    EXPECT_TRUE(share->getShowBannerOnClose());
    Sprite* photo = share->sharedImage();
    ASSERT_NE(photo, nullptr);
    EXPECT_TRUE(photo->isFlippedV());
    ASSERT_NE(photo->texture(), nullptr);
    EXPECT_TRUE(photo->texture()->isSmooth());
    const Size visible = Director::instance().visibleSize();
    // The photo covers the visible area at one pixel per unit, whatever the window's own size.
    EXPECT_EQ(photo->texture()->pixelWidth(), int(visible.width));
    EXPECT_EQ(photo->texture()->pixelHeight(), int(visible.height));

    // Back closes the share menu only; the frame comes back.
    h().step();
    h().pressBack();
    h().advanceSeconds(0.3);
    EXPECT_EQ(h().find<ShareMenu>(), nullptr);
    // The press that closed the share menu must not also reach the activity beneath it, which
    // would have gone home.
    EXPECT_EQ(loading(), nullptr);
    EXPECT_TRUE(layer->mainMenu()->isVisible());
    EXPECT_TRUE(layer->progressBackground()->isVisible());
    EXPECT_TRUE(layer->goldDisplay()->isVisible());
    EXPECT_TRUE(layer->nextButtonMenu()->isVisible());
}

TEST_F(ActivityFrameTest, ThePhotoShowsTheSubjectWithoutTheFrame) {
    MiniGameBase* layer = stageActivity(0);
    ASSERT_NE(layer, nullptr);
    layer->callBackForCamera();
    auto* share = h().find<ShareMenu>(layer);
    ASSERT_NE(share, nullptr);
    // Read the photo back: the placeholder's ground everywhere the label is not,
    // and no gauge in the top-right corner.
    RenderTexture* probe = RenderTexture::create(share->sharedImage()->texture()->pixelWidth(),
                                                 share->sharedImage()->texture()->pixelHeight());
    ASSERT_NE(probe, nullptr);
    Sprite* copy = Sprite::createWithTexture(share->sharedImage()->texture());
    copy->setAnchor(0, 0);
    // Cleared to fully transparent, so the opaque pixel checked at the end can only come from the
    // photo itself.
    probe->beginCleared(0, 0, 0, 0);
    copy->visit(Affine::identity());
    probe->end();
    Retained<Image> img = probe->readImage(true);
    ASSERT_TRUE(img);
    // The two samples are compared with each other instead of with a fixed colour, so the test
    // holds if the placeholder's ground is given another one.
    const Color4B corner = img->pixel(img->width() - 60, 60);
    const Color4B ground = img->pixel(20, img->height() - 20);
    EXPECT_EQ(corner.r, ground.r);
    EXPECT_EQ(corner.g, ground.g);
    EXPECT_EQ(corner.b, ground.b) << "the gauge is not in the photo";
    EXPECT_EQ(ground.a, 255);
}

TEST_F(ActivityFrameTest, GoldDisplayFollowsTheBalance) {
    MiniGameBase* layer = stageActivity(6);
    ASSERT_NE(layer, nullptr);
    // The argument is a change, not a new balance. It is made before the display exists, so the
    // label has to read the current balance when it is created; the later -20 then takes 120 to
    // 100.
    ASSERT_TRUE(DataCenterHander::fluctuationGoldCoins(120));
    layer->goldVisible(false);
    EXPECT_EQ(layer->goldDisplay(), nullptr) << "hiding creates nothing";
    layer->goldVisible(true);
    Sprite* gold = layer->goldDisplay();
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->zOrder(), MiniGameBase::kGoldZ);
    Director& d = Director::instance();
    EXPECT_FLOAT_EQ(gold->x(), d.visibleOrigin().x + d.visibleSize().width / 2);
    EXPECT_FLOAT_EQ(gold->y() + gold->contentSize().height / 2, d.visibleOrigin().y + d.visibleSize().height - 15);
    GlyphLabel* label = layer->goldLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->position(), Vec2(90, 16));
    EXPECT_EQ(label->string(), "120");
    ASSERT_TRUE(DataCenterHander::fluctuationGoldCoins(-20));
    EXPECT_EQ(label->string(), "100") << "registered with the data centre";
    layer->goldVisible(false);
    EXPECT_FALSE(gold->isVisible());
    // Shows the sprite made earlier again, so the label registered with the data centre stays the
    // same one.
    layer->goldVisible(true);
    EXPECT_EQ(layer->goldDisplay(), gold);
}

TEST_F(ActivityFrameTest, BannerNotificationMovesTheTopRow) {
    // Set before the activity is staged, and getBannerHeight() below works from this answer.
    host_->setAnswer(102, "{768,90}");
    MiniGameBase* layer = stageActivity(2);
    ASSERT_NE(layer, nullptr);
    layer->goldVisible(true);
    // The places of the gauge and the gold with no banner; the expected positions below are
    // measured down from these.
    const Vec2 gauge = layer->gaugePosition(0), gold = layer->goldPosition(0);
    ASSERT_EQ(layer->progressBackground()->position(), gauge);
    const float banner = JNICommon::getBannerHeight();
    ASSERT_GT(banner, 0);

    auto post = [](Object* value) { Notifications::instance().post(JNICommon::kBannerNotification, value); };
    Retained<Integer> shown = newValue<Integer>(1), hidden = newValue<Integer>(2), other = newValue<Integer>(7);
    // Reads like the value for a shown banner but is not an Integer, so the frame has to check the
    // object's type before using it.
    Retained<String> text = newValue<String>("1");
    // The order matters. The three ignored values come while the banner is shown, so unchanged
    // means still shifted down, and a frame that wrongly went back to 0 would be caught. Real
    // shifts are never negative, which leaves -1 free as the mark for unchanged.
    const struct {
        const char* name;
        Object* value;
        float expectedShift;  // -1: unchanged from before
    } cases[] = {{"shown", shown.get(), banner}, {"other value", other.get(), -1}, {"a text", text.get(), -1},
                 {"no object", nullptr, -1},     {"hidden", hidden.get(), 0},    {"shown again", shown.get(), banner}};
    float current = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        post(c.value);
        const float shift = c.expectedShift < 0 ? current : c.expectedShift;
        EXPECT_EQ(layer->progressBackground()->position(), gauge - Vec2(0, shift));
        EXPECT_EQ(layer->goldDisplay()->position(), gold - Vec2(0, shift));
        EXPECT_EQ(layer->mainMenu()->menu()->position(), Vec2(0, -shift));
        current = shift;
    }
}

TEST_F(ActivityFrameTest, AMalformedBannerSizeLeavesTheTopRowInPlace) {
    MiniGameBase* layer = stageActivity(2);
    ASSERT_NE(layer, nullptr);
    layer->goldVisible(true);
    const Vec2 gauge = layer->gaugePosition(0), gold = layer->goldPosition(0);
    Retained<Integer> shown = newValue<Integer>(1);
    // The same activity takes the answers one after another, so a shift wrongly accepted from any
    // of them shows up in its own round.
    for (const std::string& answer : gt::malformedAdvertSizes()) {
        // Two of the answers hold 200 KB of digits; the trace keeps only their start so that a
        // failure stays readable.
        SCOPED_TRACE(answer.substr(0, 32));
        host_->setAnswer(102, answer);
        Notifications::instance().post(JNICommon::kBannerNotification, shown.get());
        EXPECT_EQ(layer->progressBackground()->position(), gauge);
        EXPECT_EQ(layer->goldDisplay()->position(), gold);
        EXPECT_EQ(layer->mainMenu()->menu()->position(), Vec2(0, 0));
    }
}

TEST_F(ActivityFrameTest, DestructionUnregistersTheLabelSavesTheLooksAndStopsObserving) {
    MiniGameBase* layer = stageActivity(0);
    ASSERT_NE(layer, nullptr);
    layer->goldVisible(true);
    layer->addScore(3, 0, false);
    const std::string file = DataCenterHander::getModelInfosFilePath();
    // Removed so that finding the file again at the end proves that destroying the activity wrote
    // it.
    std::filesystem::remove(file);
    const size_t observers = Notifications::instance().observerCount(JNICommon::kBannerNotification);
    // The extra reference keeps the label alive after its activity is gone, so its text can still
    // be read at the end.
    Retained<GlyphLabel> label = layer->goldLabel();
    ASSERT_TRUE(label);
    ASSERT_TRUE(DataCenterHander::fluctuationGoldCoins(7));
    ASSERT_EQ(label->string(), "7") << "registered while the activity lives";
    // Takes away the scene's reference; the steps that follow let the destruction finish. The
    // layer pointer must not be used from here on.
    layer->removeFromParent();
    h().step(2);
    EXPECT_TRUE(gt::exists(file)) << "the looks are written";
    EXPECT_NE(gt::readFile(file).find("cmgScore_0"), std::string::npos);
    EXPECT_EQ(Notifications::instance().observerCount(JNICommon::kBannerNotification), observers - 1);
    // The label is no longer registered: a gold change does not reach it.
    EXPECT_TRUE(DataCenterHander::fluctuationGoldCoins(5));
    // Asks for an update of the registered label explicitly. The balance is now 7 + 5 = 12, so a
    // label still on the register would stop reading 7.
    DataCenterHander::updateGoldLabBFV();
    EXPECT_EQ(label->string(), "7");
}

}  // namespace
