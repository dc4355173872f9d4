/*
 * Builds the close-up face as a stack of separate sprites and then lets callers wear parts of it
 * away or add to it. init places the pieces and draws the washable picture into a canvas. After
 * that, strokes erase the canvas or thin the eye bags, the remove methods take pieces off, and the
 * patch methods fill or repaint two slots under the eyes. The member pointers are the shared
 * state: null means the piece failed to load or has gone, and the methods test for it before
 * touching a sprite. Stroke points arrive in world space and are converted to the model's space
 * before hit tests.
 */
#include "activities/FaceModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "actions/Actions.h"
#include "audio/KVAudioController.h"
#include "core/Log.h"
#include "render/GL.h"
#include "render/TextureCache.h"
#include "scene/Emitter.h"
#include "scene/RenderTexture.h"
#include "scene/Sprite.h"

using namespace eng;

namespace {
const char* kTag = "FaceModel";

const char* const kBrush = "comm_brush.png";
const char* const kWashableEraser = "sharem_bg.png";
const char* const kChangeSparkle = "proSwitch.plist";
constexpr float kRinseBrushScale = 2.0f;
constexpr double kFadeAwaySeconds = 0.5;
// An eye bag fades by twice a third of the move length.
constexpr float kEyeBagMoveDivisor = 3;
constexpr float kEyeBagOpacityPerUnit = 2;

// Rounds to the nearest step and stops at the ends of the byte range, so a large drop cannot wrap
// round to a bright value: 5 lowered by 20 gives -15, which becomes 0. The eye bag code relies on
// reaching exactly 0 to know that a bag is finished.
uint8_t lowered(uint8_t opacity, float by) {
    const float left = static_cast<float>(opacity) - by;
    return static_cast<uint8_t>(std::clamp(std::lround(left), 0L, 255L));
}
}  // namespace

const Vec2 FaceModel::kPimplePos[kPimpleCount] = {{542, 514}, {431, 564}, {475, 630},
                                                   {424, 515}, {588, 678}, {572, 544}};

FaceModel* FaceModel::create() { return createObject<FaceModel>(); }

FaceModel::~FaceModel() = default;

std::string FaceModel::pictureFor(const char* pattern) const { return fileFor(pattern, getCurEMIdx()); }

// The tag of a patch holds its picture index, so comparing patches needs no extra field; -1 stands
// for no patch.
int FaceModel::patchIndex(Sprite* patch) { return patch ? patch->tag() : -1; }

// The popped state lives in the sprite's tag, and a null pimple counts as not popped.
bool FaceModel::isPopped(Sprite* pimple) { return pimple && pimple->tag() == kPoppedTag; }

bool FaceModel::init() {
    if (!ModelBase::init(false)) return false;
    // Face care shows her fresh face: the default lips and eyebrows, nothing saved.
    initLip(true, true);
    initEyeBrow(true, true);
    initSpaOrFaceClothes();

    // Loads one picture and adds it as a child. A missing file is logged and gives null instead of
    // failing init, so the face appears without that piece and its member stays null.
    auto place = [this](const std::string& file, Vec2 at, int z, const char* what) -> Sprite* {
        Sprite* s = Sprite::create(file);
        if (!s) {
            log::tagged(log::Level::Error, kTag, "the %s \"%s\" cannot be loaded; shown without it", what,
                        file.c_str());
            return nullptr;
        }
        s->setPosition(at);
        addChild(s, z);
        return s;
    };

    place(pictureFor("face_hair%d.png"), kHairPos, kHairZ, "hair");
    face_ = place(pictureFor("face_face%d.png"), kFacePos, kFaceZ, "face overlay");
    leftYd_ = place(pictureFor("face_yd%d_left.png"), kLeftEyeBagPos, kEyeBagZ, "left eye bag");
    rightYd_ = place(pictureFor("face_yd%d_right.png"), kRightEyeBagPos, kEyeBagZ, "right eye bag");

    // The washable layer: its picture drawn once into a canvas the shower can erase.
    const std::string lh = pictureFor("face_lh%d.png");
    if (Sprite* image = Sprite::create(lh)) {
        washableSize_ = image->contentSize();
        const int w = static_cast<int>(std::lround(washableSize_.width));
        const int h = static_cast<int>(std::lround(washableSize_.height));
        // A canvas needs both sides positive after rounding, so an empty picture takes the error
        // branch below and leaves washableLayer_ null.
        RenderTexture* layer = w > 0 && h > 0 ? RenderTexture::create(w, h) : nullptr;
        if (layer) {
            // The sprite is centred on its own half size so that the picture fills the canvas from
            // corner to corner; the canvas itself is then placed on the face.
            image->setPosition(washableSize_.width / 2, washableSize_.height / 2);
            layer->beginCleared(0, 0, 0, 0);
            image->visit(Affine::identity());
            layer->end();
            layer->setPosition(kWashablePos);
            addChild(layer, kWashableZ);
            washableLayer_ = layer;
            washableImage_ = image;
        } else {
            log::tagged(log::Level::Error, kTag, "the washable canvas (%dx%d) cannot be made", w, h);
        }
    } else {
        log::tagged(log::Level::Error, kTag, "the washable layer \"%s\" cannot be loaded; shown without it",
                    lh.c_str());
    }

    pimples_ = Array::create(kPimpleCount);
    const std::string dd = pictureFor("face_dd%d.png");
    for (const Vec2& at : kPimplePos) {
        Sprite* pimple = place(dd, at, kPimpleZ, "pimple");
        // Only pimples that loaded are stored, so the array can be shorter than kPimplePos and its
        // indexes need not match that table.
        if (pimple) pimples_->add(pimple);
    }

    const std::string mz = pictureFor("face_mz%d.png");
    leftMz_ = place(mz, kLeftEyebrowPos, kEyebrowZ, "left eyebrow");
    rightMz_ = place(mz, kRightEyebrowPos, kEyebrowZ, "right eyebrow");
    // Both eyebrows share one picture, so the right one is mirrored.
    if (rightMz_) rightMz_->setFlipH(true);
    return true;
}

// --- the washable layer ----------------------------------------------------------------------

bool FaceModel::clearFaceLh(Vec2 previous, Vec2 current) {
    // Moves of one unit or less are ignored. The result is true only when at least one brush stamp
    // was made.
    if (!washableLayer_ || previous.distance(current) <= 1) return false;
    const Vec2 p = toLocal(previous);
    const Vec2 c = toLocal(current);
    const Vec2 centre = washableLayer_->position();
    const Rect area(centre.x - washableSize_.width / 2, centre.y - washableSize_.height / 2, washableSize_.width,
                    washableSize_.height);
    // One end inside the layer is enough, so strokes entering or leaving still rinse. A move that
    // crosses the layer with both ends outside does nothing.
    if (!area.contains(p) && !area.contains(c)) return false;
    Sprite* brush = Sprite::create(kBrush);
    if (!brush) {
        log::tagged(log::Level::Error, kTag, "the brush \"%s\" cannot be loaded; nothing rinsed", kBrush);
        return false;
    }
    brush->setScale(kRinseBrushScale);
    brush->setBlend(gl::BlendFunc::kErase);
    return stampStroke(washableLayer_, area, brush, p, c) > 0;
}

// One step of the fade, to be called repeatedly. Each call erases a little more of what the
// earlier calls left, and the last one removes the layer; later calls then return at once.
void FaceModel::removeLh() {
    if (!washableLayer_) return;
    if (Sprite* eraser = Sprite::create(kWashableEraser)) {
        const Size size = eraser->contentSize();
        if (size.width > 0 && size.height > 0) {
            // Covers the whole layer: the larger of the two ratios.
            eraser->setScale(std::max(washableSize_.width / size.width, washableSize_.height / size.height));
        }
        // Multiplying before dividing keeps the integer result from collapsing to 0. If there were
        // 10 steps, counts 0, 1, 2 and 9 would give 0, 25, 51 and 229, so the first call erases
        // nothing and removal clears the remainder.
        eraser->setOpacity(static_cast<uint8_t>(std::min(255, washableFadeCount_ * 255 / kWashableFadeSteps)));
        eraser->setBlend(gl::BlendFunc::kErase);
        eraser->setPosition(washableSize_.width / 2, washableSize_.height / 2);
        washableLayer_->begin();
        eraser->visit(Affine::identity());
        washableLayer_->end();
    } else {
        log::tagged(log::Level::Warn, kTag, "the eraser \"%s\" cannot be loaded; the layer goes at the end",
                    kWashableEraser);
    }
    // Counts even when the eraser failed to load, so the layer still goes after the same number of
    // calls.
    ++washableFadeCount_;
    if (washableFadeCount_ >= kWashableFadeSteps) {
        washableLayer_->removeFromParent();
        washableLayer_ = nullptr;
        washableImage_ = nullptr;
        washableFadeCount_ = 0;
    }
}

// --- eye bags, face overlay, eyebrows ----------------------------------------------------------

bool FaceModel::clearFaceYd(Vec2 previous, Vec2 current) {
    previous = toLocal(previous);
    current = toLocal(current);
    // Moves shorter than 3 units give d below 1 and are dropped. A 30 unit move gives d = 10 and
    // takes 20 off the opacity, so a full bag at 255 needs 13 such moves.
    const float d = previous.distance(current) / kEyeBagMoveDivisor;
    if (d < 1) return false;
    bool removed = false;
    for (Sprite** bag : {&leftYd_, &rightYd_}) {
        Sprite* s = *bag;
        if (!s || s->opacity() == 0 || !s->bounds().contains(current)) continue;
        KVAudio::sound.play("Common:014");
        s->setOpacity(lowered(s->opacity(), kEyeBagOpacityPerUnit * d));
        const Size size = s->contentSize();
        createBrushEffect(current, Vec2(size.width, size.height));
        if (s->opacity() == 0) {
            s->removeFromParent();
            *bag = nullptr;
            removed = true;
        }
    }
    return removed;
}

// Takes the pointer by reference so that the caller's member is cleared at once, while the sprite
// stays on the model for half a second and then removes itself. A new patch can therefore be
// placed in the slot while the old one is still fading.
void FaceModel::fadeAway(Sprite*& sprite) {
    if (!sprite) return;
    sprite->stopActions();
    sprite->run(act::sequence({act::fadeOut(kFadeAwaySeconds), act::removeSelf()}));
    sprite = nullptr;
}

void FaceModel::removeFace() { fadeAway(face_); }

void FaceModel::removeLeftMz() {
    if (!leftMz_) return;
    leftMz_->removeFromParent();
    leftMz_ = nullptr;
}

void FaceModel::removeRightMz() {
    if (!rightMz_) return;
    rightMz_->removeFromParent();
    rightMz_ = nullptr;
}

// --- eye patches -------------------------------------------------------------------------------

Sprite* FaceModel::makePatch(int index, Vec2 position) {
    Texture* texture = loadLayerPicture("eye patch", "fa_mm_%d.png", index);
    if (!texture) return nullptr;
    Sprite* patch = Sprite::createWithTexture(texture);
    if (!patch) return nullptr;
    patch->setPosition(position);
    patch->setTag(index);
    addChild(patch, kEyePatchZ);
    return patch;
}

// Returns false when the patch already shows this picture, so callers play no effect for a change
// that is not one. The tag is updated only after the picture has loaded, keeping it in step with
// what is shown.
bool FaceModel::retexturePatch(Sprite* patch, int index) {
    if (!patch || patchIndex(patch) == index) return false;
    Texture* texture = loadLayerPicture("eye patch", "fa_mm_%d.png", index);
    if (!texture) return false;
    showWhole(patch, texture);
    patch->setTag(index);
    return true;
}

// Chooses the side for a tap: an empty left slot first, then an empty right one, then whichever
// differs, left before right. Tapping 2, 2, 5, 5 puts 2 on the left, 2 on the right, then turns
// the left and then the right to 5; a third 5 changes nothing and returns false.
bool FaceModel::changeMm(int index) {
    Sprite* changed = nullptr;
    if (!leftMm_) {
        leftMm_ = makePatch(index, kLeftPatchPos);
        changed = leftMm_;
    } else if (rightMm_) {
        if (patchIndex(leftMm_) != index) {
            if (retexturePatch(leftMm_, index)) changed = leftMm_;
        } else if (patchIndex(rightMm_) != index) {
            if (retexturePatch(rightMm_, index)) changed = rightMm_;
        }
    } else {
        rightMm_ = makePatch(index, kRightPatchPos);
        changed = rightMm_;
    }
    if (changed) createNormalEffect(changed);
    return changed != nullptr;
}

bool FaceModel::changeMmDrag(int index, bool left) {
    // A reference to the member itself, so the patch made below is stored in the chosen slot.
    Sprite*& patch = left ? leftMm_ : rightMm_;
    Sprite* changed = nullptr;
    if (!patch) {
        patch = makePatch(index, left ? kLeftPatchPos : kRightPatchPos);
        changed = patch;
    } else if (retexturePatch(patch, index)) {
        changed = patch;
    }
    if (changed) createNormalEffect(changed);
    return changed != nullptr;
}

void FaceModel::removeMm() {
    fadeAway(leftMm_);
    fadeAway(rightMm_);
}

// --- effects -----------------------------------------------------------------------------------

void FaceModel::createBrushEffect(Vec2 point, Vec2 spread) { ModelBase::createBrushEffect(point, spread); }

// The sound comes before the null check, so it plays even without a patch or when the sparkle
// cannot be made.
void FaceModel::createNormalEffect(Sprite* patch) {
    KVAudio::sound.play("Common:012");
    if (!patch) return;
    Emitter* sparkle = Emitter::create(kChangeSparkle);
    if (!sparkle) {
        log::tagged(log::Level::Warn, kTag, "the change sparkle \"%s\" cannot be made", kChangeSparkle);
        return;
    }
    // The spread is half the left patch's size (both patches share one picture size).
    Sprite* measure = leftMm_ ? leftMm_ : patch;
    const Size size = measure->contentSize();
    sparkle->removeWhenDone(true);
    sparkle->setSpread(Vec2(size.width / 2, size.height / 2));
    sparkle->setPosition(patch->position());
    addChild(sparkle, kEffectZ);
}
