#include "panels/TrimPanel.h"

#include <string>

#include "actions/Actions.h"
#include "audio/KVAudioController.h"
#include "core/Director.h"
#include "core/Log.h"
#include "render/TextureCache.h"
#include "scene/Menu.h"

namespace {
const char* const kTag = "TrimPanel";
const char* const kClickSound = "Common:button02";

// Where the preview sits on the banner; the buttons are laid out around it.
constexpr eng::Vec2 kPreviewPos{46, 322};
constexpr float kPreviewGap = 82;
constexpr float kButtonGap = 54;

constexpr eng::Color3B kFlashGrey{180, 180, 180};
constexpr float kFlashSeconds = 0.25f;
constexpr uint8_t kInsideOpacity = 255;
constexpr uint8_t kOutsideOpacity = 125;

eng::Sprite* loadImage(const std::string& file) {
    eng::Sprite* s = eng::Sprite::create(file);
    if (!s) eng::log::tagged(eng::log::Level::Error, kTag, "missing banner picture '%s'", file.c_str());
    return s;
}

// "ds_tb_mirror" gives the normal, "_selected" and "_disabled" pictures.
struct ButtonImages {
    eng::Sprite* normal;
    eng::Sprite* selected;
    eng::Sprite* disabled;
};
ButtonImages loadButtonImages(const std::string& stem) {
    return {loadImage(stem + ".png"), loadImage(stem + "_selected.png"), loadImage(stem + "_disabled.png")};
}

float bannerY() {
    const eng::Director& d = eng::Director::instance();
    return d.visibleOrigin().y + d.visibleSize().height / 2;
}
// Centre x of a banner waiting just off the right edge.
float bannerOffX(float width) {
    // With the right edge at 960 and a banner 100 wide this gives 1060, so the banner's left side
    // waits at 1010, half a width clear of the screen; bannerShownX() gives 910.
    const eng::Director& d = eng::Director::instance();
    return d.visibleOrigin().x + d.visibleSize().width + width;
}
// Centre x of a banner flush with the right edge.
float bannerShownX(float width) {
    const eng::Director& d = eng::Director::instance();
    return d.visibleOrigin().x + d.visibleSize().width - width / 2;
}
}  // namespace

TrimPanel* TrimPanel::create() { return eng::createObject<TrimPanel>(); }

TrimPanel::~TrimPanel() {
    // The banner pictures are used by this panel only; free them once its
    // nodes are gone (after the next pool drain).
    eng::TextureCache::instance().dropUnusedLater();
}

bool TrimPanel::init() {
    if (!eng::Layer::init()) return false;
    banner_ = nullptr;
    delegate_ = nullptr;
    current_ = nullptr;
    setTouchOptions(kTouchPriority, true);
    setTouchActive(true);
    return true;
}

// The step buttons read the same user object by climbing from menu to banner, so the menu must
// stay a direct child of the banner, and replacing the user object retargets all buttons at once.
TrimSprite* TrimPanel::getBannerSprite() const {
    return banner_ ? eng::as<TrimSprite>(banner_->userObject()) : nullptr;
}

// --- banner -----------------------------------------------------------------------

eng::Sprite* TrimPanel::buildBanner() {
    eng::Sprite* banner = loadImage("ds_tb_gb.png");
    if (!banner) return nullptr;
    const float width = banner->contentSize().width;
    banner->setPosition(bannerOffX(width), bannerY());
    addChild(banner, 1);

    eng::Sprite* preview = eng::Sprite::create();
    preview->setPosition(kPreviewPos);
    banner->addChild(preview, 0, kPreviewTag);

    eng::Menu* menu = eng::Menu::create();
    menu->setPosition(0, 0);
    banner->addChild(menu, 1, kMenuTag);

    auto addPlain = [&](const std::string& stem, void (TrimPanel::*handler)(eng::Object*), eng::Vec2 at) {
        ButtonImages img = loadButtonImages(stem);
        // Pressed and disabled pictures may be missing, but without the normal one this button is
        // left out and the rest of the banner is still built.
        if (!img.normal) return;
        eng::SpriteItem* item = eng::SpriteItem::create(img.normal, img.selected, img.disabled,
                                                        [this, handler](eng::MenuItem* sender) { (this->*handler)(sender); });
        if (!item) return;
        item->setPosition(at);
        menu->addChild(item);
    };
    auto addStep = [&](const std::string& stem, Trim_type type, eng::Vec2 at) {
        ButtonImages img = loadButtonImages(stem);
        if (!img.normal) return;
        TrimBannerMenuItem* item = TrimBannerMenuItem::create(img.normal, img.selected, img.disabled, type, this);
        if (!item) return;
        item->setPosition(at);
        menu->addChild(item);
    };

    // With the preview at y 322 the upper group sits at 404, 458 and 512, and the lower one at
    // 240, 186, 132 and 78.
    const eng::Vec2 mirrorAt = kPreviewPos + eng::Vec2(0, kPreviewGap);
    const eng::Vec2 zoomInAt = kPreviewPos - eng::Vec2(0, kPreviewGap);
    const eng::Vec2 step(0, kButtonGap);
    addPlain("ds_tb_mirror", &TrimPanel::callBackByMirror, mirrorAt);
    addStep("ds_tb_rotateLeft", Trim_rotateLeft, mirrorAt + step);
    addStep("ds_tb_rotateRight", Trim_rotateRight, mirrorAt + step * 2);
    addStep("ds_tb_zoomIn", Trim_zoomIn, zoomInAt);
    addStep("ds_tb_zoomOut", Trim_zoomOut, zoomInAt - step);
    if (eng::Sprite* unlocked = loadImage("ds_tb_unlocked.png")) {
        eng::SpriteItem* lock = eng::SpriteItem::create(unlocked, loadImage("ds_tb_locked.png"), nullptr,
                                                        [this](eng::MenuItem* sender) { callBackByLock(sender); });
        if (lock) {
            lock->setPosition(zoomInAt - step * 2);
            menu->addChild(lock, 0, kLockTag);
        }
    }
    addPlain("ds_tb_trash", &TrimPanel::callBackByTrash, zoomInAt - step * 3);
    return banner;
}

void TrimPanel::showTrimBanner(TrimSprite* sprite) {
    // Only a fresh banner slides in and is announced to the delegate; one already there just
    // changes its sticker. If building fails banner_ stays null, so the next call tries again.
    const bool built = banner_ == nullptr;
    if (built) {
        banner_ = buildBanner();
        if (!banner_) return;
    }
    banner_->setUserObject(sprite);
    if (sprite && delegate_) {
        eng::Sprite* icon = delegate_->getIcon(sprite);
        auto* preview = dynamic_cast<eng::Sprite*>(banner_->childWithTag(kPreviewTag));
        if (!icon) eng::log::tagged(eng::log::Level::Warn, kTag, "no icon for sticker %d", sprite->getIndex());
        if (preview) {
            // Without an icon the well stays empty rather than showing the previous sticker.
            if (icon) preview->showFrame(icon->currentFrame());
            preview->setVisible(icon != nullptr);
        }
    }
    // Has to follow setUserObject(), because the lock state is read from the banner's sticker.
    refreshLockStatus();
    if (built) {
        if (delegate_) delegate_->dispalyChange(true);
        const float width = banner_->contentSize().width;
        banner_->run(eng::act::moveTo(kSlideSeconds, eng::Vec2(bannerShownX(width), bannerY())));
    }
}

void TrimPanel::hiddenTrimBanner() {
    if (!banner_) return;
    // Forgetting the banner before it has left lets showTrimBanner() build a new one at once,
    // while the old node slides on and removes itself.
    eng::Sprite* banner = banner_;
    banner_ = nullptr;
    // Cancels a slide-in that is still running, which would otherwise work against the slide-out.
    banner->stopActions();
    // A banner on its way out takes no more taps.
    if (auto* menu = dynamic_cast<eng::Menu*>(banner->childWithTag(kMenuTag))) menu->setEnabled(false);
    const float width = banner->contentSize().width;
    banner->run(eng::act::sequence(
        {eng::act::moveTo(kSlideSeconds, eng::Vec2(bannerOffX(width), bannerY())), eng::act::removeSelf()}));
    if (delegate_) delegate_->dispalyChange(false);
}

void TrimPanel::refreshLockStatus() {
    if (!banner_) return;
    TrimSprite* sprite = getBannerSprite();
    auto* menu = dynamic_cast<eng::Menu*>(banner_->childWithTag(kMenuTag));
    if (!sprite || !menu) return;
    const bool locked = sprite->isLocked();
    for (eng::Node* child : menu->children()) {
        auto* item = dynamic_cast<eng::SpriteItem*>(child);
        if (!item) continue;
        if (item->tag() == kLockTag) {
            // The pressed picture is always the state a tap leads to.
            eng::Sprite* normal = loadImage(locked ? "ds_tb_locked.png" : "ds_tb_unlocked.png");
            eng::Sprite* pressed = loadImage(locked ? "ds_tb_unlocked.png" : "ds_tb_locked.png");
            if (normal) item->setImage(eng::SpriteItem::State::Normal, normal);
            item->setImage(eng::SpriteItem::State::Pressed, pressed);
        } else {
            // This covers the trash button too, so a locked sticker leaves only the lock button to
            // tap.
            item->setEnabled(!locked);
        }
    }
}

bool TrimPanel::isTouchIntoTrimBanner(eng::Touch* touch) const {
    if (!banner_ || !touch) return false;
    // Testing in the banner's own space keeps the answer right while the banner is still sliding.
    const eng::Vec2 local = banner_->toLocal(touch->location());
    const eng::Size size = banner_->contentSize();
    return eng::Rect(0, 0, size.width, size.height).contains(local);
}

// --- buttons -----------------------------------------------------------------------

void TrimPanel::callBackByMirror(eng::Object*) {
    // The lock is not tested here: refreshLockStatus() keeps this button disabled while the
    // sticker is locked.
    TrimSprite* sprite = getBannerSprite();
    if (!sprite) return;
    sprite->setFlipH(!sprite->isFlippedH());
    toDone();
    KVAudio::sound.play(kClickSound);
}

void TrimPanel::callBackByLock(eng::Object*) {
    TrimSprite* sprite = getBannerSprite();
    if (!sprite) return;
    sprite->setLocked(!sprite->isLocked());
    // Reads the lock state back from the sticker, so it must come after setLocked().
    refreshLockStatus();
    toDone();
    KVAudio::sound.play(kClickSound);
}

void TrimPanel::callBackByTrash(eng::Object*) { trash(getBannerSprite()); }

void TrimPanel::trash(TrimSprite* target) {
    // The owner gives up the sticker further down, yet its pointer is still compared after that,
    // so it is held until the end. The panel holds itself as well, because the delegate calls may
    // release it.
    eng::Retained<TrimSprite> sprite(target);
    if (!sprite) return;
    eng::Retained<TrimPanel> keep(this);
    // Detached before the owner deletes it, so getBannerSprite() and the buttons cannot reach it
    // during the delegate calls.
    if (banner_ && banner_->userObject() == sprite.get()) banner_->setUserObject(nullptr);
    if (current_ == sprite.get()) current_ = nullptr;
    eng::Retained<eng::Array> rest = delegate_ ? delegate_->deleteCurrentAndTrimSpriteArray(sprite.get()) : nullptr;
    toDone();
    KVAudio::sound.play(kClickSound);

    // The banner goes on with the owner's last remaining sticker.
    TrimSprite* next = nullptr;
    if (rest) {
        // Counts down without the unsigned index wrapping: three entries are visited as 2, 1, 0,
        // and an empty array not at all. The deleted sticker is skipped in case the owner's array
        // still lists it.
        for (size_t i = rest->count(); i-- > 0;) {
            auto* candidate = rest->atAs<TrimSprite>(i);
            if (candidate && candidate != sprite.get()) {
                next = candidate;
                break;
            }
        }
    }
    if (next) showTrimBanner(next);
    else hiddenTrimBanner();
}

void TrimPanel::toDone() {
    if (delegate_) delegate_->trimSpriteModify();
}

// --- touches -----------------------------------------------------------------------

bool TrimPanel::onTouchDown(eng::Touch* touch) {
    current_ = nullptr;
    // The banner is tested first, so a touch on it does not select a sticker lying underneath.
    // current_ is null by then, which makes the move and release of that touch do nothing.
    if (isTouchIntoTrimBanner(touch)) return true;
    if (!delegate_ || delegate_->isNeglect()) return false;
    TrimSprite* sprite = delegate_->getTrimSpriteByTouchPos(touch->location());
    if (!sprite) {
        hiddenTrimBanner();
        return false;
    }
    current_ = sprite;
    // Picking the same sticker again in mid-flash drops the old tint; the new sequence ends at
    // full white, so no grey is left behind.
    sprite->stopActions();
    sprite->run(eng::act::sequence({eng::act::tintTo(kFlashSeconds, kFlashGrey.r, kFlashGrey.g, kFlashGrey.b),
                                    eng::act::tintTo(kFlashSeconds, 255, 255, 255)}));
    showTrimBanner(sprite);
    return true;
}

void TrimPanel::onTouchMove(eng::Touch* touch) {
    const eng::Vec2 delta = touch->delta();
    if (delta.x == 0 && delta.y == 0) return;
    TrimSprite* sprite = current_.get();
    if (!sprite || sprite->isLocked()) return;
    // The finger's move in the sticker's own parent space, so it follows the
    // finger on a scaled or moved model too.
    eng::Vec2 move = delta;
    // Under a parent scaled by 2, a finger move of 10 becomes 5 here and shows as 10 on screen.
    // Subtracting two converted points cancels the parent's own offset.
    if (eng::Node* parent = sprite->parent()) move = parent->toLocal(touch->location()) - parent->toLocal(touch->previous());
    sprite->setPosition(sprite->position() + move);
    const bool inside = delegate_ && delegate_->isInTargetWhenMove(sprite);
    sprite->setOpacity(inside ? kInsideOpacity : kOutsideOpacity);
}

void TrimPanel::onTouchUp(eng::Touch*) { finishTouch(); }

void TrimPanel::onTouchCancel(eng::Touch*) { finishTouch(); }

void TrimPanel::finishTouch() {
    eng::Retained<TrimSprite> sprite = current_;
    current_ = nullptr;
    // A locked sticker can be selected but not dragged, so its release neither reports a change
    // nor deletes it.
    if (!sprite || sprite->isLocked()) return;
    // A plain tap passes here too: inside the area it reports a change although nothing moved.
    if (delegate_ && delegate_->isInTargetWhenMove(sprite.get())) toDone();
    // Dropped outside its area: deleted like the trash button does (also when
    // the banner could not be built and holds no sticker).
    else trash(sprite.get());
}
