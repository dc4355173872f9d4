/*
 * Holds the glint's settings, off by default and gold (255, 222, 0), beside the program and the
 * places of its four uniforms. Time enters through update(dt), and values reach the shader in
 * onProgramUniforms.
 */
#pragma once
// A sprite with a sweeping golden glint along its diagonal (the home screen's title).
#include "core/Retained.h"
#include "scene/Sprite.h"

namespace eng {
class Program;
}

class StreamSprite : public eng::Sprite {
public:
    static StreamSprite* create(const char* file);
    void setEnableStreamLight(bool enable);
    bool isStreamLightEnabled() const { return enabled_; }
    void update(float dt) override;
    float offset() const { return offset_; }

    const char* typeName() const override { return "StreamSprite"; }

protected:
    void onProgramUniforms(eng::Program& program) override;

private:
    bool enabled_ = false;
    float factor_ = 0.5f;
    float width_ = 0.1f;
    float offset_ = 0;
    eng::Color3B colour_{255, 222, 0};
    // -1 is OpenGL's value for a uniform that was not found, so it marks a location not looked up
    // yet.
    int factorLoc_ = -1, widthLoc_ = -1, offsetLoc_ = -1, colorLoc_ = -1;
    eng::Retained<eng::Program> program_;
};
