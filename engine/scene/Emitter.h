#pragma once
// Particle systems read from particle property lists, drawn as one batch of
// quads (one draw call per system).
//
// Keys (a key "<k>Spread" beside a number "<k>" makes each particle draw it
// uniformly from [k − spread, k + spread]; missing numbers are 0 unless noted):
//   "mode" "gravity" (default) | "radial"; "texture" image file (through
//   Files, beside the particle file, or in the "particles" folder), else
//   "textureData" (base64 of a PNG, raw or gzip/zlib-compressed);
//   "capacity" 1…10000 (100); "duration" s (absent or negative: for ever);
//   "rate" per s (capacity ÷ life); "life" s (> 0, default 1); "angle" degrees
//   (0 right, 90 up); "area" "{x,y}" half-extent of the emission rectangle;
//   "sizeStart", "sizeEnd" (absent: keep the start size); "spinStart",
//   "spinEnd" degrees clockwise; "colorStart", "colorEnd" "{r,g,b,a}" 0…1
//   (opaque white); "blendSrc"/"blendDst" factor names (one /
//   oneMinusSrcAlpha); "space" "world" (default) | "parent" | "grouped";
//   gravity mode: "gravity" "{x,y}", "speed", "accelRadial", "accelTangent";
//   radial mode: "radiusStart", "radiusEnd" (absent: keep), "turn" degrees/s
//   counter-clockwise.
//
// Emission stops when the duration has elapsed or on stop(); the system is
// then finished once no particle lives. With removeWhenDone it removes itself
// from its parent, with clean-up, after the frame updates of that scheduler
// step (never inside one). Missing or invalid fields take their defaults
// (log); a missing texture logs and the system runs without drawing.
#include <string>
#include <vector>

#include "core/Retained.h"
#include "core/Types.h"
#include "render/GL.h"
#include "render/Texture.h"
#include "scene/Node.h"

namespace eng {

class Dictionary;

enum class EmitterMode { Gravity, Radial };
enum class EmitterSpace { World, Parent, Grouped };

// A value with its spread.
struct Ranged {
    float value = 0, spread = 0;
};
struct RangedColor {
    Color4F value{1, 1, 1, 1};
    Color4F spread{0, 0, 0, 0};
};

struct EmitterConfig {
    EmitterMode mode = EmitterMode::Gravity;
    std::string texture;
    std::string textureData;
    int capacity = 100;
    float duration = -1;  // negative: for ever
    float rate = 100;
    Ranged life{1, 0};
    Ranged angle;
    Vec2 area;
    Ranged sizeStart, sizeEnd;
    bool keepSize = true;  // no "sizeEnd"
    Ranged spinStart, spinEnd;
    bool keepSpin = true;  // no "spinEnd"
    RangedColor colorStart, colorEnd;
    gl::BlendFunc blend = gl::BlendFunc::kPremultiplied;
    EmitterSpace space = EmitterSpace::World;
    // gravity mode
    Vec2 gravity;
    Ranged speed, accelRadial, accelTangent;
    // radial mode
    Ranged radiusStart, radiusEnd;
    bool keepRadius = true;  // no "radiusEnd"
    Ranged turn;
};

// Reads the particle keys of a parsed property list (no file or GL access);
// bad values fall back to their defaults with a log line naming `name`.
EmitterConfig readEmitterConfig(const Dictionary& root, const std::string& name);

class Emitter : public Node {
public:
    static constexpr int kMaxCapacity = 10000;

    // Null (log) when the file cannot be read or is not a property-list dictionary.
    static Emitter* create(const std::string& file);
    static Emitter* createWithConfig(const EmitterConfig& config, const std::string& nameForLog = "emitter");
    bool init() override { return initWithConfig(EmitterConfig(), "emitter"); }
    bool initWithConfig(const EmitterConfig& config, const std::string& nameForLog);
    ~Emitter() override;

    // Position variance: the half-extent of the emission rectangle.
    void setSpread(Vec2 halfExtent) { config_.area = halfExtent; }
    Vec2 spread() const { return config_.area; }
    void removeWhenDone(bool b) { autoRemove_ = b; }
    bool removesWhenDone() const { return autoRemove_; }
    // Stops emitting; live particles finish their lives.
    void stop();
    // Emits again from the start of the duration, without live particles.
    void reset();
    void setDuration(float seconds) { config_.duration = seconds; }
    float duration() const { return config_.duration; }
    void setColors(Color4F start, Color4F end);
    void setColorSpreads(Color4F start, Color4F end);
    void setSpace(EmitterSpace s) { config_.space = s; }
    EmitterSpace space() const { return config_.space; }
    void setBlend(gl::BlendFunc f) { config_.blend = f; }
    // Emitting (neither stopped nor past its duration).
    bool isActive() const { return active_; }
    // Live particles.
    size_t count() const { return particles_.size(); }
    // Not emitting and no particle alive.
    bool isFinished() const { return !active_ && particles_.empty(); }

    Texture* texture() const { return texture_.get(); }
    void setTexture(Texture* t) { texture_ = t; }
    const EmitterConfig& config() const { return config_; }
    // Where a live particle is drawn, in world space (tests, effects that follow one).
    Vec2 particleWorldPosition(size_t index) const;

    void onEnter() override;
    void update(float dt) override;
    void draw(const Affine& transform) override;
    const char* typeName() const override { return "Emitter"; }

private:
    struct Particle {
        Vec2 origin;   // reference point at emission, in the space's coordinates
        Vec2 offset;   // position relative to the reference point
        Vec2 centre;   // radial mode: the centre the particle turns around
        Vec2 velocity;
        float radialAccel = 0, tangentAccel = 0;
        float angle = 0, radius = 0, radiusDelta = 0, turn = 0;  // radial mode, degrees
        float size = 0, sizeDelta = 0;
        float spin = 0, spinDelta = 0;
        Color4F color, colorDelta;
        float age = 0, life = 1;
    };
    void emitOne();
    Vec2 referencePoint() const;
    Vec2 localPosition(const Particle& p) const;
    void scheduleSweep();

    EmitterConfig config_;
    std::string fileName_;
    Retained<Texture> texture_;
    std::vector<Particle> particles_;
    std::vector<gl::Vertex> vertices_;
    double elapsed_ = 0;
    double emitCarry_ = 0;
    bool active_ = true;
    bool autoRemove_ = false;
};

}  // namespace eng
