#pragma once
// A sprite drawn with hue, saturation and lightness adjusted in its shader.
#include "core/Retained.h"
#include "scene/Sprite.h"

namespace eng {
class Program;
}

class HSLSprite : public eng::Sprite {
public:
    static HSLSprite* create(const char* file);
    static HSLSprite* createWithTexture(eng::Texture* texture);
    void enableHSLMode();

    // Hue in degrees [-180, 180]; saturation and lightness in percent [-100, 100].
    void setH(float h) { h_ = h; }
    void setS(float s) { s_ = s; }
    void setL(float l) { l_ = l; }
    float getH() const { return h_; }
    float getS() const { return s_; }
    float getL() const { return l_; }

    const char* typeName() const override { return "HSLSprite"; }

protected:
    void onProgramUniforms(eng::Program& program) override;

private:
    float h_ = 0, s_ = 0, l_ = 0;
    int hLoc_ = -1, sLoc_ = -1, lLoc_ = -1;
    eng::Retained<eng::Program> program_;
};
