#include "activities/HairModel.h"

#include "audio/KVAudioController.h"
#include "core/Log.h"
#include "scene/Node.h"
#include "scene/Sprite.h"

using namespace eng;

namespace {
const char* const kTag = "HairModel";
const char* const kWipeSound = "Common:wipe";
const char* const kSpraySound = "Common:spray";
}  // namespace

HairModel* HairModel::create() { return createObject<HairModel>(); }

HairModel::~HairModel() {
    // The brush goes first; the hair canvas is written once per visit, painted or not.
    brush_.reset();
    hairBrushSave();
}

bool HairModel::init() {
    if (!ModelBase::init(false)) return false;
    penColour_ = Color3B(255, 0, 0);
    // Makeup and dressed layers are only shown; the hair is painted here.
    initShownMakeup();
    initHat();
    initClothe();
    initNecklace();
    initEarring();
    initHair(false);
    initHeadWear();
    return true;
}

void HairModel::setPenType(HairPenType type, bool eraser, Color3B colour) {
    const PenStyle* style = hairPenStyle(type);
    if (!style && type != HairPenType_None)
        log::tagged(log::Level::Warn, kTag, "no hair pen of type %d; no pen chosen", type);
    // setPen lets the previous brush go and makes the new one at the pen's scale.
    setPen(style, eraser, colour);
    penType_ = getPenStyle() ? type : HairPenType_None;
    ColorSprite* brush = getBrushSprite();
    if (!brush) return;
    if (eraser) {
        brush->showDesignatingColor(getHairDefaultColor());
        return;
    }
    brush->showDesignatingColor(colour);
    if (type == HairPenType_Spray) brush->bindCurIsMulticolor();
}

void HairModel::onBrushStamp(ColorSprite* brush) {
    if (brush) brush->radomMultiColorWithBind();
}

void HairModel::painting(Vec2 previous, Vec2 current) {
    if (!getPenStyle() || !penBody_) return;
    Node* parent = penBody_->parent();
    const Vec2 at = parent ? parent->toLocal(current) : current;
    if (penEraser_) {
        penBody_->setPosition(at);
        hairColorBrush(previous, current);
        return;
    }
    // The colour lands where the pen's tip (brush) or nozzle (spray) travels.
    const Vec2 from = brushPoint();
    penBody_->setPosition(at);
    hairColorBrush(from, brushPoint());
}

int HairModel::paintEnd() {
    const int type = ModelBase::paintEnd(Vec2(), Vec2());
    KVAudio::sound.stopAll();
    return type;
}

void HairModel::hairColorBrush(Vec2 p1, Vec2 p2) {
    if (!getPenStyle()) return;
    brushStroke(p1, p2);
}

void HairModel::onStrokePainted() {
    ++strokes_;
    if (penType_ == HairPenType_Brush) {
        KVAudio::sound.play(kWipeSound);
        return;
    }
    if (KVAudio::sound.isPlaying(kSpraySound)) return;
    KVAudio::sound.play(penEraser_ ? kWipeSound : kSpraySound);
}
