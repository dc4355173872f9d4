// The loading curtain: its timeline at 60 frames per second, touches and the
// Back key blocked while it runs, the old screen's sounds silenced, the banner,
// the refusal of a second hand-over and the missing-asset fallbacks.
#include "app/HomeScene.h"
#include "app/Notices.h"
#include "app_support.h"
#include "render/Image.h"
#include "scene/Armature.h"
#include "scene/Menu.h"
#include "scene/Sprite.h"

using namespace app_test;

namespace {

constexpr int kShowBannerAction = 12;
constexpr eng::Vec2 kTapPoint{300, 700};

// A current screen that starts the curtain from its touch handler, as a button does.
struct HandOver {
    StubScreen* current = nullptr;
    StubScreen* next = nullptr;  // owned by the loading layer, then by the scene
    LoadingLayer* loading = nullptr;
    bool accepted = false;
};

class LoadingTest : public AppTest {
protected:
    // Stages a current screen whose first touch hands over to a new stub screen.
    void stageHandOver(bool showBanner, eng::Language language = eng::Language::English,
                       const std::string& assetRoot = packDir()) {
        ho_.current = new StubScreen();
        ho_.current->onDown = [this, showBanner] {
            if (ho_.loading) return;
            ho_.loading = LoadingLayer::create();
            ASSERT_NE(ho_.loading, nullptr);
            ho_.next = new StubScreen();
            ho_.accepted = ho_.loading->setCurrentAndNextLayer(ho_.current, ho_.next, showBanner);
        };
        stage(ho_.current, language, assetRoot);
    }
    // The tap frame: the touch goes down in the next frame; answers its number.
    long startByTouch() {
        eng::Harness& h = harness();
        h.touchDown(kTapPoint);
        h.step();
        h.touchUp(kTapPoint);
        EXPECT_TRUE(ho_.accepted);
        return h.frame();
    }
    HandOver ho_;
};

eng::Vec2 aboveVisible(const eng::Node* curtain) {
    const eng::Director& d = eng::Director::instance();
    return {d.visibleOrigin().x + d.visibleSize().width / 2,
            d.visibleOrigin().y + d.visibleSize().height + curtain->bounds().size.height / 2};
}

}  // namespace

TEST_F(LoadingTest, TimelineAtSixtyFramesPerSecond) {
    stageHandOver(false);
    eng::Harness& h = harness();
    // A picture only the old screen uses: it must be gone before the next screen loads.
    eng::Sprite* oldPicture = eng::Sprite::create("hs_title.png");
    ASSERT_NE(oldPicture, nullptr);
    ho_.current->addChild(oldPicture);

    const long tap = startByTouch();
    ASSERT_NE(ho_.loading, nullptr);
    eng::Sprite* curtain = ho_.loading->curtain();
    ASSERT_NE(curtain, nullptr);
    EXPECT_EQ(ho_.loading->zOrder(), 568);
    EXPECT_EQ(curtain->position(), aboveVisible(curtain));
    ASSERT_NE(ho_.loading->armature(), nullptr);
    EXPECT_FALSE(ho_.loading->armature()->isVisible());
    const eng::Vec2 centre(384, 576);

    long removedAt = -1, droppedAt = -1, initAt = -1, goneAt = -1, curtainDownAt = -1, curtainGoneAt = -1;
    const StubScreen* next = ho_.next;
    for (int i = 1; i <= 130; ++i) {
        h.step();
        const long f = h.frame() - tap;
        if (removedAt < 0 && StubScreen::destroyed == 1) {
            removedAt = f;
            EXPECT_TRUE(ho_.loading->armature()->isVisible());
            EXPECT_TRUE(ho_.loading->armature()->motion()->isPlaying());
        }
        if (droppedAt < 0 && !eng::TextureCache::instance().find("hs_title.png")) droppedAt = f;
        if (initAt < 0 && next->initFrame >= 0) {
            initAt = f;
            EXPECT_EQ(next->parent(), h.scene()) << "the next screen is added to the stage";
            EXPECT_LT(next->zOrder(), 568);
        }
        if (curtainDownAt < 0 && ho_.loading && ho_.loading->curtain() &&
            ho_.loading->curtain()->position() == centre)
            curtainDownAt = f;
        if (curtainGoneAt < 0 && initAt >= 0 && h.findByTexture("lola_bg.jpg") == nullptr) curtainGoneAt = f;
        if (goneAt < 0 && !h.find<LoadingLayer>()) {
            goneAt = f;
            ho_.loading = nullptr;
        }
    }
    EXPECT_EQ(curtainDownAt, 15);
    EXPECT_EQ(removedAt, 15);
    EXPECT_EQ(droppedAt, 21);
    EXPECT_EQ(initAt, 93);
    EXPECT_EQ(curtainGoneAt, 108);
    EXPECT_EQ(goneAt, 114);
    EXPECT_EQ(StubScreen::destroyed, 1) << "the next screen must stay";
    EXPECT_EQ(h.scene()->childCount(), 1u);
}

TEST_F(LoadingTest, EveryTouchIsSwallowedUntilTheCurtainHasGone) {
    stageHandOver(false);
    eng::Harness& h = harness();
    // A button on the old screen, in front of its own touch handler.
    int buttonActivations = 0;
    eng::Menu* menu = eng::Menu::create();
    eng::Sprite* image = eng::Sprite::create("hs_play.png");
    ASSERT_NE(image, nullptr);
    EffectMenuItemSprite* button = EffectMenuItemSprite::create(
        image, [&](eng::MenuItem*) { ++buttonActivations; }, false, 0.0, false);
    button->setPosition(kTapPoint - eng::Vec2(image->contentSize().width / 2, image->contentSize().height / 2));
    menu->addChild(button);
    ho_.current->addChild(menu);

    // The first tap reaches the screen and starts the curtain (the button is
    // under it too, but the handler started first wins nothing: both are ours).
    h.touchDown(kTapPoint + eng::Vec2(200, 300));
    h.step();
    h.touchUp(kTapPoint + eng::Vec2(200, 300));
    ASSERT_TRUE(ho_.accepted);
    const long tap = h.frame();
    StubScreen* next = ho_.next;
    const int currentTouches = ho_.current->touches;

    // A tap every other frame for the whole 1.9 s reaches nobody.
    while (h.frame() - tap < 113) {
        h.touchDown(kTapPoint);
        h.step();
        h.touchUp(kTapPoint);
        h.step();
        if (StubScreen::destroyed == 0) {
            EXPECT_EQ(ho_.current->touches, currentTouches);
        }
        EXPECT_EQ(next->touches, 0) << "frame " << h.frame() - tap;
        EXPECT_EQ(buttonActivations, 0);
    }
    h.step(2);
    ASSERT_EQ(h.find<LoadingLayer>(), nullptr);
    h.tap(kTapPoint);
    EXPECT_EQ(next->touches, 1) << "the next screen takes touches once the curtain is gone";
}

TEST_F(LoadingTest, BackKeyReachesNoScreenUntilOnePointNineSeconds) {
    stageHandOver(false);
    eng::Harness& h = harness();
    h.pressBack();
    h.step();
    ASSERT_EQ(ho_.current->backPresses, 1) << "the old screen hears Back before the hand-over";

    const long tap = startByTouch();
    StubScreen* next = ho_.next;
    const int before = ho_.current->backPresses;
    long nextHeardAt = -1;
    while (h.frame() - tap < 118) {
        h.pressBack();
        h.step();
        if (StubScreen::destroyed == 0) {
            EXPECT_EQ(ho_.current->backPresses, before);
        }
        if (nextHeardAt < 0 && next->backPresses > 0) nextHeardAt = h.frame() - tap;
    }
    // Enabled at frame 114 (after the key step of that frame); the press of frame 115 arrives.
    EXPECT_EQ(nextHeardAt, 115);
}

TEST_F(LoadingTest, ArmatureAnimationFollowsTheDeviceLanguage) {
    struct Case {
        eng::Language language;
        int animation;
    };
    for (const Case& c : {Case{eng::Language::English, 0}, Case{eng::Language::Chinese, 1}}) {
        SCOPED_TRACE(c.animation);
        harness_.reset();
        ho_ = HandOver();
        stageHandOver(false, c.language);
        startByTouch();
        eng::Harness& h = harness();
        h.step(15);
        ASSERT_NE(ho_.loading->armature(), nullptr);
        EXPECT_EQ(ho_.loading->armature()->motion()->currentIndex(), c.animation);
        // The armature sits 190 units below the curtain's centre, on the curtain.
        eng::Armature* armature = ho_.loading->armature();
        EXPECT_EQ(armature->parent(), ho_.loading->curtain());
        EXPECT_EQ(armature->zOrder(), 1);
        const eng::Size cs = ho_.loading->curtain()->contentSize();
        EXPECT_EQ(armature->position(), eng::Vec2(cs.width / 2, cs.height / 2 - 190));
        h.advanceSeconds(2.0);
    }
}

TEST_F(LoadingTest, CurtainCarriesTheTipAndTheBannerIsAskedOnlyWhenWanted) {
    for (bool banner : {false, true}) {
        SCOPED_TRACE(banner ? "with banner" : "without banner");
        harness_.reset();
        gt::resetGameProcess();
        ho_ = HandOver();
        stageHandOver(banner);
        eng::Harness& h = harness();
        JNICommon::showBanner();
        ASSERT_TRUE(JNICommon::isBannerShown());
        host_->clearRecords();
        startByTouch();
        // Creating the curtain hides the banner.
        EXPECT_FALSE(JNICommon::isBannerShown());
        EXPECT_EQ(host_->count(13), 1u);
        EXPECT_TRUE(ho_.loading->showsBanner() == banner);
        eng::TextLabel* tip = nullptr;
        for (eng::Node* n : ho_.loading->curtain()->children())
            if (auto* l = dynamic_cast<eng::TextLabel*>(n)) tip = l;
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->string(), chenMinTipText());
        h.step(112);
        EXPECT_EQ(host_->count(kShowBannerAction), 0u) << "banner asked before the end";
        h.step(2);
        ASSERT_EQ(h.find<LoadingLayer>(), nullptr);
        EXPECT_EQ(host_->count(kShowBannerAction), banner ? 1u : 0u);
    }
}

TEST_F(LoadingTest, DelayedSoundOfTheOldScreenNeverPlays) {
    stageHandOver(false);
    eng::Harness& h = harness();
    eng::Audio::Recording audio;
    const std::string file = KVAudio::sound.getSoundFilePath("Common:popup", nullptr);
    KVAudio::sound.play("Common:popup", 0, 0.5f, false, nullptr, 1.0f);
    startByTouch();
    EXPECT_EQ(KVAudio::sound.stateOf("Common:popup")->state, int(SoundPlayState::kFinished));
    h.advanceSeconds(3.0);
    EXPECT_EQ(audio.count(eng::AudioEvent::Kind::EffectPlay, file), 0u);
}

TEST_F(LoadingTest, SecondHandOverIsRefusedAndItsScreenReleased) {
    stageHandOver(false);
    eng::Harness& h = harness();
    startByTouch();
    ASSERT_TRUE(LoadingLayer::isRunningTransition());
    h.step(5);

    // Another loading layer from the same screen, as a late double tap would make.
    LoadingLayer* second = LoadingLayer::create();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->setCurrentAndNextLayer(ho_.current, new StubScreen(), true));
    EXPECT_EQ(StubScreen::destroyed, 1) << "the refused screen is released, not leaked";
    // The same loading layer handed a second pair.
    EXPECT_FALSE(ho_.loading->setCurrentAndNextLayer(ho_.current, new StubScreen(), true));
    EXPECT_EQ(StubScreen::destroyed, 2);
    EXPECT_TRUE(h.log()->contains("setCurrentAndNextLayer refused"));

    h.advanceSeconds(2.0);
    EXPECT_EQ(h.findAll([](eng::Node* n) { return dynamic_cast<LoadingLayer*>(n) != nullptr; }).size(), 0u);
    EXPECT_FALSE(LoadingLayer::isRunningTransition());
    EXPECT_EQ(StubScreen::destroyed, 3) << "old screen gone, refused ones gone, next one kept";
    ASSERT_EQ(h.scene()->childCount(), 1u);
    EXPECT_EQ(h.scene()->children()[0], ho_.next);

    // Once it has run, the next screen may hand over again.
    LoadingLayer* third = LoadingLayer::create();
    EXPECT_TRUE(third->setCurrentAndNextLayer(ho_.next, new StubScreen(), false));
    h.advanceSeconds(2.0);
    EXPECT_EQ(StubScreen::destroyed, 4);
}

TEST_F(LoadingTest, HandOverNeedsACurrentScreenOnTheStage) {
    stageHandOver(false);
    LoadingLayer* loading = LoadingLayer::create();
    StubScreen* loose = new StubScreen();
    EXPECT_FALSE(loading->setCurrentAndNextLayer(loose, new StubScreen(), false));
    EXPECT_FALSE(loading->setCurrentAndNextLayer(nullptr, new StubScreen(), false));
    EXPECT_EQ(StubScreen::destroyed, 2);
    EXPECT_FALSE(LoadingLayer::isRunningTransition());
    loose->release();
    // The unused loading layer dies with the frame.
    harness().step();
}

TEST_F(LoadingTest, OldScreenAlreadyGoneAndFailedInitStillOpenTheNextScreen) {
    stageHandOver(false);
    eng::Harness& h = harness();
    startByTouch();
    ho_.next->failInit = true;
    h.step(3);
    // Something else removed the old screen before the curtain was down.
    ho_.current->removeFromParent();
    h.advanceSeconds(2.0);
    EXPECT_EQ(h.find<LoadingLayer>(), nullptr);
    ASSERT_EQ(h.scene()->childCount(), 1u);
    EXPECT_EQ(h.scene()->children()[0], ho_.next);
    EXPECT_TRUE(h.log()->contains("failed to initialise"));
    EXPECT_EQ(ho_.next->contentSize(), eng::Size(768, 1152));
    h.tap(kTapPoint);
    EXPECT_EQ(ho_.next->touches, 1);
}

TEST_F(LoadingTest, MissingCurtainAndArmatureStillChangeTheScreen) {
    gt::TempDir empty;
    stageHandOver(false, eng::Language::English, empty.path());
    eng::Harness& h = harness();
    const long tap = startByTouch();
    EXPECT_EQ(ho_.loading->armature(), nullptr);
    EXPECT_TRUE(h.log()->contains("no \"loading\" armature"));
    const StubScreen* next = ho_.next;
    h.step(92);
    EXPECT_LT(next->initFrame, 0);
    h.step(1);
    EXPECT_GE(next->initFrame, 0) << "next screen not initialised at frame " << h.frame() - tap;
    h.step(21);
    EXPECT_EQ(h.find<LoadingLayer>(), nullptr);
}

TEST_F(LoadingTest, CurtainPicturesAreDroppedAfterTheLoadingLayerDies) {
    stageHandOver(false);
    eng::Harness& h = harness();
    startByTouch();
    ASSERT_NE(eng::TextureCache::instance().find("lola_bg.jpg"), nullptr);
    ASSERT_NE(eng::TextureCache::instance().find("loading0.png"), nullptr);
    h.advanceSeconds(2.0);
    ASSERT_EQ(h.find<LoadingLayer>(), nullptr);
    EXPECT_EQ(eng::TextureCache::instance().find("lola_bg.jpg"), nullptr);
    EXPECT_EQ(eng::TextureCache::instance().find("loading0.png"), nullptr);
    EXPECT_EQ(eng::ArmatureLibrary::registrations("loading.ExportJson"), 0);
}

// The curtain as drawn, half down and fully down, at the host's frames: it
// hides the whole screen once down. Set APP_SCREENSHOT_DIR to keep the pictures.
TEST_F(LoadingTest, CurtainCoversEveryHostFrame) {
    const char* keep = std::getenv("APP_SCREENSHOT_DIR");
    for (const Frame& f : hostFrames()) {
        for (eng::Language language : {eng::Language::English, eng::Language::Chinese}) {
            const char* lang = language == eng::Language::Chinese ? "zh" : "en";
            SCOPED_TRACE(testing::Message() << f.name << " " << lang);
            harness_.reset();
            gt::resetGameProcess();
            ho_ = HandOver();
            harness(language, f.width, f.height);
            stageHandOver(false, language);
            eng::Harness& h = harness();
            startByTouch();
            h.step(7);
            eng::Retained<eng::Image> half = h.screenshot();
            ASSERT_TRUE(half);
            // Half way: the lower part of the screen still shows the (black) old screen.
            const unsigned char* low = half->data() + (size_t(f.height - 5) * half->width() + f.width / 2) * 4;
            EXPECT_LT(int(low[0]) + low[1] + low[2], 30);
            if (keep) h.saveScreenshot(std::string(keep) + "/curtain-half-" + lang + "-" + f.name + ".png");
            h.step(40);
            eng::Retained<eng::Image> full = h.screenshot();
            ASSERT_TRUE(full);
            // Black pixels anywhere but in the band of the (black) tip text.
            const eng::Director& d = eng::Director::instance();
            const float tipY = d.visibleOrigin().y + 100;
            const int bandTop = int(d.view().designToPixel({0, tipY + 40}).y);
            const int bandBottom = int(d.view().designToPixel({0, tipY - 40}).y);
            int black = 0;
            for (int y = 0; y < f.height; y += 7) {
                if (y >= bandTop && y <= bandBottom) continue;
                for (int x = 0; x < f.width; x += 7) {
                    const unsigned char* p = full->data() + (size_t(y) * full->width() + x) * 4;
                    if (int(p[0]) + p[1] + p[2] < 30) ++black;
                }
            }
            EXPECT_EQ(black, 0) << "the curtain leaves part of the screen uncovered";
            if (keep) h.saveScreenshot(std::string(keep) + "/curtain-down-" + lang + "-" + f.name + ".png");
        }
    }
}

// The real route: launch, the home screen's play button, the curtain, princess
// selection. Back does nothing while the curtain runs; the home screen's
// pictures are freed.
TEST_F(AppTest, PlayLeadsThroughTheCurtainToSelection) {
    launchGame();
    eng::Harness& h = harness();
    h.advanceSeconds(3.0 + 1.0 + 3.0);
    HomeScene* home = h.find<HomeScene>();
    ASSERT_NE(home, nullptr);
    ASSERT_NE(home->playButton(), nullptr);
    ASSERT_TRUE(home->playButton()->isEnabled());
    EffectMenuItemSprite* play = home->playButton();
    const eng::Vec2 p = play->toWorld(eng::Vec2(play->contentSize().width / 2, play->contentSize().height / 2));
    host_->clearRecords();
    h.touchDown(p);
    h.step();
    h.touchUp(p);
    h.step();
    ASSERT_NE(h.find<LoadingLayer>(), nullptr);
    const long start = h.frame();
    while (h.frame() - start < 110) {
        h.pressBack();
        h.step();
    }
    EXPECT_EQ(host_->count(16), 0u) << "Back reached the home screen during the curtain";
    h.advanceSeconds(0.5);
    EXPECT_EQ(h.find<LoadingLayer>(), nullptr);
    EXPECT_EQ(h.find<HomeScene>(), nullptr);
    EXPECT_NE(h.findByType("Entrance"), nullptr);
    EXPECT_EQ(eng::TextureCache::instance().find("hs_bg.jpg"), nullptr) << "the home screen's pictures stay cached";
    EXPECT_EQ(host_->count(kShowBannerAction), 0u) << "no banner on the way to selection";
}
