#pragma once
// The princess on screen: one sprite whose texture is her body, with every part
// of her look (clothes, accessories, eyes, hair, head wear, makeup) as a child
// of that sprite. Two presentations exist: the half model (a close-up of her
// upper body, 946 x 833) and the full model (the whole figure, 340 x 707).
// Layer positions are written once, in full-model units, and pass through
// convertPos / convertScale, so the same numbers serve both presentations.
//
// Every screen that shows the princess uses a subclass: its init() calls
// ModelBase::init(bool) (or initRand() for a rival) and then restores, from the
// saved look of the entered princess, exactly the layers it shows.
//
// The save argument of the change operations is true when the player made the
// change: it is then handed to the data centre and, for dressed layers,
// announced with the change effect. It is false while a look is restored.
#include <functional>
#include <string>

#include "core/Retained.h"
#include "core/Types.h"
#include "core/Value.h"
#include "model/ColorSprite.h"
#include "model/ModelChangePoint.h"
#include "scene/Sprite.h"

namespace eng {
class Armature;
class PictureCache;
class RenderTexture;
}  // namespace eng

class TrimSprite;

// The eye animations; every value plays the armature's one movement.
enum EyeActionType {
    EyeActionNone = 0,
    EyeActionNormal = 1,
};

class ModelBase : public eng::Sprite {
public:
    // Body sizes of the two presentations (texture units of the body images).
    static constexpr float kFullWidth = 340;
    static constexpr float kFullHeight = 707;
    static constexpr float kHalfWidth = 946;
    static constexpr float kHalfHeight = 833;
    // Most head wear stickers a model holds; a further one pushes out the oldest.
    static constexpr int kMaxHeadWear = 15;
    // The tag of the model's log lines.
    static constexpr const char* kLogTag = "ModelBase";

    ModelBase();
    ~ModelBase() override;

    using eng::Sprite::init;
    // Builds the body of the entered princess (full or half model), her eyes
    // and her saved pupils. False when the body picture cannot be loaded.
    virtual bool init(bool full);
    // A full model of a random princess (contest rivals).
    virtual bool initRand();

    bool isFullModel() const { return isFull_; }
    int getModelIdx() const { return modelIdx_; }

    // --- coordinates ---------------------------------------------------------------
    // Full-model units into this model's node space.
    eng::Vec2 convertPos(eng::Vec2 p) const;
    eng::Vec2 convertPos(float x, float y) const { return convertPos(eng::Vec2(x, y)); }
    // A scale for a picture drawn at half-model resolution.
    float convertScale(float s) const;
    // Half-model units (how head wear is stored) into this model's node space.
    eng::Vec2 convertHalfToFullPos(eng::Vec2 p) const;

    // --- dressed layers ------------------------------------------------------------
    // Index 0 or less removes the layer (hat, earring, necklace, diamond); clothe
    // and shoe 0 are the default dress and shoes. An index whose picture the
    // pack does not hold is refused with a log line and changes nothing.
    void changeHat(int index, bool save);
    void changeEarring(int index, bool save);
    void changeNecklace(int index, bool save);
    void changeClothe(int index, bool save);
    void changeShoe(int index, bool save);
    void changeDiamond(int index, bool save);
    // Restore from the saved look (nothing saved: absent; clothe and shoe 0).
    void initHat();
    void initEarring();
    void initNecklace();
    void initClothe();
    void initShoe();
    void initDiamond();
    void changeClotheZorder();
    // The robe of the spa and face care (half model).
    void initSpaOrFaceClothes();
    // The painted makeup restored and shown only, its canvases let go: lips,
    // brows, blush, eye shadow, lashes and the face picture.
    void initShownMakeup();
    // Every part of the saved look shown only, in the order the layers build
    // on each other: the makeup, hat, earrings, necklace, dress, shoes,
    // diamond, hair and head wear.
    void initShownLook();

    int getHatIdx() const { return hatIdx_; }
    int getEarringIdx() const { return earringIdx_; }
    int getNecklaceIdx() const { return necklaceIdx_; }
    int getClotheIdx() const { return clotheIdx_; }
    int getShoeIdx() const { return shoeIdx_; }
    int getDiamondIdx() const { return diamondIdx_; }
    eng::Sprite* getHatSprite() const { return hat_; }
    eng::Sprite* getEarringSprite() const { return earring_; }
    eng::Sprite* getNecklaceSprite() const { return necklace_; }
    eng::Sprite* getClotheSprite() const { return clothe_; }
    eng::Sprite* getClotheBottomSprite() const { return clotheBottom_; }
    eng::Sprite* getShoeSprite() const { return shoe_; }
    eng::Sprite* getDiamondSprite() const { return diamond_; }
    eng::Sprite* getDiamondBottomSprite() const { return diamondBottom_; }
    eng::Sprite* getSpaOrFaceClothes() const { return spaFaceClothes_; }

    // --- eyes ------------------------------------------------------------------------
    void initEye();
    // Pupil 0 (or less) is the princess's own; i >= 1 a chosen one.
    void changePuil(int index, bool save);
    void loadPuil();
    void gotoEyeAction(EyeActionType type);
    int getPuilIdx() const { return puilIdx_; }
    eng::Armature* getEyeArmature() const { return eye_; }

    // --- hair style ------------------------------------------------------------------
    // Always saved; 0 is the princess's own hair.
    void changeHairBak(int style);
    void changeHairFront(int style);
    int getHairBakIdx() const { return hairBakIdx_; }
    int getHairFrontIdx() const { return hairFrontIdx_; }
    // Builds one hair part: line art, clip mask and the coloured output, then
    // redraws it. displayOnly drops the clip after the first picture.
    void initHairBackRender(int style, bool displayOnly);
    void initHairFrontRender(int style, bool displayOnly);
    // Redraws a hair part's colour from the hair canvas (or, before one
    // exists, from her default hair colour) cut to the part's clip.
    void visitHairBack();
    void visitHairFront();
    eng::Color3B getHairDefaultColor() const;
    eng::Sprite* getHairBackLine() const { return hairBackLine_; }
    eng::Sprite* getHairFrontLine() const { return hairFrontLine_; }
    eng::RenderTexture* getHairBackOutput() const { return hairBackOutput_; }
    eng::RenderTexture* getHairFrontOutput() const { return hairFrontOutput_; }
    // The composed picture of a part (null before the part is built).
    eng::PictureCache* getHairBackCache() const { return hairBackCache_; }
    eng::PictureCache* getHairFrontCache() const { return hairFrontCache_; }

    // The hair canvas both parts take their colour from: restored from the
    // saved hair colour (or her default colour), then both parts are built with
    // the saved styles. displayOnly lets the canvas go after the first picture.
    void initHair(bool displayOnly);
    // Writes the hair canvas to "hairBrush%d.png" and records the name.
    void hairBrushSave();
    // Plain tinted hair for a contest rival: line art over a tinted clip, no canvas.
    void createRandomHair(eng::Color3B colour, int back, int front);
    eng::RenderTexture* getHairCanvas() const { return hairCanvas_.get(); }
    // On the half model the model itself; on the full model a new body sprite
    // of the half model placed where a half model would stand (no parent), to
    // map half-model screen positions onto the full model. Null when its
    // picture cannot be loaded.
    eng::Sprite* getHalfModel();

    // --- painted makeup ----------------------------------------------------------------
    // Every makeup layer has a ready-made picture (a plain sprite) and a painted
    // layer: a canvas (off-screen paint), a clip mask (the layer's shape) and an
    // output render texture (the canvas cut to the mask) at the layer's z-order.
    enum class MakeupLayer { Lip, EyeBrow, Rouge, Pic, EyeShadow, EyeLash };
    static constexpr int kMakeupLayerCount = 6;

    // Restore from the saved look. displayOnly builds the output once and lets
    // canvas and mask go; fresh (lips, eyebrows) ignores the saved look.
    void initLip(bool displayOnly, bool fresh);
    void initEyeBrow(bool displayOnly, bool fresh);
    void initRouge(bool displayOnly);
    void initPic(bool displayOnly);
    void initEyeShadow(bool displayOnly);
    void initEyeLash(bool displayOnly);
    // Build the painted layer from a canvas file of the writable folder (null:
    // the default canvas). keep retains canvas and mask for painting.
    void initLipRenderRef(bool keep, const char* file);
    void initRougeRenderRef(bool keep, const char* file);
    void initEyeBrowRenderRef(int shape, bool keep, const char* file);
    void initPicRenderRef(int shape, bool keep, const char* file);
    void initEyeShadowRenderRef(int shape, bool keep, const char* file);
    void initEyeLashRenderRef(int shape, bool keep, const char* file);
    // Redraw the output from the canvas through the mask (of the given shape).
    void visitLip();
    void visitRouge();
    void visitEyeBrow(int shape);
    void visitPic(int shape);
    void visitEyeShadow(int shape);
    void visitEyeLash(int shape);
    // Ready-made pictures: index 0 or less removes the picture and shows the paint.
    void changeLip(int index, bool save);
    void changeEyeBrow(int index, bool save);
    void changeRouge(int index, bool save);
    void changePic(int index, bool save);
    void changeEyeShadow(int index, bool save);
    void changeEyeLash(int index, bool save);
    // Ready-made picture or paint; shape -1 keeps the current shape.
    void switchLipVisible(bool showReadyMade, bool save);
    void switchRougeVisible(bool showReadyMade, bool save);
    void switchEyeBrowVisible(bool showReadyMade, int shape, bool save);
    void switchPicVisible(bool showReadyMade, int shape, bool save);
    void switchEyeShadowVisible(bool showReadyMade, int shape, bool save);
    void switchEyeLashVisible(bool showReadyMade, int shape, bool save);
    // Write the canvas to the writable folder ("lipBrush%d.png" ...) and record its name.
    void lipBrushSave();
    void eyeBrowBrushSave();
    void rougeBrushSave();
    void picBrushSave();
    void eyeShadowBrushSave();
    void eyeLashBrushSave();
    eng::Color3B getLipDefaultColor() const;
    eng::Color3B getEyeBrowDefaultColor() const;

    int getMakeupIdx(MakeupLayer layer) const { return paint_[int(layer)].index; }
    int getMakeupShape(MakeupLayer layer) const { return paint_[int(layer)].shape; }
    eng::Sprite* getMakeupReadyMade(MakeupLayer layer) const { return paint_[int(layer)].readyMade; }
    eng::RenderTexture* getMakeupOutput(MakeupLayer layer) const { return paint_[int(layer)].output; }
    eng::Sprite* getMakeupMask(MakeupLayer layer) const { return paint_[int(layer)].mask.get(); }
    eng::RenderTexture* getMakeupCanvas(MakeupLayer layer) const { return paint_[int(layer)].canvas.get(); }
    eng::Sprite* getLipTop() const { return lipTop_; }
    // The canvas file name of a layer for this princess ("lipBrush1.png" ...).
    std::string canvasFileName(MakeupLayer layer) const;

    // --- brush strokes (shared by the painting models) -----------------------------------
    // What a pen paints and how; the painting models pick one with setPen.
    // Wing pens paint the canvases of a DesignWing, not a layer of the model.
    enum class PenTarget { Makeup, Hair, Wing };
    struct PenStyle {
        int type;  // the pen type paintEnd answers
        const char* body;
        eng::Vec2 anchor;
        const char* tip;     // a ColorSprite showing the pen colour, or null
        int tipZ;
        const char* nozzle;  // a particle system marking the nozzle (spray), or null
        float rotation;      // degrees, clockwise
        const char* brush;
        float brushScale;
        PenTarget target;
        MakeupLayer layer;         // for PenTarget::Makeup
        bool eraseWithBaseColour;  // the eraser paints the layer's base colour back
        const char* eraseSound;    // played per eraser stroke, or null (the model plays its own)
        const char* effectSound;   // played with every brush effect, or null
        bool effect;               // the sparkle follows the brush
    };
    // The pens of the makeup activity (1 rouge, 2 eye shadow, 3 eyelashes,
    // 4 eyebrows, 5 face painting, 6 lips) and of the hairdo (1 brush, 2 spray);
    // null for another number.
    static const PenStyle* makeupPenStyle(int penType);
    static const PenStyle* hairPenStyle(int penType);
    // The wing pens (1 the upper pair, 2 the lower pair); null for another number.
    static const PenStyle* wingPenStyle(int penType);
    // Chooses the pen (null: none); shape is the shape index strokes of a
    // shaped makeup layer re-composite with. False (logged) when its brush
    // picture cannot be loaded: no pen is chosen then.
    bool setPen(const PenStyle* style, bool eraser, eng::Color3B colour, int shape = 0);
    // The three phases of a stroke, touch locations in world coordinates.
    void paintStart(eng::Node* parent, int z, eng::Vec2 touch);
    void painting(eng::Vec2 previous, eng::Vec2 current);
    // Saves the painted makeup canvas; the pen type when something was painted, else 0.
    int paintEnd(eng::Vec2 previous, eng::Vec2 current);
    void removePaintPen();
    // The sparkle that follows the brush (point and spread in the model's node space).
    void createBrushEffect(eng::Vec2 point, eng::Vec2 spread);
    // Stamps `brush` along p1 -> p2 (world coordinates) into `canvas`, whose
    // lower-left corner lies at `rect`'s origin: one stamp per quarter brush
    // width. Nothing when the segment is 1 unit long or shorter or neither end
    // lies in `rect`. Answers the number of stamps; beforeStamp runs before each.
    static int stampStroke(eng::RenderTexture* canvas, const eng::Rect& rect, eng::Sprite* brush, eng::Vec2 p1,
                           eng::Vec2 p2, const std::function<void()>& beforeStamp = nullptr);

    // The pieces of a stroke every painter shares (the model and the wing):
    // the pen shown under the finger (the eraser's picture, or the pen body
    // with its colour tip or spray nozzle, rotated; not yet placed nor added;
    // null, logged, when its picture cannot be loaded), the point its brush
    // stamps (world coordinates), and the restart of the sparkle that follows
    // the brush in `host` (point and spread in the host's node space).
    struct PenSprite {
        eng::Sprite* body = nullptr;
        eng::Sprite* tip = nullptr;
        eng::Node* nozzle = nullptr;
    };
    static PenSprite createPenSprite(const PenStyle& style, bool eraser, eng::Color3B colour);
    // The brush a pen stamps with, at its scale; null with an error under `tag`
    // when its picture cannot be loaded.
    static ColorSprite* createPenBrush(const PenStyle& style, const char* tag);
    static eng::Vec2 brushPointOf(const PenSprite& pen, bool eraser);
    static void restartBrushEffect(eng::Node* host, eng::Node*& effect, eng::Vec2 point, eng::Vec2 spread);

    // The hint that shows a new sticker can be moved: a pointing hand at
    // `point` that swings left and right, then calls `done` with itself (which
    // should remove it). Null, logged, when its picture cannot be loaded.
    static eng::Sprite* createMoveTip(eng::Vec2 point, void (*done)(eng::Node* tip));

    // Lists of stickers on a picture (the head wear, the wing's stickers, the
    // nails' appliqués). The topmost sticker of `stickers` whose box holds
    // `point` (in the stickers' parent space); null for none or no list.
    static TrimSprite* topStickerAt(eng::Array* stickers, eng::Vec2 point);
    // Takes `sticker` out of `stickers` (when there is a list) and fades it
    // out, removing it from its parent at the end.
    static void fadeOutSticker(eng::Array* stickers, TrimSprite* sticker);
    // A new list of the attributes of every sticker of `stickers`, as the look
    // saves them (empty for no list).
    static eng::Array* stickerAttributes(eng::Array* stickers);

    const PenStyle* getPenStyle() const { return pen_; }
    bool isPenEraser() const { return penEraser_; }
    bool isPainted() const { return painted_; }
    eng::Sprite* getPaintPen() const { return penBody_; }
    eng::Sprite* getPaintPenTip() const { return penTip_; }
    ColorSprite* getBrushSprite() const { return brush_.get(); }
    eng::Node* getBrushEffect() const { return brushEffect_; }
    // Where the next stamp of the pen lands (world coordinates).
    eng::Vec2 brushPoint() const;

    // --- head wear (stickers on the hair) ----------------------------------------------
    // position eng::kNoPosition picks a random point on the crown. Null when the
    // sticker's picture cannot be loaded.
    TrimSprite* addHeadWear(int index, bool save, eng::Vec2 position);
    void initHeadWear();
    // The topmost sticker whose box holds a point of the body's node space.
    TrimSprite* getTouchedHeadWear(eng::Vec2 point);
    // Whether a point of the body's node space lies on an opaque hair pixel.
    bool isInHairByPoint(eng::Vec2 point);
    bool isInHairBySprite(eng::Sprite* sprite);
    void removeHeadWear(TrimSprite* sticker);
    // Stickers no longer lying on the hair fall off.
    void checkAndRemoveHeadWear();
    // Hands the stickers' attributes to the data centre.
    void updateHwChange();
    void addHeadWearTouchTip(eng::Vec2 point);
    void removeHeadWearTouchTip();
    // The stickers in the order they were added (null before the first one).
    eng::Array* getHeadWearList() const { return headWears_.get(); }
    eng::Sprite* getHeadWearTouchTip() const { return headWearTip_; }

    // --- effects ------------------------------------------------------------------------
    // The change sparkle; a spread of (0, 0) keeps the particle file's own.
    void createEffectForChange(eng::Vec2 position, eng::Vec2 spread);
    // Fades a hint sprite out over 1 s, then removes it.
    void tipActionHandle(eng::Sprite* sprite);

    const char* typeName() const override { return "ModelBase"; }

    // --- saved-look helpers, shared with the other holders of a saved look (the nail hand, the wing) ---
    // Reads a saved integer point: false (with a log line when the entry is
    // damaged) when nothing usable is saved.
    static bool savedInt(ModelChangePoint point, const char* what, int* out);
    // An integer text (or integer) of a saved look; false with the reason otherwise.
    static bool intFromValue(eng::Object* saved, int* out, std::string* why);
    static void saveInt(ModelChangePoint point, int value);
    // The sprite shows the whole texture.
    static void showWhole(eng::Sprite* sprite, eng::Texture* texture);
    // A file name from a pattern with one integer conversion.
    static std::string fileFor(const char* pattern, int index);
    // A layer's picture through the texture cache; null (log: the change is
    // refused) when the pack does not hold it.
    static eng::Texture* loadLayerPicture(const char* what, const char* pattern, int index);
    // A canvas file of the writable folder as a sprite; null (logged) when the
    // saved name is not a plain file name or the file is missing or damaged.
    // Decoded past the texture cache, so a repainted canvas never comes back stale.
    static eng::Sprite* loadCanvasPicture(const char* what, const std::string& name);
    // The saved canvas file name under a point, or "" (logged when damaged).
    static std::string savedFile(ModelChangePoint point, const char* what);
    // Writes a canvas as a PNG with straight alpha into the writable folder
    // (atomically: a temporary file renamed over the old one) and hands the bare
    // name to the data centre under `point`. False (logged, nothing saved) on failure.
    static bool saveCanvasFile(eng::RenderTexture* canvas, const std::string& name, ModelChangePoint point,
                               const char* what);

protected:
    // Builds the body: the picture, the position and the eyes.
    bool buildBody(bool full, int modelIdx);

    bool isFull_ = false;
    int modelIdx_ = 0;

    eng::Sprite* spaFaceClothes_ = nullptr;
    int hatIdx_ = -1, earringIdx_ = -1, necklaceIdx_ = -1, clotheIdx_ = -1, shoeIdx_ = -1, diamondIdx_ = -1;
    eng::Sprite* hat_ = nullptr;
    eng::Sprite* earring_ = nullptr;
    eng::Sprite* necklace_ = nullptr;
    eng::Sprite* clothe_ = nullptr;
    eng::Sprite* shoe_ = nullptr;
    eng::Sprite* diamond_ = nullptr;
    eng::Sprite* clotheBottom_ = nullptr;
    eng::Sprite* diamondBottom_ = nullptr;

    int puilIdx_ = -1;
    eng::Armature* eye_ = nullptr;
    bool eyeFileAdded_ = false;

    // Hair: per part a line-art sprite and an output render texture (children
    // of the body) and a clip mask (retained while the part can be redrawn);
    // the hair canvas both parts take their colour from.
    int hairBakIdx_ = -1, hairFrontIdx_ = -1;
    eng::Sprite* hairBackLine_ = nullptr;
    eng::Sprite* hairFrontLine_ = nullptr;
    eng::RenderTexture* hairBackOutput_ = nullptr;
    eng::RenderTexture* hairFrontOutput_ = nullptr;
    eng::Retained<eng::Sprite> hairBackClip_;
    eng::Retained<eng::Sprite> hairFrontClip_;
    // Each part is drawn on the screen as one picture of its colour and line
    // art (children of the body, at the line art's place).
    eng::PictureCache* hairBackCache_ = nullptr;
    eng::PictureCache* hairFrontCache_ = nullptr;
    eng::Retained<eng::RenderTexture> hairCanvas_;

    // Painted makeup, one entry per MakeupLayer: the ready-made index and
    // sprite, the current shape, the output (a child of the body) and the mask
    // and canvas, retained while the layer can be painted.
    struct PaintedLayer {
        int index = -1;
        int shape = 0;
        eng::Sprite* readyMade = nullptr;
        eng::RenderTexture* output = nullptr;
        eng::Retained<eng::Sprite> mask;
        eng::Retained<eng::RenderTexture> canvas;
    };
    PaintedLayer paint_[kMakeupLayerCount];
    eng::Sprite* lipTop_ = nullptr;
    // The tinted clips of a rival's hair.
    eng::Sprite* randomHairBackTint_ = nullptr;
    eng::Sprite* randomHairFrontTint_ = nullptr;

    // Pen state: the pen chosen, its colour and shape, the pen on screen (body
    // and colour tip, or the spray's nozzle), the brush stamped along strokes
    // and the sparkle that follows it.
    const PenStyle* pen_ = nullptr;
    bool penEraser_ = false;
    eng::Color3B penColour_;
    int penShape_ = 0;
    eng::Sprite* penBody_ = nullptr;
    eng::Sprite* penTip_ = nullptr;
    eng::Node* penNozzle_ = nullptr;
    eng::Retained<eng::Sprite> penBodyKeep_;
    eng::Retained<ColorSprite> brush_;
    eng::Node* brushEffect_ = nullptr;
    bool painted_ = false;
    // Runs before every stamp of a stroke (the spray's multicolour sequence).
    virtual void onBrushStamp(ColorSprite* brush) { (void)brush; }
    // Runs after every stroke that reached the pen's canvas, the first dab of
    // paintStart included (the hair model counts strokes and plays its sounds).
    virtual void onStrokePainted() {}
    // One stroke of the current pen from p1 to p2 (world coordinates).
    void brushStroke(eng::Vec2 p1, eng::Vec2 p2);

    eng::Retained<eng::Array> headWears_;
    eng::Sprite* headWearTip_ = nullptr;
    eng::Retained<eng::RenderTexture> hitTexture_;

private:
    struct DressedLayer;
    struct HairPart;
    // The shared steps of hat, earring and necklace changes.
    void changeDressedLayer(const DressedLayer& layer, eng::Sprite*& sprite, int& current, int index, bool save);
    void restoreDressedLayer(ModelChangePoint point, const char* what, void (ModelBase::*change)(int, bool));
    static const HairPart& hairPart(bool front);
    void changePart(const HairPart& part, int style);
    void initHairPartRender(const HairPart& part, int style, bool displayOnly);
    void visitHairPart(const HairPart& part);
    static void dropHairCache(eng::PictureCache*& cache);
    // Tells an output cut to a mask that it holds nothing outside the mask's picture.
    static void keepToMask(eng::RenderTexture* output, eng::Sprite* mask);

    struct LayerRow;
    static const LayerRow& layerRow(MakeupLayer layer);
    PaintedLayer& layerOf(MakeupLayer layer) { return paint_[int(layer)]; }
    eng::Color3B baseColour(MakeupLayer layer, bool* opaque) const;
    void buildLayer(MakeupLayer layer, int shape, bool keep, const char* file);
    void buildLayerWith(MakeupLayer layer, int shape, bool keep, eng::Sprite* picture);
    void redrawLayer(MakeupLayer layer, int shape);
    void changeLayer(MakeupLayer layer, int index, bool save);
    void switchLayer(MakeupLayer layer, bool showReadyMade, int shape, bool save);
    void saveLayerCanvas(MakeupLayer layer);
    void restoreLayer(MakeupLayer layer, bool displayOnly, bool fresh);
    eng::Rect strokeRect() const;
    eng::RenderTexture* penCanvas() const;
    void redrawAfterStroke();
};
