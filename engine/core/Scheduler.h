#pragma once
// Per-target frame updates and interval timers on the game clock.
//
// Time rule: a timer's clock starts at the game-clock moment it was added (or
// its target resumed); it is first considered at the next step. Fire moments
// are exact (start + delay + k * interval); a frame spanning several moments
// calls the timer once for each, with dt = the scheduled gap.
#include <climits>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Object.h"

namespace eng {

class Scheduler {
public:
    static constexpr unsigned kForever = UINT_MAX;
    using TimerFn = void (Object::*)(float);
    using Callback = std::function<void(float)>;

    static Scheduler& instance();

    // Member-function timers, identified by (target, function).
    template <class T>
    void addTimer(T* target, void (T::*fn)(float), float interval, unsigned calls = kForever,
                  float delay = 0, bool paused = false) {
        auto f = static_cast<TimerFn>(fn);
        addTimerImpl(target, f, {}, [target, fn](float dt) { (target->*fn)(dt); }, interval, calls,
                     delay, paused);
    }
    template <class T>
    void addOnce(T* target, void (T::*fn)(float), float delay, bool paused = false) {
        addTimer(target, fn, 0, 1, delay, paused);
    }
    template <class T>
    void removeTimer(T* target, void (T::*fn)(float)) {
        removeTimerImpl(target, static_cast<TimerFn>(fn), {});
    }
    template <class T>
    bool hasTimer(T* target, void (T::*fn)(float)) const {
        return findTimer(target, static_cast<TimerFn>(fn), {}) != nullptr;
    }

    // Callback timers, identified by (target, key).
    void addTimer(Object* target, const std::string& key, Callback cb, float interval,
                  unsigned calls = kForever, float delay = 0, bool paused = false) {
        addTimerImpl(target, nullptr, key, std::move(cb), interval, calls, delay, paused);
    }
    void removeTimer(Object* target, const std::string& key) { removeTimerImpl(target, nullptr, key); }
    bool hasTimer(Object* target, const std::string& key) const {
        return findTimer(target, nullptr, key) != nullptr;
    }

    // Per-frame update with the frame's dt; lower priority first, equal in registration order.
    void addFrameUpdate(Object* target, int priority, bool paused, Callback update);
    void removeFrameUpdate(Object* target);
    bool hasFrameUpdate(Object* target) const;

    void removeAllFor(Object* target);
    void pause(Object* target);
    void resume(Object* target);
    bool isPaused(Object* target) const;

    // Game clock, read afresh.
    double now() const;

    // Thread-safe: run fn on the main thread at the next step 1.
    void post(std::function<void()> fn);
    void runPosted();

    // Runs before the frame updates each step (the action manager).
    void setBeforeUpdates(std::function<void(double frameTime, float dt)> fn) { beforeUpdates_ = std::move(fn); }

    // One scheduler step at frame time t with frame dt.
    void step(double frameTime, float dt);

    // After close() every add is ignored (static destructors may still call in).
    void close();
    void reopen();
    bool closed() const { return closed_; }

    size_t timerCount() const;

private:
    struct Timer {
        Object* target = nullptr;
        TimerFn fn = nullptr;
        std::string key;
        Callback cb;
        double interval = 0, delay = 0;
        unsigned calls = kForever, made = 0;
        double base = 0, since = 0;  // elapsed = base + (t - since) while running
        uint64_t addedStep = 0;
        bool dead = false;
    };
    struct Update {
        Object* target = nullptr;
        int priority = 0;
        uint64_t order = 0;
        Callback cb;
        uint64_t addedStep = 0;
        bool dead = false;
    };
    struct TargetState {
        int entries = 0;
        bool paused = false;
    };

    void addTimerImpl(Object* target, TimerFn fn, const std::string& key, Callback cb, float interval,
                      unsigned calls, float delay, bool paused);
    void removeTimerImpl(Object* target, TimerFn fn, const std::string& key);
    Timer* findTimer(Object* target, TimerFn fn, const std::string& key) const;
    void addEntry(Object* target, bool paused);
    void dropEntry(Object* target);
    void sweep();
    bool targetPaused(Object* target) const;

    std::vector<Timer*> timers_;
    std::vector<Update*> updates_;
    std::unordered_map<Object*, TargetState> targets_;
    std::vector<Object*> pendingRelease_;
    std::function<void(double, float)> beforeUpdates_;
    uint64_t stepNo_ = 1;
    uint64_t updateOrder_ = 0;
    bool inStep_ = false;
    bool closed_ = false;

    std::mutex postMutex_;
    std::vector<std::function<void()>> posted_;
};

}  // namespace eng
