/*
 * Advances the actions running on nodes, in the order they were added, from a callback the
 * scheduler makes before its updates. Each running action has an entry holding its target and its
 * own elapsed time, while live_ counts the entries per target that are not dead. Removal happens
 * in two stages: kill() marks an entry dead and stops its action, and sweep() later deletes it and
 * gives back the reference taken in add(). That split lets callbacks remove actions while a step
 * is still walking its snapshot.
 */
#include "actions/ActionManager.h"

#include <algorithm>

#include "actions/Action.h"
#include "core/Log.h"
#include "core/Scheduler.h"
#include "scene/Node.h"

namespace eng {

ActionManager& ActionManager::instance() {
    // Never destroyed: nodes released by static destructors still call in.
    static ActionManager* manager = new ActionManager();
    return *manager;
}

ActionManager::ActionManager() { install(); }

void ActionManager::install() {
    Scheduler::instance().setBeforeUpdates([this](double frameTime, float) { step(frameTime); });
}

void ActionManager::add(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        log::tagged(log::Level::Error, "Action", "run: %s", action ? "no target" : "null action");
        return;
    }
    // An action holds the state of one run only, so it may have just one live entry; a dead one
    // waiting for the sweep doesn't count.
    for (Entry* e : entries_)
        if (!e->dead && e->action == action) {
            log::tagged(log::Level::Error, "Action", "run: action %p is already running", static_cast<void*>(action));
            return;
        }
    action->retain();
    auto* e = new Entry();
    e->action = action;
    e->target = target;
    // Counting starts now, so the first step adds only the time since this call.
    e->lastTime = Scheduler::instance().now();
    e->paused = paused;
    entries_.push_back(e);
    // Entry and count are in place before start(), so code called from onStart() already finds the
    // action here.
    ++live_[target];
    action->start(target);
}

// Takes live entries only, since a second call would lower the target's count twice. The entry
// stays allocated until the sweep.
void ActionManager::kill(Entry* e) {
    e->dead = true;
    auto it = live_.find(e->target);
    // Counts never rest at zero, so a failed lookup in live_ is enough for the other methods to
    // skip the walk over entries_.
    if (it != live_.end() && --it->second == 0) live_.erase(it);
    e->action->stop();
}

void ActionManager::remove(Action* action) {
    if (!action) return;
    for (Entry* e : entries_)
        if (!e->dead && e->action == action) {
            kill(e);
            break;
        }
    sweepIfIdle();
}

void ActionManager::removeAllFrom(Node* target) {
    if (live_.find(target) == live_.end()) return;
    for (Entry* e : entries_)
        if (!e->dead && e->target == target) kill(e);
    sweepIfIdle();
}

void ActionManager::removeByTag(int tag, Node* target) {
    if (live_.find(target) == live_.end()) return;
    for (Entry* e : entries_)
        if (!e->dead && e->target == target && e->action->tag() == tag) kill(e);
    sweepIfIdle();
}

Action* ActionManager::byTag(int tag, const Node* target) const {
    if (live_.find(target) == live_.end()) return nullptr;
    for (Entry* e : entries_)
        if (!e->dead && e->target == target && e->action->tag() == tag) return e->action;
    return nullptr;
}

size_t ActionManager::countFor(const Node* target) const {
    auto it = live_.find(target);
    return it == live_.end() ? 0 : it->second;
}

size_t ActionManager::count() const {
    size_t n = 0;
    for (const auto& kv : live_) n += kv.second;
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    if (live_.find(target) == live_.end()) return;
    double now = Scheduler::instance().now();
    for (Entry* e : entries_) {
        if (e->dead || e->paused || e->target != target) continue;
        // Time run since the last step still counts; it is applied at the next step after resuming.
        e->pending += std::max(0.0, now - e->lastTime);
        e->lastTime = now;
        e->paused = true;
    }
}

void ActionManager::resumeTarget(Node* target) {
    if (live_.find(target) == live_.end()) return;
    double now = Scheduler::instance().now();
    for (Entry* e : entries_) {
        // Entries already running are passed over, as moving their lastTime would lose the time
        // since the last step.
        if (e->dead || !e->paused || e->target != target) continue;
        e->paused = false;
        e->lastTime = now;
    }
}

void ActionManager::step(double frameTime) {
    if (inStep_) return;
    inStep_ = true;
    // Actions added during this step are not in the snapshot: they start next frame.
    std::vector<Entry*> snapshot = entries_;
    // Targets and actions stay alive until the step returns, whatever callbacks do.
    std::vector<Object*> held;
    for (Entry* e : snapshot) {
        // Tested at each turn, because the callback of an earlier entry may have removed or paused
        // this one.
        if (e->dead || e->paused) continue;
        // With lastTime 1.00, a pause at 1.01, a resume at 5.00 and a step at 5.02, dt is 0.01 +
        // 0.02 = 0.03 s. A lastTime ahead of frameTime adds nothing.
        double dt = e->pending + std::max(0.0, frameTime - e->lastTime);
        e->pending = 0;
        e->lastTime = frameTime;
        e->elapsed += dt;
        Action* action = e->action;
        Node* target = e->target;
        action->retain();
        target->retain();
        held.push_back(action);
        held.push_back(target);
        // An instant action ends at its first step, while an infinite duration is never reached
        // and goes on seeking.
        if (e->elapsed + kActionTolerance >= action->duration()) {
            action->finish();
            // A callback inside finish() may have removed the action already.
            if (!e->dead) kill(e);
        } else {
            action->seek(e->elapsed);
        }
    }
    // Lowered before the sweep and the releases, whose destructors may call back into the manager.
    inStep_ = false;
    sweep();
    // Comes after the sweep, so a node destroyed here no longer has dead entries in the list.
    for (Object* o : held) o->release();
}

void ActionManager::removeAll() {
    for (Entry* e : entries_)
        if (!e->dead) kill(e);
    sweepIfIdle();
}

void ActionManager::sweep() {
    // Unlink first: releasing an action may destroy nodes whose destructors call back in.
    std::vector<Action*> released;
    auto end = std::remove_if(entries_.begin(), entries_.end(), [&](Entry* e) {
        if (!e->dead) return false;
        // The action pointer is saved before its entry is deleted; the reference itself is dropped
        // only after the list is whole again.
        released.push_back(e->action);
        delete e;
        return true;
    });
    entries_.erase(end, entries_.end());
    for (Action* a : released) a->release();
}

}  // namespace eng
