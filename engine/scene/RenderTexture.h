#pragma once
// An offscreen picture: a framebuffer with a texture (and optionally depth and
// stencil), drawn into between begin and end. The texture stores the bottom row
// first; sprite() shows it upright. In the scene it has content size (w, h),
// anchor (0.5, 0.5) and draws its sprite at (w/2, h/2), then its other children.
//
// Inside begin / end a node is drawn with node->visit(Affine::identity()): only
// its local transform counts, so it is placed in texture space by its position.
#include <GLES2/gl2.h>

#include <string>

#include "render/Image.h"
#include "render/Texture.h"
#include "scene/Sprite.h"

namespace eng {

enum class PixelFormat { RGBA8888 };
enum class DepthStencil { None, Depth24Stencil8 };
enum class ImageFormat { PNG, JPEG };

class RenderTexture : public Node {
public:
    static RenderTexture* create(int width, int height, PixelFormat format = PixelFormat::RGBA8888,
                                 DepthStencil depth = DepthStencil::None);
    bool init() override { return false; }
    bool init(int width, int height, PixelFormat format, DepthStencil depth);
    ~RenderTexture() override;

    // Makes this texture the render target: viewport (0, 0, w, h), projection
    // ortho(0, w, 0, h). Pairs nest as a stack.
    void begin();
    // The same with a projection of the caller's (a picture of part of the screen).
    void begin(const Mat4& projection);
    // begin, then clear colour (and depth and stencil when present).
    void beginCleared(float r, float g, float b, float a);
    // beginCleared + end.
    void clear(float r, float g, float b, float a);
    // Finishes the drawing and returns to the previous target.
    void end();

    // Whoever drew the picture vouches that nothing but transparent black lies
    // outside `area` (texture pixels, y up as drawn): drawing it then covers only
    // that part, widened by a pixel for filtering. Every begin forgets it.
    void setContentArea(const Rect& area);

    Sprite* sprite() const { return sprite_.get(); }
    Texture* texture() const { return texture_.get(); }
    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    bool hasStencil() const { return depthStencil_ == DepthStencil::Depth24Stencil8; }

    // The stored, premultiplied bytes (flag set); rows top-down when upright.
    Retained<Image> readImage(bool upright = true);
    // Writes the picture upright: PNG un-premultiplied (c × 255 ÷ a, rounded),
    // JPEG without alpha. Relative paths resolve against the writable folder.
    // Atomic; the texture cache forgets the entry of that path.
    bool save(const std::string& path, ImageFormat format = ImageFormat::PNG);

    // Where a save path goes: absolute paths as given, relative ones into the
    // game's writable folder (Files::writableFolder).
    static std::string resolveWritablePath(const std::string& path);

    void draw(const Affine& transform) override;
    const char* typeName() const override { return "RenderTexture"; }

private:
    int width_ = 0, height_ = 0;
    DepthStencil depthStencil_ = DepthStencil::None;
    GLuint fbo_ = 0, depthRb_ = 0, stencilRb_ = 0;
    int begun_ = 0;
    Retained<Texture> texture_;
    Retained<Sprite> sprite_;
};

}  // namespace eng
