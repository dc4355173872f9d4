// Background and foreground: saved looks, the loop, the sounds, the advert
// after a long absence; the end of the application.
#include "app_support.h"
#include "scene/Armature.h"

using namespace app_test;

namespace {
// Code under which the host records the advert request; the tests below count or fetch records by
// it.
constexpr int kInterstitialAction = 31;
}

TEST_F(AppTest, BackgroundSavesLooksStopsTheLoopAndPausesSound) {
    launchGame();
    eng::Harness& h = harness();
    DataCenterHander::setEnterModelIdx(1);
    DataCenterHander::saveModelChange(ModelChangePoint(1), DataCenterHander::convertIntToCCString(3));
    const std::string looks = DataCenterHander::getModelInfosFilePath();
    // The marker replaces the file's contents, so a later write shows up as a change and cannot be
    // confused with one made by saveModelChange.
    gt::writeFile(looks, "stale");
    KVAudio::sound.play("Common:popup", 0, 0.5f, false, nullptr, 1.0f);

    h.enterBackground();
    EXPECT_FALSE(eng::Director::instance().isLooping());
    EXPECT_NE(gt::readFile(looks), "stale") << "the looks were not written";
    const SoundPlayState* popup = KVAudio::sound.stateOf("Common:popup");
    // Stops the test on null, because the next line dereferences the pointer.
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->paused);

    h.enterForeground();
    EXPECT_TRUE(eng::Director::instance().isLooping());
    EXPECT_FALSE(KVAudio::sound.stateOf("Common:popup")->paused);
}

TEST_F(AppTest, DelayedSoundWaitsWhileInTheBackground) {
    launchGame();
    eng::Harness& h = harness();
    eng::Audio::Recording audio;
    const std::string file = KVAudio::sound.getSoundFilePath("Common:popup", nullptr);
    KVAudio::sound.play("Common:popup", 0, 0.5f, false, nullptr, 1.0f);
    // Six frames at 60 per second use up 0.1 s of the 0.5 s delay, so about 0.4 s is still to run
    // when the game goes away.
    h.step(6);
    h.enterBackground();
    // Frames requested while away run nothing; only the wall clock moves.
    h.step(120);
    h.advanceWallTime(30);
    // Both the 120 frames (2 s) and the 30 s of wall clock exceed the remaining delay, so a timer
    // running on either would already have played.
    EXPECT_EQ(audio.count(eng::AudioEvent::Kind::EffectPlay, file), 0u);
    h.enterForeground();
    // 0.7 s covers the remaining 0.4 s with room to spare; the sound must play once, neither lost
    // nor doubled.
    h.advanceSeconds(0.7);
    EXPECT_EQ(audio.count(eng::AudioEvent::Kind::EffectPlay, file), 1u);
}

TEST_F(AppTest, ForegroundAsksForTheAdvertOnlyAfterNinetySecondsAway) {
    struct Case {
        double away;
        size_t adverts;
    };
    // The limit is inclusive: 89.9 s asks for nothing, 90.0 s asks once. 600 s still gives one
    // request, not one for every 90 s.
    const Case cases[] = {{0.0, 0}, {30.0, 0}, {89.9, 0}, {90.0, 1}, {90.1, 1}, {600.0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.away << " s away");
        harness_.reset();
        gt::resetGameProcess();
        launchGame();
        eng::Harness& h = harness();
        h.step(10);
        // Drops what the host recorded during launch, so the count below covers the absence alone.
        host_->clearRecords();
        h.enterBackground();
        h.advanceWallTime(c.away);
        h.enterForeground();
        std::vector<host::RecordingHost::Record> sent = host_->recordsOf(kInterstitialAction);
        ASSERT_EQ(sent.size(), c.adverts);
        if (c.adverts) {
            EXPECT_EQ(sent[0].argument, "0");
        }
    }
}

TEST_F(AppTest, EachAbsenceIsMeasuredFromItsOwnBackgroundMoment) {
    launchGame();
    eng::Harness& h = harness();
    h.enterBackground();
    h.advanceWallTime(100);
    h.enterForeground();
    ASSERT_EQ(host_->count(kInterstitialAction), 1u);
    // The next absence counts from its own background moment, not the first.
    h.step(10);
    h.enterBackground();
    h.advanceWallTime(10);
    h.enterForeground();
    // Records are not cleared in between, so the count stays at 1. Measured from the first
    // background moment, the second return would come after about 110 s and make it 2.
    EXPECT_EQ(host_->count(kInterstitialAction), 1u);
}

TEST_F(AppTest, ForegroundWithoutBackgroundAsksForNothing) {
    launchGame();
    eng::Harness& h = harness();
    // Far beyond the 90 s limit, so a return that compared the clock with a background moment that
    // was never set would wrongly ask for the advert.
    h.advanceWallTime(1000);
    h.enterForeground();
    EXPECT_EQ(host_->count(kInterstitialAction), 0u);
}

TEST_F(AppTest, DestructionCommitsPendingHeartsAndDropsArmatureData) {
    launchGame();
    eng::Harness& h = harness();
    // Registers the armature first, so that zero registrations after the restart prove a removal.
    ASSERT_TRUE(eng::ArmatureLibrary::addFile("loading.ExportJson"));
    DataCenterHander::setEnterModelIdx(2);
    // Starting from zero hearts makes the stored 1 at the end attributable to the pending heart.
    ASSERT_EQ(DataCenterHander::getHearts(), 0);
    DataCenterHander::updatePreAddHearts(true);
    ASSERT_EQ(DataCenterHander::getPreAddHearts(), 1);
    h.restart();
    EXPECT_EQ(DataCenterHander::getPreAddHearts(), 0);
    EXPECT_EQ(eng::ArmatureLibrary::registrations("loading.ExportJson"), 0);
    EXPECT_EQ(eng::ArmatureLibrary::find("loading"), nullptr);
    // Drops the shared preferences object before reading, so the value has to come from storage
    // and not from memory. The 2 ending the key matches the model index set above.
    eng::Prefs::resetShared();
    EXPECT_EQ(eng::Prefs::shared().getInt("heart_nums_byRvt_model2", 0), 1);
}
