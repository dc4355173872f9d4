// The prom cycle as a player plays it: from a fresh install through the
// activities that fill the heart meter, the letter, the prom ball, the judging
// contest, the results and the grading back to the hub, three cycles long; and
// the edge cases of the prom ball, the contest, the results and the hand-over
// between them.
#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "activities/MakeupLayer.h"
#include "activities/MakeupModel.h"
#include "activities/MiniGameBase.h"
#include "app/GameApplication.h"
#include "app/HomeScene.h"
#include "audio/Audio.h"
#include "core/Random.h"
#include "model/ModelChangePoint.h"
#include "progression/Entrance.h"
#include "progression/MiniGameNode.h"
#include "prom_fixture.h"
#include "render/TextureCache.h"
#include "scene/Armature.h"
#include "scene/Emitter.h"
#include "scene/ProgressSprite.h"
#include "services/Notifications.h"
#include "services/Plist.h"

using namespace eng;
using prom_test::kAllMax;
using prom_test::Scores;

namespace {

class PromTest : public prom_test::PromFixture {
protected:
    // --- the whole game, launched as the host launches it ------------------------------
    // Launch, home, selection, princess `princess` entered: her hub, settled.
    StartLayer* launchToHub(int princess, Language language) {
        StartLayer::resetProcessState();
        openForLaunch(768, 1152, language);
        EXPECT_TRUE(h().launch(std::make_unique<GameApplication>()));
        h().advanceSeconds(7.0);
        HomeScene* home = h().find<HomeScene>();
        if (!home) {
            ADD_FAILURE() << "no home screen";
            return nullptr;
        }
        h().tap(home->playButton()->position());
        h().advanceSeconds(2.5);
        auto* entrance = h().find<Entrance>();
        if (!entrance) {
            ADD_FAILURE() << "no selection";
            return nullptr;
        }
        const Vec2 p = pointOn(entrance, princess);
        h().tap(p);
        h().advanceSeconds(0.5);
        h().tap(p);
        h().advanceSeconds(2.5 + 3.0);
        EXPECT_EQ(DataCenterHander::getEnterModelIdx(), princess);
        return awaitHub();
    }
    // The hub once its touches are on (hearts flown in, letter presented).
    StartLayer* awaitHub() {
        StartLayer* hub = nullptr;
        for (int i = 0; i < 80; ++i) {
            hub = h().find<StartLayer>();
            if (hub && hub->isTouchActive() && !hub->letterBackdrop() && !loading()) break;
            h().advanceSeconds(0.25);
        }
        EXPECT_NE(hub, nullptr);
        EXPECT_TRUE(hub && hub->isTouchActive());
        return hub;
    }
    // One makeup visit: a lipstick picked, a tool scored, the activity completed,
    // and the way home, where the heart flies into the meter.
    StartLayer* completeMakeup(StartLayer* hub, int lip) {
        MiniGameNode* entry = hub->entry(3);
        if (!entry) {
            ADD_FAILURE() << "no makeup entry";
            return nullptr;
        }
        h().tap(worldOf(entry));
        throughCurtain();
        auto* makeup = h().find<MakeupLayer>();
        if (!makeup || !makeup->model()) {
            ADD_FAILURE() << "no makeup activity";
            return nullptr;
        }
        makeup->model()->changeLip(lip, true);
        makeup->model()->switchLipVisible(true, true);
        makeup->addScore(0, ToolLockedFlag_Free, false);
        makeup->setSuccessOver();
        h().advanceSeconds(1.0);
        h().pressBack();
        h().step();
        throughCurtain();
        return awaitHub();
    }

    // From the hub's letter through a whole prom cycle, confirming the grading.
    // Answers the reward paid.
    void playPromCycle(StartLayer* hub, int princess, int lip, int cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        ASSERT_NE(hub, nullptr);
        ASSERT_NE(hub->letter(), nullptr) << "the letter shows once the meter is full";
        const int need = DataCenterHander::getNeedHeartsForCanJoinProm();
        tapCentre(hub->letter());
        h().step();
        EXPECT_EQ(DataCenterHander::getHearts(), 0) << "the letter spends the hearts";
        EXPECT_EQ(DataCenterHander::getNeedHeartsForCanJoinProm(), std::min(need + 1, 3));
        throughCurtain();

        // The prom ball: the princess in her saved look, a prince, a ballroom, two effects, a photo.
        auto* prom = h().find<PromLayer>();
        ASSERT_NE(prom, nullptr);
        ASSERT_NE(prom->model(), nullptr);
        EXPECT_EQ(prom->model()->getModelIdx(), princess);
        EXPECT_EQ(prom->model()->getMakeupIdx(ModelBase::MakeupLayer::Lip), lip) << "her saved lipstick";
        openStrip(prom, PromLayer::kPrince);
        choose(prom, PromLayer::kPrince, 2);
        openStrip(prom, PromLayer::kBackground);
        choose(prom, PromLayer::kBackground, 1);
        openStrip(prom, PromLayer::kEffects);
        choose(prom, PromLayer::kEffects, 0);
        choose(prom, PromLayer::kEffects, 3);
        EXPECT_EQ(prom->getCurPrinceIdx(-1), 2);
        EXPECT_EQ(prom->backgroundIdx(), 1);
        EXPECT_TRUE(prom->hasEffect(0) && prom->hasEffect(3));
        ShareMenu* share = takePhoto(prom->mainMenu());
        ASSERT_NE(share, nullptr);
        h().pressBack();
        h().advanceSeconds(0.3);
        EXPECT_EQ(h().find<ShareMenu>(), nullptr);
        EXPECT_TRUE(prom->nextMenu()->isVisible());
        tapOn(prom->nextButton());
        h().step();
        throughCurtain();

        // The contest: the announcement skipped, three likes, the countdown.
        auto* mark = h().find<MarkLayer>();
        ASSERT_NE(mark, nullptr);
        skipAnnouncement(mark);
        likeThree(mark);
        // The countdown (longer in Chinese) and the curtain.
        ResultLayer* results = nullptr;
        for (int i = 0; i < 60 && !(results && !loading()); ++i) {
            h().advanceSeconds(0.25);
            results = h().find<ResultLayer>();
        }

        // The results and the grading.
        ASSERT_NE(results, nullptr);
        awaitNextButton(results);
        tapOn(results->nextButton());
        h().advanceSeconds(0.1);
        GradeLayer* grade = results->grade();
        ASSERT_NE(grade, nullptr);
        EXPECT_EQ(grade->stars(), ResultLayer::starsFor(results->place()));
        h().advanceSeconds(0.3);
        const int gold = DataCenterHander::getGoldCoins();
        const int reward = grade->reward();
        tapOn(grade->confirmButton());
        h().advanceSeconds(5.2);
        throughCurtain();
        EXPECT_EQ(DataCenterHander::getGoldCoins(), gold + reward);
    }
};

// --- the play-through ----------------------------------------------------------------------

TEST_F(PromTest, ThreeWholeCyclesFromAFreshInstallForTwoPrincesses) {
    struct Case {
        int princess;
        Language language;
    };
    for (const Case& c : {Case{3, Language::English}, Case{1, Language::Chinese}}) {
        SCOPED_TRACE("princess " + std::to_string(c.princess));
        harness_.reset();
        gt::resetGameProcess();
        StartLayer* hub = launchToHub(c.princess, c.language);
        ASSERT_NE(hub, nullptr);
        EXPECT_EQ(DataCenterHander::getNeedHeartsForCanJoinProm(), 1);
        EXPECT_EQ(hub->letter(), nullptr);

        for (int cycle = 1; cycle <= 3; ++cycle) {
            const int need = DataCenterHander::getNeedHeartsForCanJoinProm();
            ASSERT_EQ(need, std::min(cycle, 3));
            const int lip = cycle + 1;
            for (int visit = 0; visit < need; ++visit) {
                hub = completeMakeup(hub, lip);
                ASSERT_NE(hub, nullptr);
            }
            EXPECT_EQ(DataCenterHander::getHearts(), need);
            EXPECT_GT(DataCenterHander::getScore(3), 0);
            playPromCycle(hub, c.princess, lip, cycle);
            if (HasFatalFailure()) return;

            // Back in the hub: the look and the scores are gone, the need has grown.
            hub = awaitHub();
            ASSERT_NE(hub, nullptr);
            EXPECT_EQ(hub->miniGameIdx(), -1);
            EXPECT_EQ(h().find<ResultLayer>(), nullptr) << "the results went with the hand-over";
            EXPECT_EQ(DataCenterHander::getTotalScore(), 0);
            EXPECT_EQ(DataCenterHander::getModelChange(MCP_LIP), nullptr) << "the default look";
            EXPECT_EQ(DataCenterHander::getHearts(), 0);
            EXPECT_EQ(DataCenterHander::getNeedHeartsForCanJoinProm(), std::min(cycle + 1, 3));
            EXPECT_EQ(hub->letter(), nullptr);
        }
        EXPECT_EQ(DataCenterHander::getNeedHeartsForCanJoinProm(), 3) << "three at most";
    }
}

}  // namespace
