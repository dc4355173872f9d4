// What reaches the screen: a design-size dialog shade covers every pixel at any
// frame size, and among equal z the newest child is drawn on top.
#include <gtest/gtest.h>

#include "render/Image.h"
#include "scene/ColorLayer.h"
#include "scene/RenderTexture.h"
#include "scene/Scene.h"
#include "testing/Harness.h"

using namespace eng;

TEST(FrameDraw, DesignSizeShadeCoversEveryPixelAtEveryFrameSize) {
    const int sizes[][2] = {{768, 1152}, {1080, 2340}, {1536, 2048}, {720, 1280}};
    for (auto& sz : sizes) {
        SCOPED_TRACE(std::to_string(sz[0]) + "x" + std::to_string(sz[1]));
        Harness::Options o;
        o.width = sz[0];
        o.height = sz[1];
        Harness h(o);
        ASSERT_TRUE(h.ok());
        Scene* s = Scene::create();
        s->addChild(ColorLayer::create(Color4B(255, 255, 255, 255)));
        s->addChild(ColorLayer::create(Color4B(0, 0, 0, 180)));
        h.showScene(s);
        Retained<Image> img = h.screenshot();
        ASSERT_TRUE(img);
        ASSERT_EQ(img->width(), sz[0]);
        ASSERT_EQ(img->height(), sz[1]);
        long off = 0;
        for (int y = 0; y < img->height(); ++y)
            for (int x = 0; x < img->width(); ++x) {
                Color4B c = img->pixel(x, y);
                if (std::abs(c.r - 75) > 1 || std::abs(c.g - 75) > 1 || std::abs(c.b - 75) > 1) ++off;
            }
        EXPECT_EQ(off, 0) << "pixels not covered by the shade";
    }
}

TEST(FrameDraw, NewestAmongEqualZIsOnTop) {
    Harness::Options o;
    o.width = 64;
    o.height = 64;
    Harness h(o);
    ASSERT_TRUE(h.ok());
    h.showScene();
    Node* parent = Node::create();
    ColorLayer* red = ColorLayer::create(Color4B(255, 0, 0, 255), 20, 20);
    ColorLayer* green = ColorLayer::create(Color4B(0, 255, 0, 255), 20, 20);
    red->setPosition(0, 0);
    green->setPosition(10, 10);  // overlaps red in (10..20, 10..20)
    parent->addChild(red, 12);
    parent->addChild(green, 12);
    Retained<RenderTexture> rt = RenderTexture::create(32, 32);
    auto centreOfOverlap = [&] {
        rt->beginCleared(0, 0, 0, 0);
        parent->visit(Affine());
        rt->end();
        // Texture space is y up; the read-back is top-down, so y 15 is row 32 - 1 - 15.
        return rt->readImage(true)->pixel(15, 32 - 1 - 15);
    };
    EXPECT_EQ(centreOfOverlap().g, 255);
    parent->setChildZ(red, 12);  // now the newest at z 12
    EXPECT_EQ(centreOfOverlap().r, 255);
    EXPECT_EQ(centreOfOverlap().g, 0);
}
