#pragma once
// A layer filled with one colour: a quad of premultiplied vertex colour over its
// content size (the design size unless given), blended (one, one − src α).
// It does not tint or fade its children.
#include "render/GL.h"
#include "scene/Layer.h"

namespace eng {

class ColorLayer : public Layer {
public:
    static ColorLayer* create(Color4B color) { return createObject<ColorLayer>(color); }
    static ColorLayer* create(Color4B color, float width, float height) {
        return createObject<ColorLayer>(color, width, height);
    }
    bool init() override { return init(Color4B(0, 0, 0, 0)); }
    // Colour and opacity from the bytes; design size.
    virtual bool init(Color4B color);
    bool init(Color4B color, float width, float height);

    void setBlend(gl::BlendFunc f) { blend_ = f; }
    gl::BlendFunc blend() const { return blend_; }

    void draw(const Affine& transform) override;
    const char* typeName() const override { return "ColorLayer"; }

private:
    gl::BlendFunc blend_ = gl::BlendFunc::kPremultiplied;
};

}  // namespace eng
