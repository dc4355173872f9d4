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
#include <string>

#include "core/Retained.h"
#include "core/Types.h"
#include "core/Value.h"
#include "model/ModelChangePoint.h"
#include "scene/Sprite.h"

namespace eng {
class Armature;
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

protected:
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
    eng::Retained<eng::RenderTexture> hairCanvas_;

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
};
