/*
 * Turns what the player does on the tools strip, on the sticker panel and with rings on the
 * fingers into calls on the hand, and books score and progress for it. A tapped variant goes
 * through detailClick to applyVariant, which changes the hand at once or readies a pen; the stroke
 * callbacks then paint, and brushEnd credits the tool and variant remembered from the pick.
 * Dropped appliqués and rings are handled in detailDragEnd, because they need a place. Moving a
 * worn ring is a separate touch drag around looseRing_, which lives from touch down until
 * endRingDrag.
 */
#include "activities/NailLayer.h"

#include <cmath>
#include <cstdio>

#include "actions/Actions.h"
#include "activities/RingSprite.h"
#include "audio/KVAudioController.h"
#include "core/Director.h"
#include "core/Log.h"
#include "input/Touch.h"
#include "panels/MainMenu.h"
#include "panels/PromDetailIcon.h"
#include "panels/ToolSprite.h"
#include "panels/ToolsPanel.h"
#include "panels/TrimPanel.h"
#include "panels/TrimSprite.h"
#include "scene/Sprite.h"

using namespace eng;

namespace {
const char* const kTag = "NailLayer";
const char* const kBackground = "nail_bg.jpg";
const char* const kMusic = "BGM:002";
const char* const kWelcome = "Nail:001";
const char* const kAleIcon = "icn_nail_ale_%d.png";
const Color3B kPressedTint(180, 180, 180);
constexpr float kTintSeconds = 0.25f;
constexpr float kDegToRad = 0.017453292f;
}  // namespace

NailLayer::NailLayer() = default;

NailLayer::~NailLayer() {
    // The panels are children and go with the layer; make sure neither calls back meanwhile.
    if (trimPanel_) trimPanel_->relatedObj(nullptr);
    // A stroke still under the finger (the activity left before the touch ended)
    // keeps what it painted: it ends here, saving its layer, before the children go.
    if (hand_) {
        // The pen number paintEnd returns is dropped here, so a stroke cut short by leaving adds
        // neither score nor progress, unlike one that ends in brushEnd.
        if (hand_->getPaintPen()) hand_->paintEnd(eng::Vec2(), eng::Vec2());
        hand_->removePaintPen();
    }
}

bool NailLayer::init() {
    if (!initWithTotalNums(kTotalSteps)) return false;
    KVAudio::sound.playBackgroundMusic(kMusic);
    looseRing_ = nullptr;

    // Without its picture the nails still work on an empty ground of the screen's size.
    background_ = addBackground(kBackground, kTag);

    hand_ = NailHand::create();
    if (hand_) {
        addChild(hand_, kHandZ);
        setSecondPhotoSubject(hand_);
    } else {
        log::tagged(log::Level::Error, kTag, "the hand cannot be built; the nails show their background only");
    }

    // Ring dragging listens only while the strip shows the ring page.
    setTouchOptions(kTouchPriority, true);
    // Without a strip the touches start switched off; turnPage switches them again whenever the
    // page changes.
    setTouchActive(toolsPanel_ && toolsPanel_->getCurrentPage() == kRingPage);
    addOnce(&NailLayer::playSound, kWelcomeDelay);
    return true;
}

void NailLayer::onMainMenuCreated(MainMenu* menu, MiniGameIdxType idx) {
    toolsPanel_ = addToolsPanel(menu, idx, this, kToolsPanelZ, kTag);
    trimPanel_ = addTrimPanel(this, kTrimPanelZ, kTag, "appliqués stay where they are put");
}

void NailLayer::playSound(float) { KVAudio::sound.play(kWelcome); }

// --- coordinates ---------------------------------------------------------------------------------

Vec2 NailLayer::worldOf(Node* node) {
    // A node's position is given in its parent's space, so the parent does the conversion. Asking
    // the node itself would apply its own offset a second time. With no parent the position
    // already counts as the world's.
    if (!node) return Vec2();
    return node->parent() ? node->parent()->toWorld(node->position()) : node->position();
}

Rect NailLayer::worldBox(Node* node) {
    if (!node) return Rect();
    const Rect box = node->bounds();
    if (!node->parent()) return box;
    // The box's four corners in the world, and the rectangle around them.
    const Vec2 corners[] = {box.origin, box.origin + Vec2(box.size.width, 0), box.origin + Vec2(0, box.size.height),
                            box.origin + Vec2(box.size.width, box.size.height)};
    // Both extremes start from a real corner, not from zero, so a box far from the origin is not
    // stretched towards it. Under a parent turned by 45 degrees a 10 by 10 box comes out about
    // 14.1 by 14.1, which is why two opposite corners would not be enough.
    Vec2 lo = node->parent()->toWorld(corners[0]), hi = lo;
    for (const Vec2& c : corners) {
        const Vec2 w = node->parent()->toWorld(c);
        lo = Vec2(std::min(lo.x, w.x), std::min(lo.y, w.y));
        hi = Vec2(std::max(hi.x, w.x), std::max(hi.y, w.y));
    }
    return Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
}

Vec2 NailLayer::flowerTip(Node* dragImage, Vec2 point) {
    if (!dragImage) return point;
    const float h = dragImage->contentSize().height;
    const float reach = h * (1 - dragImage->anchor().y);
    // The image leans by its rotation (clockwise degrees): turn the upward reach counter-clockwise by −rotation.
    const float angle = -dragImage->rotation() * kDegToRad;
    return point + Vec2(-reach * std::sin(angle), reach * std::cos(angle));
}

// --- taps and variants ---------------------------------------------------------------------------

bool NailLayer::toolClicked(ToolSprite* tool) {
    if (tool && tool->getNestIdx() == kNext) gotoNextMiniGame();
    return false;
}

void NailLayer::detailClick(ToolSprite* tool, PromDetailIcon* icon) {
    if (!tool || !icon) {
        log::tagged(log::Level::Warn, kTag, "a variant pick without its tool or icon is ignored");
        return;
    }
    // These three fields outlive the call: penActionWhenBrush and brushEnd read them for every
    // later stroke, until another variant is picked. They must change together, or a stroke would
    // be scored with another tool's variant or lock.
    currentTool_ = tool;
    pickedIdx_ = icon->getPromIdx();
    pickedLock_ = icon->getOriginPromLockFlg();
    applyVariant(tool->getNestIdx(), pickedIdx_, pickedLock_, icon->getPromColor(), kNoPosition);
}

void NailLayer::applyVariant(int nest, int v, ToolLockedFlag lock, Color3B colour, Vec2 at) {
    if (!hand_) return;
    switch (nest) {
        case kSharp:
            hand_->changeSharp(v, true);
            // The shape, the polish, the pattern and the flower brush put magic back to variant 0
            // before they work on the nails; the tattoo pen leaves it as it is.
            hand_->changeMagic(0, true);
            if (v > 0) addProgress(kSharp);
            addScore(kSharp, lock, v == 0);
            break;
        case kPolish:
            hand_->changeMagic(0, true);
            // The pens only get ready here. Their score and progress wait for brushEnd, so picking
            // a colour without painting earns nothing.
            hand_->setPenType(NailPenType_Polish, v == 0, colour);
            break;
        case kPattern:
            hand_->changeMagic(0, true);
            hand_->setPenType(NailPenType_Pic, v == 0, colour);
            hand_->changePicClip(v);
            break;
        case kMagic:
            hand_->changeMagic(v, true);
            if (v > 0) addProgress(kMagic);
            addScore(kMagic, lock, v == 0);
            break;
        case kTattoo:
            hand_->setPenType(NailPenType_Tattoo, v == 0, colour);
            // The clip is chosen for variant 0 too, although the pen was just set to erase.
            hand_->changeTattooClip(v);
            break;
        case kApplique:
            // Nothing is credited for an appliqué that could not be put on.
            if (hand_->addApplique(v, true, at)) {
                addProgress(kApplique);
                addScore(kApplique, lock, false);
            }
            break;
        case kRing:
            // Nor for a ring that changed nothing (all five fingers wear it already).
            if (hand_->addRing(v, nullptr)) {
                addProgress(kRing);
                addScore(kRing, lock, false);
            }
            break;
        case kBct:
            hand_->changeBct(v, true);
            if (v > 0) addProgress(kBct);
            addScore(kBct, lock, v == 0);
            break;
        default:
            log::tagged(log::Level::Warn, kTag, "tool %d has no variants in the nails; variant %d ignored", nest, v);
            break;
    }
}

// --- dragging a variant --------------------------------------------------------------------------

void NailLayer::detailDragBegan(ToolSprite* tool, PromDetailIcon*) {
    if (!tool) return;
    // The variants are hidden while an appliqué is dragged, and detailDragEnd shows them again.
    // The ring markers lit below are put out there as well.
    if (tool->getNestIdx() == kApplique && toolsPanel_) toolsPanel_->setPropDetailShow(false);
    if (tool->getNestIdx() == kRing && hand_) hand_->allRingTip(true);
}

// Tests against a different target per tool, each in its own coordinates: appliqués by a point in
// the hand's space, rings by the icon's world box against the finger slots, and the rest by a
// point against the hand's bounds in its parent's space. The finger pointer is written for rings
// alone, so a caller must set it to null beforehand.
bool NailLayer::iconOverTarget(int nest, PromDetailIcon* icon, RingSprite** finger) {
    if (!hand_ || !icon) return false;
    const Vec2 world = worldOf(icon);
    if (nest == kApplique) return hand_->isInHandByPoint(hand_->toLocal(world));
    if (nest == kRing) {
        RingSprite* slot = hand_->isContainRing(worldBox(icon));
        if (finger) *finger = slot;
        return slot != nullptr;
    }
    const Vec2 inParent = hand_->parent() ? hand_->parent()->toLocal(world) : world;
    return hand_->bounds().contains(inParent);
}

void NailLayer::detailDragMoved(ToolSprite* tool, PromDetailIcon* icon, Vec2, Vec2) {
    if (!tool || !icon) return;
    icon->setOpacity(iconOverTarget(tool->getNestIdx(), icon, nullptr) ? kDropOpacity : kOffDropOpacity);
}

// Returns whether the dropped variant was used. Appliqués and rings are settled here without
// detailClick, so currentTool_ and the picked variant stay as they were and a pen chosen earlier
// still scores its strokes correctly.
bool NailLayer::detailDragEnd(ToolSprite* tool, PromDetailIcon* icon) {
    if (!tool || !icon || !hand_) return false;
    const int nest = tool->getNestIdx();
    const int v = icon->getPromIdx();
    const ToolLockedFlag lock = icon->getOriginPromLockFlg();
    RingSprite* finger = nullptr;
    const bool over = iconOverTarget(nest, icon, &finger);
    if (nest == kApplique) {
        bool used = false;
        // The icon's position is taken through the world into the hand's own space, where
        // addApplique expects the spot.
        if (over && hand_->addApplique(v, true, hand_->toLocal(worldOf(icon)))) {
            addProgress(kApplique);
            addScore(kApplique, lock, false);
            used = true;
        }
        if (toolsPanel_) toolsPanel_->setPropDetailShow(true);
        return used;
    }
    if (nest == kRing) {
        bool used = false;
        // A finger is passed, so the ring goes to the slot under the icon; the tap in applyVariant
        // passes null and leaves the choice to the hand.
        if (finger && hand_->addRing(v, finger)) {
            addProgress(kRing);
            addScore(kRing, lock, false);
            used = true;
        }
        // The markers go out whether or not the ring found a finger, since detailDragBegan lit
        // them without knowing how the drag would end.
        hand_->allRingTip(false);
        return used;
    }
    if (!over) return false;
    // For the remaining tools the exact spot does not matter: a drop over the hand counts as a tap
    // on the variant, and a pen dropped there becomes the current tool.
    detailClick(tool, icon);
    return true;
}

// --- the flower brush ----------------------------------------------------------------------------

void NailLayer::toolDragBegan(ToolSprite* tool, Vec2) {
    if (!tool || tool->getNestIdx() != kFlower) return;
    if (hand_) hand_->changeMagic(0, true);
    Node* image = tool->dragTraget();
    // An anchor near the lower edge puts the finger at the handle, with 0.9 of the image's height
    // reaching up to the painting tip. flowerTip reads this anchor and the rotation below from the
    // image, so both must be set before the first move.
    image->setAnchor(Vec2(0.5f, kFlowerAnchorY));
    image->setRotation(kFlowerRotation);
}

void NailLayer::toolDragMoved(ToolSprite* tool, Vec2 previous, Vec2 current) {
    if (!tool || tool->getNestIdx() != kFlower || !hand_) return;
    Node* image = tool->dragTraget();
    // Both points get the same offset, since the lean is constant during the drag, so the stroke
    // has the length and direction of the finger's move.
    hand_->zjyhuaBrush(flowerTip(image, previous), flowerTip(image, current));
}

bool NailLayer::toolDragEnd(ToolSprite* tool, Vec2, Action*) {
    if (!tool || tool->getNestIdx() != kFlower) return false;
    // The save reports whether the drag left anything to keep; a drag that never touched the nails
    // is not credited.
    if (hand_ && hand_->zjyhuaBrushSave()) {
        addProgress(kFlower);
        addScore(kFlower, tool->getOriginLockFlg(), false);
    }
    Node* image = tool->dragTraget();
    // Undoes what toolDragBegan set, so the image is centred and upright for its next use.
    image->setAnchor(Vec2(0.5f, 0.5f));
    image->setRotation(0);
    return false;
}

void NailLayer::toolDragedReset(ToolSprite*) {}

// --- the pens ------------------------------------------------------------------------------------

void NailLayer::brushBegan(Vec2 location) {
    if (hand_) hand_->paintStart(this, kPenZ, location);
    penActionWhenBrush(true);
    if (toolsPanel_) toolsPanel_->setPropDetailShow(false);
}

void NailLayer::brushMoved(Vec2 previous, Vec2 current) {
    if (hand_) hand_->painting(previous, current);
}

void NailLayer::brushEnd(Vec2 previous, Vec2 current) {
    // A result of 0 means there is nothing to credit. Score goes to the tool's nest index, but
    // progress goes to the pen type plus 100: pen type 3 is booked as step 103, which cannot
    // collide with the tool steps 0 to 9.
    const int pen = hand_ ? hand_->paintEnd(previous, current) : 0;
    if (pen != 0 && currentTool_) {
        // The eraser scores nothing; coloured strokes credit the pen's step.
        addScore(currentTool_->getNestIdx(), pickedLock_, pickedIdx_ == 0);
        if (pickedIdx_ != 0) addProgress(kBrushStep + pen);
    }
    penActionWhenBrush(false);
    if (toolsPanel_) toolsPanel_->setPropDetailShow(true);
}

void NailLayer::penActionWhenBrush(bool painting) {
    fadePenPicture(currentTool_, pickedIdx_, painting, kPenFadeSeconds);
}

// --- pages ---------------------------------------------------------------------------------------

void NailLayer::turnPage(int page, int) {
    // The drag is finished before the touches are switched off, so turning the page cannot leave a
    // loose ring hanging on the layer. A ring over a finger at that moment is still put on.
    if (page != kRingPage) endRingDrag();
    setTouchActive(page == kRingPage);
}

// --- the sticker panel ---------------------------------------------------------------------------

bool NailLayer::isNeglect() {
    // True tells the sticker panel to stand back: with no strip or hand there is nothing to edit,
    // and a drag from the strip must not move a sticker at the same time.
    if (!toolsPanel_ || !hand_) return true;
    if (toolsPanel_->isDraging()) return true;
    return toolsPanel_->getCurrentPage() != kAppliquePage;
}

void NailLayer::dispalyChange(bool shown) {
    // The variants and the sticker panel take turns: one is hidden while the other shows.
    if (toolsPanel_) toolsPanel_->setPropDetailShow(!shown);
}

TrimSprite* NailLayer::getTrimSpriteByTouchPos(Vec2 point) {
    return hand_ ? hand_->getTouchedAle(hand_->toLocal(point)) : nullptr;
}

bool NailLayer::isInTargetWhenMove(TrimSprite* sprite) { return hand_ && hand_->isInHandBySprite(sprite); }

Sprite* NailLayer::getIcon(TrimSprite* sprite) {
    if (!sprite) return nullptr;
    char name[48];
    // Index 3 gives "icn_nail_ale_3.png". The longest int needs 29 characters with the closing
    // zero, so the name is never cut.
    std::snprintf(name, sizeof name, kAleIcon, sprite->getIndex());
    Sprite* icon = Sprite::create(name);
    if (!icon) log::tagged(log::Level::Warn, kTag, "the appliqué icon \"%s\" cannot be loaded", name);
    return icon;
}

Array* NailLayer::deleteCurrentAndTrimSpriteArray(TrimSprite* sprite) {
    if (!hand_) return nullptr;
    // Books the removal with the flag that variant 0 also uses in applyVariant. Progress already
    // earned by the appliqué is not taken back.
    addScore(kApplique, ToolLockedFlag_Free, true);
    hand_->removeApplique(sprite);
    return hand_->getAppliqueList();
}

void NailLayer::trimSpriteModify() {
    if (hand_) hand_->updateAleChange();
}

// --- rings moved between fingers -----------------------------------------------------------------

void NailLayer::removeSelRing() {
    if (looseRing_) looseRing_->removeFromParent();
    looseRing_ = nullptr;
}

bool NailLayer::onTouchDown(Touch* touch) {
    // A ring left from an earlier touch is dropped first, so there is never more than one loose
    // ring and looseRing_ further down can only come from this touch.
    removeSelRing();
    if (!hand_ || !touch) return false;
    const Vec2 location = touch->location();
    RingSprite* worn = hand_->getTouchRing(location);
    if (worn) {
        RingSprite* loose = RingSprite::create(worn->getFingerIdx());
        // An empty slot cannot be lifted: its ring index is -1, a new RingSprite also starts at
        // -1, and changeRing returns false for the ring it already has. A missing picture fails
        // here too, and the worn ring then stays on its finger.
        if (loose && loose->changeRing(worn->getRingIdx())) {
            // create placed the sprite at its finger in the hand's coordinates; this moves it
            // under the touch in the layer's. The finger's lean is kept.
            loose->setPosition(toLocal(location));
            addChild(loose, kLooseRingZ);
            looseRing_ = loose;
            // Taken off only now that the loose copy exists and has read the ring's index, so a
            // failed copy loses nothing.
            hand_->removeRing(worn);
            addScore(kRing, ToolLockedFlag_Free, true);
        }
    }
    // Declines the touch when no ring was lifted, before the markers are lit.
    if (!looseRing_) return false;
    looseRing_->stopActions();
    looseRing_->run(act::sequence({act::tintTo(kTintSeconds, kPressedTint.r, kPressedTint.g, kPressedTint.b),
                                   act::tintTo(kTintSeconds, 255, 255, 255)}));
    hand_->allRingTip(true);
    return true;
}

void NailLayer::onTouchMove(Touch* touch) {
    if (!looseRing_ || !touch || !hand_) return;
    const Vec2 delta = touch->delta();
    if (delta == Vec2(0, 0)) return;
    looseRing_->setPosition(looseRing_->position() + delta);
    looseRing_->setOpacity(hand_->isContainRing(worldBox(looseRing_)) ? kDropOpacity : kOffDropOpacity);
}

// The one way out of a ring drag, shared by release, cancel and page turn. Without a loose ring it
// changes nothing, so it may be called at any time. The loose sprite goes last, because its index
// and box are still needed to find the finger and put the ring on.
void NailLayer::endRingDrag() {
    if (looseRing_ && hand_) {
        if (RingSprite* finger = hand_->isContainRing(worldBox(looseRing_))) {
            hand_->addRing(looseRing_->getRingIdx(), finger);
            // Balances the removal booked in onTouchDown. No progress is added, since moving a
            // ring is not a new step.
            addScore(kRing, ToolLockedFlag_Free, false);
        }
        hand_->allRingTip(false);
    }
    // A ring released away from every finger is gone.
    removeSelRing();
}

void NailLayer::onTouchUp(Touch*) { endRingDrag(); }
void NailLayer::onTouchCancel(Touch*) { endRingDrag(); }
