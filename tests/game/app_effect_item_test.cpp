// The effect menu item: press effects, click sound and the shared double-tap guard.
#include "app_support.h"
#include "scene/Menu.h"
#include "scene/Sprite.h"

using namespace app_test;

namespace {

// Fixture with one menu on one layer in a running scene. Items are added through addItem() and
// tapped at centreOf(), so touches go through the menu as a player's would. The scene owns both
// nodes; the two pointers are only borrowed.
class EffectItemTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        eng::Harness& h = harness();
        ASSERT_TRUE(h.ok());
        MultiResolutionSupport::setMultiResolutionEnable();
        screen_ = eng::Layer::create();
        menu_ = eng::Menu::create();
        screen_->addChild(menu_);
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(screen_);
        h.showScene(scene);
    }
    // An item of a 100 x 60 picture with its lower-left corner at `at`.
    EffectMenuItemSprite* addItem(eng::Vec2 at, bool scaleEffect, double interval, bool sound, int* activations) {
        eng::Sprite* image = eng::Sprite::create("hs_play.png");
        EXPECT_NE(image, nullptr);
        // The handler writes through the given pointer, so the counter must outlive the item. The
        // tests use local variables and stop tapping before these go out of scope.
        EffectMenuItemSprite* item = EffectMenuItemSprite::create(
            image, [activations](eng::MenuItem*) { ++*activations; }, scaleEffect, interval, sound);
        EXPECT_NE(item, nullptr);
        item->setPosition(at);
        menu_->addChild(item);
        return item;
    }
    eng::Vec2 centreOf(EffectMenuItemSprite* item) {
        // Works from the item's own lower left corner and lets toWorld() apply its position and
        // scale.
        return item->toWorld(eng::Vec2(item->contentSize().width / 2, item->contentSize().height / 2));
    }
    eng::Layer* screen_ = nullptr;
    eng::Menu* menu_ = nullptr;
};

}  // namespace

TEST_F(EffectItemTest, CreationKeepsTheSettingsAndNeedsAnImage) {
    int n = 0;
    EffectMenuItemSprite* item = addItem({100, 100}, true, 0.4, false, &n);
    EXPECT_EQ(item->getIndex(), 0);
    EXPECT_TRUE(item->scaleEffect());
    EXPECT_DOUBLE_EQ(item->minInterval(), 0.4);
    EXPECT_FALSE(item->soundOn());
    EXPECT_EQ(item->pressedImage(), nullptr);
    EXPECT_EQ(item->disabledImage(), nullptr);
    // Without a normal image create() gives null and no half-built item.
    EXPECT_EQ(EffectMenuItemSprite::create(nullptr, nullptr, true, 0.4, true), nullptr);
}

// Attempts at 0, 0.3, 0.45 and 0.85 s leave gaps of 0.3, 0.15 and 0.4 s. Only the last gap reaches
// the interval of 0.4 s. Each attempt, even a refused one, restarts the wait for both items.
TEST_F(EffectItemTest, DoubleTapGuardIsSharedAndRefusedTapsMoveTheStamp) {
    eng::Harness& h = harness();
    int a = 0, b = 0;
    EffectMenuItemSprite* first = addItem({100, 100}, true, 0.4, false, &a);
    EffectMenuItemSprite* second = addItem({400, 100}, true, 0.4, false, &b);
    h.step();

    // Taps by activation times (the wall clock moves with the frames).
    first->activate();
    EXPECT_EQ(a, 1);
    h.advanceSeconds(0.3);
    second->activate();
    EXPECT_EQ(b, 0) << "0.3 s after another item's activation";
    h.advanceSeconds(0.15);
    second->activate();
    EXPECT_EQ(b, 0) << "0.45 s after the first but 0.15 s after the refused tap";
    h.advanceSeconds(0.4);
    second->activate();
    EXPECT_EQ(b, 1) << "0.4 s after the last attempt";
}

TEST_F(EffectItemTest, MenuTapsThroughTheGuard) {
    eng::Harness& h = harness();
    int a = 0;
    EffectMenuItemSprite* item = addItem({200, 300}, false, 0.4, false, &a);
    h.step();
    const eng::Vec2 p = centreOf(item);
    h.tap(p);
    EXPECT_EQ(a, 1);
    // A second tap 2 frames later is a double tap.
    h.tap(p);
    EXPECT_EQ(a, 1);
    // Half a second is longer than the interval of 0.4 s, counted from the refused tap.
    h.advanceSeconds(0.5);
    h.tap(p);
    EXPECT_EQ(a, 2);
    // An item with no interval activates on every tap.
    int z = 0;
    EffectMenuItemSprite* free = addItem({450, 300}, false, 0.0, false, &z);
    h.step();
    h.tap(centreOf(free));
    h.tap(centreOf(free));
    EXPECT_EQ(z, 2);
}

TEST_F(EffectItemTest, GreyPressTintsTheImageAndItsChildrenThenRestoresWhite) {
    eng::Harness& h = harness();
    int n = 0;
    EffectMenuItemSprite* item = addItem({200, 300}, false, 0.4, false, &n);
    eng::Node* image = item->normalImage();
    eng::Sprite* badge = eng::Sprite::create("hs_sound.png");
    ASSERT_NE(badge, nullptr);
    // The badge starts red so that the end of the test can tell a reset to white from a return to
    // the earlier colour.
    badge->setColor(eng::Color3B(255, 0, 0));
    image->addChild(badge);
    h.step();

    const eng::Vec2 p = centreOf(item);
    h.touchDown(p);
    h.step();
    ASSERT_TRUE(item->isPressed());
    const eng::Color3B grey(200, 200, 200);
    EXPECT_EQ(item->color(), grey);
    EXPECT_EQ(image->color(), grey);
    EXPECT_EQ(badge->color(), grey);
    EXPECT_FLOAT_EQ(item->scale(), 1.0f) << "no scale without the scale effect";
    h.touchUp(p);
    h.step();
    EXPECT_EQ(item->color(), eng::Color3B::white());
    EXPECT_EQ(image->color(), eng::Color3B::white());
    EXPECT_EQ(badge->color(), eng::Color3B::white()) << "released children are white, whatever they were";
    EXPECT_EQ(n, 1);
}

TEST_F(EffectItemTest, ScalePressShrinksToNinetyPercentAndJelliesOnActivation) {
    eng::Harness& h = harness();
    int n = 0;
    EffectMenuItemSprite* item = addItem({200, 300}, true, 0.4, false, &n);
    h.step();
    const eng::Vec2 p = centreOf(item);
    h.touchDown(p);
    h.step();
    // Gives the shrinking action a few more frames to reach its end value before the exact
    // comparison.
    h.step(6);
    EXPECT_FLOAT_EQ(item->scale(), 0.9f);
    EXPECT_EQ(item->color(), eng::Color3B::white()) << "no tint with the scale effect";
    h.touchUp(p);
    h.step();
    EXPECT_EQ(n, 1);
    EXPECT_GE(item->actionCount(), 1u) << "release scale and jelly effect running";
    h.advanceSeconds(1.0);
    // Both actions must end by themselves and leave the item at full size, or repeated taps would
    // change its scale for good.
    EXPECT_EQ(item->actionCount(), 0u);
    EXPECT_NEAR(item->scale(), 1.0f, 1e-4);
}

TEST_F(EffectItemTest, ClickSoundOnlyWithTheSoundFlagAndOnlyForAcceptedTaps) {
    eng::Harness& h = harness();
    const std::string click = KVAudio::sound.getSoundFilePath("Common:button02", nullptr);
    // An empty path would mean the sound was not found, and the counts below would then be looking
    // for the wrong thing.
    ASSERT_FALSE(click.empty());
    // Starts before the first tap, so no click is missed.
    eng::Audio::Recording audio;
    int loud = 0, quiet = 0;
    EffectMenuItemSprite* withSound = addItem({100, 300}, false, 0.4, true, &loud);
    EffectMenuItemSprite* silent = addItem({400, 300}, false, 0.4, false, &quiet);
    h.step();
    h.tap(centreOf(withSound));
    EXPECT_EQ(loud, 1);
    EXPECT_EQ(audio.count(eng::AudioEvent::Kind::EffectPlay, click), 1u);
    h.tap(centreOf(withSound));
    EXPECT_EQ(audio.count(eng::AudioEvent::Kind::EffectPlay, click), 1u) << "a refused tap is silent";
    // The guard is shared, so without this wait the silent item's tap would be refused, and its
    // silence would say nothing about the sound flag.
    h.advanceSeconds(0.5);
    h.tap(centreOf(silent));
    EXPECT_EQ(quiet, 1);
    EXPECT_EQ(audio.count(eng::AudioEvent::Kind::EffectPlay, click), 1u);
}

TEST_F(EffectItemTest, HandlerMayRemoveItsOwnItem) {
    eng::Harness& h = harness();
    int n = 0;
    // Scale effect and sound are both on, so the item has work of its own around the handler. That
    // is where a removal from inside could do harm. The interval of 0 keeps the guard out of the
    // way.
    EffectMenuItemSprite* item = addItem({200, 300}, true, 0.0, true, &n);
    // Replaces the handler that addItem() installed, so n counts only once for the tap.
    item->setCallback([&n](eng::MenuItem* self) {
        ++n;
        self->removeFromParent();
    });
    h.step();
    // Watch the item: after the tap nothing but this test may hold it.
    item->retain();
    h.tap(centreOf(item));
    EXPECT_EQ(n, 1);
    EXPECT_EQ(menu_->childCount(), 0u);
    h.step(30);
    // One reference is the test's own. A higher count after 30 frames would mean that an action or
    // the menu still holds the removed item.
    EXPECT_EQ(item->refCount(), 1) << "the removed item is kept alive";
    EXPECT_EQ(item->actionCount(), 0u);
    // Balances the retain above and lets the item go.
    item->release();
}
