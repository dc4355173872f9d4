/*
 * Turns a percentage into the visible polygon of a sprite and draws it with the sprite's own
 * texture. The setters store cleaned-up values only; no outline is cached, so draw() asks
 * shownOutline() for the polygon on each call. The outline lives in a unit square, and draw() maps
 * its points first through the sprite's quad and then through the node transform, so the outline
 * code can ignore region and flips. Point order matters: the first point is the hub of the
 * triangle fan.
 */
#include "scene/ProgressSprite.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "render/ProgramCache.h"

namespace eng {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// Clockwise angle from 12 o'clock of a direction, in [0, 2π).
double clockAngle(double dx, double dy) {
    // The swapped arguments measure clockwise from straight up: (1, 0) gives π/2 and (0, -1) gives
    // π, while (-1, 0) gives -π/2, which the next line lifts to 3π/2.
    double a = std::atan2(dx, dy);
    if (a < 0) a += kTwoPi;
    return a;
}

Vec2 clamp01(Vec2 p) { return {std::clamp(p.x, 0.0f, 1.0f), std::clamp(p.y, 0.0f, 1.0f)}; }

}  // namespace

ProgressSprite* ProgressSprite::create(Sprite* sprite) {
    auto* p = new ProgressSprite();
    if (!p->init(sprite)) {
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

bool ProgressSprite::init(Sprite* sprite) {
    if (!sprite) {
        log::tagged(log::Level::Error, "ProgressSprite", "create: no sprite");
        return false;
    }
    setAnchor(0.5f, 0.5f);
    setSprite(sprite);
    return true;
}

void ProgressSprite::setSprite(Sprite* sprite) {
    if (!sprite) {
        log::tagged(log::Level::Error, "ProgressSprite", "setSprite: null sprite ignored");
        return;
    }
    sprite_ = sprite;
    setContentSize(sprite->contentSize());
}

void ProgressSprite::setMidpoint(Vec2 p) {
    // std::clamp lets NaN through, so a bad value is refused here and the old midpoint stays.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    midpoint_ = clamp01(p);
}

void ProgressSprite::setBarRate(Vec2 r) {
    if (!std::isfinite(r.x) || !std::isfinite(r.y)) return;
    barRate_ = clamp01(r);
}

void ProgressSprite::setPercent(float percent) {
    // Infinities may pass, because the clamp turns them into 0 or 100.
    if (std::isnan(percent)) return;
    percent_ = std::clamp(percent, 0.0f, 100.0f);
}

void ProgressSprite::setColor(Color3B c) {
    Node::setColor(c);
    if (sprite_) sprite_->setColor(c);
}

void ProgressSprite::setOpacity(uint8_t o) {
    Node::setOpacity(o);
    if (sprite_) sprite_->setOpacity(o);
}

std::vector<Vec2> ProgressSprite::shownOutline() const {
    std::vector<Vec2> out;
    const double p = percent_ / 100.0;
    if (p <= 0) return out;
    if (kind_ == Kind::Bar) {
        // The shown fraction per axis: rate 0.5 at 40 % gives 0.5 × 0.4 + 0.5 = 0.7.
        const double fx = barRate_.x * p + (1.0 - barRate_.x);
        const double fy = barRate_.y * p + (1.0 - barRate_.y);
        if (fx <= 0 || fy <= 0) return out;
        // The span is shared between both sides of the midpoint in proportion to the room there.
        // Midpoint 0.25 with fx 0.4 runs from 0.15 to 0.55.
        const float x0 = static_cast<float>(midpoint_.x - fx * midpoint_.x);
        const float x1 = static_cast<float>(midpoint_.x + fx * (1.0 - midpoint_.x));
        const float y0 = static_cast<float>(midpoint_.y - fy * midpoint_.y);
        const float y1 = static_cast<float>(midpoint_.y + fy * (1.0 - midpoint_.y));
        out = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        return out;
    }
    // At a full turn the end ray falls back onto the start ray, so the whole rectangle is returned
    // directly.
    if (p >= 1.0) {
        out = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        return out;
    }
    // Radial: a fan around the midpoint from 12 o'clock, clockwise by p of a turn,
    // through every rectangle corner the sweep passes.
    const Vec2 m = midpoint_;
    const double sweep = p * kTwoPi;
    out.push_back(m);
    out.push_back({m.x, 1.0f});
    struct Corner {
        double angle;
        Vec2 at;
    };
    Corner corners[4] = {{0, {1, 1}}, {0, {1, 0}}, {0, {0, 0}}, {0, {0, 1}}};
    for (Corner& c : corners) {
        const double dx = c.at.x - m.x, dy = c.at.y - m.y;
        // With the midpoint on a corner that corner has no direction; angle 0 keeps it out of the
        // loop below, since the hub already covers it.
        c.angle = (dx == 0 && dy == 0) ? 0 : clockAngle(dx, dy);
        // A corner straight above the midpoint is the start itself, not the end of the turn.
        if (dx == 0 && dy > 0) c.angle = 0;
    }
    // The angular order of the corners depends on the midpoint, and the fan needs them clockwise.
    std::sort(std::begin(corners), std::end(corners),
              [](const Corner& a, const Corner& b) { return a.angle < b.angle; });
    for (const Corner& c : corners)
        if (c.angle > 0 && c.angle < sweep) out.push_back(c.at);
    // Where the ray at the end angle leaves the rectangle.
    const double dx = std::sin(sweep), dy = std::cos(sweep);
    // The nearest side the ray heads for wins. From the centre at 25 %, dx is 1 and dy is
    // practically 0, so t = 0.5 and the end point is (1, 0.5).
    double t = 1e9;
    if (dx > 1e-12) t = std::min(t, (1.0 - m.x) / dx);
    if (dx < -1e-12) t = std::min(t, (0.0 - m.x) / dx);
    if (dy > 1e-12) t = std::min(t, (1.0 - m.y) / dy);
    if (dy < -1e-12) t = std::min(t, (0.0 - m.y) / dy);
    if (t > 1e8) t = 0;
    out.push_back(clamp01({static_cast<float>(m.x + t * dx), static_cast<float>(m.y + t * dy)}));
    return out;
}

void ProgressSprite::draw(const Affine& transform) {
    if (!sprite_) return;
    Texture* tex = sprite_->texture();
    if (!tex) return;
    const std::vector<Vec2> outline = shownOutline();
    if (outline.size() < 3) return;
    Program* prog = ProgramCache::instance().builtin(ProgramCache::Builtin::TextureColor);
    if (!prog) return;
    const gl::Quad& q = sprite_->quad();
    // Bilinear over the sprite's quad: positions and texture coordinates follow
    // its region, rotation and flips.
    auto at = [&](Vec2 s) {
        // The weights belong to the lower-left, lower-right, upper-left and upper-right corners
        // and sum to 1.
        const float a = (1 - s.x) * (1 - s.y), b = s.x * (1 - s.y), c = (1 - s.x) * s.y, d = s.x * s.y;
        // Fields not set below keep the lower-left corner's values.
        gl::Vertex v = q.bl;
        const float x = a * q.bl.x + b * q.br.x + c * q.tl.x + d * q.tr.x;
        const float y = a * q.bl.y + b * q.br.y + c * q.tl.y + d * q.tr.y;
        v.u = a * q.bl.u + b * q.br.u + c * q.tl.u + d * q.tr.u;
        v.v = a * q.bl.v + b * q.br.v + c * q.tl.v + d * q.tr.v;
        const Vec2 w = transform.apply({x, y});
        v.x = w.x;
        v.y = w.y;
        v.z = 0;
        return v;
    };
    vertices_.clear();
    for (const Vec2& s : outline) vertices_.push_back(at(s));
    gl::useAttributes(gl::PositionColorTexCoord);
    gl::setBlend(sprite_->blend());
    gl::bindTexture(tex);
    // The points are already transformed, so a model-view with the node's transform would apply it
    // twice.
    gl::setModelView(Affine());
    prog->setStandardUniforms();
    gl::drawVertices(GL_TRIANGLE_FAN, vertices_.data(), static_cast<int>(vertices_.size()));
}

}  // namespace eng
