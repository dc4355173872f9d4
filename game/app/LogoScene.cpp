/*
 * Shows the logo picture and the health notice, plays a launch sound and, from a one-shot timer
 * set in init, moves on to the home screen. A missing logo or notice is logged and does not stop
 * that chain, while a failed base init does. scene() wraps the layer in a scene that can be handed
 * to the director.
 */
#include "app/LogoScene.h"

#include "app/HomeScene.h"
#include "audio/Audio.h"
#include "audio/KVUtils.h"
#include "core/Director.h"
#include "core/Log.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "scene/TextLabel.h"
#include "scene/Transition.h"

namespace {
constexpr const char* kTag = "LogoScene";
}

LogoScene* LogoScene::create() { return eng::createObject<LogoScene>(); }

eng::Scene* LogoScene::scene() {
    eng::Scene* scene = eng::Scene::create();
    LogoScene* layer = create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

bool LogoScene::init() {
    if (!eng::Layer::init()) return false;
    const eng::Director& d = eng::Director::instance();
    const eng::Vec2 origin = d.visibleOrigin();
    const eng::Size visible = d.visibleSize();

    if (eng::Sprite* logo = eng::Sprite::create("ls_logo.jpg")) {
        logo->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
        addChild(logo);
    } else {
        eng::log::tagged(eng::log::Level::Warn, kTag, "no logo picture; the screen shows the notice only");
    }

    showBanbenInfo();

    // The launch sound goes straight to the audio engine, only with both switches on.
    if (!KVUtils::getIsBGMusicMute() && !KVUtils::getIsEffectMute()) eng::Effects::play("sound/launch.mp3");

    addOnce(&LogoScene::showStartScene, kShowSeconds);
    return true;
}

void LogoScene::showBanbenInfo() {
    // Size 12 at the reference height gives 12 x 1152 / 640 = 21.6 at the game's design height.
    eng::TextLabel* notice = eng::TextLabel::create(fullHealthNoticeText(), "Helvetica", noticeFontSize(12));
    if (!notice) {
        eng::log::tagged(eng::log::Level::Warn, kTag, "the notice label could not be made");
        return;
    }
    const eng::Director& d = eng::Director::instance();
    const eng::Vec2 origin = d.visibleOrigin();
    const eng::Size visible = d.visibleSize();
    notice->setColor(eng::Color3B::white());
    // The point is worked out from the visible area, then converted because a child's position is
    // read in this layer's coordinates.
    notice->setPosition(toLocal(eng::Vec2(origin.x + visible.width / 2, origin.y + 100)));
    fitNoticeToVisibleWidth(notice);
    addChild(notice, kNoticeZOrder);
}

void LogoScene::showStartScene(float) {
    // The home scene is built before the switch, so a failure leaves the logo running; the timer
    // fires once, so it makes no second attempt.
    eng::Scene* home = HomeScene::scene();
    if (!home) {
        eng::log::tagged(eng::log::Level::Error, kTag, "the home screen could not be made; staying on the logo");
        return;
    }
    eng::Scene* fade = eng::Transition::fade(kFadeSeconds, home, eng::Color3B::white());
    eng::Director::instance().switchTo(fade ? fade : home);
}
