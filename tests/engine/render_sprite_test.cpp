// Sprites, frames, batches, programs, the target and scissor stacks, polygons and
// the headless screen.
#include <cstddef>
#include <string>

#include "RenderFixture.h"
#include "platform/headless/HeadlessPlatform.h"
#include "render/Program.h"
#include "render/ProgramCache.h"
#include "scene/ColorLayer.h"
#include "scene/PolygonNode.h"
#include "scene/SpriteBatch.h"
#include "scene/SpriteFrame.h"

using namespace eng;
using namespace eng::test;

namespace {

// Draws small scenes with the sprite classes and compares the pixels, and checks quads, frames,
// shader programs and the screen directly. A pixel test fills a texture from a colour function,
// begins a cleared render texture, visits a node with a start transform, ends the target and then
// reads the result. Node coordinates run upwards while image rows run downwards, so a one-unit
// strip at y lands in row height - 1 - y. The frame and texture caches, the log and the target and
// scissor stacks are shared state, so tests clear what they rely on and pair each push or begin
// with its pop or end.
const Color4B kClear(0, 0, 0, 0);
const Color4B kRed(255, 0, 0, 255);

// Four distinct opaque quadrant colours on an 8 × 8 picture (rows top-down).
Color4B quadrants(int x, int y) {
    if (y < 4) return x < 4 ? Color4B(255, 0, 0, 255) : Color4B(0, 255, 0, 255);
    return x < 4 ? Color4B(0, 0, 255, 255) : Color4B(255, 255, 0, 255);
}

// Scans row by row from the top and stops at the first mismatch, leaving its "x,y" in where, which
// must not be null. Where the images agree, where is not written. Only a's size bounds the loops,
// so b has to be at least as large.
bool sameImages(const Image& a, const Image& b, std::string* where) {
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!pixelNear(a.pixel(x, y), b.pixel(x, y))) {
                *where = std::to_string(x) + "," + std::to_string(y);
                return false;
            }
    return true;
}

}  // namespace

TEST_F(RenderTest, SpriteQuadLayoutFlipsAndRegion) {
    Retained<Texture> tex = texture(8, 4, [](int, int) { return Color4B(255, 255, 255, 255); });
    // The vertex is laid out for the GL attribute pointers: 12 bytes of position, 4 colour bytes
    // from offset 12, then u and v as two floats from offset 16, 24 in all. Reordering or widening
    // a field shifts what the shaders read.
    EXPECT_EQ(sizeof(gl::Vertex), 24u);
    EXPECT_EQ(offsetof(gl::Vertex, r), 12u);
    EXPECT_EQ(offsetof(gl::Vertex, u), 16u);

    Sprite* s = Sprite::createWithTexture(tex.get(), Rect(2, 1, 4, 2));
    EXPECT_EQ(s->contentSize(), Size(4, 2));
    EXPECT_EQ(s->anchor(), Vec2(0.5f, 0.5f));
    struct Case {
        bool flipH, flipV;
        // u, v of TL, BL, TR, BR
        float uv[4][2];
    };
    // Region edges as fractions of the 8 × 4 texture: x runs from 2 to 2 + 4 = 6, giving 0.25 to
    // 0.75, and y from 1 to 1 + 2 = 3, also giving 0.25 to 0.75. v grows downwards from the first
    // row, so t is the upper edge.
    const float l = 2 / 8.f, r = 6 / 8.f, t = 1 / 4.f, b = 3 / 4.f;
    const Case cases[] = {
        {false, false, {{l, t}, {l, b}, {r, t}, {r, b}}},
        {true, false, {{r, t}, {r, b}, {l, t}, {l, b}}},
        {false, true, {{l, b}, {l, t}, {r, b}, {r, t}}},
        {true, true, {{r, b}, {r, t}, {l, b}, {l, t}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.flipH) + std::to_string(c.flipV));
        // Both flips are set on every pass because the sprite is reused and would otherwise keep
        // the state of the case before.
        s->setFlipH(c.flipH);
        s->setFlipV(c.flipV);
        const gl::Quad& q = s->quad();
        const gl::Vertex* v[4] = {&q.tl, &q.bl, &q.tr, &q.br};
        // Positions are the same for all four cases: a flip swaps texture coordinates between
        // corners and moves no vertex. The order matches v: top-left, bottom-left, top-right,
        // bottom-right, with y upwards, so the top corners have y 2.
        const float pos[4][2] = {{0, 2}, {0, 0}, {4, 2}, {4, 0}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(v[i]->x, pos[i][0]);
            EXPECT_FLOAT_EQ(v[i]->y, pos[i][1]);
            EXPECT_FLOAT_EQ(v[i]->u, c.uv[i][0]);
            EXPECT_FLOAT_EQ(v[i]->v, c.uv[i][1]);
        }
        EXPECT_EQ(s->contentSize(), Size(4, 2)) << "flips leave the box";
    }

    // setTexture keeps region and blend; setTextureRegion sets the content size.
    s->setBlend(gl::BlendFunc::kErase);
    Retained<Texture> other = texture(16, 16, [](int, int) { return kRed; });
    s->setTexture(other.get());
    EXPECT_EQ(s->textureRegion(), Rect(2, 1, 4, 2));
    EXPECT_EQ(s->blend(), gl::BlendFunc::kErase);
    s->setTextureRegion(0, 0, 16, 16);
    EXPECT_EQ(s->contentSize(), Size(16, 16));

    // Colour premultiplied by opacity.
    s->setColor(Color3B(200, 100, 0));
    s->setOpacity(128);
    // Each channel is scaled by opacity / 255: 200 × 128 / 255 = 100.4 gives 100, and 100 × 128 /
    // 255 = 50.2 gives 50. Alpha carries the opacity itself.
    EXPECT_EQ(s->quad().br.r, 100);
    EXPECT_EQ(s->quad().br.g, 50);
    EXPECT_EQ(s->quad().br.b, 0);
    EXPECT_EQ(s->quad().br.a, 128);

    // Empty sprite: no texture, zero box, draws nothing but its children.
    Sprite* empty = Sprite::create();
    EXPECT_EQ(empty->texture(), nullptr);
    EXPECT_EQ(empty->contentSize(), Size(0, 0));
    empty->setPosition(2, 2);
    ColorLayer* child = ColorLayer::create(kRed, 1, 1);
    empty->addChild(child);
    RenderTexture* rt = RenderTexture::create(4, 4);
    rt->beginCleared(0, 0, 0, 0);
    empty->visit(Affine::identity());
    rt->end();
    // The child covers x 2 to 3 and y 2 to 3 in the 4 × 4 target. Counted from the top that is row
    // 4 - 1 - 2 = 1, hence pixel (2, 1).
    EXPECT_TRUE(pixelNear(at(rt, 2, 1), kRed));
    EXPECT_TRUE(pixelNear(at(rt, 0, 0), kClear));
}

TEST_F(RenderTest, SpriteShowsTheFirstTextureRowAtItsTop) {
    Retained<Texture> tex = texture(8, 8, quadrants);
    RenderTexture* rt = RenderTexture::create(8, 8);
    rt->beginCleared(0, 0, 0, 0);
    Sprite* s = Sprite::createWithTexture(tex.get());
    s->setPosition(4, 4);
    s->visit(Affine::identity());
    rt->end();
    Retained<Image> img = rt->readImage();
    // Samples 3 and 4 lie on either side of the quadrant border and 0 and 7 at the outer edges, so
    // a mirrored, turned or shifted picture fails at some point of this grid.
    for (int y : {0, 3, 4, 7})
        for (int x : {0, 3, 4, 7}) EXPECT_TRUE(pixelNear(img->pixel(x, y), quadrants(x, y))) << x << "," << y;
}

// A frame stored turned clockwise in its atlas shows the same pixels as the
// picture stored upright; trimmed frames sit at their offset in the full box.
TEST_F(RenderTest, RotatedAndTrimmedFramesDrawLikeThePicture) {
    Retained<Image> pic = picture(8, 8, quadrants);
    // Atlas 8 wide, 8 tall: the picture turned 90° clockwise at (0, 0).
    Retained<Image> atlasImg = Image::create(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) atlasImg->setPixel(7 - y, x, pic->pixel(x, y));
    atlasImg->setPremultiplied(true);
    Retained<Texture> upright(Texture::createFromImage(pic.get()));
    Retained<Texture> atlas(Texture::createFromImage(atlasImg.get()));

    // Position (4, 4) with the centre anchor makes an 8 × 8 box fill the target exactly. A fresh
    // render texture is made per call, so no pixels carry over from one sprite to the next.
    auto draw = [&](Sprite* s) {
        RenderTexture* rt = RenderTexture::create(8, 8);
        rt->beginCleared(0, 0, 0, 0);
        s->setPosition(4, 4);
        s->visit(Affine::identity());
        rt->end();
        return rt->readImage();
    };
    Retained<Image> want = draw(Sprite::createWithTexture(upright.get()));
    SpriteFrame* rotated = SpriteFrame::create(atlas.get(), Rect(0, 0, 8, 8), true);
    Sprite* rs = Sprite::createFromFrame(rotated);
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->contentSize(), Size(8, 8));
    std::string where;
    EXPECT_TRUE(sameImages(*draw(rs), *want, &where)) << where;
    // Setting both flips amounts to a half turn, moving the red quadrant from top-left to
    // bottom-right. For the rotated frame the flips must act on the picture as shown, not on the
    // turned region in the atlas; otherwise the two sprites would differ.
    for (bool flip : {true}) {
        Sprite* a = Sprite::createWithTexture(upright.get());
        Sprite* b = Sprite::createFromFrame(rotated);
        a->setFlipH(flip);
        b->setFlipH(flip);
        a->setFlipV(flip);
        b->setFlipV(flip);
        EXPECT_TRUE(sameImages(*draw(b), *draw(a), &where)) << "flipped, at " << where;
    }

    // Trimmed: a 4 × 4 red region shown in an 8 × 8 box, centre moved by (2, 2)
    // (y up): the top-right quarter.
    Retained<Texture> red = texture(4, 4, [](int, int) { return kRed; });
    SpriteFrame* trimmed = SpriteFrame::create(red.get(), Rect(0, 0, 4, 4), false, Vec2(2, 2), Size(8, 8));
    Sprite* ts = Sprite::createFromFrame(trimmed);
    EXPECT_EQ(ts->contentSize(), Size(8, 8));
    Retained<Image> img = draw(ts);
    // The box centre (4, 4) moves by (2, 2) to (6, 6), so the 4 × 4 region covers 4 to 8 on both
    // axes. With y upwards that is columns 4 to 7 of image rows 0 to 3, which holds (6, 1) but
    // neither (1, 6) nor (1, 1).
    EXPECT_TRUE(pixelNear(img->pixel(6, 1), kRed));
    EXPECT_TRUE(pixelNear(img->pixel(1, 6), kClear));
    EXPECT_TRUE(pixelNear(img->pixel(1, 1), kClear));
    EXPECT_EQ(ts->currentFrame(), trimmed);
}

TEST_F(RenderTest, FrameCacheAndAnimation) {
    FrameCache& frames = FrameCache::instance();
    // The cache is a single shared instance, so frames left from earlier use are removed before
    // names are added.
    frames.clear();
    pngFile("foam.png", 4, 4, [](int, int) { return kRed; });
    pngFile("other.png", 4, 4, [](int, int) { return kRed; });
    Texture* foam = TextureCache::instance().load("foam.png");
    Texture* other = TextureCache::instance().load("other.png");
    frames.addFrame(SpriteFrame::create(foam, Rect(0, 0, 2, 2)), "foam0.png", "foam.plist");
    frames.addFrame(SpriteFrame::create(foam, Rect(2, 0, 2, 2)), "foam1.png", "foam.plist");
    frames.addFrame(SpriteFrame::create(other), "other.png");  // origin: the texture's file
    // Draining gives up the pool's references to the new frames. From here the cache itself has to
    // keep them alive, which the lookups below depend on.
    ReleasePool::current().drain();
    ASSERT_TRUE(frames.frame("foam1.png"));
    EXPECT_EQ(frames.frame("foam1.png")->rect(), Rect(2, 0, 2, 2));

    // Frames keep their textures in use.
    TextureCache::instance().dropUnused();
    EXPECT_TRUE(TextureCache::instance().find("foam.png"));

    Sprite* s = Sprite::createFromFrameName("foam0.png");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->currentFrame(), frames.frame("foam0.png"));
    s->showFrame(frames.frame("foam1.png"));
    EXPECT_EQ(s->textureRegion(), Rect(2, 0, 2, 2));
    EXPECT_EQ(s->currentFrame(), frames.frame("foam1.png"));

    // Removal goes by the origin given to addFrame, not by frame name: both foam frames leave
    // together, while the frame registered under another origin stays.
    frames.removeFramesOf("foam.plist");
    EXPECT_FALSE(frames.frame("foam0.png"));
    EXPECT_FALSE(frames.frame("foam1.png"));
    EXPECT_TRUE(frames.frame("other.png"));
    frames.removeFramesOf("other.png");
    EXPECT_FALSE(frames.frame("other.png"));

    Retained<Animation> anim(Animation::create());
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(anim->addFrameFile("foam.png"));
    // A file that cannot be loaded adds no frame, so the count checked after the drain is still 3.
    EXPECT_FALSE(anim->addFrameFile("missing.png"));
    anim->setDelay(0.1f);
    ReleasePool::current().drain();
    ASSERT_EQ(anim->frames().size(), 3u);
    EXPECT_EQ(anim->frames()[0]->texture(), foam);
    EXPECT_EQ(anim->frames()[0]->refCount(), 1) << "the animation holds its frames";
    EXPECT_FLOAT_EQ(anim->delay(), 0.1f);
    // Three frames of 0.1 s each add up to 0.3 s; the tolerance absorbs float rounding.
    EXPECT_NEAR(anim->duration(), 0.3f, 1e-6);
}

TEST_F(RenderTest, BatchDrawsTheSamePixelsAsSpritesOneByOne) {
    Retained<Texture> tex = texture(8, 8, [](int x, int y) {
        return Color4B(static_cast<uint8_t>(x * 30), static_cast<uint8_t>(y * 30), 100,
                       static_cast<uint8_t>(128 + x * 10));
    });
    struct Placement {
        Vec2 pos;
        float rotation, scale;
        uint8_t opacity;
        Color3B color;
        Rect region;
    };
    // The first two placements overlap, covering x 6 to 14 and 10 to 18 before the parent's
    // offset, and neither is fully opaque, so a batch that changed the drawing order would show
    // different blended pixels. Quarter and half turns and whole-number positions keep edges on
    // the pixel grid.
    const Placement places[] = {
        {{10, 10}, 0, 1, 255, {255, 255, 255}, {0, 0, 8, 8}},
        {{14, 12}, 90, 1, 200, {255, 128, 0}, {0, 0, 8, 8}},
        {{20, 20}, 0, 2, 255, {255, 255, 255}, {2, 2, 4, 4}},
        {{12, 22}, 180, 1, 100, {0, 255, 255}, {0, 0, 6, 8}},
    };
    auto build = [&](Node* parent) {
        for (const Placement& p : places) {
            Sprite* s = Sprite::createWithTexture(tex.get(), p.region);
            s->setPosition(p.pos);
            s->setRotation(p.rotation);
            s->setScale(p.scale);
            s->setOpacity(p.opacity);
            s->setColor(p.color);
            parent->addChild(s);
        }
    };
    Node* plain = Node::create();
    plain->setPosition(3, 2);
    build(plain);
    // Four children go into a batch created with 2, and the count below expects all of them to be
    // kept.
    SpriteBatch* batch = SpriteBatch::createWithTexture(tex.get(), 2);
    ASSERT_TRUE(batch);
    batch->setPosition(3, 2);
    build(batch);
    EXPECT_EQ(batch->childCount(), 4u);

    // The parent's own position (3, 2) is applied by visit. It is the same for both trees, so the
    // batch has to combine its transform with each child's just as the plain node does.
    auto draw = [&](Node* n) {
        RenderTexture* rt = RenderTexture::create(32, 32);
        rt->beginCleared(0, 0, 0, 0);
        n->visit(Affine::identity());
        rt->end();
        return rt->readImage();
    };
    std::string where;
    EXPECT_TRUE(sameImages(*draw(batch), *draw(plain), &where)) << where;

    // Another texture is refused.
    Retained<Texture> other = texture(2, 2, [](int, int) { return kRed; });
    logs().clear();
    // The sprite uses a different texture from the batch's, so addChild leaves it out and logs the
    // reason instead of drawing it with the wrong pixels.
    batch->addChild(Sprite::createWithTexture(other.get()));
    EXPECT_EQ(batch->childCount(), 4u);
    EXPECT_TRUE(logs().contains("another texture"));
}

class TintSprite : public Sprite {
public:
    int uniformCalls = 0;
    // Runs while the sprite is drawn with its program, which is the moment the values reach the
    // shader. The counter lets the test see that one draw makes one call.
    void onProgramUniforms(Program& p) override {
        ++uniformCalls;
        p.setUniform3f("u_tint", 0.0f, 1.0f, 0.5f);
    }
};

TEST_F(RenderTest, ProgramsCompileLinkAndReportErrors) {
    logs().clear();
    EXPECT_EQ(Program::createWithFragment("void main() { gl_FragColor = undefinedThing; }"), nullptr);
    EXPECT_TRUE(logs().contains("fragment shader does not compile"));
    EXPECT_TRUE(logs().contains("undefinedThing")) << "the compiler's output is logged";
    EXPECT_EQ(Program::createFromSource("void main() { nope }", "void main() { gl_FragColor = vec4(1.0); }"),
              nullptr);
    EXPECT_TRUE(logs().contains("vertex shader does not compile"));
    EXPECT_EQ(ProgramCache::instance().get("NoSuchProgram"), nullptr);

    for (const char* name : {ProgramCache::kPositionTextureColor, ProgramCache::kPositionTextureGray,
                             ProgramCache::kPositionColor, ProgramCache::kPositionTextureAlphaTest})
        EXPECT_TRUE(ProgramCache::instance().get(name)) << name;

    // A fragment shader without a precision statement builds; its uniforms reach
    // the pixels through onProgramUniforms.
    Program* tint = Program::createWithFragment(
        "varying vec2 v_texCoord;\n"
        "uniform sampler2D u_texture;\n"
        "uniform vec3 u_tint;\n"
        "void main() { vec4 t = texture2D(u_texture, v_texCoord); gl_FragColor = vec4(t.rgb * u_tint, t.a); }\n");
    ASSERT_TRUE(tint);
    // GL reports a location only for uniforms the linked program uses. u_tint takes part in the
    // output colour, so it has one; an unknown name gives -1.
    EXPECT_GE(tint->uniformLocation("u_tint"), 0);
    EXPECT_EQ(tint->uniformLocation("u_missing"), -1);
    Retained<Texture> white = texture(2, 2, [](int, int) { return Color4B(255, 255, 255, 255); });
    auto* s = new TintSprite();
    s->initWithTexture(white.get(), Rect(0, 0, 2, 2));
    // An object made with new has to be handed to the pool by hand, which the create functions
    // used elsewhere spare the caller.
    s->autorelease();
    s->setProgram(tint);
    s->setPosition(1, 1);
    RenderTexture* rt = RenderTexture::create(2, 2);
    drawInto(rt, s);
    EXPECT_EQ(s->uniformCalls, 1);
    // White times the tint (0, 1, 0.5) gives 0, 255 and 127.5, which rounds to 128; alpha comes
    // straight from the texel.
    EXPECT_TRUE(pixelNear(at(rt, 0, 0), {0, 255, 128, 255}));

    // The grey program: luma of the texel, alpha kept.
    Retained<Texture> colour = texture(2, 2, [](int, int) { return Color4B(200, 100, 50, 255); });
    Sprite* grey = Sprite::createWithTexture(colour.get());
    grey->setProgram(ProgramCache::instance().get(ProgramCache::kPositionTextureGray));
    grey->setPosition(1, 1);
    drawInto(rt, grey);
    // 59.8 + 58.7 + 5.7 = 124.2, and adding 0.5 before the cast rounds to the nearest whole
    // number, 124. The texel is opaque, so it fully replaces the tinted picture already in the
    // target.
    const int luma = static_cast<int>(0.299 * 200 + 0.587 * 100 + 0.114 * 50 + 0.5);
    EXPECT_TRUE(pixelNear(at(rt, 1, 1), Color4B(luma, luma, luma, 255)));
}

TEST_F(RenderTest, TargetsNestAndScissorsIntersect) {
    RenderTexture* outer = RenderTexture::create(4, 4);
    RenderTexture* inner = RenderTexture::create(2, 2);
    // The starting depth is recorded rather than assumed to be zero, so the later check is that
    // begin and end balanced.
    const int depth = gl::targetDepth();
    outer->beginCleared(0, 0, 0, 0);
    gl::pushScissor(Rect(0, 0, 2, 4));  // the left half of the outer texture
    inner->beginCleared(0, 0, 1, 1);    // the scissor does not follow into another target
    EXPECT_FALSE(gl::scissorActive());
    inner->end();
    EXPECT_TRUE(gl::scissorActive());
    // Pushing narrows the current scissor and cannot widen it: x 1 to 4 meets x 0 to 2, leaving
    // column 1, and y 0 to 2 is rows 2 and 3 of the image. The 4 × 4 red layer is cut down to that
    // strip.
    gl::pushScissor(Rect(1, 0, 3, 2));  // intersected: x 1..2, y 0..2
    ColorLayer::create(kRed, 4, 4)->visit(Affine::identity());
    gl::popScissor();
    ColorLayer* green = ColorLayer::create(Color4B(0, 255, 0, 255), 4, 1);
    // After the pop only the outer scissor applies. The green strip at y 3 lands in image row 0
    // and is cut to columns 0 and 1, so (0, 0) is green and (3, 0) stays clear.
    green->setPosition(0, 3);
    green->visit(Affine::identity());
    gl::popScissor();
    outer->end();
    EXPECT_EQ(gl::targetDepth(), depth);
    EXPECT_FALSE(gl::scissorActive());

    Retained<Image> img = outer->readImage();
    EXPECT_TRUE(pixelNear(img->pixel(1, 3), kRed));   // bottom row, x 1
    EXPECT_TRUE(pixelNear(img->pixel(0, 3), kClear));  // left of the inner scissor
    EXPECT_TRUE(pixelNear(img->pixel(2, 3), kClear));  // right of the outer scissor
    EXPECT_TRUE(pixelNear(img->pixel(1, 1), kClear));  // above the inner scissor
    EXPECT_TRUE(pixelNear(img->pixel(0, 0), {0, 255, 0, 255}));
    EXPECT_TRUE(pixelNear(img->pixel(3, 0), kClear));
    EXPECT_TRUE(pixelNear(at(inner, 1, 1), {0, 0, 255, 255})) << "the inner texture was cleared whole";

    // Design units to pixels through the no-border viewport of a 1080 × 2340 frame.
    gl::pushTarget(harness().platform()->screenFramebuffer(), -240, 0, 1560, 2340, Mat4::ortho(0, 768, 0, 1152));
    // The scale is 1560 / 768 = 2340 / 1152 = 2.03125. So x becomes 118.1538 × 2.03125 - 240 = 0,
    // y becomes 576 × 2.03125 = 1170, and a side of 100 becomes 203.125 pixels.
    Rect px = gl::projectToPixels(Rect(118.1538f, 576, 100, 100));
    gl::popTarget();
    EXPECT_NEAR(px.minX(), 0, 0.01);
    EXPECT_NEAR(px.minY(), 1170, 0.01);
    EXPECT_NEAR(px.size.width, 203.125, 0.01);
    EXPECT_NEAR(px.size.height, 203.125, 0.01);
}

TEST_F(RenderTest, PolygonFillsItsConvexShape) {
    RenderTexture* rt = RenderTexture::create(8, 8);
    // The lower-left triangle below the diagonal, placed at (0, 0).
    PolygonNode* tri = PolygonNode::create({{0, 0}, {8, 0}, {0, 8}}, Color4B(0, 0, 255, 255));
    ASSERT_TRUE(tri);
    EXPECT_EQ(tri->contentSize(), Size(8, 8));
    drawInto(rt, tri);
    Retained<Image> img = rt->readImage();
    // The centre of pixel (1, 6) is (1.5, 1.5) with y upwards, under the diagonal x + y = 8. Pixel
    // (6, 1) is centred on (6.5, 6.5), well beyond it.
    EXPECT_TRUE(pixelNear(img->pixel(1, 6), {0, 0, 255, 255}));  // near the bottom-left
    EXPECT_TRUE(pixelNear(img->pixel(6, 1), kClear));            // near the top-right
    // Moving it shows at the next draw.
    tri->setPosition(0, -4);
    // Lowered by 4, the slanted edge runs along x + y = 4, far below the centre of pixel (1, 1) at
    // (1.5, 6.5).
    drawInto(rt, tri);
    EXPECT_TRUE(pixelNear(at(rt, 1, 1), kClear)) << "untouched by the second draw (not cleared)";
}

TEST_F(RenderTest, HeadlessScreenReadsBackTopDownAndResizes) {
    HeadlessPlatform* p = harness().platform();
    EXPECT_TRUE(p->hasContext());
    EXPECT_EQ(p->frameSize(), Size(64, 64));
    gl::pushTarget(p->screenFramebuffer(), 0, 0, 64, 64, Mat4::ortho(0, 64, 0, 64));
    gl::clear(0, 0, 0, 1);
    ColorLayer* top = ColorLayer::create(kRed, 64, 1);
    // A strip one unit high at y 63 of 64 is the topmost line, so it must come back as row 0 of
    // the screenshot, with the black clear colour in row 1.
    top->setPosition(0, 63);
    top->visit(Affine::identity());
    gl::popTarget();
    p->present();
    Retained<Image> shot = p->readScreen();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 64);
    EXPECT_TRUE(pixelNear(shot->pixel(10, 0), kRed));
    EXPECT_TRUE(pixelNear(shot->pixel(10, 1), {0, 0, 0, 255}));

    ASSERT_TRUE(p->resize(20, 30));
    EXPECT_EQ(p->frameSize(), Size(20, 30));
    Retained<Image> small = p->readScreen();
    ASSERT_TRUE(small);
    EXPECT_EQ(small->width(), 20);
    EXPECT_EQ(small->height(), 30);
    // The framebuffer is asked for again after the resize instead of reusing an earlier value. The
    // stencil query concerns the current target, so the framebuffer has to be pushed first.
    gl::pushTarget(p->screenFramebuffer(), 0, 0, 20, 30, Mat4::ortho(0, 20, 0, 30));
    EXPECT_TRUE(gl::targetHasStencil());
    gl::popTarget();
    // A zero width is refused, and the refusal must leave the earlier frame size in place.
    EXPECT_FALSE(p->resize(0, 5));
    EXPECT_EQ(p->frameSize(), Size(20, 30));
}
