#pragma once
// The princess of the makeup activity: the half model, close up, with every
// makeup layer paintable (lips, eyebrows, rouge, eye shadow, eyelashes, face
// painting), her saved clothes, jewellery, hair and head wear for display, and
// a foundation layer over her face that the sponge wipes away. The foundation
// is not part of her look: it covers her face again every time the activity
// opens.
#include "core/Retained.h"
#include "core/Types.h"
#include "model/ModelBase.h"

namespace eng {
class RenderTexture;
class Sprite;
}  // namespace eng

// The pens of the makeup brushes (0 = none).
enum MakeupPenType {
    MakeupPenType_None = 0,
    MakeupPenType_Rouge = 1,
    MakeupPenType_EyeShadow = 2,
    MakeupPenType_EyeLash = 3,
    MakeupPenType_EyeBrow = 4,
    MakeupPenType_Pic = 5,
    MakeupPenType_Lip = 6,
};

class MakeupModel : public ModelBase {
public:
    // Where the foundation lies on the half model (its own units, not converted).
    static constexpr float kFoundationX = 482;
    static constexpr float kFoundationY = 646;
    static constexpr int kFoundationZ = 0;
    // The sponge's brush: twice the common brush, erasing.
    static constexpr float kSpongeBrushScale = 2;

    static MakeupModel* create();

    using ModelBase::init;
    bool init() override;

    // Wipes the foundation along a drag from `previous` to `current` (world
    // coordinates); whether anything was wiped.
    bool clearFendi(eng::Vec2 previous, eng::Vec2 current);

    // Chooses the pen of a brush: its type, the eraser (variant 0), the colour
    // and the shape index the shaped layers re-composite with (-1: none). No
    // pen for MakeupPenType_None or an unknown type; false when the pen's brush
    // cannot be loaded.
    bool setPenType(MakeupPenType type, bool eraser, eng::Color3B colour, int shape);
    MakeupPenType getPenType() const;
    int getPenShape() const { return penShape_; }
    eng::Color3B getPenColour() const { return penColour_; }
    // The sparkle that follows the brush, with its sound.
    void createEffect(eng::Vec2 point, eng::Vec2 spread);

    // One stroke of the current pen from p1 to p2 (world coordinates), one
    // operation per pen type: each paints only while its own pen is chosen.
    void rougeBrush(eng::Vec2 p1, eng::Vec2 p2);
    void eyeShadowBrush(eng::Vec2 p1, eng::Vec2 p2);
    void eyeLashBrush(eng::Vec2 p1, eng::Vec2 p2);
    void eyeBrowBrush(eng::Vec2 p1, eng::Vec2 p2);
    void picBrush(eng::Vec2 p1, eng::Vec2 p2);
    void lipBrush(eng::Vec2 p1, eng::Vec2 p2);

    eng::RenderTexture* getFoundation() const { return foundation_; }
    eng::Size getFoundationSize() const { return foundationSize_; }
    // The foundation's rectangle in the model's node space.
    eng::Rect foundationRect() const;

    const char* typeName() const override { return "MakeupModel"; }

private:
    bool buildFoundation();
    void penBrush(MakeupPenType type, eng::Vec2 p1, eng::Vec2 p2);

    eng::RenderTexture* foundation_ = nullptr;  // child, z 0
    eng::Size foundationSize_;
    eng::Retained<eng::Sprite> spongeBrush_;
};
