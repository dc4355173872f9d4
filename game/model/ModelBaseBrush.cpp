// The brush strokes the painting models share: the pen shown under the finger,
// the brush stamped along each stroke into the canvas of the pen's layer, the
// redraw of that layer and the sparkle that follows the brush.
#include <algorithm>

#include "audio/KVAudioController.h"
#include "core/Director.h"
#include "core/Log.h"
#include "model/ColorSprite.h"
#include "model/ModelBase.h"
#include "scene/Emitter.h"
#include "scene/RenderTexture.h"

using namespace eng;

namespace {

// A chosen pen is kept as a style, a colour, a shape and a brush sprite, and each touch then runs
// through paintStart, painting and paintEnd. Those turn finger movement into strokes between two
// world points, measured at the pen's tip or nozzle instead of at the finger. brushStroke stamps
// the brush along the stroke into the canvas that penCanvas picks, then has the affected layer
// redrawn. setPen has to succeed before a touch can paint, because pen_ and brush_ are shared by
// all these steps. painted_ records whether the touch changed anything, and paintEnd relies on it.
const char* const kTag = ModelBase::kLogTag;
const char* const kEraserPen = "pdp_clear.png";
const char* const kBrushEffect = "brush_effect.plist";

using Layer = ModelBase::MakeupLayer;
using Target = ModelBase::PenTarget;

// The makeup pens by pen type 1 to 6.
const ModelBase::PenStyle kMakeupPens[] = {
    {1, "mu_rouge_dye.png", {0.5f, 0.5f}, "mu_rouge_color.png", 1, nullptr, -45, "comm_brush.png", 1.5f,
     Target::Makeup, Layer::Rouge, false, "Common:wipe", "Common:019", true},
    {2, "mu_es_dye.png", {0.5f, 0.1f}, "mu_es_color.png", 1, nullptr, -45, "comm_brush.png", 1, Target::Makeup,
     Layer::EyeShadow, false, "Common:wipe", "Common:019", true},
    {3, "mu_el_dye.png", {0.5f, 0.1f}, "mu_el_color.png", 1, nullptr, -45, "comm_brush.png", 1, Target::Makeup,
     Layer::EyeLash, false, "Common:wipe", "Common:019", true},
    {4, "mu_eb_dye.png", {0.5f, 0.1f}, "mu_eb_color.png", 1, nullptr, -45, "comm_brush.png", 1, Target::Makeup,
     Layer::EyeBrow, true, "Common:wipe", "Common:019", true},
    {5, "mu_pic_dye.png", {0.5f, 0.1f}, "mu_pic_color.png", 1, nullptr, -45, "comm_brush.png", 1, Target::Makeup,
     Layer::Pic, false, "Common:wipe", "Common:019", true},
    {6, "mu_lip_dye.png", {0.5f, 0.1f}, "mu_lip_color.png", -1, nullptr, -45, "comm_brush.png", 1, Target::Makeup,
     Layer::Lip, true, "Common:wipe", "Common:019", true},
};

// The hairdo pens: 1 the brush, 2 the spray (its nozzle marked by a particle
// system; no sparkle). The hair model plays its own sounds.
const ModelBase::PenStyle kHairPens[] = {
    {1, "hr_brush_dye.png", {0.5f, 0.1f}, "hr_brush_color.png", -1, nullptr, -15, "comm_brush.png", 1, Target::Hair,
     Layer::Lip, true, nullptr, nullptr, true},
    {2, "tp_hr_pp.png", {0.5f, 0.5f}, nullptr, 0, "penwu.plist", -15, "comm_brushFb.png", 3, Target::Hair, Layer::Lip,
     true, nullptr, nullptr, false},
};

// The wing pens: 1 paints the upper pair, 2 the lower pair; the eraser paints
// the wing's default colour back (the wing keeps its own canvases).
const ModelBase::PenStyle kWingPens[] = {
    {1, "dn_pen1_dye.png", {0.5f, 0.1f}, "dn_pen1_color.png", -1, nullptr, -15, "comm_brush.png", 1, Target::Wing,
     Layer::Lip, true, "Common:wipe", "Common:019", true},
    {2, "dn_pen2_dye.png", {0.5f, 0.1f}, "dn_pen2_color.png", -1, nullptr, -15, "comm_brush.png", 1, Target::Wing,
     Layer::Lip, true, "Common:wipe", "Common:019", true},
};

// Where the spray's nozzle sits on its pen: 40 from the left, 60 below the top.
constexpr float kNozzleX = 40, kNozzleDrop = 60;

}  // namespace

// The row is found by position, penType - 1, so the table must stay sorted by type without gaps.
// Types 0 and 7 both give nullptr, which setPen accepts as "no pen".
const ModelBase::PenStyle* ModelBase::makeupPenStyle(int penType) {
    if (penType < 1 || penType > int(sizeof kMakeupPens / sizeof kMakeupPens[0])) return nullptr;
    return &kMakeupPens[penType - 1];
}

const ModelBase::PenStyle* ModelBase::hairPenStyle(int penType) {
    if (penType < 1 || penType > int(sizeof kHairPens / sizeof kHairPens[0])) return nullptr;
    return &kHairPens[penType - 1];
}

// The old pen is cleared before the new one is tried, so a failed load leaves no pen at all. A
// null style is a valid way to put the pen away and returns true; false means the brush could not
// be loaded.
bool ModelBase::setPen(const PenStyle* style, bool eraser, Color3B colour, int shape) {
    removePaintPen();
    pen_ = nullptr;
    brush_.reset();
    penEraser_ = eraser;
    penColour_ = colour;
    penShape_ = shape;
    if (!style) return true;
    ColorSprite* brush = createPenBrush(*style, kTag);
    if (!brush) return false;
    brush_ = brush;
    // Set after the brush exists, so that a pen chosen here has a brush to paint with.
    pen_ = style;
    return true;
}

ColorSprite* ModelBase::createPenBrush(const PenStyle& style, const char* tag) {
    ColorSprite* brush = ColorSprite::create(style.brush);
    if (!brush) {
        log::tagged(log::Level::Error, tag, "pen %d: the brush \"%s\" cannot be loaded; no pen chosen", style.type,
                    style.brush);
        return nullptr;
    }
    brush->setScale(style.brushScale);
    return brush;
}

const ModelBase::PenStyle* ModelBase::wingPenStyle(int penType) {
    if (penType < 1 || penType > int(sizeof kWingPens / sizeof kWingPens[0])) return nullptr;
    return &kWingPens[penType - 1];
}

// Builds the pen without adding it to a scene. A null body in the result means there is nothing to
// show, while a missing tip or nozzle picture still gives a usable pen. Tip and nozzle are
// children of the body, so their pointers are good only as long as the body lives.
ModelBase::PenSprite ModelBase::createPenSprite(const PenStyle& style, bool eraser, Color3B colour) {
    PenSprite made;
    if (eraser) {
        // The eraser gets neither tip nor nozzle; brushPointOf uses its body position instead.
        made.body = Sprite::create(kEraserPen);
        if (!made.body) log::tagged(log::Level::Error, kTag, "the eraser \"%s\" cannot be loaded; no pen shown", kEraserPen);
        return made;
    }
    Sprite* pen = Sprite::create(style.body);
    if (!pen) {
        log::tagged(log::Level::Error, kTag, "pen %d: the pen \"%s\" cannot be loaded; no pen shown", style.type,
                    style.body);
        return made;
    }
    pen->setAnchor(style.anchor);
    const Size penSize = pen->contentSize();
    if (style.tip) {
        if (ColorSprite* tip = ColorSprite::create(style.tip)) {
            tip->showDesignatingColor(colour);
            // Centres the tip across the pen and lines its upper edge up with the pen's: on a pen
            // 200 high, a tip 40 high is placed at y = 200 - 20 = 180.
            tip->setPosition(penSize.width / 2, penSize.height - tip->bounds().size.height / 2);
            pen->addChild(tip, style.tipZ);
            made.tip = tip;
        } else {
            log::tagged(log::Level::Warn, kTag, "pen %d: no colour tip \"%s\"", style.type, style.tip);
        }
    }
    if (style.nozzle) {
        Node* nozzle = Emitter::create(style.nozzle);
        if (!nozzle) {
            log::tagged(log::Level::Warn, kTag, "pen %d: no nozzle \"%s\"; the pen's centre sprays", style.type,
                        style.nozzle);
            // An empty node takes the emitter's place, so that made.nozzle is still set and
            // brushPointOf has a point to read.
            nozzle = Node::create();
        }
        // Measured from the top because the pen's height comes from its picture: a pen 200 high
        // has its nozzle at (40, 140).
        nozzle->setPosition(kNozzleX, penSize.height - kNozzleDrop);
        pen->addChild(nozzle, -1);
        made.nozzle = nozzle;
    }
    pen->setRotation(style.rotation);
    made.body = pen;
    return made;
}

// Gives the painting point in world coordinates: the eraser's own position, else the tip, else the
// nozzle, else the body's position. Tip and nozzle go through the body's transform, so the pen's
// rotation is taken into account. Without a body the result is a zero vector.
Vec2 ModelBase::brushPointOf(const PenSprite& pen, bool eraser) {
    Sprite* body = pen.body;
    if (!body) return Vec2();
    const Vec2 own = body->parent() ? body->parent()->toWorld(body->position()) : body->position();
    if (eraser) return own;
    if (pen.tip) return body->toWorld(pen.tip->position());
    if (pen.nozzle) return body->toWorld(pen.nozzle->position());
    return own;
}

Vec2 ModelBase::brushPoint() const { return brushPointOf(PenSprite{penBody_, penTip_, penNozzle_}, penEraser_); }

// The touch is a world point and is converted into the parent's space for the pen. painted_ is
// reset ahead of the early returns, so paintEnd reports 0 for a touch that never showed a pen.
void ModelBase::paintStart(Node* parent, int z, Vec2 touch) {
    removePaintPen();
    painted_ = false;
    if (!pen_ || !parent) return;
    const PenSprite pen = createPenSprite(*pen_, penEraser_, penColour_);
    if (!pen.body) return;
    pen.body->setPosition(parent->toLocal(touch));
    parent->addChild(pen.body, z);
    penBody_ = pen.body;
    penTip_ = pen.tip;
    penNozzle_ = pen.nozzle;
    // A second hold on the body beside its parent's, so penBody_ stays usable until removePaintPen
    // even if the parent lets go of it.
    penBodyKeep_ = pen.body;
    // A touch without movement paints one dab.
    const Vec2 p = brushPoint();
    // The offset of (1, 1) makes the stroke about 1.41 long, just over the minimum of 1 that
    // brushStroke demands. Its whole length is then 1, which gives exactly one stamp.
    brushStroke(p + Vec2(1, 1), p);
}

void ModelBase::painting(Vec2 previous, Vec2 current) {
    if (!pen_ || !penBody_) return;
    Node* parent = penBody_->parent();
    const Vec2 at = parent ? parent->toLocal(current) : current;
    // The eraser has no tip offset, so the two touch points are themselves the ends of the stroke.
    if (penEraser_) {
        penBody_->setPosition(at);
        brushStroke(previous, current);
        return;
    }
    // Read before the pen moves and again afterwards; the stroke runs between the two tip
    // positions. Moving the pen first would make both points equal and nothing would be painted.
    const Vec2 a = brushPoint();
    penBody_->setPosition(at);
    const Vec2 b = brushPoint();
    brushStroke(a, b);
}

// Returns the type of the pen that painted, or 0 if no stroke of this touch reached a canvas; in
// that case nothing is saved either. The pen sprite goes, but pen_ and brush_ stay chosen for the
// next touch.
int ModelBase::paintEnd(Vec2 previous, Vec2 current) {
    (void)previous;
    (void)current;
    const int type = pen_ && painted_ ? pen_->type : 0;
    // Hair colour is written when the hair model goes; makeup at every stroke's end.
    if (type != 0 && pen_->target == PenTarget::Makeup) saveLayerCanvas(pen_->layer);
    removePaintPen();
    return type;
}

// Tip and nozzle are cleared together with the body because they are its children. The hold is
// released last, since that may destroy all three.
void ModelBase::removePaintPen() {
    if (penBody_) penBody_->removeFromParent();
    penBody_ = nullptr;
    penTip_ = nullptr;
    penNozzle_ = nullptr;
    penBodyKeep_.reset();
}

void ModelBase::createBrushEffect(Vec2 point, Vec2 spread) { restartBrushEffect(this, brushEffect_, point, spread); }

// Replaces the current sparkle with a new one at the given point. The old emitter is told to
// remove itself when done and is then stopped, instead of being taken out at once.
void ModelBase::restartBrushEffect(Node* host, Node*& effect, Vec2 point, Vec2 spread) {
    if (auto* old = dynamic_cast<Emitter*>(effect)) {
        old->removeWhenDone(true);
        old->stop();
    }
    // Cleared before the early returns, so a failure does not leave a pointer to an emitter that
    // is about to remove itself.
    effect = nullptr;
    if (!host) return;
    Emitter* made = Emitter::create(kBrushEffect);
    if (!made) {
        log::tagged(log::Level::Error, kTag, "the brush sparkle \"%s\" cannot be made", kBrushEffect);
        return;
    }
    // The current emitter must not disappear by itself, because effect still points to it and the
    // next call casts that pointer.
    made->removeWhenDone(false);
    made->setSpread(spread);
    made->setScale(0.6f);
    made->setPosition(point);
    host->addChild(made, 999);
    effect = made;
}

// --- the stroke --------------------------------------------------------------------------------------

RenderTexture* ModelBase::penCanvas() const {
    if (!pen_) return nullptr;
    if (pen_->target == PenTarget::Hair) return hairCanvas_.get();
    if (pen_->target == PenTarget::Wing) return nullptr;  // the wing paints its own canvases
    return paint_[int(pen_->layer)].canvas.get();
}

// The paintable area in world coordinates, centred on the canvas position. With the canvas at
// (500, 400) and a mask of 200 by 100 it starts at (400, 350). Its origin is also what stampStroke
// subtracts to get canvas coordinates.
Rect ModelBase::strokeRect() const {
    RenderTexture* canvas = penCanvas();
    if (!canvas) return Rect();
    Size size;
    if (pen_->target == PenTarget::Hair) {
        size = Director::instance().visibleSize();
    } else {
        Sprite* mask = paint_[int(pen_->layer)].mask.get();
        size = mask ? mask->bounds().size : Size(float(canvas->pixelWidth()), float(canvas->pixelHeight()));
    }
    return Rect(canvas->position().x - size.width / 2, canvas->position().y - size.height / 2, size.width,
                size.height);
}

// Draws the brush repeatedly from p1 towards p2 and returns the number of stamps, 0 if the stroke
// is refused. At least one end must lie inside rect.
int ModelBase::stampStroke(RenderTexture* canvas, const Rect& rect, Sprite* brush, Vec2 p1, Vec2 p2,
                           const std::function<void()>& beforeStamp) {
    if (!canvas || !brush) return 0;
    const float d = p1.distance(p2);
    // Also keeps the division by d further down away from zero.
    if (d <= 1) return 0;
    if (!rect.contains(p1) && !rect.contains(p2)) return 0;
    const int length = static_cast<int>(d);
    const Vec2 kept = brush->position();
    int stamps = 0;
    canvas->begin();
    // With a stroke 10.5 long and a brush 8 wide, length is 10 and the step 2, so stamps fall at
    // 0, 2, 4, 6 and 8. The end point itself is left to the next stroke, which starts there.
    for (int s = 0; s < length;) {
        // Runs before the position is set and the width is read, so a callback that resizes the
        // brush also changes the step.
        if (beforeStamp) beforeStamp();
        // Subtracting the origin turns a world point into a canvas point: (450, 380) with origin
        // (400, 350) becomes (50, 30).
        brush->setPosition(p1 + (p2 - p1) * (static_cast<float>(s) / d) - rect.origin);
        brush->visit(Affine::identity());
        ++stamps;
        // A quarter brush width per step; a brush narrower than 4 units still
        // moves on by one unit so that the stroke ends.
        const int next = static_cast<int>(static_cast<float>(s) + 0.25f * brush->bounds().size.width);
        s = std::max(next, s + 1);
    }
    canvas->end();
    brush->setPosition(kept);
    return stamps;
}

// Back and front hair take their colour from the same canvas, so both are composed again after a
// hair stroke.
void ModelBase::redrawAfterStroke() {
    if (pen_->target == PenTarget::Hair) {
        visitHairBack();
        visitHairFront();
        return;
    }
    // Lip and rouge pass -1 in place of a shape number; the other layers pass the shape chosen in
    // setPen.
    const bool shaped = pen_->layer != MakeupLayer::Lip && pen_->layer != MakeupLayer::Rouge;
    redrawLayer(pen_->layer, shaped ? penShape_ : -1);
}

// Paints one stroke between two world points. Wing pens end at the first check, as penCanvas gives
// them no canvas.
void ModelBase::brushStroke(Vec2 p1, Vec2 p2) {
    RenderTexture* canvas = penCanvas();
    ColorSprite* brush = brush_.get();
    if (!canvas || !brush) {
        if (pen_ && !canvas) {
            log::tagged(log::Level::Warn, kTag, "pen %d: its layer has no canvas (display only); nothing painted",
                        pen_->type);
        }
        return;
    }
    // stampStroke makes the same two tests, but they are needed here first: a refused stroke must
    // not play a sound, start a sparkle or set painted_.
    if (p1.distance(p2) <= 1) return;
    const Rect rect = strokeRect();
    if (!rect.contains(p1) && !rect.contains(p2)) return;

    if (penEraser_) {
        if (pen_->eraseSound) KVAudio::sound.play(pen_->eraseSound);
        // Layers that have a base colour are erased by painting that colour over them; the others
        // have their paint taken away by the erase blend. The brow pen is of the first kind, the
        // rouge pen of the second.
        if (pen_->eraseWithBaseColour) {
            bool opaque = false;
            const Color3B base =
                pen_->target == PenTarget::Hair ? getHairDefaultColor() : baseColour(pen_->layer, &opaque);
            brush->setBlend(gl::BlendFunc::kPremultiplied);
            brush->showDesignatingColor(base);
        } else {
            brush->setBlend(gl::BlendFunc::kErase);
        }
    } else {
        brush->setBlend(gl::BlendFunc::kPremultiplied);
        brush->showDesignatingColor(penColour_);
        if (pen_->effect && penTip_) {
            // brushPoint is in world space, but the sparkle becomes a child of the model. During
            // painting the pen has already moved, so the sparkle appears at the end of the stroke.
            const Vec2 tipInModel = toLocal(brushPoint());
            const Size tipSize = penTip_->bounds().size;
            createBrushEffect(tipInModel, Vec2(tipSize.width, tipSize.height));
            if (pen_->effectSound) KVAudio::sound.play(pen_->effectSound);
        }
    }
    stampStroke(canvas, rect, brush, p1, p2, [this, brush] { onBrushStamp(brush); });
    redrawAfterStroke();
    // Set after the stamping and the redraw, so that paintEnd counts the touch and onStrokePainted
    // finds the layer up to date.
    painted_ = true;
    onStrokePainted();
}
