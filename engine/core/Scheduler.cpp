/*
 * Drives per-frame updates and interval timers for target objects from one step call. Adding an
 * entry registers its target in a shared table that counts live entries and holds the pause flag;
 * the target is retained with its first entry and released after its last. Removal marks an entry
 * dead and leaves deletion to a sweep, put off to the end of a running step because the step walks
 * copies of the pointer lists. Posted functions wait in a mutex-guarded list until runPosted is
 * called, which step does not do itself.
 */
#include "core/Scheduler.h"

#include <algorithm>

#include "core/Clock.h"
#include "core/Log.h"

namespace eng {
namespace {
constexpr double kTolerance = 1e-6;  // "elapsed >= duration" within 1 microsecond
}

Scheduler& Scheduler::instance() {
    static Scheduler s;
    return s;
}

double Scheduler::now() const { return clock::game(); }

bool Scheduler::targetPaused(Object* target) const {
    auto it = targets_.find(target);
    return it != targets_.end() && it->second.paused;
}

// The paused argument counts only for a target's first entry. Later entries take on the pause
// state the target already has, so a timer added to a paused target waits for resume.
void Scheduler::addEntry(Object* target, bool paused) {
    auto it = targets_.find(target);
    if (it == targets_.end()) {
        target->retain();  // kept alive while it has entries
        targets_[target] = TargetState{1, paused};
    } else {
        ++it->second.entries;
    }
}

// Must be called once for each entry marked dead, so that the count equals the live entries.
// Dropping the last one also forgets the pause flag.
void Scheduler::dropEntry(Object* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    if (--it->second.entries == 0) {
        targets_.erase(it);
        // Released after the step so a target survives its own callback.
        if (inStep_) pendingRelease_.push_back(target);
        else target->release();
    }
}

// Skips dead timers, so one removed during a step can be added again as a new timer before the
// sweep deletes the old one.
Scheduler::Timer* Scheduler::findTimer(Object* target, TimerFn fn, const std::string& key) const {
    for (Timer* t : timers_)
        if (!t->dead && t->target == target && t->fn == fn && t->key == key) return t;
    return nullptr;
}

void Scheduler::addTimerImpl(Object* target, TimerFn fn, const std::string& key, Callback cb,
                             float interval, unsigned calls, float delay, bool paused) {
    // A request for zero calls is ignored and leaves an existing timer with the same identity as
    // it was.
    if (closed_ || !target || calls == 0) return;
    double t = now();
    Timer* timer = findTimer(target, fn, key);
    if (!timer) {
        timer = new Timer();
        timer->target = target;
        timer->fn = fn;
        timer->key = key;
        timers_.push_back(timer);
        addEntry(target, paused);
    }
    // Adding again replaces interval, calls and delay and restarts the clock.
    timer->cb = std::move(cb);
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    timer->calls = calls;
    timer->made = 0;
    timer->base = 0;
    timer->since = t;
    // Makes the running step skip this timer. Step numbers start at 1, so 0 matches no step.
    timer->addedStep = inStep_ ? stepNo_ : 0;
}

void Scheduler::removeTimerImpl(Object* target, TimerFn fn, const std::string& key) {
    Timer* timer = findTimer(target, fn, key);
    if (!timer) return;
    timer->dead = true;
    dropEntry(target);
    if (!inStep_) sweep();
}

void Scheduler::addFrameUpdate(Object* target, int priority, bool paused, Callback update) {
    if (closed_ || !target) return;
    // Unlike a repeated timer, a repeated update does not replace anything: the first callback and
    // priority stay.
    for (Update* u : updates_)
        if (!u->dead && u->target == target) return;  // one per target
    auto* u = new Update();
    u->target = target;
    u->priority = priority;
    u->order = ++updateOrder_;
    u->cb = std::move(update);
    u->addedStep = inStep_ ? stepNo_ : 0;
    // Keep sorted by (priority, registration).
    auto pos = std::upper_bound(updates_.begin(), updates_.end(), u, [](const Update* a, const Update* b) {
        return a->priority < b->priority || (a->priority == b->priority && a->order < b->order);
    });
    updates_.insert(pos, u);
    addEntry(target, paused);
}

void Scheduler::removeFrameUpdate(Object* target) {
    for (Update* u : updates_)
        if (!u->dead && u->target == target) {
            u->dead = true;
            dropEntry(target);
        }
    if (!inStep_) sweep();
}

bool Scheduler::hasFrameUpdate(Object* target) const {
    for (Update* u : updates_)
        if (!u->dead && u->target == target) return true;
    return false;
}

void Scheduler::removeAllFor(Object* target) {
    for (Timer* t : timers_)
        if (!t->dead && t->target == target) {
            t->dead = true;
            dropEntry(target);
        }
    removeFrameUpdate(target);
    if (!inStep_) sweep();
}

// Banks the time run so far in base, so paused time does not count. A 5 second timer paused after
// 2 seconds has base 2 and fires 3 seconds after resume. A target without entries has no state to
// pause, and a second pause returns early so that the paused span is not banked.
void Scheduler::pause(Object* target) {
    auto it = targets_.find(target);
    if (it == targets_.end() || it->second.paused) return;
    it->second.paused = true;
    double t = now();
    for (Timer* timer : timers_)
        if (timer->target == target) {
            timer->base += std::max(0.0, t - timer->since);
            timer->since = t;
        }
}

void Scheduler::resume(Object* target) {
    auto it = targets_.find(target);
    if (it == targets_.end() || !it->second.paused) return;
    it->second.paused = false;
    double t = now();
    // Only the start of the running span moves; base keeps the time banked by pause.
    for (Timer* timer : timers_)
        if (timer->target == target) timer->since = t;
}

bool Scheduler::isPaused(Object* target) const { return targetPaused(target); }

void Scheduler::post(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard<std::mutex> lock(postMutex_);
    posted_.push_back(std::move(fn));
}

// The batch is swapped out under the lock and run after the lock is released, so a posted function
// can post again without deadlock. What it posts waits for the next call.
void Scheduler::runPosted() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(postMutex_);
        batch.swap(posted_);
    }
    for (auto& fn : batch) fn();
}

void Scheduler::step(double frameTime, float dt) {
    if (closed_) return;
    inStep_ = true;
    uint64_t thisStep = stepNo_;

    // Runs before the snapshots are taken, so entries it adds are in them, but they carry this
    // step's number and are skipped.
    if (beforeUpdates_) beforeUpdates_(frameTime, dt);

    // Frame updates: snapshot so additions wait for the next step.
    std::vector<Update*> updates = updates_;
    for (Update* u : updates) {
        // Checked again for each entry, because an earlier callback in this step may have removed
        // it or paused its target.
        if (u->dead || u->addedStep == thisStep || targetPaused(u->target)) continue;
        u->cb(dt);
    }

    std::vector<Timer*> timers = timers_;
    for (Timer* timer : timers) {
        if (timer->dead || timer->addedStep == thisStep || targetPaused(timer->target)) continue;
        // If since lies past frameTime, the clamp keeps the elapsed time from dropping below base.
        double elapsed = timer->base + std::max(0.0, frameTime - timer->since);
        // Fires each due moment in turn. With delay 1, interval 0.5 and 2.1 seconds elapsed, a
        // fresh timer is called for 1, 1.5 and 2 with gaps 1, 0.5 and 0.5, then stops at 2.5.
        while (!timer->dead && timer->made < timer->calls) {
            double gap;
            double due;
            if (timer->made == 0) {
                gap = timer->delay > 0 ? timer->delay : timer->interval;
                due = gap;
            } else if (timer->interval > 0) {
                gap = timer->interval;
                // Computed from the start rather than from the previous call, so late frames add
                // no drift.
                due = (timer->delay > 0 ? timer->delay : timer->interval) + timer->made * timer->interval;
            } else {
                // Interval 0: once per frame after the first call.
                gap = dt;
                // Elapsed time is not negative, so this passes the due test below.
                due = -1;
            }
            if (elapsed + kTolerance < due) break;
            // Must be read before made is raised, since it asks whether an earlier call took
            // place.
            bool everyFrame = timer->interval <= 0 && timer->made > 0;
            // Counted before the call: a re-add inside the callback resets made to 0, which then
            // shows as a smaller count.
            ++timer->made;
            Callback cb = timer->cb;  // the callback may re-add (replace) this timer
            uint64_t generation = timer->addedStep;
            unsigned madeBefore = timer->made;
            cb(static_cast<float>(gap));
            // A timer removed by its own callback has already given up its entry, so leaving here
            // avoids dropping it twice.
            if (timer->dead) break;
            if (timer->made < madeBefore || timer->addedStep != generation) break;  // re-added
            if (timer->made >= timer->calls) {
                timer->dead = true;
                dropEntry(timer->target);
                break;
            }
            if (everyFrame || (timer->interval <= 0 && timer->made == 1)) break;  // one per frame
        }
    }

    // Cleared before the sweep, so that targets dropped from here on are released directly.
    inStep_ = false;
    ++stepNo_;
    sweep();
}

void Scheduler::sweep() {
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                 [](Timer* t) {
                                     if (!t->dead) return false;
                                     delete t;
                                     return true;
                                 }),
                  timers_.end());
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(),
                                  [](Update* u) {
                                      if (!u->dead) return false;
                                      delete u;
                                      return true;
                                  }),
                   updates_.end());
    // Swapped into a local first, because a release may destroy an object whose destructor calls
    // back into the scheduler and reaches this sweep again.
    std::vector<Object*> rel;
    rel.swap(pendingRelease_);
    for (Object* o : rel) o->release();
}

void Scheduler::close() {
    // Drop everything; later calls are ignored.
    std::vector<Object*> targets;
    // A target is retained once however many entries it has, so one release for each table key
    // balances it.
    for (auto& [t, s] : targets_) targets.push_back(t);
    for (Timer* t : timers_) t->dead = true;
    for (Update* u : updates_) u->dead = true;
    targets_.clear();
    bool wasInStep = inStep_;
    inStep_ = false;
    sweep();
    inStep_ = wasInStep;
    // Set before the releases, so that anything a target's destructor tries to add is ignored.
    closed_ = true;
    for (Object* t : targets) t->release();
    // Work other threads handed over that will now never run.
    size_t dropped = 0;
    {
        std::lock_guard<std::mutex> lock(postMutex_);
        dropped = posted_.size();
        posted_.clear();
    }
    if (dropped) log::tagged(log::Level::Info, "Scheduler", "closed with %zu posted functions not run", dropped);
}

void Scheduler::reopen() { closed_ = false; }

// Dead timers stay in the list until the sweep, so its size can exceed this count.
size_t Scheduler::timerCount() const {
    size_t n = 0;
    for (Timer* t : timers_)
        if (!t->dead) ++n;
    return n;
}

}  // namespace eng
