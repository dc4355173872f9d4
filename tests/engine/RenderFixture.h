#pragma once
// Drawing tests: a headless context (through the harness), a scratch folder that
// is both the asset root and the writable folder (the harness's own), and helpers to build textures
// from pixel functions and to compare pixels within ±1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "core/Log.h"
#include "core/Object.h"
#include "core/Retained.h"
#include "render/GL.h"
#include "render/Image.h"
#include "render/Texture.h"
#include "render/TextureCache.h"
#include "scene/RenderTexture.h"
#include "scene/Sprite.h"
#include "testing/Harness.h"

namespace eng::test {

inline ::testing::AssertionResult pixelNear(const Color4B& got, const Color4B& want, int tol = 1) {
    auto off = [tol](int a, int b) { return a - b > tol || b - a > tol; };
    if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b) || off(got.a, want.a))
        return ::testing::AssertionFailure()
               << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b) << ", " << int(got.a)
               << "), want (" << int(want.r) << ", " << int(want.g) << ", " << int(want.b) << ", "
               << int(want.a) << ")";
    return ::testing::AssertionSuccess();
}

class RenderTest : public ::testing::Test {
protected:
    static Harness::Options smallFrame() {
        Harness::Options o;
        o.width = 64;
        o.height = 64;
        return o;
    }

    void SetUp() override {
        harness_ = std::make_unique<Harness>(smallFrame());
        ASSERT_TRUE(harness_->ok()) << "no headless GL context";
        // The harness's own scratch folder, removed with the harness.
        folder_ = harness_->writableFolder();
        ASSERT_FALSE(folder_.empty());
        TextureCache::setRoot(folder_);
    }

    void TearDown() override {
        ReleasePool::current().drain();
        harness_.reset();
        TextureCache::setRoot("");
    }

    // A picture from straight (not premultiplied) colours, premultiplied as on load.
    static Retained<Image> picture(int w, int h, const std::function<Color4B(int x, int y)>& straight) {
        Retained<Image> img = Image::create(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) img->setPixel(x, y, straight(x, y));
        img->premultiply();
        img->setPremultiplied(true);
        return img;
    }

    static Retained<Texture> texture(int w, int h, const std::function<Color4B(int x, int y)>& straight) {
        return Retained<Texture>(Texture::createFromImage(picture(w, h, straight).get()));
    }

    // Writes a PNG of straight colours into the scratch folder; returns its name.
    std::string pngFile(const std::string& name, int w, int h, const std::function<Color4B(int, int)>& straight) {
        Retained<Image> img = Image::create(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) img->setPixel(x, y, straight(x, y));
        EXPECT_TRUE(img->save(folder_ + name));
        return name;
    }

    static void drawInto(RenderTexture* rt, Node* n) {
        rt->begin();
        n->visit(Affine::identity());
        rt->end();
    }

    // Pixel (x, y) with y counted from the top.
    static Color4B at(RenderTexture* rt, int x, int y) { return rt->readImage(true)->pixel(x, y); }

    std::string path(const std::string& name) const { return folder_ + name; }
    Harness& harness() { return *harness_; }
    log::Capture& logs() { return *harness_->log(); }

private:
    std::unique_ptr<Harness> harness_;
    std::string folder_;
};

}  // namespace eng::test
