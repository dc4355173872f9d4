#pragma once
// A filled convex polygon (points in node space, drawn as a fan) of one
// premultiplied colour. Clipping stencils use it.
#include <vector>

#include "render/GL.h"
#include "scene/Node.h"

namespace eng {

class PolygonNode : public Node {
public:
    static PolygonNode* create(const std::vector<Vec2>& points, Color4B fill = Color4B(255, 255, 255, 255)) {
        return createObject<PolygonNode>(points, fill);
    }
    bool init() override { return init({}, Color4B(255, 255, 255, 255)); }
    bool init(const std::vector<Vec2>& points, Color4B fill);

    // Also sets the content size to the points' bounding box from (0, 0).
    void setPoints(const std::vector<Vec2>& points);
    const std::vector<Vec2>& points() const { return points_; }
    void setFill(Color4B c) { fill_ = c; }
    Color4B fill() const { return fill_; }
    void setBlend(gl::BlendFunc f) { blend_ = f; }

    void draw(const Affine& transform) override;
    const char* typeName() const override { return "PolygonNode"; }

private:
    std::vector<Vec2> points_;
    std::vector<gl::Vertex> vertices_;
    Color4B fill_;
    gl::BlendFunc blend_ = gl::BlendFunc::kPremultiplied;
};

}  // namespace eng
