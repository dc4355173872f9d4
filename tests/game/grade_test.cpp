// The grading after the prom: the card with its stars, bars, total and fans,
// the reward paid on confirm with the coin animation and the way to the hub,
// the way back to the prom, the refusal of a second hand-over, and the fresh
// start of the princess's next visit. The grading sits on a plain layer in the
// scene, at z-order 555, as the results screen puts it.
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/LoadingLayer.h"
#include "audio/Audio.h"
#include "core/Random.h"
#include "home_fixture.h"
#include "model/ModelChangePoint.h"
#include "progression/GradeLayer.h"
#include "progression/PromLayer.h"
#include "progression/StartLayer.h"
#include "render/Image.h"
#include "scene/Emitter.h"
#include "scene/GlyphLabel.h"
#include "scene/Menu.h"
#include "scene/ProgressSprite.h"
#include "scene/Sprite.h"
#include "scene/TextLabel.h"
#include "services/Plist.h"

using namespace eng;
using home_test::effectIdOf;

namespace {

// Two different princesses are needed: one finishes her grading, and the other has a saved look
// that must survive when the first one's record is cleared.
constexpr int kPrincess = 2;
constexpr int kOtherPrincess = 1;
// The recording host files each platform call under an action number. Tests compare the counts of
// these three to see whether the banner was shown or hidden and whether an advert was requested.
constexpr int kShowBannerAction = 12;
constexpr int kHideBannerAction = 13;
constexpr int kInterstitialAction = 31;
// Step counts in the tests are frames at 60 per second, so 0.2 s is 12 steps and 0.5 s is 30.
constexpr double kFrame = 1.0 / 60;

using Scores = std::array<int, DataCenterHander::kMiniGameCount>;
// Entry i is the maximum of activity i, the score at which its bar stands at 100 percent. The sum
// is 22000, which gives a reward of 220.
const Scores kAllMax = {2000, 2000, 4000, 4000, 3000, 4000, 3000};

// Stands in for the results screen: a plain layer under the grading that
// counts the touches reaching it at the screens' priority.
class ResultsStand : public Layer {
public:
    int touches = 0;
    bool init() override {
        if (!Layer::init()) return false;
        // The grading listens at -138 and swallows touches, so with the grading on top this layer
        // at 15 is expected to hear nothing.
        setTouchOptions(15, true);
        setTouchActive(true);
        return true;
    }
    bool onTouchDown(Touch*) override {
        ++touches;
        return true;
    }
    const char* typeName() const override { return "ResultsStand"; }
};

// Effect starts of a sound file since the recording began.
size_t plays(const Audio::Recording& rec, const std::string& file) {
    size_t n = 0;
    // Matching on part of the name lets callers pass "starShow" or "Common_023" without a folder
    // or extension.
    for (const AudioEvent& e : rec.events())
        if (e.kind == AudioEvent::Kind::EffectPlay && e.file.find(file) != std::string::npos) ++n;
    return n;
}

// Builds the key of a princess's record in the model-info dictionary, both in memory and in its
// file: princess 2 gives "emInfoKey_2".
std::string recordKey(int princess) { return "emInfoKey_" + std::to_string(princess); }

// Shared steps of the tests. The order matters: prepare() first, because it wipes everything, then
// gold, hearts, looks and scores, then show() or showSettled(), because the grading reads the
// scores as it is built. Tests that loop over cases call prepare() again for each one.
class GradeTest : public home_test::ScreenTest {
protected:
    // A harness on the asset pack with the princess chosen; nothing shown yet.
    void prepare(Language language = Language::English, int width = 768, int height = 1152,
                 const std::string& assetRoot = home_test::packDir()) {
        // A new process on a new device: nothing of an earlier case is left.
        harness_.reset();
        gt::resetGameProcess();
        // Emptied for each case, so that an absolute count such as 1u for adverts holds in every
        // round of a loop.
        host_->clearRecords();
        open(width, height, language, assetRoot);
        DataCenterHander::setEnterModelIdx(kPrincess);
        // Both pointed into the scene of the harness just thrown away, so they must not outlive
        // it.
        results_ = nullptr;
        grade_ = nullptr;
    }
    // The scores are added to the chosen princess's record, not assigned. The totals therefore
    // come out right only on the empty record that prepare() leaves. A zero entry makes no call at
    // all, which keeps that activity in the state of one that was never played.
    static void setScores(const Scores& scores) {
        for (int i = 0; i < DataCenterHander::kMiniGameCount; ++i)
            if (scores[size_t(i)] != 0) DataCenterHander::addScoreAndSave(i, scores[size_t(i)]);
    }
    // The results stand-in as the running scene with the grading on it.
    GradeLayer* show(int stars) {
        // The scene is already running when the grading is added, so its opening animation starts
        // at the next step. The scene tree owns both layers, and the members are plain pointers
        // into it. A failed create() is passed on as null for the test to assert on.
        Scene* scene = Scene::create();
        results_ = createObject<ResultsStand>();
        scene->addChild(results_);
        h().showScene(scene);
        grade_ = GradeLayer::create(stars);
        if (grade_) results_->addChild(grade_, GradeLayer::kZOrder);
        return grade_;
    }
    // The grading opened and settled at scale 1.
    GradeLayer* showSettled(int stars) {
        // The opening scale lasts 0.2 s, so 0.3 s is enough to finish it, and the first star has
        // not begun to turn yet (it waits 0.5 s). Taps need the settled layer, because at a scale
        // above 1 the buttons are still moving.
        GradeLayer* g = show(stars);
        h().advanceSeconds(0.3);
        return g;
    }
    // A node's position is given in its parent's space, so the parent does the conversion. A node
    // without a parent is taken to be in world space already.
    static Vec2 onScreen(const Node* n) { return n->parent() ? n->parent()->toWorld(n->position()) : n->position(); }
    // A tap on a node's centre (down, up: two frames).
    void tap(const Node* n) { h().tap(onScreen(n)); }
    LoadingLayer* loading() const { return h_const().find<LoadingLayer>(); }
    // Counts the curtains over the whole tree, where loading() returns a single one. That is what
    // lets a test notice a second hand-over running beside the first.
    size_t loadingCount() const {
        return h_const().findAll([](Node* n) { return dynamic_cast<LoadingLayer*>(n) != nullptr; }).size();
    }
    const Harness& h_const() const { return *harness_; }
    // A saved look for a princess, written to the file.
    static void saveLook(int princess, int clothe) {
        // The data centre writes to whichever princess is entered, so she is switched for the
        // writes and switched back afterwards. The switch back comes before the assertion, so a
        // failed save does not leave the wrong princess chosen for the rest of the test.
        const int keep = DataCenterHander::getEnterModelIdx();
        DataCenterHander::setEnterModelIdx(princess);
        DataCenterHander::saveModelChange(MCP_CLOTHE, DataCenterHander::convertIntToCCString(clothe));
        DataCenterHander::saveModelChange(MCP_HAIR_BACK, DataCenterHander::convertIntToCCString(2));
        DataCenterHander::saveModelChange(MCP_LIP_BRUSH, String::create("lip_canvas.png"));
        DataCenterHander::setEnterModelIdx(keep);
        // A fatal assertion leaves just this helper, not the calling test, which goes on with its
        // next line. It also requires the helper to return void.
        ASSERT_TRUE(DataCenterHander::saveModelInfosDic());
    }
    // Hearts are kept in the preferences under keys of their own, outside the princess's record.
    // This is why they can outlast the clearing of that record on confirm.
    static void setHearts(int princess, int hearts, int need) {
        Prefs::shared().setInt("heart_nums_byRvt_model" + std::to_string(princess), hearts);
        Prefs::shared().setInt("needHearts_byRvt_model" + std::to_string(princess), need);
        Prefs::shared().flush();
    }

    ResultsStand* results_ = nullptr;
    // Not an owning pointer. The grading removes itself after a hand-over, so a test that looks at
    // it later has to hold it with Retained.
    GradeLayer* grade_ = nullptr;
};

// --- opening --------------------------------------------------------------------

TEST_F(GradeTest, OpensOverTheResultsWithItsCardGoldAndButtons) {
    prepare();
    ASSERT_TRUE(DataCenterHander::fluctuationGoldCoins(345));
    // The banner is put up first, so that the hide recorded below is a real change from shown to
    // hidden.
    JNICommon::showBanner();
    ASSERT_EQ(host_->count(kShowBannerAction), 1u);
    // A new play of a sound changes its effect id. Tests take the id before an action and expect a
    // different one after it.
    const int popup = effectIdOf("Common:popup");

    GradeLayer* g = show(2);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->parent(), results_);
    EXPECT_EQ(g->zOrder(), 555);
    EXPECT_EQ(g->color(), Color3B(0, 0, 0));
    EXPECT_EQ(g->opacity(), 180);
    EXPECT_EQ(g->touchPriority(), -138);
    EXPECT_TRUE(g->touchSwallows());
    EXPECT_TRUE(g->isTouchActive());
    EXPECT_NE(effectIdOf("Common:popup"), popup);
    EXPECT_EQ(host_->count(kHideBannerAction), 1u) << "the banner is hidden";
    EXPECT_FALSE(JNICommon::isBannerShown());
    EXPECT_FALSE(g->isGobackBusy());
    EXPECT_FALSE(g->isConfirmBusy());

    // From 1.1 to 1.0 in 0.2 s.
    EXPECT_FLOAT_EQ(g->scale(), 1.1f);
    // Six frames are half of the 0.2 s, and the scale moves evenly, so it stands half way between
    // 1.1 and 1.0.
    h().step(6);
    EXPECT_NEAR(g->scale(), 1.05f, 0.002f);
    h().step(6);
    EXPECT_FLOAT_EQ(g->scale(), 1.0f);

    const Director& d = Director::instance();
    const Vec2 origin = d.visibleOrigin();
    const Size visible = d.visibleSize();

    Sprite* badge = g->goldBadge();
    ASSERT_NE(badge, nullptr);
    // Compares the bare file name, whatever folder the picture came from. If there is no slash,
    // rfind() gives npos, npos + 1 wraps to 0, and the whole string is compared.
    EXPECT_EQ(badge->textureFile().substr(badge->textureFile().rfind('/') + 1), "mngb_gold.png");
    EXPECT_EQ(badge->parent(), g);
    EXPECT_EQ(badge->zOrder(), 10);
    EXPECT_FLOAT_EQ(badge->x(), origin.x + visible.width / 2);
    // The badge is placed by its centre: in the middle of the visible width, with its top edge 15
    // below the visible top. Using the visible area and not the design size keeps it on screen on
    // tall phones.
    EXPECT_FLOAT_EQ(badge->y(), origin.y + visible.height - 15 - badge->contentSize().height / 2);
    GlyphLabel* gold = g->goldLabel();
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->parent(), badge);
    EXPECT_EQ(gold->zOrder(), 1);
    EXPECT_EQ(gold->position(), Vec2(90, 16));
    EXPECT_EQ(gold->string(), "345");
    EXPECT_NE(gold->font()->name().find("numbers.fnt"), std::string::npos);
    // Registered with the data centre: a change of the balance reaches it.
    ASSERT_TRUE(DataCenterHander::fluctuationGoldCoins(5));
    EXPECT_EQ(gold->string(), "350");

    Sprite* panel = g->panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(h().findByTexture("grade_bg.png", g), panel);
    EXPECT_EQ(panel->parent(), g);
    EXPECT_EQ(panel->zOrder(), 0);
    // The card's centre sits 60 above the middle of the visible area.
    EXPECT_EQ(panel->position(), origin + Vec2(visible.width / 2, visible.height / 2) + Vec2(0, 60));

    struct Button {
        EffectMenuItemSprite* item;
        const char* picture;
        // Distance from the card's horizontal middle. The two values are not mirror images of each
        // other, so each button has its own.
        float dx;
    };
    const float half = panel->contentSize().width / 2;
    for (const Button& b : {Button{g->gobackButton(), "grade_goback_btn.png", -127},
                            Button{g->confirmButton(), "grade_confirm_btn.png", 122}}) {
        SCOPED_TRACE(b.picture);
        ASSERT_NE(b.item, nullptr);
        auto* menu = dynamic_cast<Menu*>(b.item->parent());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->parent(), panel);
        EXPECT_EQ(menu->position(), Vec2(0, 0));
        EXPECT_EQ(menu->priority(), -138);
        EXPECT_EQ(menu->zOrder(), 1);
        EXPECT_EQ(h().findByTexture(b.picture, b.item), b.item->normalImage());
        EXPECT_EQ(b.item->position(), Vec2(half + b.dx, 6));
        EXPECT_TRUE(b.item->scaleEffect());
        // The button ignores a second press within 0.4 s. Tests that want a second press to reach
        // the handler wait 0.5 s first.
        EXPECT_DOUBLE_EQ(b.item->minInterval(), 0.4);
        // The button is silent because the handlers play the sounds: "Common:023" on confirm and
        // "Common:close" when the grading leaves.
        EXPECT_FALSE(b.item->soundOn());
    }
}

// Covers three star counts in two languages. The title picture depends on both, while the two
// captions and their places depend on the language alone.
TEST_F(GradeTest, TitleAndCaptionsSitAtTheirPlacesInEachLanguage) {
    struct Case {
        Language language;
        int stars;
        const char* title;
        Vec2 titleAt;  // x < 0: the card's horizontal middle
        const char* total;
        Vec2 totalAt;
        const char* fans;
        Vec2 fansAt;
    };
    const Case cases[] = {
        {Language::English, 1, "grade_txt_0.png", {-1, 456}, "grade_total_score.png", {142, 86}, "grade_fans.png", {425, 86}},
        {Language::English, 2, "grade_txt_1.png", {347, 458}, "grade_total_score.png", {142, 86}, "grade_fans.png", {425, 86}},
        {Language::English, 3, "grade_txt_2.png", {348, 453}, "grade_total_score.png", {142, 86}, "grade_fans.png", {425, 86}},
        {Language::Chinese, 1, "grade_txt_0_cn.png", {356, 458}, "grade_total_score_cn.png", {146, 86}, "grade_fans_cn.png", {428, 86}},
        {Language::Chinese, 2, "grade_txt_1_cn.png", {352, 457}, "grade_total_score_cn.png", {146, 86}, "grade_fans_cn.png", {428, 86}},
        {Language::Chinese, 3, "grade_txt_2_cn.png", {346, 455}, "grade_total_score_cn.png", {146, 86}, "grade_fans_cn.png", {428, 86}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title));
        prepare(c.language);
        GradeLayer* g = show(c.stars);
        ASSERT_NE(g, nullptr);
        Sprite* panel = g->panel();
        ASSERT_NE(panel, nullptr);
        // The middle can be worked out only now, because it depends on the width of the loaded
        // card picture.
        const Vec2 titleAt = c.titleAt.x < 0 ? Vec2(panel->contentSize().width / 2, c.titleAt.y) : c.titleAt;
        struct Item {
            Sprite* sprite;
            const char* picture;
            Vec2 at;
        };
        for (const Item& item : {Item{g->title(), c.title, titleAt}, Item{g->totalCaption(), c.total, c.totalAt},
                                 Item{g->fansCaption(), c.fans, c.fansAt}}) {
            SCOPED_TRACE(item.picture);
            ASSERT_NE(item.sprite, nullptr);
            // Looking the picture up in the tree and comparing pointers shows that the accessor
            // returns the very node that displays this picture.
            EXPECT_EQ(h().findByTexture(std::string("image/") + item.picture, panel), item.sprite);
            EXPECT_EQ(item.sprite->parent(), panel);
            EXPECT_EQ(item.sprite->zOrder(), 1);
            EXPECT_EQ(item.sprite->position(), item.at);
        }
    }
}

// --- stars ------------------------------------------------------------------------

TEST_F(GradeTest, StarsSpinInOneAfterAnotherWithTheirSound) {
    struct Star {
        const char* picture;
        Vec2 at;
        int z;
        int startFrame;  // the wait, in frames
    };
    // The waits are 0.5, 1.0 and 1.5 s. A spin lasts 30 frames, so each star sets off just as the
    // one before it lands. The z-orders rise from left to right, so a later star lies over an
    // earlier one.
    const Star all[] = {{"grade_star_0.png", {241, 514}, 8, 30},
                        {"grade_star_1.png", {347, 539}, 9, 60},
                        {"grade_star_2.png", {453, 514}, 10, 90}};
    for (int stars = 1; stars <= 3; ++stars) {
        SCOPED_TRACE(std::to_string(stars) + " stars");
        prepare();
        // Recording starts before the grading is shown, so no star sound can slip by unheard.
        Audio::Recording rec;
        GradeLayer* g = show(stars);
        ASSERT_NE(g, nullptr);
        Sprite* panel = g->panel();

        // The glow behind the card.
        auto* glow = dynamic_cast<Emitter*>(h().findFirst(
            [](Node* n) { return dynamic_cast<Emitter*>(n) != nullptr; }, panel));
        ASSERT_NE(glow, nullptr);
        EXPECT_EQ(glow->parent(), panel);
        EXPECT_EQ(glow->zOrder(), -1);
        EXPECT_TRUE(glow->removesWhenDone());
        EXPECT_EQ(glow->position(), Vec2(panel->contentSize().width / 2, panel->contentSize().height / 2));

        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(all[i].picture);
            Sprite* s = g->star(i);
            // A star that was not earned is not created at all, as opposed to being hidden: the
            // accessor gives null and its picture is nowhere under the grading.
            if (i >= stars) {
                EXPECT_EQ(s, nullptr);
                EXPECT_EQ(h().findByTexture(all[i].picture, g), nullptr);
                continue;
            }
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(h().findByTexture(all[i].picture, panel), s);
            EXPECT_EQ(s->parent(), panel);
            EXPECT_EQ(s->position(), all[i].at);
            EXPECT_EQ(s->zOrder(), all[i].z);
            EXPECT_FLOAT_EQ(s->scale(), 0.0f);
        }

        // Frame by frame: each star waits, then spins 1080 degrees while it
        // grows to full size in 0.5 s, and sounds when it lands.
        std::vector<int> soundFrames;
        size_t heard = 0;
        // The last possible landing is at frame 120 (90 + 30). The remaining 30 frames would
        // reveal a sound that comes late or once too often.
        for (int f = 1; f <= 150; ++f) {
            h().step();
            const size_t now = plays(rec, "starShow");
            if (now > heard) soundFrames.push_back(f);
            heard = now;
            for (int i = 0; i < stars; ++i) {
                Sprite* s = g->star(i);
                // Frames since this star began to turn. The second star starts at 60, so at frame
                // 75 t is 15: half size and 540 degrees. From frame 90 on it must stay at full
                // size and 1080 degrees, which is three whole turns and leaves it upright.
                const int t = f - all[i].startFrame;
                if (t <= 0) {
                    EXPECT_NEAR(s->scale(), 0.0f, 1e-6f) << "frame " << f;
                } else if (t == 15) {
                    EXPECT_NEAR(s->scale(), 0.5f, 1e-3f) << "frame " << f;
                    EXPECT_NEAR(s->rotation(), 540.0f, 0.5f) << "frame " << f;
                } else if (t >= 30) {
                    EXPECT_FLOAT_EQ(s->scale(), 1.0f) << "frame " << f;
                    EXPECT_FLOAT_EQ(s->rotation(), 1080.0f) << "frame " << f;
                }
            }
        }
        std::vector<int> expected;
        // For three stars this gives 60, 90 and 120.
        for (int i = 0; i < stars; ++i) expected.push_back(all[i].startFrame + 30);
        EXPECT_EQ(soundFrames, expected) << "one star sound as each star lands (1.0, 1.5, 2.0 s)";
    }
}

// --- bars, total and fans ---------------------------------------------------------

TEST_F(GradeTest, EachBarFillsToItsActivitysShareOfTheMaximum) {
    struct Bar {
        // Chosen against the maxima in kAllMax: 1000 of 2000 is 50 percent, 1 of 4000 is 0.025,
        // and 3999 of 4000 is 99.975. The two extreme values show that the share is not rounded to
        // whole percents.
        int score;
        Vec2 at;
        float percent;
    };
    // Face care never played: an empty bar.
    const Bar bars[DataCenterHander::kMiniGameCount] = {
        {1000, {408.5f, 282.5f}, 50},  {0, {188, 144}, 0},       {4000, {141, 270.5f}, 100},
        {1, {276.5f, 282.5f}, 0.025f}, {1500, {334.5f, 147.7f}, 50}, {3999, {482.5f, 144}, 99.975f},
        {3000, {541.5f, 270.5f}, 100},
    };
    prepare();
    Scores scores{};
    for (int i = 0; i < DataCenterHander::kMiniGameCount; ++i) scores[size_t(i)] = bars[i].score;
    setScores(scores);
    GradeLayer* g = show(1);
    ASSERT_NE(g, nullptr);
    for (int i = 0; i < DataCenterHander::kMiniGameCount; ++i) {
        SCOPED_TRACE("activity " + std::to_string(i));
        ProgressSprite* bar = g->progressBar(i);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->parent(), g->panel());
        EXPECT_EQ(bar->zOrder(), 1);
        EXPECT_EQ(bar->tag(), 0);
        EXPECT_EQ(bar->position(), bars[i].at);
        EXPECT_EQ(bar->kind(), ProgressSprite::Kind::Bar);
        // A midpoint at the left and a bar rate of (1, 0) make the bar grow in width from its left
        // edge while its height stays full.
        EXPECT_EQ(bar->midpoint(), Vec2(0, 0));
        EXPECT_EQ(bar->barRate(), Vec2(1, 0));
        ASSERT_NE(bar->sprite(), nullptr);
        EXPECT_NE(bar->sprite()->textureFile().find("grade_progress.png"), std::string::npos);
        // No frame has run since show(), so every bar still stands at its starting value.
        EXPECT_FLOAT_EQ(bar->percent(), 0.0f);
    }
    // The fill takes 0.5 s at an even pace, so after 15 frames each bar shows half of its final
    // percentage.
    h().step(15);
    for (int i = 0; i < DataCenterHander::kMiniGameCount; ++i)
        EXPECT_NEAR(g->progressBar(i)->percent(), bars[i].percent / 2, 0.01f) << "activity " << i << " half way";
    h().step(15);
    for (int i = 0; i < DataCenterHander::kMiniGameCount; ++i) {
        ProgressSprite* bar = g->progressBar(i);
        EXPECT_NEAR(bar->percent(), bars[i].percent, 1e-4f) << "activity " << i;
        // Filled from the left edge over the full height.
        const std::vector<Vec2> shown = bar->shownOutline();
        // A bar at 0 percent has no outline, so there are no points to measure and the edge checks
        // are skipped.
        if (bars[i].percent == 0) {
            EXPECT_TRUE(shown.empty()) << "activity " << i << " shows an empty bar";
            continue;
        }
        ASSERT_FALSE(shown.empty());
        // The outline runs from 0 to 1 across the bar. The search starts from the opposite ends,
        // so that the points found replace both values. For 1500 of 3000 the right edge must come
        // out at 0.5.
        float minX = 1, maxX = 0;
        for (Vec2 p : shown) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
        }
        EXPECT_FLOAT_EQ(minX, 0.0f) << "activity " << i;
        EXPECT_NEAR(maxX, bars[i].percent / 100, 1e-4f) << "activity " << i;
    }
    // Another half second passes, so a fill that started late on the empty bar would show.
    h().step(30);
    EXPECT_FLOAT_EQ(g->progressBar(1)->percent(), 0.0f) << "the never-played activity stays empty";
}

// The reward is a hundredth of the total, rounded down: 199 gives 1 and 99 gives 0. The case with
// 49 and 50 checks that the total is summed over the activities. The empty case pins both numbers
// to zero.
TEST_F(GradeTest, TotalAndFansComeFromTheScores) {
    struct Case {
        const char* name;
        Scores scores;
        int total;
        int reward;
    };
    const Case cases[] = {
        {"all at their maximum", kAllMax, 22000, 220},
        {"199", {199, 0, 0, 0, 0, 0, 0}, 199, 1},
        {"99 over two activities", {0, 0, 0, 0, 0, 49, 50}, 99, 0},
        {"never played", {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepare();
        setScores(c.scores);
        GradeLayer* g = show(3);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->totalScore(), c.total);
        EXPECT_EQ(g->reward(), c.reward);
        TextLabel* total = g->totalLabel();
        TextLabel* fans = g->fansLabel();
        ASSERT_NE(total, nullptr);
        ASSERT_NE(fans, nullptr);
        EXPECT_EQ(total->string(), std::to_string(c.total));
        // The fans are drawn at random, so the label is compared with the number the grading holds
        // and not with a fixed one.
        EXPECT_EQ(fans->string(), std::to_string(g->fans()));
        for (TextLabel* label : {total, fans}) {
            EXPECT_EQ(label->parent(), g->panel());
            EXPECT_EQ(label->zOrder(), 1);
            EXPECT_EQ(label->fontName(), "ec.ttf");
            // A size of 13 is scaled from a height of 640 to the design height of 1152, which
            // gives 23.4.
            EXPECT_FLOAT_EQ(label->fontSize(), 13 * 1152.0f / 640);
        }
        EXPECT_EQ(total->position(), Vec2(231, 87));
        EXPECT_EQ(fans->position(), Vec2(511, 87));
        // The bounds use whole-number division: for a total of 199 the fans must lie from 99 to
        // 298. For a total of 0 both bounds are 0, so the fans must be 0 too.
        EXPECT_GE(g->fans(), c.total / 2);
        EXPECT_LE(g->fans(), c.total * 3 / 2);
    }
}

TEST_F(GradeTest, FansSpreadBetweenHalfAndOneAndAHalfTimesTheTotal) {
    // Seeded draws: the same seeds give the same fans, and over many seeds the
    // fans cover the range rather than sitting at one value. The sound
    // controller seeds the generator at its first play (the first grading's
    // popup sound); from then on the seeds set here decide.
    prepare();
    setScores(kAllMax);
    // Shown just for its popup sound, which uses up the generator's one-time seeding. Without it,
    // that seeding would overwrite the first seed set in the loop.
    show(1);
    // Starting values outside the expected range, so that the first draw replaces both.
    int low = 1 << 30, high = 0;
    std::vector<int> first;
    // The first pass notes the fans for each seed, and the second must get the same numbers again.
    for (int pass = 0; pass < 2; ++pass) {
        for (long seed = 1; seed <= 60; ++seed) {
            // Must come directly before create(), which draws the fans. The grading need not be
            // put in a scene for that.
            rnd::seed48(seed);
            Retained<GradeLayer> g(GradeLayer::create(1));
            ASSERT_TRUE(g);
            const int fans = g->fans();
            // The total is 22000, so the range runs from 11000, included, up to 33000, excluded.
            EXPECT_GE(fans, 11000) << "seed " << seed;
            EXPECT_LT(fans, 33000) << "seed " << seed;
            low = std::min(low, fans);
            high = std::max(high, fans);
            if (pass == 0) {
                first.push_back(fans);
            } else {
                // Seeds start at 1 and the vector at 0, hence the shift by one.
                EXPECT_EQ(fans, first[size_t(seed - 1)]) << "seed " << seed;
            }
        }
    }
    // Out of 60 draws, at least one must fall in the lowest 3000 of the 22000-wide range and one
    // in the highest 3000. A constant or a narrow spread fails here.
    EXPECT_LT(low, 14000);
    EXPECT_GT(high, 30000);
}

// --- confirm ------------------------------------------------------------------------

TEST_F(GradeTest, ConfirmPaysAHundredthOfTheTotalAndClearsOnlyThisPrincess) {
    struct Case {
        const char* name;
        Scores scores;
        int total;
        int reward;
    };
    const Case cases[] = {
        {"199 pays 1", {199, 0, 0, 0, 0, 0, 0}, 199, 1},
        {"99 pays nothing", {0, 0, 0, 99, 0, 0, 0}, 99, 0},
        {"all at their maximum pay 220", kAllMax, 22000, 220},
        {"200 pays 2", {100, 100, 0, 0, 0, 0, 0}, 200, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepare();
        // Starting with 17 coins shows that the reward is added to the balance and does not
        // replace it: with a reward of 1 the result is 18.
        ASSERT_TRUE(DataCenterHander::fluctuationGoldCoins(17));
        setHearts(kPrincess, 1, 2);
        // Both princesses get a saved look, with different clothes, so that clearing the wrong
        // record or the whole dictionary is noticed.
        saveLook(kOtherPrincess, 5);
        saveLook(kPrincess, 7);
        setScores(c.scores);
        ASSERT_TRUE(DataCenterHander::saveModelInfosDic());
        const int sound = effectIdOf("Common:023");

        GradeLayer* g = showSettled(2);
        ASSERT_NE(g, nullptr);
        tap(g->confirmButton());
        EXPECT_TRUE(g->isConfirmBusy());
        EXPECT_NE(effectIdOf("Common:023"), sound);
        // The payment is made within the press itself, before the coin animation, and is in the
        // preferences at once. An app closed during the animation has therefore already paid.
        EXPECT_EQ(DataCenterHander::getGoldCoins(), 17 + c.reward);
        EXPECT_EQ(Prefs::shared().getInt("goldCoins_nums_byRvt"), 17 + c.reward);

        // The record is gone in memory and in the file; the other princess keeps hers.
        EXPECT_FALSE(DataCenterHander::shareModelInfosDic()->has(recordKey(kPrincess)));
        // Read back from disk, because an in-memory dictionary without the record does not prove
        // that the file was rewritten.
        Retained<Dictionary> file = Plist::readDict(DataCenterHander::getModelInfosFilePath());
        ASSERT_TRUE(file);
        EXPECT_FALSE(file->has(recordKey(kPrincess)));
        Dictionary* other = file->dictFor(recordKey(kOtherPrincess));
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(other->stringFor("modCaePoint_" + std::to_string(MCP_CLOTHE)), "5");
        for (int i = 0; i < DataCenterHander::kMiniGameCount; ++i) EXPECT_EQ(DataCenterHander::getScore(i), 0);
        // The hearts must still read 1 of 2, because confirming clears the princess's record but
        // not her progress towards the prom.
        EXPECT_EQ(DataCenterHander::getHearts(), 1);
        EXPECT_EQ(DataCenterHander::getNeedHeartsForCanJoinProm(), 2);

        // What the card shows stays as it was.
        EXPECT_EQ(g->totalScore(), c.total);
        EXPECT_EQ(g->totalLabel()->string(), std::to_string(c.total));
    }
}

// Follows the 300 frames from confirm to hand-over, then the closing and the curtain. The score of
// 1234 pays 12, so the balance goes from 40 to 52.
TEST_F(GradeTest, RewardAnimationRunsFiveSecondsThenTheHubFollows) {
    prepare();
    ASSERT_TRUE(DataCenterHander::fluctuationGoldCoins(40));
    setScores({1234, 0, 0, 0, 0, 0, 0});
    GradeLayer* g = showSettled(3);
    ASSERT_NE(g, nullptr);
    // The grading takes itself out of the tree after the hand-over. This reference keeps it alive
    // for the checks that follow.
    Retained<GradeLayer> keep(g);
    const Director& d = Director::instance();
    const Vec2 top = d.visibleOrigin() + Vec2(d.visibleSize().width / 2, d.visibleSize().height);
    // Counts taken beforehand, so that the later checks measure just what the hand-over adds.
    const size_t interstitials = host_->count(kInterstitialAction);
    const size_t banners = host_->count(kShowBannerAction);
    const int close = effectIdOf("Common:close");

    // The handler is called directly, because a tap takes two frames and would shift the frame
    // numbers below.
    g->callBackForConfirmBtn(g->confirmButton());
    EXPECT_EQ(DataCenterHander::getGoldCoins(), 52);
    EXPECT_EQ(g->goldLabel()->string(), "40") << "the balance at the top waits for the coin";

    // The z-order tells the coin shower apart from the glow, which is also an emitter under the
    // grading but sits on the card at -1.
    auto* shower = dynamic_cast<Emitter*>(h().findFirst(
        [](Node* n) { return dynamic_cast<Emitter*>(n) && n->zOrder() == 555; }, g));
    ASSERT_NE(shower, nullptr);
    EXPECT_EQ(shower->parent(), g);
    EXPECT_EQ(shower->position(), top);
    EXPECT_TRUE(shower->removesWhenDone());

    Sprite* coin = g->coin();
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(h().findByTexture("cionDown.png", g), coin);
    EXPECT_EQ(coin->parent(), g);
    EXPECT_EQ(coin->zOrder(), 444);
    EXPECT_EQ(coin->position(), g->panel()->position());
    EXPECT_FLOAT_EQ(coin->scale(), 0.6f);
    EXPECT_EQ(coin->opacity(), 0);
    ASSERT_EQ(coin->childCount(), 1u);
    auto* amount = dynamic_cast<GlyphLabel*>(coin->children()[0]);
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->string(), "X12");
    EXPECT_EQ(amount->zOrder(), 1);
    EXPECT_EQ(amount->anchor(), Vec2(0, 0.5f));
    // Placed in the coin's own space, just right of its picture. The coin's scale of 0.6 applies
    // to the amount as well, so its 2.5 comes to 1.5 times its natural size within the grading.
    EXPECT_EQ(amount->position(), Vec2(coin->contentSize().width + 5, coin->contentSize().height * 0.25f));
    EXPECT_FLOAT_EQ(amount->scale(), 2.5f);
    EXPECT_EQ(amount->opacity(), 0);

    const Vec2 start = coin->position();
    // The coin stops under the upper edge, lower by its height at scale 0.6 plus 20.
    const Vec2 arrival(top.x, top.y - (coin->contentSize().height * 0.6f + 20));
    struct Moment {
        int frame;
        int coinOpacity;  // -1: not checked
        int labelOpacity;
        const char* gold;
    };
    // Waits 1.5 s, fades in 0.5 s, flies 1.5 s, fades out 0.5 s; the amount
    // holds 1.5 s between its fades; the balance changes when the coin has gone.
    const Moment moments[] = {
        {89, 0, 0, "40"},     {105, 128, 128, "40"}, {120, 255, 255, "40"}, {165, 255, 255, "40"},
        {210, 255, 255, "40"}, {225, 128, 128, "40"}, {239, 9, 9, "40"},    {240, 0, 0, "52"},
        {299, 0, 0, "52"},
    };
    // Carries on from one moment to the next, so the table must be in rising order. In frames, the
    // wait ends at 90, the fade-in at 120, the flight at 210 and the fade-out at 240. Frame 105 is
    // half way through the fade-in, about 128 of 255, and at 239 one thirtieth is left, about 9.
    int frame = 0;
    bool overshot = false;
    for (const Moment& m : moments) {
        SCOPED_TRACE("frame " + std::to_string(m.frame));
        for (; frame < m.frame; ++frame) {
            h().step();
            // frame + 1 is the number of the frame just run. Between 120 and 210 the coin is in
            // flight, and being more than half a unit above its goal means it went past it. The
            // tolerance keeps rounding at the goal from counting.
            if (frame + 1 > 120 && frame + 1 < 210 && coin->y() > arrival.y + 0.5f) overshot = true;
        }
        EXPECT_NEAR(coin->opacity(), m.coinOpacity, 2);
        EXPECT_NEAR(amount->opacity(), m.labelOpacity, 2);
        EXPECT_EQ(g->goldLabel()->string(), m.gold);
        if (m.frame <= 120) {
            EXPECT_EQ(coin->position(), start);
        }
        if (m.frame >= 210) {
            EXPECT_EQ(coin->position(), arrival);
        }
        EXPECT_EQ(loading(), nullptr) << "no hand-over before 5.0 s";
        EXPECT_EQ(host_->count(kInterstitialAction), interstitials);
    }
    EXPECT_TRUE(overshot) << "the coin flies with a back-out ease, past its place and back";

    // 5.0 s: the advert, the curtain with the hub, and the grading closes.
    h().step();
    LoadingLayer* curtain = loading();
    ASSERT_NE(curtain, nullptr);
    // The curtain belongs to the scene, beside the results screen and not under it, so it survives
    // when that screen is removed.
    EXPECT_EQ(curtain->parent(), results_->parent());
    auto* hub = dynamic_cast<StartLayer*>(curtain->nextLayer());
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->miniGameIdx(), -1);
    EXPECT_TRUE(curtain->showsBanner());
    ASSERT_EQ(host_->count(kInterstitialAction), interstitials + 1);
    host::RecordingHost::Record advert;
    ASSERT_TRUE(host_->last(kInterstitialAction, &advert));
    EXPECT_EQ(advert.argument, "0");
    EXPECT_NE(effectIdOf("Common:close"), close);
    // The grading is still attached at the hand-over and leaves with the opening run backwards:
    // from 1.0 to 1.1 in 0.2 s, so 1.05 after six frames. The thirteenth frame gives the removal
    // after the animation time to happen.
    EXPECT_EQ(g->parent(), results_);
    h().step(6);
    EXPECT_NEAR(g->scale(), 1.05f, 0.002f);
    h().step(7);
    EXPECT_EQ(g->parent(), nullptr) << "the grading has removed itself";

    // The curtain: the hub is initialised behind it and the banner comes back at its end.
    int bannerFrame = -1;
    // f counts frames since the hand-over, of which 13 have already run. The expected end is near
    // frame 114 (1.9 s), and 130 is the limit. If the banner does not come back, bannerFrame stays
    // at -1 and the check below fails.
    for (int f = 14; f <= 130 && bannerFrame < 0; ++f) {
        h().step();
        if (host_->count(kShowBannerAction) > banners) bannerFrame = f;
    }
    EXPECT_NEAR(bannerFrame * kFrame, 1.9, 2.5 * kFrame) << "banner at the end of the curtain";
    EXPECT_EQ(host_->count(kShowBannerAction), banners + 1);
    EXPECT_EQ(loading(), nullptr);
    // By the end of the curtain the old screen is gone and the hub sits directly on the scene.
    EXPECT_EQ(h().find<ResultsStand>(), nullptr);
    StartLayer* shown = h().find<StartLayer>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->parent(), h().scene());
    EXPECT_EQ(host_->count(kInterstitialAction), interstitials + 1);
}

// --- go back ------------------------------------------------------------------------

TEST_F(GradeTest, GoBackLeavesForThePromAtOnceAndKeepsEverything) {
    prepare();
    // A balance that is neither zero nor a multiple of a reward, so that an unwanted payment would
    // show.
    ASSERT_TRUE(DataCenterHander::fluctuationGoldCoins(9));
    saveLook(kPrincess, 4);
    setScores(kAllMax);
    ASSERT_TRUE(DataCenterHander::saveModelInfosDic());
    GradeLayer* g = showSettled(1);
    ASSERT_NE(g, nullptr);
    Retained<GradeLayer> keep(g);
    const size_t banners = host_->count(kShowBannerAction);
    const int close = effectIdOf("Common:close");

    // Unlike confirm, going back has no animation to wait for, so the curtain is expected in the
    // same frames as the tap.
    tap(g->gobackButton());
    EXPECT_TRUE(g->isGobackBusy());
    LoadingLayer* curtain = loading();
    ASSERT_NE(curtain, nullptr);
    EXPECT_NE(dynamic_cast<PromLayer*>(curtain->nextLayer()), nullptr);
    EXPECT_TRUE(curtain->showsBanner());
    EXPECT_EQ(host_->count(kInterstitialAction), 1u);
    EXPECT_NE(effectIdOf("Common:close"), close);
    EXPECT_EQ(DataCenterHander::getGoldCoins(), 9);
    EXPECT_EQ(DataCenterHander::getTotalScore(), 22000);
    EXPECT_TRUE(DataCenterHander::shareModelInfosDic()->has(recordKey(kPrincess)));
    // No coin means that the reward animation was not started.
    EXPECT_EQ(g->coin(), nullptr);

    // Just over the 0.2 s that the closing animation takes.
    h().advanceSeconds(0.22);
    EXPECT_EQ(g->parent(), nullptr);
    // Together with the 0.22 s this passes the 1.9 s at which the curtain ends.
    h().advanceSeconds(1.8);
    EXPECT_EQ(loading(), nullptr);
    EXPECT_EQ(h().find<ResultsStand>(), nullptr);
    EXPECT_NE(h().find<PromLayer>(), nullptr);
    EXPECT_EQ(host_->count(kShowBannerAction), banners + 1);
    // The record must also still be in the file, because the prom goes on with it.
    Retained<Dictionary> file = Plist::readDict(DataCenterHander::getModelInfosFilePath());
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->has(recordKey(kPrincess)));
}

TEST_F(GradeTest, AGradingThatHasGoneNoLongerShowsTheBalance) {
    prepare();
    GradeLayer* g = showSettled(2);
    ASSERT_NE(g, nullptr);
    // Held on its own, so that the label outlives the grading and can still be read after the
    // layer is destroyed.
    Retained<GlyphLabel> label(g->goldLabel());
    ASSERT_TRUE(label);
    g->removeFromParent();
    h().step();  // the layer is destroyed with the frame's release pool
    // If the label were still registered, this change would turn its text into "3". The data
    // centre would also be holding on to a label whose screen has gone.
    ASSERT_TRUE(DataCenterHander::fluctuationGoldCoins(3));
    EXPECT_EQ(label->string(), "0") << "the gold label was unregistered from the data centre";
}

// --- one hand-over only -------------------------------------------------------------

TEST_F(GradeTest, OnlyOneHandOverEverStarts) {
    enum Button { kConfirm, kGoback };
    // Pairs a first press with a second one that must have no effect. The destination and the
    // payment are decided by the first press alone.
    struct Case {
        const char* name;
        Button first;
        Button second;
        bool secondByTap;  // else called directly (the curtain swallows taps)
        const char* destination;
        int paid;
    };
    const Case cases[] = {
        {"confirm twice", kConfirm, kConfirm, true, "StartLayer", 3},
        {"go back during the reward animation", kConfirm, kGoback, true, "StartLayer", 3},
        {"go back twice", kGoback, kGoback, false, "PromLayer", 0},
        {"confirm after going back", kGoback, kConfirm, false, "PromLayer", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepare();
        // 300 points pay 3 coins, the amount expected when confirm came first.
        setScores({300, 0, 0, 0, 0, 0, 0});
        GradeLayer* g = showSettled(2);
        ASSERT_NE(g, nullptr);
        Retained<GradeLayer> keep(g);
        // Started after the opening, so the counts cover the presses and what follows from them.
        Audio::Recording rec;
        auto button = [g](Button b) -> EffectMenuItemSprite* {
            return b == kConfirm ? g->confirmButton() : g->gobackButton();
        };
        tap(button(c.first));
        // Either button sets both flags, which is how one press locks the other button as well.
        EXPECT_TRUE(g->isConfirmBusy());
        EXPECT_TRUE(g->isGobackBusy());

        // Past the buttons' own 0.4 s guard: the press reaches the handler.
        h().advanceSeconds(0.5);
        // After confirm the grading stays for 5 s, so real taps can reach it. Both taps fall about
        // 0.5 and 2 s into the animation. After going back it has already left the tree by now, so
        // those cases call the handlers directly.
        if (c.secondByTap && g->parent()) {
            tap(button(c.second));
            h().advanceSeconds(1.5);
            tap(button(c.second));
        } else if (c.second == kConfirm) {
            // Called twice, since a late confirm must neither pay nor clear the scores, however
            // often it comes.
            g->callBackForConfirmBtn(g->confirmButton());
            g->callBackForConfirmBtn(g->confirmButton());
        } else {
            g->callBackForGobackBtn(g->gobackButton());
        }
        // Whatever follows: at most one curtain at any time, one in all.
        std::string destination;
        // Eight seconds cover the rest of the 5 s animation and the 1.9 s curtain, with time left
        // for a second hand-over to show itself.
        for (int f = 0; f < 60 * 8; ++f) {
            h().step();
            ASSERT_LE(loadingCount(), 1u) << "frame " << f;
            // The destination is noted while the curtain is up, because both are out of reach once
            // it has finished.
            if (LoadingLayer* l = loading())
                if (l->nextLayer()) destination = l->nextLayer()->typeName();
        }
        EXPECT_EQ(destination, c.destination);
        EXPECT_EQ(host_->count(kInterstitialAction), 1u);
        EXPECT_EQ(host_->count(kShowBannerAction), 1u);
        EXPECT_EQ(DataCenterHander::getGoldCoins(), c.paid);
        // The payment sound stands for the payment: once when confirm came first, and not at all
        // after going back.
        EXPECT_EQ(plays(rec, "Common_023"), c.paid > 0 ? 1u : 0u);
        EXPECT_EQ(plays(rec, "close.mp3"), 1u);
        EXPECT_EQ(h().find<GradeLayer>(), nullptr);
        // Not even the end of the reward animation can start another one.
        EXPECT_TRUE(g->isLeaving());
        // overHand() is the step that ends the reward animation. With the grading already leaving,
        // it must do nothing: no curtain and no further advert.
        g->overHand();
        h().step(3);
        EXPECT_EQ(loading(), nullptr);
        EXPECT_EQ(host_->count(kInterstitialAction), 1u);
    }
}

// The refusal must undo the lock. If the busy flags stayed set, the player would be stuck on a
// grading whose buttons no longer answer.
TEST_F(GradeTest, WithoutAScreenUnderItGoingBackIsRefusedAndCanBeTriedAgain) {
    // Put straight on the scene, the grading has no screen to hand over.
    prepare();
    Scene* scene = Scene::create();
    h().showScene(scene);
    GradeLayer* g = GradeLayer::create(1);
    ASSERT_NE(g, nullptr);
    scene->addChild(g, GradeLayer::kZOrder);
    h().advanceSeconds(0.3);
    tap(g->gobackButton());
    EXPECT_TRUE(h().log()->contains("no screen under it"));
    EXPECT_EQ(loading(), nullptr);
    EXPECT_FALSE(g->isGobackBusy());
    EXPECT_FALSE(g->isConfirmBusy());
    EXPECT_FALSE(g->isLeaving());
    // A refused hand-over must not request an advert either.
    EXPECT_EQ(host_->count(kInterstitialAction), 0u);
    // Longer than the 0.2 s closing animation, so a grading that closed by mistake would be gone
    // by now.
    h().advanceSeconds(0.5);
    EXPECT_EQ(g->parent(), scene) << "the grading stays";
}

TEST_F(GradeTest, TouchesBesideTheButtonsStayOnTheGrading) {
    prepare();
    GradeLayer* g = showSettled(2);
    ASSERT_NE(g, nullptr);
    // One point on the card, away from the buttons, and one on the dark veil near the lower left
    // corner. Both must be swallowed and must not start anything.
    const Vec2 onCard = onScreen(g->panel());
    const Vec2 onVeil = Director::instance().visibleOrigin() + Vec2(30, 40);
    for (Vec2 p : {onCard, onVeil}) {
        h().tap(p);
        h().step();
    }
    EXPECT_EQ(results_->touches, 0);
    EXPECT_EQ(loading(), nullptr);
    EXPECT_FALSE(g->isConfirmBusy());
    EXPECT_FALSE(g->isGobackBusy());
}

// --- the next visit -----------------------------------------------------------------

TEST_F(GradeTest, NextVisitStartsFreshAlsoAfterARestart) {
    prepare();
    setHearts(kPrincess, 2, 3);
    saveLook(kPrincess, 6);
    saveLook(kOtherPrincess, 3);
    // The scores add up to 10100, which pays 101. The balance starts at 0, so 101 is also the gold
    // expected after the visit.
    setScores({2000, 1500, 0, 4000, 100, 0, 2500});
    ASSERT_TRUE(DataCenterHander::saveModelInfosDic());
    GradeLayer* g = showSettled(3);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->reward(), 101);
    tap(g->confirmButton());
    // The animation takes 5.0 s and the curtain 1.9 s, so the hub stands after about 6.9 s.
    h().advanceSeconds(7.2);
    ASSERT_NE(h().find<StartLayer>(), nullptr) << "the hub is reached";

    // The same three points that saveLook() writes.
    const int points[] = {MCP_CLOTHE, MCP_HAIR_BACK, MCP_LIP_BRUSH};
    // Checks the finished princess, then the other one, and ends with the first one chosen again.
    // It enters her itself at the start, because a restart forgets the choice.
    auto expectFresh = [&](const char* when) {
        SCOPED_TRACE(when);
        DataCenterHander::setEnterModelIdx(kPrincess);
        for (int p : points) EXPECT_EQ(DataCenterHander::getModelChange(p), nullptr) << "point " << p;
        for (int i = 0; i < DataCenterHander::kMiniGameCount; ++i) EXPECT_EQ(DataCenterHander::getScore(i), 0);
        EXPECT_EQ(DataCenterHander::getTotalScore(), 0);
        EXPECT_EQ(DataCenterHander::getHearts(), 2);
        EXPECT_EQ(DataCenterHander::getNeedHeartsForCanJoinProm(), 3);
        EXPECT_EQ(DataCenterHander::getGoldCoins(), 101);
        DataCenterHander::setEnterModelIdx(kOtherPrincess);
        auto* clothe = dynamic_cast<String*>(DataCenterHander::getModelChange(MCP_CLOTHE));
        ASSERT_NE(clothe, nullptr);
        EXPECT_EQ(clothe->value(), "3");
        DataCenterHander::setEnterModelIdx(kPrincess);
    };
    expectFresh("in the same run");

    // A new start of the app on the same device: what was written is all there is.
    h().restart();
    // The process state is dropped but the saved files and preferences stay. prepare() cannot be
    // used here, as it would begin with a new device; the start-up calls are therefore made one by
    // one below.
    gt::resetGameProcess();
    expectFresh("after a restart");
    MultiResolutionSupport::setMultiResolutionEnable();
    ZKUtils::start();
    DataCenterHander::setEnterModelIdx(kPrincess);
    GradeLayer* again = show(1);
    ASSERT_NE(again, nullptr);
    // Past the 0.5 s that the bars need to fill, so a bar at 0 is one with nothing to show, not
    // one that has yet to start.
    h().advanceSeconds(0.6);
    EXPECT_EQ(again->totalScore(), 0);
    EXPECT_EQ(again->fans(), 0);
    for (int i = 0; i < DataCenterHander::kMiniGameCount; ++i)
        EXPECT_FLOAT_EQ(again->progressBar(i)->percent(), 0.0f) << "activity " << i;
}

// --- damaged installs ---------------------------------------------------------------

TEST_F(GradeTest, MissingPicturesAndFontsLeaveAWorkingGrading) {
    // An empty asset folder: every picture, font and particle file is missing.
    prepare(Language::English, 768, 1152, assets_.path());
    setScores({500, 0, 0, 0, 0, 0, 0});
    GradeLayer* g = show(2);
    ASSERT_NE(g, nullptr);
    // The card and the buttons must exist as nodes even without pictures, since the rest of the
    // grading hangs on them. The gold label and the bars cannot be built without their font or
    // picture and are null, so code that uses them has to allow for that.
    ASSERT_NE(g->panel(), nullptr);
    ASSERT_NE(g->confirmButton(), nullptr);
    EXPECT_EQ(g->goldLabel(), nullptr);
    EXPECT_EQ(g->progressBar(0), nullptr);
    EXPECT_TRUE(h().log()->contains("missing picture grade_bg.png"));
    // Long enough for both stars to have landed, the second at 1.5 s, had their pictures been
    // there.
    h().advanceSeconds(2.5);
    // Called directly, so that the check does not depend on the touch area of a button that has no
    // picture.
    g->callBackForConfirmBtn(g->confirmButton());
    EXPECT_EQ(DataCenterHander::getGoldCoins(), 5);
    EXPECT_EQ(DataCenterHander::getTotalScore(), 0);
    // Runs most of the reward animation with its pictures missing. It stops short of the hand-over
    // at 5.0 s, so no curtain is up yet.
    h().advanceSeconds(4.5);
    EXPECT_EQ(loading(), nullptr);
}

// --- pictures -------------------------------------------------------------------------

// The grading drawn with one, two and three stars in both languages at the
// design frame and a tall phone, saved for looking at; on the phone every
// part of the card that carries meaning lies inside the visible area.
TEST_F(GradeTest, CardIsDrawnInsideEveryFrame) {
    const std::string folder = std::string(TOUR_DIR) + "/grade";
    std::filesystem::create_directories(folder);
    const home_test::Frame frames[] = {home_test::kFrames[0], home_test::kFrames[1]};
    for (const home_test::Frame& f : frames) {
        for (Language language : {Language::English, Language::Chinese}) {
            const char* lang = language == Language::Chinese ? "zh" : "en";
            for (int stars = 1; stars <= 3; ++stars) {
                SCOPED_TRACE(std::string(f.name) + " " + lang + " " + std::to_string(stars));
                prepare(language, f.width, f.height);
                ASSERT_TRUE(DataCenterHander::fluctuationGoldCoins(1280));
                setScores({2000, 600, 4000, 2500, 3000, 1000, 0});
                GradeLayer* g = show(stars);
                ASSERT_NE(g, nullptr);
                // By 3.8 s the last star has landed (2.0 s) and the bars are full, so the picture
                // shows the finished card.
                h().advanceSeconds(3.8);
                const std::string file =
                    folder + "/grade-" + std::to_string(stars) + "-" + lang + "-" + f.name + ".png";
                ASSERT_TRUE(h().saveScreenshot(file));
                Retained<Image> shot = h().screenshot();
                ASSERT_TRUE(shot);
                ASSERT_EQ(shot->width(), f.width);

                const Director& d = Director::instance();
                const Rect visible(d.visibleOrigin().x, d.visibleOrigin().y, d.visibleSize().width,
                                   d.visibleSize().height);
                std::vector<Node*> parts = {g->goldBadge(), g->title(), g->totalCaption(), g->fansCaption(),
                                            g->totalLabel(), g->fansLabel(), g->gobackButton(), g->confirmButton()};
                // Only the stars that were earned exist. Asking for the others would give null and
                // stop the test.
                for (int i = 0; i < stars; ++i) parts.push_back(g->star(i));
                for (int i = 0; i < DataCenterHander::kMiniGameCount; ++i) parts.push_back(g->progressBar(i));
                for (Node* n : parts) {
                    ASSERT_NE(n, nullptr);
                    const Affine world = n->worldTransform();
                    const Size s = n->contentSize();
                    // Two opposite corners are enough to bound a part that stands upright. The
                    // stars do as well, because their 1080 degrees are whole turns.
                    for (Vec2 corner : {Vec2(0, 0), Vec2(s.width, s.height)}) {
                        const Vec2 p = world.apply(corner);
                        EXPECT_TRUE(visible.contains(p)) << n->typeName() << " corner at " << p.x << "," << p.y;
                    }
                }
                // The card is drawn where it stands; the veil darkens the rest.
                auto pixel = [&](Vec2 design) {
                    const Vec2 px = d.view().designToPixel(design);
                    const unsigned char* p =
                        shot->data() + (size_t(int(px.y)) * size_t(shot->width()) + size_t(int(px.x))) * 4;
                    return int(p[0]) + p[1] + p[2];
                };
                // The card's centre is 60 above the middle of the screen, so this point is the
                // middle itself and must be bright. The point near the corner lies under the veil
                // and must be almost black.
                EXPECT_GT(pixel(g->panel()->position() + Vec2(0, -60)), 300);
                EXPECT_LT(pixel(d.visibleOrigin() + Vec2(20, 20)), 60);
            }
        }
    }
    // The reward on its way to the balance.
    prepare();
    setScores(kAllMax);
    GradeLayer* g = showSettled(3);
    ASSERT_NE(g, nullptr);
    // Lets all three stars land before confirm is pressed.
    h().advanceSeconds(2.0);
    g->callBackForConfirmBtn(g->confirmButton());
    // At 2.6 s the coin is in flight, which lasts from 2.0 to 3.5 s after confirm, so the picture
    // catches it at full opacity on its way up.
    h().advanceSeconds(2.6);
    ASSERT_TRUE(h().saveScreenshot(folder + "/grade-reward-en-768x1152.png"));
}

}  // namespace
