/*
 * Keeps a ring slot for one finger, placed and turned by a fixed table, together with a marker
 * child that can fade in and spin. init sets the finger number, makes the marker and then places
 * the sprite; afterwards changeRing swaps the picture and moves the marker to its middle. The ring
 * index and the texture change together, so a failed load leaves both as they were.
 */
#include "activities/RingSprite.h"

#include <cstdio>

#include "actions/Actions.h"
#include "core/Log.h"
#include "render/Texture.h"
#include "render/TextureCache.h"

using namespace eng;

namespace {
const char* const kTag = "RingSprite";
const char* const kTipFile = "comm_tip.png";
const char* const kRingFile = "nail_ring_%d.png";

struct FingerSlot {
    Vec2 position;
    float rotation;
};
// Fingers 0 (thumb) to 4 (little finger), in the hand's own coordinates.
const FingerSlot kFingers[RingSprite::kFingerCount] = {
    {{74, 491}, -20}, {{151, 618}, -15}, {{230, 642}, 0}, {{320, 645}, 8}, {{408, 582}, 20},
};

const FingerSlot& slotOf(int finger) {
    // A number outside the table, such as 7, uses finger 4's place, while getFingerIdx still
    // returns 7.
    if (finger < 0 || finger >= RingSprite::kFingerCount) return kFingers[RingSprite::kFingerCount - 1];
    return kFingers[finger];
}
}  // namespace

RingSprite* RingSprite::create(int finger) { return createObject<RingSprite>(finger); }

bool RingSprite::init(int finger) {
    if (!Sprite::init()) return false;
    finger_ = finger;
    ring_ = -1;
    initTip();
    adjustByTipIdx();
    return true;
}

Vec2 RingSprite::fingerPosition(int finger) { return slotOf(finger).position; }
float RingSprite::fingerRotation(int finger) { return slotOf(finger).rotation; }

void RingSprite::initTip() {
    // A second init must not add a second marker.
    if (tip_) return;
    tip_ = Sprite::create(kTipFile);
    if (!tip_) {
        log::tagged(log::Level::Warn, kTag, "the slot marker \"%s\" cannot be loaded; finger %d shows none", kTipFile,
                    finger_);
        return;
    }
    tip_->setPosition(0, 0);
    tip_->setOpacity(0);
    addChild(tip_);
}

void RingSprite::adjustByTipIdx() {
    setPosition(fingerPosition(finger_));
    setRotation(fingerRotation(finger_));
}

bool RingSprite::changeRing(int ring) {
    if (ring == ring_) return false;
    if (ring == -1) {
        ring_ = -1;
        setTexture(nullptr);
        setTextureRegion(Rect());
        if (tip_) tip_->setPosition(0, 0);
        return true;
    }
    char file[48];
    std::snprintf(file, sizeof file, kRingFile, ring);
    Texture* texture = TextureCache::instance().load(file);
    if (!texture) {
        log::tagged(log::Level::Error, kTag, "ring %d has no picture \"%s\"; finger %d keeps its ring", ring, file,
                    finger_);
        return false;
    }
    ring_ = ring;
    setTexture(texture);
    const Size s = texture->contentSize();
    setTextureRegion(Rect(0, 0, s.width, s.height));
    // Child positions count from the lower left corner, so a 60 by 40 picture puts the marker at
    // (30, 20).
    if (tip_) tip_->setPosition(s.width / 2, s.height / 2);
    return true;
}

void RingSprite::changeTipShowStatus(bool show) {
    if (!tip_) return;
    // Ends the endless turn and any running fade, which would otherwise fight the new one over the
    // opacity.
    tip_->stopActions();
    if (show) {
        tip_->run(act::fadeIn(kTipFadeSeconds));
        // 100 degrees in half a second makes a full turn in 1.8 seconds.
        tip_->run(act::forever(act::rotateBy(kTipTurnSeconds, kTipTurn)));
    } else {
        tip_->run(act::fadeOut(kTipFadeSeconds));
    }
}
