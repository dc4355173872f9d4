#pragma once
// The sound controller: plays catalogue keys as effects through KVUtils, runs
// delays and time limits on a 0.1 s timer, and keeps one play state per key.
// The program has one, KVAudio::sound.
#include <map>
#include <string>
#include <vector>

#include "audio/SoundTemplate.h"

namespace eng {
class Object;
}

// The play state of one key.
struct SoundPlayState {
    enum : int { kStartNow = 0, kWaitingDelay = 1, kPlayingLimited = 2, kFinished = 3 };
    int effectId = -1;
    float remainingDuration = 0;
    float remainingDelay = 0;
    std::string effectKey = "none";
    bool paused = false;
    bool loop = true;
    int state = kStartNow;
    float gain = 1.0f;
};

template <class T>
class KVAudioControllerT {
public:
    KVAudioControllerT() = default;
    // Makes no engine call: the timer is removed by unscheduleTick() at exit.
    ~KVAudioControllerT();
    KVAudioControllerT(const KVAudioControllerT&) = delete;
    KVAudioControllerT& operator=(const KVAudioControllerT&) = delete;

    // Plays the row's own values; the effect id or -1.
    int play(const std::string& key);
    // Explicit values; a null row is looked up in the catalogue.
    int play(const std::string& key, float duration, float delay, bool loop, const T* row, float gain);
    void preloadOne(const std::string& key);
    // The next file of a key by the row's play mode (a null row is looked up).
    std::string getSoundFilePath(const std::string& key, const T* row);
    SoundPlayState* getFreeConParam(const std::string& key);
    void stopAll();
    bool isPlaying(const std::string& key) const;
    void tick(float dt);

    // Application background / foreground: paused states stand still.
    void pauseAll();
    void resumeAll();

    // Music by key ("BGM:001" ...): resolves the file and hands it to the music player.
    bool playBackgroundMusic(const std::string& key);

    // Removes the 0.1 s timer (the application's destructor calls this).
    void unscheduleTick();
    bool isScheduled() const;

    // The state of a key or null (diagnostics and tests).
    const SoundPlayState* stateOf(const std::string& key) const;
    // Forgets every state, cursor and file count (a new process).
    void reset();

    // Splits at every occurrence of sep; every piece is kept, empty ones included.
    static void split(const std::string& text, const std::string& sep, std::vector<std::string>& out);

private:
    const T* rowFor(const std::string& key, bool logMissing) const;
    void preloadRow(const std::string& key, const T* row);
    void startEffect(SoundPlayState& ps);
    void ensureScheduled();

    std::map<std::string, SoundPlayState> states_;
    std::map<std::string, int> cursors_;
    std::map<std::string, int> fileUses_;
    bool scheduled_ = false;
    bool seeded_ = false;
    eng::Object* timerTarget_ = nullptr;
};

namespace KVAudio {
extern KVAudioControllerT<SoundTemplate> sound;
}
