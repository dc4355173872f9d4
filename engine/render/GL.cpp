/*
 * Wraps OpenGL ES 2.0 behind one process-wide State that pairs a shadow copy of GL state with a
 * stack of render targets. Small setters compare each request with the cache and call GL when the
 * value differs or is not known. Each target carries its own projection, scissor stack and clip
 * levels; top() picks the one in force, and the apply functions send its settings to GL. A draw
 * multiplies that projection by the current model-view, may be measured or dropped on the CPU, and
 * then goes out from client memory. setContextAvailable(true) must come before resetState, or the
 * fixed GL setup is skipped.
 */
#include "render/GL.h"

#include <GLES2/gl2ext.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "core/Log.h"
#include "render/Image.h"
#include "render/Texture.h"

namespace eng::gl {
namespace {

// One nesting level of clipping. Its index in Target::clips decides which stencil bit it owns, so
// levels have to be added and removed in stack order.
struct ClipLevel {
    bool inverted = false;
};

// Everything that changes when drawing moves to another framebuffer. Since scissors and clips live
// here, pushing a target hides those of the outer one without altering them.
struct Target {
    GLuint fbo = 0;
    int vx = 0, vy = 0, vw = 0, vh = 0;
    Mat4 projection;
    // Filled in by pushTarget after the framebuffer is bound. It stays false for the fallback
    // target, so beginClipStencil refuses to clip when nothing has been pushed.
    bool hasStencil = false;
    // Scissor rectangles in target pixels, already intersected: x, y, w, h.
    std::vector<std::array<int, 4>> scissors;
    // Entry i uses stencil bit 1 << i: the first level has bit 1, the second bit 2, the third bit
    // 4.
    std::vector<ClipLevel> clips;
    // Between beginClipStencil and beginClipContent.
    bool stencilPhase = false;
};

// Cached GL state; `known` false means the value must be set before it is trusted.
struct Cache {
    bool programKnown = false;
    GLuint program = 0;
    bool textureKnown = false;
    GLuint texture = 0;
    bool blendKnown = false;
    bool blendOn = false;
    BlendFunc blend;
    bool attribsKnown = false;
    unsigned attribs = 0;
    bool fboKnown = false;
    GLuint fbo = 0;
    bool viewportKnown = false;
    int viewport[4] = {0, 0, 0, 0};
    bool scissorKnown = false;
    bool scissorOn = false;
    int scissor[4] = {0, 0, 0, 0};
    bool stencilKnown = false;
    bool stencilOn = false;
    // Valid on its own flag, stencilMaskKnown, because the write mask and the enable switch are
    // set by separate functions at separate times.
    GLuint stencilWriteMask = 0xFF;
    bool stencilMaskKnown = false;
};

struct State {
    Cache cache;
    std::vector<Target> targets;
    Target fallback;  // used when nothing was pushed: the default framebuffer
    Affine modelView;
    bool contextAvailable = false;
    float alphaThreshold = 1.0f;
    bool extensionsRead = false;
    std::string extensions;
    bool fastPaths = true;
    unsigned screenFbo = 0;
    bool counting = false;
    unsigned countedFbo = 0;
    FillStats fill;
};

State& st() {
    static State s;
    return s;
}

// The reference points into the targets vector, so pushing or popping a target can invalidate it.
// Fetch it again afterwards.
Target& top() {
    State& s = st();
    return s.targets.empty() ? s.fallback : s.targets.back();
}

void setStencilWriteMask(GLuint mask) {
    Cache& c = st().cache;
    if (c.stencilMaskKnown && c.stencilWriteMask == mask) return;
    glStencilMask(mask);
    c.stencilWriteMask = mask;
    c.stencilMaskKnown = true;
}

void setStencilTest(bool on) {
    Cache& c = st().cache;
    if (c.stencilKnown && c.stencilOn == on) return;
    if (on) glEnable(GL_STENCIL_TEST);
    else glDisable(GL_STENCIL_TEST);
    c.stencilOn = on;
    c.stencilKnown = true;
}

void setViewport(int x, int y, int w, int h) {
    Cache& c = st().cache;
    if (c.viewportKnown && c.viewport[0] == x && c.viewport[1] == y && c.viewport[2] == w && c.viewport[3] == h)
        return;
    glViewport(x, y, w, h);
    c.viewport[0] = x; c.viewport[1] = y; c.viewport[2] = w; c.viewport[3] = h;
    c.viewportKnown = true;
}

// Applies the scissor of the current target (its innermost rectangle, or none).
void applyScissor() {
    Cache& c = st().cache;
    const Target& t = top();
    bool on = !t.scissors.empty();
    if (!c.scissorKnown || c.scissorOn != on) {
        if (on) glEnable(GL_SCISSOR_TEST);
        else glDisable(GL_SCISSOR_TEST);
        c.scissorOn = on;
    }
    if (on) {
        const auto& r = t.scissors.back();
        if (!c.scissorKnown || std::memcmp(c.scissor, r.data(), sizeof c.scissor) != 0) {
            glScissor(r[0], r[1], r[2], r[3]);
            std::memcpy(c.scissor, r.data(), sizeof c.scissor);
        }
    }
    c.scissorKnown = true;
}

// Applies the stencil test of the current target's clip levels: content passes
// where every level's bit says "inside" (or "outside" for inverted levels).
void applyClipTest() {
    // Rebuilds the test from the whole clip list, so the same call serves entering content,
    // leaving a level and returning to an outer target.
    const Target& t = top();
    if (t.clips.empty()) {
        setStencilTest(false);
        return;
    }
    GLuint ref = 0, mask = 0;
    // Collects one bit per level. With three levels of which the middle one is inverted, mask
    // becomes 1 + 2 + 4 = 7 and ref becomes 1 + 4 = 5, so a pixel passes when it is inside the
    // first and third areas and outside the second.
    for (size_t i = 0; i < t.clips.size(); ++i) {
        GLuint bit = 1u << i;
        mask |= bit;
        if (!t.clips[i].inverted) ref |= bit;
    }
    setStencilTest(true);
    // Content must not alter the marks it is tested against, so stencil writes are shut off while
    // it draws.
    setStencilWriteMask(0);
    glStencilFunc(GL_EQUAL, static_cast<GLint>(ref), mask);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

// The area of triangle abc inside the rectangle [x0, x1] x [y0, y1] (pixels).
double clippedTriangleArea(const Vec2& a, const Vec2& b, const Vec2& c, float x0, float y0, float x1, float y1) {
    // Clipping a convex polygon against one edge adds at most one vertex, so a triangle ends with
    // no more than 3 + 4 = 7 and fits in 9 entries.
    Vec2 bufA[9], bufB[9];
    Vec2* in = bufA;
    Vec2* out = bufB;
    in[0] = a; in[1] = b; in[2] = c;
    int n = 3;
    // Sutherland-Hodgman against the four edges: keep where side(p) >= 0.
    for (int edge = 0; edge < 4 && n > 0; ++edge) {
        auto side = [&](const Vec2& p) {
            switch (edge) {
                case 0: return p.x - x0;
                case 1: return x1 - p.x;
                case 2: return p.y - y0;
                default: return y1 - p.y;
            }
        };
        int m = 0;
        for (int i = 0; i < n; ++i) {
            const Vec2& p = in[i];
            const Vec2& q = in[(i + 1) % n];
            const float sp = side(p), sq = side(q);
            if (sp >= 0) out[m++] = p;
            // The edge from p to q crosses the boundary. The two sides have different signs here,
            // so sp - sq cannot be zero; with sp = 3 and sq = -1 the crossing lies at t = 3 / 4 of
            // the way to q.
            if ((sp >= 0) != (sq >= 0)) {
                const float t = sp / (sp - sq);
                out[m++] = Vec2(p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t);
            }
        }
        // The output of this edge becomes the input of the next, so after the loop the result is
        // in `in`, not `out`.
        std::swap(in, out);
        n = m;
    }
    // Shoelace sum, which gives twice the signed area. Triangle (0,0), (4,0), (0,4) clipped to
    // [0,2] x [0,2] leaves a 2 x 2 square: the sum is 8 and the area 4. The absolute value drops
    // the winding, so the alternating triangles of a strip add up instead of cancelling.
    double twice = 0;
    for (int i = 0; i < n; ++i) {
        const Vec2& p = in[i];
        const Vec2& q = in[(i + 1) % n];
        twice += double(p.x) * q.y - double(q.x) * p.y;
    }
    return std::fabs(twice) * 0.5;
}

// Framebuffer first, then the settings that belong to it. pushTarget ends here, and so does
// popTarget when an outer target remains.
void applyTarget() {
    Target& t = top();
    bindFramebuffer(t.fbo);
    setViewport(t.vx, t.vy, t.vw, t.vh);
    applyScissor();
    applyClipTest();
}

}  // namespace

// --- context ------------------------------------------------------------------

void resetState() {
    // Only the GL shadow, the stacks, the model-view, the alpha threshold and the extension list
    // are reset. Context availability, the fast-path switch, the screen framebuffer and the fill
    // counters keep their values.
    State& s = st();
    s.cache = Cache();
    s.targets.clear();
    s.fallback = Target();
    s.modelView = Affine::identity();
    s.alphaThreshold = 1.0f;
    s.extensionsRead = false;
    s.extensions.clear();
    if (!s.contextAvailable) return;
    // Fixed state of the whole engine: no depth test, no culling, no dithering
    // (exact colours), tight pixel rows for uploads and read-backs.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DITHER);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The cache remembers a single texture binding, which is that of unit 0. Code that activates
    // another unit has to switch back, or bindTextureName would compare against the wrong unit.
    glActiveTexture(GL_TEXTURE0);
}

void setContextAvailable(bool available) { st().contextAvailable = available; }
bool contextAvailable() { return st().contextAvailable; }

// Fetches the extension string once and keeps it until resetState. Without a context it answers
// false and stores nothing, so a later call can still read the real list.
bool hasExtension(const char* name) {
    State& s = st();
    if (!s.contextAvailable) return false;
    if (!s.extensionsRead) {
        const GLubyte* e = glGetString(GL_EXTENSIONS);
        s.extensions = e ? reinterpret_cast<const char*>(e) : "";
        s.extensionsRead = true;
    }
    size_t n = std::strlen(name);
    // A plain substring search would also hit longer names: GL_OES_depth would be found inside
    // GL_OES_depth24. A match counts only with a space or the end of the string on both sides;
    // otherwise the search goes on one character later.
    for (size_t pos = s.extensions.find(name); pos != std::string::npos; pos = s.extensions.find(name, pos + 1)) {
        bool startOk = pos == 0 || s.extensions[pos - 1] == ' ';
        bool endOk = pos + n == s.extensions.size() || s.extensions[pos + n] == ' ';
        if (startOk && endOk) return true;
    }
    return false;
}

// --- render targets -------------------------------------------------------------

void pushTarget(unsigned fbo, int vx, int vy, int vw, int vh, const Mat4& projection) {
    Target t;
    t.fbo = fbo;
    t.vx = vx; t.vy = vy; t.vw = vw; t.vh = vh;
    t.projection = projection;
    st().targets.push_back(std::move(t));
    // GL_STENCIL_BITS describes the bound framebuffer, so the bind has to come before the query
    // below.
    bindFramebuffer(fbo);
    GLint bits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &bits);
    st().targets.back().hasStencil = bits > 0;
    applyTarget();
}

void popTarget() {
    State& s = st();
    if (s.targets.empty()) {
        log::tagged(log::Level::Error, "gl", "popTarget without a matching pushTarget");
        return;
    }
    s.targets.pop_back();
    if (s.targets.empty()) {
        // Nothing below: the framebuffer stays bound, our scissor and clip state go.
        applyScissor();
        setStencilTest(false);
        return;
    }
    applyTarget();
}

Rect projectToPixels(const Rect& r) {
    // Maps two opposite corners at z = 0 without dividing by w, which suits an orthographic
    // projection that keeps the axes aligned. With m[0] = 2/400, m[12] = -1 and a viewport 800
    // wide at 0, x = 100 gives nx = -0.5 and pixel 0.25 * 800 = 200.
    const Target& t = top();
    const Mat4& p = t.projection;
    auto toPixel = [&](float x, float y) {
        float nx = p.m[0] * x + p.m[4] * y + p.m[12];
        float ny = p.m[1] * x + p.m[5] * y + p.m[13];
        return Vec2(t.vx + (nx + 1) * 0.5f * t.vw, t.vy + (ny + 1) * 0.5f * t.vh);
    };
    Vec2 a = toPixel(r.minX(), r.minY());
    Vec2 b = toPixel(r.maxX(), r.maxY());
    // A projection that flips y swaps which corner is lower, so the origin is taken from the
    // minimum and the size from the absolute difference.
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

int targetDepth() { return static_cast<int>(st().targets.size()); }
Rect currentViewport() {
    const Target& t = top();
    return Rect(float(t.vx), float(t.vy), float(t.vw), float(t.vh));
}
// Refers into the target stack: copy the matrix if it has to outlive a pushTarget or popTarget.
const Mat4& currentProjection() { return top().projection; }
unsigned currentFramebuffer() { return top().fbo; }
bool targetHasStencil() { return top().hasStencil; }

void clear(float r, float g, float b, float a) {
    glClearColor(r, g, b, a);
    GLbitfield bits = GL_COLOR_BUFFER_BIT;
    if (top().hasStencil) {
        // Depth goes with stencil: a packed buffer clears fastest as a whole.
        setStencilWriteMask(0xFF);
        glClearStencil(0);
        bits |= GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
    }
    glClear(bits);
    // Closes the write mask again and reinstates the clip test when clip levels are active.
    if (!top().clips.empty()) applyClipTest();
}

// --- model-view -----------------------------------------------------------------

void setModelView(const Affine& t) { st().modelView = t; }
const Affine& modelView() { return st().modelView; }
Mat4 currentMVP() { return top().projection * Mat4::fromAffine(st().modelView); }

// --- cached state ---------------------------------------------------------------

void setBlend(BlendFunc f) {
    Cache& c = st().cache;
    // Factors ONE and ZERO write the source unchanged, so this pair is expressed by disabling
    // blending and never reaches glBlendFunc.
    bool on = f != BlendFunc::kReplace;
    if (!c.blendKnown || c.blendOn != on) {
        if (on) glEnable(GL_BLEND);
        else glDisable(GL_BLEND);
        c.blendOn = on;
    }
    if (on && (!c.blendKnown || c.blend != f)) {
        glBlendFunc(f.src, f.dst);
        c.blend = f;
    }
    c.blendKnown = true;
}

void useAttributes(unsigned mask) {
    Cache& c = st().cache;
    // Toggles only the slots that differ. Going from PositionColor (3) to PositionColorTexCoord
    // (7) enables slot 2 alone. drawVertices later reads the stored mask to decide which pointers
    // to set, so call this before drawing.
    for (GLuint slot = 0; slot < 3; ++slot) {
        unsigned bit = 1u << slot;
        bool want = (mask & bit) != 0;
        bool have = (c.attribs & bit) != 0;
        if (!c.attribsKnown || want != have) {
            if (want) glEnableVertexAttribArray(slot);
            else glDisableVertexAttribArray(slot);
        }
    }
    c.attribs = mask;
    c.attribsKnown = true;
}

void useProgram(GLuint program) {
    Cache& c = st().cache;
    if (c.programKnown && c.program == program) return;
    glUseProgram(program);
    c.program = program;
    c.programKnown = true;
}

void bindTexture(Texture* tex, bool onPixelGrid) {
    bindTextureName(tex ? tex->name() : 0);
    // Runs after the bind because texture parameters in GL apply to the currently bound texture.
    if (tex) tex->sampleOnPixelGrid(onPixelGrid);
}

void bindTextureName(GLuint name) {
    Cache& c = st().cache;
    if (c.textureKnown && c.texture == name) return;
    glBindTexture(GL_TEXTURE_2D, name);
    c.texture = name;
    c.textureKnown = true;
}

void forgetTexture(GLuint name) {
    Cache& c = st().cache;
    // GL may hand out a deleted name again, and deleting the bound texture resets the binding to
    // 0. Without this, a new texture with the same name would look already bound and its bind
    // would be skipped.
    if (c.texture == name) c.textureKnown = false;
}

void forgetProgram(GLuint program) {
    Cache& c = st().cache;
    if (c.program == program) c.programKnown = false;
}

void forgetFramebuffer(GLuint fbo) {
    Cache& c = st().cache;
    if (c.fbo == fbo) c.fboKnown = false;
}

void bindFramebuffer(GLuint fbo) {
    Cache& c = st().cache;
    // Viewport, scissor and clip test stay those of the top target, and drawVertices also keeps
    // measuring against that target, whatever is bound here.
    if (c.fboKnown && c.fbo == fbo) return;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    c.fbo = fbo;
    c.fboKnown = true;
}

// --- drawing ----------------------------------------------------------------------

void drawVertices(GLenum mode, const Vertex* v, int count) {
    if (!v || count <= 0) return;
    State& s = st();
    // The vertices are transformed on the CPU only when someone needs the result, either the fill
    // counters or the culling of draws that cover nothing.
    if (s.counting || s.fastPaths) {
        // The vertices in window pixels of the current target, and the rectangle
        // the rasteriser can write (viewport, narrowed by the scissor).
        const Target& t = top();
        const Mat4 mvp = currentMVP();
        float x0 = float(t.vx), y0 = float(t.vy), x1 = float(t.vx + t.vw), y1 = float(t.vy + t.vh);
        if (!t.scissors.empty()) {
            const auto& r = t.scissors.back();
            x0 = std::max(x0, float(r[0]));
            y0 = std::max(y0, float(r[1]));
            x1 = std::min(x1, float(r[0] + r[2]));
            y1 = std::min(y1, float(r[1] + r[3]));
        }
        // Scratch storage kept between calls, so its capacity is reused and a typical draw
        // allocates nothing.
        thread_local std::vector<Vec2> px;
        px.resize(size_t(count));
        float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
        for (int i = 0; i < count; ++i) {
            const float x = v[i].x, y = v[i].y, z = v[i].z;
            const float cx = mvp.m[0] * x + mvp.m[4] * y + mvp.m[8] * z + mvp.m[12];
            const float cy = mvp.m[1] * x + mvp.m[5] * y + mvp.m[9] * z + mvp.m[13];
            const float cw = mvp.m[3] * x + mvp.m[7] * y + mvp.m[11] * z + mvp.m[15];
            // Avoids a division by zero for a vertex whose clip w is 0.
            const float w = cw != 0 ? cw : 1.0f;
            const Vec2 p(float(t.vx) + (cx / w + 1) * 0.5f * float(t.vw), float(t.vy) + (cy / w + 1) * 0.5f * float(t.vh));
            px[size_t(i)] = p;
            minX = std::min(minX, p.x); maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y); maxY = std::max(maxY, p.y);
        }
        // A pixel is drawn when its centre lies inside: a box that only reaches the
        // rectangle's edge (or misses it) draws nothing.
        const bool covers = x1 > x0 && y1 > y0 && maxX > x0 && minX < x1 && maxY > y0 && minY < y1;
        if (s.counting) {
            const bool counted = t.fbo == s.countedFbo;
            // Counted before the early return below, so a culled draw adds to both draws and
            // culled.
            if (counted) ++s.fill.draws;
            if (covers) {
                double area = 0;
                auto tri = [&](int a, int b, int c) {
                    area += clippedTriangleArea(px[size_t(a)], px[size_t(b)], px[size_t(c)], x0, y0, x1, y1);
                };
                // Four strip vertices give triangles 0-1-2 and 1-2-3; five fan vertices give
                // 0-1-2, 0-2-3 and 0-3-4. Other modes add no area.
                if (mode == GL_TRIANGLE_STRIP) {
                    for (int i = 0; i + 2 < count; ++i) tri(i, i + 1, i + 2);
                } else if (mode == GL_TRIANGLE_FAN) {
                    for (int i = 1; i + 1 < count; ++i) tri(0, i, i + 1);
                } else if (mode == GL_TRIANGLES) {
                    for (int i = 0; i + 2 < count; i += 3) tri(i, i + 1, i + 2);
                }
                (counted ? s.fill.pixels : s.fill.otherPixels) += area;
            }
            if (counted && !covers && s.fastPaths) ++s.fill.culled;
        }
        if (!covers && s.fastPaths) return;
    }
    // The pointers are set again for each draw because they refer to the caller's memory. GL reads
    // it during glDrawArrays, so the vertices need to live only until this function returns.
    unsigned mask = st().cache.attribs;
    const auto* base = reinterpret_cast<const uint8_t*>(v);
    const GLsizei stride = sizeof(Vertex);
    if (mask & Position)
        glVertexAttribPointer(kSlotPosition, 3, GL_FLOAT, GL_FALSE, stride, base + offsetof(Vertex, x));
    // Normalised bytes: 255 arrives in the shader as 1.0.
    if (mask & Color)
        glVertexAttribPointer(kSlotColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, base + offsetof(Vertex, r));
    if (mask & TexCoord)
        glVertexAttribPointer(kSlotTexCoord, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(Vertex, u));
    glDrawArrays(mode, 0, count);
}

// Treats the four members as an array starting at tl, which relies on their declared order and on
// the size assertion of Quad. Triangles tl-bl-tr and bl-tr-br then fill the rectangle.
void drawQuad(const Quad& q) { drawVertices(GL_TRIANGLE_STRIP, &q.tl, 4); }

// --- scissor ------------------------------------------------------------------------

void pushScissor(const Rect& px) {
    Target& t = top();
    // Rounds outwards so that partly covered pixels are kept: a span from 10.2 to 20.5 becomes 10
    // to 21, a width of 11.
    int x0 = static_cast<int>(std::floor(px.minX()));
    int y0 = static_cast<int>(std::floor(px.minY()));
    int x1 = static_cast<int>(std::ceil(px.maxX()));
    int y1 = static_cast<int>(std::ceil(px.maxY()));
    if (!t.scissors.empty()) {
        const auto& o = t.scissors.back();
        x0 = std::max(x0, o[0]);
        y0 = std::max(y0, o[1]);
        x1 = std::min(x1, o[0] + o[2]);
        y1 = std::min(y1, o[1] + o[3]);
    }
    // Disjoint rectangles give x1 below x0. Clamping stores size 0, which lets nothing through,
    // whereas glScissor rejects a negative size. For example, 20 to 30 inside 0 to 10 gives 10 -
    // 20 = -10, stored as 0.
    t.scissors.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
    applyScissor();
}

void popScissor() {
    Target& t = top();
    if (t.scissors.empty()) {
        log::tagged(log::Level::Error, "gl", "popScissor without a matching pushScissor");
        return;
    }
    t.scissors.pop_back();
    applyScissor();
}

bool scissorActive() { return !top().scissors.empty(); }

// --- stencil clipping ---------------------------------------------------------------

bool beginClipStencil(bool inverted) {
    Target& t = top();
    // On false no level was added, so the caller must not call endClip for it; that would remove
    // an enclosing level or log an error.
    if (!t.hasStencil) return false;
    if (static_cast<int>(t.clips.size()) >= kMaxClipDepth) {
        log::tagged(log::Level::Warn, "gl", "clipping nested deeper than %d levels; drawn unclipped",
                    kMaxClipDepth);
        return false;
    }
    // Taken before the new level is pushed, so with two levels already open the size is 2 and the
    // bit is 4.
    GLuint bit = 1u << t.clips.size();
    setStencilTest(true);
    // Clear this level's bit, then mark it wherever the stencil draws: fragments
    // fail the test (no colour written) and write the bit on failure.
    setStencilWriteMask(bit);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glStencilFunc(GL_NEVER, static_cast<GLint>(bit), bit);
    glStencilOp(GL_REPLACE, GL_KEEP, GL_KEEP);
    t.clips.push_back(ClipLevel{inverted});
    t.stencilPhase = true;
    return true;
}

void beginClipContent() {
    top().stencilPhase = false;
    applyClipTest();
}

void endClip() {
    Target& t = top();
    if (t.clips.empty()) {
        log::tagged(log::Level::Error, "gl", "endClip without a matching beginClipStencil");
        return;
    }
    // The level's marks remain in the stencil buffer. They do no harm, since its bit leaves the
    // test mask and beginClipStencil clears the bit before using it again.
    t.clips.pop_back();
    t.stencilPhase = false;
    applyClipTest();
}

int clipDepth() { return static_cast<int>(top().clips.size()); }

// Only stored here. Beginning or ending a clip does not change it, so it holds until it is set
// again or resetState returns it to 1.
void setStencilAlphaThreshold(float t) { st().alphaThreshold = t; }
float stencilAlphaThreshold() { return st().alphaThreshold; }

// Works on whichever framebuffer is bound. The caller owns the names returned, including when the
// result is false, as nothing is deleted here. With a packed buffer *stencilRb stays 0 because one
// renderbuffer serves both attachments.
bool attachDepthStencil(int w, int h, GLuint* depthRb, GLuint* stencilRb) {
    *depthRb = 0;
    *stencilRb = 0;
    if (hasExtension("GL_OES_packed_depth_stencil")) {
        glGenRenderbuffers(1, depthRb);
        glBindRenderbuffer(GL_RENDERBUFFER, *depthRb);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, *depthRb);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, *depthRb);
    } else {
        glGenRenderbuffers(1, depthRb);
        glBindRenderbuffer(GL_RENDERBUFFER, *depthRb);
        // Plain ES 2.0 guarantees only 16-bit depth; the 24-bit format needs the extension.
        GLenum depthFormat = hasExtension("GL_OES_depth24") ? GL_DEPTH_COMPONENT24_OES : GL_DEPTH_COMPONENT16;
        glRenderbufferStorage(GL_RENDERBUFFER, depthFormat, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, *depthRb);
        glGenRenderbuffers(1, stencilRb);
        glBindRenderbuffer(GL_RENDERBUFFER, *stencilRb);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, *stencilRb);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// --- fill accounting and fast paths ---------------------------------------------------

void startFillCount(unsigned fbo) {
    // Totals are not cleared here, so several counting periods add up until resetFillStats is
    // called.
    st().counting = true;
    st().countedFbo = fbo;
}
void stopFillCount() { st().counting = false; }
bool fillCounting() { return st().counting; }
const FillStats& fillStats() { return st().fill; }
void resetFillStats() { st().fill = FillStats(); }

void setFastPaths(bool on) { st().fastPaths = on; }
bool fastPaths() { return st().fastPaths; }
void setScreenFramebuffer(unsigned fbo) { st().screenFbo = fbo; }
// The stack check matters because the fallback's framebuffer is 0, the same as the default
// screenFbo, and would otherwise pass for the screen.
bool drawingScreen() { return !st().targets.empty() && top().fbo == st().screenFbo; }
bool drawingStencil() { return top().stencilPhase; }

Retained<Image> readPixels(GLuint fbo, int w, int h, bool upright) {
    if (w <= 0 || h <= 0) return nullptr;
    Retained<Image> img = Retained<Image>::adopt(new Image());
    if (!img->init(w, h)) return nullptr;
    GLint previous = 0;
    // Asks GL rather than the cache, which may be unknown after a reset or a forgetFramebuffer.
    // Both binds below go through bindFramebuffer, so the cache stays in step.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    bindFramebuffer(fbo);
    // An RGBA row takes 4 * w bytes, so alignment 4 adds no padding and the rows are tightly
    // packed.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, img->data());
    bindFramebuffer(static_cast<GLuint>(previous));
    if (upright) {
        const size_t stride = static_cast<size_t>(w) * 4;
        std::vector<uint8_t> tmp(stride);
        uint8_t* d = img->data();
        // Swaps row y with row h - 1 - y through one spare row. With h = 5 it swaps 0 with 4 and 1
        // with 3, and row 2 stays in place.
        for (int y = 0; y < h / 2; ++y) {
            uint8_t* a = d + static_cast<size_t>(y) * stride;
            uint8_t* b = d + static_cast<size_t>(h - 1 - y) * stride;
            std::memcpy(tmp.data(), a, stride);
            std::memcpy(a, b, stride);
            std::memcpy(b, tmp.data(), stride);
        }
    }
    img->setHasAlpha(true);
    img->setPremultiplied(true);
    return img;
}

}  // namespace eng::gl
