/*
 * Backs a scene node with a framebuffer whose colour attachment is a texture, and shows that
 * texture through an owned sprite. init builds the texture, framebuffer and sprite in that order,
 * then clears the storage through the same begin and end path that callers use. begin pushes the
 * framebuffer on the gl layer's target stack and end pops it, with begun_ counting the open pairs.
 * Read-back and saving take their pixels from the framebuffer, while drawing in the scene goes
 * through the sprite.
 */
#include "scene/RenderTexture.h"

#include <algorithm>
#include <cmath>

#include <cstring>
#include <vector>

#include "core/Log.h"
#include "render/GL.h"

#include "services/Files.h"

namespace eng {

RenderTexture* RenderTexture::create(int width, int height, PixelFormat format, DepthStencil depth) {
    auto* rt = new RenderTexture();
    if (!rt->init(width, height, format, depth)) {
        // A failed object is deleted directly, since it has not yet been handed to autorelease.
        delete rt;
        return nullptr;
    }
    rt->autorelease();
    return rt;
}

bool RenderTexture::init(int width, int height, PixelFormat, DepthStencil depth) {
    if (width <= 0 || height <= 0) {
        log::tagged(log::Level::Error, "RenderTexture", "bad size %d x %d", width, height);
        return false;
    }
    if (!gl::contextAvailable()) {
        log::tagged(log::Level::Error, "RenderTexture", "no GL context");
        return false;
    }
    Texture* tex = Texture::createEmpty(width, height);
    if (!tex) return false;
    width_ = width;
    height_ = height;
    depthStencil_ = depth;
    texture_ = tex;

    // The binding in force is put back before the completeness check can return, so creating a
    // picture in the middle of other drawing does not redirect that drawing.
    const GLuint previous = gl::currentFramebuffer();
    glGenFramebuffers(1, &fbo_);
    gl::bindFramebuffer(fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex->name(), 0);
    bool complete;
    if (depth == DepthStencil::Depth24Stencil8) complete = gl::attachDepthStencil(width, height, &depthRb_, &stencilRb_);
    else complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl::bindFramebuffer(previous);
    if (!complete) {
        log::tagged(log::Level::Error, "RenderTexture", "framebuffer of %d x %d is not complete", width, height);
        return false;  // the destructor frees what was made
    }

    Sprite* s = Sprite::createWithTexture(tex);
    if (!s) return false;
    // Sprite puts v = 0 at the top of its quad, but row 0 here is the bottom of the picture, so
    // the flip turns it upright.
    s->setFlipV(true);
    s->setBlend(gl::BlendFunc::kPremultiplied);
    // The sprite's anchor is its centre, so a 200 x 100 picture placed at (100, 50) fills exactly
    // (0, 0) to (200, 100) of this node.
    s->setPosition(width * 0.5f, height * 0.5f);
    sprite_ = s;

    setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    setAnchor(0.5f, 0.5f);
    // New storage starts transparent.
    clear(0, 0, 0, 0);
    return true;
}

RenderTexture::~RenderTexture() {
    // Open pairs are unwound first, so the target stack holds no entry of this object when its
    // framebuffer is deleted.
    if (begun_ > 0) {
        log::tagged(log::Level::Error, "RenderTexture", "destroyed between begin and end");
        while (begun_ > 0) end();
    }
    if (gl::contextAvailable()) {
        if (fbo_) {
            // GL may reuse a deleted name, so the gl layer is told to drop this one before it
            // goes.
            gl::forgetFramebuffer(fbo_);
            glDeleteFramebuffers(1, &fbo_);
        }
        if (depthRb_) glDeleteRenderbuffers(1, &depthRb_);
        if (stencilRb_) glDeleteRenderbuffers(1, &stencilRb_);
    }
}

void RenderTexture::begin() { begin(Mat4::ortho(0, static_cast<float>(width_), 0, static_cast<float>(height_))); }

void RenderTexture::begin(const Mat4& projection) {
    // Without a framebuffer nothing is pushed and begun_ stays unchanged, which beginCleared
    // relies on to avoid clearing another target.
    if (!fbo_) return;
    ++begun_;
    // New drawing: nothing is known of where the picture lies any more.
    if (texture_) texture_->setContentBounds(Rect(0, 0, float(width_), float(height_)));
    gl::pushTarget(fbo_, 0, 0, width_, height_, projection);
}

void RenderTexture::setContentArea(const Rect& area) {
    if (!texture_) return;
    // Rounds outward, adds a pixel and clamps to the texture: x from 10.4 to 20.2 in a 64-wide
    // picture becomes 9 to 22. An area left empty by this is stored as an empty Rect.
    const float x0 = std::max(0.0f, std::floor(area.minX()) - 1), y0 = std::max(0.0f, std::floor(area.minY()) - 1);
    const float x1 = std::min(float(width_), std::ceil(area.maxX()) + 1);
    const float y1 = std::min(float(height_), std::ceil(area.maxY()) + 1);
    // The texture stores the bottom row first: rows counted from the bottom are
    // its rows.
    texture_->setContentBounds(x1 > x0 && y1 > y0 ? Rect(x0, y0, x1 - x0, y1 - y0) : Rect());
}

void RenderTexture::beginCleared(float r, float g, float b, float a) {
    begin();
    if (begun_ > 0) gl::clear(r, g, b, a);
}

void RenderTexture::clear(float r, float g, float b, float a) {
    beginCleared(r, g, b, a);
    end();
}

void RenderTexture::end() {
    if (begun_ <= 0) {
        log::tagged(log::Level::Error, "RenderTexture", "end without begin");
        return;
    }
    --begun_;
    // Read-backs and later samples of the texture see every draw: GL orders them
    // after the commands already issued, so no wait is needed here.
    gl::popTarget();
}

Retained<Image> RenderTexture::readImage(bool upright) {
    if (!fbo_) return nullptr;
    return gl::readPixels(fbo_, width_, height_, upright);
}

bool RenderTexture::save(const std::string& path, ImageFormat format) {
    if (path.empty()) {
        log::tagged(log::Level::Error, "RenderTexture", "save: empty path");
        return false;
    }
    Retained<Image> img = readImage(true);
    if (!img) return false;
    const std::string full = resolveWritablePath(path);
    bool ok;
    if (format == ImageFormat::PNG) {
        // Files hold straight colours; reloading premultiplies them back exactly.
        img->unpremultiply();
        img->setPremultiplied(false);
        ok = img->saveAs(full, Image::FileFormat::Png, false);
    } else {
        ok = img->saveAs(full, Image::FileFormat::Jpeg, true);
    }
    if (!ok) log::tagged(log::Level::Error, "RenderTexture", "cannot save \"%s\"", full.c_str());
    return ok;
}

std::string RenderTexture::resolveWritablePath(const std::string& path) {
    if (fileio::isAbsolute(path)) return path;
    std::string folder = Files::writableFolder();
    // The separator is added only when missing: "/data" and "a.png" give "/data/a.png". With an
    // empty folder the path stays relative.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + path;
}

void RenderTexture::draw(const Affine& transform) {
    if (sprite_) sprite_->visit(transform);
}

}  // namespace eng
