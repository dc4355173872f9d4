/*
 * Plays sounds by key, taking files, delay, time limit, looping and gain from a configuration row.
 * Each key has one SoundPlayState: play() fills it and either starts the voice or leaves it
 * waiting, and tick(), run by a 0.1 s timer, starts delayed voices and stops those whose limit has
 * run out. play() calls ensureScheduled first, which seeds the random file choice and sets up that
 * timer. Background music picks its file from the same rows but keeps no such state.
 */
#include "audio/KVAudioController.h"

#include "audio/KVUtils.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "core/Object.h"
#include "core/Random.h"
#include "core/Scheduler.h"
#include "platform/GameUtils.h"

namespace {
const char* const kTickKey = "KVAudio.tick";

void logUnknown(const std::string& key) { eng::log::print("KVAudioControllerT ____ Can not find key: [%s] ", key.c_str()); }

// The scheduler's target for the controller's timer.
class TickTarget : public eng::Object {};
}  // namespace

template <class T>
KVAudioControllerT<T>::~KVAudioControllerT() {
    // Deliberately empty of engine calls: by now the engine may be gone.
}

template <class T>
void KVAudioControllerT<T>::split(const std::string& text, const std::string& sep, std::vector<std::string>& out) {
    strSplit(text, sep, out);  // every piece, empty ones included
}

template <class T>
const T* KVAudioControllerT<T>::rowFor(const std::string& key, bool logMissing) const {
    T::InitData();
    const T* row = ConfigDataTemplate<T>::Tem(key);
    if (!row && logMissing) logUnknown(key);
    return row;
}

template <class T>
void KVAudioControllerT<T>::ensureScheduled() {
    if (!seeded_) {
        eng::rnd::seed48(static_cast<long>(eng::clock::wall().seconds));
        seeded_ = true;
    }
    eng::Scheduler& sched = eng::Scheduler::instance();
    // Nothing is added to a closed scheduler; undelayed sounds still start, because play() does
    // that itself.
    if (sched.closed()) return;
    if (!timerTarget_) timerTarget_ = new TickTarget();
    // The scheduler is asked instead of scheduled_, so a timer that was removed elsewhere is put
    // back by the next play.
    if (!sched.hasTimer(timerTarget_, kTickKey)) {
        sched.addTimer(timerTarget_, kTickKey, [this](float dt) { tick(dt); }, 0.1f, eng::Scheduler::kForever, 0, false);
    }
    scheduled_ = true;
}

template <class T>
void KVAudioControllerT<T>::unscheduleTick() {
    if (!timerTarget_) return;
    if (scheduled_) eng::Scheduler::instance().removeTimer(timerTarget_, kTickKey);
    scheduled_ = false;
}

template <class T>
bool KVAudioControllerT<T>::isScheduled() const {
    return timerTarget_ && eng::Scheduler::instance().hasTimer(timerTarget_, kTickKey);
}

template <class T>
int KVAudioControllerT<T>::play(const std::string& key) {
    const T* row = rowFor(key, true);
    if (!row) return -1;
    return play(key, row->duration, row->delay, row->loop, row, row->gain);
}

template <class T>
int KVAudioControllerT<T>::play(const std::string& key, float duration, float delay, bool loop, const T* row,
                                float gain) {
    ensureScheduled();
    if (!row) row = rowFor(key, true);
    if (!row) return -1;

    if (!row->blockers.empty()) {
        std::vector<std::string> blockers;
        split(row->blockers, ",", blockers);
        // One blocker running under its time limit is enough to refuse the play. A blocker that is
        // still waiting, or that has no limit, does not count; a paused one does.
        for (const std::string& b : blockers) {
            auto it = states_.find(b);
            if (it != states_.end() && it->second.state == SoundPlayState::kPlayingLimited) return -1;
        }
    }

    // Must come before getFreeConParam: that call creates the key's state, and preloadRow takes an
    // existing state to mean the files are already loaded.
    preloadRow(key, row);
    std::string file = getSoundFilePath(key, row);
    SoundPlayState& ps = *getFreeConParam(key);

    // A new play of a key ends its earlier voice when that one still runs under
    // its limit or loops, so no voice is left running out of reach.
    if (ps.effectId > 0 && (ps.state == SoundPlayState::kPlayingLimited || ps.loop)) {
        KVUtils::stopEffect(ps.effectId);
    }

    // Delay wins over duration: delay 0.5 with duration 2 waits first and is limited later, delay
    // 0 with duration 2 is limited at once, and 0 with 0 starts without any limit.
    ps.state = delay > 0 ? SoundPlayState::kWaitingDelay
                         : (duration > 0 ? SoundPlayState::kPlayingLimited : SoundPlayState::kStartNow);
    ps.effectKey = KVUtils::getEffectKeyByFileName(file);
    ps.paused = false;
    ps.remainingDuration = duration;
    ps.loop = loop;
    ps.remainingDelay = delay;
    ps.gain = gain;

    if (ps.state == SoundPlayState::kStartNow) {
        startEffect(ps);
        // Finished here means that tick has nothing left to do; the voice itself plays on.
        ps.state = SoundPlayState::kFinished;
    } else if (ps.state == SoundPlayState::kPlayingLimited) {
        startEffect(ps);
    }
    return ps.effectId;
}

template <class T>
void KVAudioControllerT<T>::startEffect(SoundPlayState& ps) {
    ps.effectId = KVUtils::playEffect(ps.effectKey, ps.loop, ps.gain);
}

template <class T>
void KVAudioControllerT<T>::preloadOne(const std::string& key) {
    const T* row = rowFor(key, true);
    if (row) preloadRow(key, row);
}

// Loads a key's files once and counts how many uses each has. With rows "x:y" and "y:z" under two
// keys, y is added to the engine by the first and only counted, to 2, by the second.
template <class T>
void KVAudioControllerT<T>::preloadRow(const std::string& key, const T* row) {
    if (states_.count(key)) return;
    states_[key] = SoundPlayState();
    std::vector<std::string> files;
    split(row->files, ":", files);
    for (const std::string& f : files) {
        auto it = fileUses_.find(f);
        if (it == fileUses_.end()) {
            KVUtils::addEffect(f);
            it = fileUses_.emplace(f, 0).first;
        }
        ++it->second;
    }
}

template <class T>
std::string KVAudioControllerT<T>::getSoundFilePath(const std::string& key, const T* row) {
    if (!row) row = rowFor(key, true);
    if (!row) return std::string();
    std::vector<std::string> files;
    split(row->files, ":", files);
    const int n = static_cast<int>(files.size());
    const int i = static_cast<int>(eng::rnd::next48() % n);

    // The cursor holds the index played last, so three files give 0, 1, 2, 0. The first play
    // stores 0 without advancing, or file 0 would be skipped.
    if (row->playMode == "Order") {
        auto it = cursors_.find(key);
        if (it == cursors_.end()) {
            cursors_[key] = 0;
            return files[0];
        }
        int c = it->second + 1;
        if (c >= n || c < 0) c = 0;
        it->second = c;
        return files[static_cast<size_t>(c)];
    }
    // Draws among the files other than the last one: with three files and 1 played last, the
    // candidates are 0 and 2. A single file has no alternative and simply repeats.
    if (row->playMode == "NoRepetitionRandom") {
        auto it = cursors_.find(key);
        if (it == cursors_.end()) {
            cursors_[key] = i;
            return files[static_cast<size_t>(i)];
        }
        if (n >= 2) {
            std::vector<int> candidates;
            for (int k = 0; k < n; ++k)
                if (k != it->second) candidates.push_back(k);
            int pick = candidates[static_cast<size_t>(eng::rnd::next48() % static_cast<long>(candidates.size()))];
            it->second = pick;
            return files[static_cast<size_t>(pick)];
        }
        return files[static_cast<size_t>(i)];
    }
    // Any other mode uses the plain random index, repeats included.
    return files[static_cast<size_t>(i)];
}

template <class T>
SoundPlayState* KVAudioControllerT<T>::getFreeConParam(const std::string& key) {
    return &states_[key];
}

template <class T>
const SoundPlayState* KVAudioControllerT<T>::stateOf(const std::string& key) const {
    // Uses find, since indexing would create a state and make preloadRow skip that key's files.
    auto it = states_.find(key);
    return it == states_.end() ? nullptr : &it->second;
}

// Finishing the states matters as much as silencing the voices: a sound still waiting on its delay
// would otherwise start at a later tick.
template <class T>
void KVAudioControllerT<T>::stopAll() {
    for (auto& [key, ps] : states_) {
        ps.paused = false;
        ps.state = SoundPlayState::kFinished;
    }
    KVUtils::stopAllEffect();
}

// True only for sounds under a time limit; an unlimited one counts as finished from its start,
// even while it can be heard.
template <class T>
bool KVAudioControllerT<T>::isPlaying(const std::string& key) const {
    const SoundPlayState* ps = stateOf(key);
    return ps && ps->state == SoundPlayState::kPlayingLimited && !ps->paused;
}

// Times are rounded up to whole ticks: a delay of 0.25 goes to 0.15, 0.05 and -0.05, so the voice
// starts on the third tick.
template <class T>
void KVAudioControllerT<T>::tick(float dt) {
    for (auto& [key, ps] : states_) {
        if (ps.paused) continue;
        if (ps.state == SoundPlayState::kWaitingDelay) {
            ps.remainingDelay -= dt;
            if (ps.remainingDelay <= 0) {
                startEffect(ps);
                // The limit begins to count at the next tick, so the wait is not taken off the
                // playing time.
                ps.state = ps.remainingDuration <= 0 ? SoundPlayState::kFinished : SoundPlayState::kPlayingLimited;
            }
        } else if (ps.state == SoundPlayState::kPlayingLimited) {
            ps.remainingDuration -= dt;
            if (ps.remainingDuration < 0) {
                KVUtils::stopEffect(ps.effectId);
                ps.state = SoundPlayState::kFinished;
            }
        }
    }
}

// Freezes the countdowns through a flag that tick checks; a new play of a key clears it for that
// key.
template <class T>
void KVAudioControllerT<T>::pauseAll() {
    for (auto& [key, ps] : states_) ps.paused = true;
}

template <class T>
void KVAudioControllerT<T>::resumeAll() {
    for (auto& [key, ps] : states_) ps.paused = false;
}

template <class T>
bool KVAudioControllerT<T>::playBackgroundMusic(const std::string& key) {
    const T* row = rowFor(key, true);
    if (!row) return false;
    std::string file = getSoundFilePath(key, row);
    KVUtils::playBackgroundMusic(file, row->gain);
    return true;
}

// The timer goes first, then the bookkeeping. With states and file counts gone, the next play of a
// key loads its files again and its file order starts over.
template <class T>
void KVAudioControllerT<T>::reset() {
    unscheduleTick();
    states_.clear();
    cursors_.clear();
    fileUses_.clear();
    seeded_ = false;
}

// The member definitions live in this source file, so each row type needs an explicit
// instantiation here to link.
template class KVAudioControllerT<SoundTemplate>;

namespace KVAudio {
KVAudioControllerT<SoundTemplate> sound;
}
