#pragma once
// Widget tests: a headless harness at the design size (view scale 1, 160 DPI),
// a scratch folder that is the asset root, and functions that draw a node into a
// render texture and find where it left ink.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "core/Log.h"
#include "core/Retained.h"
#include "render/Image.h"
#include "render/Texture.h"
#include "render/TextureCache.h"
#include "scene/FontTable.h"
#include "scene/GlyphLabel.h"
#include "scene/RenderTexture.h"
#include "scene/Scene.h"
#include "services/Files.h"
#include "testing/Harness.h"

namespace eng::test {

// Bounding box of the pixels whose alpha (or red, for opaque screenshots)
// exceeds a threshold, rows top-down.
struct Ink {
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    bool any() const { return maxX >= 0; }
    double centerX() const { return (minX + maxX) / 2.0; }
    double centerY() const { return (minY + maxY) / 2.0; }
};

inline Ink inkIn(const Image& img, int x0, int y0, int x1, int y1, int threshold = 64, bool byRed = false) {
    Ink ink;
    for (int y = std::max(0, y0); y < std::min(img.height(), y1); ++y)
        for (int x = std::max(0, x0); x < std::min(img.width(), x1); ++x)
            if ((byRed ? img.pixel(x, y).r : img.pixel(x, y).a) > threshold) {
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y);
                ink.maxY = std::max(ink.maxY, y);
            }
    return ink;
}

inline Ink inkOf(const Image& img, int threshold = 64, bool byRed = false) {
    return inkIn(img, 0, 0, img.width(), img.height(), threshold, byRed);
}

class WidgetTest : public ::testing::Test {
protected:
    // The frame size and device facts of the harness (default: the design size).
    virtual Harness::Options options() const { return Harness::Options(); }

    void SetUp() override {
        harness_ = std::make_unique<Harness>(options());
        if (!harness_->ok() && harness_->log())
            for (const auto& l : harness_->log()->lines()) std::fprintf(stderr, "harness: %s\n", l.c_str());
        ASSERT_TRUE(harness_->ok()) << "no headless GL context";
        // The harness's own scratch folder, removed with the harness.
        folder_ = harness_->writableFolder();
        ASSERT_FALSE(folder_.empty());
        Files::setAssetRoot(folder_);
        Files::setSearchFolders({});
        TextureCache::setRoot(folder_);
        Fonts::reset();
        scene_ = harness_->showScene();
    }

    void TearDown() override {
        ReleasePool::current().drain();
        GlyphFont::clearCache();
        harness_.reset();
        Fonts::reset();
        Files::reset();
        TextureCache::setRoot("");
    }

    // Draws a node by its local transform into a cleared w × h texture; rows top-down.
    static Retained<Image> drawn(Node* n, int w, int h) {
        Retained<RenderTexture> rt = RenderTexture::create(w, h);
        if (!rt) return nullptr;
        rt->beginCleared(0, 0, 0, 0);
        n->visit(Affine::identity());
        rt->end();
        return rt->readImage(true);
    }

    // A PNG of straight colours in the scratch folder.
    void png(const std::string& name, int w, int h, const std::function<Color4B(int, int)>& color) {
        Retained<Image> img = Image::create(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) img->setPixel(x, y, color(x, y));
        ASSERT_TRUE(img->save(folder_ + name));
    }

    void file(const std::string& name, const std::string& bytes) {
        ASSERT_TRUE(Files::writeAtomic(folder_ + name, bytes));
    }

    static Retained<Texture> whiteTexture(int w, int h) {
        Retained<Image> img = Image::create(w, h);
        img->fill(Color4B(255, 255, 255, 255));
        img->setPremultiplied(true);
        return Retained<Texture>(Texture::createFromImage(img.get()));
    }

    Harness& h() { return *harness_; }
    Scene* scene() { return scene_; }
    log::Capture& logs() { return *harness_->log(); }
    std::string path(const std::string& name) const { return folder_ + name; }

private:
    std::unique_ptr<Harness> harness_;
    std::string folder_;
    Scene* scene_ = nullptr;
};

}  // namespace eng::test
