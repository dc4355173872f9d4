// Painting into render textures: brush stamps and blend pairs, masks, read-back
// orientation and the PNG round trip, the 1 × 1 pixel hit test.
#include <vector>

#include "RenderFixture.h"
#include "scene/ColorLayer.h"
#include "services/Files.h"

using namespace eng;
using namespace eng::test;

namespace {

// Draws sprites and colour layers a few pixels in size into render textures and compares the
// pixels read back with values worked out by hand. A test opens a target with beginCleared(),
// visits its nodes and calls end() before reading, or clears a canvas and stamps onto it. Textures
// and files start from straight colours, while render targets hold premultiplied ones, so many
// expected values are colour times alpha. File tests save a target, load it again and check that
// row order and colour survive.
const Color4B kWhite(255, 255, 255, 255);
const Color4B kClear(0, 0, 0, 0);

// A sprite covering a w × h render texture exactly.
Sprite* covering(Texture* tex, int w, int h) {
    // Sprites are placed by their centre, hence half the target size: (1.5, 0.5) for 3 × 1.
    // Nothing is scaled, so the texture must itself measure w × h.
    Sprite* s = Sprite::createWithTexture(tex);
    s->setPosition(w * 0.5f, h * 0.5f);
    return s;
}

}  // namespace

// Stamps of a white brush with file alpha 128 into a 4 × 4 canvas.
TEST_F(RenderTest, BrushStampsAccumulateAndEraseWithBlendPairs) {
    std::string brush = pngFile("brush.png", 4, 4, [](int, int) { return Color4B(255, 255, 255, 128); });

    struct Case {
        const char* name;
        Color4B canvas;        // straight clear colour
        Color3B color;         // sprite colour
        uint8_t opacity;
        gl::BlendFunc blend;
        int stamps;
        Color4B want;
    };
    // The loaded brush is premultiplied to 128, so one red stamp gives 128. The second adds 128 to
    // 128 × 127 / 255, about 64, giving 192. The eraser only scales what is there by 127 / 255:
    // 200 becomes 100 and alpha 255 becomes 127.
    const Case cases[] = {
        {"one red stamp", kClear, {255, 0, 0}, 255, gl::BlendFunc::kPremultiplied, 1, {128, 0, 0, 128}},
        {"two red stamps", kClear, {255, 0, 0}, 255, gl::BlendFunc::kPremultiplied, 2, {192, 0, 0, 192}},
        {"eraser on opaque red", {200, 0, 0, 255}, {255, 0, 0}, 255, gl::BlendFunc::kErase, 1, {100, 0, 0, 127}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderTexture* canvas = RenderTexture::create(4, 4);
        ASSERT_TRUE(canvas);
        canvas->clear(c.canvas.r / 255.f, c.canvas.g / 255.f, c.canvas.b / 255.f, c.canvas.a / 255.f);
        Sprite* stamp = Sprite::create(brush);
        ASSERT_TRUE(stamp);
        stamp->setPosition(2, 2);
        stamp->setColor(c.color);
        stamp->setOpacity(c.opacity);
        stamp->setBlend(c.blend);
        // The canvas is not cleared between stamps, so each one blends with the result of the
        // last.
        for (int i = 0; i < c.stamps; ++i) drawInto(canvas, stamp);
        Retained<Image> img = canvas->readImage();
        // The 4 × 4 brush centred at (2, 2) covers the whole canvas, so every pixel must match.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) ASSERT_TRUE(pixelNear(img->pixel(x, y), c.want)) << x << "," << y;
    }
}

TEST_F(RenderTest, OpacityIsPremultipliedIntoTheVertexColour) {
    Retained<Texture> white = texture(4, 4, [](int, int) { return kWhite; });
    RenderTexture* canvas = RenderTexture::create(4, 4);
    canvas->clear(0, 0, 0, 0);
    Sprite* s = covering(white.get(), 4, 4);
    s->setOpacity(128);
    // Red is 128 and not 255 because premultiplied blending adds the source colour as it stands.
    // With alpha alone scaled, a half-opaque white sprite would still add full white.
    EXPECT_EQ(s->quad().tl.r, 128);
    EXPECT_EQ(s->quad().tl.a, 128);
    drawInto(canvas, s);
    EXPECT_TRUE(pixelNear(at(canvas, 1, 1), {128, 128, 128, 128}));
}

// The canvas recomposed through a mask with (dst colour, zero), column by column:
// opaque white keeps it, transparent clears it, half-transparent white halves it.
TEST_F(RenderTest, CanvasThroughMultiplyMask) {
    RenderTexture* canvas = RenderTexture::create(3, 1);
    canvas->clear(192 / 255.f, 0, 0, 192 / 255.f);
    // The third column is premultiplied to 128 in all channels, so it scales the canvas by 128 /
    // 255: 192 becomes 96, in alpha as well as red.
    Retained<Texture> mask = texture(3, 1, [](int x, int) {
        return x == 0 ? kWhite : x == 1 ? kClear : Color4B(255, 255, 255, 128);
    });
    RenderTexture* out = RenderTexture::create(3, 1);
    out->beginCleared(0, 0, 0, 0);
    Sprite* canvasSprite = canvas->sprite();
    // The canvas must be drawn before the mask, because the multiply blend scales what the target
    // already holds.
    canvasSprite->visit(Affine::identity());
    Sprite* m = covering(mask.get(), 3, 1);
    m->setBlend(gl::BlendFunc::kMultiply);
    m->visit(Affine::identity());
    out->end();
    Retained<Image> img = out->readImage();
    EXPECT_TRUE(pixelNear(img->pixel(0, 0), {192, 0, 0, 192}));
    EXPECT_TRUE(pixelNear(img->pixel(1, 0), {0, 0, 0, 0}));
    EXPECT_TRUE(pixelNear(img->pixel(2, 0), {96, 0, 0, 96}));
}

// Wing brush: a half-transparent white mask, then an opaque canvas with
// (dst α, one − src α) shows the canvas colour at the mask's alpha.
TEST_F(RenderTest, CanvasAtTheMaskAlpha) {
    Retained<Texture> mask = texture(2, 2, [](int, int) { return Color4B(255, 255, 255, 128); });
    RenderTexture* canvas = RenderTexture::create(2, 2);
    canvas->clear(174 / 255.f, 170 / 255.f, 1, 1);
    RenderTexture* out = RenderTexture::create(2, 2);
    out->beginCleared(0, 0, 0, 0);
    // Drawn first so that it leaves alpha 128 in the target, which the next sprite's blend reads
    // as its source factor.
    covering(mask.get(), 2, 2)->visit(Affine::identity());
    Sprite* cs = Sprite::createWithTexture(canvas->texture());
    cs->setFlipV(true);
    cs->setPosition(1, 1);
    // The canvas is opaque, so one minus source alpha is 0 and the mask's white vanishes. What
    // remains is canvas × 128 / 255: 174 gives 87, 170 gives 85, and blue and alpha give 128.
    cs->setBlend(gl::BlendFunc::kDstAlphaOver);
    cs->visit(Affine::identity());
    out->end();
    EXPECT_TRUE(pixelNear(at(out, 0, 0), {87, 85, 128, 128}));
    EXPECT_TRUE(pixelNear(at(out, 1, 1), {87, 85, 128, 128}));
}

TEST_F(RenderTest, ColorLayerBlackAt180OverWhite) {
    RenderTexture* rt = RenderTexture::create(8, 8);
    rt->beginCleared(1, 1, 1, 1);
    ColorLayer* layer = ColorLayer::create(Color4B(0, 0, 0, 180), 8, 8);
    ASSERT_TRUE(layer);
    layer->visit(Affine::identity());
    rt->end();
    // Black adds no colour and leaves 255 - 180 = 75 of the white. Alpha is 180 + 75 = 255, so the
    // target stays opaque.
    EXPECT_TRUE(pixelNear(at(rt, 3, 3), {75, 75, 75, 255}));
}

// 2 × 2 render texture with red on the top row only.
TEST_F(RenderTest, ReadBackAndFilesAreUpright) {
    // Held by a Retained so that the test itself decides, at the reset below, when the render
    // texture goes.
    Retained<RenderTexture> rt(RenderTexture::create(2, 2));
    rt->beginCleared(0, 0, 0, 0);
    ColorLayer* red = ColorLayer::create(Color4B(255, 0, 0, 255), 2, 1);
    red->setPosition(0, 1);  // y up: the upper row
    red->visit(Affine::identity());
    rt->end();

    Retained<Image> img = rt->readImage(true);
    EXPECT_TRUE(pixelNear(img->pixel(0, 0), {255, 0, 0, 255}));
    EXPECT_TRUE(pixelNear(img->pixel(1, 1), kClear));
    Retained<Image> raw = rt->readImage(false);
    EXPECT_TRUE(pixelNear(raw->pixel(0, 0), kClear)) << "GL order stores the bottom row first";
    EXPECT_TRUE(raw->premultiplied());

    // The file must be written top row first, so the red row is row 0 again after loading.
    ASSERT_TRUE(rt->save("upright.png"));
    Retained<Image> file = Image::createFromFile(path("upright.png"));
    ASSERT_TRUE(file);
    EXPECT_TRUE(pixelNear(file->pixel(1, 0), {255, 0, 0, 255}));
    EXPECT_TRUE(pixelNear(file->pixel(1, 1), kClear));

    // A sprite of texture() must be flipped vertically to show it upright.
    Retained<Texture> tex(rt->texture());
    struct Case {
        bool flip;
        int redRow;  // from the top
    };
    // The texture keeps its bottom row first, so an unflipped sprite shows the red row at the
    // bottom, row 1, and a flipped one shows it at row 0.
    for (Case c : {Case{true, 0}, Case{false, 1}}) {
        SCOPED_TRACE(c.flip ? "flipped" : "unflipped");
        RenderTexture* other = RenderTexture::create(2, 2);
        other->beginCleared(0, 0, 0, 0);
        Sprite* s = covering(tex.get(), 2, 2);
        s->setFlipV(c.flip);
        s->visit(Affine::identity());
        other->end();
        EXPECT_TRUE(pixelNear(at(other, 0, c.redRow), {255, 0, 0, 255}));
        // The other row must be clear, which rules out red spread over both rows.
        EXPECT_TRUE(pixelNear(at(other, 0, 1 - c.redRow), kClear));
    }

    // The texture outlives its render texture.
    rt.reset();
    // reset() drops the test's own reference and the drain drops those held by the pool. Only then
    // does the drawing below show that the texture keeps its pixels without its render texture.
    ReleasePool::current().drain();
    RenderTexture* after = RenderTexture::create(2, 2);
    after->beginCleared(0, 0, 0, 0);
    Sprite* s = covering(tex.get(), 2, 2);
    s->setFlipV(true);
    s->visit(Affine::identity());
    after->end();
    EXPECT_TRUE(pixelNear(at(after, 1, 0), {255, 0, 0, 255}));
    EXPECT_TRUE(pixelNear(at(after, 1, 1), kClear));
}

TEST_F(RenderTest, RenderTextureSpriteDrawsUprightInTheScene) {
    RenderTexture* rt = RenderTexture::create(2, 2);
    rt->beginCleared(0, 0, 0, 0);
    ColorLayer* red = ColorLayer::create(Color4B(255, 0, 0, 255), 2, 1);
    red->setPosition(0, 1);
    red->visit(Affine::identity());
    rt->end();
    // Placed by its centre like any render texture in a tree.
    rt->setPosition(3, 3);
    RenderTexture* out = RenderTexture::create(4, 4);
    out->beginCleared(0, 0, 0, 0);
    rt->visit(Affine::identity());
    out->end();
    Retained<Image> img = out->readImage();
    // Centred at (3, 3), the 2 × 2 node covers columns 2 and 3 and the top two rows. Its red upper
    // row must land on row 0, with no flip set by the caller; (2, 1) is its clear lower row and
    // (1, 0) lies just left of it.
    EXPECT_TRUE(pixelNear(img->pixel(2, 0), {255, 0, 0, 255}));
    EXPECT_TRUE(pixelNear(img->pixel(3, 0), {255, 0, 0, 255}));
    EXPECT_TRUE(pixelNear(img->pixel(2, 1), kClear));
    EXPECT_TRUE(pixelNear(img->pixel(1, 0), kClear));
}

TEST_F(RenderTest, PngSaveUnpremultipliesAndReloadRestoresEveryByte) {
    RenderTexture* rt = RenderTexture::create(2, 2);
    rt->clear(96 / 255.f, 0, 0, 96 / 255.f);
    EXPECT_TRUE(pixelNear(at(rt, 0, 0), {96, 0, 0, 96}, 0));
    ASSERT_TRUE(rt->save("canvas.png"));

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(fileio::readAll(path("canvas.png"), bytes));
    // adopt() takes over the reference that new created, so the image is freed when the Retained
    // goes.
    Retained<Image> stored = Retained<Image>::adopt(new Image());
    // The final false keeps the file's straight colours. PNG stores unpremultiplied values, so red
    // is 96 × 255 / 96 = 255 beside alpha 96.
    ASSERT_TRUE(stored->loadFromMemory(bytes.data(), bytes.size(), "canvas.png", false));
    EXPECT_TRUE(pixelNear(stored->pixel(0, 0), {255, 0, 0, 96}, 0));

    Retained<Image> reloaded = Image::createFromFile(path("canvas.png"));
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->premultiplied());
    // Loading multiplies back, 255 × 96 / 255 = 96, so the round trip must be exact and no
    // tolerance is allowed.
    EXPECT_TRUE(pixelNear(reloaded->pixel(1, 1), {96, 0, 0, 96}, 0));

    // Drawn again from the file and saved again: no drift.
    RenderTexture* again = RenderTexture::create(2, 2);
    // Over a fully transparent target the premultiplied sprite lands unchanged, so any difference
    // would come from loading or drawing.
    again->beginCleared(0, 0, 0, 0);
    Sprite* s = Sprite::create("canvas.png");
    ASSERT_TRUE(s);
    s->setPosition(1, 1);
    s->visit(Affine::identity());
    again->end();
    EXPECT_TRUE(pixelNear(at(again, 0, 1), {96, 0, 0, 96}, 0));
}

TEST_F(RenderTest, FloatClearsLandExactly) {
    RenderTexture* rt = RenderTexture::create(3, 3, PixelFormat::RGBA8888, DepthStencil::Depth24Stencil8);
    ASSERT_TRUE(rt);
    // Each channel is n / 255 as a float and must come back as exactly n. A conversion that
    // truncated could land one lower.
    rt->clear(116 / 255.f, 56 / 255.f, 50 / 255.f, 1);
    EXPECT_TRUE(pixelNear(at(rt, 2, 2), {116, 56, 50, 255}, 0));
}

TEST_F(RenderTest, JpegSaveDropsAlphaAndLoadsOpaque) {
    RenderTexture* rt = RenderTexture::create(8, 8);
    rt->clear(200 / 255.f, 100 / 255.f, 50 / 255.f, 1);
    ASSERT_TRUE(rt->save("photo.jpg", ImageFormat::JPEG));
    Retained<Image> img = Image::createFromFile(path("photo.jpg"));
    ASSERT_TRUE(img);
    EXPECT_FALSE(img->hasAlpha());
    // JPEG is lossy, so this comparison allows a wider margin than the PNG ones.
    EXPECT_TRUE(pixelNear(img->pixel(4, 4), {200, 100, 50, 255}, 3));
    // Told apart by content, not by name: the same bytes under a ".png" name.
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(fileio::readAll(path("photo.jpg"), bytes));
    ASSERT_TRUE(Files::writeAtomic(path("photo_really_jpeg.png"), bytes.data(), bytes.size()));
    Texture* tex = TextureCache::instance().load("photo_really_jpeg.png");
    ASSERT_TRUE(tex);
    // A decoder chosen by the file name would fail on these bytes. Having no alpha shows they were
    // read as JPEG.
    EXPECT_FALSE(tex->hasAlpha());
}

// Hit test: the node moved to (p − point) and drawn into a cleared 1 × 1 texture,
// which samples point + (0.5, 0.5).
TEST_F(RenderTest, OnePixelHitTest) {
    Retained<Texture> halves = texture(10, 10, [](int x, int) { return x < 5 ? kClear : kWhite; });
    Retained<Texture> solid = texture(10, 10, [](int, int) { return kWhite; });
    Sprite* sprite = Sprite::createWithTexture(halves.get());
    const Vec2 p(100, 200);
    sprite->setPosition(p);
    // A hidden opaque child over the transparent half must not count.
    Sprite* hidden = Sprite::createWithTexture(solid.get());
    // Child positions count from the parent's lower left corner, so (5, 5) centres the child and
    // covers the sprite completely. If hidden children were drawn, the points on the transparent
    // half would read 255.
    hidden->setPosition(5, 5);
    hidden->setVisible(false);
    sprite->addChild(hidden);

    Retained<RenderTexture> probe(RenderTexture::create(1, 1));
    auto alphaAt = [&](Vec2 point) {
        Vec2 saved = sprite->position();
        // For point (102, 200) the sprite moves to (2 - 4, 0) = (-2, 0) and spans x -7 to 3. The
        // probe's pixel centre at 0.5 then falls in texture column 7, which is white. For (97,
        // 200) it falls in column 2, which is clear.
        sprite->setPosition(saved - point);
        // The probe is reused for every point, so without this clear an earlier hit would remain
        // in its only pixel.
        probe->beginCleared(0, 0, 0, 0);
        sprite->visit(Affine::identity());
        probe->end();
        // The move is only for the probe draw; the loop below checks after each point that the
        // sprite is back at its place.
        sprite->setPosition(saved);
        return probe->readImage()->pixel(0, 0).a;
    };
    struct Case {
        Vec2 point;
        uint8_t alpha;
    };
    // The sprite covers x 95..105, y 195..205; its right half starts at x 100.
    const Case cases[] = {{{102, 200}, 255}, {{100, 197}, 255}, {{104, 204}, 255},
                          {{97, 200}, 0},    {{95, 196}, 0},    {{99, 203}, 0},   {{106, 200}, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(alphaAt(c.point), c.alpha) << c.point.x << "," << c.point.y;
        EXPECT_EQ(sprite->position(), p);
    }
}
