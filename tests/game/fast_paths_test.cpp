// The engine's fast drawing paths leave every picture as it is: the heavy
// screens of the screens benchmark (painted makeup, painted hair with flowers,
// the spa's candles and foam, the dressed princess, the hub) drawn with the
// fast paths and drawn plainly give the same pixels. The screenshot tour makes
// the same comparison on every screen state it visits.
//
// Where the two ways differ, they differ in rounding only: a display-only
// princess's hair is drawn as one picture composed beforehand (line art over
// its colour) instead of its colour and then its line art over the screen, so
// the blending rounds to 8 bits in a different order. The premultiplied "over"
// gives the same value in both orders up to that rounding: at most
// stages::kRoundingTolerance per channel.
#include <gtest/gtest.h>

#include <string>

#include "ScreenStages.h"
#include "core/Director.h"
#include "platform/headless/HeadlessPlatform.h"
#include "model/ModelBase.h"
#include "render/GL.h"
#include "scene/PictureCache.h"

#ifndef GAME_ASSET_PACK_DIR
#error "the game tests need the asset pack folder (GAME_ASSET_PACK_DIR)"
#endif

namespace {

using stages::kRoundingTolerance;

class FastPathsTest : public ::testing::TestWithParam<stages::Screen> {
protected:
    void TearDown() override { eng::gl::setFastPaths(true); }
};

TEST_P(FastPathsTest, DrawsTheSamePicturesAsThePlainPaths) {
    const stages::Screen& screen = GetParam();
    stages::GameRun s(GAME_ASSET_PACK_DIR);
    ASSERT_TRUE(s.ok()) << "no headless GL context";
    ASSERT_TRUE(screen.reach(s)) << screen.name << ": " << s.failure();
    const stages::Comparison c = stages::drawBothWays(s.h(), kRoundingTolerance);
    ASSERT_TRUE(c.drawn);
    EXPECT_EQ(c.pixelsOver, 0) << screen.name << ": " << c.pixelsOver << " pixels differ by more than "
                               << kRoundingTolerance << " (largest " << c.maxDiff << "), the first at (" << c.firstX
                               << ", " << c.firstY << ")";
    RecordProperty("pixels_differing", std::to_string(c.pixelsDiffering));
    RecordProperty("largest_difference", std::to_string(c.maxDiff));
}

std::string nameOf(const ::testing::TestParamInfo<stages::Screen>& info) {
    std::string out;
    for (const char* p = info.param.name; *p; ++p) {
        const char ch = *p;
        if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) out += ch;
        else if (!out.empty() && out.back() != '_') out += '_';
    }
    while (!out.empty() && out.back() == '_') out.pop_back();
    return out;
}

INSTANTIATE_TEST_SUITE_P(HeavyScreens, FastPathsTest, ::testing::ValuesIn(stages::screenTable()), nameOf);

// The switch matters: with the paths on, a screen full of mostly transparent
// pictures covers fewer pixels than with them off (the comparison above would
// pass trivially if the switch changed nothing).
TEST(FastPathsSwitch, TrimsTheCoveredAreaOfTheMakeupScreen) {
    stages::GameRun s(GAME_ASSET_PACK_DIR);
    ASSERT_TRUE(s.ok());
    ASSERT_TRUE(stages::screenTable().front().reach(s)) << s.failure();
    auto covered = [&](bool fast) {
        eng::gl::setFastPaths(fast);
        eng::gl::resetFillStats();
        eng::gl::startFillCount(s.h().platform()->screenFramebuffer());
        eng::Director::instance().drawScene();
        eng::gl::stopFillCount();
        return eng::gl::fillStats().pixels;
    };
    const double plain = covered(false);
    const double fast = covered(true);
    eng::gl::setFastPaths(true);
    EXPECT_GT(plain, 0);
    EXPECT_LT(fast, plain * 0.8) << "plain " << plain << ", fast " << fast;
}

}  // namespace

namespace {

// Draws the screen `n` times with the fast paths on.
void drawFrames(int n) {
    for (int i = 0; i < n; ++i) eng::Director::instance().drawScene();
}

// Each hair part of the princess is one picture on the screen: composed once
// while she holds still, not again frame after frame, and after a repaint (a
// brush stroke) drawn plainly until she holds still again.
TEST(HairPictures, AreComposedOnceWhileStillAndAgainAfterARepaint) {
    const stages::Screen* makeup = nullptr;
    const stages::Screen* hairdo = nullptr;
    for (const stages::Screen& s : stages::screenTable()) {
        if (std::string(s.name) == "makeup, opened") makeup = &s;
        if (std::string(s.name).rfind("hairdo", 0) == 0) hairdo = &s;
    }
    ASSERT_TRUE(makeup && hairdo);
    for (const stages::Screen* screen : {makeup, hairdo}) {
        SCOPED_TRACE(screen->name);
        stages::GameRun s(GAME_ASSET_PACK_DIR);
        ASSERT_TRUE(s.ok());
        ASSERT_TRUE(screen->reach(s)) << s.failure();
        auto* model = s.h().find<ModelBase>();
        ASSERT_NE(model, nullptr);
        for (eng::PictureCache* cache : {model->getHairBackCache(), model->getHairFrontCache()}) {
            ASSERT_NE(cache, nullptr);
            EXPECT_EQ(cache->parent(), model);
            ASSERT_EQ(cache->sources().size(), 2u);
        }
        eng::PictureCache* back = model->getHairBackCache();
        EXPECT_EQ(back->sources()[0], model->getHairBackOutput());
        EXPECT_EQ(back->sources()[1], model->getHairBackLine());
        EXPECT_EQ(back->zOrder(), model->getHairBackLine()->zOrder()) << "drawn where the line art is drawn";
        drawFrames(2);
        const unsigned long composed = back->compositions();
        EXPECT_GE(composed, 1u);
        s.h().step(3);
        drawFrames(3);
        EXPECT_EQ(back->compositions(), composed) << "a still princess is not composed again";
        if (screen == hairdo) {
            // What every move of a brush stroke does to the part.
            model->visitHairBack();
            drawFrames(1);
            EXPECT_EQ(back->compositions(), composed) << "drawn plainly while it changes";
            drawFrames(1);
            EXPECT_EQ(back->compositions(), composed + 1);
        }
    }
}

}  // namespace
