/*
 * Creates GL textures from decoded images or as blank storage, and frees them. Both init paths
 * first get a name through createName, which leaves it bound, so the glTexImage2D that follows
 * fills the new texture. Creation and deletion both need a current context: without one, creation
 * fails and the destructor makes no GL call.
 */
#include "render/Texture.h"

#include <vector>

#include "core/Log.h"
#include "render/GL.h"
#include "render/Image.h"

namespace eng {

Texture* Texture::createFromImage(const Image* image) {
    auto* t = new Texture();
    if (!t->initWithImage(image)) {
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
    // No mipmaps are uploaded, and GL's default minifying filter needs them; without a filter set
    // here the texture would be incomplete. Core GLES 2 also requires clamping for sides that are
    // not powers of two.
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
    // With full alpha everywhere, straight and premultiplied colours are the same, so an opaque
    // picture counts as premultiplied.
    premultiplied_ = image->premultiplied() || !image->hasAlpha();
    if (hasAlpha_) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, image->data());
    } else {
        // Opaque pictures take three bytes per texel.
        std::vector<uint8_t> rgb(static_cast<size_t>(width_) * height_ * 3);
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
    // A null pointer reserves the storage and leaves its contents undefined until something is
    // drawn or cleared into it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    return true;
}

Texture::~Texture() {
    if (name_ && gl::contextAvailable()) {
        // GL can reuse the name once it is deleted, so the gl layer drops it first.
        gl::forgetTexture(name_);
        glDeleteTextures(1, &name_);
    }
}

void Texture::setSmooth(bool smooth) {
    // Filtering is stored in the texture object, so an unchanged value needs no bind and no GL
    // call.
    if (smooth_ == smooth || !name_) {
        smooth_ = smooth;
        return;
    }
    smooth_ = smooth;
    gl::bindTextureName(name_);
    GLint f = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
}

}  // namespace eng
