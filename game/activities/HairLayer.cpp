/*
 * Turns the strip's taps, drops and brush strokes, and the sticker panel's requests, into changes
 * on the hair model, and credits score and progress for them. init builds the background and the
 * model; the panels come later, in onMainMenuCreated, so handlers test the pointers before using
 * them. A tapped variant is remembered with its tool and lock flag, and the end of a stroke is
 * credited from that memory, while a dropped variant is credited from its own icon. Points for the
 * model's hit tests are converted from world coordinates first.
 */
#include "activities/HairLayer.h"

#include <cstdio>

#include "actions/Actions.h"
#include "audio/KVAudioController.h"
#include "core/Log.h"
#include "panels/MainMenu.h"
#include "panels/PromDetailIcon.h"
#include "panels/ToolSprite.h"
#include "panels/ToolsPanel.h"
#include "panels/TrimPanel.h"
#include "panels/TrimSprite.h"
#include "scene/Sprite.h"

using namespace eng;

namespace {
const char* const kTag = "HairLayer";
const char* const kBackground = "hair_bg.jpg";
const char* const kMusic = "BGM:003";
const char* const kWelcome = "Hairdo:001";
const char* const kFlowerIcon = "icn_hr_flower_%d.png";
}  // namespace

HairLayer::HairLayer() = default;

HairLayer::~HairLayer() {
    // The panels are children and go with the layer; make sure neither calls back meanwhile.
    if (trimPanel_) trimPanel_->relatedObj(nullptr);
}

bool HairLayer::init() {
    if (!initWithTotalNums(kTotalSteps)) return false;
    KVAudio::sound.playBackgroundMusic(kMusic);

    background_ = addBackground(kBackground, kTag);

    // The model places itself (the half model stands on the bottom edge) and
    // its hair canvas covers the screen around the visible centre.
    model_ = HairModel::create();
    // Without a model the activity still opens: init returns true, and the later handlers skip
    // whatever needs her.
    if (model_) {
        addChild(model_, kModelZ);
        setSecondPhotoSubject(model_);
    } else {
        log::tagged(log::Level::Error, kTag, "the princess cannot be built; the hairdo has no one to style");
    }

    addOnce(&HairLayer::playSound, kWelcomeDelay);
    return true;
}

void HairLayer::onMainMenuCreated(MainMenu* menu, MiniGameIdxType idx) {
    toolsPanel_ = addToolsPanel(menu, idx, this, kToolsPanelZ, kTag);
    trimPanel_ = addTrimPanel(this, kTrimPanelZ, kTag, "flowers stay where they are pinned");
}

void HairLayer::playSound(float) { KVAudio::sound.play(kWelcome); }

// --- coordinates -----------------------------------------------------------------------------

Vec2 HairLayer::iconWorld(PromDetailIcon* icon) {
    if (!icon) return Vec2();
    // A node's position is in its parent's space, so the parent converts it; an icon without a
    // parent is taken to be in world coordinates already.
    return icon->parent() ? icon->parent()->toWorld(icon->position()) : icon->position();
}

Vec2 HairLayer::inModel(Vec2 world) const { return model_ ? model_->toLocal(world) : world; }

// --- taps ------------------------------------------------------------------------------------

bool HairLayer::toolClicked(ToolSprite* tool) {
    if (tool && tool->getNestIdx() == kNext) gotoNextMiniGame();
    return false;
}

void HairLayer::detailClick(ToolSprite* tool, PromDetailIcon* icon) {
    if (!tool || !icon) return;
    // Stored before the model check and kept until the next tap: brushEnd scores with these three,
    // and penActionWhenBrush fades the picture by the tool and index.
    currentTool_ = tool;
    pickedIdx_ = icon->getPromIdx();
    pickedLock_ = icon->getOriginPromLockFlg();
    if (!model_) return;
    const int i = pickedIdx_;
    const int nest = tool->getNestIdx();
    switch (nest) {
        case kBackHair:
        case kFrontHair:
            if (nest == kBackHair) model_->changeHairBak(i);
            else model_->changeHairFront(i);
            // Variant 0 earns no progress but still reaches addScore, flagged by the last
            // argument; variant 3 of the front hair credits step 1.
            if (i > 0) addProgress(nest);
            addScore(nest, pickedLock_, i == 0);
            break;
        case kBrush:
            model_->setPenType(HairPenType_Brush, i == 0, icon->getPromColor());
            break;
        case kSpray:
            model_->setPenType(HairPenType_Spray, i == 0, icon->getPromColor());
            break;
        case kHat:
            model_->changeHat(i, true);
            if (i > 0) addProgress(kHat);
            addScore(kHat, pickedLock_, i == 0);
            break;
        case kFlower:
            // A random spot on the crown; a flower without its picture credits nothing.
            if (model_->addHeadWear(i, true, kNoPosition)) {
                addProgress(kFlower);
                addScore(kFlower, pickedLock_, false);
            }
            break;
        default:
            log::tagged(log::Level::Warn, kTag, "tool %d has no variants in the hairdo; variant %d ignored", nest, i);
            break;
    }
}

// --- dragging a variant ----------------------------------------------------------------------

void HairLayer::detailDragBegan(ToolSprite* tool, PromDetailIcon*) {
    // The variants are put away only while a flower is dragged; detailDragEnd brings them back
    // whether or not the flower was used.
    if (tool && tool->getNestIdx() == kFlower && toolsPanel_) toolsPanel_->setPropDetailShow(false);
}

void HairLayer::detailDragMoved(ToolSprite* tool, PromDetailIcon* icon, Vec2, Vec2) {
    if (!tool || !icon || !model_) return;
    const Vec2 world = iconWorld(icon);
    bool over = false;
    if (tool->getNestIdx() == kFlower) {
        over = model_->isInHairByPoint(inModel(world));
    } else {
        // The model's bounds are in its parent's space, unlike the hair test above, which takes a
        // point in the model's own space.
        const Vec2 inParent = model_->parent() ? model_->parent()->toLocal(world) : world;
        over = model_->bounds().contains(inParent);
    }
    icon->setOpacity(over ? kDropOpacity : kOffDropOpacity);
}

bool HairLayer::detailDragEnd(ToolSprite* tool, PromDetailIcon* icon) {
    if (!tool || !icon) return false;
    const int nest = tool->getNestIdx();
    const int i = icon->getPromIdx();
    if (nest == kHat) {
        if (!model_) return false;
        // A hat goes on wherever it is dropped.
        model_->changeHat(i, true);
        addProgress(kHat);
        addScore(kHat, icon->getOriginPromLockFlg(), false);
        return true;
    }
    if (nest != kFlower) return false;
    bool used = false;
    if (model_) {
        const Vec2 at = inModel(iconWorld(icon));
        // The hair test runs first, so a flower dropped beside the hair is not added; used stays
        // false and nothing is credited.
        if (model_->isInHairByPoint(at) && model_->addHeadWear(i, true, at)) {
            addProgress(kFlower);
            addScore(kFlower, icon->getOriginPromLockFlg(), false);
            used = true;
        }
    }
    if (toolsPanel_) toolsPanel_->setPropDetailShow(true);
    return used;
}

// --- painting --------------------------------------------------------------------------------

void HairLayer::brushBegan(Vec2 location) {
    // The pen goes on this layer at z 58, above the strip at 10 and the sticker panel at 20.
    if (model_) model_->paintStart(this, kPenZ, location);
    penActionWhenBrush(true);
    if (toolsPanel_) toolsPanel_->setPropDetailShow(false);
}

void HairLayer::brushMoved(Vec2 previous, Vec2 current) {
    if (model_) model_->painting(previous, current);
}

void HairLayer::brushEnd(Vec2, Vec2) {
    // paintEnd answers the pen's type, and 0 leaves the stroke without credit.
    const int pen = model_ ? model_->paintEnd() : 0;
    if (pen != 0 && currentTool_) {
        // The eraser scores nothing; colour strokes credit the pen's step.
        addScore(currentTool_->getNestIdx(), pickedLock_, pickedIdx_ == 0);
        // The offset keeps pen steps apart from the nest indexes 0 to 6 used as steps elsewhere:
        // pen type 1 would credit 101.
        if (pickedIdx_ != 0) addProgress(100 + pen);
    }
    penActionWhenBrush(false);
    if (toolsPanel_) toolsPanel_->setPropDetailShow(true);
}

void HairLayer::penActionWhenBrush(bool hide) {
    fadePenPicture(currentTool_, pickedIdx_, hide, kPenFadeSeconds);
}

// --- the sticker panel -----------------------------------------------------------------------

bool HairLayer::isNeglect() {
    // True makes the sticker panel ignore the touch: without a strip, during a strip drag, or on a
    // page other than the third.
    if (!toolsPanel_) return true;
    if (toolsPanel_->isDraging()) return true;
    return toolsPanel_->getCurrentPage() != kStickerPage;
}

void HairLayer::dispalyChange(bool shown) {
    // The variants make room while the sticker panel is shown and return when it goes.
    if (toolsPanel_) toolsPanel_->setPropDetailShow(!shown);
}

TrimSprite* HairLayer::getTrimSpriteByTouchPos(Vec2 point) {
    return model_ ? model_->getTouchedHeadWear(inModel(point)) : nullptr;
}

bool HairLayer::isInTargetWhenMove(TrimSprite* sprite) { return model_ && model_->isInHairBySprite(sprite); }

Sprite* HairLayer::getIcon(TrimSprite* sprite) {
    if (!sprite) return nullptr;
    char name[48];
    // The longest name, with an 11-character int, takes 29 characters and the terminator, so 48
    // bytes suffice.
    std::snprintf(name, sizeof name, kFlowerIcon, sprite->getIndex());
    Sprite* icon = Sprite::create(name);
    if (!icon) log::tagged(log::Level::Warn, kTag, "the flower icon \"%s\" cannot be loaded", name);
    return icon;
}

Array* HairLayer::deleteCurrentAndTrimSpriteArray(TrimSprite* sprite) {
    if (!model_) return nullptr;
    model_->removeHeadWear(sprite);
    // The list is fetched only after the removal, so the panel is not handed one read before it.
    return model_->getHeadWearList();
}

void HairLayer::trimSpriteModify() {
    if (model_) model_->updateHwChange();
}
