/*
 * Keeps one process-wide record of the two switches, the wanted music file and the registered
 * effects, and turns requests into engine calls that fit it. Muting has two forms: at volume 0 the
 * engine goes on playing, otherwise it is paused and ordinary play requests are held back. Music
 * asked for during a pause-mode mute is remembered and starts on unmuting. Effects must be
 * registered before they can be played by key: the key leads to an index, and the index to a file.
 * Choose the mute form before switching, as unmuting undoes just the form then in force.
 */
#include "audio/KVUtils.h"

#include <algorithm>
#include <cstdarg>

#include "audio/Audio.h"
#include "core/Log.h"
#include "services/Files.h"
#include "services/Prefs.h"

namespace {

const char* const kMusicMuteKey = "isBGMusicMute";
const char* const kEffectMuteKey = "isEffectMute";

// keys and files are parallel: entry i of one belongs to entry i of the other, so both must grow
// and shrink together. musicFile is the file asked for, which is not necessarily sounding.
struct State {
    bool volume0ToMute = true;
    int musicMute = -1;  // -1 not yet read, 0 on, 1 muted
    int effectMute = -1;
    float musicVolume = 1.0f;
    std::string musicFile;
    bool musicPlaying = false;
    // Set by a new request or by pauseSound and cleared on muting. If it is set when a pause-mode
    // mute ends, the file is started from its beginning instead of resumed.
    bool musicChanged = false;
    std::vector<std::string> keys;
    std::vector<std::string> files;
};

State& st() {
    // Never destroyed: nothing here may run from a static destructor.
    static State* s = new State();
    return *s;
}

// The first read asks the preferences; later reads use the cache. Just a stored 1 counts as muted,
// so a missing key (default 0) and a stored 5 both give 0.
int readSwitch(int& cache, const char* key) {
    if (cache == -1) cache = eng::Prefs::shared().getInt(key, 0) == 1 ? 1 : 0;
    return cache;
}

void writeSwitch(const char* key, int value) {
    eng::Prefs::shared().setInt(key, value);
    eng::Prefs::shared().flush();
}

void removeAt(size_t i) {
    State& s = st();
    s.keys.erase(s.keys.begin() + static_cast<long>(i));
    s.files.erase(s.files.begin() + static_cast<long>(i));
}

}  // namespace

// --- switches -------------------------------------------------------------------

bool KVUtils::getIsBGMusicMute() { return readSwitch(st().musicMute, kMusicMuteKey) == 1; }
bool KVUtils::getIsEffectMute() { return readSwitch(st().effectMute, kEffectMuteKey) == 1; }
void KVUtils::setVolume0ToMute(bool volume0) { st().volume0ToMute = volume0; }
bool KVUtils::getVolume0ToMute() { return st().volume0ToMute; }

void KVUtils::setIsBGMusicMute(bool mute) {
    State& s = st();
    int v = mute ? 1 : 0;
    // Repeating a mute must stop here: going on would clear musicChanged, and a track requested
    // during the mute would be resumed on unmuting instead of started.
    if (readSwitch(s.musicMute, kMusicMuteKey) == v) return;
    s.musicMute = v;
    writeSwitch(kMusicMuteKey, v);
    if (!s.musicPlaying) return;
    if (mute) {
        if (s.volume0ToMute) eng::Music::setVolume(0);
        else eng::Music::pause();
        s.musicChanged = false;
        return;
    }
    if (s.volume0ToMute) {
        eng::Music::setVolume(s.musicVolume);
    } else if (s.musicChanged) {
        eng::Music::play(s.musicFile, true);
    } else {
        eng::Music::resume();
    }
}

void KVUtils::setIsEffectMute(bool mute) {
    State& s = st();
    int v = mute ? 1 : 0;
    if (readSwitch(s.effectMute, kEffectMuteKey) == v) return;
    s.effectMute = v;
    writeSwitch(kEffectMuteKey, v);
    if (mute) {
        if (s.volume0ToMute) eng::Effects::setVolume(0);
        else eng::Effects::pauseAll();
    } else {
        if (s.volume0ToMute) eng::Effects::setVolume(1);
        else eng::Effects::resumeAll();
    }
}

// --- music ----------------------------------------------------------------------

void KVUtils::playBackgroundMusic(const std::string& file, float) {
    State& s = st();
    if (file == s.musicFile) return;
    s.musicFile = file;
    s.musicChanged = true;
    s.musicPlaying = true;
    if (getIsBGMusicMute()) {
        if (!s.volume0ToMute) return;  // remembered; starts on unmuting
        // The switch may have been read from the preferences, in which case setIsBGMusicMute has
        // not run in this process to bring the volume to 0.
        eng::Music::setVolume(0);
    }
    eng::Music::play(file, true);
}

void KVUtils::restartBackgroundMusic(const std::string& file) {
    st().musicFile.clear();  // so the same file starts again
    playBackgroundMusic(file);
}

void KVUtils::stopBackgroundMusic() {
    State& s = st();
    if (eng::Music::isPlaying() || eng::Music::isPaused()) eng::Music::stop();
    s.musicPlaying = false;
    // Forgetting the name lets the same file be started again and makes resumeSound do nothing.
    s.musicFile.clear();
}

void KVUtils::setBackgroundMusicVolume(float volume) {
    State& s = st();
    s.musicVolume = volume;
    // In a volume 0 mute the value is just kept: 0.4 set now reaches the engine on unmuting. In
    // pause mode it can go through at once, as the pause gives the silence.
    if (s.volume0ToMute && getIsBGMusicMute()) return;
    eng::Music::setVolume(volume);
}

float KVUtils::getBackgroundMusicVolume() { return st().musicVolume; }
void KVUtils::pauseBackgroundMusic() { eng::Music::pause(); }
void KVUtils::resumeBackgroundMusic() { eng::Music::resume(); }

void KVUtils::pauseSound() {
    State& s = st();
    // The music is stopped below, not paused, so an unmute that follows must play it anew;
    // resuming would find nothing paused.
    s.musicChanged = true;
    if (eng::Music::isPlaying() || eng::Music::isPaused()) eng::Music::stop();
    eng::Effects::stopAll();
}

void KVUtils::resumeSound() {
    State& s = st();
    if (getIsBGMusicMute() && !s.volume0ToMute) return;
    if (s.musicFile.empty()) return;
    eng::Music::play(s.musicFile, true);
}

const std::string& KVUtils::currentMusicFile() { return st().musicFile; }

// --- effect registry -----------------------------------------------------------------

std::string KVUtils::getEffectKeyByFileName(const std::string& file) {
    size_t slash = file.rfind('/');
    std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

void KVUtils::addEffect(const std::string& key, const std::string& file) {
    if (!eng::Files::exists(file)) {
        eng::log::print("WARNING addEffect: Not found sound file: %s", file.c_str());
        return;
    }
    st().keys.push_back(key);
    st().files.push_back(file);
}

void KVUtils::addEffect(const std::string& file) { addEffect(getEffectKeyByFileName(file), file); }

void KVUtils::addEffectOnce(const std::string& file) {
    if (getEffectIndexByKey(getEffectKeyByFileName(file)) < 0) addEffect(file);
}

void KVUtils::addEffectPreloaded(const std::string& key, const std::string& file) {
    st().keys.push_back(key);
    st().files.push_back(file);
    eng::Effects::load(file);
}

int KVUtils::getEffectIndexByKey(const std::string& key) {
    const auto& keys = st().keys;
    auto it = std::find(keys.begin(), keys.end(), key);
    return it == keys.end() ? -1 : static_cast<int>(it - keys.begin());
}

std::string KVUtils::getEffectFileNameByKey(const std::string& key) {
    int i = getEffectIndexByKey(key);
    return i < 0 ? std::string() : st().files[static_cast<size_t>(i)];
}

int KVUtils::effectCount() { return static_cast<int>(st().keys.size()); }

int KVUtils::playEffect(const std::string& key, bool loop, float gain) {
    return playEffectByIndex(getEffectIndexByKey(key), loop, gain);
}

int KVUtils::playEffectForce(const std::string& key, bool loop, float gain) {
    return playEffectForceByIndex(getEffectIndexByKey(key), loop, gain);
}

// A pause-mode mute gives -1, and so does an unknown key, whose index of -1 is refused by the
// range test in playEffectForceByIndex; callers cannot tell the two apart.
int KVUtils::playEffectByIndex(int index, bool loop, float gain) {
    if (getIsEffectMute()) {
        if (!st().volume0ToMute) return -1;
        eng::Effects::setVolume(0);
    }
    return playEffectForceByIndex(index, loop, gain);
}

int KVUtils::playEffectForceByIndex(int index, bool loop, float) {
    const auto& files = st().files;
    if (index < 0 || index >= static_cast<int>(files.size())) return -1;
    return eng::Effects::play(files[static_cast<size_t>(index)], loop);
}

void KVUtils::stopEffect(int id) { eng::Effects::stop(id); }
void KVUtils::stopAllEffect() { eng::Effects::stopAll(); }
void KVUtils::pauseEffect(int id) { eng::Effects::pause(id); }
void KVUtils::resumeEffect(int id) { eng::Effects::resume(id); }
void KVUtils::pauseAllEffect() { eng::Effects::pauseAll(); }
void KVUtils::resumeAllEffect() { eng::Effects::resumeAll(); }

void KVUtils::releaseEffect(const std::string& file) { eng::Effects::unload(file); }

void KVUtils::releaseEffectByKey(const std::string& key) {
    std::string file = getEffectFileNameByKey(key);
    if (!file.empty()) eng::Effects::unload(file);
}

void KVUtils::clearAllEffectExcept(const std::vector<std::string>& keep) {
    State& s = st();
    // Runs backwards because removeAt shifts later entries down: with three files i takes 2, 1, 0,
    // and an erasure moves just entries already visited.
    for (size_t i = s.files.size(); i-- > 0;) {
        if (std::find(keep.begin(), keep.end(), s.files[i]) != keep.end()) continue;
        eng::Effects::unload(s.files[i]);
        removeAt(i);
    }
}

void KVUtils::clearAllEffectExcept(const char* file, ...) {
    std::vector<std::string> keep;
    va_list args;
    va_start(args, file);
    // The list must end in a null char pointer, or va_arg reads past the arguments. A null first
    // argument gives an empty keep list, which unloads and removes every registered effect.
    for (const char* f = file; f; f = va_arg(args, const char*)) keep.emplace_back(f);
    va_end(args);
    clearAllEffectExcept(keep);
}

void KVUtils::clearEffect() { clearAllEffectExcept(std::vector<std::string>()); }
void KVUtils::clearAllEffect() { clearAllEffectExcept(std::vector<std::string>()); }

void KVUtils::resetState() { st() = State(); }
