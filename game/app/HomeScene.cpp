/*
 * Builds the home screen: background, title, a menu of four buttons of which only play is visible,
 * and timed sounds. Creation sets a chain of delays going: at 0.5 s the title sound plays and the
 * Back key comes on, at 1 s the platform's more-games button is asked for, and from 1.5 s the play
 * button fades in, to become pressable at 2.5 s. Pressing it hands this layer and a new Entrance
 * to a loading layer. The leaving_ flag is shared by the timed calls and the press handler, so
 * that nothing is started twice or shown late once the change is accepted.
 */
#include "app/HomeScene.h"

#include "actions/Actions.h"
#include "app/InfoDialog.h"
#include "app/LoadingLayer.h"
#include "app/Notices.h"
#include "audio/KVAudioController.h"
#include "audio/KVUtils.h"
#include "core/Director.h"
#include "core/Log.h"
#include "model/StreamSprite.h"
#include "panels/EffectMenuItemSprite.h"
#include "platform/GameUtils.h"
#include "platform/JNICommon.h"
#include "progression/Entrance.h"
#include "scene/Emitter.h"
#include "scene/Menu.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "state/ConfigLanguageSetting.h"

using namespace eng;

namespace {
const char* kTag = "HomeScene";

}  // namespace

// Returns null only when the scene itself cannot be made. If the layer fails, the caller still
// gets a scene, just an empty one.
Scene* HomeScene::scene() {
    Scene* scene = Scene::create();
    if (!scene) return nullptr;
    HomeScene* layer = HomeScene::create();
    if (layer) scene->addChild(layer);
    return scene;
}

HomeScene* HomeScene::create() { return createObject<HomeScene>(); }

HomeScene::~HomeScene() = default;

bool HomeScene::init() {
    if (!Layer::init()) return false;
    KVAudio::sound.playBackgroundMusic("BGM:001");
    leaving_ = false;

    Director& director = Director::instance();
    const Vec2 origin = director.visibleOrigin();
    const Size visible = director.visibleSize();
    const Vec2 centre = origin + Vec2(visible.width / 2, visible.height / 2);

    if (Sprite* bg = Sprite::create("hs_bg.jpg")) {
        bg->setPosition(centre);
        addChild(bg, kBackgroundZ);
    } else {
        log::tagged(log::Level::Warn, kTag, "missing picture hs_bg.jpg");
    }

    const bool chinese = ConfigLanguageSetting::isDeviceChinese();
    // Kept in a member because playAction later puts the title's particles here, even when the
    // title picture is missing. With a visible area of 640 x 960 at origin 0, the centre is (320,
    // 480), so the title sits at (295, 820) in Chinese and at (310, 810) otherwise.
    titlePosition_ = centre + (chinese ? Vec2(-25, 340) : Vec2(-10, 330));
    const char* titleFile = chinese ? "hs_title_cn.png" : "hs_title.png";
    if (StreamSprite* title = StreamSprite::create(titleFile)) {
        title->setEnableStreamLight(true);
        title->setPosition(titlePosition_);
        addChild(title, kTitleZ);
        title->run(act::sequence({act::delay(0.5), act::call([this] { titleSound(0); })}));
    } else {
        // Without the title the Back key must still come on at 0.5 s.
        log::tagged(log::Level::Warn, kTag, "missing picture %s", titleFile);
        addOnce(&HomeScene::titleSound, 0.5f);
    }

    showButton();
    showChenMinTip(this);
    return true;
}

void HomeScene::showButton() {
    Director& director = Director::instance();
    const Vec2 origin = director.visibleOrigin();
    const Size visible = director.visibleSize();
    const Vec2 centre = origin + Vec2(visible.width / 2, visible.height / 2);
    const bool chinese = ConfigLanguageSetting::isDeviceChinese();

    Menu* menu = Menu::create();
    menu->setPosition(0, 0);

    EffectMenuItemSprite* info = EffectMenuItemSprite::create(pictureOrEmpty(kTag, "hs_contact.png"), this,
                                                              &HomeScene::gotoInfo, true, kButtonInterval, false);
    if (info) {
        info->setPosition(origin + Vec2(50, 30));
        menu->addChild(info);
    }

    // Either mute alone is enough for the "off" picture; switchSoundEnable keeps to the same rule
    // when it swaps the picture.
    const bool muted = KVUtils::getIsBGMusicMute() || KVUtils::getIsEffectMute();
    EffectMenuItemSprite* sound =
        EffectMenuItemSprite::create(pictureOrEmpty(kTag, muted ? "hs_sound_off.png" : "hs_sound.png"), this,
                                     &HomeScene::switchSoundEnable, true, kButtonInterval, true);
    if (sound) {
        // Narrow screens move the button further in from the right edge: 640 x 960 gives 0.667 and
        // -180, 768 x 1024 gives 0.75 and -150. A zero height counts as ratio 0, which avoids the
        // division and takes -180.
        const float ratio = visible.height > 0 ? visible.width / visible.height : 0;
        const float dx = ratio < 0.67f ? -180.f : -150.f;
        sound->setPosition(Vec2(origin.x + visible.width, origin.y) + Vec2(dx, 30));
        menu->addChild(sound);
    }

    playButton_ = EffectMenuItemSprite::create(pictureOrEmpty(kTag, "hs_play.png"), this, &HomeScene::gotoGame, false,
                                               kButtonInterval, false);
    if (playButton_) {
        playButton_->setPosition(centre - Vec2(0, 200));
        menu->addChild(playButton_);
    }

    EffectMenuItemSprite* parents =
        EffectMenuItemSprite::create(pictureOrEmpty(kTag, chinese ? "hs_parents_cn.png" : "hs_parents.png"), this,
                                     &HomeScene::gotoParents, true, kButtonInterval, true);
    if (parents) {
        const Size s = parents->contentSize();
        // Half the button's size plus 15 units in from the top left corner: a 100 x 60 button is
        // placed 65 right of the left edge and 45 below the top.
        parents->setPosition(Vec2(origin.x, origin.y + visible.height) +
                             Vec2(15 + s.width / 2, -15 - s.height / 2));
        menu->addChild(parents);
    }

    addChild(menu, kMenuZ);

    // Only the play button is shown; the others stay hidden and cannot be pressed.
    if (info) info->setVisible(false);
    if (sound) sound->setVisible(false);
    if (parents) parents->setVisible(false);

    if (playButton_) {
        // Disabled as well as transparent, since opacity 0 alone is not what keeps a press out;
        // playAction enables it after the 1.5 s wait and the 1 s fade.
        playButton_->setEnabled(false);
        playButton_->setOpacity(0);
        // The same scale that ends each pulse in playAction, so the first shrink to 1.025 starts
        // without a jump.
        playButton_->setScale(1.075f);
        EffectMenuItemSprite* button = playButton_;
        playButton_->run(act::sequence({act::delay(1.5), act::call([this] { playShowSound(0); }), act::fadeIn(1.0),
                                        act::call([this, button] { playAction(button); })}));
    }
    addOnce(&HomeScene::showMoreGame, 1.0f);
}

// Runs once the fade-in is over. The pulse takes 1.2 s per round and repeats until gotoGame stops
// the button's actions.
void HomeScene::playAction(MenuItem* button) {
    if (!button) return;
    button->run(act::forever(act::sequence({act::scaleTo(0.6, 1.025f), act::scaleTo(0.6, 1.075f)})));

    if (Emitter* logo = Emitter::create("home_logo.plist")) {
        logo->setPosition(titlePosition_);
        addChild(logo, kTitleParticlesZ);
    }
    if (Emitter* tip = Emitter::create("BtnTip.plist")) {
        const Rect box = button->bounds();
        tip->setPosition(box.size.width / 2, box.size.height / 2);
        button->addChild(tip, 15);
    }
    button->setEnabled(true);
}

void HomeScene::titleSound(float) {
    setBackActive(true);
    KVAudio::sound.play("HomePage:001");
}

void HomeScene::playShowSound(float) { KVAudio::sound.play("Common:004"); }

// The check matters because gotoGame hides the platform button: showing it after that would leave
// it up over the next screen.
void HomeScene::showMoreGame(float) {
    if (leaving_) {
        log::tagged(log::Level::Debug, kTag, "more games: not shown, the screen is being left");
        return;
    }
    log::tagged(log::Level::Debug, kTag, "more games: shown");
    JNICommon::showMoreGameButton();
}

// The order matters: leaving_ is set only after the loading layer has accepted the change. Both
// early failures return with the flag still false and the button still pulsing, so the player can
// press again.
void HomeScene::gotoGame(MenuItem*) {
    if (leaving_) return;
    LoadingLayer* loading = LoadingLayer::create();
    if (!loading) {
        log::tagged(log::Level::Error, kTag, "loading layer could not be created; staying on the home screen");
        return;
    }
    // Constructed only: the loading layer initialises it behind the curtain.
    Entrance* next = new Entrance();
    if (!loading->setCurrentAndNextLayer(this, next, false)) {
        log::tagged(log::Level::Warn, kTag, "a screen change is already running; play ignored");
        return;
    }
    KVAudio::sound.play("Common:button03");
    if (playButton_) playButton_->stopActions();
    leaving_ = true;
    JNICommon::hideMoreGameButton();
}

void HomeScene::gotoInfo(MenuItem*) {
    if (getInfoDialog()) return;
    if (InfoDialog* dialog = InfoDialog::create()) addChild(dialog, kInfoDialogZ, kInfoDialogTag);
}

// Looks the dialog up by tag each time instead of keeping a pointer, so there is none to go stale
// when the dialog closes. Gives null when no child has the tag or the child is of another type.
InfoDialog* HomeScene::getInfoDialog() const { return dynamic_cast<InfoDialog*>(childWithTag(kInfoDialogTag)); }

// Flips the two mutes separately, each from its own old value. If only music was muted, afterwards
// only effects are.
void HomeScene::switchSoundEnable(MenuItem* button) {
    const bool musicMuted = KVUtils::getIsBGMusicMute();
    const bool effectMuted = KVUtils::getIsEffectMute();
    KVUtils::setIsBGMusicMute(!musicMuted);
    KVUtils::setIsEffectMute(!effectMuted);
    auto* item = dynamic_cast<SpriteItem*>(button);
    if (!item) return;
    // Chosen from the values before the flip: sound is fully on afterwards only if both were
    // muted. From any other start at least one ends up muted, which calls for the "off" picture.
    const char* file = (musicMuted && effectMuted) ? "hs_sound.png" : "hs_sound_off.png";
    if (Sprite* picture = Sprite::create(file)) {
        item->setImage(SpriteItem::State::Normal, picture);
    } else {
        log::tagged(log::Level::Warn, kTag, "missing picture %s", file);
    }
}

void HomeScene::gotoParents(MenuItem*) { JNICommon::showForParentsDialog(); }

void HomeScene::onBackKey() {
    // The information dialog answers the key itself.
    if (childWithTag(kInfoDialogTag)) return;
    JNICommon::exitAppConfirm();
    KVAudio::sound.play("Common:button02");
}
