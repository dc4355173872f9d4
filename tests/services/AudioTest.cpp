// Music and effects on the null device, driven by virtual frames of 1/60 s.
#include <gtest/gtest.h>

#include <cmath>

#include "TestSupport.h"
#include "audio/Audio.h"
#include "audio/Mp3Decoder.h"
#include "core/Clock.h"
#include "core/Director.h"
#include "core/Log.h"
#include "services/Files.h"

using namespace eng;

namespace {

// frames() and framesFor() both build on this step, which keeps counted frames and advanced time
// in agreement.
constexpr double kFrame = 1.0 / 60;

// Audio and Files keep static state, so each test starts and ends with a reset of both. The sounds
// are encoded afresh into a scratch folder that serves as the asset root: a short effect of 0.5 s
// and stereo music of 1 s.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Files::reset();
        Files::setAssetRoot(dir_.path());
        Audio::reset();
        svc::writeFile(dir_ / "sound/fx.mp3", svc::makeMp3(0.5));
        svc::writeFile(dir_ / "sound/music.mp3", svc::makeMp3(1.0, 44100, 2, 220));
        // An encoder that yields nothing is reported here, before the tests could fail for less
        // obvious reasons.
        ASSERT_FALSE(svc::readFile(dir_ / "sound/fx.mp3").empty()) << "MP3 encoder failed";
    }
    void TearDown() override {
        Audio::reset();
        Files::reset();
    }

    // Advances audio by whole frames; answers the time advanced.
    static double frames(int n) {
        // Time moves in single frames, as in the game, and not in one large step.
        for (int i = 0; i < n; ++i) Audio::advance(kFrame);
        return n * kFrame;
    }
    // Frames from the start of a sound until it has played `seconds`.
    static int framesFor(double seconds) { return int(std::ceil(seconds / kFrame - 1e-9)); }

    svc::TempDir dir_;
};

TEST_F(AudioTest, EffectIdsAreDistinctAndEffectsEndOnTime) {
    double length = Effects::duration("sound/fx.mp3");
    // Encoder delay and padding make the decoded sound a little longer than 0.5 s.
    ASSERT_GE(length, 0.5);
    // The upper bound leaves less than 0.1 s for the padding, so a wrongly doubled length would
    // fail.
    ASSERT_LT(length, 0.6);

    int a = Effects::play("sound/fx.mp3");
    int b = Effects::play("sound/fx.mp3");
    EXPECT_GE(a, 1);
    EXPECT_GE(b, 1);
    EXPECT_NE(a, b);

    // The count is rounded up: a sound of 0.51 s takes 30.6 frames, so it still plays after 30 and
    // has ended after 31. The 1e-9 inside framesFor() keeps a quotient that rounding lifted just
    // above a whole number from costing one more frame.
    int last = framesFor(length);  // the first frame boundary at or past the end
    frames(last - 1);
    EXPECT_TRUE(Effects::isPlaying(a)) << "stopped before its length";
    // At 44100 Hz a frame is 735 samples, so the position should follow the advanced time closely.
    EXPECT_NEAR(Effects::position(a), (last - 1) * kFrame, 1e-3);
    frames(1);
    EXPECT_FALSE(Effects::isPlaying(a)) << "still playing after its length";
    EXPECT_FALSE(Effects::isPlaying(b));
    EXPECT_EQ(Effects::activeVoices(), 0);

    // Stopping an ended id is a no-op and never cuts a newer sound.
    int c = Effects::play("sound/fx.mp3");
    // Ids grow and the ended ones are not handed out again here, which is why a stale id cannot
    // reach the new sound.
    EXPECT_GT(c, b);
    Effects::stop(a);
    EXPECT_TRUE(Effects::isPlaying(c));
    Effects::stop(c);
    EXPECT_FALSE(Effects::isPlaying(c));
}

TEST_F(AudioTest, LoopingEffectPlaysUntilStopped) {
    int id = Effects::play("sound/fx.mp3", true);
    // This is more than sixteen times the effect's length, so an effect that did not loop would be
    // long over.
    frames(600);  // 10 s
    EXPECT_TRUE(Effects::isPlaying(id));
    Effects::stopAll();
    EXPECT_FALSE(Effects::isPlaying(id));
}

TEST_F(AudioTest, PausedTimeDoesNotCount) {
    double length = Effects::duration("sound/fx.mp3");
    int id = Effects::play("sound/fx.mp3");
    frames(12);  // 0.20 s
    Effects::pause(id);
    // A paused voice does not count as playing; the two queries exclude each other.
    EXPECT_FALSE(Effects::isPlaying(id));
    EXPECT_TRUE(Effects::isPaused(id));
    frames(300);  // 5 s
    EXPECT_TRUE(Effects::isPaused(id));
    EXPECT_NEAR(Effects::position(id), 0.20, 1e-3);
    Effects::resume(id);
    // The rest is counted from the pause position. As 0.20 s is exactly 12 frames, the sound ends
    // on the same frame boundary of its own time as without the pause, and the 300 paused frames
    // add nothing.
    int rest = framesFor(length - 0.20);
    frames(rest - 1);
    EXPECT_TRUE(Effects::isPlaying(id));
    frames(1);
    EXPECT_FALSE(Effects::isPlaying(id));
}

TEST_F(AudioTest, PauseAllResumeAllAndStopAllCoverPausedVoices) {
    int a = Effects::play("sound/fx.mp3", true);
    int b = Effects::play("sound/fx.mp3", true);
    // This voice is paused by itself before pauseAll(), to see what resumeAll() does with it
    // below.
    Effects::pause(b);
    Effects::pauseAll();
    frames(30);
    EXPECT_TRUE(Effects::isPaused(a));
    // No frame ran before the pause, so the position has to be zero still.
    EXPECT_NEAR(Effects::position(a), 0.0, 1e-9);
    Effects::resumeAll();
    EXPECT_TRUE(Effects::isPlaying(a));
    // resumeAll() makes no difference between a voice paused alone and one paused with the rest.
    EXPECT_TRUE(Effects::isPlaying(b));
    Effects::pause(a);
    // One voice is paused and the other playing at this point, so stopAll() has to reach both
    // states.
    Effects::stopAll();
    EXPECT_FALSE(Effects::isPaused(a));
    EXPECT_FALSE(Effects::isPlaying(a));
    EXPECT_EQ(Effects::activeVoices(), 0);
    // Dead ids ignore every call.
    Effects::resume(a);
    EXPECT_FALSE(Effects::isPlaying(a));
}

TEST_F(AudioTest, VolumeZeroStillPlaysWithItsTiming) {
    double length = Effects::duration("sound/fx.mp3");
    // Volume zero mutes the output but does not stop or hold the voice: it is started, counted and
    // ended as at full volume.
    Effects::setVolume(0);
    int id = Effects::play("sound/fx.mp3");
    EXPECT_GE(id, 1);
    frames(framesFor(length) - 1);
    EXPECT_TRUE(Effects::isPlaying(id));
    frames(1);
    EXPECT_FALSE(Effects::isPlaying(id));

    // Volumes are clamped to 0 to 1, so 7 becomes 1 and -1 becomes 0.
    Effects::setVolume(7);
    EXPECT_FLOAT_EQ(Effects::volume(), 1.0f);
    Effects::setVolume(-1);
    EXPECT_FLOAT_EQ(Effects::volume(), 0.0f);
}

TEST_F(AudioTest, MissingFileFailsWithOneLogLinePerFile) {
    log::Capture capture;
    EXPECT_EQ(Effects::play("sound/missing.mp3"), Effects::kFailed);
    EXPECT_EQ(Effects::play("sound/missing.mp3"), Effects::kFailed);
    EXPECT_FALSE(Effects::load("sound/missing.mp3"));
    // Two plays and a load leave a single line. This count must be taken before the Music calls
    // below, whose own line names the file too.
    EXPECT_EQ(capture.count("sound/missing.mp3"), 1u);
    EXPECT_EQ(capture.count("Effects: sound/missing.mp3: not found"), 1u);
    EXPECT_FALSE(Music::play("sound/missing.mp3"));
    EXPECT_FALSE(Music::play("sound/missing.mp3"));
    // Music reports a file once under its own prefix, even though Effects has already reported the
    // same file.
    EXPECT_EQ(capture.count("Music: sound/missing.mp3"), 1u);
}

TEST_F(AudioTest, BadSoundFilesAreRefused) {
    // The last case takes three bytes of this file, too few for an MPEG frame header, which has
    // four. The random cases use fixed seeds, so a failure can be repeated.
    std::string good = svc::readFile(dir_ / "sound/fx.mp3");
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty.mp3", ""},
        {"random.mp3", svc::randomBytes(4096, 1)},
        {"random2.mp3", svc::randomBytes(4096, 2)},
        {"text.mp3", "<plist version=\"1.0\"><dict/></plist>"},
        {"header-only.mp3", good.substr(0, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        svc::writeFile(dir_ / c.name, c.bytes);
        // A new capture for each file makes the counts start from zero; play and load together may
        // add one line for Effects, and Music one of its own.
        log::Capture capture;
        EXPECT_EQ(Effects::play(c.name), Effects::kFailed);
        EXPECT_FALSE(Effects::load(c.name));
        EXPECT_FALSE(Music::play(c.name));
        EXPECT_EQ(capture.count(std::string("Effects: ") + c.name), 1u);
        EXPECT_EQ(capture.count(std::string("Music: ") + c.name), 1u);
        // A refused file must not leave the music marked as playing.
        EXPECT_FALSE(Music::isPlaying());
    }
}

TEST_F(AudioTest, FileCutInTheMiddlePlaysTheFramesBeforeTheCut) {
    std::string good = svc::readFile(dir_ / "sound/fx.mp3");
    svc::writeFile(dir_ / "cut.mp3", good.substr(0, good.size() / 2));
    double full = Effects::duration("sound/fx.mp3");
    double cut = Effects::duration("cut.mp3");
    // Half the bytes hold about half the sound, 0.25 s or a little more. The bounds are wide
    // because the cut can fall inside a frame.
    EXPECT_GT(cut, 0.1);
    EXPECT_LT(cut, full * 0.75);

    // The decoded samples stay a clean tone: no sample beyond the encoded amplitude.
    Pcm pcm;
    std::string err;
    std::string half = good.substr(0, good.size() / 2);
    ASSERT_TRUE(decodeMp3(ByteBuffer(half.begin(), half.end()), 44100, 44100 * 10, pcm, err)) << err;
    int peak = 0;
    for (int16_t s : pcm.samples) peak = std::max(peak, std::abs(int(s)));
    // The lower bound rules out silence; the upper one rules out noise decoded from the frame that
    // was cut.
    EXPECT_GT(peak, 4000);
    EXPECT_LT(peak, 12000);

    // Music streams the same frames and then ends.
    ASSERT_TRUE(Music::play("cut.mp3", false));
    // The length measured through Effects times the streamed music here, so the two ways of
    // decoding must agree on where the file ends.
    frames(framesFor(cut) - 1);
    EXPECT_TRUE(Music::isPlaying());
    frames(1);
    EXPECT_FALSE(Music::isPlaying());
    // The position stops at the end of the data and not at the frame boundary, which may be up to
    // 1/60 s later.
    EXPECT_NEAR(Music::position(), cut, 1e-6);
}

// A frame-count tag is believed only as far as the bytes can hold the frames it
// claims: a 2^32 claim on two frames used to keep the decoder busy for a
// minute while converting its rate. The decoded sound never outgrows the data.
TEST_F(AudioTest, FrameCountTagsThatTheDataCannotHoldAreIgnored) {
    // MPEG-2 layer III, 64 kbit/s, 22050 Hz, mono: 208-byte frames, 9 bytes of side info.
    const unsigned char mpeg2[4] = {0xff, 0xf3, 0x80, 0xc4};
    // MPEG-1 layer III, 128 kbit/s, 44100 Hz, joint stereo: 417-byte frames, 32 bytes of side info.
    const unsigned char mpeg1[4] = {0xff, 0xfb, 0x90, 0x44};
    // The wanted counts are samples per channel. An MPEG-2 frame holds 576 at 22050 Hz, doubled at
    // 44100 Hz, so two frames give 2 * 576 * 2 = 2304; three MPEG-1 frames give 3 * 1152 = 3456.
    // The honest tag claims 2 while three frames are present, since the frame that carries the tag
    // is not counted.
    const struct Case {
        const char* name;
        std::string bytes;
        bool ignored;
        size_t frames;  // decoded at 44100 Hz when the tag is ignored: every frame is sound
    } cases[] = {
        {"mpeg2-info-huge.mp3", svc::mpegFrame(mpeg2, 208, 9, "Info", 0xFAFFFF06u) + svc::mpegFrame(mpeg2, 208), true,
         2 * 576 * 2},
        {"mpeg2-info-max.mp3", svc::mpegFrame(mpeg2, 208, 9, "Info", 0xFFFFFFFFu) + svc::mpegFrame(mpeg2, 208), true,
         2 * 576 * 2},
        {"mpeg1-xing-huge.mp3",
         svc::mpegFrame(mpeg1, 417, 32, "Xing", 0x7FFFFFFFu) + svc::mpegFrame(mpeg1, 417) + svc::mpegFrame(mpeg1, 417),
         true, 3 * 1152},
        {"mpeg2-info-honest.mp3", svc::mpegFrame(mpeg2, 208, 9, "Info", 2) + svc::mpegFrame(mpeg2, 208) +
                                      svc::mpegFrame(mpeg2, 208),
         false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        svc::writeFile(dir_ / c.name, c.bytes);
        const ByteBuffer bytes(c.bytes.begin(), c.bytes.end());

        Pcm pcm;
        std::string err;
        // Starts as the opposite of the wanted answer, so a decoder that never writes the flag
        // fails the check.
        bool ignored = !c.ignored;
        decodeMp3(bytes, 44100, 44100 * 60, pcm, err, &ignored);
        EXPECT_EQ(ignored, c.ignored);
        if (c.ignored) {
            EXPECT_EQ(pcm.frames(), c.frames) << "the tag frame decodes as sound, nothing trimmed by its claim";
        }
        // At most 1152 samples per frame, doubled by the rate conversion.
        EXPECT_LE(pcm.frames(), 3u * 1152 * 2);

        // Capturing starts after the direct decode, so the line counted below comes from
        // Effects::duration() alone.
        log::Capture capture;
        const double length = Effects::duration(c.name);
        EXPECT_LE(length, 3 * 1152 * 2 / 44100.0);
        EXPECT_EQ(capture.count("frame-count tag claims more frames than the file holds"), c.ignored ? 1u : 0u);

        // Music may refuse such a file or play it; only a stream that did start is checked for its
        // end.
        if (Music::play(c.name, false)) {
            // The longest sound allowed above lasts 6912 / 44100 = 0.157 s, so these 12 frames,
            // 0.2 s, go past it.
            frames(framesFor(0.2));
            EXPECT_FALSE(Music::isPlaying()) << "the stream ends with its data";
        }
    }
}

TEST(Mp3Bounds, TheLargestClaimOfAnyTagCountsAndFlagsDecideWhetherACountIsThere) {
    const auto announced = [](const std::string& s) {
        return mp3AnnouncedFrames(reinterpret_cast<const unsigned char*>(s.data()), s.size());
    };
    // The explicit length is needed because the text begins with a zero byte, where a plain C
    // string would end at once. The four bytes are the flag word with its lowest bit set, which
    // says that a frame count follows.
    const std::string count = std::string("\0\0\0\1", 4);
    // A count is read with its high byte first: 0, 0, 1, 0 gives 256. With flag word 2 the bytes
    // behind it are no count, and a tag that ends after the flag word has none to read, so both
    // answer 0. Of two tags claiming 5 and 65536 the larger is answered, whatever their order of
    // size in the data.
    const struct {
        const char* name;
        std::string bytes;
        uint64_t frames;
    } cases[] = {
        {"none", std::string(64, 'x'), 0},
        {"info", "ab" + std::string("Info") + count + std::string("\0\0\1\0", 4), 256},
        {"no count flag", std::string("Xing") + std::string("\0\0\0\2", 4) + std::string("\xff\xff\xff\xff", 4), 0},
        {"cut after the word", std::string("Info") + count, 0},
        {"largest wins", std::string("Xing") + count + std::string("\0\0\0\5", 4) + "Info" + count +
                             std::string("\0\1\0\0", 4),
         65536},
    };
    for (const auto& c : cases) EXPECT_EQ(announced(c.bytes), c.frames) << c.name;
    // Both values fit bytes / 16 + 1: no bytes give 1, and 416 bytes give 26 + 1 = 27.
    EXPECT_EQ(mp3MaxFramesIn(0), 1u);
    EXPECT_EQ(mp3MaxFramesIn(416), 27u);
}

TEST_F(AudioTest, OtherRatesAndMonoAreConverted) {
    // Half a second at 22050 Hz would last about 0.25 s if its samples were played unconverted at
    // 44100 Hz, which the lower bound below would catch.
    svc::writeFile(dir_ / "low.mp3", svc::makeMp3(0.5, 22050, 1));
    double low = Effects::duration("low.mp3");
    EXPECT_GT(low, 0.5);
    EXPECT_LT(low, 0.65);
    // The output rate stays as it is; the file is converted to it, not the other way round.
    EXPECT_EQ(Audio::rate(), 44100);
}

TEST_F(AudioTest, VoiceLimitStealsTheOldestNonLoopingVoice) {
    log::Capture capture;
    int first = Effects::play("sound/fx.mp3");
    std::vector<int> loops;
    // Counting starts at 1 because the first effect already holds a voice, so 31 loops fill the
    // limit of 32.
    for (int i = 1; i < Effects::kMaxVoices; ++i) loops.push_back(Effects::play("sound/fx.mp3", true));
    EXPECT_EQ(Effects::activeVoices(), Effects::kMaxVoices);
    int extra = Effects::play("sound/fx.mp3", true);
    EXPECT_GE(extra, 1);
    // The only voice that does not loop gives way, and the number of voices stays at the limit.
    EXPECT_FALSE(Effects::isPlaying(first));  // stolen
    EXPECT_EQ(Effects::activeVoices(), Effects::kMaxVoices);
    // All voices loop now: nothing to steal.
    EXPECT_EQ(Effects::play("sound/fx.mp3"), Effects::kFailed);
    EXPECT_TRUE(capture.contains("all 32 voices loop"));
    // The refused play must not have cut any of the loops on its way to failing.
    for (int id : loops) EXPECT_TRUE(Effects::isPlaying(id));
}

TEST_F(AudioTest, UnloadStopsTheFileVoicesAndPreloadKeepsSamples) {
    EXPECT_TRUE(Effects::load("sound/fx.mp3"));
    EXPECT_TRUE(Effects::isLoaded("sound/fx.mp3"));
    // The voice loops, so it has no end of its own and only the unload can stop it.
    int id = Effects::play("sound/fx.mp3", true);
    Effects::unload("sound/fx.mp3");
    EXPECT_FALSE(Effects::isPlaying(id));
    EXPECT_FALSE(Effects::isLoaded("sound/fx.mp3"));
    // Playing again decodes again.
    EXPECT_GE(Effects::play("sound/fx.mp3"), 1);
    // play() loads a file that is not in memory, so an explicit load() only moves the decoding to
    // an earlier moment.
    EXPECT_TRUE(Effects::isLoaded("sound/fx.mp3"));
}

TEST_F(AudioTest, MusicAtVolumeZeroPlaysAndPauseKeepsThePosition) {
    Music::setVolume(0);
    ASSERT_TRUE(Music::play("sound/music.mp3", true));
    EXPECT_EQ(Music::currentFile(), "sound/music.mp3");
    frames(30);
    EXPECT_TRUE(Music::isPlaying());
    EXPECT_NEAR(Music::position(), 0.5, 1e-3);
    Music::pause();
    EXPECT_FALSE(Music::isPlaying());
    EXPECT_TRUE(Music::isPaused());
    // Two seconds pass while paused, and the position must not take them in.
    frames(120);
    EXPECT_NEAR(Music::position(), 0.5, 1e-3);
    Music::resume();
    frames(30);
    EXPECT_NEAR(Music::position(), 1.0, 1e-3);
    // Looping music plays on past its length, without a gap.
    frames(600);
    EXPECT_TRUE(Music::isPlaying());
    // 30 + 30 + 600 frames were heard, 660 / 60 = 11 s. The position adds up the time played and
    // does not fall back to zero when the music loops.
    EXPECT_NEAR(Music::position(), 11.0, 1e-3);
    Music::stop();
    EXPECT_FALSE(Music::isPlaying());
    // Resume does not start stopped music.
    Music::resume();
    EXPECT_FALSE(Music::isPlaying());
}

TEST_F(AudioTest, MusicWithoutLoopEndsAndPlayReplaces) {
    // Recording starts before the first play so that both starts are counted.
    Audio::Recording rec;
    ASSERT_TRUE(Music::play("sound/music.mp3", false));
    frames(30);
    ASSERT_TRUE(Music::play("sound/music.mp3", false));  // restart
    EXPECT_NEAR(Music::position(), 0.0, 1e-9);
    // One second is 60 frames, so this is frame 58 of the restarted music. Without the restart, 88
    // frames would have passed and the music would be over.
    frames(framesFor(1.0) - 2);
    EXPECT_TRUE(Music::isPlaying());
    frames(30);  // past the decoded length (1 s plus encoder padding)
    EXPECT_FALSE(Music::isPlaying());
    EXPECT_EQ(rec.count(AudioEvent::Kind::MusicPlay, "sound/music.mp3"), 2u);
    // The restart stops the first run, which gives the one MusicStop; the second run reaches its
    // end and gives MusicEnd instead, not both.
    EXPECT_EQ(rec.count(AudioEvent::Kind::MusicStop), 1u);
    EXPECT_EQ(rec.count(AudioEvent::Kind::MusicEnd), 1u);
}

TEST_F(AudioTest, RecordingListsStartsStopsPausesAndVolumes) {
    Audio::Recording rec;
    // The first request for the duration decodes the file, which is why a load event with id 0
    // heads the expected list.
    double length = Effects::duration("sound/fx.mp3");
    int a = Effects::play("sound/fx.mp3");
    int b = Effects::play("sound/fx.mp3", true);
    Effects::pause(b);
    Effects::pause(b);  // already paused: not recorded again
    Effects::setVolume(0.25f);
    Music::setVolume(0.5f);
    // The first effect ends within these frames, while the second stays paused and so lives on
    // until it is stopped.
    frames(framesFor(length));
    Effects::stop(b);

    std::vector<std::string> seen;
    // Each event becomes one line of kind, file, id and volume in percent. Volume events have no
    // file, hence the two spaces in a row. An end or stop carries the volume in force at that
    // moment: the first effect started at 100 and ends at 25.
    for (const AudioEvent& e : rec.events())
        seen.push_back(std::string(audioEventName(e.kind)) + " " + e.file + " " + std::to_string(e.id) + " " +
                       std::to_string(int(std::lround(e.volume * 100))));
    std::vector<std::string> expected = {
        "effect load sound/fx.mp3 0 100",
        "effect play sound/fx.mp3 " + std::to_string(a) + " 100",
        "effect play sound/fx.mp3 " + std::to_string(b) + " 100",
        "effect pause sound/fx.mp3 " + std::to_string(b) + " 100",
        "effects volume  0 25",
        "music volume  0 50",
        "effect end sound/fx.mp3 " + std::to_string(a) + " 25",
        "effect stop sound/fx.mp3 " + std::to_string(b) + " 25",
    };
    // Comparing whole lists makes a wrong order or an additional event fail too, such as a second
    // pause of the same voice.
    EXPECT_EQ(seen, expected);
}

// A device that fails to open is replaced by the null device and sound behaves the same.
TEST_F(AudioTest, FailingDeviceFallsBackToTheNullDevice) {
    // Only the refusal in open() matters; the other members are there because the interface asks
    // for them.
    struct Broken : AudioDevice {
        bool open(int, MixFn) override { return false; }
        void close() override {}
        int rate() const override { return 44100; }
        const char* name() const override { return "broken"; }
    };
    log::Capture capture;
    Audio::setDevice(std::make_unique<Broken>());
    EXPECT_STREQ(Audio::device().name(), "null");
    EXPECT_TRUE(capture.contains("broken device did not open"));
    int id = Effects::play("sound/fx.mp3");
    // The frames advance the sound to its end, which shows that the replacement device is driven
    // by advance() like the usual one.
    frames(framesFor(Effects::duration("sound/fx.mp3")));
    EXPECT_FALSE(Effects::isPlaying(id));
}

// A real-time device pulls samples itself: the mixer output carries the effect.
TEST_F(AudioTest, MixerOutputCarriesTheSoundAtItsVolume) {
    // Keeps the mixing function it is given, so the test itself decides when samples are pulled
    // and how many. close() lets go of that function.
    struct Pull : AudioDevice {
        MixFn mix;
        bool open(int, MixFn fn) override {
            mix = std::move(fn);
            return true;
        }
        void close() override { mix = nullptr; }
        int rate() const override { return 44100; }
        const char* name() const override { return "pull"; }
    };
    auto device = std::make_unique<Pull>();
    // The plain pointer is taken before the move, as Audio owns the device afterwards. It stays
    // usable only while this device is in place, which it is until TearDown().
    Pull* pull = device.get();
    Audio::setDevice(std::move(device));
    auto peakOf = [&](size_t n) {
        // Each of the n sample frames has a left and a right value, so the buffer holds twice n.
        std::vector<int16_t> out(n * 2);
        pull->mix(out.data(), n);
        int peak = 0;
        for (int16_t s : out) peak = std::max(peak, std::abs(int(s)));
        return peak;
    };
    EXPECT_EQ(peakOf(1024), 0);
    int id = Effects::play("sound/fx.mp3");
    // The pulls must fit into the 0.5 s effect: 8192 + 8192 + 1024 = 17408 sample frames, about
    // 0.39 s, so it is still playing at the last check.
    int full = peakOf(8192);
    EXPECT_GT(full, 4000);
    Effects::setVolume(0.5f);
    int half = peakOf(8192);
    // The two pulls cover different stretches of the tone, so half the peak is wanted only to
    // within a tenth of the full one.
    EXPECT_NEAR(half, full / 2, full / 10);
    Effects::setVolume(0);
    EXPECT_EQ(peakOf(1024), 0);
    EXPECT_TRUE(Effects::isPlaying(id));
    // Advancing a real-time device by game time consumes nothing.
    double before = Effects::position(id);
    frames(10);
    EXPECT_DOUBLE_EQ(Effects::position(id), before);
}

}  // namespace

// The director's frames drive the null device: sound time follows the game clock.
TEST(AudioDirector, FramesOfTheMainLoopAdvanceSound) {
    // This test does not use the fixture, so it prepares the files, audio, director and clock
    // itself and puts them back at the end.
    svc::TempDir dir;
    Files::reset();
    Files::setAssetRoot(dir.path());
    svc::writeFile(dir / "fx.mp3", svc::makeMp3(0.5));
    Audio::reset();
    Director::instance().reset();
    clock::useVirtual();
    Audio::attachToDirector();

    double length = Effects::duration("fx.mp3");
    // The frame without elapsed time is used up before the sound starts; otherwise the count below
    // would come out one frame short.
    Director::instance().mainLoopStep();  // the first frame has dt 0
    int id = Effects::play("fx.mp3");
    // The same rounding up as framesFor(), written out because that helper belongs to the fixture.
    int frames = int(std::ceil(length * 60 - 1e-9));
    for (int i = 0; i < frames - 1; ++i) {
        // The clock moves first, so the step that follows sees 1/60 s gone by. Nothing here calls
        // Audio::advance(): the main loop alone moves the sound.
        clock::advanceFrame(1.0 / 60);
        Director::instance().mainLoopStep();
    }
    EXPECT_TRUE(Effects::isPlaying(id));
    clock::advanceFrame(1.0 / 60);
    Director::instance().mainLoopStep();
    EXPECT_FALSE(Effects::isPlaying(id));

    // The checks above do not leave the test when they fail, so this clean-up still runs. Without
    // it the virtual clock would remain for later tests in the same program.
    Director::instance().reset();
    clock::useReal();
    Audio::reset();
    Files::reset();
}
