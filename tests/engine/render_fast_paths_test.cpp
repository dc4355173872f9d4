// The engine's fast drawing paths: what a texture learns of its pixels on
// upload, the fill counter, sprites drawn trimmed or unblended with the same
// pixels as drawn plainly, and the picture cache standing in for its sources on
// the screen only.
#include "RenderFixture.h"

#include "core/Director.h"
#include "platform/headless/HeadlessPlatform.h"
#include "scene/PictureCache.h"
#include "scene/Scene.h"

namespace eng::test {
namespace {

class FastPathsTest : public RenderTest {
protected:
    void TearDown() override {
        gl::setFastPaths(true);
        gl::stopFillCount();
        RenderTest::TearDown();
    }

    // The running scene drawn into the screen, with the covered pixels counted.
    Retained<Image> draw(bool fast, double* covered = nullptr, unsigned long* culled = nullptr) {
        gl::setFastPaths(fast);
        gl::resetFillStats();
        gl::startFillCount(harness().platform()->screenFramebuffer());
        Director::instance().drawScene();
        gl::stopFillCount();
        gl::setFastPaths(true);
        if (covered) *covered = gl::fillStats().pixels;
        if (culled) *culled = gl::fillStats().culled;
        return harness().platform()->readScreen();
    }

    // The largest channel difference between two pictures of the same size.
    static int largestDifference(const Image& a, const Image& b) {
        int worst = 0;
        for (size_t i = 0; i < a.dataSize() && i < b.dataSize(); ++i)
            worst = std::max(worst, std::abs(int(a.data()[i]) - int(b.data()[i])));
        return worst;
    }

    // A texture of 20 x 16 that is transparent black but for a soft blob at
    // (6..11, 4..9), half translucent at its rim.
    static Retained<Texture> blob() {
        return texture(20, 16, [](int x, int y) {
            if (x < 6 || x > 11 || y < 4 || y > 9) return Color4B(0, 0, 0, 0);
            const bool rim = x == 6 || x == 11 || y == 4 || y == 9;
            return Color4B(230, 40, 120, uint8_t(rim ? 100 : 255));
        });
    }

    // A sprite of `tex` placed as a table case says (position, scale, turn,
    // flips, opacity, tint, region), added to `scene`.
    template <class Case>
    static Sprite* placed(Scene* scene, Texture* tex, const Case& c) {
        Sprite* s = Sprite::createWithTexture(tex);
        if (c.region.size.width > 0) s->setTextureRegion(c.region);
        s->setPosition(c.at);
        s->setScale(c.scale);
        s->setRotation(c.rotation);
        s->setFlipH(c.flipH);
        s->setFlipV(c.flipV);
        s->setOpacity(c.opacity);
        s->setColor(c.colour);
        scene->addChild(s);
        return s;
    }

    // A scene on a striped backdrop (so blending shows), as the running scene.
    Scene* stage() {
        // One design unit a pixel.
        Director::instance().view().setDesignResolution(64, 64, View::Policy::NoBorder);
        Scene* scene = Scene::create();
        Sprite* back = Sprite::createWithTexture(
            texture(64, 64, [](int x, int y) { return Color4B(uint8_t(x * 4), uint8_t(y * 4), 90, 255); }).get());
        back->setAnchor(0, 0);
        scene->addChild(back, -100);
        harness().showScene(scene);
        return scene;
    }
};

TEST_F(FastPathsTest, AnUploadFindsWhetherThePictureIsOpaqueAndWhereItsContentLies) {
    const struct {
        const char* name;
        std::function<Color4B(int, int)> pixel;
        bool opaque;
        Rect content;
    } cases[] = {
        {"all opaque", [](int, int) { return Color4B(10, 20, 30, 255); }, true, Rect(0, 0, 8, 6)},
        {"one dot", [](int x, int y) { return x == 3 && y == 5 ? Color4B(1, 2, 3, 4) : Color4B(0, 0, 0, 0); },
         false, Rect(3, 5, 1, 1)},
        {"nothing", [](int, int) { return Color4B(0, 0, 0, 0); }, false, Rect()},
        {"one translucent texel", [](int x, int y) { return x == 7 && y == 0 ? Color4B(9, 9, 9, 254) : Color4B(9, 9, 9, 255); },
         false, Rect(0, 0, 8, 6)},
        {"a row and a column", [](int x, int y) { return x == 1 || y == 4 ? Color4B(200, 0, 0, 255) : Color4B(0, 0, 0, 0); },
         false, Rect(0, 0, 8, 6)},
        {"two corners", [](int x, int y) { return (x == 2 && y == 1) || (x == 6 && y == 3) ? Color4B(0, 0, 255, 80) : Color4B(0, 0, 0, 0); },
         false, Rect(2, 1, 5, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Retained<Texture> t = texture(8, 6, c.pixel);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->isOpaque(), c.opaque);
        EXPECT_EQ(t->contentBounds(), c.content);
    }
    // A picture without alpha is opaque; empty storage is neither opaque nor trimmed.
    Retained<Image> rgb = picture(4, 4, [](int, int) { return Color4B(1, 2, 3, 255); });
    rgb->setHasAlpha(false);
    Retained<Texture> t(Texture::createFromImage(rgb.get()));
    EXPECT_TRUE(t->isOpaque());
    Retained<Texture> empty(Texture::createEmpty(5, 7));
    EXPECT_FALSE(empty->isOpaque());
    EXPECT_EQ(empty->contentBounds(), Rect(0, 0, 5, 7));
}

TEST_F(FastPathsTest, TheCounterSumsCoveredPixelsInsideTheScreenAndLeavesOutDrawsOutsideIt) {
    Scene* scene = stage();
    Retained<Texture> solid = texture(10, 10, [](int, int) { return Color4B(255, 255, 255, 255); });
    Sprite* s = Sprite::createWithTexture(solid.get());
    s->setAnchor(0, 0);
    scene->addChild(s);
    const double backdrop = 64 * 64;
    const struct {
        Vec2 at;
        float scale;
        double pixels;
        unsigned long culled;
    } cases[] = {
        {{10, 10}, 1, 100, 0},    // inside
        {{59, 10}, 1, 50, 0},     // half past the right edge
        {{10, 10}, 2, 400, 0},    // scaled
        {{-20, 10}, 1, 0, 1},     // wholly outside: left out
        {{64, 64}, 1, 0, 1},      // touching the corner only: left out
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y << " x" << c.scale);
        s->setPosition(c.at);
        s->setScale(c.scale);
        double covered = 0;
        unsigned long culled = 0;
        draw(true, &covered, &culled);
        EXPECT_NEAR(covered - backdrop, c.pixels, 0.01);
        EXPECT_EQ(culled, c.culled);
    }
}

TEST_F(FastPathsTest, SpritesDrawTheSamePixelsTrimmedOrUnblendedAsDrawnPlainly) {
    Scene* scene = stage();
    Retained<Texture> b = blob();
    Retained<Texture> opaque = texture(12, 9, [](int x, int y) { return Color4B(uint8_t(20 * x), 200, uint8_t(25 * y), 255); });
    const struct {
        const char* name;
        Texture* tex;
        Vec2 at;
        float scale, rotation;
        bool flipH, flipV;
        uint8_t opacity;
        Color3B colour;
        Rect region;  // empty: the whole picture
    } cases[] = {
        {"plain", b.get(), {20, 20}, 1, 0, false, false, 255, Color3B(), Rect()},
        {"between pixels and scaled", b.get(), {20.3f, 17.6f}, 2.37f, 0, false, false, 255, Color3B(), Rect()},
        {"turned", b.get(), {30, 30}, 1.6f, 33, false, false, 255, Color3B(), Rect()},
        {"flipped both ways", b.get(), {25.5f, 31.25f}, 1.8f, 0, true, true, 255, Color3B(), Rect()},
        {"faded and tinted", b.get(), {30, 30}, 2, 0, true, false, 140, Color3B(90, 200, 255), Rect()},
        {"a region cutting the blob", b.get(), {30, 30}, 2.5f, 0, false, true, 255, Color3B(), Rect(8, 2, 10, 10)},
        {"a region of nothing", b.get(), {30, 30}, 3, 0, false, false, 255, Color3B(), Rect(0, 0, 5, 16)},
        {"opaque", opaque.get(), {32.5f, 32.5f}, 2.2f, 12, false, false, 255, Color3B(), Rect()},
        // Texel centres on pixel centres (sampled nearest), then the same
        // texture off the grid again (sampled linearly).
        {"opaque on the pixel grid", opaque.get(), {32, 32.5f}, 1, 0, true, false, 255, Color3B(), Rect()},
        {"on the pixel grid", b.get(), {40, 40}, 1, 0, false, true, 255, Color3B(200, 255, 255), Rect()},
        {"off the grid after it", b.get(), {40.25f, 40}, 1, 0, false, true, 255, Color3B(), Rect()},
        {"opaque, faded", opaque.get(), {32, 32}, 2, 0, false, false, 128, Color3B(), Rect()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* s = placed(scene, c.tex, c);
        double fastArea = 0, plainArea = 0;
        Retained<Image> fast = draw(true, &fastArea);
        Retained<Image> plain = draw(false, &plainArea);
        ASSERT_TRUE(fast && plain);
        EXPECT_EQ(largestDifference(*fast, *plain), 0);
        EXPECT_LE(fastArea, plainArea + 0.01);
        if (c.tex == b.get() && c.region.size.width == 0) {
            EXPECT_LT(fastArea - 64 * 64, (plainArea - 64 * 64) * 0.6) << "the blob's quad is trimmed";
        }
        s->removeFromParent();
    }
}

TEST_F(FastPathsTest, TallPicturesOfIrregularShapeAreDrawnBandByBandWithTheSamePixels) {
    Scene* scene = stage();
    // A wedge 64 x 256: row y holds y / 4 + 1 texels from the left, half
    // translucent at its edge, so each band of rows is wider than the one above.
    Retained<Texture> wedge = texture(64, 256, [](int x, int y) {
        if (x > y / 4) return Color4B(0, 0, 0, 0);
        return Color4B(uint8_t(40 + y / 2), 180, uint8_t(4 * x), uint8_t(x == y / 4 ? 120 : 255));
    });
    ASSERT_EQ(wedge->contentBands().size(), 8u);
    EXPECT_EQ(wedge->contentBands()[0].first, 0);
    EXPECT_EQ(wedge->contentBands()[0].last, 7);
    EXPECT_EQ(wedge->contentBands()[7].last, 63);
    const struct {
        const char* name;
        Vec2 at;
        float scale, rotation;
        bool flipH, flipV;
        uint8_t opacity;
        Color3B colour;
        Rect region;  // empty: the whole picture
        bool narrower;  // the bands cover clearly less than the one quad
    } cases[] = {
        {"scaled down", {32, 32}, 0.25f, 0, false, false, 255, Color3B(), Rect(), true},
        {"between pixels", {30.3f, 31.7f}, 0.25f, 0, false, false, 255, Color3B(), Rect(), true},
        {"flipped both ways", {33.6f, 30.2f}, 0.25f, 0, true, true, 255, Color3B(), Rect(), true},
        {"faded and tinted", {32, 32}, 0.25f, 0, true, false, 150, Color3B(90, 200, 255), Rect(), true},
        {"a region cutting the bands", {32, 32}, 0.3f, 0, false, true, 255, Color3B(), Rect(3, 41, 50, 150), false},
        {"on the pixel grid", {32, 32}, 1, 0, false, false, 255, Color3B(), Rect(), false},
        {"on the grid, flipped", {31, 40}, 1, 0, true, true, 255, Color3B(), Rect(), false},
        {"turned (one quad)", {32, 32}, 0.25f, 27, false, false, 255, Color3B(), Rect(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* s = placed(scene, wedge.get(), c);
        double fastArea = 0, plainArea = 0;
        Retained<Image> fast = draw(true, &fastArea);
        Retained<Image> plain = draw(false, &plainArea);
        ASSERT_TRUE(fast && plain);
        EXPECT_EQ(largestDifference(*fast, *plain), 0);
        EXPECT_LE(fastArea, plainArea + 0.01);
        if (c.narrower) {
            EXPECT_LT(fastArea - 64 * 64, (plainArea - 64 * 64) * 0.8) << "drawn band by band";
        }
        s->removeFromParent();
    }
}

TEST_F(FastPathsTest, ThePictureCacheStandsInForItsSourcesOnTheScreenOnly) {
    Scene* scene = stage();
    Node* holder = Node::create();
    holder->setPosition(3.4f, 2.7f);
    holder->setScale(1.3f);
    scene->addChild(holder);
    Retained<Texture> b = blob();
    Sprite* under = Sprite::createWithTexture(b.get());
    under->setPosition(20, 20);
    under->setScale(2);
    Sprite* over = Sprite::createWithTexture(
        texture(16, 16, [](int x, int y) { return Color4B(40, 220, 90, uint8_t((x + y) * 7)); }).get());
    over->setPosition(24.5f, 22);
    holder->addChild(under, 1);
    holder->addChild(over, 2);
    PictureCache* cache = PictureCache::create();
    cache->addSource(under);
    cache->addSource(over);
    holder->addChild(cache, 2);

    // The first frame draws the sources plainly; the next, unchanged, composes.
    Retained<Image> plain = draw(false);
    EXPECT_EQ(largestDifference(*draw(true), *plain), 0);
    EXPECT_EQ(cache->compositions(), 0u);
    // The same picture either way, up to the rounding of blending the composed
    // picture instead of its parts.
    Retained<Image> fast = draw(true);
    EXPECT_EQ(cache->compositions(), 1u);
    EXPECT_LE(largestDifference(*fast, *plain), 2);
    EXPECT_GT(largestDifference(*fast, *plain), 0) << "the composed picture is what was drawn";
    // A still screen composes nothing more; a plain frame does not compose.
    draw(true);
    draw(false);
    draw(true);
    EXPECT_EQ(cache->compositions(), 1u);

    // A source that moves, fades or is told about new content is drawn plainly
    // while it changes and composed again once it holds still.
    const struct {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        {"moved", [&] { over->setPosition(26, 22); }},
        {"faded", [&] { under->setOpacity(100); }},
        {"new content", [&] { cache->invalidate(); }},
        {"the holder moved", [&] { holder->setPosition(5, 2); }},
    };
    unsigned long composed = 1;
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        c.change();
        Retained<Image> changing = draw(true);
        EXPECT_EQ(largestDifference(*changing, *draw(false)), 0) << "drawn plainly while it changes";
        EXPECT_EQ(cache->compositions(), composed);
        Retained<Image> still = draw(true);
        EXPECT_EQ(cache->compositions(), ++composed);
        EXPECT_LE(largestDifference(*still, *changing), 2);
    }

    // Off the screen (a hit test, a photo) the sources draw themselves and the cache does not.
    Retained<RenderTexture> probe = RenderTexture::create(64, 64);
    probe->beginCleared(0, 0, 0, 0);
    holder->visit(Affine::identity());
    probe->end();
    Retained<Image> offscreen = probe->readImage(true);
    long shown = 0;
    for (size_t i = 3; i < offscreen->dataSize(); i += 4) shown += offscreen->data()[i] > 0;
    EXPECT_GT(shown, 200) << "the sources are drawn into render textures";
    EXPECT_EQ(cache->compositions(), composed);

    // A source taken out of the tree leaves the cache and no longer shows.
    over->removeFromParent();
    draw(true);
    EXPECT_TRUE(cache->sources().empty());
    EXPECT_EQ(largestDifference(*draw(true), *draw(false)), 0);
    holder->addChild(over, 2);
    cache->addSource(over);

    // Without its sources, the cache draws nothing and they draw themselves.
    cache->clearSources();
    EXPECT_EQ(under->drawScope(), Node::DrawScope::Everywhere);
    EXPECT_EQ(largestDifference(*draw(true), *draw(false)), 0);
}

}  // namespace
}  // namespace eng::test
