/*
 * Routes calls between game and host through one process-wide State. hostCallback compares the
 * calling thread with the bound one: a match delivers at once, while any other thread, or a call
 * made before a thread is bound, goes through the scheduler. The mutex covers the thread identity
 * and the answerer, which other threads read; host, receiver and handedOver rely on main-thread
 * use instead.
 */
#include "platform/HostBridge.h"

#include <mutex>
#include <thread>
#include <utility>

#include "core/Log.h"
#include "core/Scheduler.h"

namespace game {
namespace {

// Stands in when no host is installed: nothing is sent, every answer is empty.
class AbsentHost : public HostBridge {
public:
    void actionVoid(int, const std::string&) override {}
    void actionVoidCallback(int, int, const std::string&) override {}
    std::string actionString(int, const std::string&) override { return std::string(); }
    std::string shotTempPath() override { return std::string(); }
};

struct State {
    std::mutex mutex;  // guards mainThread and answerer
    std::thread::id mainThread;
    bool mainKnown = false;
    bridge::Answerer answerer;
    // Main thread only.
    HostBridge* host = nullptr;
    bridge::Receiver receiver;
    bool handedOver = false;
};

State& state() {
    // A function-local static is built at first use, and the language makes that safe even when
    // two threads arrive together.
    static State s;
    return s;
}

AbsentHost& absentHost() {
    static AbsentHost h;
    return h;
}

void deliver(int tag, const std::string& value, int action) {
    State& s = state();
    if (!s.receiver) {
        eng::log::tagged(eng::log::Level::Warn, "HostBridge", "host callback dropped (no receiver): tag %d action %d",
                         tag, action);
        return;
    }
    // A copy: the receiver may replace itself while it runs.
    bridge::Receiver receiver = s.receiver;
    receiver(tag, value, action);
}

}  // namespace

namespace bridge {

void bindMainThread() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.mainThread = std::this_thread::get_id();
    s.mainKnown = true;
}

bool onMainThread() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.mainKnown && s.mainThread == std::this_thread::get_id();
}

void install(HostBridge* host) {
    state().host = host;
}

HostBridge& host() {
    HostBridge* h = state().host;
    return h ? *h : absentHost();
}

bool hasHost() { return state().host != nullptr; }

void setReceiver(Receiver receiver) {
    // Binding comes first, so that callbacks from this thread are delivered directly from here on
    // and those from other threads are queued.
    bindMainThread();
    state().receiver = std::move(receiver);
}

void setAnswerer(Answerer answerer) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.answerer = std::move(answerer);
}

void hostCallback(int tag, const std::string& value, int action) {
    if (onMainThread()) {
        deliver(tag, value, action);
        return;
    }
    // Another thread: the value is copied into the task, which owns it until delivery.
    eng::Scheduler::instance().post([tag, value, action] {
        State& s = state();
        // Saved and restored rather than cleared, so a nested delivery that ends does not reset
        // the flag for the one still running.
        const bool outer = s.handedOver;
        s.handedOver = true;
        deliver(tag, value, action);
        s.handedOver = outer;
    });
}

bool deliveringHandedOver() { return state().handedOver; }

std::string hostQuery(int action) {
    Answerer answerer;
    {
        State& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        // Copied under the lock and called outside it: a slow answerer does not hold up other
        // threads, and one that calls back into the bridge does not deadlock on the mutex.
        answerer = s.answerer;
    }
    return answerer ? answerer(action) : std::string();
}

void reset() {
    State& s = state();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.mainKnown = false;
        s.mainThread = std::thread::id();
        s.answerer = nullptr;
    }
    s.host = nullptr;
    s.receiver = nullptr;
    s.handedOver = false;
}

}  // namespace bridge
}  // namespace game
