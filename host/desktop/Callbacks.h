#pragma once
// How the app-shell stand-in answers through the host callback: at once, or
// from a timer thread after a delay, as a phone's shell answers from its own
// threads. Either way the answer enters the game through
// game::bridge::hostCallback, whose queue hands it to the main thread.
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace host {

class CallbackSender {
public:
    virtual ~CallbackSender() = default;
    // Delivers (tag, value, action) after `delaySeconds` (0: on the calling thread, now).
    virtual void send(int tag, const std::string& value, int action, double delaySeconds) = 0;
};

// Answers with a delay come from one timer thread, in due order.
class TimerThreadSender : public CallbackSender {
public:
    TimerThreadSender();
    ~TimerThreadSender() override;  // drops what is still pending, joins the thread
    TimerThreadSender(const TimerThreadSender&) = delete;
    TimerThreadSender& operator=(const TimerThreadSender&) = delete;

    void send(int tag, const std::string& value, int action, double delaySeconds) override;
    // Callbacks not handed to the game yet (one being handed over counts).
    size_t pending();

private:
    struct Item {
        double due;
        unsigned long order;
        int tag;
        std::string value;
        int action;
    };
    void loop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Item> items_;
    unsigned long order_ = 0;
    size_t handingOver_ = 0;  // taken from items_, not yet through hostCallback
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace host
