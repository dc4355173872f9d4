/*
 * Draws a filled polygon as a triangle fan from its first point, so the points must run in outline
 * order and the shape be convex or fully visible from that point.
 */
#include "scene/PolygonNode.h"

#include <algorithm>

#include "render/ProgramCache.h"

namespace eng {

bool PolygonNode::init(const std::vector<Vec2>& points, Color4B fill) {
    fill_ = fill;
    setPoints(points);
    return true;
}

void PolygonNode::setPoints(const std::vector<Vec2>& points) {
    points_ = points;
    // Starting at 0 keeps the box at the origin: points (-10, 0) and (30, 20) give 30 x 20.
    float w = 0, h = 0;
    for (const Vec2& p : points_) {
        w = std::max(w, p.x);
        h = std::max(h, p.y);
    }
    setContentSize(Size(w, h));
}

void PolygonNode::draw(const Affine& transform) {
    if (points_.size() < 3) return;
    Program* p = ProgramCache::instance().builtin(ProgramCache::Builtin::Color);
    if (!p) return;
    const unsigned a = fill_.a * displayedOpacity() / 255u;
    gl::Vertex v;
    // Colour is premultiplied by alpha, and + 127 rounds to the nearest: 200 at alpha 128 gives
    // 100.
    v.r = static_cast<uint8_t>((fill_.r * a + 127) / 255);
    v.g = static_cast<uint8_t>((fill_.g * a + 127) / 255);
    v.b = static_cast<uint8_t>((fill_.b * a + 127) / 255);
    v.a = static_cast<uint8_t>(a);
    vertices_.assign(points_.size(), v);
    for (size_t i = 0; i < points_.size(); ++i) {
        vertices_[i].x = points_[i].x;
        vertices_[i].y = points_[i].y;
    }
    gl::setModelView(transform);
    gl::useAttributes(gl::PositionColor);
    gl::setBlend(blend_);
    p->setStandardUniforms();
    gl::drawVertices(GL_TRIANGLE_FAN, vertices_.data(), static_cast<int>(vertices_.size()));
}

}  // namespace eng
