#pragma once
// Shared set-up of the application-frame tests: the generated asset pack as
// the asset root, a recording host on the bridge, every game-side process
// state forgotten, and small stub screens for the loading curtain.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "app/GameApplication.h"
#include "app/LoadingLayer.h"
#include "app/LogoScene.h"
#include "app/MultiResolutionSupport.h"
#include "audio/Audio.h"
#include "core/Director.h"
#include "panels/EffectMenuItemSprite.h"
#include "render/TextureCache.h"
#include "scene/Scene.h"
#include "scene/TextLabel.h"

namespace app_test {

inline std::string packDir() { return GAME_ASSET_PACK_DIR; }

// The frames of the host: the design frame, a 9:19.5 phone and a 3:4 tablet.
struct Frame {
    const char* name;
    int width;
    int height;
};
inline const std::vector<Frame>& hostFrames() {
    static const std::vector<Frame> frames = {{"design", 768, 1152}, {"phone", 1080, 2340}, {"tablet", 1536, 2048}};
    return frames;
}

// A screen for the curtain: claims every touch at the screens' priority and
// counts what reaches it; remembers the frame of its init and its Back presses.
class StubScreen : public eng::Layer {
public:
    static int destroyed;
    std::function<void()> onInit;
    bool failInit = false;
    long initFrame = -1;
    int touches = 0;
    int backPresses = 0;
    std::function<void()> onDown;

    ~StubScreen() override { ++destroyed; }
    bool init() override {
        if (!eng::Layer::init()) return false;
        setTouchOptions(15, true);
        setTouchActive(true);
        setBackActive(true);
        initFrame = long(eng::Director::instance().frameCount());
        if (onInit) onInit();
        return !failInit;
    }
    bool onTouchDown(eng::Touch*) override {
        ++touches;
        if (onDown) onDown();
        return true;
    }
    void onBackKey() override { ++backPresses; }
    const char* typeName() const override { return "StubScreen"; }
};
inline int StubScreen::destroyed = 0;

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gt::exists(packDir() + "/image/lola_bg.jpg")) << "no asset pack at " << packDir();
        eng::Files::reset();
        eng::Audio::reset();
        eng::Notifications::instance().clear();
        game::bridge::reset();
        gt::resetGameProcess();
        EffectMenuItemSprite::resetLastActivationTime();
        StubScreen::destroyed = 0;
        host_ = std::make_unique<host::RecordingHost>();
        game::bridge::install(host_.get());
    }
    void TearDown() override {
        harness_.reset();
        KVAudio::sound.reset();
        host_.reset();
        game::bridge::reset();
        eng::Notifications::instance().clear();
        eng::Audio::reset();
        gt::resetGameProcess();
        EffectMenuItemSprite::resetLastActivationTime();
        eng::Files::reset();
    }

    eng::Harness& harness(eng::Language language = eng::Language::English, int width = 768, int height = 1152,
                          const std::string& assetRoot = packDir()) {
        if (!harness_) {
            eng::Harness::Options options;
            options.width = width;
            options.height = height;
            options.language = language;
            options.assetRoot = assetRoot;
            harness_ = std::make_unique<eng::Harness>(options);
            ZKUtils::installHostReceiver();
        }
        return *harness_;
    }

    // Launches the game as the host does.
    void launchGame(eng::Language language = eng::Language::English, int width = 768, int height = 1152) {
        eng::Harness& h = harness(language, width, height);
        ASSERT_TRUE(h.ok());
        ASSERT_TRUE(h.launch(std::make_unique<GameApplication>()));
    }

    // Without the application: the design resolution and search folders of the
    // game, the utility layer started, and `screen` (initialised here) as the
    // running scene's only layer.
    eng::Scene* stage(StubScreen* screen, eng::Language language = eng::Language::English,
                      const std::string& assetRoot = packDir()) {
        eng::Harness& h = harness(language, 768, 1152, assetRoot);
        EXPECT_TRUE(h.ok());
        MultiResolutionSupport::setMultiResolutionEnable();
        ZKUtils::start();
        eng::Scene* scene = eng::Scene::create();
        screen->init();
        screen->autorelease();
        scene->addChild(screen);
        return h.showScene(scene);
    }

    std::unique_ptr<host::RecordingHost> host_;
    std::unique_ptr<eng::Harness> harness_;
};

}  // namespace app_test
