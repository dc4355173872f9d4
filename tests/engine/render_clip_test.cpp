// Stencil clipping: alpha threshold, inversion, nesting, render textures with
// and without a stencil buffer, and the screen.
#include <string>

#include "RenderFixture.h"
#include "platform/headless/HeadlessPlatform.h"
#include "scene/ClippingNode.h"
#include "scene/ColorLayer.h"
#include "scene/PolygonNode.h"
#include "scene/Scene.h"

using namespace eng;
using namespace eng::test;

namespace {

const Color4B kRed(255, 0, 0, 255);
const Color4B kClear(0, 0, 0, 0);

// A clipping node over a 4 × 4 area whose stencil sprite has alpha 0 in the left
// two columns and `rightAlpha` in the right two; the child is an opaque red quad.
ClippingNode* redThroughStencil(Texture* stencilTex, float threshold, bool inverted) {
    Sprite* stencil = Sprite::createWithTexture(stencilTex);
    stencil->setPosition(2, 2);
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->setAlphaThreshold(threshold);
    clip->setInverted(inverted);
    clip->addChild(ColorLayer::create(kRed, 4, 4));
    return clip;
}

}  // namespace

TEST_F(RenderTest, ClippingAlphaThresholdAndInversion) {
    struct Case {
        const char* name;
        uint8_t rightAlpha;
        float threshold;
        bool inverted;
        bool redLeft, redRight;
    };
    const Case cases[] = {
        {"alpha 1, threshold 0", 1, 0.0f, false, false, true},
        {"alpha 255, threshold 0", 255, 0.0f, false, false, true},
        {"alpha 1, threshold 1 (no test)", 1, 1.0f, false, true, true},
        {"alpha 255, threshold 1 (no test)", 255, 1.0f, false, true, true},
        {"alpha 1, inverted at 0", 1, 0.0f, true, true, false},
        {"alpha 255, inverted at 0", 255, 0.0f, true, true, false},
        {"alpha 255, inverted, no test", 255, 1.0f, true, false, false},
    };
    enum class Where { Screen, StencilTexture };
    for (Where where : {Where::Screen, Where::StencilTexture}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(where == Where::Screen ? "screen: " : "render texture: ") + c.name);
            Retained<Texture> stencilTex = texture(4, 4, [&](int x, int) {
                return x < 2 ? Color4B(255, 255, 255, 0) : Color4B(255, 255, 255, c.rightAlpha);
            });
            ClippingNode* clip = redThroughStencil(stencilTex.get(), c.threshold, c.inverted);
            Retained<Image> img;
            if (where == Where::Screen) {
                // The screen framebuffer, as the director binds it, with a y-down read-back.
                gl::pushTarget(harness().platform()->screenFramebuffer(), 0, 0, 64, 64, Mat4::ortho(0, 64, 0, 64));
                gl::clear(0, 0, 0, 0);
                clip->visit(Affine::identity());
                gl::popTarget();
                Retained<Image> screen = harness().platform()->readScreen();
                img = Image::create(4, 4);
                for (int y = 0; y < 4; ++y)
                    for (int x = 0; x < 4; ++x) img->setPixel(x, y, screen->pixel(x, 60 + y));
            } else {
                RenderTexture* rt = RenderTexture::create(4, 4, PixelFormat::RGBA8888, DepthStencil::Depth24Stencil8);
                ASSERT_TRUE(rt);
                rt->beginCleared(0, 0, 0, 0);
                clip->visit(Affine::identity());
                rt->end();
                img = rt->readImage();
            }
            for (int y = 0; y < 4; ++y) {
                EXPECT_TRUE(pixelNear(img->pixel(0, y), c.redLeft ? kRed : kClear)) << "row " << y;
                EXPECT_TRUE(pixelNear(img->pixel(1, y), c.redLeft ? kRed : kClear)) << "row " << y;
                EXPECT_TRUE(pixelNear(img->pixel(2, y), c.redRight ? kRed : kClear)) << "row " << y;
                EXPECT_TRUE(pixelNear(img->pixel(3, y), c.redRight ? kRed : kClear)) << "row " << y;
            }
            EXPECT_EQ(gl::clipDepth(), 0);
        }
    }
}

TEST_F(RenderTest, ClippingWithoutStencilBufferDrawsUnclippedWithOneWarning) {
    Retained<Texture> stencilTex = texture(4, 4, [](int x, int) {
        return x < 2 ? Color4B(0, 0, 0, 0) : Color4B(255, 255, 255, 255);
    });
    ClippingNode* clip = redThroughStencil(stencilTex.get(), 0.0f, false);
    RenderTexture* rt = RenderTexture::create(4, 4);  // no depth / stencil
    for (int i = 0; i < 3; ++i) {
        rt->beginCleared(0, 0, 0, 0);
        clip->visit(Affine::identity());
        rt->end();
    }
    EXPECT_TRUE(pixelNear(at(rt, 0, 0), kRed));
    EXPECT_TRUE(pixelNear(at(rt, 3, 3), kRed));
    EXPECT_EQ(logs().count("no stencil buffer"), 1u);
}

// Nested clips intersect; an inner level ending restores the outer test.
TEST_F(RenderTest, NestedClipsIntersectAndRestore) {
    RenderTexture* rt = RenderTexture::create(4, 4, PixelFormat::RGBA8888, DepthStencil::Depth24Stencil8);
    // Outer: the left half; inner: the top half; inner2 (inverted): the top-left pixel.
    ClippingNode* outer = ClippingNode::create(PolygonNode::create({{0, 0}, {2, 0}, {2, 4}, {0, 4}}));
    ClippingNode* inner = ClippingNode::create(PolygonNode::create({{0, 2}, {4, 2}, {4, 4}, {0, 4}}));
    ClippingNode* hole = ClippingNode::create(PolygonNode::create({{0, 3}, {1, 3}, {1, 4}, {0, 4}}));
    hole->setInverted(true);
    outer->addChild(inner);
    inner->addChild(hole);
    hole->addChild(ColorLayer::create(kRed, 4, 4));
    // Drawn after the inner clip ends: only the outer clip applies (blue, z after).
    ColorLayer* blue = ColorLayer::create(Color4B(0, 0, 255, 255), 4, 1);
    outer->addChild(blue, 1);

    rt->beginCleared(0, 0, 0, 0);
    outer->visit(Affine::identity());
    rt->end();
    Retained<Image> img = rt->readImage();
    const Color4B kBlue(0, 0, 255, 255);
    // Rows from the top: y = 0 is the top row.
    EXPECT_TRUE(pixelNear(img->pixel(0, 0), kClear)) << "the hole";
    EXPECT_TRUE(pixelNear(img->pixel(1, 0), kRed));
    EXPECT_TRUE(pixelNear(img->pixel(0, 1), kRed));
    EXPECT_TRUE(pixelNear(img->pixel(1, 1), kRed));
    EXPECT_TRUE(pixelNear(img->pixel(2, 0), kClear)) << "outside the outer clip";
    EXPECT_TRUE(pixelNear(img->pixel(0, 2), kClear)) << "outside the inner clip";
    EXPECT_TRUE(pixelNear(img->pixel(0, 3), kBlue)) << "outer clip only";
    EXPECT_TRUE(pixelNear(img->pixel(1, 3), kBlue));
    EXPECT_TRUE(pixelNear(img->pixel(2, 3), kClear));
    EXPECT_EQ(gl::clipDepth(), 0);
}

TEST_F(RenderTest, ClipsDeeperThanEightLevelsDrawUnclippedAndWarn) {
    RenderTexture* rt = RenderTexture::create(4, 4, PixelFormat::RGBA8888, DepthStencil::Depth24Stencil8);
    Node* parent = nullptr;
    ClippingNode* root = nullptr;
    // Nine levels, each clipping to the whole texture but the top row.
    for (int i = 0; i < 9; ++i) {
        ClippingNode* c = ClippingNode::create(PolygonNode::create({{0, 0}, {4, 0}, {4, 3}, {0, 3}}));
        if (parent) parent->addChild(c);
        else root = c;
        parent = c;
    }
    parent->addChild(ColorLayer::create(kRed, 4, 4));
    rt->beginCleared(0, 0, 0, 0);
    root->visit(Affine::identity());
    rt->end();
    EXPECT_TRUE(logs().contains("nested deeper than 8"));
    // The first eight levels still clip the top row away.
    EXPECT_TRUE(pixelNear(at(rt, 1, 0), kClear));
    EXPECT_TRUE(pixelNear(at(rt, 1, 1), kRed));
    EXPECT_EQ(gl::clipDepth(), 0);
}

TEST_F(RenderTest, StencilEntersAndExitsWithTheClippingNode) {
    Scene* scene = harness().showScene();
    Node* stencil = Node::create();
    ClippingNode* clip = ClippingNode::create(stencil);
    EXPECT_FALSE(stencil->isRunning());
    scene->addChild(clip);
    EXPECT_TRUE(stencil->isRunning());
    EXPECT_EQ(stencil->parent(), nullptr) << "the stencil is not a child";
    EXPECT_EQ(clip->childCount(), 0u);
    Node* replacement = Node::create();
    clip->setStencil(replacement);
    EXPECT_FALSE(stencil->isRunning());
    EXPECT_TRUE(replacement->isRunning());
    clip->removeFromParent();
    EXPECT_FALSE(replacement->isRunning());
}

// A polygon stencil that is moved clips at its new place at the next draw
// (the bath view slides its clip line from y 350 down to 0).
TEST_F(RenderTest, MovedPolygonStencilClipsAtTheNewLine) {
    const float W = 64, H = 64;
    // Covers from its own origin up to H - y; placed at y it covers [y, H].
    auto stencilAt = [&](float y) {
        return std::vector<Vec2>{{0, 0}, {W, 0}, {W, H - y}, {0, H - y}};
    };
    PolygonNode* poly = PolygonNode::create(stencilAt(40));
    poly->setPosition(0, 40);
    Retained<ClippingNode> clip = ClippingNode::create(poly);
    clip->addChild(ColorLayer::create(kRed, W, H));
    Retained<RenderTexture> rt = RenderTexture::create(64, 64, PixelFormat::RGBA8888,
                                                       DepthStencil::Depth24Stencil8);
    Retained<Image> img;
    auto draw = [&] {
        rt->beginCleared(0, 0, 0, 0);
        clip->visit(Affine());
        rt->end();
        img = rt->readImage(true);
    };
    // Rows are top-down: texture y 50 is row 13, y 20 is row 43.
    auto at = [&](int y) { return img->pixel(32, int(H) - 1 - y); };
    draw();
    EXPECT_TRUE(pixelNear(at(50), kRed));
    EXPECT_TRUE(pixelNear(at(20), kClear));
    poly->setPoints(stencilAt(0));
    poly->setPosition(0, 0);
    draw();
    EXPECT_TRUE(pixelNear(at(20), kRed));
    EXPECT_TRUE(pixelNear(at(50), kRed));
}
