#include "panels/TrimBannerMenuItem.h"

#include "audio/KVAudioController.h"
#include "core/Log.h"
#include "panels/TrimSprite.h"
#include "scene/Menu.h"

namespace {
const char* const kTag = "TrimBannerMenuItem";
// Room for the float error of repeated 0.1 steps, so 1.0 + 6 × 0.1 still reaches 1.6.
constexpr float kScaleSlack = 1e-3f;
}  // namespace

TrimBannerMenuItem* TrimBannerMenuItem::create(eng::Node* normal, eng::Node* selected, eng::Node* disabled,
                                               Trim_type type, TrimBannerMenuItemDelegate* delegate) {
    TrimBannerMenuItem* item = new TrimBannerMenuItem();
    if (!item->init(normal, selected, disabled, type, delegate)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool TrimBannerMenuItem::init(eng::Node* normal, eng::Node* selected, eng::Node* disabled, Trim_type type,
                              TrimBannerMenuItemDelegate* delegate) {
    if (type < Trim_rotateLeft || type > Trim_zoomOut) {
        eng::log::tagged(eng::log::Level::Error, kTag, "unknown button type %d", int(type));
        return false;
    }
    if (!eng::SpriteItem::init(normal, selected, disabled, nullptr)) return false;
    type_ = type;
    delegate_ = delegate;
    step_ = (type == Trim_rotateLeft || type == Trim_rotateRight) ? kRotateStep : kZoomStep;
    return true;
}

void TrimBannerMenuItem::press() {
    eng::SpriteItem::press();
    // Held for 0.35 s, the timer fires three times and activate() adds a fourth step on release,
    // so a rotate button turns 12 degrees.
    addTimer(&TrimBannerMenuItem::repeatStep, kRepeatSeconds, eng::Scheduler::kForever, kRepeatSeconds);
}

void TrimBannerMenuItem::unpress() {
    eng::SpriteItem::unpress();
    removeTimer(&TrimBannerMenuItem::repeatStep);
}

void TrimBannerMenuItem::activate() {
    // No target: the step itself is the action of the button.
    if (!isEnabled()) return;
    // The step ends in a delegate call that may drop the banner, so the button holds itself until
    // it is over.
    eng::Retained<TrimBannerMenuItem> keep(this);
    KVAudio::sound.play("Common:button02");
    todoHander();
}

void TrimBannerMenuItem::repeatStep(float) { todoHander(); }

void TrimBannerMenuItem::todoHander() {
    eng::Node* menu = parent();
    eng::Node* banner = menu ? menu->parent() : nullptr;
    TrimSprite* sticker = banner ? eng::as<TrimSprite>(banner->userObject()) : nullptr;
    if (!sticker) return;
    switch (type_) {
        case Trim_rotateLeft:
            sticker->setRotation(sticker->rotation() - step_);
            break;
        case Trim_rotateRight:
            sticker->setRotation(sticker->rotation() + step_);
            break;
        case Trim_zoomIn: {
            const float next = sticker->scale() + step_;
            // A step past the limit is refused, not clamped: 1.55 + 0.1 is over 1.601, so the
            // scale stays 1.55 and the delegate hears nothing.
            if (next > kMaxScale + kScaleSlack) return;
            sticker->setScale(next);
            break;
        }
        case Trim_zoomOut: {
            const float next = sticker->scale() - step_;
            if (next < kMinScale - kScaleSlack) return;
            sticker->setScale(next);
            break;
        }
    }
    if (delegate_) delegate_->toDone();
}
