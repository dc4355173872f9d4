/*
 * Runs a corner menu whose items slide out from behind an open button and back again.
 * initWithShowCamera stacks the items on that button and gives each a slot number, from which
 * slotPosition later works out its place. meunOpenCloseSwitch flips between the two states and
 * swaps the button's picture. Opening, camera and home are passed on to the delegate, while more
 * games goes straight to the platform. The camera item is locked from its press until the delegate
 * has been called.
 */
#include "panels/MainMenu.h"

#include <algorithm>

#include "actions/Actions.h"
#include "audio/KVAudioController.h"
#include "audio/KVUtils.h"
#include "core/Director.h"
#include "core/Log.h"
#include "panels/EffectMenuItemSprite.h"
#include "panels/MainMenuDelegate.h"
#include "platform/GameUtils.h"
#include "platform/JNICommon.h"
#include "scene/Menu.h"
#include "scene/Sprite.h"

using namespace eng;

namespace {
const char* kTag = "MainMenu";
const char* kOpenPicture = "mmb_open.png";
const char* kClosePicture = "mmb_close.png";
const char* kMusicOnPicture = "mmb_music_on.png";
const char* kMusicOffPicture = "mmb_music_off.png";
const char* kFlashPicture = "mmb_cameraEffect.png";

}  // namespace

MainMenu* MainMenu::createWithShowCamera(bool showCamera, bool showHome) {
    MainMenu* menu = new MainMenu();
    if (!menu->initWithShowCamera(showCamera, showHome)) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

bool MainMenu::initWithShowCamera(bool showCamera, bool showHome) {
    if (!Layer::init()) return false;
    open_ = false;
    cameraReady_ = true;

    menu_ = Menu::create();
    if (!menu_) return false;
    menu_->setPosition(0, 0);
    addChild(menu_, kMenuZ);

    // The open button is the one item the menu cannot do without, since the others are placed
    // relative to it. Any of the others may stay null, which is why the loops below skip null
    // items.
    openItem_ = addItem(kOpenPicture, &MainMenu::meunOpenCloseSwitch, true, 0, kOpenZ);
    if (!openItem_) return false;
    // One muted channel is enough for the off picture; soundOnOffSwitch keeps to the same rule.
    const bool muted = KVUtils::getIsBGMusicMute() || KVUtils::getIsEffectMute();
    soundItem_ = addItem(muted ? kMusicOffPicture : kMusicOnPicture, &MainMenu::soundOnOffSwitch, true, 1, kSoundZ);
    // Created without the click sound, because gotoCamera plays a sound of its own.
    if (showCamera) cameraItem_ = addItem("mmb_camera.png", &MainMenu::gotoCamera, false, 2, kCameraZ);
    // The more-games hook has no picture: an item without size that nothing can hit.
    moreGameItem_ = addItem("", &MainMenu::gotoMoreGame, false, showCamera ? 3 : 2, kMoreGameZ);
    if (showHome) homeItem_ = addItem("mmb_home.png", &MainMenu::gotoHome, true, -1, kHomeZ);

    // Every item rests at the open button's place in the top left corner.
    Director& director = Director::instance();
    const Vec2 origin = director.visibleOrigin();
    const Size visible = director.visibleSize();
    const Size open = openItem_->contentSize();
    // y grows upwards, so the top edge is origin.y plus the visible height. Half the button's size
    // is added to the gap because the position is that of its centre.
    homePosition_ = Vec2(origin.x, origin.y + visible.height) +
                    Vec2(kGap + open.width / 2, -kGap - open.height / 2);
    for (EffectMenuItemSprite* item : {openItem_, soundItem_, cameraItem_, moreGameItem_, homeItem_}) {
        if (!item) continue;
        item->setPosition(homePosition_);
        // The open button has to stay in view, and the more-games item is never hidden, here or in
        // closeItems.
        if (item != openItem_ && item != moreGameItem_) item->setVisible(false);
    }
    return true;
}

// Stores the slot as the item's index, where slotPosition reads it. menu_ must exist already.
EffectMenuItemSprite* MainMenu::addItem(const std::string& file, void (MainMenu::*handler)(MenuItem*), bool sound,
                                        int slot, int z) {
    EffectMenuItemSprite* item =
        EffectMenuItemSprite::create(pictureOrEmpty(kTag, file), this, handler, true, kButtonInterval, sound);
    if (!item) {
        log::tagged(log::Level::Error, kTag, "corner menu item %s could not be created", file.c_str());
        return nullptr;
    }
    item->setIndex(slot);
    menu_->addChild(item, z);
    return item;
}

// Positive slots run downwards and negative ones to the right: slot 2 lies two steps of height
// plus kGap below the open button, slot -1 one step of width plus kGap beside it. A step uses the
// item's own size, so the spacing is even only among pictures of equal size.
Vec2 MainMenu::slotPosition(EffectMenuItemSprite* item) const {
    const Vec2 base = openItem_->position();
    const Size size = item->contentSize();
    const int slot = item->getIndex();
    if (slot >= 0) return Vec2(base.x, base.y - (size.height + kGap) * float(slot));
    return Vec2(base.x + (size.width + kGap) * float(-slot), base.y);
}

// open_ changes at once, not when the items arrive, so a second tap during the slide turns them
// round.
void MainMenu::meunOpenCloseSwitch(MenuItem*) {
    if (open_) {
        closeItems();
        open_ = false;
        setOpenButtonPicture(kOpenPicture);
        return;
    }
    openItems();
    open_ = true;
    setOpenButtonPicture(kClosePicture);
    // Called last, with the state already set, so a delegate that closes the menu from here
    // through changeMenuStatus takes effect.
    if (delegate_) delegate_->callBackForOpened();
}

void MainMenu::openItems() {
    for (EffectMenuItemSprite* item : {soundItem_, cameraItem_, moreGameItem_, homeItem_}) {
        if (!item) continue;
        item->setEnabled(false);
        // Drops what is left of an earlier closeItems; its pending hide would otherwise make the
        // item vanish after it had been shown again.
        item->stopActions();
        item->setVisible(true);
        // The item takes taps only once it has arrived, so a moving button cannot be pressed by
        // accident.
        item->run(act::sequence({act::moveTo(kMoveTime, slotPosition(item)),
                                 act::callN(this, [this](Node* n) { enableOn(dynamic_cast<MenuItem*>(n)); })}));
    }
}

// The hidden items stay disabled after their move; the next openItems enables them again.
void MainMenu::closeItems() {
    const Vec2 base = openItem_->position();
    for (EffectMenuItemSprite* item : {soundItem_, cameraItem_, moreGameItem_, homeItem_}) {
        if (!item) continue;
        item->setEnabled(false);
        item->stopActions();
        // This item stays shown, so it is parked one step below the open button and enabled again
        // there.
        if (item == moreGameItem_) {
            const Vec2 below(base.x, base.y - item->contentSize().height - kGap);
            item->run(act::sequence({act::moveTo(kMoveTime, below),
                                     act::callN(this, [this](Node* n) { enableOn(dynamic_cast<MenuItem*>(n)); })}));
        } else {
            item->run(act::sequence({act::moveTo(kMoveTime, homePosition_), act::hide()}));
        }
    }
}

// When the picture is missing the button keeps its old one, though the menu's state has changed
// all the same.
void MainMenu::setOpenButtonPicture(const char* file) {
    if (Sprite* picture = Sprite::create(file)) {
        openItem_->setImage(SpriteItem::State::Normal, picture);
    } else {
        log::tagged(log::Level::Warn, kTag, "missing picture %s", file);
    }
}

void MainMenu::enableOn(MenuItem* item) {
    if (item) item->setEnabled(true);
}

// Does nothing when the menu is already in the wanted state; otherwise it acts like a tap,
// including the delegate's call on opening.
void MainMenu::changeMenuStatus(bool open) {
    if (open != open_) meunOpenCloseSwitch(openItem_);
}

// Both flags are read before either is written, and each is then inverted. The on picture appears
// only if both were muted, since only then are both audible now.
void MainMenu::soundOnOffSwitch(MenuItem* item) {
    const bool musicMuted = KVUtils::getIsBGMusicMute();
    const bool effectMuted = KVUtils::getIsEffectMute();
    KVUtils::setIsBGMusicMute(!musicMuted);
    KVUtils::setIsEffectMute(!effectMuted);
    // Without a sender the change is shown on the menu's own sound item.
    auto* button = dynamic_cast<SpriteItem*>(item ? item : soundItem_);
    if (!button) return;
    const char* file = (musicMuted && effectMuted) ? kMusicOnPicture : kMusicOffPicture;
    if (Sprite* picture = Sprite::create(file)) {
        button->setImage(SpriteItem::State::Normal, picture);
    } else {
        log::tagged(log::Level::Warn, kTag, "missing picture %s", file);
    }
}

void MainMenu::gotoCamera(MenuItem*) {
    // A press while the flash is still fading takes no second picture.
    if (!cameraReady_) return;
    cameraReady_ = false;

    Director& director = Director::instance();
    const Vec2 origin = director.visibleOrigin();
    const Size visible = director.visibleSize();
    Sprite* flash = Sprite::create(kFlashPicture);
    const Size size = flash ? flash->contentSize() : Size();
    // The size check also guards the divisions below against zero.
    if (flash && size.width > 0 && size.height > 0) {
        flash->setPosition(origin + Vec2(visible.width / 2, visible.height / 2));
        // The larger ratio makes the flash cover the whole screen: for a visible area of 1000 ×
        // 500 and a picture of 500 × 500 the ratios are 2 and 1, so the scale is 2.
        flash->setScale(std::max(visible.width / size.width, visible.height / size.height));
        addChild(flash, kFlashZ);
        // The delegate is called once the flash has faded out, so the flash does not show in the
        // picture taken.
        flash->run(act::sequence({act::fadeOut(kFlashTime), act::call(this, &MainMenu::callCameraDelegate),
                                  act::removeSelf()}));
    } else {
        // Without the flash the picture is still taken at the same moment.
        log::tagged(log::Level::Warn, kTag, "missing picture %s; the camera works without its flash", kFlashPicture);
        // Runs on the menu itself: stopping the menu's actions before the delay ends would leave
        // cameraReady_ false and the camera item dead.
        run(act::sequence({act::delay(kFlashTime), act::call(this, &MainMenu::callCameraDelegate)}));
    }
    KVAudio::sound.play("Common:camera");
}

void MainMenu::callCameraDelegate() {
    if (delegate_) delegate_->callBackForCamera();
    // Set after the callback, so a gotoCamera issued from within it is still refused.
    cameraReady_ = true;
}

void MainMenu::gotoHome(MenuItem*) {
    if (delegate_) delegate_->callBackForHome();
}

void MainMenu::gotoMoreGame(MenuItem*) { JNICommon::showMoreGameDialog(); }

// Sets an absolute offset: calling it twice with 40 leaves the menu 40 lower, not 80, and 0 brings
// it back. The items' own positions are relative to menu_ and need no change; the flash, a child
// of the layer, does not move.
void MainMenu::moveDownMenu(float y) {
    if (menu_) menu_->setPosition(0, -y);
}
