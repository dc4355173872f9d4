/*
 * Delivers answers to the game's host callback, at once on the calling thread or later from one
 * background thread. send queues a delayed answer under the mutex and wakes the loop, which waits
 * for the earliest due time and calls the game with the mutex released. The destructor stops the
 * loop and joins it.
 */
#include "desktop/Callbacks.h"

#include <algorithm>
#include <chrono>

#include "platform/HostBridge.h"

namespace host {
namespace {
double monotonicSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

// thread_ is declared last in the class, so the mutex, queue and flags exist before loop starts
// using them.
TimerThreadSender::TimerThreadSender() : thread_([this] { loop(); }) {}

TimerThreadSender::~TimerThreadSender() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void TimerThreadSender::send(int tag, const std::string& value, int action, double delaySeconds) {
    if (delaySeconds <= 0) {
        game::bridge::hostCallback(tag, value, action);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        items_.push_back({monotonicSeconds() + delaySeconds, order_++, tag, value, action});
    }
    wake_.notify_all();
}

size_t TimerThreadSender::pending() {
    std::lock_guard<std::mutex> lock(mutex_);
    return items_.size() + handingOver_;
}

void TimerThreadSender::loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_) {
        if (items_.empty()) {
            wake_.wait(lock);
            continue;
        }
        auto first = std::min_element(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
            return a.due < b.due || (a.due == b.due && a.order < b.order);
        });
        double wait = first->due - monotonicSeconds();
        if (wait > 0) {
            // A newly queued item may be due sooner, so the search starts over after waking.
            wake_.wait_for(lock, std::chrono::duration<double>(wait));
            continue;
        }
        Item item = *first;
        items_.erase(first);
        ++handingOver_;
        // Unlocked so that send and pending don't block while the callback runs; handingOver_
        // keeps this item counted.
        lock.unlock();
        game::bridge::hostCallback(item.tag, item.value, item.action);
        lock.lock();
        --handingOver_;
    }
}

}  // namespace host
