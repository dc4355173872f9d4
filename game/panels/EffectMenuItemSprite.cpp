#include "panels/EffectMenuItemSprite.h"

#include "actions/Actions.h"
#include "audio/KVAudioController.h"
#include "core/Clock.h"
#include "platform/ActionEffects.h"

namespace {
// The last activation attempt of any effect item, wall-clock seconds.
double s_lastActivation = 0;

constexpr float kPressSeconds = 0.1f;
constexpr float kPressedScale = 0.9f;
constexpr eng::Color3B kPressedGrey{200, 200, 200};

double wallSeconds() {
    const eng::clock::WallTime t = eng::clock::wall();
    return double(t.seconds) + double(t.microseconds) / 1000000.0;
}
}  // namespace

double EffectMenuItemSprite::lastActivationTime() { return s_lastActivation; }
void EffectMenuItemSprite::resetLastActivationTime(double t) { s_lastActivation = t; }

EffectMenuItemSprite* EffectMenuItemSprite::create(eng::Node* normal, Callback callback, bool scaleEffect,
                                                   double minInterval, bool sound) {
    EffectMenuItemSprite* item = new EffectMenuItemSprite();
    if (!item->init(normal, std::move(callback), scaleEffect, minInterval, sound)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool EffectMenuItemSprite::init(eng::Node* normal, Callback callback, bool scaleEffect, double minInterval,
                                bool sound) {
    if (!eng::SpriteItem::init(normal, nullptr, nullptr, std::move(callback))) return false;
    index_ = 0;
    sound_ = sound;
    minInterval_ = minInterval;
    scaleEffect_ = scaleEffect;
    return true;
}

void EffectMenuItemSprite::tintImage(eng::Color3B colour) {
    setColor(colour);
    if (eng::Node* image = normalImage()) {
        for (eng::Node* child : image->children()) child->setColor(colour);
    }
}

void EffectMenuItemSprite::press() {
    eng::SpriteItem::press();
    if (scaleEffect_) {
        run(eng::act::scaleTo(kPressSeconds, kPressedScale));
        return;
    }
    tintImage(kPressedGrey);
}

void EffectMenuItemSprite::unpress() {
    eng::SpriteItem::unpress();
    if (scaleEffect_) {
        run(eng::act::scaleTo(kPressSeconds, 1.0f));
        return;
    }
    tintImage(eng::Color3B::white());
}

void EffectMenuItemSprite::activate() {
    // The handler may remove this item (a screen change, a dialog closing).
    eng::Retained<EffectMenuItemSprite> keep(this);
    const double now = wallSeconds();
    if (now - s_lastActivation >= minInterval_) {
        eng::SpriteItem::activate();
        // A handler that took the item off the stage gets no jelly: an action
        // on a detached node would keep it alive with nothing to run it.
        if (scaleEffect_ && isRunning()) run(ActionEffects::jellyEffect(0.4f, 0));
        if (sound_) KVAudio::sound.play("Common:button02");
    }
    // A refused tap also pushes the next permitted one back.
    s_lastActivation = now;
}
