// The sound catalogue and controller, and the music and effect switches.
#include <algorithm>
#include <set>

#include "GameTestSupport.h"
#include "audio/SoundTemplate.h"
#include "core/Random.h"
#include "platform/HostBridge.h"

using namespace eng;

namespace {

// One expected catalogue row. Several file names are joined by ':' and several blockers by ','. A
// duration of 0 means the key has no time limit. Play mode, delay and gain have no field, because
// they are the same for the whole sheet and are checked as constants.
struct Row {
    const char* key;
    const char* files;
    float duration;
    bool loop;
    const char* blockers;
};

// The catalogue as the game's sound sheet lists it.
const Row kExpected[] = {
    {"Common:button01", "sound/button.mp3", 0.0f, false, ""},
    {"Common:button02", "sound/button.mp3", 0.0f, false, ""},
    {"Common:button03", "sound/Common_button02.mp3", 0.0f, false, ""},
    {"Common:button04", "sound/Common_button4.mp3", 0.0f, false, ""},
    {"Common:camera", "sound/camera.mp3", 0.0f, false, ""},
    {"Common:close", "sound/close.mp3", 0.0f, false, ""},
    {"Common:popup", "sound/popup.mp3", 0.0f, false, ""},
    {"Common:lock", "sound/Common_lock.mp3", 0.0f, false, ""},
    {"Common:001", "sound/choose_17.mp3", 0.0f, false, ""},
    {"Common:002", "sound/choose_18.mp3", 0.0f, false, ""},
    {"Common:004", "sound/choose_20.mp3", 0.0f, false, ""},
    {"Common:005", "sound/UI.mp3", 0.5f, false, "Common:005"},
    {"Common:006", "sound/Effect.mp3", 0.0f, false, ""},
    {"Common:007", "sound/spa_facial_cleanser.mp3", 1.5f, false, "Common:007"},
    {"Common:008", "sound/sfx_shower.mp3", 100000.0f, true, ""},
    {"Common:009", "sound/spa_facial_cleanser.mp3", 1.5f, false, "Common:009"},
    {"Common:011", "sound/spa_essence.mp3", 1.0f, false, "Common:011"},
    {"Common:012", "sound/spa_paste.mp3", 0.0f, false, ""},
    {"Common:013", "sound/spa_clip.mp3", 0.5f, false, "Common:013"},
    {"Common:014", "sound/spa_essence.mp3", 1.0f, false, "Common:014"},
    {"Common:015", "sound/spa_essence.mp3", 1.0f, false, "Common:015"},
    {"Common:016", "sound/Spa_spa_013.mp3", 100000.0f, true, ""},
    {"Common:017", "sound/MakeUp_007.mp3", 1.0f, false, "Common:017"},
    {"Common:018", "sound/acne.mp3", 0.0f, false, ""},
    {"Common:019", "sound/bling.mp3", 4.0f, false, "Common:019"},
    {"Common:020", "sound/Common_heart.mp3", 0.0f, false, ""},
    {"Common:spray", "sound/Common_spray.mp3", 100000.0f, true, ""},
    {"Common:wipe", "sound/Common_wipe.mp3", 0.5f, false, "Common:wipe"},
    {"Common:021", "sound/Common_021.mp3", 0.0f, false, ""},
    {"Common:022", "sound/Common_022.mp3", 0.0f, false, ""},
    {"Common:023", "sound/Common_023.mp3", 0.0f, false, ""},
    {"BGM:001", "sound/BGM_1.mp3", 0.0f, false, ""},
    {"BGM:002", "sound/BGM_2.mp3", 0.0f, false, ""},
    {"BGM:003", "sound/BGM_3.mp3", 0.0f, false, ""},
    {"BGM:004", "sound/BGM_4.mp3", 0.0f, false, ""},
    {"BGM:005", "sound/BGM_5.mp3", 0.0f, false, ""},
    {"BGM:006", "sound/BGM_6.mp3", 0.0f, false, ""},
    {"HomePage:001", "sound/1.mp3", 0.0f, false, ""},
    {"Choose:001", "sound/2.mp3:sound/3.mp3:sound/4.mp3", 0.0f, false, ""},
    {"Main_scene:001", "sound/5.mp3", 0.0f, false, ""},
    {"Wash:001", "sound/6.mp3", 0.0f, false, ""},
    {"Wash:002", "sound/7.mp3", 0.0f, false, ""},
    {"Wash:003", "sound/8.mp3", 0.0f, false, ""},
    {"Makeup:001", "sound/9.mp3", 0.0f, false, ""},
    {"Makeup:002", "sound/10.mp3:sound/11.mp3:sound/40.mp3:sound/42.mp3:sound/43.mp3:sound/47.mp3:sound/48.mp3", 5.0f, false, "Makeup:002"},
    {"Hairdo:001", "sound/12.mp3", 0.0f, false, ""},
    {"Hairdo:002", "sound/13.mp3:sound/14.mp3:sound/40.mp3:sound/42.mp3:sound/43.mp3:sound/47.mp3:sound/48.mp3", 5.0f, false, "Hairdo:002"},
    {"Dressup:001", "sound/15.mp3", 0.0f, false, ""},
    {"Dressup:002", "sound/16.mp3:sound/40.mp3:sound/42.mp3:sound/43.mp3:sound/47.mp3:sound/48.mp3", 5.0f, false, "Dressup:002"},
    {"Dressup:003", "sound/17.mp3:sound/40.mp3:sound/42.mp3:sound/43.mp3:sound/47.mp3:sound/48.mp3", 5.0f, false, "Dressup:003"},
    {"Dressup:004", "sound/18.mp3:sound/40.mp3:sound/42.mp3:sound/43.mp3:sound/47.mp3:sound/48.mp3", 5.0f, false, "Dressup:004"},
    {"Dressup:005", "sound/19.mp3:sound/40.mp3:sound/42.mp3:sound/43.mp3:sound/47.mp3:sound/48.mp3", 5.0f, false, "Dressup:005"},
    {"Dressup:006", "sound/20.mp3:sound/40.mp3:sound/42.mp3:sound/43.mp3:sound/47.mp3:sound/48.mp3", 5.0f, false, "Dressup:006"},
    {"Nail:001", "sound/21.mp3", 0.0f, false, ""},
    {"Nail:002", "sound/22.mp3:sound/40.mp3:sound/42.mp3:sound/43.mp3:sound/47.mp3:sound/48.mp3", 5.0f, false, "Nail:002"},
    {"Wing:001", "sound/23.mp3", 0.0f, false, ""},
    {"Wing:002", "sound/24.mp3:sound/25.mp3:sound/40.mp3:sound/42.mp3:sound/43.mp3:sound/47.mp3:sound/48.mp3", 5.0f, false, "Wing:002"},
    {"Spa:001", "sound/26.mp3", 0.0f, false, ""},
    {"Spa:002", "sound/27.mp3", 0.0f, false, ""},
    {"Spa:003", "sound/28.mp3", 0.0f, false, ""},
    {"Invitation:001", "sound/29.mp3", 0.0f, false, ""},
    {"Ball:001", "sound/31.mp3", 10.0f, false, "Ball:001,Ball:002"},
    {"Ball:002", "sound/30.mp3:sound/32.mp3:sound/33.mp3", 10.0f, false, "Ball:001"},
    {"WaitScore:001", "sound/34.mp3", 0.0f, false, ""},
    {"WaitScore:002", "sound/35.mp3", 0.0f, false, ""},
    {"Score:001", "sound/36.mp3:sound/39.mp3", 0.0f, false, ""},
    {"Score:002", "sound/37.mp3", 0.0f, false, ""},
    {"Score:003", "sound/38.mp3", 0.0f, false, ""},
    {"Normal:001", "sound/40.mp3:sound/42.mp3:sound/43.mp3:sound/47.mp3:sound/48.mp3", 5.0f, false, "Normal:001"},
    {"Normal:002", "sound/41.mp3:sound/42.mp3:sound/43.mp3:sound/44.mp3:sound/45.mp3:sound/46.mp3:sound/49.mp3", 3.0f, false, "Normal:002"},
    {"star:001", "sound/starShow.mp3", 0.0f, false, ""},
};

// Cuts the text at each separator and keeps empty pieces, so "a:b" gives two entries while an
// empty text gives one empty entry, not an empty list. Callers that split a blocker list therefore
// have to skip empty names.
std::vector<std::string> splitFiles(const std::string& files, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t at = files.find(sep); at != std::string::npos; at = files.find(sep, start)) {
        out.push_back(files.substr(start, at - start));
        start = at + 1;
    }
    // The rest after the last separator; for text without a separator this is the whole of it, so
    // the result always has at least one entry.
    out.push_back(files.substr(start));
    return out;
}

// Puts a playable file behind every name in the expected table, so the tests can start any key of
// it. All files hold the same short tone, which means that tests tell them apart by name and not
// by sound.
class SoundTest : public gt::GameTest {
protected:
    void SetUp() override {
        // The base set-up has to run first: it resets the services and points them at the fresh
        // asset root that the sounds are then written to.
        gt::GameTest::SetUp();
        // A set, because many rows share files; sound/40.mp3 alone stands in a dozen or so lists
        // and needs writing only once.
        std::set<std::string> files;
        for (const Row& r : kExpected)
            for (const auto& f : splitFiles(r.files, ':')) files.insert(f);
        makeSounds(std::vector<std::string>(files.begin(), files.end()));
    }

    // The files started since the recording began, in order.
    static std::vector<std::string> started(const Audio::Recording& rec) {
        // Keeps only the starts of effects, so music and other recorded events do not shift the
        // positions the tests look at.
        std::vector<std::string> out;
        for (const AudioEvent& e : rec.events())
            if (e.kind == AudioEvent::Kind::EffectPlay) out.push_back(e.file);
        return out;
    }
};

// Looks up each expected row by key and compares its fields. As the expected keys are all
// different, the matching size of 71 also rules out extra rows in the catalogue.
TEST_F(SoundTest, CatalogueHoldsEveryRowExactly) {
    SoundTemplate::InitData();
    const auto& map = ConfigDataTemplate<SoundTemplate>::map();
    EXPECT_EQ(map.size(), 71u);
    for (const Row& r : kExpected) {
        SCOPED_TRACE(r.key);
        const SoundTemplate* row = ConfigDataTemplate<SoundTemplate>::Tem(r.key);
        // Has to be an assertion that ends the test, since the next lines read through the
        // pointer.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->files, r.files);
        EXPECT_EQ(row->playMode, "NoRepetitionRandom");
        EXPECT_FLOAT_EQ(row->duration, r.duration);
        EXPECT_EQ(row->delay, 0.0f);
        EXPECT_EQ(row->loop, r.loop);
        EXPECT_EQ(row->blockers, r.blockers);
        EXPECT_EQ(row->gain, 1.0f);
    }
    EXPECT_FALSE(isSoundKeyExist("Common:nope"));
    // A change of the named language rebuilds the catalogue for it.
    ConfigLanguageSetting::instance()->setCurLanguage(Language::French);
    // The second call has to notice the changed language. The size must still be 71 afterwards,
    // which shows that the rows were replaced and not added to the old ones.
    SoundTemplate::InitData();
    EXPECT_EQ(ConfigDataTemplate<SoundTemplate>::languageName(), "French");
    EXPECT_EQ(ConfigDataTemplate<SoundTemplate>::map().size(), 71u);
    EXPECT_TRUE(isSoundKeyExist("BGM:006"));
}

// Every row: its first file comes from its list, a multi-file key never repeats
// a file twice in a row, a time-limited key ends after its limit, blocks itself
// meanwhile and plays again afterwards; looping keys keep playing; every
// blocker under its limit keeps the key from starting.
TEST_F(SoundTest, EveryRowPlaysByItsRules) {
    // Limits run on the engine's clock, so the harness is needed to move time forward by exact
    // amounts.
    Harness& h = harness();
    for (const Row& r : kExpected) {
        SCOPED_TRACE(r.key);
        if (std::string(r.key).rfind("BGM:", 0) == 0) continue;  // music keys go to the music player
        const std::vector<std::string> files = splitFiles(r.files, ':');
        // Ends whatever the previous row left behind, so no blocker or running limit from it can
        // refuse this key. The recording is opened afterwards and holds this row's events only.
        KVAudio::sound.stopAll();
        Audio::Recording rec;
        int id = KVAudio::sound.play(r.key);
        ASSERT_GT(id, 0);
        ASSERT_EQ(started(rec).size(), 1u);
        EXPECT_NE(std::find(files.begin(), files.end(), started(rec)[0]), files.end());
        EXPECT_EQ(rec.events().back().loop, r.loop);
        bool limited = r.duration > 0;
        // The controller counts a key as playing only while a time limit runs. Common:popup with
        // duration 0 reads as not playing right after its start, while Common:005 with 0.5 reads
        // as playing.
        EXPECT_EQ(KVAudio::sound.isPlaying(r.key), limited);

        // A plain text search is enough to see whether a key blocks itself: "Ball:001,Ball:002"
        // contains Ball:001, but the blockers of Ball:002 name only Ball:001, so that key is not
        // tried again here.
        if (std::string(r.blockers).find(r.key) != std::string::npos) {
            EXPECT_EQ(KVAudio::sound.play(r.key), -1) << "blocked by itself within its limit";
        }
        // Looping has to be tested before the limit, because looping rows also carry a duration,
        // of 100000 seconds, and would otherwise run through all of it. Three seconds is ten times
        // the length of the 0.3 second tone, so a voice still playing must have looped.
        if (r.loop) {
            h.advanceSeconds(3);
            EXPECT_TRUE(Effects::isPlaying(id)) << "a looping key runs until ended";
            EXPECT_TRUE(KVAudio::sound.isPlaying(r.key));
        } else if (limited) {
            // Checks both sides of the limit with a margin for frame steps: for a duration of 0.5
            // the clock stands at about 0.35, then at 0.65. The tone itself lasts only 0.3
            // seconds, so it is the limit and not the end of the file that decides.
            h.advanceSeconds(r.duration - 0.15);
            EXPECT_TRUE(KVAudio::sound.isPlaying(r.key)) << "still within its limit";
            h.advanceSeconds(0.3);
            EXPECT_FALSE(KVAudio::sound.isPlaying(r.key)) << "ended after its limit";
        }
        // Compares each pick with the one before it, beginning with the first start above. The
        // stop before each new play lifts the key's own block, yet must not make the controller
        // forget its last pick.
        if (files.size() > 1) {
            std::string previous = started(rec).back();
            for (int i = 0; i < 8; ++i) {
                KVAudio::sound.stopAll();
                ASSERT_GT(KVAudio::sound.play(r.key), 0);
                std::string now = started(rec).back();
                EXPECT_NE(now, previous) << "the same file twice in a row";
                previous = now;
            }
        } else {
            KVAudio::sound.stopAll();
            ASSERT_GT(KVAudio::sound.play(r.key), 0) << "plays again once ended";
            EXPECT_EQ(started(rec).back(), files[0]);
        }
        KVAudio::sound.stopAll();

        // Tries the other keys that block this one. For Ball:001 the list gives itself, which is
        // skipped, and Ball:002, which is started first and must hold Ball:001 back.
        for (const std::string& blocker : splitFiles(r.blockers, ',')) {
            if (blocker.empty() || blocker == r.key) continue;
            SCOPED_TRACE("blocker " + blocker);
            KVAudio::sound.stopAll();
            ASSERT_GT(KVAudio::sound.play(blocker), 0);
            // Blocking depends on the blocker being within its own limit, so this makes sure the
            // refusal below has the intended cause.
            ASSERT_TRUE(KVAudio::sound.isPlaying(blocker));
            EXPECT_EQ(KVAudio::sound.play(r.key), -1) << "blocked while its blocker plays under a limit";
            // Waits for the blocker's limit, not the limit of the blocked key; with Ball:002 as
            // blocker that is 10.2 seconds.
            h.advanceSeconds(ConfigDataTemplate<SoundTemplate>::Tem(blocker)->duration + 0.2);
            EXPECT_GT(KVAudio::sound.play(r.key), 0) << "plays once the blocker's limit ran out";
            KVAudio::sound.stopAll();
        }
    }
}

// Asks for file names directly with a hand-made row, so nothing is played and the keys need not be
// in the catalogue. Each mode gets a key of its own to keep its picks apart from the others.
TEST_F(SoundTest, PlayModesWithSeededGenerator) {
    SoundTemplate row;
    row.files = "a.mp3:b.mp3:c.mp3";

    row.playMode = "Order";
    std::vector<std::string> order;
    // Five picks from three files, so the order has to wrap round to the first file after the
    // third.
    for (int i = 0; i < 5; ++i) order.push_back(KVAudio::sound.getSoundFilePath("T:order", &row));
    EXPECT_EQ(order, (std::vector<std::string>{"a.mp3", "b.mp3", "c.mp3", "a.mp3", "b.mp3"}));

    // Plain random: file r mod n for every draw of the generator.
    row.playMode = "Random";
    rnd::seed48(42);
    // The draws are taken first and the generator is then seeded again with the same number, so
    // the controller sees the same sequence. This holds only while each pick uses exactly one
    // draw; a further one would shift all later files.
    std::vector<long> draws;
    for (int i = 0; i < 20; ++i) draws.push_back(rnd::next48() % 3);
    rnd::seed48(42);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(KVAudio::sound.getSoundFilePath("T:random", &row), splitFiles(row.files, ':')[size_t(draws[size_t(i)])]);

    // No repetition: the first pick is r mod n, and no file comes twice in a row.
    row.playMode = "NoRepetitionRandom";
    rnd::seed48(9);
    long first = rnd::next48() % 3;
    rnd::seed48(9);
    std::string previous = KVAudio::sound.getSoundFilePath("T:norep", &row);
    EXPECT_EQ(previous, splitFiles(row.files, ':')[size_t(first)]);
    std::set<std::string> seen{previous};
    // Sixty picks show more than the ban on repeats: all three files must turn up, so switching
    // between just two of them would fail the count below.
    for (int i = 0; i < 60; ++i) {
        std::string now = KVAudio::sound.getSoundFilePath("T:norep", &row);
        EXPECT_NE(now, previous);
        seen.insert(now);
        previous = now;
    }
    EXPECT_EQ(seen.size(), 3u);

    // The mode is still the one without repetition, but a single file leaves no other choice, so
    // it has to be returned each time.
    row.files = "only.mp3";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(KVAudio::sound.getSoundFilePath("T:single", &row), "only.mp3");
}

// A wrong key must give -1 and a log line on every call, not just the first. The expected text
// ends in a space, which is part of the match.
TEST_F(SoundTest, UnknownKeyLogsOncePerCall) {
    log::Capture capture;
    EXPECT_EQ(KVAudio::sound.play("Common:nothing"), -1);
    EXPECT_EQ(KVAudio::sound.play("Common:nothing"), -1);
    EXPECT_EQ(capture.count("KVAudioControllerT ____ Can not find key: [Common:nothing] "), 2u);
    EXPECT_FALSE(KVAudio::sound.playBackgroundMusic("BGM:999"));
}

// Common:008 loops and has no blockers, so the second play is accepted and gets a new id. The
// first voice has to be stopped then, or it would loop on with nothing under the key to end it.
TEST_F(SoundTest, ReplayingALoopingKeyStopsTheEarlierVoice) {
    harness();
    int first = KVAudio::sound.play("Common:008");
    ASSERT_GT(first, 0);
    int second = KVAudio::sound.play("Common:008");
    ASSERT_GT(second, 0);
    EXPECT_NE(first, second);
    EXPECT_FALSE(Effects::isPlaying(first)) << "no voice left looping out of reach";
    EXPECT_TRUE(Effects::isPlaying(second));
    KVAudio::sound.stopAll();
    EXPECT_FALSE(KVAudio::sound.isPlaying("Common:008"));
    EXPECT_FALSE(Effects::isPlaying(second));
}

// The sound is due after one second of running time. About 0.45 seconds pass before the pause and
// 0.4 after the return, which is still too early; the last 0.3 bring the total to about 1.15. The
// ten seconds in the background must not count.
TEST_F(SoundTest, DelayStandsStillInTheBackground) {
    Harness& h = harness();
    Audio::Recording rec;
    KVAudio::sound.play("Common:popup", 0, 1.0f, false, nullptr, 1.0f);
    EXPECT_TRUE(started(rec).empty());
    h.advanceSeconds(0.45);
    // Pausing comes before the background and resuming after the return, so the controller's clock
    // is held for the whole absence.
    KVAudio::sound.pauseAll();
    h.enterBackground();
    h.advanceWallTime(10);
    h.enterForeground();
    KVAudio::sound.resumeAll();
    // Two frames are enough for a delay that had wrongly counted the absence to run out and start
    // the sound.
    h.step(2);
    EXPECT_TRUE(started(rec).empty()) << "not started at the return";
    h.advanceSeconds(0.4);
    EXPECT_TRUE(started(rec).empty());
    h.advanceSeconds(0.3);
    EXPECT_EQ(started(rec), std::vector<std::string>{"sound/popup.mp3"});
}

// Playing a key is what schedules the controller's tick, so the test plays one first and then
// takes the tick away.
TEST_F(SoundTest, ControllerTimerIsRemovedAtExit) {
    harness();
    KVAudio::sound.play("Common:popup");
    EXPECT_TRUE(KVAudio::sound.isScheduled());
    KVAudio::sound.unscheduleTick();
    EXPECT_FALSE(KVAudio::sound.isScheduled());
}

// The second call by key still reports success but leaves the running file alone. The same file
// through the other layer does start anew, which brings the total count to two.
TEST_F(SoundTest, BackgroundMusicByKey) {
    harness();
    Audio::Recording rec;
    ASSERT_TRUE(KVAudio::sound.playBackgroundMusic("BGM:002"));
    ASSERT_TRUE(KVAudio::sound.playBackgroundMusic("BGM:002"));
    EXPECT_EQ(rec.count(AudioEvent::Kind::MusicPlay, "sound/BGM_2.mp3"), 1u) << "the same file does not restart";
    EXPECT_TRUE(Music::isPlaying());
    ZKUtils::playBackgroundMusic("sound/BGM_2.mp3");
    EXPECT_EQ(rec.count(AudioEvent::Kind::MusicPlay, "sound/BGM_2.mp3"), 2u) << "the utility layer restarts it";
}

// --- switches ---------------------------------------------------------------------------

class SwitchTest : public SoundTest {};

TEST_F(SwitchTest, EffectSwitchSilencesAndRestores) {
    harness();
    EXPECT_FALSE(KVUtils::getIsBGMusicMute());
    EXPECT_FALSE(KVUtils::getIsEffectMute());
    KVUtils::setIsEffectMute(true);
    // The switch is stored as the number 1. The default of -1 would show up if nothing had been
    // stored at all.
    EXPECT_EQ(Prefs::shared().getInt("isEffectMute", -1), 1);
    EXPECT_EQ(Effects::volume(), 0.0f);
    // A looping key is used so that the voice is still there when the switch is turned back on and
    // can be checked under the same id.
    int id = KVAudio::sound.play("Common:008");
    EXPECT_GT(id, 0) << "a switched-off effect plays silently with a real id";
    EXPECT_TRUE(Effects::isPlaying(id));
    KVUtils::setIsEffectMute(false);
    EXPECT_EQ(Effects::volume(), 1.0f);
    EXPECT_TRUE(Effects::isPlaying(id));

    // Changes how muting works: from here the switch pauses running voices instead of setting the
    // volume to 0, and new effects are refused with -1. Unmuting must resume the voice that was
    // paused.
    KVUtils::setVolume0ToMute(false);
    KVUtils::setIsEffectMute(true);
    EXPECT_TRUE(Effects::isPaused(id));
    EXPECT_EQ(KVUtils::playEffect("popup"), -1) << "without volume-0 muting nothing plays";
    KVUtils::setIsEffectMute(false);
    EXPECT_TRUE(Effects::isPlaying(id));
}

TEST_F(SwitchTest, MusicSwitchSilencesRestoresAndPersists) {
    harness();
    KVUtils::setBackgroundMusicVolume(0.6f);
    KVUtils::playBackgroundMusic("sound/BGM_1.mp3");
    ASSERT_TRUE(Music::isPlaying());
    KVUtils::setIsBGMusicMute(true);
    EXPECT_EQ(Music::volume(), 0.0f);
    EXPECT_TRUE(Music::isPlaying()) << "muted by volume, still running";
    // Changing the file while muted must really change it, but may not bring the volume back; the
    // 0.6 set above is kept aside until unmuting.
    KVUtils::playBackgroundMusic("sound/BGM_2.mp3");
    EXPECT_EQ(Music::currentFile(), "sound/BGM_2.mp3");
    EXPECT_EQ(Music::volume(), 0.0f);
    KVUtils::setIsBGMusicMute(false);
    EXPECT_FLOAT_EQ(Music::volume(), 0.6f);

    KVUtils::setIsBGMusicMute(true);
    // Only the game's state is forgotten here, so the music switch can come back as on only from
    // what was stored. The effect switch was never touched and reads as off.
    gt::resetGameProcess();  // a restart: the cache is read again from the preference
    EXPECT_TRUE(KVUtils::getIsBGMusicMute());
    EXPECT_FALSE(KVUtils::getIsEffectMute());

    // Without volume-0 muting a muted file is only remembered and starts on unmuting.
    Music::stop();
    KVUtils::setVolume0ToMute(false);
    // Opened after the stop and the change of mode, so it counts just the starts that follow: none
    // while muted, then one for the remembered file.
    Audio::Recording rec;
    KVUtils::playBackgroundMusic("sound/BGM_3.mp3");
    EXPECT_EQ(rec.count(AudioEvent::Kind::MusicPlay), 0u);
    KVUtils::setIsBGMusicMute(false);
    EXPECT_EQ(rec.count(AudioEvent::Kind::MusicPlay, "sound/BGM_3.mp3"), 1u);
}

// An effect's key is its file name without folder and extension. In "a.b/c" the dot belongs to the
// folder, so the key is "c" and nothing is cut from it.
TEST_F(SwitchTest, RegistryKeysAndMissingFiles) {
    EXPECT_EQ(KVUtils::getEffectKeyByFileName("sound/popup.mp3"), "popup");
    EXPECT_EQ(KVUtils::getEffectKeyByFileName("a.b/c"), "c");
    EXPECT_EQ(KVUtils::getEffectKeyByFileName("noext"), "noext");
    log::Capture capture;
    KVUtils::addEffect("sound/missing.mp3");
    EXPECT_TRUE(capture.contains("WARNING addEffect: Not found sound file: sound/missing.mp3"));
    // A file that is not found gives a warning and no entry, so its key cannot be played
    // afterwards.
    EXPECT_EQ(KVUtils::effectCount(), 0);
    EXPECT_EQ(KVUtils::playEffect("missing"), -1);
    KVUtils::addEffect("sound/popup.mp3");
    KVUtils::addEffectOnce("sound/popup.mp3");
    // The file was added twice, first plainly and then with the once variant, which must find the
    // existing entry and leave the count at 1.
    EXPECT_EQ(KVUtils::effectCount(), 1);
    EXPECT_EQ(KVUtils::getEffectFileNameByKey("popup"), "sound/popup.mp3");
    KVUtils::addEffect("sound/close.mp3");
    KVUtils::clearAllEffectExcept("sound/close.mp3", nullptr);
    // After clearing, the removed key gives -1 and the kept one moves up to index 0, so an index
    // taken before a clear may no longer fit.
    EXPECT_EQ(KVUtils::getEffectIndexByKey("popup"), -1);
    EXPECT_EQ(KVUtils::getEffectIndexByKey("close"), 0);
}

TEST_F(SwitchTest, HostVolumeRestoreReadsTheGameSwitches) {
    harness();
    KVUtils::setBackgroundMusicVolume(0.5f);
    KVUtils::playBackgroundMusic("sound/BGM_1.mp3");
    KVUtils::setIsEffectMute(true);  // switched off by the player in the game
    // Sets the player's volume directly, past the game's own setting, so the 0.5 chosen above is
    // still remembered and can be restored by the callback.
    Music::setVolume(0);
    game::bridge::hostCallback(0, "", 76);
    EXPECT_FLOAT_EQ(Music::volume(), 0.5f);
    EXPECT_EQ(Effects::volume(), 0.0f) << "the effects the player switched off stay silent";
    // The same callback with the music switch on must leave the volume at 0: a restore follows the
    // switch first and the remembered volume second.
    KVUtils::setIsBGMusicMute(true);
    game::bridge::hostCallback(0, "", 76);
    EXPECT_EQ(Music::volume(), 0.0f);
}

}  // namespace
