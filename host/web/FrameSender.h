#pragma once
// Delayed host answers for a page without threads: kept in a list and handed
// to the game from the main loop once due, in due order (then sending order).
#include <string>
#include <vector>

#include "desktop/Callbacks.h"

namespace host {

class FrameSender : public CallbackSender {
public:
    // Delivers (tag, value, action) now when the delay is 0 or less, else at
    // the first deliverDue at or after now + delaySeconds.
    void send(int tag, const std::string& value, int action, double delaySeconds) override;
    // Hands over every answer due at `now` (steady clock seconds).
    void deliverDue(double now);
    size_t pending() const { return items_.size(); }

private:
    struct Item {
        double due;
        unsigned long order;
        int tag;
        std::string value;
        int action;
    };
    std::vector<Item> items_;
    unsigned long order_ = 0;
};

}  // namespace host
