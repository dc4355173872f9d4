/*
 * Draws a sprite through its own fragment shader, which shifts hue and scales saturation and
 * lightness per pixel. The factories load the picture first, then switch the program on, and hand
 * back an autoreleased sprite or null. The setters only store numbers; onProgramUniforms passes
 * them to the shader through the locations looked up when the program was built.
 */
#include "model/HSLSprite.h"

#include "core/Log.h"
#include "render/Program.h"
#include "render/TextureCache.h"

using namespace eng;

namespace {
// Lightness scales the RGB values first, then the colour goes to HSL and back. Pure red with uH
// 120 has l 0.5, s 1 and h 0; h becomes 1/3, q is 1 and p is 0, which gives pure green. One wrap
// of h is enough because a shift of up to 180 degrees moves it by at most 0.5. Brightened channels
// can exceed 1 and push s above 1, hence the clamps.
const char* kHslFragment =
    "varying vec4 v_color;\n"
    "varying vec2 v_texCoord;\n"
    "uniform sampler2D u_texture;\n"
    "uniform float uH;\n"
    "uniform float uS;\n"
    "uniform float uL;\n"
    "float hue2rgb(float p, float q, float t) {\n"
    "    if (t < 0.0) t += 1.0;\n"
    "    if (t > 1.0) t -= 1.0;\n"
    "    if (t < 1.0 / 6.0) return p + (q - p) * 6.0 * t;\n"
    "    if (t < 0.5) return q;\n"
    "    if (t < 2.0 / 3.0) return p + (q - p) * (2.0 / 3.0 - t) * 6.0;\n"
    "    return p;\n"
    "}\n"
    "void main() {\n"
    "    vec4 t = texture2D(u_texture, v_texCoord);\n"
    "    if (t.a == 0.0) discard;\n"
    "    vec3 c = t.rgb * (1.0 + uL / 100.0);\n"
    "    float mx = max(max(c.r, c.g), c.b);\n"
    "    float mn = min(min(c.r, c.g), c.b);\n"
    "    float l = (mx + mn) / 2.0;\n"
    "    float s = 0.0;\n"
    "    float h = 0.0;\n"
    "    float d = mx - mn;\n"
    "    if (l > 0.0 && l < 1.0) s = d / (2.0 * min(l, 1.0 - l));\n"
    "    if (d > 0.0) {\n"
    "        if (mx == c.r) h = (c.g - c.b) / d + (c.g < c.b ? 6.0 : 0.0);\n"
    "        else if (mx == c.g) h = (c.b - c.r) / d + 2.0;\n"
    "        else h = (c.r - c.g) / d + 4.0;\n"
    "        h = h / 6.0;\n"
    "        if (h < 0.0) h += 1.0;\n"
    "    }\n"
    "    h = h + uH / 360.0;\n"
    "    if (h < 0.0) h += 1.0; else if (h > 1.0) h -= 1.0;\n"
    "    s = clamp(s * (100.0 + uS) / 100.0, 0.0, 1.0);\n"
    "    vec3 rgb;\n"
    "    if (s == 0.0) {\n"
    "        rgb = vec3(l);\n"
    "    } else {\n"
    "        float q = l < 0.5 ? l * (1.0 + s) : l + s - l * s;\n"
    "        float p = 2.0 * l - q;\n"
    "        rgb = vec3(hue2rgb(p, q, h + 1.0 / 3.0), hue2rgb(p, q, h), hue2rgb(p, q, h - 1.0 / 3.0));\n"
    "    }\n"
    "    gl_FragColor = vec4(clamp(rgb, 0.0, 1.0), t.a);\n"
    "}\n";
}  // namespace

HSLSprite* HSLSprite::create(const char* file) {
    auto* s = new HSLSprite();
    if (!file || !s->initWithFile(file)) {
        // Not yet autoreleased, so a failed sprite is deleted directly here.
        delete s;
        return nullptr;
    }
    s->enableHSLMode();
    s->autorelease();
    return s;
}

HSLSprite* HSLSprite::createWithTexture(Texture* texture) {
    if (!texture) return nullptr;
    auto* s = new HSLSprite();
    if (!s->initWithTexture(texture, Rect({0, 0}, texture->contentSize()))) {
        delete s;
        return nullptr;
    }
    s->enableHSLMode();
    s->autorelease();
    return s;
}

void HSLSprite::enableHSLMode() {
    // The program is built once per sprite and kept. After a failure program_ stays null, so the
    // sprite keeps its present program and a later call tries again.
    if (!program_) {
        program_ = Program::createWithFragment(kHslFragment);
        if (!program_) {
            log::tagged(log::Level::Error, "HSLSprite", "HSL program failed; drawing plain");
            return;
        }
        hLoc_ = program_->uniformLocation("uH");
        sLoc_ = program_->uniformLocation("uS");
        lLoc_ = program_->uniformLocation("uL");
    }
    setProgram(program_.get());
}

void HSLSprite::onProgramUniforms(Program& program) {
    program.setUniform1f(hLoc_, h_);
    program.setUniform1f(sLoc_, s_);
    program.setUniform1f(lLoc_, l_);
}
