#pragma once
// Sound: background music and effects, decoded from MP3 and mixed by the
// engine into one output device.
//
// Music streams its file in chunks on the main thread, about four seconds
// ahead of the output. Effects are decoded whole on preload or first play and
// kept until unload. Every source is converted to the device's rate, stereo.
//
// Effects::play answers an id >= 1 that is never reused in the process, or
// Effects::kFailed (-1) for a missing or undecodable file (one log line per
// file, not per call). A non-looping effect ends by itself when played out;
// its id is then dead and every call with it is a no-op. Volume 0 still plays
// (silently, with its timing). At most kMaxVoices effects sound at once: a new
// one steals the oldest non-looping voice (log) or fails when all loop.
//
// isPlaying means started, not yet ended or stopped, and not paused.
//
// Main thread only, except the device's own calls into the mixer.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioDevice.h"

namespace eng {

// What the sound module did, for tests and diagnostics.
struct AudioEvent {
    enum class Kind {
        MusicPlay, MusicStop, MusicPause, MusicResume, MusicEnd, MusicVolume,
        EffectPlay, EffectStop, EffectPause, EffectResume, EffectEnd, EffectsVolume,
        EffectLoad, EffectUnload
    };
    Kind kind;
    std::string file;  // as the game named it ("" for volumes)
    int id = 0;        // effect id (0 for music and volumes)
    bool loop = false;
    float volume = 0;  // the volume in force after the event
};
const char* audioEventName(AudioEvent::Kind kind);

class Audio {
public:
    static constexpr int kDefaultRate = 44100;

    // Replaces the output. A device that does not open is replaced by the
    // null device (log), and the game behaves the same. Playing sounds keep
    // playing on the new device. Before any call the null device is in use.
    static void setDevice(std::unique_ptr<AudioDevice> device);
    static const AudioDevice& device();
    static int rate();

    // Main thread, once per frame: keeps the music buffer filled, retires
    // ended voices and reports them. A virtual-time device also consumes
    // dt seconds of samples here.
    static void advance(double dt);
    // Registers advance(dt) as a frame listener of the director (call again
    // after Director::reset, which drops listeners).
    static void attachToDirector();

    // Stops everything, unloads every effect, forgets failed files and
    // returns to the null device with default volumes.
    static void reset();

    using Recorder = std::function<void(const AudioEvent&)>;
    static void setRecorder(Recorder recorder);

    // Collects events while alive (tests).
    class Recording {
    public:
        Recording();
        ~Recording();
        Recording(const Recording&) = delete;
        Recording& operator=(const Recording&) = delete;
        const std::vector<AudioEvent>& events() const { return events_; }
        size_t count(AudioEvent::Kind kind, const std::string& file = std::string()) const;
        void clear() { events_.clear(); }

    private:
        std::vector<AudioEvent> events_;
        Recorder previous_;
    };
};

class Music {
public:
    // Replaces any music playing. False (log once per file) when missing or undecodable.
    static bool play(const std::string& path, bool loop = true);
    static void stop();
    static void pause();
    // Continues paused music; stopped music stays stopped.
    static void resume();
    static bool isPlaying();
    static bool isPaused();
    static void setVolume(float v);  // clamped to 0..1, applies at once
    static float volume();
    // Seconds played since play() (paused time excluded, loops included).
    static double position();
    static std::string currentFile();
};

class Effects {
public:
    static constexpr int kFailed = -1;
    static constexpr int kMaxVoices = 32;
    static constexpr double kMaxSeconds = 120;  // longest effect decoded whole

    static int play(const std::string& path, bool loop = false);
    static void stop(int id);
    static void pause(int id);
    static void resume(int id);
    static bool isPlaying(int id);
    static bool isPaused(int id);
    // Seconds of the effect played (within the current loop), -1 for a dead id.
    static double position(int id);
    static void pauseAll();
    static void resumeAll();
    // Ends playing and paused voices.
    static void stopAll();
    static void setVolume(float v);
    static float volume();
    // Decodes and keeps the file. False (log once per file) when missing or undecodable.
    static bool load(const std::string& path);
    // Stops the file's voices and drops its samples.
    static void unload(const std::string& path);
    static bool isLoaded(const std::string& path);
    // Length in seconds of a loaded (or loadable) effect, -1 on failure.
    static double duration(const std::string& path);
    // Voices not yet ended or stopped.
    static int activeVoices();
};

}  // namespace eng
