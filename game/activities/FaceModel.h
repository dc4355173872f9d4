#pragma once
// The princess of face care: the half model, close up, with her blemishes as
// layers of their own: a washable layer of grime (a render texture the shower
// rinses away), six pimples that are popped and then treated, two eye bags
// that fade, two eyebrows to pluck and a face overlay that a rinsed mask
// takes off. The eye patches chosen in the detail panel sit on top of her
// eyes. Every picture is chosen by her princess index (getCurEMIdx).
//
// Positions are in the model's own node space (half-model units).
#include <string>

#include "core/Retained.h"
#include "core/Types.h"
#include "core/Value.h"
#include "model/ModelBase.h"

namespace eng {
class Emitter;
class RenderTexture;
class Sprite;
}  // namespace eng

class FaceModel : public ModelBase {
public:
    static constexpr int kPimpleCount = 6;
    // Z-orders on the model.
    static constexpr int kHairZ = 500;
    static constexpr int kFaceZ = 1;
    static constexpr int kEyeBagZ = 2;
    static constexpr int kWashableZ = 4;
    static constexpr int kPimpleZ = 5;
    static constexpr int kEyebrowZ = 6;
    static constexpr int kEyePatchZ = 100;
    static constexpr int kEffectZ = 999;
    // The tag of a popped pimple.
    static constexpr int kPoppedTag = 1;
    // Calls of removeLh that take the washable layer away.
    static constexpr int kWashableFadeSteps = 10;

    static FaceModel* create();
    ~FaceModel() override;

    using ModelBase::init;
    bool init() override;

    // --- virtual operations, in this order ------------------------------------------
    virtual eng::Sprite* getfaceFace() const { return face_; }
    virtual eng::Array* getfaceDdArr() const { return pimples_.get(); }
    virtual eng::Sprite* getleftMz() const { return leftMz_; }
    virtual eng::Sprite* getrightMz() const { return rightMz_; }

    // Rinses the washable layer along previous -> current (world points):
    // true when anything was erased.
    bool clearFaceLh(eng::Vec2 previous, eng::Vec2 current);
    // One step of the washable layer's fade-out; the tenth removes it.
    void removeLh();
    // Fades the eye bags under current (world points) by twice a third of the
    // move length; true when a bag went away in this move.
    bool clearFaceYd(eng::Vec2 previous, eng::Vec2 current);
    // The face overlay fades out and goes (a rinsed mask).
    void removeFace();
    void removeLeftMz();
    void removeRightMz();
    // Her own eyebrow colour (the plucked hairs' colour).
    eng::Color3B getMzDefaultColor() const { return getEyeBrowDefaultColor(); }
    // The eye patch `index`: left eye first, then the right, then the side
    // that holds another one. False when nothing changed.
    bool changeMm(int index);
    // The eye patch `index` on one side (a dropped icon). False when that side
    // already holds it or its picture cannot be loaded.
    bool changeMmDrag(int index, bool left);
    // Both eye patches fade out and go.
    void removeMm();
    // The sparkle that follows a treatment (model points).
    void createBrushEffect(eng::Vec2 point, eng::Vec2 spread);
    // The change sparkle and sound of a new eye patch, at the patch.
    void createNormalEffect(eng::Sprite* patch);

    // The princess index the face pictures are chosen by.
    int getCurEMIdx() const { return modelIdx_; }
    // Read-only views for the layer and tests.
    eng::Sprite* leftEyeBag() const { return leftYd_; }
    eng::Sprite* rightEyeBag() const { return rightYd_; }
    eng::Sprite* washableImage() const { return washableImage_.get(); }
    eng::RenderTexture* washableLayer() const { return washableLayer_; }
    int washableFadeCount() const { return washableFadeCount_; }
    eng::Size washableSize() const { return washableSize_; }
    eng::Sprite* leftEyePatch() const { return leftMm_; }
    eng::Sprite* rightEyePatch() const { return rightMm_; }
    // The index an eye patch holds (-1 for none).
    static int patchIndex(eng::Sprite* patch);
    static bool isPopped(eng::Sprite* pimple);
    // A picture name with the princess index.
    std::string pictureFor(const char* pattern) const;

    static constexpr eng::Vec2 kHairPos{490, 812};
    static constexpr eng::Vec2 kFacePos{482, 646};
    static constexpr eng::Vec2 kLeftEyeBagPos{403, 586};
    static constexpr eng::Vec2 kRightEyeBagPos{566, 586};
    static constexpr eng::Vec2 kWashablePos{484, 608};
    static constexpr eng::Vec2 kLeftEyebrowPos{402, 697};
    static constexpr eng::Vec2 kRightEyebrowPos{560, 697};
    static constexpr eng::Vec2 kLeftPatchPos{409, 621};
    static constexpr eng::Vec2 kRightPatchPos{563, 621};
    static const eng::Vec2 kPimplePos[kPimpleCount];

    const char* typeName() const override { return "FaceModel"; }

private:
    // A patch sprite of `index` at `position`, or null (logged).
    eng::Sprite* makePatch(int index, eng::Vec2 position);
    bool retexturePatch(eng::Sprite* patch, int index);
    void fadeAway(eng::Sprite*& sprite);

    eng::Sprite* face_ = nullptr;                  // child, z 1
    eng::Retained<eng::Array> pimples_;            // the pimples still on her, children at z 5
    eng::Sprite* leftMz_ = nullptr;                // child, z 6
    eng::Sprite* rightMz_ = nullptr;               // child, z 6, mirrored
    eng::Sprite* leftYd_ = nullptr;                // child, z 2
    eng::Sprite* rightYd_ = nullptr;               // child, z 2
    eng::Retained<eng::Sprite> washableImage_;     // drawn once into the washable layer
    int washableFadeCount_ = 0;
    eng::Size washableSize_;
    eng::RenderTexture* washableLayer_ = nullptr;  // child, z 4
    eng::Sprite* leftMm_ = nullptr;                // child, z 100
    eng::Sprite* rightMm_ = nullptr;               // child, z 100
};
