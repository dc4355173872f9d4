// The hand's four painted layers: polish, pattern and flower on the nails (cut
// to the nail mask of the current shape) and the tattoo on the back of the hand
// (its own alpha is its shape). Each layer paints into off-screen canvases and
// composes them into its display, a render texture child of the hand; the
// canvas that holds the layer's look is written to the writable folder at the
// end of every stroke that painted and read back when the hand is built.
#include <cstdio>

#include "activities/NailHand.h"
#include "audio/KVAudioController.h"
#include "core/Log.h"
#include "model/ColorSprite.h"
#include "model/ModelBase.h"
#include "render/Texture.h"
#include "render/TextureCache.h"
#include "scene/Emitter.h"
#include "scene/RenderTexture.h"

using namespace eng;
using gl::BlendFunc;

namespace {
const char* const kTag = "NailHand";
const char* const kHighlightFile = "nail_highLight.png";
const char* const kFlowerFile = "nail_zjyhua.png";
const char* const kPicFile = "nail_pic_%d.png";
const char* const kTattooFile = "nail_tattoo_%d.png";
const char* const kBrushFile = "comm_brush.png";
const char* const kEraserPen = "pdp_clear.png";
const char* const kWipeSound = "Common:wipe";
const char* const kEffectSound = "Common:019";
// Saved canvas files, by princess.
const char* const kPolishSave = "polishBrush%d.png";
const char* const kPicSave = "picTmp%d.png";
const char* const kFlowerSave = "zjyhuaBrush%d.png";
const char* const kTattooSave = "tattoo%d.png";
// Sizes used when a picture that gives them is missing.
const Size kDefaultNailArea(500, 360);
const Size kDefaultTattooArea(220, 220);
// The pens: body, colour tip (behind the body). Anchor and lean are shared.
struct PenRow {
    const char* body;
    const char* tip;
};
// Rows follow NailPenType less one, because paintStart picks its row with penType_ - 1: polish (1)
// takes row 0 and the tattoo pen (3) takes row 2. A new pen type needs its row in the same place.
const PenRow kPens[] = {
    {"nail_polish_dye.png", "nail_polish_color.png"},
    {"nail_pic_dye.png", "comm_none.png"},
    {"nail_tattoo_dye.png", "comm_none.png"},
};
// The pen's position is this point of its body, so the touch holds the pen here while the paint
// comes out at the tip's position instead.
const Vec2 kPenAnchor(0.5f, 0.1f);
constexpr float kPenRotation = -15;
constexpr int kTipZ = -1;
const Vec2 kFlowerSpread(50, 50);
// The highlight adds gloss wherever paint lies; the flower print and the mask
// keep only what lies on paint.
const BlendFunc kGloss = BlendFunc::kDstAlphaAdd;
const BlendFunc kOnPaint = BlendFunc::kDstAlpha;

Size pixelSize(RenderTexture* rt) { return Size(float(rt->pixelWidth()), float(rt->pixelHeight())); }
}  // namespace

// --- building ------------------------------------------------------------------------------------

void NailHand::drawCentred(Sprite* sprite, Size size, const BlendFunc& blend) {
    // Callers pass pictures that may have failed to load, such as the gloss, and rely on a null
    // one being skipped.
    if (!sprite) return;
    const Vec2 keptPosition = sprite->position();
    const BlendFunc keptBlend = sprite->blend();
    sprite->setPosition(size.width / 2, size.height / 2);
    sprite->setBlend(blend);
    // The identity transform leaves out any place in the scene, so half the size is the middle of
    // the render texture. The draw goes to whichever target is open, so every call must stand
    // between a begin and its end.
    sprite->visit(Affine::identity());
    // Some sources are sprites of a display that is itself a child of the hand. A blend or
    // position left behind here would carry over into their later drawing.
    sprite->setBlend(keptBlend);
    sprite->setPosition(keptPosition);
}

// The hand owns the display as its child, which is why the members keep plain pointers. A null
// result is kept as it is, and the visit and brush methods test for it before they do anything.
RenderTexture* NailHand::makeDisplay(Size size, Vec2 at, int z, const char* what) {
    RenderTexture* display = RenderTexture::create(int(size.width), int(size.height));
    if (!display) {
        log::tagged(log::Level::Error, kTag, "the %s layer (%g x %g) cannot be made; it is not shown", what,
                    size.width, size.height);
        return nullptr;
    }
    display->clear(0, 0, 0, 0);
    display->setPosition(at);
    addChild(display, z);
    return display;
}

// Unlike a display, the canvas is not added to the hand, so the caller has to keep it in a
// Retained member. `at` is in the hand's space, the same point its display gets.
RenderTexture* NailHand::makeCanvas(Size size, Vec2 at, const char* what) {
    RenderTexture* canvas = RenderTexture::create(int(size.width), int(size.height));
    if (!canvas) {
        log::tagged(log::Level::Error, kTag, "the %s canvas cannot be made; nothing can be painted there", what);
        return nullptr;
    }
    canvas->clear(0, 0, 0, 0);
    // Kept apart from the scene; its position only records where its display lies in the world.
    canvas->setPosition(toWorld(at));
    return canvas;
}

// The target is cleared before the saved file is looked up, so each later failure leaves an empty
// layer and not old paint. The picture is drawn at its own size around the centre and is not
// stretched to fit.
bool NailHand::restoreCanvas(RenderTexture* into, ModelChangePoint point, const char* what) {
    if (!into) return false;
    into->clear(0, 0, 0, 0);
    const std::string name = ModelBase::savedFile(point, what);
    if (name.empty()) return false;
    Sprite* picture = ModelBase::loadCanvasPicture(what, name);
    if (!picture) return false;
    into->beginCleared(0, 0, 0, 0);
    drawCentred(picture, pixelSize(into), BlendFunc::kPremultiplied);
    into->end();
    return true;
}

// Must run before initZjyhua and initPic, which size their layers from the nailArea_ set here.
// Only the canvas is restored; the display stays empty until visitPolish composes it.
void NailHand::initPolish() {
    highlight_ = Sprite::create(kHighlightFile);
    if (highlight_) {
        nailArea_ = highlight_->contentSize();
        highlight_->setPosition(nailArea_.width / 2, nailArea_.height / 2);
        highlight_->setBlend(kGloss);
    } else {
        log::tagged(log::Level::Warn, kTag, "the gloss \"%s\" is missing; the nails are painted without it",
                    kHighlightFile);
        nailArea_ = kDefaultNailArea;
    }
    const Vec2 at(kNailX, kNailY);
    polishDisplay_ = makeDisplay(nailArea_, at, kPolishZ, "polish");
    // Without a display there is no canvas either, so the null tests in polishBrush and
    // visitPolish switch the whole layer off.
    polishCanvas_ = polishDisplay_ ? makeCanvas(nailArea_, at, "polish") : nullptr;
    restoreCanvas(polishCanvas_.get(), MCP_NAIL_POLISH_BRUSH, "polish");
}

void NailHand::initZjyhua() {
    flowerImage_ = Sprite::create(kFlowerFile);
    if (flowerImage_) {
        // The flower canvas takes the print's size, which may differ from the nail area of its
        // display. Both share the same centre, so visitZjyhua can lay one over the other without
        // an offset.
        flowerSize_ = flowerImage_->contentSize();
        flowerImage_->setPosition(flowerSize_.width / 2, flowerSize_.height / 2);
        flowerImage_->setBlend(kOnPaint);
    } else {
        log::tagged(log::Level::Warn, kTag, "the flower print \"%s\" is missing; the flower brush shows nothing",
                    kFlowerFile);
        flowerSize_ = nailArea_;
    }
    const Vec2 at(kNailX, kNailY);
    flowerDisplay_ = makeDisplay(nailArea_, at, kFlowerZ, "flower");
    flowerCanvas_ = flowerDisplay_ ? makeCanvas(flowerSize_, at, "flower") : nullptr;
    restoreCanvas(flowerCanvas_.get(), MCP_NAIL_ZJYHUA_BRUSH, "flower");
}

void NailHand::initPic() {
    // The sprite starts without a texture and index 0 stands for no pattern. Until changePicClip
    // gives it a design, strokes only take patterns away.
    picSprite_ = Sprite::create();
    picIdx_ = 0;
    const Vec2 at(kNailX, kNailY);
    picDisplay_ = makeDisplay(nailArea_, at, kPicZ, "pattern");
    if (picDisplay_) {
        // Two canvases with different jobs: the stroke canvas marks where the brush went since the
        // design was chosen, the other gathers the finished patterns. Only the second one is
        // restored and saved.
        picStroke_ = makeCanvas(nailArea_, at, "pattern stroke");
        picCanvas_ = makeCanvas(nailArea_, at, "pattern");
    }
    restoreCanvas(picCanvas_.get(), MCP_NAIL_PIC_BRUSH, "pattern");
}

void NailHand::initTattoo() {
    tattooSprite_ = Sprite::create();
    // The tattoo starts with design 1 already chosen, unlike the pattern, because that picture
    // also gives the layer its size. If it cannot be loaded the index falls back to 0, which means
    // no design.
    tattooIdx_ = 1;
    const std::string first = ModelBase::fileFor(kTattooFile, 1);
    if (Texture* texture = TextureCache::instance().load(first)) {
        ModelBase::showWhole(tattooSprite_.get(), texture);
        tattooArea_ = texture->contentSize();
    } else {
        log::tagged(log::Level::Warn, kTag, "the first tattoo \"%s\" is missing; the tattoo area takes its usual size",
                    first.c_str());
        tattooIdx_ = 0;
        tattooArea_ = kDefaultTattooArea;
    }
    const Vec2 at(kTattooX, kTattooY);
    tattooDisplay_ = makeDisplay(tattooArea_, at, kTattooZ, "tattoo");
    if (tattooDisplay_) {
        tattooStroke_ = makeCanvas(tattooArea_, at, "tattoo stroke");
        tattooScratch_ = makeCanvas(tattooArea_, at, "tattoo scratch");
    }
    // The display itself holds the accumulated tattoo.
    restoreCanvas(tattooDisplay_, MCP_NAIL_TATTOO_BRUSH, "tattoo");
}

// --- composing -----------------------------------------------------------------------------------

void NailHand::visitPolish() {
    if (!polishDisplay_ || !polishCanvas_) return;
    polishDisplay_->beginCleared(0, 0, 0, 0);
    // Without a mask nothing may show: paint is never drawn beyond the nails.
    if (mask_) {
        // The order matters: the mask multiplies the paint down to the nail shape, then the gloss
        // lands on what is left. The canvas itself stays uncut, so after a change of shape another
        // visit is enough to show the same paint in the new outline.
        drawCentred(polishCanvas_->sprite(), nailArea_, BlendFunc::kPremultiplied);
        drawCentred(mask_.get(), nailArea_, BlendFunc::kMultiply);
        drawCentred(highlight_.get(), nailArea_, kGloss);
    }
    polishDisplay_->end();
}

void NailHand::visitZjyhua() {
    if (!flowerDisplay_ || !flowerCanvas_) return;
    flowerDisplay_->beginCleared(0, 0, 0, 0);
    if (mask_) {
        // Each draw is kept by the alpha the one before it left: first the brushed area, then the
        // nail shape inside it, then the flower print inside both. The stamps therefore only say
        // where flowers appear, not how they look.
        drawCentred(flowerCanvas_->sprite(), nailArea_, BlendFunc::kPremultiplied);
        drawCentred(mask_.get(), nailArea_, kOnPaint);
        drawCentred(flowerImage_.get(), nailArea_, kOnPaint);
    }
    flowerDisplay_->end();
}

void NailHand::visitPic() {
    if (!picDisplay_ || !picStroke_ || !picCanvas_) return;
    // 1. The chosen pattern where strokes were made, with gloss.
    picDisplay_->beginCleared(0, 0, 0, 0);
    // With no design chosen this draws nothing, so the display stays empty and step 2 only erases.
    // That is how a pattern is rubbed out.
    drawCentred(picSprite_.get(), nailArea_, BlendFunc::kReplace);
    drawCentred(picStroke_->sprite(), nailArea_, BlendFunc::kKeepWhereOpaque);
    drawCentred(highlight_.get(), nailArea_, kGloss);
    picDisplay_->end();
    // 2. Into the accumulated patterns: the stroked area takes the fresh pattern.
    picCanvas_->begin();
    // The old pattern has to go before the new one is laid down, or it would show through wherever
    // the new design is transparent. The stroke canvas is not emptied afterwards, so each visit
    // applies the design again to everything brushed since it was chosen.
    drawCentred(picStroke_->sprite(), nailArea_, BlendFunc::kErase);
    drawCentred(picDisplay_->sprite(), nailArea_, BlendFunc::kPremultiplied);
    picCanvas_->end();
    // 3. The accumulated patterns inside the nail shapes.
    picDisplay_->beginCleared(0, 0, 0, 0);
    if (mask_) {
        // The display served as scratch space in step 1 and is reused for the result, so step 2
        // must have copied it first. The mask goes in ahead of the patterns because they are kept
        // by its alpha.
        drawCentred(mask_.get(), nailArea_, BlendFunc::kReplace);
        drawCentred(picCanvas_->sprite(), nailArea_, kOnPaint);
    }
    picDisplay_->end();
}

void NailHand::visitTattoo() {
    if (!tattooDisplay_ || !tattooStroke_ || !tattooScratch_) return;
    // The fresh tattoo is composed in a separate scratch canvas, because the display holds the
    // earlier tattoos and cannot be wiped for it as the pattern display is.
    tattooScratch_->beginCleared(0, 0, 0, 0);
    drawCentred(tattooSprite_.get(), tattooArea_, BlendFunc::kReplace);
    drawCentred(tattooStroke_->sprite(), tattooArea_, BlendFunc::kKeepWhereOpaque);
    tattooScratch_->end();
    // Opened without clearing: this texture is the only place the earlier tattoos are kept. As
    // with the pattern, the stroked area is erased before the new design goes in.
    tattooDisplay_->begin();
    drawCentred(tattooStroke_->sprite(), tattooArea_, BlendFunc::kErase);
    drawCentred(tattooScratch_->sprite(), tattooArea_, BlendFunc::kPremultiplied);
    tattooDisplay_->end();
}

// --- designs -------------------------------------------------------------------------------------

namespace {
// Gives a design sprite design i of a pattern (below 1: nothing); false when refused.
bool showDesign(Sprite* sprite, const char* pattern, int index, const char* what) {
    if (!sprite) return false;
    // No design is a valid choice and not a refusal, so it returns true and the caller goes on to
    // store the index.
    if (index < 1) {
        sprite->setTexture(nullptr);
        sprite->setTextureRegion(Rect());
        return true;
    }
    // The picture is loaded before the sprite is touched, so a refused design leaves the previous
    // one in use.
    Texture* texture = ModelBase::loadLayerPicture(what, pattern, index);
    if (!texture) return false;
    ModelBase::showWhole(sprite, texture);
    return true;
}
}  // namespace

bool NailHand::changePicClip(int index) {
    // Indexes below 1 skip the check against the configuration, since they mean no pattern. Both
    // refusals return before picIdx_ and the stroke canvas change, so index, sprite and strokes
    // keep matching each other.
    if (index >= 1 && !offered(kPicTool, index, "pattern")) return false;
    if (!showDesign(picSprite_.get(), kPicFile, index, "pattern")) return false;
    picIdx_ = index;
    // Strokes made with the new choice never re-apply an old one.
    if (picStroke_) picStroke_->clear(0, 0, 0, 0);
    return true;
}

bool NailHand::changeTattooClip(int index) {
    if (index >= 1 && !offered(kTattooTool, index, "tattoo")) return false;
    if (!showDesign(tattooSprite_.get(), kTattooFile, index, "tattoo")) return false;
    tattooIdx_ = index;
    // Without this, the area brushed with design 2 would turn into design 3 at the first stroke
    // after switching, because visitTattoo applies the current design to the whole stroke canvas.
    if (tattooStroke_) tattooStroke_->clear(0, 0, 0, 0);
    return true;
}

// --- pens ----------------------------------------------------------------------------------------

void NailHand::setPenType(NailPenType type, bool eraser, Color3B colour) {
    removePaintPen();
    // paintStart uses the type as an index into kPens, so a value outside the enum must not get
    // past this point.
    if (type < NailPenType_None || type > NailPenType_Tattoo) {
        log::tagged(log::Level::Warn, kTag, "no nail pen of type %d; no pen chosen", int(type));
        type = NailPenType_None;
    }
    penType_ = type;
    eraser_ = eraser;
    penColour_ = colour;
}

Vec2 NailHand::penStrokePoint() const {
    if (!pen_) return Vec2();
    // The tip's position is taken through the pen's own transform, so the pen's lean is included.
    // The eraser and a pen without a tip paint at the pen's own position, which is in its parent's
    // space.
    if (!eraser_ && penTip_) return pen_->toWorld(penTip_->position());
    return pen_->parent() ? pen_->parent()->toWorld(pen_->position()) : pen_->position();
}

void NailHand::paintStart(Node* parent, int z, Vec2 location) {
    // Removing the pen first keeps a second start without a paintEnd from leaving an extra pen in
    // the scene. The flag is reset as well, because paintEnd saves only when it was set during
    // this stroke.
    removePaintPen();
    painted_ = false;
    if (penType_ == NailPenType_None || !parent) return;
    const Vec2 at = parent->toLocal(location);
    Sprite* pen = nullptr;
    if (eraser_) {
        pen = Sprite::create(kEraserPen);
        if (!pen) {
            log::tagged(log::Level::Error, kTag, "the eraser \"%s\" cannot be loaded; no pen shown", kEraserPen);
            return;
        }
    } else {
        const PenRow& row = kPens[penType_ - 1];
        pen = Sprite::create(row.body);
        if (!pen) {
            log::tagged(log::Level::Error, kTag, "pen %d: \"%s\" cannot be loaded; no pen shown", int(penType_),
                        row.body);
            return;
        }
        pen->setAnchor(kPenAnchor);
        Sprite* tip = nullptr;
        if (penType_ == NailPenType_Polish) {
            if (ColorSprite* coloured = ColorSprite::create(row.tip)) {
                coloured->showDesignatingColor(penColour_);
                tip = coloured;
            }
        } else {
            tip = Sprite::create(row.tip);
        }
        if (tip) {
            const Size body = pen->contentSize();
            // Puts the tip in the middle of the body's width and half its own height below the
            // body's full height: a body of 60 by 200 with a tip 20 high gives (30, 190).
            tip->setPosition(body.width / 2, body.height - tip->bounds().size.height / 2);
            pen->addChild(tip, kTipZ);
            penTip_ = tip;
        } else {
            log::tagged(log::Level::Warn, kTag, "pen %d: no tip \"%s\"; the pen's foot paints", int(penType_),
                        row.tip);
        }
        pen->setRotation(kPenRotation);
    }
    pen->setPosition(at);
    parent->addChild(pen, z);
    pen_ = pen;
    // The extra hold keeps pen_ valid even if the parent drops its children in the middle of a
    // stroke.
    penKeep_ = pen;
    // A touch that does not move still paints one dab.
    const Vec2 p = penStrokePoint();
    // The one-unit offset on both axes makes the segment about 1.41 long. strokeReaches refuses
    // lengths up to 1, so a segment from p to itself would paint nothing.
    penStroke(p + Vec2(1, 1), p);
}

void NailHand::painting(Vec2 previous, Vec2 current) {
    if (!pen_) return;
    Node* parent = pen_->parent();
    const Vec2 at = parent ? parent->toLocal(current) : current;
    // The eraser has no tip, so the touch points themselves are the stroke.
    if (eraser_) {
        pen_->setPosition(at);
        penStroke(previous, current);
        return;
    }
    // The start must be read before the pen moves. Both ends come from the tip's place, not from
    // the touch points, so each segment begins where the last one ended.
    const Vec2 a = penStrokePoint();
    pen_->setPosition(at);
    penStroke(a, penStrokePoint());
}

int NailHand::paintEnd(Vec2, Vec2) {
    // The type is returned for a stroke that painted whether or not the save succeeds. Flower
    // strokes have their own flag and are not saved here; zjyhuaBrushSave does that.
    const int type = painted_ ? int(penType_) : 0;
    switch (type) {
        case NailPenType_Polish: polishBrushSave(); break;
        case NailPenType_Pic: picBrushSave(); break;
        case NailPenType_Tattoo: tattooBrushSave(); break;
        default: break;
    }
    removePaintPen();
    return type;
}

void NailHand::removePaintPen() {
    // penKeep_ is released last, so the pen outlives its removal from the parent and no pointer to
    // it remains once it can be destroyed.
    if (pen_) pen_->removeFromParent();
    pen_ = nullptr;
    penTip_ = nullptr;
    penKeep_.reset();
}

void NailHand::penStroke(Vec2 p1, Vec2 p2) {
    switch (penType_) {
        case NailPenType_Polish: polishBrush(p1, p2); break;
        case NailPenType_Pic: picBrush(p1, p2); break;
        case NailPenType_Tattoo: tattooBrush(p1, p2); break;
        default: break;
    }
}

void NailHand::createBrushEffect(Vec2 point, Vec2 spread) {
    KVAudio::sound.play(kEffectSound);
    ModelBase::restartBrushEffect(this, brushEffect_, point, spread);
}

// --- strokes -------------------------------------------------------------------------------------

Vec2 NailHand::canvasWorldCentre(RenderTexture* display) const {
    // Worked out from the display for each stroke, so the strokes follow the hand if it has moved
    // since the canvases were made.
    return display ? toWorld(display->position()) : Vec2();
}

bool NailHand::strokeInto(RenderTexture* target, Vec2 centreWorld, Size size, Sprite* stamp, Vec2 p1, Vec2 p2) {
    // The layer's rectangle in world space, built around its centre: centre (300, 400) with a size
    // of 220 by 220 starts at (190, 290). True means at least one stamp was placed.
    const Rect rect(centreWorld.x - size.width / 2, centreWorld.y - size.height / 2, size.width, size.height);
    return ModelBase::stampStroke(target, rect, stamp, p1, p2) > 0;
}

namespace {
// Whether a stroke from p1 to p2 reaches a layer whose world centre and size are given.
bool strokeReaches(Vec2 centre, Size size, Vec2 p1, Vec2 p2) {
    // Very short moves are dropped, and at least one end has to lie inside the layer. The brushes
    // ask this before any sound or sparkle, so a stroke beside the layer stays silent.
    if (p1.distance(p2) <= 1) return false;
    const Rect rect(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
    return rect.contains(p1) || rect.contains(p2);
}
}  // namespace

void NailHand::polishBrush(Vec2 p1, Vec2 p2) {
    if (!polishCanvas_ || !polishDisplay_) return;
    const Vec2 centre = canvasWorldCentre(polishDisplay_);
    if (!strokeReaches(centre, nailArea_, p1, p2)) return;
    if (!colourStamp_) {
        colourStamp_ = ColorSprite::create(kBrushFile);
        if (!colourStamp_) {
            log::tagged(log::Level::Error, kTag, "the brush \"%s\" cannot be loaded; nothing painted", kBrushFile);
            return;
        }
    }
    ColorSprite* stamp = colourStamp_.get();
    // One stamp serves both the colour and the eraser, so its blend is set on each stroke;
    // otherwise the colour would go on erasing after the eraser was used.
    if (eraser_) {
        stamp->setBlend(BlendFunc::kErase);
        KVAudio::sound.play(kWipeSound);
    } else {
        stamp->setBlend(BlendFunc::kPremultiplied);
        stamp->showDesignatingColor(penColour_);
        sparkleAtPenTip();
    }
    // When no stamp landed, the display is not redrawn and painted_ stays as it was, so such a
    // stroke alone does not cause a save.
    if (!strokeInto(polishCanvas_.get(), centre, nailArea_, stamp, p1, p2)) return;
    visitPolish();
    painted_ = true;
}

namespace {
Sprite* plainStamp(Retained<Sprite>& keep) {
    if (!keep) {
        // Made on first use and then shared by the pattern, tattoo and flower brushes. After a
        // failed load the holder stays empty, so the next stroke tries again.
        keep = Sprite::create(kBrushFile);
        if (!keep) log::tagged(log::Level::Error, kTag, "the brush \"%s\" cannot be loaded; nothing painted", kBrushFile);
    }
    return keep.get();
}
}  // namespace

void NailHand::sparkleAtPenTip() {
    // Without a tip the spread is zero. The stroke point is in world space and is converted
    // because the effect belongs to the hand.
    const Size tipSize = penTip_ ? penTip_->bounds().size : Size();
    createBrushEffect(toLocal(penStrokePoint()), Vec2(tipSize.width, tipSize.height));
}

bool NailHand::plainBrush(RenderTexture* target, RenderTexture* display, Size area, Vec2 p1, Vec2 p2) {
    if (!target || !display) return false;
    const Vec2 centre = canvasWorldCentre(display);
    if (!strokeReaches(centre, area, p1, p2)) return false;
    Sprite* stamp = plainStamp(plainStamp_);
    if (!stamp) return false;
    // For these layers the eraser flag changes only the feedback; the stamps are the same. What
    // gets erased depends on the design: with index 0 chosen, the visit that follows removes the
    // stroked area and adds nothing.
    if (eraser_) KVAudio::sound.play(kWipeSound);
    else sparkleAtPenTip();
    return strokeInto(target, centre, area, stamp, p1, p2);
}

void NailHand::picBrush(Vec2 p1, Vec2 p2) {
    // The stamps only mark the area in the stroke canvas; the pattern itself appears when visitPic
    // composes it.
    if (!plainBrush(picStroke_.get(), picDisplay_, nailArea_, p1, p2)) return;
    visitPic();
    painted_ = true;
}

void NailHand::tattooBrush(Vec2 p1, Vec2 p2) {
    if (!plainBrush(tattooStroke_.get(), tattooDisplay_, tattooArea_, p1, p2)) return;
    visitTattoo();
    painted_ = true;
}

void NailHand::zjyhuaBrush(Vec2 p1, Vec2 p2) {
    if (!flowerCanvas_ || !flowerDisplay_) return;
    // Reach and stamping use the flower canvas's own size, not the nail area, so they agree with
    // the texture being painted.
    const Vec2 centre = canvasWorldCentre(flowerDisplay_);
    if (!strokeReaches(centre, flowerSize_, p1, p2)) return;
    Sprite* stamp = plainStamp(plainStamp_);
    if (!stamp) return;
    createBrushEffect(toLocal(p2), kFlowerSpread);
    if (!strokeInto(flowerCanvas_.get(), centre, flowerSize_, stamp, p1, p2)) return;
    visitZjyhua();
    // Kept apart from painted_ because this brush is not one of the pen types and penStroke does
    // not call it. The caller ends its strokes with zjyhuaBrushSave.
    flowerPainted_ = true;
}

// --- saving --------------------------------------------------------------------------------------

bool NailHand::saveLayer(RenderTexture* canvas, const char* pattern, ModelChangePoint point, const char* what) {
    // The princess's index goes into the file name, so each has her own files: index 2 saves her
    // patterns as picTmp2.png.
    return ModelBase::saveCanvasFile(canvas, ModelBase::fileFor(pattern, modelIdx_), point, what);
}

bool NailHand::polishBrushSave() {
    // The canvas is saved and not the display, so the paint outside the current nail shape
    // survives and can show again under another shape.
    return saveLayer(polishCanvas_.get(), kPolishSave, MCP_NAIL_POLISH_BRUSH, "polish");
}
bool NailHand::picBrushSave() { return saveLayer(picCanvas_.get(), kPicSave, MCP_NAIL_PIC_BRUSH, "pattern"); }
// The tattoo saves its display, since that is where its look accumulates; the scratch and stroke
// canvases hold only the current design's work.
bool NailHand::tattooBrushSave() { return saveLayer(tattooDisplay_, kTattooSave, MCP_NAIL_TATTOO_BRUSH, "tattoo"); }

bool NailHand::zjyhuaBrushSave() {
    if (!flowerPainted_) return false;
    // Cleared before the save and whatever its outcome, so another call without new flower strokes
    // returns false and writes nothing.
    flowerPainted_ = false;
    return saveLayer(flowerCanvas_.get(), kFlowerSave, MCP_NAIL_ZJYHUA_BRUSH, "flower");
}
