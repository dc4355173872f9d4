/*
 * Runs the wing design activity, in which the player picks a wing, paints it and puts stickers on
 * it. There are two views: the princess with the wing attached to her, and the wing alone on
 * another background. The same wing_ object moves between the two parents, while model_ is built
 * anew for the princess view and dropped for the wing view. turnPage() chooses the view. Tool
 * callbacks apply clicked variants, drops and brush strokes to the wing and credit progress and
 * score; the sticker callbacks find, check, picture and delete stickers already on it.
 */
#include "activities/DesignLayer.h"

#include <cstdio>

#include "actions/Actions.h"
#include "audio/KVAudioController.h"
#include "core/Director.h"
#include "core/Log.h"
#include "panels/MainMenu.h"
#include "panels/PromDetailIcon.h"
#include "panels/ToolSprite.h"
#include "panels/ToolsPanel.h"
#include "panels/TrimPanel.h"
#include "panels/TrimSprite.h"
#include "render/TextureCache.h"
#include "scene/Sprite.h"

using namespace eng;

namespace {
const char* const kTag = "DesignLayer";
const char* const kPrincessBackground = "du_bg.jpg";
const char* const kWingBackground = "dn_bg.jpg";
const char* const kMusic = "BGM:005";
const char* const kWelcome = "Wing:001";
const char* const kStickerIcon = "icn_dn_sp_%d.png";
const char* const kDetailPanelPicture = "pdp_bg.png";
constexpr uint8_t kDragOpacity = 255;

// The visible area may start away from zero: with an origin of (0, 64) and a size of 768 by 1024,
// the centre is (384, 576).
Vec2 visibleCentre() {
    Director& d = Director::instance();
    return d.visibleOrigin() + Vec2(d.visibleSize().width / 2, d.visibleSize().height / 2);
}

Texture* loadBackground(const char* name) {
    Texture* texture = TextureCache::instance().load(name);
    if (!texture) log::tagged(log::Level::Error, kTag, "the background \"%s\" cannot be loaded", name);
    return texture;
}

Vec2 iconWorld(PromDetailIcon* icon) {
    if (!icon) return Vec2();
    return icon->parent() ? icon->parent()->toWorld(icon->position()) : icon->position();
}
}  // namespace

DesignLayer::DesignLayer() = default;

DesignLayer::~DesignLayer() {
    // The panels are children and go with the layer; make sure neither calls back meanwhile.
    if (trimPanel_) trimPanel_->relatedObj(nullptr);
    // paintStart() was given this layer for the pen, so the pen is removed before the layer is
    // gone.
    if (wing_) wing_->removePaintPen();
}

bool DesignLayer::init() {
    if (!initWithTotalNums(kTotalSteps)) return false;
    KVAudio::sound.playBackgroundMusic(kMusic);
    princessBg_ = loadBackground(kPrincessBackground);
    wingBg_ = loadBackground(kWingBackground);
    model_ = nullptr;
    wing_.reset();
    pageTurned_ = false;
    initDesignModel();
    addOnce(&DesignLayer::playSound, kWelcomeDelay);
    return true;
}

void DesignLayer::onMainMenuCreated(MainMenu* menu, MiniGameIdxType idx) {
    toolsPanel_ = addToolsPanel(menu, idx, this, kToolsPanelZ, kTag);
    trimPanel_ = addTrimPanel(this, kTrimPanelZ, kTag, "stickers stay where they are put");
    goldVisible(true);
}

void DesignLayer::playSound(float) { KVAudio::sound.play(kWelcome); }

// --- the two views ---------------------------------------------------------------------------

void DesignLayer::showBackground(Texture* texture, const char* name) {
    // The first call makes the sprite even without a texture, sized to the visible area, so that
    // photos have a subject; later calls only swap its picture.
    if (!background_) {
        background_ = texture ? Sprite::createWithTexture(texture) : Sprite::create();
        if (!texture) background_->setContentSize(Director::instance().visibleSize());
        background_->setPosition(visibleCentre());
        addChild(background_, kBackgroundZ);
        setPhotoSubject(background_);
        return;
    }
    if (!texture) {
        log::tagged(log::Level::Warn, kTag, "no \"%s\": the background keeps its picture", name);
        return;
    }
    background_->setTexture(texture);
    // The region is set again because the new picture may differ in size from the previous one.
    const Size s = texture->contentSize();
    background_->setTextureRegion(Rect(0, 0, s.width, s.height));
}

void DesignLayer::initDesignModel() {
    showBackground(princessBg_.get(), kPrincessBackground);
    DesignModel* model = DesignModel::create();
    if (!model) {
        log::tagged(log::Level::Error, kTag, "the princess cannot be built; the wing is shown alone");
        showWingView();
        return;
    }
    if (model_) model_->removeFromParent();
    model_ = model;
    model_->setPosition(visibleCentre());
    addChild(model_, kModelZ);
    if (wing_) {
        // Back from the wing view: the same wing, flapping at its place behind her.
        Retained<DesignWing> keep = wing_;
        // showWingView() stopped the flapping and may have shifted the wing aside for painting, so
        // place and animation are both set up again. keep holds a reference while the wing has no
        // parent.
        wing_->removeFromParent(false);
        wing_->setCurPosition();
        wing_->createWingAnimating();
        model_->addChild(wing_.get(), DesignWing::kModelZ);
    } else {
        wing_ = DesignWing::create(true);
        if (wing_) model_->addChild(wing_.get(), DesignWing::kModelZ);
        else log::tagged(log::Level::Error, kTag, "the wing cannot be made; there is nothing to design");
    }
    setSecondPhotoSubject(model_);
}

void DesignLayer::showWingView() {
    showBackground(wingBg_.get(), kWingBackground);
    if (!wing_) {
        wing_ = DesignWing::create(true);
        if (!wing_) {
            log::tagged(log::Level::Error, kTag, "the wing cannot be made; there is nothing to design");
            return;
        }
    }
    // There is always something to paint.
    if (!wing_->hasSelWing()) wing_->changeWing(1, true, true);
    Retained<DesignWing> keep = wing_;
    wing_->removeFromParent(false);
    addChild(wing_.get(), kWingZ);
    wing_->stopWingAnimating();
    keepWingClearOfDetailPanel();
    // By now the wing has left the model, and the photo subject changes before the model is
    // removed. In another order the wing would leave the layer with her, or the subject would
    // still be a removed node.
    setSecondPhotoSubject(wing_.get());
    if (model_) {
        model_->removeFromParent();
        model_ = nullptr;
    }
}

void DesignLayer::keepWingClearOfDetailPanel() {
    if (!wing_) return;
    // The variants panel stands at the right edge of the visible area.
    Texture* panel = TextureCache::instance().load(kDetailPanelPicture);
    if (!panel) return;
    Director& d = Director::instance();
    const float left = d.visibleOrigin().x;
    // Right limit for the wing. Say the visible area is 768 wide from 0, the panel 200 and the
    // clearance 20: freeRight is 548. A wing 400 wide centred at 384 reaches 584, so its centre
    // moves to 348 and its right edge to 548. A wing 600 wide would move to 248 and stick out at
    // the left by 52, so it is centred at 274 instead and overhangs the room by 26 on both sides.
    const float freeRight = left + d.visibleSize().width - panel->contentSize().width - kPanelClearance;
    const float half = wing_->wingSize().width / 2;
    const Vec2 centre = visibleCentre();
    float x = centre.x;
    if (x + half <= freeRight) return;
    x = freeRight - half;
    // Too wide for the room beside the panel: in the middle of that room.
    if (x - half < left) x = (left + freeRight) / 2;
    wing_->moveForPainting(Vec2(x, centre.y));
}

void DesignLayer::turnPage(int page, int) {
    if (page == kPrincessPage) {
        // init() has already built the princess view, so a first call for this page has nothing to
        // do; coming back later rebuilds it.
        if (pageTurned_) initDesignModel();
    } else if (page >= kWingPage && model_) {
        showWingView();
    }
    pageTurned_ = true;
}

// The wing's hit tests and sticker positions use the line art's own coordinates. Without a wing
// the point passes through unchanged.
Vec2 DesignLayer::inLineArt(Vec2 world) const {
    Sprite* line = wing_ ? wing_->getwingGG() : nullptr;
    return line ? line->toLocal(world) : world;
}

// --- taps ------------------------------------------------------------------------------------

bool DesignLayer::toolClicked(ToolSprite* tool) {
    if (tool && tool->getNestIdx() == kNext) gotoNextMiniGame();
    return false;
}

void DesignLayer::detailClick(ToolSprite* tool, PromDetailIcon* icon) {
    if (!tool || !icon) return;
    currentTool_ = tool;
    // Kept beyond this call: brushEnd() and penActionWhenBrush() work from the last clicked tool
    // and variant.
    pickedIdx_ = icon->getPromIdx();
    pickedLock_ = icon->getOriginPromLockFlg();
    if (!wing_) return;
    const int i = pickedIdx_;
    const int nest = tool->getNestIdx();
    switch (nest) {
        case kWings:
            wing_->changeWing(i, true, false);
            // A wing the game cannot show credits nothing.
            if (wing_->getWingIdx() != i) break;
            // Chosen while shown alone (no princess could be built): it stays still in the middle.
            if (isWingView() && i > 0) {
                wing_->stopWingAnimating();
                keepWingClearOfDetailPanel();
            }
            // Variant 0 earns no progress, and addScore() then gets the same true flag that
            // deleting a sticker uses to take its score back.
            if (i > 0) addProgress(kWings);
            addScore(kWings, pickedLock_, i == 0);
            break;
        case kPen1:
            // Picking a pen earns nothing yet; the credit comes in brushEnd(). Variant 0 is the
            // eraser.
            wing_->setPenType(WingPenType_Top, i == 0, icon->getPromColor());
            break;
        case kPen2:
            wing_->setPenType(WingPenType_Bottom, i == 0, icon->getPromColor());
            break;
        case kStickers:
            // A click supplies no position, unlike the drop in detailDragEnd(). A refused sticker
            // earns nothing.
            if (wing_->addApplique(i, true, kNoPosition)) {
                addProgress(kStickers);
                addScore(kStickers, pickedLock_, false);
            }
            break;
        default:
            log::tagged(log::Level::Warn, kTag, "tool %d has no variants in wing design; variant %d ignored", nest, i);
            break;
    }
}

// --- dragging a variant ----------------------------------------------------------------------

void DesignLayer::detailDragBegan(ToolSprite* tool, PromDetailIcon*) {
    if (tool && tool->getNestIdx() == kStickers && toolsPanel_) toolsPanel_->setPropDetailShow(false);
}

void DesignLayer::detailDragMoved(ToolSprite*, PromDetailIcon* icon, Vec2, Vec2) {
    if (icon) icon->setOpacity(kDragOpacity);
}

// Returns true only when the sticker was placed. Index and lock come from the dragged icon, since
// pickedIdx_ and pickedLock_ describe the last clicked one. Once a sticker drag gets past the
// first check, the panel hidden by detailDragBegan() comes back whether or not the drop hit the
// wing.
bool DesignLayer::detailDragEnd(ToolSprite* tool, PromDetailIcon* icon) {
    if (!tool || !icon || tool->getNestIdx() != kStickers) return false;
    bool used = false;
    if (wing_ && wing_->getwingGG()) {
        const Vec2 at = inLineArt(iconWorld(icon));
        if (wing_->isInWingByPoint(at) && wing_->addApplique(icon->getPromIdx(), true, at)) {
            addProgress(kStickers);
            addScore(kStickers, icon->getOriginPromLockFlg(), false);
            used = true;
        }
    }
    if (toolsPanel_) toolsPanel_->setPropDetailShow(true);
    return used;
}

// --- painting --------------------------------------------------------------------------------

void DesignLayer::brushBegan(Vec2 location) {
    if (wing_) wing_->paintStart(this, kPenZ, location);
    penActionWhenBrush(true);
    if (toolsPanel_) toolsPanel_->setPropDetailShow(false);
}

void DesignLayer::brushMoved(Vec2 previous, Vec2 current) {
    if (wing_) wing_->painting(previous, current);
}

void DesignLayer::brushEnd(Vec2 previous, Vec2 current) {
    // With a result of 0 nothing is credited. Otherwise it selects the progress step, so 2 credits
    // step 102. The pen picture and the panel are restored in either case, to match brushBegan().
    const int pen = wing_ ? wing_->paintEnd(previous, current) : 0;
    if (pen != 0 && currentTool_) {
        // The eraser scores nothing; colour strokes credit the pen's step.
        addScore(currentTool_->getNestIdx(), pickedLock_, pickedIdx_ == 0);
        if (pickedIdx_ != 0) addProgress(100 + pen);
    }
    penActionWhenBrush(false);
    if (toolsPanel_) toolsPanel_->setPropDetailShow(true);
}

void DesignLayer::penActionWhenBrush(bool hide) {
    fadePenPicture(currentTool_, pickedIdx_, hide, kPenFadeSeconds);
}

// --- the sticker panel -----------------------------------------------------------------------

bool DesignLayer::isNeglect() {
    if (!toolsPanel_) return true;
    if (toolsPanel_->isDraging()) return true;
    return toolsPanel_->getCurrentPage() != kStickerPage;
}

void DesignLayer::dispalyChange(bool shown) {
    if (toolsPanel_) toolsPanel_->setPropDetailShow(!shown);
}

TrimSprite* DesignLayer::getTrimSpriteByTouchPos(Vec2 point) {
    return wing_ ? wing_->getTouchedAle(inLineArt(point)) : nullptr;
}

bool DesignLayer::isInTargetWhenMove(TrimSprite* sprite) { return wing_ && wing_->isInWingBySprite(sprite); }

Sprite* DesignLayer::getIcon(TrimSprite* sprite) {
    if (!sprite) return nullptr;
    // An int prints as at most 11 characters, so the name needs no more than 26 bytes with its
    // terminator; index 7 gives "icn_dn_sp_7.png".
    char name[48];
    std::snprintf(name, sizeof name, kStickerIcon, sprite->getIndex());
    Sprite* icon = Sprite::create(name);
    if (!icon) log::tagged(log::Level::Warn, kTag, "the sticker icon \"%s\" cannot be loaded", name);
    return icon;
}

// Only the score is taken back here; progress already credited for stickers is left as it is.
Array* DesignLayer::deleteCurrentAndTrimSpriteArray(TrimSprite* sprite) {
    if (!wing_) return nullptr;
    // Taking a sticker off takes back the sticker tool's score.
    addScore(kStickers, ToolLockedFlag_Free, true);
    return wing_->removeApplique(sprite);
}

void DesignLayer::trimSpriteModify() {
    if (wing_) wing_->updateAleChange();
}
