/*
 * Answers without a delay reach the bridge inside send itself; the rest wait in an unsorted list
 * that deliverDue searches afresh before each delivery, since a callback may have added to it.
 */
#include "web/FrameSender.h"

#include <algorithm>

#include "core/Clock.h"
#include "platform/HostBridge.h"

namespace host {

void FrameSender::send(int tag, const std::string& value, int action, double delaySeconds) {
    if (delaySeconds <= 0) {
        game::bridge::hostCallback(tag, value, action);
        return;
    }
    items_.push_back({eng::clock::steady() + delaySeconds, order_++, tag, value, action});
}

void FrameSender::deliverDue(double now) {
    while (!items_.empty()) {
        auto first = std::min_element(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
            return a.due < b.due || (a.due == b.due && a.order < b.order);
        });
        // The earliest item is still in the future, so all others are too.
        if (first->due > now) return;
        // Copied out because erase destroys the element that first points to.
        Item item = *first;
        items_.erase(first);
        // The callback may send again; the list is consistent before it runs.
        game::bridge::hostCallback(item.tag, item.value, item.action);
    }
}

}  // namespace host
