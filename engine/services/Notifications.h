#pragma once
// The notification centre: named broadcasts to registered observers.
//
// - Delivery is synchronous, in registration order, on the main thread.
// - post() walks a snapshot and checks each observer is still registered just
//   before calling it: one removed during the post (by itself or another
//   callback) is not called afterwards; one added during the post first hears
//   the next post.
// - The posted object is retained for the duration of the post.
// - Adding the same (target, name) twice keeps one registration (the newer
//   callback replaces the older one, keeping its place).
// - Targets are not retained. A destroyed target is unregistered by its own
//   destruction (through Object's destroy hook), so a forgotten remove never
//   leaves a dangling observer.
// - Main thread only: a post from another thread is dropped with a log line
//   (debug builds assert); hand it to Scheduler::post instead.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/Object.h"

namespace eng {

class Notifications {
public:
    using Callback = std::function<void(Object* object)>;

    static Notifications& instance();

    // A null target is refused (log): it could never be removed.
    void add(Object* target, const std::string& name, Callback callback);
    void remove(Object* target, const std::string& name);
    void removeAll(Object* target);
    void post(const std::string& name, Object* object = nullptr);

    size_t observerCount(const std::string& name) const;
    bool isObserving(const Object* target, const std::string& name) const;

    // Drops every registration (tests, application restart).
    void clear();

private:
    Notifications();
    struct Entry {
        Object* target = nullptr;
        std::string name;
        Callback callback;
        bool alive = true;
    };
    static void onObjectDestroyed(Object* obj);
    bool onMainThread(const char* what) const;

    std::vector<std::shared_ptr<Entry>> entries_;
    std::thread::id mainThread_;
};

}  // namespace eng
