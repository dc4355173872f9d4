#pragma once
// A textured quad: a region of a texture (or a sprite frame), vertex colour
// premultiplied by opacity, flips, a blend pair and an optional custom program.
#include <string>

#include "render/GL.h"
#include "render/Program.h"
#include "render/Texture.h"
#include "scene/Node.h"
#include "scene/SpriteFrame.h"

namespace eng {

class Sprite : public Node {
public:
    // Empty: no texture, zero region; draws only its children.
    static Sprite* create();
    // Through the texture cache, the whole picture; null when not loadable.
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& region);
    static Sprite* createFromFrame(SpriteFrame* frame);
    static Sprite* createFromFrameName(const std::string& name);

    Sprite();
    bool init() override;
    virtual bool initWithFile(const std::string& file);
    // Every sprite initialisation ends here. Region in texture pixels (top-left, y down).
    virtual bool initWithTexture(Texture* texture, const Rect& region);
    bool initWithFrame(SpriteFrame* frame);

    // Changes neither region nor blend.
    void setTexture(Texture* texture);
    Texture* texture() const { return texture_.get(); }
    // The texture rectangle shown; also the content size.
    void setTextureRegion(const Rect& region);
    void setTextureRegion(float x, float y, float w, float h) { setTextureRegion(Rect(x, y, w, h)); }
    const Rect& textureRegion() const { return region_; }
    bool isRegionRotated() const { return rotated_; }

    // The frame shown (a new frame of texture and region when none was set).
    SpriteFrame* currentFrame();
    void showFrame(SpriteFrame* frame);

    // Texture coordinates only; the box stays.
    void setFlipH(bool b) { flipH_ = b; }
    void setFlipV(bool b) { flipV_ = b; }
    bool isFlippedH() const { return flipH_; }
    bool isFlippedV() const { return flipV_; }

    void setBlend(gl::BlendFunc f) { blend_ = f; }
    gl::BlendFunc blend() const { return blend_; }

    // A custom program (retained; null restores the default). After the built-in
    // uniforms, onProgramUniforms lets the sprite set its own.
    void setProgram(Program* p) { program_ = p; }
    Program* program() const { return program_.get(); }
    virtual void onProgramUniforms(Program& program) { (void)program; }

    // Four vertices in strip order (TL, BL, TR, BR), node space, premultiplied
    // colour, texture coordinates with flips applied.
    const gl::Quad& quad() const;

    // The box in parent space of the part of the picture that is not
    // transparent black (bounds() when that is not known).
    Rect contentBounds() const;

    // The texture's cache key (its file path), empty for other textures.
    std::string textureFile() const;

    void draw(const Affine& transform) override;
    const char* typeName() const override { return "Sprite"; }

protected:
    // Narrows a quad (node space, as quad() gives it) to the part of the region
    // that holds anything but transparent black, when drawing only that part
    // leaves the same pixels. False when nothing of the picture would show.
    bool trimmed(gl::Quad& q) const;
    // The same narrowing band by band (the texture's content bands), for a quad
    // already trimmed by trimmed(): fills `tris` with target-space triangles and
    // returns true when that draws fewer pixels than the one quad.
    bool banded(const gl::Quad& whole, const Affine& transform, std::vector<gl::Vertex>& tris) const;
    // True when a quad in target space puts every texel on one whole pixel.
    bool onPixelGrid(const gl::Quad& q) const;

    Retained<Texture> texture_;
    Rect region_;
    bool rotated_ = false;
    // Lower-left corner of the drawn rectangle in node space (trimmed frames).
    Vec2 quadOffset_;
    bool flipH_ = false, flipV_ = false;
    gl::BlendFunc blend_ = gl::BlendFunc::kPremultiplied;
    Retained<Program> program_;
    Retained<SpriteFrame> frame_;
    mutable gl::Quad quad_;
};

}  // namespace eng
