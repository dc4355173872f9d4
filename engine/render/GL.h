#pragma once
// The GL state cache, the render-target stack, the model-view of the node being
// drawn, the scissor stack and the stencil clip stack. Immediate mode: every
// draw call goes out at once. Main thread only, one OpenGL ES 2.0 context.
#include <GLES2/gl2.h>

#include <cstdint>

#include "core/Retained.h"
#include "core/Types.h"

namespace eng {

class Image;
class Texture;

namespace gl {

// A blend pair; both factors are GL enums and map one to one onto glBlendFunc.
struct BlendFunc {
    GLenum src = GL_ONE;
    GLenum dst = GL_ONE_MINUS_SRC_ALPHA;

    constexpr BlendFunc() = default;
    constexpr BlendFunc(GLenum s, GLenum d) : src(s), dst(d) {}
    constexpr bool operator==(BlendFunc o) const { return src == o.src && dst == o.dst; }
    constexpr bool operator!=(BlendFunc o) const { return !(*this == o); }

    // Premultiplied "over": the default of sprites, render-texture sprites and colour layers.
    static const BlendFunc kPremultiplied;
    // Multiplies every channel, alpha included (clip masks).
    static const BlendFunc kMultiply;
    // Erases the target by the source's alpha.
    static const BlendFunc kErase;
    // The source only where the target is opaque.
    static const BlendFunc kDstAlpha;
    // Source colour at the target's alpha over the rest (wing brush).
    static const BlendFunc kDstAlphaOver;
    // Additive where the target is opaque.
    static const BlendFunc kDstAlphaAdd;
    // Replaces the target (blending off).
    static const BlendFunc kReplace;
    // Keeps the target where the source is opaque.
    static const BlendFunc kKeepWhereOpaque;
};
inline constexpr BlendFunc BlendFunc::kPremultiplied{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::kMultiply{GL_DST_COLOR, GL_ZERO};
inline constexpr BlendFunc BlendFunc::kErase{GL_ZERO, GL_ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::kDstAlpha{GL_DST_ALPHA, GL_ZERO};
inline constexpr BlendFunc BlendFunc::kDstAlphaOver{GL_DST_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::kDstAlphaAdd{GL_DST_ALPHA, GL_ONE};
inline constexpr BlendFunc BlendFunc::kReplace{GL_ONE, GL_ZERO};
inline constexpr BlendFunc BlendFunc::kKeepWhereOpaque{GL_ZERO, GL_SRC_ALPHA};

// Vertex attribute slots, bound before every program link.
enum AttribSlot : GLuint { kSlotPosition = 0, kSlotColor = 1, kSlotTexCoord = 2 };
// Attribute masks for useAttributes.
enum Attrib : unsigned {
    Position = 1u << kSlotPosition,
    Color = 1u << kSlotColor,
    TexCoord = 1u << kSlotTexCoord,
    PositionColor = Position | Color,
    PositionColorTexCoord = Position | Color | TexCoord,
};

// One vertex of the standard layout: 24 bytes.
struct Vertex {
    float x = 0, y = 0, z = 0;
    uint8_t r = 255, g = 255, b = 255, a = 255;
    float u = 0, v = 0;
};
static_assert(sizeof(Vertex) == 24, "vertex stride must be 24 bytes");

// Four vertices in triangle-strip order: top-left, bottom-left, top-right, bottom-right.
struct Quad {
    Vertex tl, bl, tr, br;
};
static_assert(sizeof(Quad) == 4 * sizeof(Vertex), "quad must be tightly packed");

// --- context ----------------------------------------------------------------
// Forgets every cached value (after a context is made current) and empties the stacks.
void resetState();
// The platform says whether a context is current; objects destroyed without one
// skip their GL deletes.
void setContextAvailable(bool available);
bool contextAvailable();
// True when the current context offers the named extension.
bool hasExtension(const char* name);

// --- render targets ---------------------------------------------------------
// Binds the framebuffer, sets the viewport and the projection; scissor and stencil
// clipping start fresh for the new target and are restored on pop.
void pushTarget(unsigned fbo, int vx, int vy, int vw, int vh, const Mat4& projection);
void popTarget();
int targetDepth();
// The current target's viewport in its pixels.
Rect currentViewport();
const Mat4& currentProjection();
unsigned currentFramebuffer();
// True when the current target has a stencil buffer.
bool targetHasStencil();
// Clears colour and stencil of the current target (scissor and masks honoured
// only for the scissor; the colour and stencil write masks are opened for it).
void clear(float r, float g, float b, float a);

// --- model-view ---------------------------------------------------------------
// The node-to-target transform of the node being drawn.
void setModelView(const Affine& t);
const Affine& modelView();
// projection × model-view.
Mat4 currentMVP();

// --- cached state -------------------------------------------------------------
void setBlend(BlendFunc f);
void useAttributes(unsigned mask);
void useProgram(GLuint program);
// Binds a texture to unit 0 (null unbinds), filtered as it asks; onPixelGrid
// for a draw that puts every texel on one whole pixel (Texture::sampleOnPixelGrid).
void bindTexture(Texture* tex, bool onPixelGrid = false);
void bindTextureName(GLuint name);
// Called when a texture or program is deleted so the cache never holds a dead name.
void forgetTexture(GLuint name);
void forgetProgram(GLuint program);
void forgetFramebuffer(GLuint fbo);
// Binds a framebuffer without touching the target stack (used while building one).
void bindFramebuffer(GLuint fbo);

// --- drawing --------------------------------------------------------------------
// One triangle strip from a quad (client-side vertices).
void drawQuad(const Quad& q);
// Triangles (GL_TRIANGLES) or a fan (GL_TRIANGLE_FAN) from client-side vertices.
void drawVertices(GLenum mode, const Vertex* vertices, int count);

// --- scissor ----------------------------------------------------------------------
// Rectangles in the current target's pixels, intersected with the enclosing one.
void pushScissor(const Rect& pixels);
// A rectangle in the current target's space (design units on the screen) in pixels,
// through the projection and the viewport: what scroll views hand to pushScissor.
Rect projectToPixels(const Rect& targetSpaceRect);
void popScissor();
bool scissorActive();

// --- stencil clipping ---------------------------------------------------------------
constexpr int kMaxClipDepth = 8;
// Starts a clip level: the stencil bit of the new level is cleared and opened for
// writing; whatever is drawn until beginClipContent marks the clip area.
// Returns false (nothing changed) when the level cannot be used.
bool beginClipStencil(bool inverted);
// Switches from drawing the stencil to drawing the clipped content.
void beginClipContent();
// Ends the innermost level and restores the enclosing level's test.
void endClip();
int clipDepth();
// While drawing a stencil with an alpha threshold below 1, textured nodes use the
// alpha-test program with this threshold; 1 means no test.
void setStencilAlphaThreshold(float t);
float stencilAlphaThreshold();

// --- fill accounting --------------------------------------------------------------
// While counting, every draw into the counted framebuffer adds the pixel area its
// triangles cover inside the viewport and scissor (stencil and blending aside:
// what the rasteriser has to shade). Benchmarks read it as overdraw.
struct FillStats {
    double pixels = 0;         // covered pixels of the draws into the counted framebuffer
    unsigned long draws = 0;   // draw calls into it
    unsigned long culled = 0;  // draw calls left out because they covered nothing
    double otherPixels = 0;    // the same area for every other target (render textures)
};
void startFillCount(unsigned fbo);
void stopFillCount();
bool fillCounting();
const FillStats& fillStats();
void resetFillStats();

// --- the fast drawing paths ---------------------------------------------------------
// One switch for every drawing shortcut that must leave the picture unchanged:
// draws that cover nothing are left out, opaque pictures are drawn without
// blending, sprites draw only the part of their picture that is not fully
// transparent, and cached pictures stand in for the nodes they were made of on
// the screen. On by default; off draws everything the plain way (the pictures of
// both are compared by a test).
void setFastPaths(bool on);
bool fastPaths();
// The framebuffer the platform presents (0 for a window's default framebuffer).
void setScreenFramebuffer(unsigned fbo);
// True while the current target is the screen framebuffer.
bool drawingScreen();
// True between beginClipStencil and beginClipContent: what is drawn marks a clip
// area instead of showing, so its whole quad counts.
bool drawingStencil();

// Reads a framebuffer's pixels (w x h from the origin) into a new image,
// rows top-down when `upright` (GL gives the bottom row first), premultiplied
// as drawn. The previous framebuffer binding is restored. Null when w or h is 0.
Retained<Image> readPixels(GLuint fbo, int w, int h, bool upright = true);

// Allocates depth and stencil storage of w × h for the bound framebuffer: one
// packed depth24/stencil8 buffer when offered, else a depth buffer and an 8-bit
// stencil buffer. Returns false when the framebuffer is not complete afterwards.
bool attachDepthStencil(int w, int h, GLuint* depthRb, GLuint* stencilRb);

}  // namespace gl
}  // namespace eng
