#pragma once
// The princess's hand in the nail activity: her hand picture with the nail
// shape, the painted nail layers (polish, pattern, flower) cut to the shape's
// mask, the magic nails that cover them, the tattoo on the back of the hand,
// the wrist ornament (bct), the five finger ring slots and the appliqués
// (stickers). Every change is handed to the data centre at once; the hand is
// rebuilt from the saved look each time it is made.
//
// The painting half (the four painted layers, their pens and strokes, their
// canvas files) lives in NailHandPaint.cpp.
#include <array>
#include <string>

#include "core/Retained.h"
#include "core/Types.h"
#include "core/Value.h"
#include "model/ModelChangePoint.h"
#include "scene/Sprite.h"

namespace eng {
class RenderTexture;
}
class ColorSprite;
class RingSprite;
class TrimSprite;

// The nail pens (0 = none).
enum NailPenType {
    NailPenType_None = 0,
    NailPenType_Polish = 1,
    NailPenType_Pic = 2,
    NailPenType_Tattoo = 3,
};

class NailHand : public eng::Sprite {
public:
    // Where the pieces sit in the hand, and their z-orders.
    static constexpr float kNailX = 244, kNailY = 737;
    static constexpr float kMagicX = 224, kMagicY = 722;
    static constexpr float kTattooX = 251, kTattooY = 432;
    static constexpr float kBctX = 243, kBctY = 212;
    static constexpr int kSharpZ = 1, kPolishZ = 10, kPicZ = 20, kFlowerZ = 30, kMagicZ = 50, kTattooZ = 60,
                         kBctZ = 70, kRingZ = 80, kAleZ = 200, kTipZ = 800, kEffectZ = 999;
    // At most this many appliqués; a new one pushes the oldest off.
    static constexpr int kMaxApplique = 15;
    // Where a tapped appliqué lands: a random integer point of this rectangle.
    static constexpr int kAleMinX = 156, kAleMaxX = 350, kAleMinY = 242, kAleMaxY = 540;
    // Alpha above which a pixel of the hand counts as touched.
    static constexpr int kHitAlpha = 50;
    // Nest indexes of the tools whose variant counts bound what the hand accepts.
    enum Tool { kSharpTool = 0, kPicTool = 3, kMagicTool = 4, kTattooTool = 5, kAleTool = 6, kRingTool = 7,
                kBctTool = 8, kToolCount = 10 };

    static NailHand* create();
    using eng::Sprite::init;
    bool init() override;
    ~NailHand() override;

    // --- shape, magic nails, wrist ornament ------------------------------------------
    void changeSharp(int index, bool save);
    void initSharp();
    void changeMagic(int index, bool save);
    void initMagic();
    // Shows or hides the nail shape and the three nail paint layers (the tattoo stays).
    void setBotVisible(bool visible);
    void changeBct(int index, bool save);
    void initBct();

    // --- appliqués -----------------------------------------------------------------
    // point eng::kNoPosition: a random point of the appliqué rectangle. Null
    // (logged) for an index the configuration does not offer or a missing picture.
    TrimSprite* addApplique(int index, bool isNew, eng::Vec2 point);
    void initApplique();
    void removeApplique(TrimSprite* sticker);
    void updateAleChange();
    // The newest appliqué whose box holds a point of the hand's space.
    TrimSprite* getTouchedAle(eng::Vec2 point);
    // Whether a point of the hand's space lies on the drawn hand (alpha above 50).
    bool isInHandByPoint(eng::Vec2 point);
    bool isInHandBySprite(eng::Sprite* sprite);
    void addAleTouchTip(eng::Vec2 point);
    void removeAleTouchTip();
    eng::Array* getAppliqueList() const { return ales_.get(); }
    eng::Sprite* getAleTouchTip() const { return aleTip_; }

    // --- rings ---------------------------------------------------------------------
    void initRing();
    // Puts ring r on a slot (null: the suitable one); whether the hand changed.
    bool addRing(int ring, RingSprite* slot);
    // The first empty slot, else the first with another ring, else null.
    RingSprite* getSuitableRing(int ring);
    // The first slot whose position (in world space) lies in a world rectangle.
    RingSprite* isContainRing(const eng::Rect& worldRect);
    // The slot wearing a ring whose box holds a world point.
    RingSprite* getTouchRing(eng::Vec2 worldPoint);
    void removeRing(RingSprite* slot);
    void updateRingChange();
    void allRingTip(bool show);
    RingSprite* ringSlot(int finger) const;
    bool isFirstRingTip() const { return firstRingTip_; }

    // The change sparkle, in the hand's space.
    void createNormalEffect(eng::Vec2 point, eng::Vec2 spread);

    // --- painting (NailHandPaint.cpp) ----------------------------------------------
    void initPolish();
    void initZjyhua();
    void initPic();
    void initTattoo();
    void visitPolish();
    void visitZjyhua();
    void visitPic();
    void visitTattoo();
    // Pattern or tattoo design i (below 1: none, strokes then erase); false
    // (logged) for a design the configuration does not offer.
    bool changePicClip(int index);
    bool changeTattooClip(int index);
    void setPenType(NailPenType type, bool eraser, eng::Color3B colour);
    void paintStart(eng::Node* parent, int z, eng::Vec2 location);
    void painting(eng::Vec2 previous, eng::Vec2 current);
    // Saves the pen's layer when the stroke painted; the pen type then, else 0.
    int paintEnd(eng::Vec2 previous, eng::Vec2 current);
    void removePaintPen();
    void polishBrush(eng::Vec2 p1, eng::Vec2 p2);
    void picBrush(eng::Vec2 p1, eng::Vec2 p2);
    void tattooBrush(eng::Vec2 p1, eng::Vec2 p2);
    void zjyhuaBrush(eng::Vec2 p1, eng::Vec2 p2);
    bool polishBrushSave();
    bool picBrushSave();
    bool tattooBrushSave();
    bool zjyhuaBrushSave();
    void createBrushEffect(eng::Vec2 point, eng::Vec2 spread);

    // --- read-only views -------------------------------------------------------------
    int getModelIdx() const { return modelIdx_; }
    int getSharpIdx() const { return sharpIdx_; }
    int getMagicIdx() const { return magicIdx_; }
    int getBctIdx() const { return bctIdx_; }
    int getPicIdx() const { return picIdx_; }
    int getTattooIdx() const { return tattooIdx_; }
    eng::Sprite* getSharpSprite() const { return sharp_; }
    eng::Sprite* getMagicSprite() const { return magic_; }
    eng::Sprite* getBctSprite() const { return bct_; }
    eng::RenderTexture* getPolishDisplay() const { return polishDisplay_; }
    eng::RenderTexture* getPicDisplay() const { return picDisplay_; }
    eng::RenderTexture* getFlowerDisplay() const { return flowerDisplay_; }
    eng::RenderTexture* getTattooDisplay() const { return tattooDisplay_; }
    eng::RenderTexture* getPolishCanvas() const { return polishCanvas_.get(); }
    eng::RenderTexture* getPicCanvas() const { return picCanvas_.get(); }
    eng::RenderTexture* getFlowerCanvas() const { return flowerCanvas_.get(); }
    NailPenType getPenType() const { return penType_; }
    bool isPenEraser() const { return eraser_; }
    eng::Color3B getPenColour() const { return penColour_; }
    eng::Sprite* getPaintPen() const { return pen_; }
    eng::Sprite* getPaintPenTip() const { return penTip_; }
    bool isPainted() const { return painted_; }
    bool isFlowerPainted() const { return flowerPainted_; }
    // Where the next stamp of the pen lands (world), as paintStart and painting take it.
    eng::Vec2 penStrokePoint() const;
    eng::Size getNailAreaSize() const { return nailArea_; }
    eng::Size getTattooAreaSize() const { return tattooArea_; }
    // The number of variants the panel configuration gives a tool (-1 when unknown).
    int variantCount(int tool) const;

    const char* typeName() const override { return "NailHand"; }

private:
    // Whether index is one of the tool's variants (logged when not).
    bool offered(int tool, int index, const char* what) const;
    void readVariantCounts();
    // A stroke of one painted layer: the stamps, the redraw and the flags.
    bool strokeInto(eng::RenderTexture* target, eng::Vec2 canvasCentreWorld, eng::Size size, eng::Sprite* stamp,
                    eng::Vec2 p1, eng::Vec2 p2);
    eng::Vec2 canvasWorldCentre(eng::RenderTexture* display) const;
    // The sparkle at the pen's tip, spread over the tip's size.
    void sparkleAtPenTip();
    // A stroke of the plain stamp into `target`, shown by `display` over
    // `area`: the wipe sound with the eraser, the tip's sparkle otherwise.
    // Whether it changed the target.
    bool plainBrush(eng::RenderTexture* target, eng::RenderTexture* display, eng::Size area, eng::Vec2 p1,
                    eng::Vec2 p2);
    eng::RenderTexture* makeDisplay(eng::Size size, eng::Vec2 at, int z, const char* what);
    eng::RenderTexture* makeCanvas(eng::Size size, eng::Vec2 at, const char* what);
    // Draws a saved canvas file into `into` (cleared first); false when none is saved or usable.
    bool restoreCanvas(eng::RenderTexture* into, ModelChangePoint point, const char* what);
    bool saveLayer(eng::RenderTexture* canvas, const char* pattern, ModelChangePoint point, const char* what);
    // Draws a sprite at the centre of a size with a blend, restoring its own afterwards.
    static void drawCentred(eng::Sprite* sprite, eng::Size size, const eng::gl::BlendFunc& blend);
    void penStroke(eng::Vec2 p1, eng::Vec2 p2);

    int modelIdx_ = 0;
    int sharpIdx_ = -1, magicIdx_ = -1, bctIdx_ = -1;
    eng::Sprite* sharp_ = nullptr;  // child, z 1
    eng::Sprite* magic_ = nullptr;  // child, z 50
    eng::Sprite* bct_ = nullptr;    // child, z 70
    eng::Retained<eng::Array> ales_;
    eng::Sprite* aleTip_ = nullptr;  // child, z 800
    std::array<RingSprite*, 5> rings_{};  // children, z 80
    bool firstRingTip_ = true;
    eng::Retained<eng::RenderTexture> hitTexture_;
    std::array<int, kToolCount> variantCounts_{};

    // Painting: shared pictures, displays (children) and canvases (kept apart).
    eng::Size nailArea_, flowerSize_, tattooArea_;
    eng::Retained<eng::Sprite> highlight_, mask_, flowerImage_, picSprite_, tattooSprite_;
    int maskIdx_ = -1, picIdx_ = 0, tattooIdx_ = 1;
    eng::RenderTexture* polishDisplay_ = nullptr;
    eng::RenderTexture* picDisplay_ = nullptr;
    eng::RenderTexture* flowerDisplay_ = nullptr;
    eng::RenderTexture* tattooDisplay_ = nullptr;
    eng::Retained<eng::RenderTexture> polishCanvas_, picStroke_, picCanvas_, flowerCanvas_, tattooStroke_,
        tattooScratch_;
    NailPenType penType_ = NailPenType_None;
    bool eraser_ = false;
    eng::Color3B penColour_{255, 0, 0};
    eng::Sprite* pen_ = nullptr;     // the pen's parent owns it; penKeep_ holds it meanwhile
    eng::Sprite* penTip_ = nullptr;  // child of the pen
    eng::Retained<eng::Sprite> penKeep_;
    bool painted_ = false, flowerPainted_ = false;
    eng::Node* brushEffect_ = nullptr;  // child, z 999, until replaced
    eng::Retained<ColorSprite> colourStamp_;
    eng::Retained<eng::Sprite> plainStamp_;
};
