// The route a player takes from launch to a chosen princess and on, in English
// and Chinese: the logo screen with its notice, the white fade to the home
// screen, play, the curtain that swallows every touch, selection, the name
// plate, the record in the data centre, the princess's hub, an activity opened
// from it and the corner menu's home button back to the hub. And the way out:
// Back on the home screen asks the host, whose answer ends the game.
#include "home_fixture.h"

#include "app/GameApplication.h"
#include "app/HomeScene.h"
#include "app/LoadingLayer.h"
#include "app/LogoScene.h"
#include "progression/Entrance.h"
#include "activities/MakeupLayer.h"
#include "activities/MiniGameBase.h"
#include "panels/MainMenu.h"
#include "progression/MiniGameNode.h"
#include "progression/StartLayer.h"
#include "scene/Sprite.h"
#include "scene/Armature.h"
#include "scene/TextLabel.h"

using namespace eng;

namespace {

class HomeFlowTest : public home_test::ScreenTest,
                     public testing::WithParamInterface<Language> {
protected:
    void launch() {
        StartLayer::resetProcessState();
        openForLaunch(768, 1152, GetParam());
        ASSERT_TRUE(h().launch(std::make_unique<GameApplication>()));
    }
};

TEST_P(HomeFlowTest, LaunchToAChosenPrincessHerHubAnActivityAndBack) {
    launch();
    ASSERT_NE(h().find<LogoScene>(), nullptr);
    EXPECT_NE(h().findFirst([](Node* n) {
                  auto* label = dynamic_cast<TextLabel*>(n);
                  return label && label->string().find("健康游戏忠告") != std::string::npos;
              }),
              nullptr)
        << "the health notice on the logo screen";
    h().advanceSeconds(2.9);
    EXPECT_EQ(h().find<HomeScene>(), nullptr);
    h().advanceSeconds(1.2);  // 3.0 s plus the 1.0 s fade
    HomeScene* home = h().find<HomeScene>();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(h().find<LogoScene>(), nullptr);

    h().advanceSeconds(2.6);  // the play button wakes up 2.5 s after the home screen entered
    ASSERT_TRUE(home->playButton()->isEnabled());
    h().tap(home->playButton()->position());
    h().step(2);
    ASSERT_NE(h().find<LoadingLayer>(), nullptr);

    // Every touch is swallowed while the curtain runs, even where princess 0 will stand.
    const Vec2 princess0 = centre() + Vec2(-18, 77);
    int taps = 0;
    for (; h().find<LoadingLayer>() && taps < 200; ++taps) {
        h().touchDown(princess0);
        h().step();
        // Lifted while the curtain is still there.
        if (!h().find<LoadingLayer>()) break;
        h().touchUp(princess0);
        h().step();
    }
    EXPECT_GT(taps, 50) << "taps all along the curtain";
    h().touchUp(princess0);
    h().step();
    ASSERT_EQ(h().find<LoadingLayer>(), nullptr);
    auto* entrance = h().find<Entrance>();
    ASSERT_NE(entrance, nullptr);
    EXPECT_EQ(entrance->namePlate(), nullptr) << "no tap reached the selection through the curtain";
    EXPECT_EQ(h().find<HomeScene>(), nullptr);

    for (int i = 0; i < 4; ++i)
        if (Armature* a = entrance->princess(i)) a->motion()->pause();
    h().step();
    const Vec2 p = pointOn(entrance, 2);
    h().tap(p);
    h().step(2);
    EXPECT_EQ(entrance->namePlateIndex(), 2);
    EXPECT_EQ(DataCenterHander::getEnterModelIdx(), -1);
    h().advanceSeconds(0.5);
    h().tap(p);
    h().step(2);
    EXPECT_EQ(DataCenterHander::getEnterModelIdx(), 2);
    h().advanceSeconds(2.0);
    auto* hub = h().find<StartLayer>();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->miniGameIdx(), -1);
    EXPECT_NE(h().findByTexture("comm_infos_head2.png", hub->heartPanel()), nullptr) << "her portrait";
    EXPECT_TRUE(StartLayer::isRememberedPositionUnset());
    // Built behind the curtain 0.45 s ago: the opening pan from the left bound is under way.
    EXPECT_GT(hub->room()->x(), hub->leftBound());
    EXPECT_LT(hub->room()->x(), hub->restPosition().x);
    EXPECT_FALSE(hub->isTouchActive()) << "no touches during the pan";

    // The pan ends 3 s after the hub was built; then the room takes touches.
    h().advanceSeconds(2.6);
    EXPECT_EQ(hub->room()->position(), hub->restPosition());
    EXPECT_TRUE(hub->isTouchActive());

    // The makeup entry is on screen at rest: a tap on it opens the activity.
    MiniGameNode* makeup = hub->entry(3);
    ASSERT_NE(makeup, nullptr);
    const Vec2 onEntry = worldOf(makeup);
    ASSERT_GT(onEntry.x, 0);
    ASSERT_LT(onEntry.x, 768);
    h().tap(onEntry);
    h().step(2);
    ASSERT_NE(h().find<LoadingLayer>(), nullptr);
    EXPECT_EQ(StartLayer::rememberedRoomPosition(), hub->restPosition());
    h().advanceSeconds(2.0);
    EXPECT_EQ(h().find<StartLayer>(), nullptr);
    auto* activity = h().find<MiniGameBase>();
    ASSERT_NE(activity, nullptr);
    EXPECT_EQ(activity->getMiniGameIdx(), 3);
    EXPECT_NE(dynamic_cast<MakeupLayer*>(activity), nullptr) << "the makeup activity itself";

    // The corner menu's home button, once the menu is open, leads back to the hub.
    MainMenu* menu = activity->mainMenu();
    ASSERT_NE(menu, nullptr);
    h().tap(worldOf(menu->openButton()));
    h().advanceSeconds(0.5);
    ASSERT_TRUE(menu->isOpen());
    h().tap(worldOf(menu->homeButton()));
    h().step(2);
    auto* curtain = h().find<LoadingLayer>();
    ASSERT_NE(curtain, nullptr);
    auto* next = dynamic_cast<StartLayer*>(curtain->nextLayer());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->miniGameIdx(), -1) << "nothing completed: no heart to add";
    h().advanceSeconds(2.0);
    hub = h().find<StartLayer>();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(h().find<MiniGameBase>(), nullptr);
    EXPECT_EQ(hub->room()->position(), hub->restPosition()) << "back where the room was left, no pan";
    EXPECT_TRUE(hub->isTouchActive());
}

TEST_P(HomeFlowTest, BackOnTheHomeScreenEndsTheGameOnceTheHostConfirms) {
    launch();
    h().advanceSeconds(4.0 + 0.6);
    ASSERT_NE(h().find<HomeScene>(), nullptr);
    host_->clearRecords();
    h().pressBack();
    h().step();
    ASSERT_EQ(host_->count(16), 1u);
    host::RecordingHost::Record r;
    ASSERT_TRUE(host_->last(16, &r));
    EXPECT_EQ(r.argument, "");
    EXPECT_FALSE(Director::instance().hasEnded());

    // The host answers from its own thread; the game ends at the next frame.
    host::RecordingHost::callBackFromThread({{-1, "", 16}});
    h().step();
    EXPECT_TRUE(Director::instance().hasEnded());
}

INSTANTIATE_TEST_SUITE_P(Languages, HomeFlowTest, testing::Values(Language::English, Language::Chinese),
                         [](const testing::TestParamInfo<Language>& info) {
                             return info.param == Language::Chinese ? std::string("Chinese") : std::string("English");
                         });

}  // namespace
