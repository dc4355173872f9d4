#pragma once
// A progress timer: shows part of a sprite by a percentage (0 … 100, clamped).
//
// Radial: the sector that starts at 12 o'clock and sweeps clockwise by
// percent ÷ 100 of a full turn around the midpoint (in the sprite's normalised
// space), cut exactly: a fan of triangles clipped to the sprite's rectangle.
// Bar: along each axis with rate 1 the shown part grows from the midpoint's
// coordinate outward in proportion to the percentage; with rate 0 that axis is
// always whole (rates between blend the two). Midpoint (0, 0) with rate (1, 0)
// fills from the left edge to the right over the full height.
//
// Content size follows the sprite; the anchor is the centre by default. The
// sprite is drawn with its own texture, region, flips, blend, colour and
// opacity; colour and opacity set on the progress timer are passed on to it.
#include <vector>

#include "core/Retained.h"
#include "render/GL.h"
#include "scene/Sprite.h"

namespace eng {

class ProgressSprite : public Node {
public:
    enum class Kind { Radial, Bar };

    static ProgressSprite* create(Sprite* sprite);
    using Node::init;
    bool init(Sprite* sprite);

    void setSprite(Sprite* sprite);
    Sprite* sprite() const { return sprite_.get(); }
    void setKind(Kind kind) { kind_ = kind; }
    Kind kind() const { return kind_; }
    // In the sprite's normalised space: (0, 0) lower-left, (1, 1) upper-right.
    void setMidpoint(Vec2 p);
    Vec2 midpoint() const { return midpoint_; }
    // Bar only: per axis, 1 = grows with the percentage, 0 = always whole.
    void setBarRate(Vec2 r);
    Vec2 barRate() const { return barRate_; }
    void setPercent(float percent);
    float percent() const { return percent_; }

    void setColor(Color3B c) override;
    void setOpacity(uint8_t o) override;

    // The shown part as a polygon fan (radial) or a rectangle (bar), in the
    // sprite's normalised space; exposed for tests.
    std::vector<Vec2> shownOutline() const;

    void draw(const Affine& transform) override;
    const char* typeName() const override { return "ProgressSprite"; }

private:
    Retained<Sprite> sprite_;
    Kind kind_ = Kind::Radial;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barRate_{1, 1};
    float percent_ = 0;
    std::vector<gl::Vertex> vertices_;
};

}  // namespace eng
