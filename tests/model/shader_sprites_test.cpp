// The colouring sprites: colour change, multicolour sequences, masks, the
// streaming light, HSL and grey drawing, checked on pixels.
#include <gtest/gtest.h>

#include <filesystem>

#include "model/ClipSprite.h"
#include "model/ColorSprite.h"
#include "model/ColorUtils.h"
#include "model/HSLSprite.h"
#include "model/StreamSprite.h"
#include "render/Image.h"
#include "render/TextureCache.h"
#include "scene/RenderTexture.h"
#include "scene/Scene.h"
#include "testing/Harness.h"

using namespace eng;

namespace {

// Draws one sprite at a time into a tiny texture and reads a pixel back, so the shaders are
// checked by their result. The harness must start first, as textures and drawing depend on it.
struct ShaderSprites : ::testing::Test {
    Harness h;
    void SetUp() override { ASSERT_TRUE(h.ok()); }

    // A 4 x 4 opaque texture of one colour, registered under a key.
    Texture* solid(Color4B c, const std::string& key) {
        Image* img = Image::create(4, 4);
        img->fill(c);
        // Marks the texels as already multiplied by alpha, so a colour such as (100, 100, 100,
        // 128) is taken as it stands.
        img->setPremultiplied(true);
        return TextureCache::instance().add(img, key);
    }
    // Draws the node alone into a 4 x 4 texture and answers its centre pixel.
    Color4B drawn(Node* n) {
        // The node needs no scene: it is visited directly with an identity transform. The target
        // is cleared to transparent first, so the alpha read back is the node's own. The node is
        // left at position (2, 2), the middle of the target.
        Retained<RenderTexture> rt = RenderTexture::create(4, 4);
        n->setPosition(2, 2);
        rt->beginCleared(0, 0, 0, 0);
        n->visit(Affine());
        rt->end();
        return rt->readImage(true)->pixel(2, 2);
    }
};

// One step of difference per channel is allowed for rounding in the shader and the 8-bit target.
void expectNear(Color4B got, Color4B want) {
    EXPECT_NEAR(got.r, want.r, 1);
    EXPECT_NEAR(got.g, want.g, 1);
    EXPECT_NEAR(got.b, want.b, 1);
    EXPECT_NEAR(got.a, want.a, 1);
}

}  // namespace

TEST_F(ShaderSprites, ColourChangeMultipliesChannelsAndIgnoresVertexColour) {
    struct Case {
        Color4B texel;
        Color3B colour;
        Color4B want;
    };
    // Each channel is texel × colour / 255: grey 128 under pure red gives 128 × 255 / 255 = 128
    // for red and 0 for the other two. White as the colour changes nothing.
    const Case cases[] = {
        {{255, 255, 255, 255}, {255, 0, 0}, {255, 0, 0, 255}},
        {{128, 128, 128, 255}, {255, 0, 0}, {128, 0, 0, 255}},
        {{90, 160, 30, 255}, {255, 255, 255}, {90, 160, 30, 255}},
        {{100, 100, 100, 128}, {0, 255, 0}, {0, 100, 0, 128}},  // premultiplied texel stays so
    };
    int i = 0;
    for (const Case& c : cases) {
        // The running number gives each case a cache key of its own, so no case draws the texture
        // of an earlier one.
        ColorSprite* s = ColorSprite::createWithTexture(solid(c.texel, "cs" + std::to_string(i++)));
        ASSERT_TRUE(s);
        s->setOpacity(100);  // the vertex colour must not apply
        s->showDesignatingColor(c.colour);
        EXPECT_FALSE(s->isShowOriginallyColor());
        expectNear(drawn(s), c.want);
    }
    ColorSprite* s = ColorSprite::createWithTexture(solid({255, 255, 255, 255}, "csback"));
    // The red is set first so that there is something to undo; a fresh sprite would show white
    // without showOriginallyColor() doing any work.
    s->showDesignatingColor({255, 0, 0});
    s->showOriginallyColor();
    expectNear(drawn(s), {255, 255, 255, 255});
}

TEST_F(ShaderSprites, MulticolourModesAndGradations) {
    ColorSprite* s = ColorSprite::createWithTexture(solid({255, 255, 255, 255}, "multi"));
    struct ModeCase {
        Color3B colour;
        int mode;
    };
    // A colour doubles as a mode switch: three equal channels of 1, 3 or 4 select that mode. One
    // differing channel, as in (3, 3, 4), or a value outside the range, as 0 and 5, gives mode 0,
    // a plain colour.
    for (ModeCase m : {ModeCase{{3, 3, 3}, 3}, ModeCase{{3, 3, 4}, 0}, ModeCase{{1, 1, 1}, 1},
                       ModeCase{{4, 4, 4}, 4}, ModeCase{{0, 0, 0}, 0}, ModeCase{{5, 5, 5}, 0}}) {
        s->showDesignatingColor(m.colour);
        // Comes after showDesignatingColor(), since the mode is taken from the colour just set.
        s->bindCurIsMulticolor();
        EXPECT_EQ(s->multicolorMode(), m.mode) << int(m.colour.r) << "," << int(m.colour.b);
    }

    // Mode 2, stage 0, count 40: red falls one step per call, green and blue stay.
    s->showDesignatingColor({2, 2, 2});
    s->bindCurIsMulticolor();
    // The first call works with count 0, so the 41st is the one with count 40. Red is then 180, 40
    // steps below the 220 it starts from.
    for (int i = 0; i < 41; ++i) s->radomMultiColorWithBind();
    EXPECT_EQ(s->getCurrentDesignatingColor(), Color3B(180, 72, 172));
    EXPECT_FLOAT_EQ(s->scale(), 3.0f);
    // A stage lasts 80 calls, then the next stage begins at its from colour.
    for (int i = 41; i < 80; ++i) s->radomMultiColorWithBind();
    // The stage number moves on with the 80th call, but the new stage's first colour appears only
    // with the 81st.
    EXPECT_EQ(s->gradationStage(), 1);
    s->radomMultiColorWithBind();
    EXPECT_EQ(s->getCurrentDesignatingColor(), Color3B(126, 23, 117));
    // Mode 2 has two stages: after 160 calls the sequence is back at stage 0.
    for (int i = 0; i < 79; ++i) s->radomMultiColorWithBind();
    EXPECT_EQ(s->gradationStage(), 0);

    // Changing mode starts the new sequence at its first stage.
    s->showDesignatingColor({4, 4, 4});
    s->bindCurIsMulticolor();
    EXPECT_EQ(s->gradationStage(), 0);
    EXPECT_EQ(s->switchCount(), 0);
    s->radomMultiColorWithBind();
    EXPECT_EQ(s->getCurrentDesignatingColor(), Color3B(255, 44, 31));

    // Mode 1 draws each channel inside its range.
    s->showDesignatingColor({1, 1, 1});
    s->bindCurIsMulticolor();
    // The draws are random, so many are checked against half-open ranges: red 8 to 37, green 66 to
    // 184, blue 155 to 230. The first one outside ends the test.
    for (int i = 0; i < 200; ++i) {
        s->radomMultiColorWithBind();
        Color3B c = s->getCurrentDesignatingColor();
        ASSERT_TRUE(c.r >= 8 && c.r < 38 && c.g >= 66 && c.g < 185 && c.b >= 155 && c.b < 231);
    }
}

TEST_F(ShaderSprites, CurrentColourSpriteIsUprightAndOutlivesItsCanvas) {
    // Top half white, bottom half clear: the swatch must keep white on top.
    Image* img = Image::create(4, 4);
    // Only rows 0 and 1 are written; the lower two keep the clear pixels of a new image.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) img->setPixel(x, y, Color4B(255, 255, 255, 255));
    img->setPremultiplied(true);
    ColorSprite* s = ColorSprite::createWithTexture(TextureCache::instance().add(img, "halves"));
    s->showDesignatingColor({0, 0, 255});
    s->setPosition(100, 100);
    // Retained holds the swatch across the step below, which drains objects that nobody keeps.
    Retained<Sprite> swatch = s->getCurrentColorSprite();
    ASSERT_TRUE(swatch);
    // Making the swatch must leave the source sprite where it was.
    EXPECT_EQ(s->position(), Vec2(100, 100));
    h.step();  // the render texture is gone after the drain; its texture is not
    Retained<RenderTexture> rt = RenderTexture::create(4, 4);
    swatch->setPosition(2, 2);
    rt->beginCleared(0, 0, 0, 0);
    swatch->visit(Affine());
    rt->end();
    Retained<Image> out = rt->readImage(true);
    // White times blue is blue at the top and clear stays clear at the bottom. An upside-down
    // texture would swap the two results.
    expectNear(out->pixel(1, 0), {0, 0, 255, 255});
    expectNear(out->pixel(1, 3), {0, 0, 0, 0});
}

TEST_F(ShaderSprites, ClipSpriteLoadsOnlyOnANewIndex) {
    Image* a = Image::create(2, 2);
    a->fill({255, 255, 255, 255});
    std::string dir = h.writableFolder() + "masks";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(a->save(dir + "/mask_1.png"));
    ASSERT_TRUE(a->save(dir + "/mask_2.png"));
    ClipSprite* c = ClipSprite::create();
    EXPECT_EQ(c->getCurrentIdx(), -1);
    std::string pattern = dir + "/mask_%d.png";
    // The counter runs on across tests, so only the growth from this value is compared.
    unsigned long loads = TextureCache::instance().loadCount();
    c->refreshTexture(pattern.c_str(), 1);
    EXPECT_EQ(TextureCache::instance().loadCount(), loads + 1);
    EXPECT_EQ(c->blend(), gl::BlendFunc::kMultiply);
    EXPECT_EQ(c->contentSize(), Size(2, 2));
    // With the picture gone from the cache, a needless reload for the same index would raise the
    // counter. It stays, so the sprite compares the index before it asks the cache.
    TextureCache::instance().remove(dir + "/mask_1.png");
    c->refreshTexture(pattern.c_str(), 1);
    EXPECT_EQ(TextureCache::instance().loadCount(), loads + 1);
    c->refreshTexture(pattern.c_str(), 2);
    EXPECT_EQ(c->getCurrentIdx(), 2);
    c->refreshTexture(pattern.c_str(), 7);  // missing file: nothing drawn, a log line
    EXPECT_EQ(c->texture(), nullptr);
    EXPECT_TRUE(h.log()->contains("no mask picture for index 7"));
    // Only %d is replaced by the index. The %s is kept as text, so the pattern is not handed to a
    // printf-style formatter, which would read an argument that is not there.
    EXPECT_EQ(ClipSprite::fileFor("a%sb%d.png", 3), "a%sb3.png");
}

TEST_F(ShaderSprites, StreamingLightOffsetAdvancesAndWraps) {
    Image* img = Image::create(8, 8);
    img->fill({255, 255, 255, 255});
    std::string file = h.writableFolder() + "title.png";
    ASSERT_TRUE(img->save(file));
    Scene* scene = h.showScene();
    StreamSprite* s = StreamSprite::create(file.c_str());
    ASSERT_TRUE(s);
    // The sprite must be in the running scene, or the steps would not advance its light.
    scene->addChild(s);
    s->setEnableStreamLight(true);
    h.step(120);
    EXPECT_NEAR(s->offset(), 3.0f, 1e-3);
    // After 180 steps the offset is smaller than after 120, which shows the wrap. The tolerance is
    // wider here than for the first reading.
    h.step(60);
    EXPECT_NEAR(s->offset(), 0.5f, 0.03f);
    s->setEnableStreamLight(false);
    // Taken after the light is switched off. The scene keeps running for ten more frames, and the
    // offset must not move with it.
    float frozen = s->offset();
    h.step(10);
    EXPECT_FLOAT_EQ(s->offset(), frozen);
}

TEST_F(ShaderSprites, HslAndGreyDrawing) {
    struct Case {
        Color4B texel;
        float hue, sat, light;
        Color4B want;
    };
    // Hue is in degrees: 120 turns red into green and -120 into blue. Saturation -100 leaves the
    // middle of the largest and smallest channel, (255 + 0) / 2, about 128. Light 100 doubles the
    // channels: 100 to 200 and 50 to 100.
    const Case cases[] = {
        {{255, 0, 0, 255}, 0, 0, 0, {255, 0, 0, 255}},
        {{255, 0, 0, 255}, 120, 0, 0, {0, 255, 0, 255}},
        {{255, 0, 0, 255}, -120, 0, 0, {0, 0, 255, 255}},
        {{255, 0, 0, 255}, 0, -100, 0, {128, 128, 128, 255}},
        {{100, 50, 50, 255}, 0, 0, 100, {200, 100, 100, 255}},
    };
    int i = 0;
    for (const Case& c : cases) {
        HSLSprite* s = HSLSprite::createWithTexture(solid(c.texel, "hsl" + std::to_string(i++)));
        ASSERT_TRUE(s);
        s->setH(c.hue);
        s->setS(c.sat);
        s->setL(c.light);
        // i has already been counted up, so the trace shows 1 for the first case.
        SCOPED_TRACE(i);
        Color4B got = drawn(s);
        EXPECT_NEAR(got.r, c.want.r, 2);
        EXPECT_NEAR(got.g, c.want.g, 2);
        EXPECT_NEAR(got.b, c.want.b, 2);
    }
    Sprite* g = Sprite::createWithTexture(solid({255, 0, 0, 255}, "grey"));
    ColorUtils::AddColorGray(g);
    Color4B grey = drawn(g);
    EXPECT_NEAR(grey.r, 76, 1);  // 0.299 × 255
    EXPECT_EQ(grey.r, grey.g);
    // Removing the grey must bring back the full colour, so the grey is a way of drawing and does
    // not alter the texture.
    ColorUtils::RemoveColorGray(g);
    expectNear(drawn(g), {255, 0, 0, 255});
}
