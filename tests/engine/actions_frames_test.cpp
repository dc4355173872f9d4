// Frame animation through the real frame loop (the harness): the gauge bar's
// use, frames switching at each boundary, alone and forever beside a move.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions/Actions.h"
#include "core/Log.h"
#include "core/Retained.h"
#include "render/Texture.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrame.h"
#include "testing/Harness.h"

namespace eng::test {
namespace {

struct FramesCase {
    const char* name;
    bool endless;
};

void PrintTo(const FramesCase& c, std::ostream* os) { *os << c.name; }

class ActionsPlayFrames : public ::testing::TestWithParam<FramesCase> {};

TEST_P(ActionsPlayFrames, ShowsEachFrameForItsDelay) {
    Harness h;
    ASSERT_TRUE(h.ok()) << "no headless GL context";
    Scene* scene = h.showScene();
    Retained<Texture> tex = Texture::createEmpty(3, 1);
    ASSERT_TRUE(tex);
    std::vector<Retained<SpriteFrame>> frames;
    std::vector<SpriteFrame*> raw;
    for (int i = 0; i < 3; ++i) {
        frames.emplace_back(SpriteFrame::create(tex.get(), Rect(float(i), 0, 1, 1)));
        raw.push_back(frames.back().get());
    }
    Animation* anim = Animation::create(raw, 0.1f);
    Sprite* s = Sprite::create();
    scene->addChild(s);
    Action* play = act::playFrames(anim);
    s->run(GetParam().endless ? act::forever(play) : play);
    s->run(act::moveTo(1.0, {60, 0}));
    // Run between frames: the clock started at the last frame, so after j more
    // frames the animation is j / 60 s in; a frame lasts 6 frames.
    for (int j = 1; j <= 40; ++j) {
        h.step();
        size_t want = GetParam().endless ? (j / 6) % 3 : std::min(j / 6, 2);
        EXPECT_EQ(s->currentFrame(), frames[want].get()) << "after " << j << " frames";
        EXPECT_NEAR(s->x(), std::min(j, 60), 1e-3) << "after " << j << " frames";
    }
    EXPECT_EQ(s->actionCount(), GetParam().endless ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Modes, ActionsPlayFrames,
                         ::testing::Values(FramesCase{"Once", false}, FramesCase{"Forever", true}),
                         [](const ::testing::TestParamInfo<FramesCase>& i) { return std::string(i.param.name); });

TEST(ActionsPlayFramesInput, NonSpriteOrEmptyAnimationLogsAndEnds) {
    Harness h;
    ASSERT_TRUE(h.ok()) << "no headless GL context";
    log::Capture capture;
    Scene* scene = h.showScene();
    Retained<Texture> tex = Texture::createEmpty(1, 1);
    Node* plain = Node::create();
    scene->addChild(plain);
    plain->run(act::playFrames(Animation::create({SpriteFrame::create(tex.get())}, 0.1f)));
    Sprite* s = Sprite::create();
    scene->addChild(s);
    s->run(act::playFrames(Animation::create()));
    EXPECT_EQ(s->actionCount(), 1u);
    h.step();
    EXPECT_EQ(s->actionCount(), 0u);  // no frames: ends at its first step
    EXPECT_EQ(s->texture(), nullptr);
    EXPECT_EQ(act::playFrames(nullptr), nullptr);
    h.step(10);
    EXPECT_EQ(plain->actionCount(), 0u);
    EXPECT_TRUE(capture.contains("not a sprite"));
    EXPECT_TRUE(capture.contains("null animation"));
}

}  // namespace
}  // namespace eng::test
