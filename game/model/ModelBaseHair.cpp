// The hair styles and the head wear stickers of the princess model.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "actions/Actions.h"
#include "core/Log.h"
#include "core/Random.h"
#include "model/ModelBase.h"
#include "panels/TrimSprite.h"
#include "platform/GameUtils.h"
#include "render/TextureCache.h"
#include "scene/PictureCache.h"
#include "scene/RenderTexture.h"
#include "state/DataCenterHander.h"

using namespace eng;

namespace {

// Each hair part is composed from the shared hair canvas: the paint lying under the line art is
// copied to an output texture, shaded and cut by a clip picture, and shown with the line art
// through one cache. Back and front run through the same functions, told apart by a HairPart that
// names their pictures and members. Changing a style rebuilds the part, then drops head wear that
// no longer sits on hair, then saves. That order matters, because the hit test reads the output
// textures. Head wear is kept in headWears_, oldest first, and saved as a list of attributes.
const char* const kTag = ModelBase::kLogTag;

// Where flowers land when no position is given (half-model units): the crown
// behind the head, which every back hair covers.
constexpr int kHeadWearMinX = 255, kHeadWearMaxX = 704;
constexpr int kHeadWearMinY = 698, kHeadWearMaxY = 880;

// Front styles that fall over the ears: drawn below the earrings.
bool isLoweredFront(int style) {
    // A new style that should hang below the earrings must be listed here; initHairPartRender then
    // gives it z-orders 250 and 251 instead of 400 and 401.
    return style == 7 || style == 10 || style == 20 || style == 24 || style == 25;
}

// Rounds to the nearest pixel but never below 1, so a tiny part still asks for a valid texture
// size: 12.6 gives 13 and 0.3 gives 1.
int pixels(float units) { return std::max(1, static_cast<int>(std::lround(units))); }

}  // namespace

// One hair part: its pictures, place, z-orders, the members that hold it and
// its save point.
struct ModelBase::HairPart {
    const char* what;
    const char* ownLine;  // the princess's own hair (model index)
    const char* ownClip;
    const char* styleLine;  // a chosen style (style index)
    const char* styleClip;
    Vec2 position;  // top-right corner, full-model units
    // The line art sits one step above its colour, so the outlines stay visible.
    int lineZ, outputZ;
    bool front;
    ModelChangePoint point;
    // Pointers to members, used as this->*part.index, let one function work on either the back or
    // the front set of fields.
    int ModelBase::*index;
    Sprite* ModelBase::*line;
    RenderTexture* ModelBase::*output;
    Retained<Sprite> ModelBase::*clip;
    PictureCache* ModelBase::*cache;
};

// Both descriptions are function-local statics, so the returned reference stays valid and is
// shared by all models.
const ModelBase::HairPart& ModelBase::hairPart(bool front) {
    static const HairPart kBack{"hair back",     "hr_model_bak_gg_%d.png", "hr_model_bak_clip_%d.png",
                                "hr_bak_gg_%d.png", "hr_bak_clip_%d.png",  Vec2(309.5f, 819.3f),
                                -1,              -2,
                                false,           MCP_HAIR_BACK,
                                &ModelBase::hairBakIdx_, &ModelBase::hairBackLine_,
                                &ModelBase::hairBackOutput_, &ModelBase::hairBackClip_,
                                &ModelBase::hairBackCache_};
    static const HairPart kFront{"hair front",      "hr_model_front_gg_%d.png", "hr_model_front_clip_%d.png",
                                 "hr_front_gg_%d.png", "hr_front_clip_%d.png",  Vec2(309.5f, 819.5f),
                                 401,               400,
                                 true,              MCP_HAIR_FRONT,
                                 &ModelBase::hairFrontIdx_, &ModelBase::hairFrontLine_,
                                 &ModelBase::hairFrontOutput_, &ModelBase::hairFrontClip_,
                                 &ModelBase::hairFrontCache_};
    return front ? kFront : kBack;
}

// The colour of hair that has not been painted. The eraser paints it back, and visitHairPart fills
// with it while there is no canvas. Indexes other than 0 to 2 share the last colour.
Color3B ModelBase::getHairDefaultColor() const {
    switch (modelIdx_) {
        case 0: return Color3B(166, 58, 0);
        case 1: return Color3B(255, 29, 136);
        case 2: return Color3B(103, 43, 226);
        default: return Color3B(231, 138, 0);
    }
}

// --- hair style -----------------------------------------------------------------------------

void ModelBase::changeHairBak(int style) { changePart(hairPart(false), style); }
void ModelBase::changeHairFront(int style) { changePart(hairPart(true), style); }

// Choosing the style already worn does nothing: no save and no effect.
void ModelBase::changePart(const HairPart& part, int style) {
    if (style == this->*part.index) return;
    initHairPartRender(part, style, false);
    // initHairPartRender stores the new index only on success, so an unchanged index is how a
    // refusal is noticed. Nothing is saved then.
    if (this->*part.index != style) return;  // refused: the pictures are missing
    // Has to follow the rebuild, since the stickers are tested against the new hair.
    checkAndRemoveHeadWear();
    saveInt(part.point, style);
    createEffectForChange(convertPos(172, 646), Vec2(0, 0));
}

void ModelBase::initHairBackRender(int style, bool displayOnly) {
    initHairPartRender(hairPart(false), style, displayOnly);
}

void ModelBase::initHairFrontRender(int style, bool displayOnly) {
    initHairPartRender(hairPart(true), style, displayOnly);
}

// Rebuilds one part from its pictures. A style below 1 means the princess's own hair, numbered by
// model: model 2 with style 0 uses "hr_model_front_gg_2.png" for the front, while style 7 uses
// "hr_front_gg_7.png".
void ModelBase::initHairPartRender(const HairPart& part, int style, bool displayOnly) {
    const bool own = style < 1;
    const int n = own ? modelIdx_ : style;
    // Both pictures are loaded before anything old is removed, so a missing file leaves the
    // present hair untouched.
    Texture* lineTex = loadLayerPicture(part.what, own ? part.ownLine : part.styleLine, n);
    Texture* clipTex = lineTex ? loadLayerPicture(part.what, own ? part.ownClip : part.styleClip, n) : nullptr;
    if (!lineTex || !clipTex) return;  // logged; the shown part stays

    (this->*part.clip).reset();
    Sprite*& line = this->*part.line;
    RenderTexture*& output = this->*part.output;
    PictureCache*& cache = this->*part.cache;
    // The cache uses line and output as its sources, so it goes before they do.
    dropHairCache(cache);
    if (line) line->removeFromParent();
    if (output) output->removeFromParent();
    line = nullptr;
    output = nullptr;

    line = Sprite::create();
    showWhole(line, lineTex);
    // The anchor is the top-right corner because part.position gives that corner.
    line->setAnchor(1, 1);
    line->setPosition(convertPos(part.position));
    line->setScale(convertScale(1));
    addChild(line, part.lineZ);

    Sprite* clip = Sprite::create();
    showWhole(clip, clipTex);
    clip->setScale(convertScale(1));
    const Rect clipBox = clip->bounds();
    // Half its own size, so that the clip covers the output from the lower-left corner: a clip of
    // 300 by 200 is placed at (150, 100).
    clip->setPosition(clipBox.size.width / 2, clipBox.size.height / 2);

    const Rect lineBox = line->bounds();
    output = RenderTexture::create(pixels(lineBox.size.width), pixels(lineBox.size.height));
    if (output) {
        output->setPosition(lineBox.midX(), lineBox.midY());
        addChild(output, part.outputZ);
    } else {
        log::tagged(log::Level::Error, kTag, "%s %d: no colour layer could be made; only the line art shows", part.what,
                    style);
    }
    if (part.front && isLoweredFront(style)) {
        setChildZ(line, 251);
        if (output) setChildZ(output, 250);
    }
    this->*part.index = style;
    // Must be stored before visitHairPart, which reads the clip through the member and returns
    // early without it.
    this->*part.clip = clip;
    visitHairPart(part);
    // A model for display needs its hair composed just once. Without the clip, later calls of
    // visitHairPart return early and the output keeps this picture.
    if (displayOnly) (this->*part.clip).reset();
    // Colour and line art go to the screen as one picture, drawn where the line
    // art is drawn, composed again after each repaint.
    if (output) {
        cache = PictureCache::create();
        cache->addSource(output);
        cache->addSource(line);
        // The z-order is read after the lowering above, so the cache of a lowered front style also
        // lands at 251.
        addChild(cache, line->zOrder());
    }
}

// Takes the pointer by reference so that the model's member is null afterwards. The sources are
// let go before the cache leaves the scene.
void ModelBase::dropHairCache(PictureCache*& cache) {
    if (!cache) return;
    cache->clearSources();
    cache->removeFromParent();
    cache = nullptr;
}

void ModelBase::visitHairBack() { visitHairPart(hairPart(false)); }
void ModelBase::visitHairFront() { visitHairPart(hairPart(true)); }

// Composes the colour layer of one part. The paint has to be drawn first because the clip is
// multiplied onto what is already there. Nothing happens if output, clip or line is missing.
void ModelBase::visitHairPart(const HairPart& part) {
    RenderTexture* output = this->*part.output;
    Sprite* clip = (this->*part.clip).get();
    Sprite* line = this->*part.line;
    if (!output || !clip || !line) return;
    clip->setBlend(gl::BlendFunc::kMultiply);
    if (hairCanvas_) {
        // The region of the canvas that lies under the line art on screen
        // falls onto the output.
        output->beginCleared(0, 0, 0, 0);
        Sprite* paint = hairCanvas_->sprite();
        const Rect lineBox = line->bounds();
        // The line art's box is in model space and the canvas position in world space, so the
        // centre is converted before the two are compared.
        const Vec2 lineCentre = toWorld(Vec2(lineBox.midX(), lineBox.midY()));
        const Vec2 kept = paint->position();
        // Shifts the canvas picture so that the point under the line art's centre falls on the
        // output's centre. With an output of 300 by 400, the canvas at (512, 384) and the line art
        // at (500, 500), the paint goes to (150 + 12, 200 - 116) = (162, 84).
        paint->setPosition(Vec2(output->pixelWidth() / 2.0f, output->pixelHeight() / 2.0f) +
                           (hairCanvas_->position() - lineCentre));
        paint->visit(Affine::identity());
        // The sprite belongs to the canvas and was only borrowed, so its place is put back.
        paint->setPosition(kept);
    } else {
        // No canvas yet: her default hair colour all over, as a fresh canvas holds it.
        const Color3B c = getHairDefaultColor();
        // Colour bytes become fractions: (166, 58, 0) clears to about (0.65, 0.23, 0) with full
        // alpha.
        output->beginCleared(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1);
    }
    clip->visit(Affine::identity());
    output->end();
    keepToMask(output, clip);
    // The cached picture is stale once the output changes. During the first build there is no
    // cache yet, as it is made afterwards.
    if (PictureCache* cache = this->*part.cache) cache->invalidate();
}

// --- head wear ------------------------------------------------------------------------------------

TrimSprite* ModelBase::addHeadWear(int index, bool save, Vec2 position) {
    if (position == kNoPosition) {
        const uint32_t r1 = rnd::strong32();
        const uint32_t r2 = rnd::strong32();
        // The + 1 makes both limits reachable: 704 - 255 + 1 = 450 possible x values, from 255 to
        // 704.
        position = Vec2(static_cast<float>(kHeadWearMinX + r1 % uint32_t(kHeadWearMaxX - kHeadWearMinX + 1)),
                        static_cast<float>(kHeadWearMinY + r2 % uint32_t(kHeadWearMaxY - kHeadWearMinY + 1)));
    }
    // Tried before the list is touched, so an unknown index leaves the model as it was.
    TrimSprite* sticker = TrimSprite::create("hr_flower_%d.png", index);
    if (!sticker) {
        log::tagged(log::Level::Error, kTag, "head wear %d has no picture; not added", index);
        return nullptr;
    }
    sticker->setPosition(position);
    addChild(sticker, 700);
    // The list is made with the first sticker, restored ones included. Those come with save false,
    // so a model with restored head wear shows no hint later on.
    if (!headWears_) {
        headWears_ = Array::create(kMaxHeadWear);
        // Only the first head wear the player adds to this model shows the hint.
        if (save) addHeadWearTouchTip(position);
    }
    // Makes room before adding: once kMaxHeadWear stickers are worn, the oldest one, at index 0,
    // fades out.
    if (headWears_->count() > size_t(kMaxHeadWear - 1)) removeHeadWear(headWears_->atAs<TrimSprite>(0));
    headWears_->add(sticker);
    if (save) {
        // Comes after the removal and the add, so the saved list matches what is worn.
        updateHwChange();
        const Rect box = sticker->bounds();
        createEffectForChange(position, Vec2(box.size.width / 2, box.size.height / 2));
    }
    return sticker;
}

// Puts saved head wear back on. A damaged entry is logged and skipped while the rest are still
// restored. Adding with save false avoids writing the list back while it is being read.
void ModelBase::initHeadWear() {
    Object* saved = DataCenterHander::getModelChange(MCP_HEAD_WEAR);
    if (!saved) return;
    Array* list = as<Array>(saved);
    if (!list) {
        log::tagged(log::Level::Warn, kTag, "saved head wear (point %d) is not a list; none restored", MCP_HEAD_WEAR);
        return;
    }
    size_t at = 0;
    for (const auto& item : *list) {
        Dictionary* attribute = as<Dictionary>(item.get());
        int index = 0;
        std::string why = "no index";
        Object* idx = attribute ? attribute->get(kTrimAttriIdx) : nullptr;
        // The order of the tests matters: each one guards the pointer that the next one uses, and
        // a failed conversion can replace the default reason in why.
        if (!attribute || !idx || !intFromValue(idx, &index, &why)) {
            log::tagged(log::Level::Warn, kTag, "saved head wear %zu is damaged (%s); skipped", at,
                        attribute ? why.c_str() : "not a dictionary");
            ++at;
            continue;
        }
        ++at;
        TrimSprite* sticker = addHeadWear(index, false, kNoPosition);
        if (!sticker) continue;
        // Comes before the two conversions, which read the restored position and scale back from
        // the sticker.
        sticker->setAttribute(attribute);
        // Saved in half-model units.
        sticker->setPosition(convertHalfToFullPos(sticker->position()));
        sticker->setScale(convertScale(sticker->scale()));
    }
}

// Writes the complete list each time, also when it has become empty. If no list was ever made, the
// stored head wear is left alone.
void ModelBase::updateHwChange() {
    if (!headWears_) return;
    DataCenterHander::saveModelChange(MCP_HEAD_WEAR, stickerAttributes(headWears_.get()));
}

// Does not save; a caller that wants the removal kept calls updateHwChange afterwards, as
// checkAndRemoveHeadWear does.
void ModelBase::removeHeadWear(TrimSprite* sticker) { fadeOutSticker(headWears_.get(), sticker); }

// A hit also ends the move hint, since the player has found out that stickers can be touched.
TrimSprite* ModelBase::getTouchedHeadWear(Vec2 point) {
    TrimSprite* sticker = topStickerAt(headWears_.get(), point);
    if (sticker) removeHeadWearTouchTip();
    return sticker;
}

TrimSprite* ModelBase::topStickerAt(Array* stickers, Vec2 point) {
    if (!stickers) return nullptr;
    // Goes from the newest to the oldest, so that of overlapping stickers the one added last wins.
    // The test before the decrement ends the unsigned loop properly, even for an empty list.
    for (size_t i = stickers->count(); i-- > 0;) {
        auto* sticker = stickers->atAs<TrimSprite>(i);
        if (sticker && sticker->bounds().contains(point)) return sticker;
    }
    return nullptr;
}

// The sticker leaves the list at once, so it is no longer touched, counted or saved, but it stays
// on screen for the half second of the fade.
void ModelBase::fadeOutSticker(Array* stickers, TrimSprite* sticker) {
    if (!sticker) return;
    // Keeps the sticker alive while the list gives up its reference and the actions are changed.
    Retained<TrimSprite> keep(sticker);
    if (stickers) stickers->remove(sticker);
    sticker->stopActions();
    sticker->run(act::sequence({act::fadeTo(0.5, 0), act::removeSelf()}));
}

// A null list gives an empty result, and entries that are not TrimSprites are left out.
Array* ModelBase::stickerAttributes(Array* stickers) {
    Array* attributes = Array::create(stickers ? stickers->count() : 0);
    if (!stickers) return attributes;
    for (const auto& item : *stickers) {
        if (auto* sticker = as<TrimSprite>(item.get())) attributes->add(sticker->getAttribute());
    }
    return attributes;
}

// Asks the back hair first, then the front; a part without a colour layer counts as a miss. The 1
// by 1 texture is made on first use and kept for later tests.
bool ModelBase::isInHairByPoint(Vec2 point) {
    if (!hitTexture_) {
        hitTexture_ = RenderTexture::create(1, 1);
        if (!hitTexture_) {
            log::tagged(log::Level::Error, kTag, "the hair hit-test texture cannot be made; nothing lies on the hair");
            return false;
        }
    }
    if (hairBackOutput_ && isTouchedWithPixels(point, hairBackOutput_, hitTexture_.get())) return true;
    return hairFrontOutput_ && isTouchedWithPixels(point, hairFrontOutput_, hitTexture_.get());
}

// Tests just the sprite's position, so a sticker that overlaps the hair with its edge alone counts
// as off it. The sprite is hidden meanwhile and gets its earlier visibility back, which may have
// been hidden.
bool ModelBase::isInHairBySprite(Sprite* sprite) {
    if (!sprite) return false;
    const bool visible = sprite->isVisible();
    sprite->setVisible(false);
    const bool inHair = isInHairByPoint(sprite->position());
    sprite->setVisible(visible);
    return inHair;
}

void ModelBase::checkAndRemoveHeadWear() {
    if (!headWears_) return;
    bool removed = false;
    // Runs backwards because removeHeadWear takes the entry out of the list: removing index 2
    // leaves indexes 0 and 1 in place. The list is saved once at the end, and only if something
    // went.
    for (size_t i = headWears_->count(); i-- > 0;) {
        auto* sticker = headWears_->atAs<TrimSprite>(i);
        if (sticker && !isInHairBySprite(sticker)) {
            removeHeadWear(sticker);
            removed = true;
        }
    }
    if (removed) updateHwChange();
}

// The caller must add the returned hint to a node. After half a second it sways for 2.5 seconds:
// from x = 300 it goes to 250, 350 and back to 250. done is a plain function pointer, so it can
// capture nothing.
Sprite* ModelBase::createMoveTip(Vec2 point, void (*done)(Node* tip)) {
    Sprite* tip = Sprite::create("comm_moveTip.png");
    if (!tip) {
        log::tagged(log::Level::Error, kTag, "the move hint \"comm_moveTip.png\" cannot be loaded");
        return nullptr;
    }
    tip->setAnchor(0, 1);
    tip->setPosition(point);
    tip->run(act::sequence({act::delay(0.5), act::moveBy(0.5, Vec2(-50, 0)), act::moveBy(1.0, Vec2(100, 0)),
                            act::moveBy(1.0, Vec2(-100, 0)), act::callN([done](Node* node) {
                                // A given callback takes over the removal of the node; without one
                                // the hint removes itself.
                                if (done) done(node);
                                else node->removeFromParent();
                            })}));
    return tip;
}

void ModelBase::addHeadWearTouchTip(Vec2 point) {
    // Takes an earlier hint away first, so that headWearTip_ can stand for the one on screen.
    removeHeadWearTouchTip();
    // The hint ends by itself; it reaches its model through its parent, so it
    // keeps no reference that could outlive the model.
    Sprite* tip = createMoveTip(point, [](Node* node) {
        auto* model = dynamic_cast<ModelBase*>(node->parent());
        // If the model still points to this hint, the removal goes through the model so that
        // headWearTip_ is cleared too.
        if (model && model->headWearTip_ == node) model->removeHeadWearTouchTip();
        else node->removeFromParent();
    });
    if (!tip) return;
    addChild(tip, 800);
    headWearTip_ = tip;
}

void ModelBase::removeHeadWearTouchTip() {
    if (!headWearTip_) return;
    Sprite* tip = headWearTip_;
    // Cleared before the node is removed, as the removal may destroy it and the member must not be
    // left pointing there.
    headWearTip_ = nullptr;
    tip->removeFromParent();
}
