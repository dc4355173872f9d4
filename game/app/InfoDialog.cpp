/*
 * Builds a modal dialog from a table of button rows and forwards the buttons to host services or
 * to closing. init() plays the popup sound, takes over Back and touches, hangs the menu on the
 * background picture and starts the opening animation last, once the children are in place. The
 * close button and the Back key share one handler, so both ways out behave alike.
 */
#include "app/InfoDialog.h"

#include "audio/KVAudioController.h"
#include "core/Director.h"
#include "core/Log.h"
#include "panels/DialogScale.h"
#include "panels/EffectMenuItemSprite.h"
#include "platform/GameUtils.h"
#include "platform/JNICommon.h"
#include "render/TextureCache.h"
#include "scene/Menu.h"
#include "scene/Sprite.h"
#include "state/ConfigLanguageSetting.h"

using namespace eng;

namespace {
const char* kTag = "InfoDialog";
constexpr double kButtonInterval = 0.4;

}  // namespace

InfoDialog* InfoDialog::create() { return createObject<InfoDialog>(); }

InfoDialog::~InfoDialog() {
    // Its pictures are still referenced while it is destroyed; drop them after the frame.
    TextureCache::instance().dropUnusedLater();
}

bool InfoDialog::init() {
    if (!ColorLayer::init(Color4B(0, 0, 0, 180))) return false;
    KVAudio::sound.play("Common:popup");
    setBackActive(true);
    setTouchOptions(kTouchPriority, true);
    setTouchActive(true);

    Director& director = Director::instance();
    const Vec2 origin = director.visibleOrigin();
    const Size visible = director.visibleSize();
    // The visible area need not start at zero, so its origin is added: with origin x 60 and width
    // 648 the centre is 60 + 324 = 384.
    const Vec2 centre = origin + Vec2(visible.width / 2, visible.height / 2);

    Sprite* bg = pictureOrEmpty(kTag, ConfigLanguageSetting::localizedFileName("infod_bg.png"));
    bg->setPosition(centre + Vec2(0, 20));
    bg->setScale(kBackgroundScale);
    addChild(bg, 0);

    menu_ = Menu::create();
    menu_->setPosition(0, 0);
    menu_->setPriority(kTouchPriority);
    bg->addChild(menu_, 1);

    struct Row {
        std::string file;
        Vec2 position;
        bool scaleEffect;
        bool sound;
        void (InfoDialog::*handler)(MenuItem*);
    };
    // Positions are in the background's own units and grow with its 1.3 scale: rows 59 apart end
    // up 76.7 apart. The close row passes false for sound because its handler plays its own.
    const Row rows[] = {
        {"infod_close.png", Vec2(361, 248), true, false, &InfoDialog::callBackForCloseBtn},
        {ConfigLanguageSetting::localizedFileName("infod_likeUs.png"), Vec2(184, 175), false, true,
         &InfoDialog::callBackForLikeus},
        {ConfigLanguageSetting::localizedFileName("infod_contactUs.png"), Vec2(184, 116), false, true,
         &InfoDialog::callBackForContactus},
        {ConfigLanguageSetting::localizedFileName("infod_rateUs.png"), Vec2(184, 57), false, true,
         &InfoDialog::callBackForRateus},
    };
    for (const Row& row : rows) {
        EffectMenuItemSprite* item = EffectMenuItemSprite::create(pictureOrEmpty(kTag, row.file), this, row.handler,
                                                                  row.scaleEffect, kButtonInterval, row.sound);
        // A button that cannot be made is skipped; Back still closes the dialog.
        if (!item) continue;
        item->setPosition(row.position);
        menu_->addChild(item);
    }

    dialog::scaleOpen(this);
    return true;
}

void InfoDialog::callBackForLikeus(MenuItem*) { JNICommon::gotoLikeUs(); }

void InfoDialog::callBackForContactus(MenuItem*) { JNICommon::sendContact(); }

void InfoDialog::callBackForRateus(MenuItem*) { JNICommon::showRateDialog(); }

void InfoDialog::callBackForCloseBtn(MenuItem*) {
    // Back goes off before the closing animation, so a second press cannot start it again.
    setBackActive(false);
    hidden();
    KVAudio::sound.play("Common:close");
}

void InfoDialog::hidden() {
    dialog::scaleClose(this);
}

// Null will do, as the handler ignores its argument.
void InfoDialog::onBackKey() { callBackForCloseBtn(nullptr); }
