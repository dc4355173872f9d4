#include "scene/PictureCache.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "render/GL.h"
#include "render/ProgramCache.h"
#include "scene/Sprite.h"

namespace eng {
namespace {

// The part of a node's own picture that may hold anything, in its parent's space.
Rect contentOf(const Node* n) {
    if (auto* s = dynamic_cast<const Sprite*>(n)) return s->contentBounds();
    if (auto* rt = dynamic_cast<const RenderTexture*>(n)) {
        if (rt->sprite()) return rt->localTransform().applyToRect(rt->sprite()->contentBounds());
    }
    return n->bounds();
}

}  // namespace

PictureCache* PictureCache::create() {
    auto* c = new PictureCache();
    c->autorelease();
    return c;
}

PictureCache::PictureCache() { setDrawScope(DrawScope::ScreenCache); }

PictureCache::~PictureCache() { clearSources(); }

void PictureCache::addSource(Node* source) {
    if (!source) return;
    if (std::find(sources_.begin(), sources_.end(), source) != sources_.end()) return;
    source->retain();
    source->setDrawScope(DrawScope::CachedOnScreen);
    sources_.push_back(source);
    dirty_ = true;
}

void PictureCache::clearSources() {
    for (Node* s : sources_) {
        s->setDrawScope(DrawScope::Everywhere);
        s->release();
    }
    sources_.clear();
    dirty_ = true;
}

std::vector<float> PictureCache::key(const Affine& t, const Rect& pixels) const {
    std::vector<float> k = {t.a, t.b, t.c, t.d, t.tx, t.ty, pixels.minX(), pixels.minY(), pixels.size.width,
                            pixels.size.height};
    const Mat4& p = gl::currentProjection();
    k.insert(k.end(), p.m, p.m + 16);
    for (const Node* s : sources_) {
        const Affine l = s->localTransform();
        const Color3B c = s->displayedColor();
        k.insert(k.end(), {s->isVisible() ? 1.f : 0.f, float(s->displayedOpacity()), float(c.r), float(c.g),
                           float(c.b), l.a, l.b, l.c, l.d, l.tx, l.ty});
        const Sprite* sprite = dynamic_cast<const Sprite*>(s);
        if (auto* rt = dynamic_cast<const RenderTexture*>(s)) sprite = rt->sprite();
        if (sprite) {
            // The texture by identity, and the part of it shown.
            const auto id = reinterpret_cast<uintptr_t>(sprite->texture());
            const Rect& r = sprite->textureRegion();
            k.insert(k.end(), {float(id & 0xffffff), float((id >> 24) & 0xffffff), float(id >> 48), r.minX(),
                               r.minY(), r.size.width, r.size.height, sprite->isFlippedH() ? 1.f : 0.f,
                               sprite->isFlippedV() ? 1.f : 0.f});
        }
    }
    return k;
}

bool PictureCache::compose(const Affine& transform, const Rect& px) {
    const int w = int(px.size.width), h = int(px.size.height);
    if (!picture_ || picture_->pixelWidth() != w || picture_->pixelHeight() != h) {
        picture_ = RenderTexture::create(w, h);
        if (!picture_) {
            log::tagged(log::Level::Error, "PictureCache", "no %d x %d picture; the sources draw themselves", w, h);
            return false;
        }
        // Texel for pixel: no filtering between neighbours.
        picture_->texture()->setSmooth(false);
    }
    // The screen's mapping from the parent's space to pixels, moved so that the
    // picture's lower-left pixel is the texture's first: the projection of the
    // screen followed by a shift and scale of normalised coordinates.
    const Rect vp = gl::currentViewport();
    Mat4 shift;
    shift.m[0] = vp.size.width / float(w);
    shift.m[5] = vp.size.height / float(h);
    shift.m[12] = (2 * (vp.minX() - px.minX()) + vp.size.width) / float(w) - 1;
    shift.m[13] = (2 * (vp.minY() - px.minY()) + vp.size.height) / float(h) - 1;
    picture_->begin(shift * gl::currentProjection());
    gl::clear(0, 0, 0, 0);
    for (Node* s : sources_) s->visit(transform);
    picture_->end();
    ++compositions_;
    return true;
}

void PictureCache::drawSources(const Affine& transform) {
    for (Node* s : sources_) {
        s->setDrawScope(DrawScope::Everywhere);
        s->visit(transform);
        s->setDrawScope(DrawScope::CachedOnScreen);
    }
}

void PictureCache::draw(const Affine& transform) {
    if (sources_.empty() || !gl::fastPaths() || !gl::drawingScreen()) return;
    // A source taken out of the tree leaves the cache: it no longer shows.
    for (const Node* s : sources_)
        if (s->parent() != parent()) {
            clearSources();
            return;
        }
    // The screen pixels the sources can cover, on the pixel grid, inside the viewport.
    const Rect vp = gl::currentViewport();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Node* s : sources_) {
        if (!s->isVisible()) continue;
        const Rect design = transform.applyToRect(contentOf(s));
        if (design.size.width <= 0 || design.size.height <= 0) continue;
        const Rect r = gl::projectToPixels(design);
        x0 = std::min(x0, r.minX());
        y0 = std::min(y0, r.minY());
        x1 = std::max(x1, r.maxX());
        y1 = std::max(y1, r.maxY());
    }
    // A pixel of margin: filtering reaches past a picture's last texel.
    x0 = std::max(vp.minX(), std::floor(x0) - 1);
    y0 = std::max(vp.minY(), std::floor(y0) - 1);
    x1 = std::min(vp.maxX(), std::ceil(x1) + 1);
    y1 = std::min(vp.maxY(), std::ceil(y1) + 1);
    if (x1 <= x0 || y1 <= y0) return;
    const Rect px(x0, y0, x1 - x0, y1 - y0);
    std::vector<float> k = key(transform, px);
    if (dirty_ || k != key_ || px != pixels_) {
        // Changed since the last frame: drawn plainly until it holds still for a
        // frame, so that a picture changing every frame (a brush stroke) costs no
        // more than drawing its sources.
        key_ = std::move(k);
        pixels_ = px;
        dirty_ = false;
        composed_ = false;
        drawSources(transform);
        return;
    }
    if (!composed_) {
        if (!compose(transform, px)) {
            drawSources(transform);
            return;
        }
        composed_ = true;
    }

    // The picture back at its pixels, in the target's space (an orthographic
    // projection: each axis maps on its own).
    Program* p = ProgramCache::instance().builtin(ProgramCache::Builtin::TextureColor);
    if (!p) return;
    const Mat4& proj = gl::currentProjection();
    auto toTarget = [&](float pxX, float pxY) {
        const float nx = (pxX - vp.minX()) / vp.size.width * 2 - 1;
        const float ny = (pxY - vp.minY()) / vp.size.height * 2 - 1;
        return Vec2((nx - proj.m[12]) / proj.m[0], (ny - proj.m[13]) / proj.m[5]);
    };
    const Vec2 lo = toTarget(px.minX(), px.minY()), hi = toTarget(px.maxX(), px.maxY());
    gl::Quad q;
    // The texture's first row is the picture's bottom row.
    q.tl.x = lo.x; q.tl.y = hi.y; q.tl.u = 0; q.tl.v = 1;
    q.bl.x = lo.x; q.bl.y = lo.y; q.bl.u = 0; q.bl.v = 0;
    q.tr.x = hi.x; q.tr.y = hi.y; q.tr.u = 1; q.tr.v = 1;
    q.br.x = hi.x; q.br.y = lo.y; q.br.u = 1; q.br.v = 0;
    gl::useAttributes(gl::PositionColorTexCoord);
    gl::setBlend(gl::BlendFunc::kPremultiplied);
    gl::bindTexture(picture_->texture());
    gl::setModelView(Affine());
    p->setStandardUniforms();
    gl::drawQuad(q);
}

}  // namespace eng
