/*
 * Builds one wing out of two paintable halves under a line art sprite, and keeps its paint and
 * stickers in step with the saved look. Paint for a half goes onto an opaque canvas,
 * createWingBrush cuts that canvas to the mask's shape into an output texture, and a sprite shows
 * the output. Stickers are children of the line art, so they follow its flapping and go when it
 * goes. Choosing a wing runs through changeWing, which tears the old parts down and rebuilds them
 * from the saved or given look. A rival's wing is made by initForRan from tinted pictures and has
 * no canvases, so strokes do nothing to it. Painting needs setPenType first, then paintStart,
 * painting and paintEnd, which saves the canvas if anything was painted.
 */
#include "activities/DesignWing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "actions/Actions.h"
#include "audio/KVAudioController.h"
#include "core/Director.h"
#include "core/Log.h"
#include "model/ColorSprite.h"
#include "panels/TrimSprite.h"
#include "platform/GameUtils.h"
#include "render/GL.h"
#include "scene/Emitter.h"
#include "scene/RenderTexture.h"
#include "state/DataCenterHander.h"

using namespace eng;

// Fills an unpainted canvas and is also what the eraser paints with, so an erased area looks the
// same as one that was not painted.
const Color3B DesignWing::kDefaultColour(174, 170, 255);

namespace {

const char* const kTag = DesignWing::kLogTag;
const char* const kChangeEffect = "proSwitch.plist";
const char* const kEraseSound = "Common:wipe";
const char* const kBrushSound = "Common:019";
const char* const kStickerPattern = "dn_sp_%d.png";

// Rounds to the nearest whole pixel but gives at least 1, so a tiny picture still gets a texture:
// 120.4 becomes 120 and 0.3 becomes 1.
int pixels(float units) { return std::max(1, static_cast<int>(std::lround(units))); }

// The pattern must hold exactly one %d. A name longer than 63 characters would be cut off.
std::string fileFor(const char* pattern, int a) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, a);
    return name;
}

std::string halfFile(int wing, int half) {
    char name[64];
    std::snprintf(name, sizeof name, "dn_wing_%d_%d.png", wing, half - 1);
    return name;
}

// 0 is valid and means no wing; real wings start at 1.
bool validWing(int wing) { return wing >= 0 && wing <= DesignWing::kMaxWing; }

// The saved wing index of the entered princess: 0 when missing, damaged or out of range.
int savedWingIndex() {
    int wing = 0;
    if (!ModelBase::savedInt(MCP_WING, "wing", &wing)) return 0;
    if (!validWing(wing)) {
        log::tagged(log::Level::Warn, kTag, "saved wing %d is outside 0 to %d; no wing is shown", wing,
                    DesignWing::kMaxWing);
        return 0;
    }
    return wing;
}

// Null stands for no wing, nothing saved or a value of the wrong type; the last is logged, and
// callers treat all three as no stickers.
Array* savedStickersOf(int wing) {
    if (wing < 1) return nullptr;
    Object* saved = DataCenterHander::getModelChange(wingTrimPoint(wing));
    if (!saved) return nullptr;
    Array* list = as<Array>(saved);
    if (!list) {
        log::tagged(log::Level::Warn, kTag, "saved stickers of wing %d (point %d) are not a list; none restored", wing,
                    wingTrimPoint(wing));
    }
    return list;
}

// Narrows the wing across its width and widens it again, so one beat lasts twice kFlapSeconds. The
// height stays at 1.
Action* flap() {
    return act::forever(act::sequence({act::scaleTo(DesignWing::kFlapSeconds, DesignWing::kFlapScaleX, 1.0f),
                                       act::scaleTo(DesignWing::kFlapSeconds, 1.0f, 1.0f)}));
}

}  // namespace

// --- creation --------------------------------------------------------------------------------------

DesignWing::Look DesignWing::savedLook() {
    // Collects the entered princess's wing without building anything. Pens 1 and 2 fill canvas[0]
    // and canvas[1]; with no wing the look is returned before any save point is worked out.
    Look look;
    look.wing = savedWingIndex();
    if (look.wing < 1) return look;
    for (int pen = 1; pen <= 2; ++pen)
        look.canvas[pen - 1] = ModelBase::savedFile(wingBrushPoint(look.wing, pen), "wing");
    look.stickers = savedStickersOf(look.wing);
    return look;
}

// The new object's first reference is handed to the autorelease pool, so the caller must retain
// the wing or add it to a parent to keep it.
DesignWing* DesignWing::create(bool save) {
    auto* wing = new DesignWing();
    if (wing->init(save)) {
        wing->autorelease();
        return wing;
    }
    wing->release();
    return nullptr;
}

// Passes save as false, so building a wing from a given look does not write its index to the saved
// state.
DesignWing* DesignWing::createWithLook(int modelIdx, const Look& look) {
    auto* wing = new DesignWing();
    if (wing->initWithLook(modelIdx, look, false)) {
        wing->autorelease();
        return wing;
    }
    wing->release();
    return nullptr;
}

DesignWing* DesignWing::create(Color3B colour1, Color3B colour2, int wing) {
    auto* made = new DesignWing();
    if (made->initForRan(colour1, colour2, wing)) {
        made->autorelease();
        return made;
    }
    made->release();
    return nullptr;
}

DesignWing::DesignWing() = default;

// The pen's image hangs on the node given to paintStart, not on the wing, so it would stay on
// screen if the wing went away in mid-stroke.
DesignWing::~DesignWing() { removePaintPen(); }

bool DesignWing::init(bool save) {
    if (!Sprite::init()) return false;
    modelIdx_ = std::max(0, DataCenterHander::getEnterModelIdx());
    // Makes savedCanvas and savedStickers read the saved state instead of look_.
    ownLook_ = false;
    changeWing(savedWingIndex(), save, true);
    return true;
}

bool DesignWing::initWithLook(int modelIdx, const Look& look, bool save) {
    if (!Sprite::init()) return false;
    modelIdx_ = modelIdx;
    // The whole look is kept, because it is needed again if the wing is changed and later changed
    // back to look_.wing. Other wings take their paint and stickers from the saved state.
    look_ = look;
    ownLook_ = true;
    int wing = look.wing;
    if (!validWing(wing)) {
        log::tagged(log::Level::Warn, kTag, "wing %d is outside 0 to %d; no wing is shown", wing, kMaxWing);
        wing = 0;
    }
    changeWing(wing, save, true);
    return true;
}

// Sets the parts up directly rather than through changeWing, which would restore the player's
// paint and stickers. A half without a picture is left out and the rest is still shown.
bool DesignWing::initForRan(Color3B colour1, Color3B colour2, int wing) {
    if (!Sprite::init()) return false;
    if (!validWing(wing)) {
        log::tagged(log::Level::Warn, kTag, "rival wing %d is outside 0 to %d; no wing is shown", wing, kMaxWing);
        wing = 0;
    }
    wingIdx_ = wing;
    if (wing < 1) return true;
    const Color3B colours[2] = {colour1, colour2};
    for (int half = 1; half <= 2; ++half) {
        ColorSprite* tinted = ColorSprite::create(halfFile(wing, half).c_str());
        if (!tinted) {
            log::tagged(log::Level::Error, kTag, "rival wing %d has no picture \"%s\"; the half is left out", wing,
                        halfFile(wing, half).c_str());
            continue;
        }
        tinted->showDesignatingColor(colours[half - 1]);
        tinted->setPosition(0, 0);
        addChild(tinted, half == 1 ? kHalf1Z : kHalf2Z);
        (half == 1 ? display1_ : display2_) = tinted;
    }
    // The line art must exist before the flap starts, since createWingAnimating moves just the
    // parts present at that moment.
    initWingGG();
    createWingAnimating();
    setCurPosition();
    return true;
}

// --- choosing a wing -------------------------------------------------------------------------------

void DesignWing::changeWing(int wing, bool save, bool quiet) {
    if (!validWing(wing)) {
        log::tagged(log::Level::Warn, kTag, "wing %d is outside 0 to %d; refused", wing, kMaxWing);
        return;
    }
    // Choosing the worn wing again does nothing: no rebuild, no save and no sparkle.
    if (wing == wingIdx_) return;
    // Tries the line art before anything is torn down, so a wing that cannot be shown leaves the
    // present one whole.
    if (wing > 0 && !Sprite::create(fileFor("dn_wing_gg_%d.png", wing))) {
        log::tagged(log::Level::Error, kTag, "wing %d has no line art \"%s\"; refused", wing,
                    fileFor("dn_wing_gg_%d.png", wing).c_str());
        return;
    }
    // Set before the rebuild, because the steps below take their file names, save points and place
    // from wingIdx_.
    wingIdx_ = wing;
    removeAllElement();
    if (wing > 0) {
        initWingBrush1();
        initWingBrush2();
        initWingGG();
        createWingAnimating();
        setCurPosition();
        // Comes after initWingGG because stickers are attached to the line art; without it each
        // one would be refused.
        initApplique();
    }
    if (save) ModelBase::saveInt(MCP_WING, wing);
    if (!quiet && wing >= 1) createNormalEffect(Vec2(0, 0), Vec2(0, 0));
}

// Clears the screen parts but not the saved data, so going back to a wing can restore its paint
// and stickers. Removing the line art takes the stickers and the hint with it, which is why
// aleTip_ is just set to null.
void DesignWing::removeAllElement() {
    for (Half& h : halves_) h = Half();
    for (Sprite** display : {&display1_, &display2_}) {
        if (*display) (*display)->removeFromParent();
        *display = nullptr;
    }
    if (lineArt_) lineArt_->removeFromParent();
    lineArt_ = nullptr;
    aleTip_ = nullptr;
    appliques_.reset();
}

// Before the wing has a parent, its own position is taken as the world position.
Vec2 DesignWing::originInWorld() const { return parent() ? parent()->toWorld(position()) : position(); }

// Makes the mask, output, canvas and shown sprite of one half. The Half is filled in at the very
// end, so a failure leaves it empty, and restoring, composing and painting then skip it by their
// null checks.
bool DesignWing::buildHalf(int half) {
    Half& h = halves_[half - 1];
    h = Half();
    Sprite*& display = half == 1 ? display1_ : display2_;
    if (display) display->removeFromParent();
    display = nullptr;

    const std::string file = halfFile(wingIdx_, half);
    Sprite* mask = Sprite::create(file);
    if (!mask) {
        log::tagged(log::Level::Error, kTag, "wing %d: the half \"%s\" cannot be loaded; it is left out", wingIdx_,
                    file.c_str());
        return false;
    }
    const Rect box = mask->bounds();
    // Centres the mask in the texture so its lower left corner falls on 0,0: a mask of 200 by 300
    // goes to (100, 150).
    mask->setPosition(box.size.width / 2, box.size.height / 2);
    RenderTexture* output = RenderTexture::create(pixels(box.size.width), pixels(box.size.height));
    // Sized from the output's own pixels rather than from the mask again, so that paint and shape
    // match pixel for pixel.
    RenderTexture* canvas = output ? RenderTexture::create(output->pixelWidth(), output->pixelHeight()) : nullptr;
    Sprite* shown = output ? Sprite::createWithTexture(output->texture()) : nullptr;
    if (!output || !canvas || !shown) {
        log::tagged(log::Level::Error, kTag, "wing %d: no render texture for half %d; it is left out", wingIdx_, half);
        return false;
    }
    output->setPosition(0, 0);
    // The texture stores its bottom row first.
    shown->setFlipV(true);
    // The composed colours are already multiplied by the mask's alpha; ordinary blending would
    // apply it twice and darken the soft edges.
    shown->setBlend(gl::BlendFunc::kPremultiplied);
    shown->setPosition(0, 0);
    addChild(shown, half == 1 ? kHalf1Z : kHalf2Z);
    display = shown;
    // The canvas is not a child of the wing and does not follow it, so its world position is set
    // by hand here and again in moveForPainting.
    canvas->setPosition(originInWorld());
    h.mask = mask;
    h.output = output;
    h.canvas = canvas;
    return true;
}

// Builds the half without restoring its paint, unlike initWingBrush1, so the output has no picture
// until createWingBrush runs.
void DesignWing::initWingTop() { buildHalf(1); }
void DesignWing::initWingBot() { buildHalf(2); }

// A look given at creation counts only while its own wing is shown. An empty name means no saved
// paint.
std::string DesignWing::savedCanvas(int pen) const {
    if (ownLook_ && wingIdx_ == look_.wing) return look_.canvas[pen - 1];
    return ModelBase::savedFile(calSelectWing(WingPenType(pen)), "wing");
}

Array* DesignWing::savedStickers() const {
    if (ownLook_ && wingIdx_ == look_.wing) return look_.stickers.get();
    return savedStickersOf(wingIdx_);
}

// Puts saved paint back on the canvas and composes it for show. A missing or unreadable picture
// leaves the plain default colour.
void DesignWing::restoreHalf(int half) {
    Half& h = halves_[half - 1];
    if (!h.canvas) return;
    const Color3B c = kDefaultColour;
    const std::string file = savedCanvas(half);
    Sprite* picture = file.empty() ? nullptr : ModelBase::loadCanvasPicture("wing", file);
    // Filled opaque before the picture is drawn, so any see-through part of the picture shows the
    // default colour, here about (0.68, 0.67, 1).
    h.canvas->beginCleared(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1);
    if (picture) {
        const Rect box = h.mask->bounds();
        picture->setPosition(box.size.width / 2, box.size.height / 2);
        picture->visit(Affine::identity());
    }
    h.canvas->end();
    // The canvas itself is not on screen; without this step the half would stay blank until the
    // first stroke.
    createWingBrush(h.canvas->sprite(), h.output.get(), h.mask.get());
}

void DesignWing::initWingBrush1() {
    if (buildHalf(1)) restoreHalf(1);
}

void DesignWing::initWingBrush2() {
    if (buildHalf(2)) restoreHalf(2);
}

// If the picture fails to load, lineArt_ stays null; stickers are then refused, hit tests answer
// false and wingSize is zero.
void DesignWing::initWingGG() {
    if (lineArt_) lineArt_->removeFromParent();
    lineArt_ = nullptr;
    const std::string file = fileFor("dn_wing_gg_%d.png", wingIdx_);
    Sprite* line = Sprite::create(file);
    if (!line) {
        log::tagged(log::Level::Error, kTag, "wing %d: the line art \"%s\" cannot be loaded", wingIdx_, file.c_str());
        return;
    }
    line->setPosition(0, 0);
    addChild(line, kLineArtZ);
    lineArt_ = line;
}

// Redraws the whole output from the canvas and the mask. The canvas's own sprite is borrowed for
// this, so its position and blend are put back at the end.
void DesignWing::createWingBrush(Sprite* canvasSprite, RenderTexture* output, Sprite* mask) {
    if (!canvasSprite || !output || !mask) return;
    const Vec2 kept = canvasSprite->position();
    const gl::BlendFunc keptBlend = canvasSprite->blend();
    const Rect box = mask->bounds();
    canvasSprite->setPosition(box.size.width / 2, box.size.height / 2);
    // The canvas's colours at the mask's alpha: the half's shape, the player's paint.
    canvasSprite->setBlend(gl::BlendFunc::kDstAlphaOver);
    output->beginCleared(0, 0, 0, 0);
    // The mask must be drawn first, because the canvas's blend works from the alpha the mask has
    // left in the output.
    mask->visit(Affine::identity());
    canvasSprite->visit(Affine::identity());
    output->end();
    canvasSprite->setPosition(kept);
    canvasSprite->setBlend(keptBlend);
}

ModelChangePoint DesignWing::calSelectWing(WingPenType pen) const { return wingBrushPoint(wingIdx_, int(pen)); }

// One name for each princess and save point, so a later save of the same half reuses it: princess
// 2 and point 310 give wingBrush_2_310.png.
std::string DesignWing::canvasFileName(int modelIdx, ModelChangePoint point) {
    char name[64];
    std::snprintf(name, sizeof name, "wingBrush_%d_%d.png", modelIdx, point);
    return name;
}

// The canvas is picked by the current pen but the file by the point, so both must mean the same
// half. What is saved is the unmasked canvas, from which restoreHalf can compose again.
bool DesignWing::wingBrushSave(ModelChangePoint point) {
    const int half = int(getPenType());
    RenderTexture* canvas = getCanvas(half);
    if (!canvas) {
        log::tagged(log::Level::Warn, kTag, "no canvas of pen %d to save", half);
        return false;
    }
    return ModelBase::saveCanvasFile(canvas, canvasFileName(modelIdx_, point), point, "wing");
}

// Null for a half other than 1 or 2, for a half that failed to build and for a rival's wing.
RenderTexture* DesignWing::getCanvas(int half) const {
    return half == 1 || half == 2 ? halves_[half - 1].canvas.get() : nullptr;
}
RenderTexture* DesignWing::getOutput(int half) const {
    return half == 1 || half == 2 ? halves_[half - 1].output.get() : nullptr;
}
Sprite* DesignWing::getMask(int half) const { return half == 1 || half == 2 ? halves_[half - 1].mask.get() : nullptr; }

// --- placing and flapping ------------------------------------------------------------------------------

Vec2 DesignWing::wingPosition(int wing) {
    switch (wing) {
        case 7: return Vec2(172, 461);
        case 10: return Vec2(172, 371);
        case 14: return Vec2(172, 451);
        case 15: return Vec2(172, 361);
        case 16: return Vec2(172, 501);
        default: return Vec2(172, 541);
    }
}

void DesignWing::setCurPosition() {
    if (wingIdx_ < 1 || wingIdx_ > kMaxWing) return;
    setPosition(wingPosition(wingIdx_));
}

// Stopping first and resetting the scale keeps a second call from running two flaps at once or
// starting from a half-narrowed wing. Starting all parts together keeps them in step.
void DesignWing::createWingAnimating() {
    for (Node* n : {static_cast<Node*>(display1_), static_cast<Node*>(display2_), static_cast<Node*>(lineArt_)}) {
        if (!n) continue;
        n->stopActions();
        n->setScale(1);
        n->run(flap());
    }
}

// Makes the wing ready for painting: its parts return to scale 1 so they line up with the strokes,
// and it moves to the visible centre. Call it once the wing has its new parent, because the centre
// is converted to that parent's space.
void DesignWing::stopWingAnimating() {
    Director& d = Director::instance();
    const Vec2 centre = d.visibleOrigin() + Vec2(d.visibleSize().width / 2, d.visibleSize().height / 2);
    for (Node* n : {static_cast<Node*>(display1_), static_cast<Node*>(display2_), static_cast<Node*>(lineArt_)}) {
        if (!n) continue;
        n->stopActions();
        n->setScale(1);
    }
    moveForPainting(centre);
}

void DesignWing::moveForPainting(Vec2 world) {
    setPosition(parent() ? parent()->toLocal(world) : world);
    for (Half& h : halves_)
        if (h.canvas) h.canvas->setPosition(originInWorld());
}

Size DesignWing::wingSize() const { return lineArt_ ? lineArt_->contentSize() : Size(); }

// Looking at the line art is enough, since the flap is started and stopped on all the parts
// together.
bool DesignWing::isFlapping() const { return lineArt_ && lineArt_->actionCount() > 0; }

// --- stickers ------------------------------------------------------------------------------------------

Vec2 DesignWing::defaultAppliquePosition(int wing) {
    static const Vec2 kSpots[kMaxWing] = {
        {243, 159}, {161, 204}, {251, 77},  {237, 199}, {166, 140}, {218, 297}, {217, 382}, {180, 265},
        {172, 262}, {121, 455}, {105, 243}, {173, 224}, {217, 164}, {176, 304}, {177, 496}, {197, 226},
    };
    if (wing < 1 || wing > kMaxWing) return Vec2(0, 0);
    return kSpots[wing - 1];
}

// With save true this is the player's own addition, which is stored and gets the sparkle; with
// save false a saved sticker is being restored. The point is in the line art's space, and
// kNoPosition picks the wing's own spot.
TrimSprite* DesignWing::addApplique(int index, bool save, Vec2 point) {
    if (!lineArt_) {
        log::tagged(log::Level::Warn, kTag, "sticker %d: no wing to put it on", index);
        return nullptr;
    }
    if (point == kNoPosition) point = defaultAppliquePosition(wingIdx_);
    TrimSprite* sticker = TrimSprite::create(kStickerPattern, index);
    if (!sticker) {
        log::tagged(log::Level::Error, kTag, "sticker %d has no picture; not added", index);
        return nullptr;
    }
    sticker->setTag(kAppliqueTag);
    sticker->setPosition(point);
    lineArt_->addChild(sticker, kAppliqueZ);
    // The list is made with the first sticker and stays even if it is emptied later, so a wing
    // with restored stickers does not show the hint.
    if (!appliques_) {
        appliques_ = Array::create(kMaxAppliques);
        // Only the first sticker the player adds to this wing shows the hint.
        if (save) addAleTouchTip(point);
    }
    // Makes room before adding: if the limit were 10, the eleventh sticker would push out the one
    // at index 0, the oldest.
    if (appliques_->count() > size_t(kMaxAppliques - 1)) removeApplique(appliques_->atAs<TrimSprite>(0));
    appliques_->add(sticker);
    if (save) {
        updateAleChange();
        const Rect box = sticker->bounds();
        // The sparkle is a child of the wing, not of the line art, so the point goes through world
        // space into the wing's.
        createNormalEffect(toLocal(lineArt_->toWorld(point)), Vec2(box.size.width, box.size.height));
    }
    return sticker;
}

// A damaged entry is logged and skipped, and the others are still restored.
void DesignWing::initApplique() {
    Array* list = savedStickers();
    if (!list) return;
    size_t at = 0;
    for (const auto& item : *list) {
        Dictionary* attribute = as<Dictionary>(item.get());
        int index = 0;
        std::string why = "no index";
        Object* idx = attribute ? attribute->get(kTrimAttriIdx) : nullptr;
        if (!attribute || !idx || !ModelBase::intFromValue(idx, &index, &why)) {
            log::tagged(log::Level::Warn, kTag, "saved sticker %zu of wing %d is damaged (%s); skipped", at, wingIdx_,
                        attribute ? why.c_str() : "not a dictionary");
            ++at;
            continue;
        }
        ++at;
        // Added with save false so that a half-restored list does not overwrite the saved one. The
        // attributes go on afterwards, in place of the default spot.
        if (TrimSprite* sticker = addApplique(index, false, kNoPosition)) sticker->setAttribute(attribute);
    }
}

// Writes the whole list for this wing in place of the former one, so it must be called after any
// change to a sticker that should last.
void DesignWing::updateAleChange() {
    if (wingIdx_ < 1) return;
    DataCenterHander::saveModelChange(wingTrimPoint(wingIdx_), ModelBase::stickerAttributes(appliques_.get()));
}

// Does not save: the caller must call updateAleChange afterwards. The returned list is null if
// this wing has had no stickers.
Array* DesignWing::removeApplique(TrimSprite* sticker) {
    ModelBase::fadeOutSticker(appliques_.get(), sticker);
    return appliques_.get();
}

// Touching a sticker also ends the hint, as the player has found it.
TrimSprite* DesignWing::getTouchedAle(Vec2 point) {
    TrimSprite* sticker = ModelBase::topStickerAt(appliques_.get(), point);
    if (sticker) removeAleTouchTip();
    return sticker;
}

// Takes a point in the line art's space and tests it against the drawn wing. The one-pixel texture
// is made at the first call and kept for later ones.
bool DesignWing::isInWingByPoint(Vec2 point) {
    if (!lineArt_) return false;
    if (!hitTexture_) {
        hitTexture_ = RenderTexture::create(1, 1);
        if (!hitTexture_) {
            log::tagged(log::Level::Error, kTag, "the wing's hit-test texture cannot be made; nothing lies on the wing");
            return false;
        }
    }
    const Vec2 world = lineArt_->toWorld(point);
    const Vec2 inParent = parent() ? parent()->toLocal(world) : world;
    // Only the wing itself counts, not the hint or the sparkle drawn over it.
    Node* extras[] = {aleTip_, brushEffect_};
    // Remembers what was visible, so an extra that was already hidden stays hidden after the test.
    bool shown[2] = {false, false};
    for (int i = 0; i < 2; ++i) {
        if (!extras[i]) continue;
        shown[i] = extras[i]->isVisible();
        extras[i]->setVisible(false);
    }
    const bool hit = isTouchedWithPixels(inParent, this, hitTexture_.get());
    for (int i = 0; i < 2; ++i)
        if (extras[i]) extras[i]->setVisible(shown[i]);
    return hit;
}

// The sprite is hidden during the test, or its own pixels would count as wing. Its position is
// read in the line art's space, so it should be a child of the line art.
bool DesignWing::isInWingBySprite(Sprite* sprite) {
    if (!sprite) return false;
    const bool visible = sprite->isVisible();
    sprite->setVisible(false);
    const bool in = isInWingByPoint(sprite->position());
    sprite->setVisible(visible);
    return in;
}

void DesignWing::addAleTouchTip(Vec2 point) {
    removeAleTouchTip();
    if (!lineArt_) return;
    // The hint ends by itself; it finds its wing through the line art.
    Sprite* tip = ModelBase::createMoveTip(point, [](Node* node) {
        Node* line = node->parent();
        auto* wing = dynamic_cast<DesignWing*>(line ? line->parent() : nullptr);
        if (wing && wing->aleTip_ == node) wing->removeAleTouchTip();
        else node->removeFromParent();
    });
    if (!tip) return;
    lineArt_->addChild(tip, kTipZ);
    aleTip_ = tip;
}

// The pointer is cleared before the node is removed, so aleTip_ does not point at a node that may
// be gone.
void DesignWing::removeAleTouchTip() {
    if (!aleTip_) return;
    Sprite* tip = aleTip_;
    aleTip_ = nullptr;
    tip->removeFromParent();
}

// A spread of (0, 0) leaves the effect's own spread alone, as for a change of wing; a new sticker
// passes its size. The effect removes itself when done, so no pointer to it is kept.
void DesignWing::createNormalEffect(Vec2 point, Vec2 spread) {
    Emitter* effect = Emitter::create(kChangeEffect);
    if (!effect) {
        log::tagged(log::Level::Error, kTag, "the change effect \"%s\" cannot be made", kChangeEffect);
        return;
    }
    effect->removeWhenDone(true);
    if (spread != Vec2(0, 0)) effect->setSpread(spread);
    effect->setPosition(point);
    addChild(effect, kEffectZ);
}

// --- painting ----------------------------------------------------------------------------------------------

bool DesignWing::setPenType(WingPenType type, bool eraser, Color3B colour) {
    removePaintPen();
    penStyle_ = nullptr;
    brush_.reset();
    penEraser_ = eraser;
    penColour_ = colour;
    const ModelBase::PenStyle* style = ModelBase::wingPenStyle(int(type));
    if (!style) return true;
    ColorSprite* brush = ModelBase::createPenBrush(*style, kTag);
    if (!brush) return false;
    brush_ = brush;
    penStyle_ = style;
    return true;
}

WingPenType DesignWing::getPenType() const { return penStyle_ ? WingPenType(penStyle_->type) : WingPenType_None; }

Vec2 DesignWing::brushPoint() const { return ModelBase::brushPointOf(pen_, penEraser_); }

void DesignWing::paintStart(Node* parent, int z, Vec2 touch) {
    removePaintPen();
    painted_ = false;
    if (!penStyle_ || !parent) return;
    pen_ = ModelBase::createPenSprite(*penStyle_, penEraser_, penColour_);
    if (!pen_.body) return;
    pen_.body->setPosition(parent->toLocal(touch));
    parent->addChild(pen_.body, z);
    // Holds a reference of its own, so pen_.body stays valid even if the parent drops its children
    // during the stroke.
    penKeep_ = pen_.body;
    // A touch without movement paints one dab.
    const Vec2 p = brushPoint();
    // The offset of (1, 1) is about 1.41 long, just over the length of 1 that stroke needs at the
    // wing's normal scale; two equal points would paint nothing.
    stroke(getPenType(), p + Vec2(1, 1), p);
}

void DesignWing::painting(Vec2 previous, Vec2 current) {
    if (!penStyle_ || !pen_.body) return;
    Node* holder = pen_.body->parent();
    const Vec2 at = holder ? holder->toLocal(current) : current;
    if (penEraser_) {
        pen_.body->setPosition(at);
        stroke(getPenType(), previous, current);
        return;
    }
    // The tip is read before and after the image moves, so paint follows the tip and not the
    // finger. The eraser uses the touch points themselves.
    const Vec2 a = brushPoint();
    pen_.body->setPosition(at);
    stroke(getPenType(), a, brushPoint());
}

// Returns the number of the half that was changed, 1 or 2, or 0 if no paint landed, in which case
// nothing is saved. The pen stays chosen, so the next stroke can begin with paintStart.
int DesignWing::paintEnd(Vec2, Vec2) {
    const int type = penStyle_ && painted_ ? penStyle_->type : 0;
    if (type != 0) wingBrushSave(calSelectWing(WingPenType(type)));
    removePaintPen();
    return type;
}

void DesignWing::removePaintPen() {
    if (pen_.body) pen_.body->removeFromParent();
    pen_ = ModelBase::PenSprite();
    penKeep_.reset();
}

void DesignWing::createBrushEffect(Vec2 point, Vec2 spread) {
    ModelBase::restartBrushEffect(this, brushEffect_, point, spread);
}

// Paints only while the upper pen is chosen; with another pen the call is ignored.
void DesignWing::wingBrush1(Vec2 p1, Vec2 p2) {
    if (getPenType() == WingPenType_Top) stroke(WingPenType_Top, p1, p2);
}

void DesignWing::wingBrush2(Vec2 p1, Vec2 p2) {
    if (getPenType() == WingPenType_Bottom) stroke(WingPenType_Bottom, p1, p2);
}

// The half is centred on the wing's origin, so a mask of 200 by 300 gives a rectangle from (-100,
// -150) to (100, 150). Without a mask it is empty.
Rect DesignWing::strokeRect(int half) const {
    const Half& h = halves_[half - 1];
    if (!h.mask) return Rect();
    const Size size = h.mask->bounds().size;
    return Rect(-size.width / 2, -size.height / 2, size.width, size.height);
}

// Takes world points, stamps the brush along the line between them on the canvas, then composes
// the half again so the paint shows.
void DesignWing::stroke(WingPenType type, Vec2 p1, Vec2 p2) {
    const int half = int(type);
    if (half != 1 && half != 2) return;
    Half& h = halves_[half - 1];
    ColorSprite* brush = brush_.get();
    if (!h.canvas || !brush) return;
    // Strokes are stamped in the wing's own units, so they land under the
    // finger whatever the wing's place and scale on screen.
    const Vec2 a = toLocal(p1), b = toLocal(p2);
    if (a.distance(b) <= 1) return;
    const Rect rect = strokeRect(half);
    // One end inside is enough, so a stroke can enter or leave the half.
    if (!rect.contains(a) && !rect.contains(b)) return;

    brush->setBlend(gl::BlendFunc::kPremultiplied);
    if (penEraser_) {
        KVAudio::sound.play(kEraseSound);
        // Erasing is painting with the default colour. The canvas stays opaque, and the wing's
        // outline still comes from the mask.
        brush->showDesignatingColor(kDefaultColour);
    } else {
        brush->showDesignatingColor(penColour_);
        if (pen_.tip) {
            const Size tipSize = pen_.tip->bounds().size;
            createBrushEffect(toLocal(brushPoint()), Vec2(tipSize.width, tipSize.height));
            KVAudio::sound.play(kBrushSound);
        }
    }
    // No stamp means no change, so the half is not composed again and painted_ stays as it was,
    // which lets paintEnd skip the save.
    if (ModelBase::stampStroke(h.canvas.get(), rect, brush, a, b) == 0) return;
    createWingBrush(h.canvas->sprite(), h.output.get(), h.mask.get());
    painted_ = true;
}
