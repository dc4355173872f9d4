/*
 * Sweeps a diagonal band of coloured light across a sprite while the effect is on. Enabling builds
 * the shader on first use, installs it and starts the frame updates; update() then moves the band,
 * and onProgramUniforms() hands the shader its current values. Disabling detaches the shader but
 * keeps it for the next time.
 */
#include "model/StreamSprite.h"

#include "core/Log.h"
#include "render/Program.h"
#include "render/TextureCache.h"

using namespace eng;

namespace {
// The falloff g enters twice, once directly and once within a, so the light fades with its square:
// halfway to the edge g is 0.5 and a quarter remains.
const char* kStreamFragment =
    "varying vec4 v_color;\n"
    "varying vec2 v_texCoord;\n"
    "uniform sampler2D u_texture;\n"
    "uniform float factor;\n"
    "uniform float width;\n"
    "uniform float offset;\n"
    "uniform vec3 color;\n"
    "void main() {\n"
    "    vec4 t = texture2D(u_texture, v_texCoord);\n"
    "    float d = abs(v_texCoord.x + v_texCoord.y - offset) / 1.414;\n"
    "    float g = max(1.0 - d / width, 0.0);\n"
    "    float a = g * t.a;\n"
    "    t.rgb = t.rgb + color * g * a * factor;\n"
    "    gl_FragColor = v_color * t;\n"
    "}\n";
}  // namespace

StreamSprite* StreamSprite::create(const char* file) {
    auto* s = new StreamSprite();
    if (!file || !s->initWithFile(file)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

void StreamSprite::setEnableStreamLight(bool enable) {
    if (enable == enabled_) return;
    if (enable) {
        if (!program_) {
            program_ = Program::createWithFragment(kStreamFragment);
            if (!program_) {
                log::tagged(log::Level::Error, "StreamSprite", "streaming-light program failed");
                return;
            }
            factorLoc_ = program_->uniformLocation("factor");
            widthLoc_ = program_->uniformLocation("width");
            offsetLoc_ = program_->uniformLocation("offset");
            colorLoc_ = program_->uniformLocation("color");
        }
        enabled_ = true;
        setProgram(program_.get());
        addFrameUpdate();
    } else {
        enabled_ = false;
        setProgram(nullptr);
        removeFrameUpdate();
    }
}

void StreamSprite::update(float dt) {
    offset_ += 1.5f * dt;
    // Across a whole texture x + y reaches 2 at most, so the band's centre is gone about 1.33
    // seconds after 0, and the rest of the run up to 4 is a pause.
    if (offset_ >= 4.0f) offset_ = 0;
}

void StreamSprite::onProgramUniforms(Program& program) {
    program.setUniform1f(factorLoc_, factor_);
    program.setUniform1f(offsetLoc_, offset_);
    program.setUniform1f(widthLoc_, width_);
    program.setUniform3f(colorLoc_, colour_.r / 255.0f, colour_.g / 255.0f, colour_.b / 255.0f);
}
