#pragma once
// A pair of fairy wings: a sprite without a picture of its own whose children,
// all centred on its origin, are the two painted halves and the line art above
// them (with the wing's stickers). Each half is the player's canvas cut to the
// half's picture (its mask): the upper pair (half 1, pen 1) and the lower pair
// (half 2, pen 2). An unpainted half shows the default lavender.
//
// Who builds one:
// - wing design: create(true), the entered princess's saved wing, paintable,
//   changed with changeWing, painted with the pens and decorated with stickers;
// - the prom ball, contest and results: createWithLook(princess, look), the
//   same wing for display, added to her full model at z kModelZ (behind her),
//   where setCurPosition has already placed it and it flaps. savedLook() reads
//   the entered princess's look (take it before a grading clears the record);
// - a contest rival: create(colour1, colour2, wing), halves tinted, no canvas.
#include <string>

#include "core/Retained.h"
#include "core/Types.h"
#include "core/Value.h"
#include "model/ModelBase.h"
#include "model/ModelChangePoint.h"
#include "scene/Sprite.h"

namespace eng {
class Node;
class RenderTexture;
}  // namespace eng
class ColorSprite;
class TrimSprite;

// What a wing pen paints (0 = none).
enum WingPenType {
    WingPenType_None = 0,
    WingPenType_Top = 1,     // half 1, the upper pair
    WingPenType_Bottom = 2,  // half 2, the lower pair
};

class DesignWing : public eng::Sprite {
public:
    // Wing indexes run from 1 to 16 (0: no wing); the save points of a larger
    // index would run into other entries of the look.
    static constexpr int kMaxWing = 16;
    // Stickers a wing keeps; a further one pushes out the oldest.
    static constexpr int kMaxAppliques = 15;
    // Where the wing hangs in the full model: behind her.
    static constexpr int kModelZ = -100;
    // Z-orders among the wing's children and of the stickers in the line art.
    static constexpr int kLineArtZ = 3;
    static constexpr int kHalf1Z = 2;
    static constexpr int kHalf2Z = 1;
    static constexpr int kAppliqueZ = 200;
    static constexpr int kAppliqueTag = 200;
    static constexpr int kTipZ = 800;
    static constexpr int kEffectZ = 999;
    // Flapping: squeezed to this width and back, each way in this time.
    static constexpr float kFlapScaleX = 0.7f;
    static constexpr float kFlapSeconds = 0.8f;
    // What an unpainted half shows and what the erasers paint back.
    static const eng::Color3B kDefaultColour;
    static constexpr const char* kLogTag = "DesignWing";

    // The part of a saved look that makes the wing: the chosen wing (MCP_WING),
    // the canvas file names of its two halves ("" = unpainted) and the
    // attribute dictionaries of its stickers (none: no stickers).
    struct Look {
        int wing = 0;
        std::string canvas[2];
        eng::Retained<eng::Array> stickers;
    };
    // The entered princess's saved wing (a damaged or out-of-range entry: no wing).
    static Look savedLook();

    // The entered princess's saved wing, paintable; with save the wing index
    // is handed to the data centre. Null when the sprite cannot be made.
    static DesignWing* create(bool save);
    // Princess `modelIdx`'s wing as `look` holds it, for display.
    static DesignWing* createWithLook(int modelIdx, const Look& look);
    // A contest rival's wing: its halves' pictures tinted, no canvas.
    static DesignWing* create(eng::Color3B colour1, eng::Color3B colour2, int wing);

    DesignWing();
    ~DesignWing() override;

    using eng::Sprite::init;
    virtual bool init(bool save);
    virtual bool initForRan(eng::Color3B colour1, eng::Color3B colour2, int wing);
    virtual eng::Sprite* getwingGG() const { return lineArt_; }
    bool initWithLook(int modelIdx, const Look& look, bool save);

    // --- choosing -----------------------------------------------------------------
    // Builds wing w (0: none) with its saved paint and stickers; save hands w
    // to the data centre, quiet leaves out the change sparkle. The same wing
    // again changes nothing; an index outside 0 to 16, or a wing whose
    // pictures are missing, is refused with a log line and changes nothing.
    void changeWing(int wing, bool save, bool quiet);
    int getWingIdx() const { return wingIdx_; }
    int getModelIdx() const { return modelIdx_; }
    bool hasSelWing() const { return wingIdx_ > 0; }

    // The parts of a wing (for changeWing; public as the design names them).
    void initWingTop();
    void initWingBot();
    void initWingBrush1();
    void initWingBrush2();
    void initWingGG();
    // Redraws a half: the canvas's colours wherever the mask is opaque.
    void createWingBrush(eng::Sprite* canvasSprite, eng::RenderTexture* output, eng::Sprite* mask);
    // The save point of a pen's canvas: 398 + 2 x wing + pen.
    ModelChangePoint calSelectWing(WingPenType pen) const;
    // Writes the canvas of the current pen's half and saves its name under `point`.
    bool wingBrushSave(ModelChangePoint point);
    // "wingBrush_<princess>_<point>.png".
    static std::string canvasFileName(int modelIdx, ModelChangePoint point);

    // --- placing and flapping ---------------------------------------------------------
    // The wing's place in the full model (full-model units), by wing.
    static eng::Vec2 wingPosition(int wing);
    void setCurPosition();
    void createWingAnimating();
    // Stops flapping and centres the wing on the visible area, for painting.
    void stopWingAnimating();
    // Moves the still wing (and where strokes land on its canvases) to a world point.
    void moveForPainting(eng::Vec2 world);
    // The wing's size (its line art's; zero without a wing).
    eng::Size wingSize() const;
    bool isFlapping() const;

    // --- stickers ----------------------------------------------------------------------
    // The default place of a sticker on wing w (line-art units).
    static eng::Vec2 defaultAppliquePosition(int wing);
    // Adds sticker `index` at `point` of the line art's node space
    // (kNoPosition: the wing's default place); null (logged) without a wing or
    // without the sticker's picture.
    TrimSprite* addApplique(int index, bool save, eng::Vec2 point);
    void initApplique();
    // The topmost sticker whose box holds a point of the line art's node space.
    TrimSprite* getTouchedAle(eng::Vec2 point);
    // Whether a point of the line art's node space lies on an opaque pixel of the wing.
    bool isInWingByPoint(eng::Vec2 point);
    bool isInWingBySprite(eng::Sprite* sprite);
    // Takes the sticker off (it fades out); answers the stickers kept.
    eng::Array* removeApplique(TrimSprite* sticker);
    void updateAleChange();
    void addAleTouchTip(eng::Vec2 point);
    void removeAleTouchTip();
    eng::Array* getAppliqueList() const { return appliques_.get(); }
    eng::Sprite* getAleTouchTip() const { return aleTip_; }

    void removeAllElement();
    // The change sparkle at a point of the wing's node space; a spread of (0, 0)
    // keeps the particle file's own.
    void createNormalEffect(eng::Vec2 point, eng::Vec2 spread);

    // --- painting ------------------------------------------------------------------------
    // Chooses the pen (WingPenType_None: none). False (logged) when its brush
    // cannot be loaded.
    bool setPenType(WingPenType type, bool eraser, eng::Color3B colour);
    WingPenType getPenType() const;
    bool isPenEraser() const { return penEraser_; }
    eng::Color3B getPenColour() const { return penColour_; }
    // The three phases of a stroke, touch locations in world coordinates.
    void paintStart(eng::Node* parent, int z, eng::Vec2 touch);
    void painting(eng::Vec2 previous, eng::Vec2 current);
    // Saves the painted half; the pen type when something was painted, else 0.
    int paintEnd(eng::Vec2 previous = eng::Vec2(), eng::Vec2 current = eng::Vec2());
    void removePaintPen();
    void createBrushEffect(eng::Vec2 point, eng::Vec2 spread);
    // One stroke of pen 1 (or 2) from p1 to p2, world coordinates; each paints
    // only while its own pen is chosen.
    void wingBrush1(eng::Vec2 p1, eng::Vec2 p2);
    void wingBrush2(eng::Vec2 p1, eng::Vec2 p2);
    // Where the next stamp lands (world coordinates).
    eng::Vec2 brushPoint() const;
    bool isPainted() const { return painted_; }
    eng::Sprite* getPaintPen() const { return pen_.body; }
    eng::Node* getBrushEffect() const { return brushEffect_; }

    // Read-only views.
    eng::Sprite* getDisplay(int half) const { return half == 1 ? display1_ : half == 2 ? display2_ : nullptr; }
    eng::RenderTexture* getCanvas(int half) const;
    eng::RenderTexture* getOutput(int half) const;
    eng::Sprite* getMask(int half) const;

    const char* typeName() const override { return "DesignWing"; }

private:
    struct Half {
        eng::Retained<eng::Sprite> mask;
        eng::Retained<eng::RenderTexture> output;
        eng::Retained<eng::RenderTexture> canvas;
    };
    bool buildHalf(int half);
    void restoreHalf(int half);
    void stroke(WingPenType type, eng::Vec2 p1, eng::Vec2 p2);
    eng::Rect strokeRect(int half) const;
    eng::Vec2 originInWorld() const;
    // Saved values: the look given at creation, else the data centre.
    std::string savedCanvas(int pen) const;
    eng::Array* savedStickers() const;

    int wingIdx_ = -1;
    int modelIdx_ = 0;
    bool ownLook_ = false;  // built from a Look rather than the data centre
    Look look_;

    eng::Sprite* lineArt_ = nullptr;   // child, z 3; parent of the stickers
    eng::Sprite* display1_ = nullptr;  // child, z 2
    eng::Sprite* display2_ = nullptr;  // child, z 1
    Half halves_[2];

    eng::Retained<eng::Array> appliques_;
    eng::Sprite* aleTip_ = nullptr;  // child of the line art
    eng::Retained<eng::RenderTexture> hitTexture_;

    const ModelBase::PenStyle* penStyle_ = nullptr;
    bool penEraser_ = false;
    eng::Color3B penColour_{255, 0, 0};
    ModelBase::PenSprite pen_;
    eng::Retained<eng::Sprite> penKeep_;
    eng::Retained<ColorSprite> brush_;
    eng::Node* brushEffect_ = nullptr;
    bool painted_ = false;
};
