/*
 * Builds the princess for the makeup screen and lets the sponge and the brushes change her. The
 * foundation is a picture drawn once into a render texture, and clearFendi rubs it away by
 * stamping an erasing brush along the drag. The makeup brushes work through the base model:
 * setPenType looks up a pen style and hands it to setPen, and the strokes that follow use that
 * pen. The named stroke methods share one check that their own pen is the chosen one.
 */
#include "activities/MakeupModel.h"

#include "audio/KVAudioController.h"
#include "core/Log.h"
#include "render/GL.h"
#include "scene/RenderTexture.h"
#include "scene/Sprite.h"

using namespace eng;

namespace {
const char* const kTag = "MakeupModel";
const char* const kFoundationPicture = "mu_fendi.png";
const char* const kSpongeBrush = "comm_brush.png";
const char* const kEffectSound = "Common:019";
}  // namespace

MakeupModel* MakeupModel::create() { return createObject<MakeupModel>(); }

bool MakeupModel::init() {
    if (!ModelBase::init(false)) return false;
    // No shape is chosen until a brush is picked.
    penShape_ = -1;
    initLip(false, false);
    initEyeBrow(false, false);
    // A missing foundation does not fail the princess: foundation_ stays null and clearFendi then
    // reports that nothing was wiped.
    if (!buildFoundation()) {
        log::tagged(log::Level::Warn, kTag, "no foundation: the sponge has nothing to wipe");
    }
    initRouge(false);
    initEyeShadow(false);
    initEyeLash(false);
    initPic(false);
    initHat();
    initClothe();
    initNecklace();
    initEarring();
    initHair(true);
    initHeadWear();
    return true;
}

bool MakeupModel::buildFoundation() {
    Sprite* picture = Sprite::create(kFoundationPicture);
    if (!picture) {
        log::tagged(log::Level::Error, kTag, "the foundation \"%s\" cannot be loaded", kFoundationPicture);
        return false;
    }
    const Size size = picture->contentSize();
    const int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
    // The size comes from the picture, so an empty picture ends in the same error path as a canvas
    // that cannot be made.
    RenderTexture* canvas = w > 0 && h > 0 ? RenderTexture::create(w, h) : nullptr;
    if (!canvas) {
        log::tagged(log::Level::Error, kTag, "the foundation layer (%d x %d) cannot be made", w, h);
        return false;
    }
    canvas->setPosition(kFoundationX, kFoundationY);
    addChild(canvas, kFoundationZ);
    // The canvas has its origin in a corner and the sprite is placed by its middle, so half the
    // size makes the picture fill the canvas exactly.
    picture->setPosition(float(w) / 2, float(h) / 2);
    // The canvas starts fully transparent, so her face shows wherever the picture itself is
    // transparent. The picture is drawn by a direct visit and does not become a child of the
    // model.
    canvas->beginCleared(0, 0, 0, 0);
    picture->visit(Affine::identity());
    canvas->end();
    // Until the sponge first wipes it, the layer holds only the picture.
    canvas->setContentArea(picture->contentBounds());
    // Set only after the drawing has succeeded, so a foundation_ that is not null comes with a
    // valid foundationSize_.
    foundation_ = canvas;
    foundationSize_ = Size(float(w), float(h));
    return true;
}

// The canvas is placed by its middle, so half the size is taken off to reach the corner. A 400 x
// 300 picture at (482, 646) would give a rectangle from (282, 496) to (682, 796). Without a
// foundation the rectangle is empty.
Rect MakeupModel::foundationRect() const {
    if (!foundation_) return Rect();
    const Vec2 p = foundation_->position();
    return Rect(p.x - foundationSize_.width / 2, p.y - foundationSize_.height / 2, foundationSize_.width,
                foundationSize_.height);
}

bool MakeupModel::clearFendi(Vec2 previous, Vec2 current) {
    if (!foundation_) return false;
    // Measured in world coordinates, before the conversion. A move of one unit or less is dropped,
    // and its length is not carried over to the next call.
    if (previous.distance(current) <= 1) return false;
    const Vec2 p1 = toLocal(previous), p2 = toLocal(current);
    const Rect rect = foundationRect();
    // One end inside is enough, so a drag that enters or leaves the foundation still wipes its
    // edge.
    if (!rect.contains(p1) && !rect.contains(p2)) return false;
    // Loaded on the first wipe and then reused. The brush is never added to the scene, so the
    // retained pointer is what keeps it alive between strokes.
    if (!spongeBrush_) {
        Sprite* brush = Sprite::create(kSpongeBrush);
        if (!brush) {
            log::tagged(log::Level::Error, kTag, "the sponge's brush \"%s\" cannot be loaded; nothing wiped",
                        kSpongeBrush);
            return false;
        }
        brush->setScale(kSpongeBrushScale);
        // With the erase blend a stamp takes the canvas's own pixels away, so her face appears
        // from below instead of being painted over.
        brush->setBlend(gl::BlendFunc::kErase);
        spongeBrush_ = brush;
    }
    return stampStroke(foundation_, rect, spongeBrush_.get(), p1, p2) > 0;
}

bool MakeupModel::setPenType(MakeupPenType type, bool eraser, Color3B colour, int shape) {
    const PenStyle* style = makeupPenStyle(type);
    // Type None also has no style but is a normal way to put the pen down, so the warning is kept
    // for unknown types. Both reach setPen with a null style.
    if (!style && type != MakeupPenType_None) {
        log::tagged(log::Level::Warn, kTag, "no pen of type %d; no pen chosen", int(type));
    }
    return setPen(style, eraser, colour, shape);
}

MakeupPenType MakeupModel::getPenType() const {
    return pen_ ? static_cast<MakeupPenType>(pen_->type) : MakeupPenType_None;
}

void MakeupModel::createEffect(Vec2 point, Vec2 spread) {
    createBrushEffect(point, spread);
    KVAudio::sound.play(kEffectSound);
}

void MakeupModel::penBrush(MakeupPenType type, Vec2 p1, Vec2 p2) {
    // The pen's type, colour and shape belong to the last setPenType, so a stroke meant for
    // another pen would land on the wrong layer. It is refused here.
    if (getPenType() != type) {
        log::tagged(log::Level::Warn, kTag, "a stroke of pen %d while pen %d is chosen; nothing painted", int(type),
                    int(getPenType()));
        return;
    }
    brushStroke(p1, p2);
}

void MakeupModel::rougeBrush(Vec2 p1, Vec2 p2) { penBrush(MakeupPenType_Rouge, p1, p2); }
void MakeupModel::eyeShadowBrush(Vec2 p1, Vec2 p2) { penBrush(MakeupPenType_EyeShadow, p1, p2); }
void MakeupModel::eyeLashBrush(Vec2 p1, Vec2 p2) { penBrush(MakeupPenType_EyeLash, p1, p2); }
void MakeupModel::eyeBrowBrush(Vec2 p1, Vec2 p2) { penBrush(MakeupPenType_EyeBrow, p1, p2); }
void MakeupModel::picBrush(Vec2 p1, Vec2 p2) { penBrush(MakeupPenType_Pic, p1, p2); }
void MakeupModel::lipBrush(Vec2 p1, Vec2 p2) { penBrush(MakeupPenType_Lip, p1, p2); }
