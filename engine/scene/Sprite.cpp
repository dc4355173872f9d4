#include "scene/Sprite.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/Log.h"
#include "render/ProgramCache.h"
#include "render/TextureCache.h"

namespace eng {
namespace {

// Builds a sprite and runs initFn on it: false deletes the sprite and yields null. A sprite that
// succeeds is autoreleased, so a caller that keeps it must retain it or add it to a parent.
template <class F>
Sprite* make(F&& initFn) {
    auto* s = new Sprite();
    if (!initFn(s)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

// Multiplies two 0..255 values as fractions of 255, rounded to nearest: 128 and 128 give (16384 +
// 127) / 255 = 64, and 255 leaves the other value unchanged.
uint8_t mulByte(unsigned a, unsigned b) { return static_cast<uint8_t>((a * b + 127) / 255); }

}  // namespace

Sprite* Sprite::create() { return make([](Sprite* s) { return s->init(); }); }

Sprite* Sprite::create(const std::string& file) {
    return make([&](Sprite* s) { return s->initWithFile(file); });
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    if (!texture) {
        log::tagged(log::Level::Error, "Sprite", "createWithTexture: null texture");
        return nullptr;
    }
    Size s = texture->contentSize();
    return createWithTexture(texture, Rect(0, 0, s.width, s.height));
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& region) {
    return make([&](Sprite* s) { return s->initWithTexture(texture, region); });
}

Sprite* Sprite::createFromFrame(SpriteFrame* frame) {
    return make([&](Sprite* s) { return s->initWithFrame(frame); });
}

Sprite* Sprite::createFromFrameName(const std::string& name) {
    SpriteFrame* f = FrameCache::instance().frame(name);
    if (!f) {
        log::tagged(log::Level::Error, "Sprite", "no sprite frame named \"%s\"", name.c_str());
        return nullptr;
    }
    return createFromFrame(f);
}

Sprite::Sprite() { anchor_ = Vec2(0.5f, 0.5f); }

// A null texture is accepted here, unlike in createWithTexture(texture); the result is a sprite
// that draw skips.
bool Sprite::init() { return initWithTexture(nullptr, Rect()); }

bool Sprite::initWithFile(const std::string& file) {
    Texture* tex = TextureCache::instance().load(file);
    if (!tex) {
        log::tagged(log::Level::Error, "Sprite", "cannot make a sprite of \"%s\"", file.c_str());
        return false;
    }
    Size s = tex->contentSize();
    return initWithTexture(tex, Rect(0, 0, s.width, s.height));
}

// Running it again on a sprite in use puts flips, blend, anchor and frame back to their defaults
// but leaves program_ alone.
bool Sprite::initWithTexture(Texture* texture, const Rect& region) {
    texture_ = texture;
    frame_.reset();
    flipH_ = flipV_ = false;
    blend_ = gl::BlendFunc::kPremultiplied;
    setAnchor(0.5f, 0.5f);
    setTextureRegion(region);
    return true;
}

bool Sprite::initWithFrame(SpriteFrame* frame) {
    if (!frame) {
        log::tagged(log::Level::Error, "Sprite", "null sprite frame");
        return false;
    }
    // Must run before showFrame: it clears rotation, offset and frame, which would undo what
    // showFrame sets.
    if (!initWithTexture(frame->texture(), frame->rect())) return false;
    showFrame(frame);
    return true;
}

void Sprite::setTexture(Texture* texture) {
    if (texture_ == texture) return;
    texture_ = texture;
    // The held frame describes the old texture, so it is dropped and currentFrame builds a new one
    // on demand.
    frame_.reset();
}

void Sprite::setTextureRegion(const Rect& region) {
    region_ = region;
    // A bare rectangle has no rotation or trim. Values left from an earlier frame would make
    // quad() turn or shift the new region.
    rotated_ = false;
    quadOffset_ = Vec2();
    frame_.reset();
    setContentSize(region.size);
}

SpriteFrame* Sprite::currentFrame() {
    if (!frame_ && texture_) frame_ = SpriteFrame::create(texture_.get(), region_, rotated_);
    return frame_.get();
}

void Sprite::showFrame(SpriteFrame* frame) {
    if (!frame) {
        log::tagged(log::Level::Error, "Sprite", "showFrame: null frame");
        return;
    }
    // Holds the frame through the whole update and is then moved into frame_, which avoids a
    // second retain.
    Retained<SpriteFrame> keep(frame);
    texture_ = frame->texture();
    region_ = frame->rect();
    rotated_ = frame->isRotated();
    Size full = frame->untrimmedSize();
    // The node measures the untrimmed box, so frames trimmed differently keep the same anchor
    // point. A 60 x 40 region in a 100 x 80 box with trim offset (5, -10) gets its quad at (25,
    // 10).
    setContentSize(full);
    // The trimmed picture sits centred in the untrimmed box, moved by the trim offset.
    quadOffset_ = Vec2((full.width - region_.size.width) * 0.5f + frame->trimOffset().x,
                       (full.height - region_.size.height) * 0.5f + frame->trimOffset().y);
    frame_ = std::move(keep);
}

// Refills the one mutable quad_ and returns a reference to it, so a later call overwrites what an
// earlier reference shows.
const gl::Quad& Sprite::quad() const {
    const float w = region_.size.width, h = region_.size.height;
    const float x0 = quadOffset_.x, y0 = quadOffset_.y;
    quad_.tl.x = x0;     quad_.tl.y = y0 + h; quad_.tl.z = 0;
    quad_.bl.x = x0;     quad_.bl.y = y0;     quad_.bl.z = 0;
    quad_.tr.x = x0 + w; quad_.tr.y = y0 + h; quad_.tr.z = 0;
    quad_.br.x = x0 + w; quad_.br.y = y0;     quad_.br.z = 0;

    // Texture coordinates of the picture's corners (v = 0 is the texture's first row,
    // shown at the top).
    struct UV { float u, v; };
    UV tl{0, 0}, bl{0, 0}, tr{0, 0}, br{0, 0};
    // Without a texture of real size the coordinates stay 0, which avoids a division by zero.
    if (texture_ && texture_->pixelWidth() > 0 && texture_->pixelHeight() > 0) {
        const float tw = static_cast<float>(texture_->pixelWidth());
        const float th = static_cast<float>(texture_->pixelHeight());
        const float rx = region_.origin.x, ry = region_.origin.y;
        if (!rotated_) {
            float l = rx / tw, r = (rx + w) / tw, t = ry / th, b = (ry + h) / th;
            tl = {l, t}; bl = {l, b}; tr = {r, t}; br = {r, b};
        } else {
            // Stored turned clockwise: the picture's top row is the region's right column.
            float l = rx / tw, r = (rx + h) / tw, t = ry / th, b = (ry + w) / th;
            // A 30 x 10 picture stored at (0, 0) of a 100 x 100 texture covers 10 x 30 texels, so
            // r = 0.1 and b = 0.3: its top left samples (0.1, 0), its top right (0.1, 0.3).
            tl = {r, t}; tr = {r, b}; bl = {l, t}; br = {l, b};
        }
    }
    // Swapped after the rotation is resolved, so a flip mirrors the picture as shown, not as
    // stored. Positions stay, so a trimmed picture is mirrored in place.
    if (flipH_) {
        std::swap(tl, tr);
        std::swap(bl, br);
    }
    if (flipV_) {
        std::swap(tl, bl);
        std::swap(tr, br);
    }
    quad_.tl.u = tl.u; quad_.tl.v = tl.v;
    quad_.bl.u = bl.u; quad_.bl.v = bl.v;
    quad_.tr.u = tr.u; quad_.tr.v = tr.v;
    quad_.br.u = br.u; quad_.br.v = br.v;

    const Color3B c = displayedColor();
    const uint8_t o = displayedOpacity();
    const uint8_t r = mulByte(c.r, o), g = mulByte(c.g, o), b = mulByte(c.b, o);
    for (gl::Vertex* v : {&quad_.tl, &quad_.bl, &quad_.tr, &quad_.br}) {
        v->r = r; v->g = g; v->b = b; v->a = o;
    }
    return quad_;
}

bool Sprite::onPixelGrid(const gl::Quad& q) const {
    // The corners in the target's pixels: an upright rectangle on whole pixels,
    // one pixel a texel.
    const Mat4& p = gl::currentProjection();
    const Rect vp = gl::currentViewport();
    if (p.m[1] != 0 || p.m[4] != 0) return false;
    auto px = [&](const gl::Vertex& v) {
        return Vec2(vp.minX() + (p.m[0] * v.x + p.m[12] + 1) * 0.5f * vp.size.width,
                    vp.minY() + (p.m[5] * v.y + p.m[13] + 1) * 0.5f * vp.size.height);
    };
    const Vec2 tl = px(q.tl), bl = px(q.bl), tr = px(q.tr), br = px(q.br);
    constexpr float kEps = 1e-3f;
    auto whole = [](float v) { return std::fabs(v - std::round(v)) < kEps; };
    auto same = [](float a, float b) { return std::fabs(a - b) < kEps; };
    if (!same(tl.x, bl.x) || !same(tr.x, br.x) || !same(tl.y, tr.y) || !same(bl.y, br.y)) return false;
    if (!whole(tl.x) || !whole(tl.y) || !whole(br.x) || !whole(br.y)) return false;
    const float texelsWide = std::fabs(q.tr.u - q.tl.u) * float(texture_->pixelWidth());
    const float texelsHigh = std::fabs(q.bl.v - q.tl.v) * float(texture_->pixelHeight());
    return same(std::fabs(tr.x - tl.x), texelsWide) && same(std::fabs(tl.y - bl.y), texelsHigh) &&
           q.tl.u == q.bl.u && q.tl.v == q.tr.v;
}

bool Sprite::trimmed(gl::Quad& q) const {
    // Texels of transparent black add nothing where the target keeps its colour
    // under a zero source: only those blends, only the plain quad of an unturned
    // region, never while marking a clip area (the whole quad counts there).
    if (rotated_ || (blend_.dst != GL_ONE_MINUS_SRC_ALPHA && blend_.dst != GL_ONE) || gl::drawingStencil())
        return true;
    const Rect& content = texture_->contentBounds();
    const float rx = region_.origin.x, ry = region_.origin.y;
    const float w = region_.size.width, h = region_.size.height;
    if (content.size.width >= float(texture_->pixelWidth()) && content.size.height >= float(texture_->pixelHeight()))
        return true;
    // Filtering reaches one texel past the content: keep a texel's margin.
    const float cx0 = std::max(rx, content.minX() - 1), cx1 = std::min(rx + w, content.maxX() + 1);
    const float cy0 = std::max(ry, content.minY() - 1), cy1 = std::min(ry + h, content.maxY() + 1);
    if (content.size.width <= 0 || cx1 <= cx0 || cy1 <= cy0) return false;
    if (cx0 <= rx && cy0 <= ry && cx1 >= rx + w && cy1 >= ry + h) return true;
    // Fractions of the region kept, along the quad's left-to-right and
    // top-to-bottom edges (flips mirror them).
    float a0 = (cx0 - rx) / w, a1 = (cx1 - rx) / w;
    float b0 = (cy0 - ry) / h, b1 = (cy1 - ry) / h;
    if (flipH_) {
        const float t = a0;
        a0 = 1 - a1;
        a1 = 1 - t;
    }
    if (flipV_) {
        const float t = b0;
        b0 = 1 - b1;
        b1 = 1 - t;
    }
    // Positions and texture coordinates are affine along both edges: the corners
    // of the kept part lie on the same mapping as the whole quad's.
    const gl::Quad whole = q;
    auto at = [&](float a, float b, gl::Vertex& v) {
        v.x = whole.tl.x + (whole.tr.x - whole.tl.x) * a;
        v.y = whole.tl.y + (whole.bl.y - whole.tl.y) * b;
        v.u = whole.tl.u + (whole.tr.u - whole.tl.u) * a;
        v.v = whole.tl.v + (whole.bl.v - whole.tl.v) * b;
    };
    at(a0, b0, q.tl);
    at(a0, b1, q.bl);
    at(a1, b0, q.tr);
    at(a1, b1, q.br);
    return true;
}

bool Sprite::banded(const gl::Quad& whole, const Affine& transform, std::vector<gl::Vertex>& tris) const {
    // Only where the one-quad trim applies, and only under a transform without
    // turn or shear: then every band edge is one horizontal line in target space,
    // computed from the same numbers by the bands on either side of it, so the
    // bands meet without gap or overlap.
    const std::vector<Texture::Band>& bands = texture_->contentBands();
    if (bands.empty() || rotated_ || transform.b != 0 || transform.c != 0) return false;
    if ((blend_.dst != GL_ONE_MINUS_SRC_ALPHA && blend_.dst != GL_ONE) || gl::drawingStencil()) return false;
    const float rx = region_.origin.x, ry = region_.origin.y;
    const float w = region_.size.width, h = region_.size.height;
    if (w <= 0 || h <= 0) return false;
    const int rows = Texture::kBandRows;
    const Rect& content = texture_->contentBounds();
    const float cy0 = content.minY() - 1, cy1 = content.maxY() + 1;
    const int n = int(bands.size());
    int i0 = std::max(0, int(std::floor(ry / rows))), i1 = std::min(n - 1, int(std::ceil((ry + h) / rows)) - 1);
    struct Kept {
        float x0, x1, y0, y1;
    };
    std::vector<Kept> kept;
    float keptArea = 0, oneArea = 0;
    float ux0 = rx + w, ux1 = rx, uy0 = ry + h, uy1 = ry;
    for (int i = i0; i <= i1; ++i) {
        // Filtering reaches one texel past the content, across the band's edges
        // too: the columns of the band and of both neighbours, a texel's margin.
        int first = INT32_MAX, last = -1;
        for (int j = std::max(0, i - 1); j <= std::min(n - 1, i + 1); ++j) {
            if (bands[size_t(j)].first > bands[size_t(j)].last) continue;
            first = std::min(first, bands[size_t(j)].first);
            last = std::max(last, bands[size_t(j)].last);
        }
        if (last < 0) continue;
        const float x0 = std::max(rx, float(first - 1)), x1 = std::min(rx + w, float(last + 2));
        const float y0 = std::max({ry, cy0, float(i * rows)});
        const float y1 = std::min({ry + h, cy1, float((i + 1) * rows)});
        if (x1 <= x0 || y1 <= y0) continue;
        if (!kept.empty() && kept.back().x0 == x0 && kept.back().x1 == x1 && kept.back().y1 == y0)
            kept.back().y1 = y1;  // same columns: one band
        else
            kept.push_back({x0, x1, y0, y1});
        keptArea += (x1 - x0) * (y1 - y0);
        ux0 = std::min(ux0, x0);
        ux1 = std::max(ux1, x1);
        uy0 = std::min(uy0, y0);
        uy1 = std::max(uy1, y1);
    }
    if (kept.empty()) return false;
    oneArea = (ux1 - ux0) * (uy1 - uy0);
    // Worth it only when the bands leave out a good share (each one is two
    // triangles more to set up).
    if (kept.size() < 2 || keptArea > 0.85f * oneArea) return false;
    auto at = [&](float a, float b) {
        gl::Vertex v = whole.tl;
        v.x = whole.tl.x + (whole.tr.x - whole.tl.x) * a;
        v.y = whole.tl.y + (whole.bl.y - whole.tl.y) * b;
        v.u = whole.tl.u + (whole.tr.u - whole.tl.u) * a;
        v.v = whole.tl.v + (whole.bl.v - whole.tl.v) * b;
        const Vec2 p = transform.apply({v.x, v.y});
        v.x = p.x;
        v.y = p.y;
        return v;
    };
    tris.clear();
    tris.reserve(kept.size() * 6);
    for (const Kept& k : kept) {
        float a0 = (k.x0 - rx) / w, a1 = (k.x1 - rx) / w;
        float b0 = (k.y0 - ry) / h, b1 = (k.y1 - ry) / h;
        if (flipH_) {
            const float t = a0;
            a0 = 1 - a1;
            a1 = 1 - t;
        }
        if (flipV_) {
            const float t = b0;
            b0 = 1 - b1;
            b1 = 1 - t;
        }
        const gl::Vertex tl = at(a0, b0), bl = at(a0, b1), tr = at(a1, b0), br = at(a1, b1);
        // The two triangles of the strip tl, bl, tr, br.
        for (const gl::Vertex& v : {tl, bl, tr, bl, tr, br}) tris.push_back(v);
    }
    return true;
}

Rect Sprite::contentBounds() const {
    if (!texture_ || rotated_) return bounds();
    const Rect& c = texture_->contentBounds();
    const float rx = region_.origin.x, ry = region_.origin.y;
    const float w = region_.size.width, h = region_.size.height;
    const float cx0 = std::max(rx, c.minX()), cx1 = std::min(rx + w, c.maxX());
    const float cy0 = std::max(ry, c.minY()), cy1 = std::min(ry + h, c.maxY());
    if (cx1 <= cx0 || cy1 <= cy0) return Rect(position_, Size());
    // Texture rows run down from the top of the quad; flips mirror.
    float l = cx0 - rx, r = cx1 - rx, top = cy0 - ry, bottom = cy1 - ry;
    if (flipH_) {
        const float t = l;
        l = w - r;
        r = w - t;
    }
    if (flipV_) {
        const float t = top;
        top = h - bottom;
        bottom = h - t;
    }
    const Rect local(quadOffset_.x + l, quadOffset_.y + h - bottom, r - l, bottom - top);
    return localTransform().applyToRect(local);
}

std::string Sprite::textureFile() const { return texture_ ? texture_->key() : std::string(); }

void Sprite::draw(const Affine& transform) {
    if (!texture_ || region_.size.width <= 0 || region_.size.height <= 0) return;
    const float threshold = gl::stencilAlphaThreshold();
    const bool alphaTest = threshold < 1.0f;
    ProgramCache& cache = ProgramCache::instance();
    Program* p = alphaTest ? cache.builtin(ProgramCache::Builtin::AlphaTest)
                           : (program_ ? program_.get() : cache.builtin(ProgramCache::Builtin::TextureColor));
    if (!p) return;
    gl::useAttributes(gl::PositionColorTexCoord);
    gl::setBlend(blend_);
    if (program_ && !alphaTest) {
        gl::bindTexture(texture_.get());
        // Custom programs see the sprite's quad in node space with the full
        // transform in the model-view, as their shaders expect.
        gl::setModelView(transform);
        p->setStandardUniforms();
        onProgramUniforms(*p);
        gl::drawQuad(quad());
        return;
    }
    // Built-in programs: the corners go to target space on the CPU, so the MVP is
    // the projection alone and stays the same from one sprite to the next (no
    // uniform upload per sprite, which the software rasterizer pays dearly for).
    gl::Quad q = quad();
    const gl::Quad whole = q;
    bool opaqueDraw = false;
    if (!alphaTest && gl::fastPaths()) {
        // An opaque picture at full opacity over "premultiplied over" replaces
        // what lies under it: the same pixels without the blending.
        if (blend_ == gl::BlendFunc::kPremultiplied && texture_->isOpaque() && q.tl.a == 255) {
            gl::setBlend(gl::BlendFunc::kReplace);
            opaqueDraw = true;
        } else if (!trimmed(q))
            return;  // nothing of the picture shows
    }
    for (gl::Vertex* v : {&q.tl, &q.bl, &q.tr, &q.br}) {
        Vec2 w = transform.apply({v->x, v->y});
        v->x = w.x;
        v->y = w.y;
    }
    const bool onGrid = !alphaTest && gl::fastPaths() && texture_->isSmooth() && onPixelGrid(q);
    gl::bindTexture(texture_.get(), onGrid);
    gl::setModelView(Affine());
    p->setStandardUniforms();
    if (alphaTest) p->setUniform1f("u_alphaThreshold", threshold);
    // Large pictures of irregular shape (the princess's body): the empty corners
    // of their bounds are left out band by band. Sampling on the pixel grid
    // (on the grid, pixel centres sample texel centres, half a texel from any
    // rounding that the split could bring) stays the same.
    static thread_local std::vector<gl::Vertex> tris;
    if (!alphaTest && !opaqueDraw && gl::fastPaths() && banded(whole, transform, tris)) {
        gl::drawVertices(GL_TRIANGLES, tris.data(), int(tris.size()));
        return;
    }
    gl::drawQuad(q);
}

}  // namespace eng

