/*
 * Mixes one streamed music track and up to 32 fully decoded effects into a single stereo output,
 * behind the static Audio, Music and Effects calls, which forward to one Engine. The main thread
 * decodes music into a ring buffer and adds effect voices; mix() drains both, called either from
 * the device's own thread or, for a virtual-time device, from advance(). The two sides share the
 * voices, the music state and the volumes under one mutex. The mixer marks what has ended, and the
 * next advance() removes it and reports it, so advance() has to run every frame. Events go to the
 * recorder after the mutex is released.
 */
#include "audio/Audio.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <mutex>
#include <set>

#include "audio/Mp3Decoder.h"
#include "core/Director.h"
#include "core/Log.h"
#include "services/Files.h"

namespace eng {
namespace {

constexpr const char* kMusicTag = "Music";
constexpr const char* kEffectsTag = "Effects";
// 32 << 20 is 33,554,432 bytes, the size limit handed to Files::readAll for music and effects
// alike.
constexpr size_t kMaxFileBytes = 32u << 20;
constexpr const char* kTagIgnored = "its frame-count tag claims more frames than the file holds; ignored";
constexpr double kMusicAheadSeconds = 4.0;
// Also the least free space in the music ring that makes refillMusic decode again.
constexpr size_t kMixChunk = 1024;  // frames per mix call in virtual time

// The negated test sends NaN to 0 because every comparison with NaN is false; a plain v < 0 would
// let it through.
float clampVolume(float v) {
    if (!(v >= 0)) return 0;  // NaN too
    return v > 1 ? 1 : v;
}

// One playing instance of an effect. Several voices can share the same samples, each with its own
// position.
struct Voice {
    int id = 0;
    std::string name;  // as the game named it
    std::string key;   // resolved path (the cache key)
    // Shared ownership keeps the samples alive while a voice exists, even after unload or reset
    // drops the cache entry.
    std::shared_ptr<const Pcm> pcm;
    // In stereo frames, so the sample index is pos * 2.
    size_t pos = 0;
    bool loop = false;
    bool paused = false;
    bool ended = false;    // played out or stopped: the id is dead
    // Tells retire() to drop the voice silently, since the call that stopped it reports EffectStop
    // itself.
    bool stopped = false;  // ended by a call (no end event)
    // Start sequence; the lowest value among non-looping voices is the one stolen when all voices
    // are busy.
    uint64_t order = 0;
};

// State of the current track. Play and stop replace the whole struct, which also clears the
// position, the pause flag and the buffered sound.
struct MusicState {
    std::string name;
    bool loop = false;
    bool active = false;
    bool paused = false;
    // No more frames will come from the decoder; the track still plays until the ring is empty.
    bool decoderDone = false;
    // Set by the mixer when the track has played out, and turned into a MusicEnd event by retire()
    // on the main thread.
    bool endPending = false;
    std::vector<int16_t> ring;  // capacity * 2 samples
    size_t capacity = 0;        // frames
    size_t readPos = 0;         // frame index of the oldest buffered frame
    size_t buffered = 0;        // frames
    uint64_t played = 0;
};

// Holds all sound state. What mix() touches is guarded by mu_; the stream, the caches and the
// clock belong to the main thread and need no lock.
class Engine {
public:
    static Engine& get() {
        // Never destroyed: a device thread may still call in during exit.
        static Engine* e = new Engine();
        return *e;
    }

    // --- device side ----------------------------------------------------------

    void mix(int16_t* out, size_t frames) {
        std::lock_guard<std::mutex> lock(mu_);
        // Sums are kept in 32 bits and clamped once at the end. 32 voices plus music reach at most
        // about 33 * 32768 = 1,081,344, far inside the range, while 16-bit sums would wrap on the
        // second loud source.
        acc_.assign(frames * 2, 0);
        const float fx = effectsVolume_;
        for (Voice& v : voices_) {
            if (v.ended || v.paused) continue;
            const size_t total = v.pcm->frames();
            size_t done = 0;
            while (done < frames && !v.ended) {
                // A looping voice wraps here, possibly several times in one call when the sound is
                // shorter than the request. The total > 0 test ends an empty looping sound, which
                // would otherwise spin forever.
                if (v.pos >= total) {
                    if (v.loop && total > 0) {
                        v.pos = 0;
                    } else {
                        v.ended = true;
                        break;
                    }
                }
                size_t n = std::min(frames - done, total - v.pos);
                // At volume 0 the mixing is skipped but the position still moves on, so a silent
                // effect ends on time.
                if (fx > 0) {
                    const int16_t* src = v.pcm->samples.data() + v.pos * 2;
                    int32_t* dst = acc_.data() + done * 2;
                    for (size_t i = 0; i < n * 2; ++i) dst[i] += int32_t(std::lround(src[i] * fx));
                }
                v.pos += n;
                done += n;
            }
            // Ends the voice in the same call that consumes its last frame. Without this, a sound
            // finishing exactly on the request's boundary would stay alive until the next mix.
            if (!v.loop && v.pos >= total) v.ended = true;
        }
        MusicState& m = music_;
        if (m.active && !m.paused) {
            // When the ring holds less than requested, the rest of the output stays silent and
            // played counts just the frames really taken, so the position does not run ahead.
            size_t n = std::min(frames, m.buffered);
            const float mv = musicVolume_;
            for (size_t i = 0; i < n; ++i) {
                // Wraps around the ring: with a capacity of 177424 and readPos 177420, the fifth
                // frame (i = 4) comes from index 0.
                size_t f = (m.readPos + i) % m.capacity;
                if (mv > 0) {
                    acc_[i * 2] += int32_t(std::lround(m.ring[f * 2] * mv));
                    acc_[i * 2 + 1] += int32_t(std::lround(m.ring[f * 2 + 1] * mv));
                }
            }
            m.readPos = (m.readPos + n) % m.capacity;
            m.buffered -= n;
            m.played += n;
            // An empty ring alone is just a decoder running late. The track is over only if the
            // decoder has finished as well.
            if (m.buffered == 0 && m.decoderDone) {
                m.active = false;
                m.endPending = true;
            }
        }
        // A null output still consumes the sound and moves all positions.
        if (out) {
            for (size_t i = 0; i < frames * 2; ++i)
                out[i] = int16_t(std::clamp<int32_t>(acc_[i], INT16_MIN, INT16_MAX));
        }
    }

    // --- main thread ----------------------------------------------------------

    void ensureDevice() {
        // Creates the null device on first use, so callers can rely on device_ being set
        // afterwards.
        if (device_) return;
        device_.reset(new NullAudioDevice(Audio::kDefaultRate));
        device_->open(rate_, mixFn());
    }

    AudioDevice::MixFn mixFn() {
        return [this](int16_t* out, size_t frames) { mix(out, frames); };
    }

    void setDevice(std::unique_ptr<AudioDevice> d) {
        // The old device must stop pulling before the new one opens, or two devices would consume
        // the same voices. Voices and music live in the engine, so they carry over.
        if (device_) device_->close();
        device_.reset();
        if (d && d->open(rate_, mixFn())) {
            // Samples are already converted to rate_, so a device running at another rate would
            // play them at the wrong pitch and speed. It is closed again and replaced below.
            if (d->rate() != rate_) {
                log::tagged(log::Level::Error, "Audio", "%s device: rate %d instead of %d; using the null device",
                            d->name(), d->rate(), rate_);
                d->close();
            } else {
                device_ = std::move(d);
            }
        } else if (d) {
            log::tagged(log::Level::Warn, "Audio", "%s device did not open; using the null device", d->name());
        }
        // Does nothing if the new device was accepted; otherwise installs the null device.
        ensureDevice();
        // Clock and consumed count restart together. Resetting only one would make the next
        // advance() skip sound or mix a huge backlog.
        clock_ = 0;
        consumed_ = 0;
    }

    const AudioDevice& device() {
        ensureDevice();
        return *device_;
    }

    void advance(double dt) {
        ensureDevice();
        if (device_->virtualTime() && dt > 0) {
            clock_ += dt;
            // The target comes from the total time, not from this dt, so fractions of a frame
            // carry over. With dt = 1/64 s at 44100 Hz a step is 689.0625 frames: fifteen calls
            // give 689 each and the sixteenth gives 690, 11025 in all. The small addend keeps a
            // product just below a whole number from losing a frame.
            uint64_t target = uint64_t(std::floor(clock_ * rate_ + 1e-7));
            uint64_t remaining = target > consumed_ ? target - consumed_ : 0;
            consumed_ = target;
            scratch_.resize(kMixChunk * 2);
            while (remaining > 0) {
                // Refilled before each chunk because one long step can outlast the ring: 10
                // seconds are 441000 frames, but the ring holds 177424.
                refillMusic();
                size_t n = size_t(std::min<uint64_t>(remaining, kMixChunk));
                mix(scratch_.data(), n);
                remaining -= n;
            }
        }
        // For a real-time device this is where the ring gets filled, as the loop above is skipped.
        refillMusic();
        // Comes last so that sounds which ended in the mixing above are reported in the same call.
        retire();
    }

    // Sends no events. The recorder stays installed, and nextId_ is not reset, so old ids do not
    // come to mean new voices.
    void reset() {
        {
            std::lock_guard<std::mutex> lock(mu_);
            voices_.clear();
            music_ = MusicState();
            musicVolume_ = 1;
            effectsVolume_ = 1;
        }
        stream_.reset();
        cache_.clear();
        failed_.clear();
        failedMusic_.clear();
        setDevice(nullptr);
    }

    // --- events ---

    void emit(AudioEvent::Kind kind, const std::string& file, int id = 0, bool loop = false, float volume = -1) {
        // Call this without holding mu_: the recorder may call back into the engine, and the mutex
        // is not recursive.
        if (!recorder_) return;
        AudioEvent e;
        e.kind = kind;
        e.file = file;
        e.id = id;
        e.loop = loop;
        // A negative volume means "use the one in force". The comparison relies on the enum
        // listing every effect kind from EffectPlay onwards, after the music kinds.
        e.volume = volume >= 0 ? volume : (id > 0 || kind >= AudioEvent::Kind::EffectPlay ? effectsVolume_ : musicVolume_);
        recorder_(e);
    }

    Audio::Recorder recorder_;

    // --- music ---

    bool musicPlay(const std::string& name, bool loop) {
        ensureDevice();
        // A name that failed once is refused without another attempt or log line until reset().
        if (failedMusic_.count(name)) return false;
        std::string path = Files::resolve(name);
        if (path.empty()) return failMusic(name, "not found");
        auto bytes = std::make_shared<ByteBuffer>();
        if (!Files::readAll(path, *bytes, kMaxFileBytes)) {
            failedMusic_.insert(name);
            return false;
        }
        auto stream = std::make_unique<Mp3Stream>();
        std::string err;
        if (!stream->open(bytes, rate_, err)) return failMusic(name, err);
        if (stream->tagIgnored())
            log::tagged(log::Level::Warn, kMusicTag, "%s: %s", name.c_str(), kTagIgnored);
        // Prime the buffer: a file without a single frame fails here.
        std::vector<int16_t> first;
        // Decodes a tenth of a second, 4410 frames at 44100 Hz. The current track is still
        // untouched here, so any failure up to this point leaves it playing.
        stream->read(first, size_t(rate_ / 10));
        if (first.empty()) {
            std::string why = stream->stopReason().empty() ? "no MP3 frames" : "no MP3 frames (" + stream->stopReason() + ")";
            return failMusic(name, why);
        }
        bool wasActive;
        std::string oldName;
        {
            std::lock_guard<std::mutex> lock(mu_);
            wasActive = music_.active;
            oldName = music_.name;
            MusicState fresh;
            fresh.name = name;
            fresh.loop = loop;
            fresh.active = true;
            // Four seconds plus one chunk: 176400 + 1024 = 177424 frames.
            fresh.capacity = size_t(kMusicAheadSeconds * rate_) + kMixChunk;
            fresh.ring.assign(fresh.capacity * 2, 0);
            music_ = std::move(fresh);
            // Pushed under the same lock that installs the track, so the mixer has sound from its
            // first call.
            pushMusicLocked(first);
        }
        stream_ = std::move(stream);
        warnedEarlyStop_ = false;
        // The old track's stop is reported before the new one's start, even when both are the same
        // file.
        if (wasActive) emit(AudioEvent::Kind::MusicStop, oldName);
        emit(AudioEvent::Kind::MusicPlay, name, 0, loop);
        refillMusic();
        return true;
    }

    // Returns false in every case so that musicPlay can return the result directly.
    bool failMusic(const std::string& name, const std::string& why) {
        failedMusic_.insert(name);
        log::tagged(log::Level::Warn, kMusicTag, "%s: %s", name.c_str(), why.c_str());
        return false;
    }

    // The caller must hold mu_. Frames beyond the capacity are dropped; refillMusic avoids this by
    // asking for no more than the free space, which the mixer can only enlarge in the meantime.
    void pushMusicLocked(const std::vector<int16_t>& pcm) {
        MusicState& m = music_;
        size_t frames = pcm.size() / 2;
        for (size_t i = 0; i < frames && m.buffered < m.capacity; ++i) {
            size_t f = (m.readPos + m.buffered) % m.capacity;
            m.ring[f * 2] = pcm[i * 2];
            m.ring[f * 2 + 1] = pcm[i * 2 + 1];
            ++m.buffered;
        }
    }

    // Decodes ahead on the main thread so the decoder is never shared.
    void refillMusic() {
        if (!stream_) return;
        size_t space;
        bool loop;
        {
            // Takes a snapshot and lets go of the lock, so the slow decoding below does not hold
            // up the device thread.
            std::lock_guard<std::mutex> lock(mu_);
            if (!music_.active || music_.decoderDone) return;
            space = music_.capacity - music_.buffered;
            loop = music_.loop;
        }
        // Waits for a full chunk of room instead of decoding a few frames at a time. At least four
        // seconds are still buffered when this returns.
        if (space < kMixChunk) return;
        std::vector<int16_t> chunk;
        bool done = false;
        // A short looping file may be decoded many times over here until the free space is full.
        // Without the pass > 0 test, a file yielding no frames would never leave this loop.
        while (chunk.size() / 2 < space && !done) {
            size_t before = chunk.size() / 2;
            stream_->read(chunk, space - before);
            if (stream_->atEnd()) {
                uint64_t pass = stream_->decodedFrames();
                if (!stream_->stopReason().empty() && pass > 0 && !warnedEarlyStop_) {
                    warnedEarlyStop_ = true;  // once per play, not once per loop
                    log::tagged(log::Level::Info, kMusicTag, "%s: decoding stopped early (%s)", music_.name.c_str(),
                                stream_->stopReason().c_str());
                }
                // A looping file starts again at once; a pass without frames ends it.
                if (loop && pass > 0) {
                    stream_->rewind();
                } else {
                    done = true;
                }
            }
        }
        std::lock_guard<std::mutex> lock(mu_);
        pushMusicLocked(chunk);
        // Set after the push and under the same lock, so the mixer cannot see an empty ring with a
        // finished decoder while the last frames are still on their way.
        if (done) music_.decoderDone = true;
    }

    void musicStop() {
        bool was;
        std::string name;
        {
            std::lock_guard<std::mutex> lock(mu_);
            was = music_.active;
            name = music_.name;
            // Discards the buffered sound, so the music falls silent from the next mix rather than
            // playing out the ring.
            music_ = MusicState();
        }
        stream_.reset();
        if (was) emit(AudioEvent::Kind::MusicStop, name);
    }

    void musicPause(bool pause) {
        bool changed = false;
        std::string name;
        {
            std::lock_guard<std::mutex> lock(mu_);
            // Reports real changes only: pausing twice, or resuming stopped music, does nothing
            // and sends no event.
            if (music_.active && music_.paused != pause) {
                music_.paused = pause;
                changed = true;
                name = music_.name;
            }
        }
        if (changed) emit(pause ? AudioEvent::Kind::MusicPause : AudioEvent::Kind::MusicResume, name);
    }

    bool musicPlaying() {
        std::lock_guard<std::mutex> lock(mu_);
        return music_.active && !music_.paused;
    }
    bool musicPaused() {
        std::lock_guard<std::mutex> lock(mu_);
        return music_.active && music_.paused;
    }
    double musicPosition() {
        std::lock_guard<std::mutex> lock(mu_);
        // Counts frames that reached the mixer, not those decoded ahead: 66150 played at 44100 Hz
        // gives 1.5. The value stays after a natural end and returns to 0 on stop.
        return double(music_.played) / rate_;
    }
    std::string musicFile() {
        std::lock_guard<std::mutex> lock(mu_);
        return music_.active ? music_.name : std::string();
    }

    void setMusicVolume(float v) {
        {
            std::lock_guard<std::mutex> lock(mu_);
            musicVolume_ = clampVolume(v);
        }
        emit(AudioEvent::Kind::MusicVolume, "", 0, false, musicVolume_);
    }
    float musicVolume() { return musicVolume_; }

    // --- effects ---

    // Failed names are remembered so each bad file logs once.
    std::shared_ptr<const Pcm> loadEffect(const std::string& name) {
        ensureDevice();
        // Failures are keyed by the name as given, while the cache is keyed by resolved path, so
        // two names for one file share their samples.
        if (failed_.count(name)) return nullptr;
        std::string path = Files::resolve(name);
        if (path.empty()) {
            failed_.insert(name);
            log::tagged(log::Level::Warn, kEffectsTag, "%s: not found", name.c_str());
            return nullptr;
        }
        auto it = cache_.find(path);
        if (it != cache_.end()) return it->second;
        ByteBuffer bytes;
        if (!Files::readAll(path, bytes, kMaxFileBytes)) {
            failed_.insert(name);
            return nullptr;
        }
        auto pcm = std::make_shared<Pcm>();
        std::string err;
        bool tagIgnored = false;
        // The limit passed is 120 * 44100 = 5,292,000 frames.
        const bool decoded = decodeMp3(bytes, rate_, size_t(Effects::kMaxSeconds * rate_), *pcm, err, &tagIgnored);
        if (tagIgnored) log::tagged(log::Level::Warn, kEffectsTag, "%s: %s", name.c_str(), kTagIgnored);
        if (!decoded) {
            failed_.insert(name);
            log::tagged(log::Level::Warn, kEffectsTag, "%s: %s", name.c_str(), err.c_str());
            return nullptr;
        }
        cache_[path] = pcm;
        emit(AudioEvent::Kind::EffectLoad, name);
        return pcm;
    }

    int effectPlay(const std::string& name, bool loop) {
        auto pcm = loadEffect(name);
        if (!pcm) return Effects::kFailed;
        // Kept in the voice so that unload() finds it whatever name it was played under.
        std::string key = Files::resolve(name);
        int id;
        int stolenId = 0;
        std::string stolenName;
        {
            std::lock_guard<std::mutex> lock(mu_);
            int active = 0;
            Voice* oldest = nullptr;
            for (Voice& v : voices_) {
                // Ended voices wait in the list for retire() but take up no slot. Paused ones do,
                // and can be stolen.
                if (v.ended) continue;
                ++active;
                if (!v.loop && (!oldest || v.order < oldest->order)) oldest = &v;
            }
            if (active >= Effects::kMaxVoices) {
                if (!oldest) {
                    log::tagged(log::Level::Warn, kEffectsTag, "%s: all %d voices loop; not played", name.c_str(),
                                Effects::kMaxVoices);
                    return Effects::kFailed;
                }
                // Marking both flags makes this a stop, not a natural end. The event waits until
                // the lock is released.
                oldest->ended = true;
                oldest->stopped = true;
                stolenId = oldest->id;
                stolenName = oldest->name;
                log::tagged(log::Level::Info, kEffectsTag, "%s: %d voices busy; the oldest (id %d) was stopped",
                            name.c_str(), Effects::kMaxVoices, stolenId);
            }
            id = nextId_;
            // Ids stay positive: after INT_MAX comes 1, because 0 means "no voice stolen" here and
            // withVoice rejects anything below 1.
            nextId_ = nextId_ == INT_MAX ? 1 : nextId_ + 1;
            Voice v;
            v.id = id;
            v.name = name;
            v.key = key;
            v.pcm = pcm;
            v.loop = loop;
            v.order = ++order_;
            voices_.push_back(std::move(v));
        }
        if (stolenId) emit(AudioEvent::Kind::EffectStop, stolenName, stolenId);
        emit(AudioEvent::Kind::EffectPlay, name, id, loop);
        return id;
    }

    // Applies fn to the live voice with this id under the lock; false when dead.
    template <class Fn>
    bool withVoice(int id, Fn fn) {
        // Otherwise the result is fn's own, so false can also mean "alive but unchanged". fn runs
        // with mu_ held and must not call an engine method that locks it or emits.
        if (id <= 0) return false;
        std::lock_guard<std::mutex> lock(mu_);
        for (Voice& v : voices_)
            if (v.id == id && !v.ended) return fn(v);
        return false;
    }

    void effectStop(int id) {
        std::string name;
        if (withVoice(id, [&](Voice& v) {
                // The voice is only marked. It goes silent at the next mix and is erased by
                // retire().
                v.ended = v.stopped = true;
                name = v.name;
                return true;
            }))
            emit(AudioEvent::Kind::EffectStop, name, id);
    }

    void effectPause(int id, bool pause) {
        std::string name;
        if (withVoice(id, [&](Voice& v) {
                if (v.paused == pause) return false;
                v.paused = pause;
                name = v.name;
                return true;
            }))
            emit(pause ? AudioEvent::Kind::EffectPause : AudioEvent::Kind::EffectResume, name, id);
    }

    // Applies a change to every live voice and reports the ones it changed.
    template <class Fn>
    void allVoices(AudioEvent::Kind kind, Fn change) {
        // Changed voices are gathered under the lock and reported after it, so a recorder may
        // start or stop effects while the events go out.
        std::vector<std::pair<int, std::string>> changed;
        {
            std::lock_guard<std::mutex> lock(mu_);
            for (Voice& v : voices_)
                if (!v.ended && change(v)) changed.emplace_back(v.id, v.name);
        }
        for (auto& c : changed) emit(kind, c.second, c.first);
    }

    bool effectPlaying(int id) {
        return withVoice(id, [](Voice& v) { return !v.paused; });
    }
    bool effectPaused(int id) {
        return withVoice(id, [](Voice& v) { return v.paused; });
    }
    double effectPosition(int id) {
        // Stays -1 when the id is dead, since the function below then does not run.
        double pos = -1;
        withVoice(id, [&](Voice& v) {
            pos = double(v.pos) / rate_;
            return true;
        });
        return pos;
    }

    void setEffectsVolume(float v) {
        {
            std::lock_guard<std::mutex> lock(mu_);
            effectsVolume_ = clampVolume(v);
        }
        emit(AudioEvent::Kind::EffectsVolume, "", 0, false, effectsVolume_);
    }
    float effectsVolume() { return effectsVolume_; }

    void unload(const std::string& name) {
        std::string key = Files::resolve(name);
        // Done before the path check so that a name that was not found can be tried again once its
        // file exists.
        failed_.erase(name);
        if (key.empty()) return;
        allVoices(AudioEvent::Kind::EffectStop, [&](Voice& v) {
            if (v.key != key) return false;
            v.ended = v.stopped = true;
            return true;
        });
        // Reports an unload only if the file was in the cache.
        if (cache_.erase(key)) emit(AudioEvent::Kind::EffectUnload, name);
    }

    bool isLoaded(const std::string& name) {
        std::string key = Files::resolve(name);
        return !key.empty() && cache_.count(key) != 0;
    }

    int activeVoices() {
        std::lock_guard<std::mutex> lock(mu_);
        int n = 0;
        for (const Voice& v : voices_) n += v.ended ? 0 : 1;
        return n;
    }

    int rate() const { return rate_; }

private:
    Engine() = default;

    // Drops dead voices and reports natural ends (main thread).
    void retire() {
        std::vector<std::pair<int, std::string>> ended;
        bool musicEnded = false;
        std::string musicName;
        {
            // Natural ends are collected before the erase that would lose their ids and names.
            // Stopped voices are erased too, but without an event.
            std::lock_guard<std::mutex> lock(mu_);
            for (const Voice& v : voices_)
                if (v.ended && !v.stopped) ended.emplace_back(v.id, v.name);
            voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.ended; }),
                          voices_.end());
            if (music_.endPending) {
                music_.endPending = false;
                musicEnded = true;
                musicName = music_.name;
            }
        }
        // Must come before the events: a recorder that starts new music in response would
        // otherwise have its fresh stream destroyed here.
        if (musicEnded) stream_.reset();
        for (auto& e : ended) emit(AudioEvent::Kind::EffectEnd, e.second, e.first);
        if (musicEnded) emit(AudioEvent::Kind::MusicEnd, musicName);
    }

    // Guards voices_, music_, both volumes and acc_.
    std::mutex mu_;
    std::unique_ptr<AudioDevice> device_;
    // Every source is decoded to this rate, and setDevice turns away devices that run at another.
    int rate_ = Audio::kDefaultRate;
    std::vector<Voice> voices_;
    MusicState music_;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
    // A member rather than a local so its memory is reused from one mix to the next.
    std::vector<int32_t> acc_;

    // Main thread only.
    std::unique_ptr<Mp3Stream> stream_;
    bool warnedEarlyStop_ = false;
    std::map<std::string, std::shared_ptr<const Pcm>> cache_;
    std::set<std::string> failed_;       // effects
    std::set<std::string> failedMusic_;
    int nextId_ = 1;
    uint64_t order_ = 0;
    // Seconds of virtual time since the device was set; consumed_ is the same moment in whole
    // frames.
    double clock_ = 0;
    uint64_t consumed_ = 0;
    std::vector<int16_t> scratch_;
};

}  // namespace

const char* audioEventName(AudioEvent::Kind kind) {
    switch (kind) {
    case AudioEvent::Kind::MusicPlay: return "music play";
    case AudioEvent::Kind::MusicStop: return "music stop";
    case AudioEvent::Kind::MusicPause: return "music pause";
    case AudioEvent::Kind::MusicResume: return "music resume";
    case AudioEvent::Kind::MusicEnd: return "music end";
    case AudioEvent::Kind::MusicVolume: return "music volume";
    case AudioEvent::Kind::EffectPlay: return "effect play";
    case AudioEvent::Kind::EffectStop: return "effect stop";
    case AudioEvent::Kind::EffectPause: return "effect pause";
    case AudioEvent::Kind::EffectResume: return "effect resume";
    case AudioEvent::Kind::EffectEnd: return "effect end";
    case AudioEvent::Kind::EffectsVolume: return "effects volume";
    case AudioEvent::Kind::EffectLoad: return "effect load";
    case AudioEvent::Kind::EffectUnload: return "effect unload";
    }
    // Reached only for a value outside the enum, as each kind returns above.
    return "?";
}

// --- Audio ----------------------------------------------------------------------

void Audio::setDevice(std::unique_ptr<AudioDevice> device) { Engine::get().setDevice(std::move(device)); }
// The reference is valid until the next setDevice() or reset(), which destroy the device.
const AudioDevice& Audio::device() { return Engine::get().device(); }
int Audio::rate() { return Engine::get().rate(); }
void Audio::advance(double dt) { Engine::get().advance(dt); }
void Audio::reset() { Engine::get().reset(); }
// An empty function turns reporting off, as emit() checks for one.
void Audio::setRecorder(Recorder recorder) { Engine::get().recorder_ = std::move(recorder); }

void Audio::attachToDirector() {
    Director::instance().addFrameListener([](float dt) { Audio::advance(dt); });
}

// Takes over from the earlier recorder, which hears nothing while this object lives. The installed
// function points at this object, so nested recordings must be destroyed in reverse order, or a
// dead one would be reinstated.
Audio::Recording::Recording() : previous_(Engine::get().recorder_) {
    Engine::get().recorder_ = [this](const AudioEvent& e) { events_.push_back(e); };
}

Audio::Recording::~Recording() { Engine::get().recorder_ = previous_; }

size_t Audio::Recording::count(AudioEvent::Kind kind, const std::string& file) const {
    size_t n = 0;
    // An empty file name matches every event of the kind.
    for (const AudioEvent& e : events_)
        if (e.kind == kind && (file.empty() || e.file == file)) ++n;
    return n;
}

// --- Music ----------------------------------------------------------------------

bool Music::play(const std::string& path, bool loop) { return Engine::get().musicPlay(path, loop); }
void Music::stop() { Engine::get().musicStop(); }
void Music::pause() { Engine::get().musicPause(true); }
void Music::resume() { Engine::get().musicPause(false); }
bool Music::isPlaying() { return Engine::get().musicPlaying(); }
bool Music::isPaused() { return Engine::get().musicPaused(); }
void Music::setVolume(float v) { Engine::get().setMusicVolume(v); }
float Music::volume() { return Engine::get().musicVolume(); }
double Music::position() { return Engine::get().musicPosition(); }
std::string Music::currentFile() { return Engine::get().musicFile(); }

// --- Effects --------------------------------------------------------------------

int Effects::play(const std::string& path, bool loop) { return Engine::get().effectPlay(path, loop); }
void Effects::stop(int id) { Engine::get().effectStop(id); }
void Effects::pause(int id) { Engine::get().effectPause(id, true); }
void Effects::resume(int id) { Engine::get().effectPause(id, false); }
bool Effects::isPlaying(int id) { return Engine::get().effectPlaying(id); }
bool Effects::isPaused(int id) { return Engine::get().effectPaused(id); }
double Effects::position(int id) { return Engine::get().effectPosition(id); }

void Effects::pauseAll() {
    // Returning false for voices already paused keeps them out of the reported events.
    Engine::get().allVoices(AudioEvent::Kind::EffectPause, [](Voice& v) {
        if (v.paused) return false;
        v.paused = true;
        return true;
    });
}

void Effects::resumeAll() {
    Engine::get().allVoices(AudioEvent::Kind::EffectResume, [](Voice& v) {
        if (!v.paused) return false;
        v.paused = false;
        return true;
    });
}

void Effects::stopAll() {
    Engine::get().allVoices(AudioEvent::Kind::EffectStop, [](Voice& v) {
        // Setting stopped as well keeps retire() from reporting an EffectEnd on top of the
        // EffectStop.
        v.ended = v.stopped = true;
        return true;
    });
}

void Effects::setVolume(float v) { Engine::get().setEffectsVolume(v); }
float Effects::volume() { return Engine::get().effectsVolume(); }
bool Effects::load(const std::string& path) { return Engine::get().loadEffect(path) != nullptr; }
void Effects::unload(const std::string& path) { Engine::get().unload(path); }
bool Effects::isLoaded(const std::string& path) { return Engine::get().isLoaded(path); }

double Effects::duration(const std::string& path) {
    // Decodes and caches the file if needed, so the first call can be slow and send an EffectLoad
    // event.
    auto pcm = Engine::get().loadEffect(path);
    return pcm ? pcm->seconds() : -1;
}

int Effects::activeVoices() { return Engine::get().activeVoices(); }

}  // namespace eng
