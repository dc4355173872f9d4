#pragma once
// A sprite tinted through its own shader: each texture channel is multiplied by
// a designating colour (alpha kept, vertex colour ignored). Four reserved colours,
// (1,1,1) to (4,4,4), stand for the spray brush's multicolour sequences.
#include "core/Retained.h"
#include "scene/Sprite.h"

namespace eng {
class Program;
}

class ColorSprite : public eng::Sprite {
public:
    static ColorSprite* create(const char* file);
    static ColorSprite* createWithTexture(eng::Texture* texture);
    bool initWithTexture(eng::Texture* texture, const eng::Rect& region) override;

    void showDesignatingColor(eng::Color3B colour);
    void showOriginallyColor();
    bool isShowOriginallyColor() const { return showOwnColours_; }
    eng::Color3B getCurrentDesignatingColor() const { return designating_; }

    // Mode from the current designating colour: (n, n, n) for n in 1..4 → n, else 0.
    void bindCurIsMulticolor();
    int multicolorMode() const { return mode_; }
    // The next colour of the current multicolour sequence (nothing in mode 0).
    void radomMultiColorWithBind();
    int getGradationValueBySwitchCount(int from, int to) const;
    int gradationStage() const { return stage_; }
    int switchCount() const { return count_; }

    // A plain sprite showing this sprite as drawn now (its own picture, upright).
    eng::Sprite* getCurrentColorSprite();

    const char* typeName() const override { return "ColorSprite"; }

protected:
    void onProgramUniforms(eng::Program& program) override;

private:
    bool showOwnColours_ = true;
    eng::Color3B designating_{44, 44, 44};
    int mode_ = 0;
    int stage_ = 0;
    int count_ = 0;
    int colorChangeLocation_ = -1;
    eng::Retained<eng::Program> colourProgram_;
};
