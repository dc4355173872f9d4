/*
 * Keeps an ordered list of target, name and callback entries and calls the matching ones when a
 * name is posted. Entries are held by shared pointer so that post() can walk its own snapshot
 * while callbacks change the list. Removal erases an entry and also clears its alive flag, which
 * is how a post already running learns of it.
 */
#include "services/Notifications.h"

#include <algorithm>
#include <cassert>

#include "core/Log.h"
#include "core/Retained.h"

namespace eng {
namespace {
constexpr const char* kTag = "Notifications";
}

Notifications& Notifications::instance() {
    // Never destroyed: objects dying during static destruction still call the hook.
    static Notifications* centre = new Notifications();
    return *centre;
}

// The thread that makes the first instance() call becomes the main thread for good, so that call
// has to come from the real one.
Notifications::Notifications() : mainThread_(std::this_thread::get_id()) {
    Object::setDestroyHook(&Notifications::onObjectDestroyed);
}

void Notifications::onObjectDestroyed(Object* obj) { instance().removeAll(obj); }

bool Notifications::onMainThread(const char* what) const {
    if (std::this_thread::get_id() == mainThread_) return true;
    log::tagged(log::Level::Error, kTag, "%s: called off the main thread, dropped", what);
    assert(false && "notification centre used off the main thread");
    return false;
}

void Notifications::add(Object* target, const std::string& name, Callback callback) {
    if (!onMainThread("add")) return;
    // An empty callback is refused here because calling an empty std::function in post() would
    // throw.
    if (!target || !callback) {
        log::tagged(log::Level::Warn, kTag, "%s: add without %s refused", name.c_str(), target ? "a callback" : "a target");
        return;
    }
    for (auto& e : entries_) {
        if (e->target == target && e->name == name) {
            // The entry object stays the same, so a post in progress that has not reached it yet
            // calls the new callback.
            e->callback = std::move(callback);
            return;
        }
    }
    target->markObserved();
    auto e = std::make_shared<Entry>();
    e->target = target;
    e->name = name;
    e->callback = std::move(callback);
    entries_.push_back(std::move(e));
}

void Notifications::remove(Object* target, const std::string& name) {
    if (!onMainThread("remove")) return;
    // The flag is cleared inside the predicate because a snapshot in post() may still hold the
    // entry after the vector has dropped it.
    auto gone = [&](const std::shared_ptr<Entry>& e) {
        if (e->target != target || e->name != name) return false;
        e->alive = false;
        return true;
    };
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), gone), entries_.end());
}

void Notifications::removeAll(Object* target) {
    // Also reached from destructors; off the main thread there is nothing
    // registered for such an object anyway.
    if (std::this_thread::get_id() != mainThread_) return;
    auto gone = [&](const std::shared_ptr<Entry>& e) {
        if (e->target != target) return false;
        e->alive = false;
        return true;
    };
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), gone), entries_.end());
}

void Notifications::post(const std::string& name, Object* object) {
    if (!onMainThread("post")) return;
    Retained<Object> keep(object);
    // Walking entries_ directly would break as soon as a callback added or removed an observer and
    // invalidated the iterators.
    std::vector<std::shared_ptr<Entry>> snapshot;
    for (const auto& e : entries_)
        if (e->name == name) snapshot.push_back(e);
    for (const auto& e : snapshot) {
        // Read just before the call, not when the snapshot is taken: if the first of two observers
        // removes the second, the second is skipped.
        if (!e->alive) continue;
        // The callback may replace itself through add(); call a copy.
        Callback cb = e->callback;
        cb(object);
    }
}

// add() keeps one entry per target and name, so this is also the number of distinct targets.
size_t Notifications::observerCount(const std::string& name) const {
    return size_t(std::count_if(entries_.begin(), entries_.end(),
                                [&](const std::shared_ptr<Entry>& e) { return e->name == name; }));
}

bool Notifications::isObserving(const Object* target, const std::string& name) const {
    for (const auto& e : entries_)
        if (e->target == target && e->name == name) return true;
    return false;
}

void Notifications::clear() {
    // Flags first, so a clear() made from a callback also silences the rest of the running post.
    for (auto& e : entries_) e->alive = false;
    entries_.clear();
}

}  // namespace eng
