/*
 * Multiplies the sprite's picture by a colour that is fixed or stepped through a sequence, and can
 * copy the result into a plain sprite. showDesignatingColor stores the colour and switches the
 * shader in; drawing reads the stored colour through onProgramUniforms, so a new colour needs no
 * further call. For a sequence, set (n, n, n), call bindCurIsMulticolor once, then
 * radomMultiColorWithBind for each new colour. Each step overwrites the designating colour, so
 * binding again after a step would read the generated colour and end the sequence.
 */
#include "model/ColorSprite.h"

#include <cmath>

#include "core/Log.h"
#include "core/Random.h"
#include "render/Program.h"
#include "render/TextureCache.h"
#include "scene/RenderTexture.h"

using namespace eng;

namespace {

const char* kColourChangeFragment =
    "varying vec4 v_color;\n"
    "varying vec2 v_texCoord;\n"
    "uniform sampler2D u_texture;\n"
    "uniform vec3 colorChange;\n"
    "void main() {\n"
    "    vec4 t = texture2D(u_texture, v_texCoord);\n"
    "    gl_FragColor = vec4(t.rgb * colorChange, t.a);\n"
    "}\n";

struct Stage {
    Color3B from, to;
};

const Stage kMode2[] = {{{220, 72, 172}, {126, 23, 117}}, {{126, 23, 117}, {220, 72, 172}}};
const Stage kMode3[] = {
    {{254, 214, 244}, {227, 189, 255}}, {{227, 189, 255}, {241, 241, 241}}, {{241, 241, 241}, {155, 150, 254}},
    {{155, 150, 254}, {225, 224, 237}}, {{225, 224, 237}, {255, 255, 255}}, {{255, 255, 255}, {246, 255, 150}},
    {{246, 255, 150}, {252, 175, 223}}, {{252, 175, 223}, {215, 205, 228}}, {{215, 205, 228}, {254, 214, 244}},
};
const Stage kMode4[] = {
    {{255, 44, 31}, {255, 62, 163}},  {{255, 62, 163}, {217, 0, 210}},  {{217, 0, 210}, {96, 79, 255}},
    {{96, 79, 255}, {63, 167, 255}},  {{63, 167, 255}, {0, 204, 182}},  {{0, 204, 182}, {68, 205, 45}},
    {{68, 205, 45}, {65, 229, 0}},    {{65, 229, 0}, {225, 247, 85}},   {{255, 247, 85}, {255, 219, 0}},
    {{255, 219, 0}, {255, 150, 0}},   {{255, 150, 0}, {255, 110, 0}},   {{255, 110, 0}, {255, 44, 31}},
};

// The stages of a gradation mode (2, 3 or 4).
const Stage* stagesOf(int mode, int* count) {
    switch (mode) {
    case 2: *count = 2; return kMode2;
    case 3: *count = 9; return kMode3;
    case 4: *count = 12; return kMode4;
    default: *count = 0; return nullptr;
    }
}

}  // namespace

ColorSprite* ColorSprite::create(const char* file) {
    Texture* tex = file ? TextureCache::instance().load(file) : nullptr;
    if (!tex) return nullptr;
    return createWithTexture(tex);
}

ColorSprite* ColorSprite::createWithTexture(Texture* texture) {
    if (!texture) return nullptr;
    auto* s = new ColorSprite();
    if (!s->initWithTexture(texture, Rect({0, 0}, texture->contentSize()))) {
        // Not yet autoreleased, so a failed object has to be deleted here.
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

bool ColorSprite::initWithTexture(Texture* texture, const Rect& region) {
    if (!Sprite::initWithTexture(texture, region)) return false;
    showOwnColours_ = true;
    designating_ = Color3B(44, 44, 44);
    mode_ = stage_ = count_ = 0;
    setProgram(nullptr);
    return true;
}

void ColorSprite::showDesignatingColor(Color3B colour) {
    designating_ = colour;
    if (!showOwnColours_) return;
    if (!colourProgram_) {
        colourProgram_ = Program::createWithFragment(kColourChangeFragment);
        if (!colourProgram_) {
            log::tagged(log::Level::Error, "ColorSprite", "colour-change program failed; drawing own colours");
            // showOwnColours_ is still true, so the next call tries to build the program again.
            return;
        }
        colorChangeLocation_ = colourProgram_->uniformLocation("colorChange");
    }
    showOwnColours_ = false;
    setProgram(colourProgram_.get());
}

void ColorSprite::showOriginallyColor() {
    if (showOwnColours_) return;
    showOwnColours_ = true;
    setProgram(nullptr);  // the engine's position-texture-colour drawing
}

void ColorSprite::onProgramUniforms(Program& program) {
    program.setUniform3f(colorChangeLocation_, designating_.r / 255.0f, designating_.g / 255.0f,
                         designating_.b / 255.0f);
}

void ColorSprite::bindCurIsMulticolor() {
    int mode = 0;
    const Color3B c = designating_;
    if (c.r == c.g && c.g == c.b && c.r >= 1 && c.r <= 4) mode = c.r;
    // A new sequence starts from its first stage.
    if (mode != mode_) {
        // Without this, stage 11 left by mode 4 would put mode 2 at its second stage, since 11 % 2
        // is 1.
        stage_ = 0;
        count_ = 0;
    }
    mode_ = mode;
}

// The step is a whole number, so a channel that changes by less than 80 holds its start value
// until the next stage. From 220 to 126 the step is -94 / 80 = -1, giving 141 at count 79; the
// next stage then begins at 126. The result stays between from and to, so the callers' cast to
// uint8_t cannot wrap.
int ColorSprite::getGradationValueBySwitchCount(int from, int to) const {
    return from + count_ * ((to - from) / 80);  // integer division truncates towards zero
}

void ColorSprite::radomMultiColorWithBind() {
    if (mode_ == 0) return;
    setScale(3);
    if (mode_ == 1) {
        uint32_t r1 = rnd::strong32(), r2 = rnd::strong32(), r3 = rnd::strong32();
        // Red falls in 8..37, green in 66..184 and blue in 155..230.
        showDesignatingColor(Color3B(uint8_t(8 + r1 % 30), uint8_t(66 + r2 % 119), uint8_t(155 + r3 % 76)));
        return;
    }
    int stages = 0;
    const Stage* table = stagesOf(mode_, &stages);
    if (!table) return;
    const Stage& s = table[stage_ % stages];
    showDesignatingColor(Color3B(uint8_t(getGradationValueBySwitchCount(s.from.r, s.to.r)),
                                 uint8_t(getGradationValueBySwitchCount(s.from.g, s.to.g)),
                                 uint8_t(getGradationValueBySwitchCount(s.from.b, s.to.b))));
    // A stage lasts 80 calls, counts 0 to 79, so mode 2 repeats after 160 calls and mode 4 after
    // 960.
    if (++count_ > 79) {
        count_ = 0;
        stage_ = (stage_ + 1) % stages;
    }
}

Sprite* ColorSprite::getCurrentColorSprite() {
    Rect box = bounds();
    int w = int(std::ceil(box.size.width)), h = int(std::ceil(box.size.height));
    RenderTexture* rt = RenderTexture::create(w, h);
    if (!rt) return nullptr;
    // The drawing below starts from an identity transform, so the sprite itself has to move into
    // the texture and back. With a box from 100 to 150 and x at 120, x becomes 120 - 125 + 25 =
    // 20, and the box starts at 0.
    Vec2 saved = position();
    // The bounding box's centre goes to the texture's centre.
    setPosition(saved.x - (box.origin.x + box.size.width / 2) + w / 2.0f,
                saved.y - (box.origin.y + box.size.height / 2) + h / 2.0f);
    rt->beginCleared(0, 0, 0, 0);
    visit(Affine());
    rt->end();
    setPosition(saved);
    Sprite* swatch = Sprite::createWithTexture(rt->texture());
    // Render textures store their bottom row first; flipped, the swatch is upright.
    if (swatch) swatch->setFlipV(true);
    return swatch;
}
