#include "app/GameApplication.h"

#include "app/LogoScene.h"
#include "app/MultiResolutionSupport.h"
#include "audio/KVAudioController.h"
#include "audio/KVUtils.h"
#include "core/Clock.h"
#include "core/Director.h"
#include "core/Log.h"
#include "platform/JNICommon.h"
#include "platform/ZKUtils.h"
#include "scene/Armature.h"
#include "scene/Scene.h"
#include "state/DataCenterHander.h"

namespace {
constexpr const char* kTag = "GameApplication";
// Comparisons of wall-clock differences allow for the rounding of the
// seconds-as-double representation (about 1e-7 s at today's dates).
constexpr double kTimeSlack = 1e-6;
}  // namespace

double getSystemTime() {
    const eng::clock::WallTime t = eng::clock::wall();
    return (double(t.seconds) * 1000.0 + double(t.microseconds) / 1000.0) / 1000.0;
}

GameApplication::~GameApplication() {
    // Hearts earned but not yet shown in the hub still count.
    DataCenterHander::commitPendingHeartsAtExit();
    KVAudio::sound.unscheduleTick();
    eng::ArmatureLibrary::purge();
}

bool GameApplication::onLaunch() {
    eng::Director& director = eng::Director::instance();
    // The platform has already attached its view to the director.
    MultiResolutionSupport::setMultiResolutionEnable();
    director.setShowStats(false);
    director.setFrameInterval(1.0 / 60);

    eng::Scene* first = LogoScene::scene();
    if (!first) {
        // Without the logo screen the game still needs a running scene.
        eng::log::tagged(eng::log::Level::Error, kTag, "the logo screen could not be made; starting empty");
        first = eng::Scene::create();
    }
    director.startWith(first);

    ZKUtils::start("", 0);
    ZKUtils::setNuvraNativeAndroidVersion(2);
    return true;
}

void GameApplication::onEnterBackground() {
    DataCenterHander::saveModelInfosDic();
    eng::Director::instance().stopLoop();
    // Delayed and time-limited sounds stand still while the game is away.
    KVAudio::sound.pauseAll();
    KVUtils::pauseAllEffect();
    KVUtils::pauseBackgroundMusic();
    backgroundTime_ = getSystemTime();
}

void GameApplication::onEnterForeground() {
    eng::Director::instance().startLoop();
    KVAudio::sound.resumeAll();
    KVUtils::resumeAllEffect();
    KVUtils::resumeBackgroundMusic();
    // A return without a recorded background moment (a host that reports the
    // foreground at start) is not an absence.
    if (backgroundTime_ <= 0) return;
    const double away = getSystemTime() - backgroundTime_;
    if (away >= kInterstitialAfterSeconds - kTimeSlack) JNICommon::showInterstitial(-1);
}
