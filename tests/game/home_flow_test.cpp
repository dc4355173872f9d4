// The route a player takes from launch to a chosen princess, in English and
// Chinese: the logo screen with its notice, the white fade to the home screen,
// play, the curtain that swallows every touch, selection, the name plate, the
// record in the data centre and the placeholder room. And the way out: Back on
// the home screen asks the host, whose answer ends the game.
#include "home_fixture.h"

#include "app/GameApplication.h"
#include "app/HomeScene.h"
#include "app/LoadingLayer.h"
#include "app/LogoScene.h"
#include "progression/Entrance.h"
#include "progression/HubPlaceholder.h"
#include "scene/Armature.h"
#include "scene/TextLabel.h"

using namespace eng;

namespace {

class HomeFlowTest : public home_test::ScreenTest,
                     public testing::WithParamInterface<Language> {
protected:
    void launch() {
        openForLaunch(768, 1152, GetParam());
        ASSERT_TRUE(h().launch(std::make_unique<GameApplication>()));
    }
};

TEST_P(HomeFlowTest, LaunchToAChosenPrincess) {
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
    auto* room = h().find<HubPlaceholder>();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->princessIndex(), 2);
    ASSERT_NE(room->indexLabel(), nullptr);
    EXPECT_NE(room->indexLabel()->string().find('2'), std::string::npos);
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
