/*
 * Runs the spa bath: candles, petals and bath water answer taps, while shampoo, shower,
 * conditioner, dryer and styler work on the princess's hair by dragging. A drag passes through
 * toolDragBegan, which prepares the tool's effect or canvas, toolDragMoved, which applies it, and
 * toolDragEnd, which tidies up and often scores. Foam and conditioner stay from one drag to the
 * next, so that the shower can rinse them, until turnPage fades them out. turnPage also switches
 * between the bath view, cut off at the water line, and the full view of the last page.
 */
#include "activities/SpaLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "actions/Actions.h"
#include "activities/Foam.h"
#include "audio/KVAudioController.h"
#include "core/Director.h"
#include "core/Log.h"
#include "panels/MainMenu.h"
#include "panels/ToolSprite.h"
#include "panels/ToolsPanel.h"
#include "platform/GameUtils.h"
#include "render/GL.h"
#include "render/TextureCache.h"
#include "scene/Armature.h"
#include "scene/ClippingNode.h"
#include "scene/Emitter.h"
#include "scene/PolygonNode.h"
#include "scene/RenderTexture.h"
#include "scene/Sprite.h"
#include "scene/SpriteBatch.h"
#include "scene/SpriteFrame.h"

using namespace eng;

namespace {
const char* kTag = "SpaLayer";

const char* const kBackground = "spa_bg.jpg";
const char* const kWaterMask = "spa_waterMask.png";
const char* const kPetalFile = "petal.ExportJson";
const char* const kPetalArmature = "petal";
const char* const kFoamFrames = "spa_foam.plist";
const char* const kFoamTexture = "spa_foam.pvr.ccz";
const char* const kBrush = "comm_brush.png";

// Places on the background.
constexpr float kWaterMaskDx = 33;
constexpr float kWaterMaskY = 353;
constexpr float kPetalsBelowCentre = 321;
// Subtracted from half the background's height, so the water keeps its distance from the centre,
// not from the lower edge.
constexpr float kWaterBelowCentre = 301;
constexpr float kBubblesAboveBottom = 100;
// Timings.
constexpr float kWelcomeDelay = 1.0f;
constexpr double kCandleFade = 0.5;
constexpr double kPetalFade = 1.0;
constexpr double kWaterFade = 0.6;
constexpr double kWaterBob = 0.3;
constexpr float kWaterBobHeight = 3;
// Offsets from the finger to where a tool works (the tools' own art).
const Vec2 kShampooNozzle(38, 98);
// The shampoo and conditioner offsets are added to the finger's point as they stand; the shower's
// is measured inside the tool's image and must first be reduced by the anchor.
const Vec2 kConditionerTip(38, 82);
const Vec2 kShowerHead(39, 533);
const Vec2 kDryerMouth(23, 499);
const Vec2 kShowerAnchor(0.5f, 0.7f);
const Vec2 kDryerAnchor(0.5f, 0.74f);
constexpr float kPaintBrushScale = 1.5f;
constexpr float kEraseBrushScale = 2.0f;

// The three candles of a set: position, scale and z-order on the background.
struct CandlePlace {
    Vec2 position;
    float scale;
    int z;
};
// The row is the candle tool's nest index itself, so those tools must be numbered 0 to 2; the
// column is the candle within the set. The z-orders place candles among the background's other
// children.
const CandlePlace kCandles[3][3] = {
    {{{194, 597}, 0.6f, 0}, {{581, 535}, 0.5f, 2}, {{707, 505}, 0.4f, 3}},
    {{{114, 605}, 0.7f, 1}, {{162, 575}, 0.5f, 2}, {{596, 583}, 0.6f, 0}},
    {{{80, 569}, 0.6f, 3}, {{124, 520}, 0.4f, 4}, {{650, 566}, 0.7f, 1}},
};

// Returns null after a warning, so callers test the result and the scene goes on without the
// effect.
Emitter* makeEmitter(const char* file) {
    Emitter* e = Emitter::create(file);
    if (!e) log::tagged(log::Level::Warn, kTag, "the particle system \"%s\" cannot be loaded; shown without it", file);
    return e;
}

// The pattern must hold exactly one %d: "spa_water%d.png" with 2 gives "spa_water2.png". Names
// beyond 63 characters are cut.
std::string numbered(const char* pattern, int n) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}
}  // namespace

SpaLayer::SpaLayer() = default;

SpaLayer::~SpaLayer() {
    // These caches are shared and outlive the layer, so it gives back just what it managed to add
    // itself.
    if (foamFramesAdded_) FrameCache::instance().removeFramesOf(kFoamFrames);
    if (petalFileAdded_) ArmatureLibrary::removeFile(kPetalFile);
    // The model can outlive this body, because the base class lets go of the children later; by
    // then it must not call a layer that is half destroyed.
    if (model_) model_->setDelegate(nullptr);
}

bool SpaLayer::init() {
    if (!initWithTotalNums(kTotalSteps)) return false;
    KVAudio::sound.playBackgroundMusic("BGM:002");

    const Vec2 origin = Director::instance().visibleOrigin();
    background_ = addBackground(kBackground, kTag);
    const Size bg = background_->contentSize();

    clipper_ = ClippingNode::create();
    clipper_->setContentSize(bg);
    clipper_->setAnchor(0.5f, 0.5f);
    // Same size as the background and centred on it, so both share one coordinate system and
    // heights such as the water line mean the same in either.
    clipper_->setPosition(bg.width / 2, bg.height / 2);
    background_->addChild(clipper_, kClipZ);

    model_ = SpaModel::create();
    if (model_) {
        model_->setPosition(bg.width / 2, model_->contentSize().height / 2);
        model_->setDelegate(this);
        clipper_->addChild(model_);
    } else {
        log::tagged(log::Level::Error, kTag, "the princess cannot be built; the spa shows its bath only");
    }

    waterMask_ = Sprite::create(kWaterMask);
    if (waterMask_) {
        waterMask_->setPosition(bg.width / 2 + kWaterMaskDx, kWaterMaskY);
        background_->addChild(waterMask_, kWaterMaskFrontZ);
    } else {
        log::tagged(log::Level::Warn, kTag, "the water surface \"%s\" cannot be loaded", kWaterMask);
    }

    // Without a model the clipping and the water mask are set up for the bath view directly.
    if (model_) model_->spaHairOwnChange(background_);
    else notLastPageHander();

    petalFileAdded_ = ArmatureLibrary::addFile(kPetalFile);
    petals_ = petalFileAdded_ ? Armature::create(kPetalArmature) : nullptr;
    if (petals_) {
        petals_->setAnchor(0.5f, 0.5f);
        petals_->setPosition(bg.width / 2, bg.height / 2 - kPetalsBelowCentre);
        // The petals start invisible but already moving; petalsHandle reads their opacity to tell
        // whether they are shown.
        petals_->setOpacity(0);
        background_->addChild(petals_, kPetalsZ);
        petals_->motion()->playIndex(0);
    } else {
        log::tagged(log::Level::Warn, kTag, "the rose petals \"%s\" cannot be loaded; tool 3 does nothing", kPetalFile);
    }

    const Vec2 bubbles(bg.width / 2, origin.y + kBubblesAboveBottom);
    if (Emitter* e = makeEmitter("spa_bubble.plist")) {
        e->setPosition(bubbles);
        background_->addChild(e, kBubblesZ);
    }
    if (Emitter* e = makeEmitter("spa_hotAir.plist")) {
        e->setPosition(bubbles);
        background_->addChild(e, kHotAirZ);
    }
    addOnce(&SpaLayer::playSound, kWelcomeDelay);
    return true;
}

void SpaLayer::onMainMenuCreated(MainMenu* menu, MiniGameIdxType idx) {
    toolsPanel_ = addToolsPanel(menu, idx, this, 10, kTag);
}

void SpaLayer::playSound(float) { KVAudio::sound.play("Spa:001"); }

// --- views -----------------------------------------------------------------------------------

void SpaLayer::creatStencil(float y) {
    if (!clipper_) return;
    const Size size = clipper_->contentSize();
    // The shape is as high as the space above y and is placed at y, so its upper edge meets the
    // clipper's. With a height of 1000 and y at 300 it covers 300 to 1000, and whatever lies lower
    // is not drawn. A y of 0 shows everything.
    PolygonNode* stencil = PolygonNode::create(
        {Vec2(0, 0), Vec2(size.width, 0), Vec2(size.width, size.height - y), Vec2(0, size.height - y)});
    if (!stencil) return;
    stencil->setPosition(0, y);
    clipper_->setStencil(stencil);
}

void SpaLayer::notLastPageHander() {
    // Hides the part of the princess below the water line, with the mask in front of the cut.
    creatStencil(kWaterLine);
    if (waterMask_ && waterMask_->zOrder() != kWaterMaskFrontZ) waterMask_->setZOrder(kWaterMaskFrontZ);
}

void SpaLayer::turnPage(int page, int pageCount) {
    const bool last = page >= pageCount;
    const int wantedZ = last ? kWaterMaskBackZ : kWaterMaskFrontZ;
    // The mask's z-order serves as the memory of the current view. Going from page 2 to 3 of 5
    // finds the wanted order already set and does nothing; going from 4 to 5 opens the clipping
    // and changes the zoom.
    if (waterMask_ && waterMask_->zOrder() != wantedZ) {
        if (last) {
            creatStencil(0);
            waterMask_->setZOrder(kWaterMaskBackZ);
        }
        if (model_) model_->swtichZoom(page < pageCount);
    }
    if ((page == 3 || page == 4) && model_) model_->spaHairChange(SpaModel::kHairWashed);

    // The timer starts only if there is conditioner to fade, and fadeOutHufasu stops it once the
    // fade is done.
    if (conditioner_.startFade()) addTimer(&SpaLayer::fadeOutHufasu, kFadeInterval, kFadeCalls);
    if (foamBatch_) {
        foams::fadeAway(foamBatch_);
        // The old batch is left to its fade and forgotten here, so the next shampoo drag starts a
        // new batch, with a new probe, and does not add bubbles to a vanishing one.
        foamBatch_ = nullptr;
        probe_ = nullptr;
    }
}

// The hair's bounds are in its parent's space, so points must be converted through this node
// before they are compared with them.
Node* SpaLayer::hairParent() const {
    Sprite* hair = model_ ? model_->getSpaHair() : nullptr;
    return hair ? hair->parent() : nullptr;
}

// --- taps ------------------------------------------------------------------------------------

Sprite* SpaLayer::candle(int tag) const {
    // Null when nothing carries the tag or the child is not a sprite, so callers can ask for a
    // candle that is not lit.
    return background_ ? dynamic_cast<Sprite*>(background_->childWithTag(tag)) : nullptr;
}

bool SpaLayer::toolClicked(ToolSprite* tool) {
    if (!tool) return true;
    const int idx = tool->getNestIdx();
    if (idx >= kCandle0 && idx <= kCandle2) candleSetHandle(tool);
    else if (idx == kPetals) petalsHandle(tool);
    else if (idx >= kWater0 && idx <= kWater2) waterHandle(tool);
    else if (idx == kNext) gotoNextMiniGame();
    return true;
}

void SpaLayer::candleSetHandle(ToolSprite* tool) {
    const int idx = tool->getNestIdx();
    // The set's three candles carry the tags base, base + 1 and base + 2, and finding them on the
    // background is the sole record that the set is lit. A tap on a lit set puts it out; otherwise
    // it is lit below.
    const int base = candleTagBase(idx);
    bool found = false;
    for (int i = 0; i < 3; ++i) {
        Sprite* c = candle(base + i);
        if (!c) continue;
        // A set still fading in or out ignores the tap.
        if (c->opacity() != 255) return;
        found = true;
        // The flame stops before the candle fades, since the candle removes itself with its
        // children after half a second.
        candleFireHandle(c, false);
        c->run(act::sequence({act::fadeOut(kCandleFade), act::removeSelf()}));
    }
    if (found) return;

    // The three sets share step 0, while the score is booked under each tool's own index.
    addProgress(0);
    scoreTool(tool);
    for (int i = 0; i < 3; ++i) {
        Sprite* c = Sprite::createWithTexture(tool->texture());
        if (!c) continue;
        const CandlePlace& place = kCandles[idx][i];
        c->setPosition(place.position);
        c->setScale(place.scale);
        c->setOpacity(0);
        // The tag must be set by adding the candle before candleFireHandle runs, because that
        // reads it to choose where the flame sits.
        background_->addChild(c, place.z, base + i);
        candleFireHandle(c, true);
        c->run(act::fadeIn(kCandleFade));
    }
}

void SpaLayer::candleFireHandle(Sprite* candle, bool light) {
    if (!candle) return;
    if (!light) {
        if (auto* flame = dynamic_cast<Emitter*>(candle->childWithTag(kFlameTag))) {
            // No new particles appear from here on; those already in the air finish, and then the
            // emitter removes itself.
            flame->stop();
            flame->removeWhenDone(true);
        }
        return;
    }
    Emitter* flame = makeEmitter("spa_candleFire.plist");
    if (!flame) return;
    const int tag = candle->tag();
    // The flame's place is in the candle's own coordinates and depends on the set's picture: tags
    // 700 to 702 use (57, 107), 800 to 802 use (57, 121), and others keep this one. The candle's
    // scale applies too, so a flame of 0.6 on a candle of 0.5 appears at 0.3.
    Vec2 at(59, 128);
    if (tag >= 700 && tag <= 702) at = Vec2(57, 107);
    else if (tag >= 800 && tag <= 802) at = Vec2(57, 121);
    flame->setScale(0.6f);
    flame->setPosition(at);
    candle->addChild(flame, 1, kFlameTag);
}

void SpaLayer::petalsHandle(ToolSprite* tool) {
    if (!petals_) return;
    // Opacity is the switch: 0 means hidden and 255 fully shown. In between a fade is running and
    // the tap is ignored, so two fades never work against each other.
    if (petals_->opacity() == 0) {
        petals_->run(act::fadeIn(kPetalFade));
        addProgress(3);
        scoreTool(tool);
    } else if (petals_->opacity() == 255) {
        petals_->run(act::fadeOut(kPetalFade));
    }
}

void SpaLayer::waterHandle(ToolSprite* tool) {
    const int variant = tool->getNestIdx() - kWater0;
    const std::string file = numbered("spa_water%d.png", variant);
    Texture* texture = TextureCache::instance().load(file);
    // The picture is loaded before anything is credited or changed, so a failure keeps the present
    // water.
    if (!texture) {
        log::tagged(log::Level::Error, kTag, "the bath water \"%s\" cannot be loaded", file.c_str());
        return;
    }
    addProgress(4);
    scoreTool(tool);
    const Size bg = background_->contentSize();
    const Vec2 rest(bg.width / 2, bg.height / 2 - kWaterBelowCentre);
    // The sprite is made at the first choice of water and reused later, when just its texture
    // changes.
    if (!water_) {
        water_ = Sprite::create();
        water_->setPosition(rest);
        background_->addChild(water_, kWaterZ);
    }
    water_->setTexture(texture);
    const Size size = texture->contentSize();
    water_->setTextureRegion(0, 0, size.width, size.height);
    // A new colour restarts the bob from the water's resting place.
    water_->stopActions();
    water_->setPosition(rest);
    // Up 3 in 0.3 seconds and down 3 in 0.3, so the bob ends together with the 0.6 second fade,
    // back at the resting place.
    water_->run(act::spawn({act::fadeIn(kWaterFade),
                            act::sequence({act::moveBy(kWaterBob, Vec2(0, kWaterBobHeight)),
                                           act::moveBy(kWaterBob, Vec2(0, -kWaterBobHeight))})}));
    if (!waterSoundPlayed_) {
        waterSoundPlayed_ = true;
        KVAudio::sound.play("Spa:002");
    }
}

void SpaLayer::scoreTool(ToolSprite* tool) { addScore(tool->getNestIdx(), tool->getOriginLockFlg(), false); }

// --- drags -----------------------------------------------------------------------------------

void SpaLayer::removeToolEffect() {
    if (toolEffect_) toolEffect_->removeFromParent();
    toolEffect_ = nullptr;
}

void SpaLayer::attachToolEffect(ToolSprite* tool, const char* file, Vec2 at) {
    // Removing the previous effect first keeps at most one emitter alive, the one toolEffect_
    // points to.
    removeToolEffect();
    Emitter* e = makeEmitter(file);
    if (!e) return;
    e->setPosition(at);
    // As a child of the drag image the effect follows the finger by itself, so the place is given
    // in the image's coordinates.
    tool->dragTraget()->addChild(e, 1);
    toolEffect_ = e;
}

void SpaLayer::toolDragBegan(ToolSprite* tool, Vec2) {
    if (!tool || !background_) return;
    const int idx = tool->getNestIdx();
    Node* target = tool->dragTraget();
    if (idx >= kShampoo0 && idx <= kShampoo2) {
        // A batch from an earlier drag is kept, so foam of several shampoos gathers in it until
        // the page turns.
        if (!foamBatch_) {
            if (!foamFramesAdded_) foamFramesAdded_ = FrameCache::instance().addFile(kFoamFrames);
            foamBatch_ = SpriteBatch::create(kFoamTexture, kFoamCapacity);
            if (foamBatch_) background_->addChild(foamBatch_, kFoamZ);
            else log::tagged(log::Level::Error, kTag, "the foam \"%s\" cannot be loaded; no foam", kFoamTexture);
            // A single pixel is enough, since the hair is tested one point at a time.
            probe_ = RenderTexture::create(1, 1);
        }
        // Forgets where the last drag left its final bubble, so that a new drag may start on the
        // same spot.
        lastFoamPoint_ = Vec2(0, 0);
    } else if (idx == kShowerFoam || idx == kShowerConditioner) {
        target->setAnchor(kShowerAnchor);
        attachToolEffect(tool, "spa_huasa.plist", kShowerHead);
    } else if (idx == kConditioner) {
        // Conditioner already on the hair is painted further on the same canvas, not started
        // afresh.
        if (conditioner_.active()) return;
        Sprite* hair = model_ ? model_->getSpaHair() : nullptr;
        if (!hair || !hair->parent()) return;
        const std::string file = numbered("spa_conditi_%d.png", model_->getCurEMIdx());
        Sprite* image = Sprite::create(file);
        if (!image) {
            log::tagged(log::Level::Error, kTag, "the conditioner \"%s\" cannot be loaded; nothing to paint",
                        file.c_str());
            return;
        }
        if (!conditioner_.start(image)) {
            log::tagged(log::Level::Error, kTag, "the conditioner canvases cannot be made; nothing to paint");
            return;
        }
        // The strokes are placed in the space the hair hangs in now.
        const Rect box = hair->bounds();
        // The two canvases live in different spaces: the strokes are centred on the hair's box in
        // its parent's space, where hufasuHandle converts the finger, while the visible result is
        // centred in the hair's own space and moves with it as its child.
        conditioner_.strokes()->setPosition(box.midX(), box.midY());
        const Size hairSize = hair->contentSize();
        conditioner_.shown()->setPosition(hairSize.width / 2, hairSize.height / 2);
        hair->addChild(conditioner_.shown(), 1);
    } else if (idx == kDryer) {
        target->setAnchor(kDryerAnchor);
        attachToolEffect(tool, "spa_dryer.plist", kDryerMouth);
        // Counting starts again with each drag, so the moves needed to dry the hair must come from
        // one drag.
        dryerCount_ = 0;
    }
}

void SpaLayer::toolDragMoved(ToolSprite* tool, Vec2 previous, Vec2 current) {
    if (!tool) return;
    const int idx = tool->getNestIdx();
    const Size size = tool->dragTraget()->contentSize();
    // The anchor point of the image lies under the finger, at half the width and 0.7 of the
    // height. For an image of 200 by 800 that is (100, 560), so the shower head at (39, 533) works
    // at (-61, -27) from the finger.
    const Vec2 showerShift(kShowerHead.x - size.width / 2, kShowerHead.y - 0.7f * size.height);
    if (idx >= kShampoo0 && idx <= kShampoo2) {
        xiangboHandle(previous + kShampooNozzle, current + kShampooNozzle, false, idx - kShampoo0);
    } else if (idx == kShowerFoam) {
        // Moves come many times a second, so the sound is started again only after it has run out.
        if (!KVAudio::sound.isPlaying("Common:008")) KVAudio::sound.play("Common:008");
        xiangboHandle(previous + showerShift, current + showerShift, true, 0);
    } else if (idx == kConditioner) {
        hufasuHandle(false, previous + kConditionerTip, current + kConditionerTip);
    } else if (idx == kShowerConditioner) {
        if (!KVAudio::sound.isPlaying("Common:008")) KVAudio::sound.play("Common:008");
        hufasuHandle(true, previous + showerShift, current + showerShift);
    } else if (idx == kDryer) {
        if (!KVAudio::sound.isPlaying("Common:016")) KVAudio::sound.play("Common:016");
        Sprite* hair = model_ ? model_->getSpaHair() : nullptr;
        Node* parentNode = hairParent();
        if (!hair || !parentNode) return;
        const Vec2 mouth = current + Vec2(kDryerMouth.x - size.width / 2, kDryerMouth.y - 0.7f * size.height);
        if (!hair->bounds().contains(parentNode->toLocal(mouth))) return;
        ++dryerCount_;
        // The count is tested first, so the hair is not touched before enough moves were made over
        // it. Credit follows only when the model reports a change.
        if (dryerCount_ > kDryerMoves && model_->spaHairChange(SpaModel::kHairDried)) {
            addProgress(13);
            scoreTool(tool);
        }
    }
}

bool SpaLayer::toolDragEnd(ToolSprite* tool, Vec2 location, Action*) {
    if (!tool) return false;
    const int idx = tool->getNestIdx();
    // Tools that work by tapping have nothing to tidy up or score here.
    if (idx < kShampoo0 || idx > kStyler) return false;
    Node* target = tool->dragTraget();
    if (idx == kShowerFoam || idx == kShowerConditioner) {
        KVAudio::sound.stopAll();
        // Gives back the centred anchor that toolDragBegan replaced for the shower.
        target->setAnchor(0.5f, 0.5f);
        removeToolEffect();
        scoreTool(tool);
    } else if (idx == kDryer) {
        // No score is booked on release, because toolDragMoved did so when the hair became dry.
        KVAudio::sound.stopAll();
        target->setAnchor(0.5f, 0.5f);
        removeToolEffect();
    } else if (idx == kStyler) {
        Sprite* hair = model_ ? model_->getSpaHair() : nullptr;
        Node* parentNode = hairParent();
        // The styler does its work where it is dropped, so the release point itself must lie
        // within the hair's box.
        if (hair && parentNode && hair->bounds().contains(parentNode->toLocal(location)) &&
            model_->spaHairChange(SpaModel::kHairStyled)) {
            addProgress(14);
            scoreTool(tool);
        }
    } else {
        // Shampoo and conditioner score once per drag; their progress was booked during the moves.
        scoreTool(tool);
    }
    return false;
}

void SpaLayer::toolDragedReset(ToolSprite*) {}

// --- foam ------------------------------------------------------------------------------------

void SpaLayer::xiangboHandle(Vec2 previous, Vec2 current, bool rinse, int variant) {
    // Ignoring moves of length 1 or less also keeps the division by the length below away from
    // zero.
    if (!foamBatch_ || previous.distance(current) <= 1) return;
    if (rinse) {
        // One credit for a move that rinsed any foam.
        if (foams::rinseUnder(foamBatch_, current) > 0) addProgress(10);
        return;
    }
    Sprite* hair = model_ ? model_->getSpaHair() : nullptr;
    Node* parentNode = hairParent();
    if (!hair || !parentNode || !probe_) return;
    const std::string frame = numbered("spa_foam%d.png", variant);
    const Vec2 d = current - previous;
    const float length = d.length();
    // A fast finger can jump far in one move, so samples are taken along the line, starting at the
    // previous point. The step is cut to a whole number, so kFoamSpacing must be at least 1 or the
    // loop would not advance.
    for (int t = 0; static_cast<float>(t) < length; t += static_cast<int>(kFoamSpacing)) {
        const Vec2 sample = previous + d * (static_cast<float>(t) / length);
        // Compared with the last bubble, not the last sample, so the spacing also holds across
        // several short moves.
        if (sample.distance(lastFoamPoint_) <= kFoamSpacing) continue;
        // Reads the hair's pixels, so see-through parts within its box get no foam. The cheaper
        // distance test runs first and spares many of these reads.
        if (!isTouchedWithPixels(parentNode->toLocal(sample), hair, probe_.get())) continue;
        lastFoamPoint_ = sample;
        Sprite* foam = Sprite::createFromFrameName(frame);
        if (!foam) {
            log::tagged(log::Level::Error, kTag, "the foam frame \"%s\" is missing", frame.c_str());
            return;
        }
        // The batch may be placed differently from the layer, so the sample is converted into its
        // space.
        foam->setPosition(foamBatch_->toLocal(sample));
        foam->setScale(0.5f);
        foamBatch_->addChild(foam);
        foam->run(act::scaleTo(foams::kGrowSeconds, 1.0f));
        addProgress(7);
        KVAudio::sound.play("Common:007");
        // The voice plays with the first bubble and is not repeated, unlike the foam sound above.
        if (!foamSoundPlayed_) {
            foamSoundPlayed_ = true;
            KVAudio::sound.play("Spa:003");
        }
    }
}

// --- conditioner -----------------------------------------------------------------------------

void SpaLayer::hufasuHandle(bool erase, Vec2 previous, Vec2 current) {
    if (!conditioner_.active() || previous.distance(current) <= 1) return;
    Sprite* hair = model_ ? model_->getSpaHair() : nullptr;
    Node* parentNode = hair ? hair->parent() : nullptr;
    // The mask was placed in the space the hair hung in when the conditioner began.
    if (!parentNode) return;
    const Vec2 p = parentNode->toLocal(previous);
    const Vec2 c = parentNode->toLocal(current);
    const Rect area = conditioner_.area();
    // A stroke is dropped only when both ends lie outside, so one that enters or leaves the hair
    // is still painted up to its edge.
    if (!area.contains(p) && !area.contains(c)) return;
    Sprite* brush = Sprite::create(kBrush);
    if (!brush) {
        log::tagged(log::Level::Error, kTag, "the brush \"%s\" cannot be loaded; nothing painted", kBrush);
        return;
    }
    if (erase) {
        brush->setScale(kEraseBrushScale);
        // With this blend the brush takes away conditioner already painted instead of adding to
        // it, so the shower uses the same paint call as the conditioner.
        brush->setBlend(gl::BlendFunc::kErase);
        // The same step number as rinsing foam in xiangboHandle, so either shower credits it.
        addProgress(10);
    } else {
        KVAudio::sound.play("Common:009");
        brush->setScale(kPaintBrushScale);
        addProgress(11);
    }
    conditioner_.paint(area, brush, p, c);
}

void SpaLayer::fadeOutHufasu(float) {
    // A false result means the fade is over, and the timer is removed even if calls remain.
    if (!conditioner_.fadeOnce()) removeTimer(&SpaLayer::fadeOutHufasu);
}
