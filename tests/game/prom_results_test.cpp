// The results: the place from the counted activity scores at its thresholds,
// the podium's hops ending with the place-1 model in the middle for every
// place, the medals with their glows and the marker, the next button that
// opens one grading over the results' background, the way back to the prom
// with everything kept, and the shared eye armature data of the models.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/Random.h"
#include "model/ModelChangePoint.h"
#include "prom_fixture.h"
#include "render/Image.h"
#include "scene/Armature.h"
#include "scene/Emitter.h"
#include "services/Files.h"
#include "services/Notifications.h"
#include "services/Plist.h"

using namespace eng;
using prom_test::kAllMax;
using prom_test::Scores;

namespace {

// With no slash in the path, rfind gives npos and npos + 1 wraps to 0, so the whole string comes
// back.
std::string bareName(const std::string& file) { return file.substr(file.rfind('/') + 1); }
std::string textureOf(Node* n) {
    auto* s = dynamic_cast<Sprite*>(n);
    return s ? bareName(s->textureFile()) : "<none>";
}

// Counted activities are hairdo (2), makeup (3), dress-up (4) and wing design (6), 14000 at most.
Scores counted(int hairdo, int makeup = 0, int dressup = 0, int wing = 0) { return {0, 0, hairdo, makeup, dressup, 0, wing}; }

// Each test builds its own results screen through the helpers below. They store the scores before
// staging the layer, because the place is already settled when stage() returns.
class ResultsTest : public prom_test::PromFixture {
protected:
    // No random seed is set here, so a test that relies on one place must pass scores that leave
    // no choice, such as kAllMax (place 1) or all zeros (place 3).
    ResultLayer* showResults(const Scores& scores, int princess = 1, Language language = Language::English) {
        prepare(princess, language);
        setScores(scores);
        results_ = stage(new ResultLayer());
        return results_;
    }
    // Results whose place is `place` (the random bit decides between neighbours).
    ResultLayer* showResultsAt(int place) {
        // Place 2 never comes for certain from any score. 4000 + 1600 = 5600 of 14000 is 0.40,
        // between 0.38 and 0.45, where the random bit gives place 1 or 2. Full scores and zero
        // scores give places 1 and 3 whatever the bit.
        const Scores scores = place == 1 ? kAllMax : place == 2 ? counted(4000, 1600) : Scores{};
        // Every try starts from a new device, with the seed set before staging because the draw
        // happens while the screen is built. prepare() drops the screen of the try before, so
        // results_ is only good for the latest one.
        for (uint64_t seed = 1; seed < 40; ++seed) {
            prepare();
            rnd::seedStrongForTests(seed);
            setScores(scores);
            results_ = stage(new ResultLayer());
            if (results_->place() == place) return results_;
        }
        // This failure does not stop the test, and the screen returned has another place. The
        // caller therefore has to assert the place before relying on it.
        ADD_FAILURE() << "place " << place << " never drawn";
        return results_;
    }
    // Not owned: the layer is autoreleased and kept by its scene, so the pointer must not be used
    // once the harness is reset.
    ResultLayer* results_ = nullptr;
};

// --- the place ---------------------------------------------------------------------------------

TEST_F(ResultsTest, ThePlaceFollowsTheThresholdsExactly) {
    // The limits are 0.45 * 14000 = 6300, 0.38 * 14000 = 5320 and 0.18 * 14000 = 2520, and each
    // belongs to the band above it. From the top the bands give place 1, then 1 or 2, then 2 or 3,
    // then 3, with bit 0 choosing the better neighbour. A maximum of zero has no ratio and must
    // still give place 3.
    const struct {
        const char* name;
        long long score, max;
        int withBit0, withBit1;
    } cases[] = {
        {"all at their maximum", 14000, 14000, 1, 1},  {"exactly 0.45", 6300, 14000, 1, 1},
        {"just under 0.45", 6299, 14000, 1, 2},         {"exactly 0.38", 5320, 14000, 1, 2},
        {"just under 0.38", 5319, 14000, 2, 3},         {"exactly 0.18", 2520, 14000, 2, 3},
        {"just under 0.18", 2519, 14000, 3, 3},         {"nothing", 0, 14000, 3, 3},
        {"no maxima", 0, 0, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ResultLayer::placeFor(c.score, c.max, 0), c.withBit0);
        EXPECT_EQ(ResultLayer::placeFor(c.score, c.max, 1), c.withBit1);
    }
    for (int place = 1; place <= 3; ++place) EXPECT_EQ(ResultLayer::starsFor(place), 4 - place);
}

// In the last case 8000 points lie in activities that do not count. Were they included, 8000 /
// 14000 = 0.57 would give place 1, so a constant place 3 shows that they are left out.
TEST_F(ResultsTest, ThePlaceComesFromTheCountedActivitiesOnly) {
    const struct {
        const char* name;
        Scores scores;
        std::set<int> places;
    } cases[] = {
        {"every activity at its maximum", kAllMax, {1}},
        {"counted at exactly 0.45", counted(4000, 2300), {1}},
        {"counted just under 0.38", counted(4000, 1319), {2, 3}},
        {"only spa, face care and nails", {2000, 2000, 0, 0, 0, 4000, 0}, {3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prepare();
        setScores(c.scores);
        std::set<int> seen;
        // The scores stay as stored while only the seed changes, so any variation in the place
        // comes from the random bit.
        for (uint64_t seed = 1; seed <= 24; ++seed) {
            rnd::seedStrongForTests(seed);
            seen.insert(ResultLayer::computePlace());
        }
        // Comparing whole sets checks both directions: no place outside the band turns up, and in
        // a band with two places both are really drawn within the 24 seeds.
        EXPECT_EQ(seen, c.places);
    }
}

// --- the podium -------------------------------------------------------------------------------

TEST_F(ResultsTest, TheHopsEndWithPlaceOneInTheMiddlePlaceTwoLeftAndPlaceThreeRight) {
    for (int place = 1; place <= 3; ++place) {
        SCOPED_TRACE("place " + std::to_string(place));
        ResultLayer* r = showResultsAt(place);
        ASSERT_EQ(r->place(), place);
        ModelBase* princess = r->princess();
        ModelBase* a = r->rivalA();
        ModelBase* b = r->rivalB();
        ASSERT_TRUE(princess && a && b);
        // Rival A is the stronger one or an equal, which is why she ends ahead of rival B in every
        // table below.
        EXPECT_GE(r->rivalA()->getStepLvl(), r->rivalB()->getStepLvl());

        // The platforms.
        Sprite* bg = r->background();
        EXPECT_EQ(textureOf(bg), "pl_bg.jpg");
        Sprite* middle = r->platform(ResultLayer::kMiddle);
        Sprite* left = r->platform(ResultLayer::kLeft);
        Sprite* right = r->platform(ResultLayer::kRight);
        ASSERT_TRUE(middle && left && right);
        // The platforms are placed in the background's own coordinates, so the screen centre is
        // converted before it is compared.
        const float mx = bg->toLocal(centre()).x;
        EXPECT_EQ(middle->position(), Vec2(mx, 182));
        EXPECT_EQ(std::vector<int>({middle->zOrder(), left->zOrder(), right->zOrder()}), std::vector<int>({8, 4, 1}));
        EXPECT_FLOAT_EQ(left->scale(), 0.75f);
        // contentSize() ignores the scale, hence the factor 0.75. A sprite 200 wide gives half =
        // 75 and a centre 95 from the middle line. The right platform is checked with the same
        // half, so both sides must be equally wide.
        const float half = left->contentSize().width * 0.75f / 2;
        EXPECT_EQ(left->position(), Vec2(mx - (20 + half), 420));
        EXPECT_EQ(right->position(), Vec2(mx + (20 + half), 420));

        // The starting order of the table, each standing on her platform.
        const ModelBase* startM[] = {a, princess, b};
        const ModelBase* startL[] = {b, b, princess};
        const ModelBase* startR[] = {princess, a, a};
        // The tables are indexed by place - 1 and hold the final order turned back by two rounds
        // of hops, each going middle to right, right to left, left to middle. For place 1 the
        // princess starts on the right, hops to the left and then to the middle.
        EXPECT_EQ(r->startedOn(ResultLayer::kMiddle), startM[place - 1]);
        EXPECT_EQ(r->startedOn(ResultLayer::kLeft), startL[place - 1]);
        EXPECT_EQ(r->startedOn(ResultLayer::kRight), startR[place - 1]);
        Vec2 at[3];
        for (int p = 0; p < 3; ++p) {
            ModelBase* m = r->startedOn(p);
            Sprite* platform = r->platform(p);
            EXPECT_FLOAT_EQ(m->scale(), p == 0 ? 0.85f : 0.7f);
            // The model's centre is half her scaled height above the platform's position, plus 40
            // scaled with the platform: 0.75 * 40 = 30 at the sides.
            EXPECT_EQ(m->position(), platform->position() + Vec2(0, m->bounds().size.height / 2 + platform->scale() * 40));
            EXPECT_EQ(m->zOrder(), platform->zOrder() + 10);
            // Kept before any time passes, because the final positions are compared with these and
            // startedOn() tells only who began there.
            at[p] = m->position();
        }

        // Half way: the first z-order change at 0.98 s.
        h().advanceSeconds(1.0);
        // After the first round each model has the z-order of the platform she lands on, which is
        // the platform's own plus 10: 1 + 10 = 11 on the right, 4 + 10 = 14 on the left, 8 + 10 =
        // 18 in the middle.
        EXPECT_EQ(startM[place - 1]->zOrder(), 11) << "the middle one lands on the right";
        EXPECT_EQ(startR[place - 1]->zOrder(), 14) << "the right one lands on the left";
        EXPECT_EQ(startL[place - 1]->zOrder(), 18) << "the left one lands in the middle";
        h().advanceSeconds(1.3);
        // The end: place 1 in the middle, 2 on the left, 3 on the right.
        const ModelBase* first[] = {princess, a, a};
        const ModelBase* second[] = {a, princess, b};
        const ModelBase* third[] = {b, b, princess};
        const struct {
            const ModelBase* model;
            int platform;
            float scale;
            int z;
        } ends[] = {{first[place - 1], ResultLayer::kMiddle, 0.85f, 18},
                    {second[place - 1], ResultLayer::kLeft, 0.7f, 14},
                    {third[place - 1], ResultLayer::kRight, 0.7f, 11}};
        // Positions get a small tolerance because they are the outcome of animated moves, whereas
        // scale and z-order must end on their exact values.
        for (const auto& e : ends) {
            SCOPED_TRACE("platform " + std::to_string(e.platform));
            EXPECT_NEAR(e.model->position().x, at[e.platform].x, 0.01f);
            EXPECT_NEAR(e.model->position().y, at[e.platform].y, 0.01f);
            EXPECT_FLOAT_EQ(e.model->scale(), e.scale);
            EXPECT_EQ(e.model->zOrder(), e.z);
        }
        harness_.reset();
    }
}

TEST_F(ResultsTest, MedalsFlipInWithGlowingHalosAndTheMarkerShowsHerMedal) {
    for (Language language : {Language::English, Language::Chinese}) {
        SCOPED_TRACE(language == Language::Chinese ? "Chinese" : "English");
        // Zero points make place 3 certain without a seed, so her medal is level 3 and the place
        // sound is Score:003.
        ResultLayer* r = showResults(counted(0), 2, language);
        ASSERT_EQ(r->place(), 3);
        const Vec2 m = r->startedOn(ResultLayer::kMiddle)->position();
        const Vec2 l = r->startedOn(ResultLayer::kLeft)->position();
        const Vec2 rt = r->startedOn(ResultLayer::kRight)->position();
        // Indexed by level - 1, which is also the platform index: middle, left, right. The
        // starting positions can serve here because the hops end on the same three spots.
        const Vec2 expected[] = {m - Vec2(0, 100), l + Vec2(-50, 100), rt + Vec2(50, 100)};
        for (int level = 1; level <= 3; ++level) {
            SCOPED_TRACE(level);
            Sprite* medal = r->medal(level);
            ASSERT_NE(medal, nullptr);
            EXPECT_EQ(textureOf(medal), "rl_lvl" + std::to_string(level) + ".png");
            EXPECT_EQ(medal->position(), expected[level - 1]);
            // One above the model on that spot, so 19, 15 and 12. The models end at 18, 14 and 11,
            // and each medal stays in front of whoever finishes behind it.
            EXPECT_EQ(medal->zOrder(), r->startedOn(level - 1)->zOrder() + 1);
            EXPECT_FALSE(medal->isVisible());
            Sprite* glow = h().findByTexture("rl_lvl" + std::to_string(level) + "_bot.png", medal);
            ASSERT_NE(glow, nullptr);
            EXPECT_EQ(glow->parent(), medal);
            EXPECT_EQ(glow->zOrder(), 1);
            EXPECT_EQ(glow->position(), Vec2(medal->contentSize().width / 2, medal->contentSize().height / 2));
            EXPECT_GT(glow->actionCount(), 0u) << "pulsing";
        }
        // The two short waits enclose the moment of appearance: still hidden after 2.55 s, visible
        // and in mid-flip after 2.65 s. The marker follows by 3.45 s and the sound by 3.8 s, so a
        // change in the show's timing needs these waits adjusted too.
        h().advanceSeconds(2.55);
        EXPECT_FALSE(r->medal(1)->isVisible());
        h().advanceSeconds(0.1);
        for (int level = 1; level <= 3; ++level) EXPECT_TRUE(r->medal(level)->isVisible());
        EXPECT_LT(r->medal(1)->scaleX(), 1.0f) << "flipping";
        EXPECT_EQ(r->youTip(), nullptr);
        h().advanceSeconds(0.8);
        ASSERT_NE(r->youTip(), nullptr);
        EXPECT_EQ(r->youTip()->parent(), r->medal(3)) << "her medal";
        EXPECT_EQ(textureOf(r->youTip()), language == Language::Chinese ? "youTip_cn.png" : "youTip.png");
        const Size medal = r->medal(3)->contentSize();
        // The position is local to the medal. With a centred anchor the marker overlaps the
        // medal's top edge by 10: a medal 100 high and a marker 40 high give y = 110, so the
        // marker spans 90 to 130.
        EXPECT_EQ(r->youTip()->position(),
                  Vec2(medal.width / 2, medal.height + r->youTip()->contentSize().height / 2 - 10));
        EXPECT_EQ(r->youTip()->zOrder(), 26);
        EXPECT_FALSE(played("Score:003"));
        h().advanceSeconds(0.35);
        EXPECT_TRUE(played("Score:003")) << "the place sound";
        EXPECT_FALSE(played("Score:001"));
        harness_.reset();
    }
}

TEST_F(ResultsTest, TheMedalGlowsAreHalosWithAClearMiddle) {
    prepare();
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        // Works on the image files themselves, since a glow with a filled middle would pass every
        // check on nodes and positions and still hide the medal.
        Retained<Image> glow = Image::createFromFile(Files::fullPath("rl_lvl" + std::to_string(level) + "_bot.png"));
        Retained<Image> medal = Image::createFromFile(Files::fullPath("rl_lvl" + std::to_string(level) + ".png"));
        ASSERT_TRUE(glow && medal);
        // The glow is centred on the medal: the medal's face must show through its middle.
        const int cx = glow->width() / 2, cy = glow->height() / 2;
        const int mx = medal->width() / 2, my = medal->height() / 2;
        int opaqueFace = 0, coveredFace = 0;
        // Samples an 11 by 11 grid around both centres, 121 points, and skips those where the
        // medal itself is not nearly opaque.
        for (int dy = -20; dy <= 20; dy += 4)
            for (int dx = -20; dx <= 20; dx += 4) {
                if (medal->pixel(mx + dx, my + dy).a < 200) continue;
                ++opaqueFace;
                if (glow->pixel(cx + dx, cy + dy).a > 40) ++coveredFace;
            }
        // Without enough opaque samples the zero expected next would prove nothing.
        EXPECT_GT(opaqueFace, 20);
        EXPECT_EQ(coveredFace, 0) << "the glow leaves the medal's face clear";
        // And glows around it: its ring is visible outside the medal.
        int ring = 0;
        // Each comparison adds 1 for a column of the glow's middle row with alpha above 60, so an
        // entirely transparent image, which passes the check above, fails here.
        for (int x = 0; x < glow->width(); ++x) ring += glow->pixel(x, cy).a > 60;
        EXPECT_GT(ring, 4);
    }
}

// --- the next button and the grading ----------------------------------------------------------

TEST_F(ResultsTest, TheNextButtonWorksOnlyOnceFadedInAndOpensOneGradingOverTheBackground) {
    ResultLayer* r = showResults(kAllMax);
    EffectMenuItemSprite* next = r->nextButton();
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->isEnabled());
    EXPECT_EQ(next->opacity(), 0);
    EXPECT_FALSE(next->soundOn());
    EXPECT_EQ(next->parent()->zOrder(), 660);
    Director& d = Director::instance();
    // The button sits 15 from the top and right edges of the visible area. Half its size is
    // subtracted because its position is its centre: a button 100 wide on a 768 wide screen lies
    // at 768 - 15 - 50 = 703 from the visible origin.
    EXPECT_EQ(next->position(), d.visibleOrigin() + Vec2(d.visibleSize().width - 15 - next->contentSize().width / 2,
                                                         d.visibleSize().height - 15 - next->contentSize().height / 2));
    // Pressed while it fades in: nothing.
    h().advanceSeconds(3.9);
    // The button can be seen but is not enabled yet, so the tap must be ignored. The 0.1 s that
    // follows is longer than the 0.02 s a grading takes to appear, so an accepted tap would show.
    EXPECT_GT(next->opacity(), 0);
    tapOn(next);
    h().advanceSeconds(0.1);
    EXPECT_EQ(r->grade(), nullptr);
    EXPECT_FALSE(r->isBusy());
    awaitNextButton(r);
    EXPECT_EQ(next->opacity(), 255);
    EXPECT_TRUE(played("Common:button04"));

    // Two presses within the 0.02 s before the grading appears: one grading.
    tapOn(next);
    EXPECT_TRUE(r->isBusy());
    // Called directly, before and after a frame, so that a disabled button cannot be what prevents
    // a second grading.
    r->openGrade();
    h().step();
    r->openGrade();
    h().advanceSeconds(0.1);
    EXPECT_EQ(count("GradeLayer"), 1u);
    GradeLayer* g = r->grade();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->parent(), r);
    EXPECT_EQ(g->zOrder(), 555);
    // Full scores make place 1 certain, and 4 - 1 = 3 stars.
    EXPECT_EQ(g->stars(), 3);
    // The grading lies over the results' own background, with nothing else left.
    EXPECT_TRUE(r->background()->isVisible());
    // The background must lose its children altogether, while other children of the results may
    // stay as long as they are hidden.
    EXPECT_EQ(r->background()->childCount(), 0u);
    for (Node* child : r->children())
        if (child != r->background() && child != g) {
            EXPECT_FALSE(child->isVisible()) << child->typeName();
        }
    // The accessor must answer null once the models are removed, not a pointer to a deleted one.
    EXPECT_EQ(r->princess(), nullptr);
}

TEST_F(ResultsTest, GoingBackFromTheGradingReturnsToThePromWithEverythingKept) {
    prepare(2);
    setScores(counted(4000, 4000, 3000));
    DataCenterHander::saveModelChange(MCP_CLOTHE, DataCenterHander::convertIntToCCString(6));
    ASSERT_TRUE(DataCenterHander::saveModelInfosDic());
    // A fresh install needs 1 heart, so 2 can be told apart from a reset when it is read back at
    // the end.
    Prefs::shared().setInt("needHearts_byRvt_model2", 2);
    Prefs::shared().flush();
    // Read before the results open, so a payment at any point up to the return would show.
    const int gold = DataCenterHander::getGoldCoins();
    ResultLayer* r = stage(new ResultLayer());
    awaitNextButton(r);
    tapOn(r->nextButton());
    h().advanceSeconds(0.4);
    ASSERT_NE(r->grade(), nullptr);
    tapOn(r->grade()->gobackButton());
    h().step();
    ASSERT_NE(loading(), nullptr);
    // The prom is already built while the curtain is up. It becomes the running screen only after
    // the hand-over, so it is looked up again below.
    EXPECT_NE(dynamic_cast<PromLayer*>(loading()->nextLayer()), nullptr);
    throughCurtain();
    EXPECT_EQ(h().find<ResultLayer>(), nullptr) << "the results went with the hand-over";
    EXPECT_EQ(h().find<GradeLayer>(), nullptr);
    auto* prom = h().find<PromLayer>();
    ASSERT_NE(prom, nullptr);
    ASSERT_NE(prom->model(), nullptr);
    EXPECT_EQ(prom->model()->getClotheIdx(), 6) << "her look is kept";
    EXPECT_EQ(DataCenterHander::getTotalScore(), 11000);
    EXPECT_EQ(DataCenterHander::getGoldCoins(), gold) << "nothing paid";
    EXPECT_EQ(DataCenterHander::getNeedHeartsForCanJoinProm(), 2);
    // Reads the saved file back from disk, because values still in memory would not show that the
    // look was kept there.
    Retained<Dictionary> file = Plist::readDict(DataCenterHander::getModelInfosFilePath());
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->has("emInfoKey_2"));
}

// --- shared armature data -----------------------------------------------------------------------

TEST_F(ResultsTest, TheEyesOfTheModelsOnScreenOutliveARivalLeaving) {
    ResultLayer* r = showResults(kAllMax);
    EXPECT_EQ(ArmatureLibrary::registrations("eye.ExportJson"), 3) << "one per model";
    // Holding a reference separates leaving the scene from being destroyed. Clearing it afterwards
    // lets the rival go, and with her one of the three registrations.
    Retained<RandomModel> rival(r->rivalB());
    rival->removeFromParent();
    rival = nullptr;
    h().step(2);
    EXPECT_EQ(ArmatureLibrary::registrations("eye.ExportJson"), 2);
    ASSERT_NE(ArmatureLibrary::find("eye"), nullptr) << "still there for the princess";
    // Finding the shared data is not enough: her eyes must be playing now and still be playing a
    // second later.
    Armature* eyes = r->princess()->getEyeArmature();
    ASSERT_NE(eyes, nullptr);
    EXPECT_TRUE(eyes->motion()->isPlaying());
    h().advanceSeconds(1.0);
    EXPECT_TRUE(eyes->motion()->isPlaying());
    // The grading takes the models away: nothing is left registered.
    awaitNextButton(r);
    tapOn(r->nextButton());
    h().advanceSeconds(0.1);
    EXPECT_EQ(ArmatureLibrary::registrations("eye.ExportJson"), 0);
}

// --- photo and banner -----------------------------------------------------------------------------

TEST_F(ResultsTest, ThePhotoHidesTheMenusAndTheBannerMovesTheNextButton) {
    host_->setAnswer(102, "{768,90}");
    ResultLayer* r = showResults(kAllMax);
    awaitNextButton(r);
    // Taken before the photo and the banner, as the reference for every later position of the
    // button.
    const Vec2 corner = r->nextButton()->position();
    ShareMenu* share = takePhoto(r->mainMenu());
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(share->zOrder(), 888);
    EXPECT_FALSE(r->mainMenu()->isVisible());
    EXPECT_FALSE(r->nextButton()->isVisible());
    h().pressBack();
    h().advanceSeconds(0.3);
    EXPECT_TRUE(r->mainMenu()->isVisible());
    EXPECT_TRUE(r->nextButton()->isVisible());

    const float banner = JNICommon::getBannerHeight();
    // With a height of zero, the shown and hidden positions would be equal and the checks below
    // would prove nothing.
    ASSERT_GT(banner, 0);
    Retained<Integer> shown(Integer::create(1)), hidden(Integer::create(2)), other(Integer::create(3));
    // Hiding a banner that was never shown must not push the button up. The position is read with
    // no frame in between, so the move has to happen during the post itself.
    Notifications::instance().post(JNICommon::kBannerNotification, hidden.get());
    EXPECT_EQ(r->nextButton()->position(), corner);
    Notifications::instance().post(JNICommon::kBannerNotification, shown.get());
    EXPECT_EQ(r->nextButton()->position(), corner - Vec2(0, banner));
    EXPECT_EQ(r->mainMenu()->menu()->position(), Vec2(0, -banner));
    // A value other than 1 or 2 changes nothing. It is sent while the button is lowered, so
    // treating it as hidden would be noticed.
    Notifications::instance().post(JNICommon::kBannerNotification, other.get());
    EXPECT_EQ(r->nextButton()->position(), corner - Vec2(0, banner));
    // Hiding restores the exact starting positions, so the offset does not build up over repeated
    // notifications.
    Notifications::instance().post(JNICommon::kBannerNotification, hidden.get());
    EXPECT_EQ(r->nextButton()->position(), corner);
    EXPECT_EQ(r->mainMenu()->menu()->position(), Vec2(0, 0));
}

}  // namespace
