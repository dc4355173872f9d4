#include "panels/ShareMenu.h"

#include "audio/KVAudioController.h"
#include "core/Director.h"
#include "core/Log.h"
#include "panels/DialogScale.h"
#include "panels/EffectMenuItemSprite.h"
#include "panels/ShareMenuDelegate.h"
#include "platform/GameUtils.h"
#include "platform/JNICommon.h"
#include "render/TextureCache.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"
#include "state/ConfigLanguageSetting.h"

using namespace eng;

namespace {
const char* kTag = "ShareMenu";

// A plain sprite button of a normal and a pressed picture (localised), scaled
// to the buttons' height.
SpriteItem* pictureButton(const std::string& normal, const std::string& pressed, MenuItem::Callback callback) {
    SpriteItem* item =
        SpriteItem::create(pictureOrEmpty(kTag, ConfigLanguageSetting::localizedFileName(normal)),
                           pictureOrEmpty(kTag, ConfigLanguageSetting::localizedFileName(pressed)), nullptr,
                           std::move(callback));
    if (!item) return nullptr;
    const float h = item->contentSize().height;
    if (h > 0) item->setScale(ShareMenu::kButtonHeight / h);
    return item;
}
}  // namespace

ShareMenu* ShareMenu::create(Sprite* sprite) {
    ShareMenu* menu = new ShareMenu();
    if (!menu->initWithSharedImage(sprite)) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

ShareMenu::~ShareMenu() {
    // Its pictures are still referenced while it is destroyed; drop them after the frame.
    TextureCache::instance().dropUnusedLater();
}

bool ShareMenu::initWithSharedImage(Sprite* sprite) {
    if (!sprite) {
        log::tagged(log::Level::Error, kTag, "no picture to share; the share menu is not opened");
        return false;
    }
    const Size pictureSize = sprite->contentSize();
    if (pictureSize.width <= 0 || pictureSize.height <= 0) {
        log::tagged(log::Level::Error, kTag, "the picture to share is empty (%gx%g); the share menu is not opened",
                    double(pictureSize.width), double(pictureSize.height));
        return false;
    }
    if (sprite->parent()) {
        log::tagged(log::Level::Error, kTag, "the picture to share is already on a screen; the share menu is not opened");
        return false;
    }
    if (!ColorLayer::init(Color4B(0, 0, 0, 180))) return false;
    JNICommon::hideBanner();
    setBackActive(true);
    setTouchOptions(kTouchPriority, true);
    setTouchActive(true);

    Director& director = Director::instance();
    const Vec2 origin = director.visibleOrigin();
    const Size visible = director.visibleSize();
    const Vec2 centre = origin + Vec2(visible.width / 2, visible.height / 2);

    // The picture, scaled to leave room for the frame and the buttons below it.
    float f = (visible.height - kPictureMargin) / pictureSize.height;
    if (f <= 0) {
        log::tagged(log::Level::Warn, kTag, "visible area %g high leaves no room; the picture keeps its size",
                    double(visible.height));
        f = 1;
    }
    picture_ = sprite;
    sprite->setScale(f);
    sprite->setPosition(centre + Vec2(0, kPictureLift));
    addChild(sprite, 1);

    // The frame, stretched around the picture separately in x and y.
    frame_ = pictureOrEmpty(kTag, "sharem_bg.png");
    const Size frameSize = frame_->contentSize();
    if (frameSize.width > 0 && frameSize.height > 0) {
        frame_->setScale((pictureSize.width * f + kFrameBorder) / frameSize.width,
                         (visible.height - kFrameMargin) / frameSize.height);
    }
    frame_->setPosition(centre);
    addChild(frame_, 0);
    const Rect box = frame_->bounds();
    const float frameMid = box.midX(), frameRight = box.maxX(), frameTop = box.maxY(), frameBottom = box.minY();

    // The brand mark keeps its own size on screen, in the picture's bottom right corner.
    logo_ = pictureOrEmpty(kTag, ConfigLanguageSetting::localizedFileName("sharem_logo_vip.png"));
    const Size logoSize = logo_->contentSize();
    logo_->setScale(1 / f);
    // Offsets in the picture's own units, where the mark measures its size / f:
    // so its edges meet the picture's right and bottom edges and none of it
    // hangs outside the picture (which would be cut off in the shared copy).
    logo_->setPosition(pictureSize.width - logoSize.width / (2 * f), logoSize.height / (2 * f));
    sprite->addChild(logo_);

    menu_ = Menu::create();
    if (!menu_) return false;
    menu_->setPriority(kTouchPriority);
    menu_->setPosition(0, 0);
    addChild(menu_, 2);

    closeItem_ = EffectMenuItemSprite::create(pictureOrEmpty(kTag, "sharem_close.png"), this, &ShareMenu::close, true,
                                              kButtonInterval, false);
    if (closeItem_) {
        closeItem_->setPosition(frameRight - 15, frameTop - 15);
        menu_->addChild(closeItem_);
    }

    shareItem_ = pictureButton("sharem_share.png", "sharem_share_sel.png", [this](MenuItem* b) { share(b); });
    float shareY = frameBottom + 10;
    if (shareItem_) {
        shareY += shareItem_->contentSize().height * shareItem_->scaleY() / 2;
        shareItem_->setPosition(frameMid, shareY);
        menu_->addChild(shareItem_);
    }

    mailItem_ = pictureButton("sharem_email.png", "sharem_email_sel.png", [this](MenuItem* b) { mail(b); });
    if (mailItem_) {
        mailItem_->setPosition(frameMid - 8, shareY);
        mailItem_->setVisible(false);
        menu_->addChild(mailItem_);
    }

    photosItem_ = pictureButton("sharem_photos.png", "sharem_photos_sel.png", [this](MenuItem* b) { photos(b); });
    if (photosItem_) {
        photosItem_->setPosition(frameMid + (frameRight - frameMid) / 2, shareY);
        photosItem_->setVisible(false);
        menu_->addChild(photosItem_);
    }

    dialog::scaleOpen(this);
    return true;
}

void ShareMenu::share(MenuItem*) {
    KVAudio::sound.play("Common:button02");
    JNICommon::shareByActivityView(picture_.get());
}

void ShareMenu::mail(MenuItem*) {
    KVAudio::sound.play("Common:button02");
    JNICommon::sendMail(picture_.get());
}

void ShareMenu::photos(MenuItem*) {
    KVAudio::sound.play("Common:button02");
    JNICommon::saveAlbum(picture_.get());
}

void ShareMenu::close(MenuItem*) {
    // The close button and Back can both arrive while the dialog scales out.
    if (closing_) return;
    closing_ = true;
    setBackActive(false);
    JNICommon::showInterstitial(0);
    hidden();
    ShareMenuDelegate* delegate = delegate_;
    delegate_ = nullptr;
    if (delegate) delegate->callBackForClose();
}

void ShareMenu::hidden() {
    dialog::scaleClose(this);
    if (showBannerOnClose_) JNICommon::showBanner();
    KVAudio::sound.play("Common:close");
}

void ShareMenu::onBackKey() { close(nullptr); }
