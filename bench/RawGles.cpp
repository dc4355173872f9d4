/*
 * Draws textured quads straight through OpenGL ES, one draw call per quad, with a single program
 * and client-side vertices. The constructor builds the program, the textures and two 512-pixel
 * render targets, and the two drawing methods reuse them. Both methods set the program, matrix,
 * blending and attribute arrays again on entry, so they can run in either order and after other
 * code has used the context. Each ends in glFinish(), so a caller's timer includes the drawing
 * itself.
 */
#include "RawGles.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <cstdio>

namespace bench {
namespace {

const char* kVertex =
    "attribute vec4 a_position; attribute vec4 a_color; attribute vec2 a_texCoord;\n"
    "uniform mat4 u_mvp; varying vec4 v_color; varying vec2 v_texCoord;\n"
    "void main() { gl_Position = u_mvp * a_position; v_color = a_color; v_texCoord = a_texCoord; }\n";
const char* kFragment =
    "precision mediump float; varying vec4 v_color; varying vec2 v_texCoord; uniform sampler2D u_texture;\n"
    "void main() { gl_FragColor = texture2D(u_texture, v_texCoord) * v_color; }\n";

// Interleaved vertex of 24 bytes: 12 for the position, 4 for the colour, 8 for the texture
// coordinates. drawStrip() passes sizeof(V) as the stride, so its pointers must follow any change
// of layout.
struct V {
    float x, y, z;
    uint8_t c[4];
    float u, v;
};

unsigned compile(GLenum type, const char* src) {
    unsigned s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    return s;
}

// Column-major matrix taking pixels with the origin at the bottom left to clip space. For w = 768,
// x = 0 gives -1, x = 384 gives 0 and x = 768 gives 1.
void ortho(float* m, float w, float h) {
    for (int i = 0; i < 16; ++i) m[i] = 0;
    m[0] = 2 / w;
    m[5] = 2 / h;
    m[10] = -1;
    m[12] = -1;
    m[13] = -1;
    m[15] = 1;
}

// px must hold size * size * 4 bytes, as GL reads that many from the pointer.
unsigned upload(const std::vector<uint8_t>& px, int size) {
    unsigned t;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return t;
}

// Leaves the new framebuffer bound. The wrap mode stays at GL's default of repeat, which core ES
// 2.0 can sample only at power-of-two sizes, so size has to be one.
void target(unsigned* tex, unsigned* fbo, int size) {
    glGenTextures(1, tex);
    glBindTexture(GL_TEXTURE_2D, *tex);
    // The default minifying filter expects mipmaps; with only level 0 present the texture would be
    // incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, *fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, *tex, 0);
}

// Corners go top left, bottom left, top right, bottom right, the order a four-vertex strip needs.
// (x, y) is the centre, and a positive rot turns clockwise with y up.
void quad(V* q, float x, float y, float w, float h, float rot, bool flipV = false) {
    float c = std::cos(rot), s = std::sin(rot);
    const float cx[4] = {-w / 2, -w / 2, w / 2, w / 2};
    const float cy[4] = {h / 2, -h / 2, h / 2, -h / 2};
    const float u[4] = {0, 0, 1, 1};
    const float v[4] = {0, 1, 0, 1};
    for (int i = 0; i < 4; ++i) {
        q[i].x = x + cx[i] * c + cy[i] * s;
        q[i].y = y - cx[i] * s + cy[i] * c;
        q[i].z = 0;
        q[i].c[0] = q[i].c[1] = q[i].c[2] = q[i].c[3] = 255;
        q[i].u = u[i];
        q[i].v = flipV ? 1 - v[i] : v[i];
    }
}

// The pointers lead into client memory, so no buffer may be bound to GL_ARRAY_BUFFER, or they
// would be taken as offsets into it. GL reads the vertices during the draw call, which lets
// callers refill the same q for the next quad.
void drawStrip(const V* q) {
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(V), &q[0].x);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(V), &q[0].c);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(V), &q[0].u);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

}  // namespace

std::vector<uint8_t> makeDisc(int size, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> px(size_t(size) * size * 4);
    float c = (size - 1) / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(x - c, y - c) / c;
            // Full inside 70% of the radius, then a linear fade: d = 0.85 gives a = 0.5. size must
            // be above 1, since c is the divisor of d.
            float a = d >= 1 ? 0 : (d < 0.7f ? 1 : (1 - d) / 0.3f);
            uint8_t* p = &px[(size_t(y) * size + x) * 4];
            p[0] = uint8_t(r * a + 0.5f);
            p[1] = uint8_t(g * a + 0.5f);
            p[2] = uint8_t(b * a + 0.5f);
            p[3] = uint8_t(255 * a + 0.5f);
        }
    return px;
}

RawGles::RawGles(unsigned screenFbo, int width, int height) : screenFbo_(screenFbo), width_(width), height_(height) {
    program_ = glCreateProgram();
    unsigned vs = compile(GL_VERTEX_SHADER, kVertex), fs = compile(GL_FRAGMENT_SHADER, kFragment);
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    // Locations take effect at the next link, so these calls must precede glLinkProgram(). The
    // numbers match those in drawStrip().
    glBindAttribLocation(program_, 0, "a_position");
    glBindAttribLocation(program_, 1, "a_color");
    glBindAttribLocation(program_, 2, "a_texCoord");
    glLinkProgram(program_);
    // The shaders stay attached, so GL frees them only once the program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    mvpLoc_ = glGetUniformLocation(program_, "u_mvp");
    const uint8_t colours[4][3] = {{244, 143, 177}, {206, 147, 216}, {165, 230, 200}, {255, 213, 79}};
    for (auto& c : colours) textures_.push_back(upload(makeDisc(64, c[0], c[1], c[2]), 64));
    brush_ = upload(makeDisc(32, 255, 60, 120), 32);
    mask_ = upload(makeDisc(512, 255, 255, 255), 512);
    target(&canvasTex_, &canvasFbo_, 512);
    target(&outTex_, &outFbo_, 512);
    glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
}

// The context must still be current here, so this object has to go before the platform that owns
// it.
RawGles::~RawGles() {
    glDeleteProgram(program_);
    for (unsigned t : textures_) glDeleteTextures(1, &t);
    unsigned t[] = {brush_, mask_, canvasTex_, outTex_};
    glDeleteTextures(4, t);
    unsigned f[] = {canvasFbo_, outFbo_};
    glDeleteFramebuffers(2, f);
}

void RawGles::spritesFrame(int count, float t) {
    glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
    glViewport(0, 0, width_, height_);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(program_);
    float m[16];
    ortho(m, float(width_), float(height_));
    glUniformMatrix4fv(mvpLoc_, 1, GL_FALSE, m);
    glEnable(GL_BLEND);
    // The texels already carry their alpha, so the source factor is one; GL_SRC_ALPHA would darken
    // the soft edges.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    V q[4];
    for (int i = 0; i < count; ++i) {
        glBindTexture(GL_TEXTURE_2D, textures_[size_t(i) % textures_.size()]);
        // The modulo scatters the quads over the screen: at width 768, i = 21 gives 777 % 768 = 9.
        // The sine then sways each by up to 20 pixels.
        float x = float((i * 37) % width_) + 20 * std::sin(t + i);
        float y = float((i * 53) % height_) + 20 * std::cos(t + i);
        quad(q, x, y, 64, 64, t + float(i));
        drawStrip(q);
    }
    glFinish();
}

void RawGles::brushAndRecomposite(int stamps) {
    glUseProgram(program_);
    float m[16];
    ortho(m, 512, 512);
    glUniformMatrix4fv(mvpLoc_, 1, GL_FALSE, m);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glBindFramebuffer(GL_FRAMEBUFFER, canvasFbo_);
    glViewport(0, 0, 512, 512);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, brush_);
    V q[4];
    for (int i = 0; i < stamps; ++i) {
        float a = float(i) * 0.01f;
        // Centres stay between 56 and 456, so the 32-pixel stamps never leave the canvas.
        quad(q, 256 + 200 * std::cos(a * 3), 256 + 200 * std::sin(a * 2), 32, 32, 0);
        drawStrip(q);
    }
    // Recomposite: the canvas into the output, then the mask multiplies it.
    glBindFramebuffer(GL_FRAMEBUFFER, outFbo_);
    // The transparent clear colour and the 512 viewport set for the canvas still apply here.
    glClear(GL_COLOR_BUFFER_BIT);
    glBindTexture(GL_TEXTURE_2D, canvasTex_);
    // A rendered texture has its first row at the bottom, unlike the uploaded pictures, so v is
    // flipped.
    quad(q, 256, 256, 512, 512, 0, true);
    drawStrip(q);
    // The result is source times destination in all four channels, so whatever lies under the
    // mask's transparent rim is wiped out. This has to come after the canvas is drawn.
    glBlendFunc(GL_DST_COLOR, GL_ZERO);
    glBindTexture(GL_TEXTURE_2D, mask_);
    quad(q, 256, 256, 512, 512, 0);
    drawStrip(q);
    glFinish();
    glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
}

}  // namespace bench
