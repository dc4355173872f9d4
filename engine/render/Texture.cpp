/*
 * Creates GL textures from images or as blank storage, and switches their filtering. Both init
 * paths check their input, then call createName, which leaves the new texture bound for the
 * glTexImage2D that follows. For images, findContent scans the pixels on the CPU in between and
 * records opacity, bounds and bands. smooth_ holds the chosen filter, while nearestNow_ tracks a
 * temporary override of it for single draws.
 */
#include "render/Texture.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/Log.h"
#include "render/GL.h"
#include "render/Image.h"

namespace eng {

Texture* Texture::createFromImage(const Image* image) {
    auto* t = new Texture();
    if (!t->initWithImage(image)) {
        // Deleted directly, since the object has not yet been handed to the autorelease pool.
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

Texture* Texture::createEmpty(int w, int h) {
    auto* t = new Texture();
    if (!t->initEmpty(w, h)) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

bool Texture::createName() {
    if (!gl::contextAvailable()) {
        log::tagged(log::Level::Error, "Texture", "no GL context: texture not created");
        return false;
    }
    glGenTextures(1, &name_);
    if (!name_) return false;
    gl::bindTextureName(name_);
    // GL's default minifying filter reads mipmaps, and no levels beyond 0 are uploaded, so without
    // this line the texture would be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

bool Texture::initWithImage(const Image* image) {
    if (!image || image->width() <= 0 || image->height() <= 0) {
        log::tagged(log::Level::Error, "Texture", "no image to upload");
        return false;
    }
    if (!createName()) return false;
    width_ = image->width();
    height_ = image->height();
    hasAlpha_ = image->hasAlpha();
    // With alpha at full everywhere, multiplying by it changes nothing, so a picture without alpha
    // counts as premultiplied.
    premultiplied_ = image->premultiplied() || !image->hasAlpha();
    findContent(*image);
    if (hasAlpha_) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, image->data());
    } else {
        // Opaque pictures take three bytes per texel.
        std::vector<uint8_t> rgb(static_cast<size_t>(width_) * height_ * 3);
        // The source has four bytes per texel even without alpha; the fourth is dropped. Texel 2
        // moves from bytes 8–10 to bytes 6–8.
        const uint8_t* src = image->data();
        for (size_t i = 0, n = static_cast<size_t>(width_) * height_; i < n; ++i) {
            rgb[i * 3] = src[i * 4];
            rgb[i * 3 + 1] = src[i * 4 + 1];
            rgb[i * 3 + 2] = src[i * 4 + 2];
        }
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width_, height_, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    }
    return true;
}

void Texture::findContent(const Image& image) {
    const int w = image.width(), h = image.height();
    contentBounds_ = Rect(0, 0, float(w), float(h));
    bands_.clear();
    if (!image.hasAlpha()) {
        opaque_ = true;
        return;
    }
    // One pass: the alpha of every texel, and the rows and columns holding
    // anything but transparent black.
    const uint8_t* px = image.data();
    bool opaque = true;
    int minX = w, minY = h, maxX = -1, maxY = -1;
    // Rounds up so a short last band gets an entry: 70 rows give (70 + 31) / 32 = 3 bands. {w, -1}
    // marks a band empty and lets min and max work from the first hit.
    std::vector<Band> bands(size_t((h + kBandRows - 1) / kBandRows), Band{w, -1});
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = px + size_t(y) * size_t(w) * 4;
        int first = -1, last = -1;
        for (int x = 0; x < w; ++x) {
            const uint8_t* t = row + size_t(x) * 4;
            // Tests colour as well as alpha: a premultiplied texel with alpha 0 but some colour
            // still adds light when blended, so it must stay inside the bounds.
            if ((t[0] | t[1] | t[2] | t[3]) != 0) {
                if (first < 0) first = x;
                last = x;
            }
            if (t[3] != 255) opaque = false;
        }
        if (first >= 0) {
            minX = std::min(minX, first);
            maxX = std::max(maxX, last);
            minY = std::min(minY, y);
            // Rows are visited in ascending order, so the latest hit is the largest.
            maxY = y;
            Band& b = bands[size_t(y / kBandRows)];
            b.first = std::min(b.first, first);
            b.last = std::max(b.last, last);
        }
    }
    opaque_ = opaque;
    bands_ = std::move(bands);
    // maxX is still -1 when no texel held anything, which gives an empty rectangle. Otherwise both
    // ends are inclusive, hence the + 1: columns 3 to 10 are 8 wide.
    if (maxX < 0) contentBounds_ = Rect();
    else contentBounds_ = Rect(float(minX), float(minY), float(maxX - minX + 1), float(maxY - minY + 1));
}

bool Texture::initEmpty(int w, int h) {
    if (w <= 0 || h <= 0) {
        log::tagged(log::Level::Error, "Texture", "bad texture size %d x %d", w, h);
        return false;
    }
    if (!createName()) return false;
    width_ = w;
    height_ = h;
    hasAlpha_ = true;
    premultiplied_ = true;
    opaque_ = false;
    contentBounds_ = Rect(0, 0, float(w), float(h));
    bands_.clear();
    // A null pointer allocates the storage without uploading pixels.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    return true;
}

Texture::~Texture() {
    // name_ is 0 when init failed before a name was generated, and GL calls need a current
    // context.
    if (name_ && gl::contextAvailable()) {
        gl::forgetTexture(name_);
        glDeleteTextures(1, &name_);
    }
}

void Texture::sampleOnPixelGrid(bool onGrid) {
    // A texture that isn't smooth already uses nearest, so there is nothing to override; an
    // unchanged state skips the GL calls.
    if (!smooth_ || !name_ || nearestNow_ == onGrid) return;
    nearestNow_ = onGrid;
    const GLint f = onGrid ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
}

void Texture::setSmooth(bool smooth) {
    if (smooth_ == smooth || !name_) {
        smooth_ = smooth;
        nearestNow_ = false;
        return;
    }
    smooth_ = smooth;
    nearestNow_ = false;
    gl::bindTextureName(name_);
    GLint f = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
}

}  // namespace eng
