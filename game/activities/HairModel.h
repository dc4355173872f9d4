#pragma once
// The princess of the hairdo: the half model with her saved look (makeup shown
// as pictures, hat, dress, necklace, earrings, head wear) and her hair on a
// canvas the player colours with the hair brush or the hair spray. One brush
// sprite is made per pen choice and stamped along every stroke until the next
// choice; the spray's brush can run through the four multicolour sequences.
// The hair canvas is written once, when the model goes.
#include "core/Types.h"
#include "model/ColorSprite.h"
#include "model/ModelBase.h"

namespace eng {
class Node;
}

// The hairdo's pens: 1 the brush, 2 the spray; 0 none.
typedef int HairPenType;
enum : HairPenType { HairPenType_None = 0, HairPenType_Brush = 1, HairPenType_Spray = 2 };

class HairModel : public ModelBase {
public:
    // Two-phase; null (logged by the model) when her body cannot be loaded.
    static HairModel* create();
    ~HairModel() override;
    bool init() override;

    // Chooses the pen: the brush or the spray, erasing back to her own hair
    // colour or painting `colour` (the spray's reserved colours (1, 1, 1) to
    // (4, 4, 4) pick a multicolour sequence). Another type chooses no pen.
    void setPenType(HairPenType type, bool eraser, eng::Color3B colour);
    HairPenType getPenType() const { return penType_; }
    eng::Color3B getPenColour() const { return penColour_; }

    // The stroke phases of the hair pens (touch locations in world coordinates);
    // paintStart is the shared one, which shows the pen and paints its first dab.
    using ModelBase::paintStart;
    void painting(eng::Vec2 previous, eng::Vec2 current);
    // The pen type when something was painted, else 0; removes the pen and
    // stops every sound. The hair canvas is not written here.
    int paintEnd();
    using ModelBase::removePaintPen;
    using ModelBase::createBrushEffect;

    // One stroke of the current pen on the hair canvas from p1 to p2 (world
    // coordinates), with the pen's sound.
    void hairColorBrush(eng::Vec2 p1, eng::Vec2 p2);

    // Strokes that reached the canvas since the pen was chosen (tests, diagnostics).
    int strokeCount() const { return strokes_; }

    const char* typeName() const override { return "HairModel"; }

protected:
    // The spray's multicolour sequence moves on before every stamp.
    void onBrushStamp(ColorSprite* brush) override;
    // Counts a stroke that reached the canvas and plays the pen's sound: the
    // brush wipes every time; the spray hisses (or wipes when erasing) unless
    // its hiss is still playing.
    void onStrokePainted() override;

private:
    HairPenType penType_ = HairPenType_None;
    int strokes_ = 0;
};
