#pragma once
// The host the tests talk to: it records every bridge call with its argument
// in order, answers the string-returning calls from a table the test sets,
// and delivers host callbacks through the bridge's entry point, from the test
// thread or from a second thread (then they reach the game through the
// engine's main-thread queue, at the next frame's step 1).
//
// While alive it is the installed host (the previous one comes back after).
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/HostBridge.h"

namespace host {

class RecordingHost : public game::HostBridge {
public:
    enum class Call { Void, Callback, String, ShotPath };
    struct Record {
        Call call;
        int action;          // -1 for the shot path query
        int tag;             // -1 unless sent with a callback tag
        std::string argument;
        std::string answer;  // what the string-returning calls were answered
        std::string describe() const;  // "12 '5,-2,-1,0,0,,0,0'" for test messages
    };
    struct Callback {
        int tag;
        std::string value;
        int action;
    };

    RecordingHost();
    ~RecordingHost() override;
    RecordingHost(const RecordingHost&) = delete;
    RecordingHost& operator=(const RecordingHost&) = delete;

    // --- HostBridge ----------------------------------------------------------
    void actionVoid(int action, const std::string& argument) override;
    void actionVoidCallback(int action, int tag, const std::string& argument) override;
    std::string actionString(int action, const std::string& argument) override;
    std::string shotTempPath() override;

    // --- answers ---------------------------------------------------------------
    // The answer to an action whatever its argument ("" when unset).
    void setAnswer(int action, const std::string& answer);
    // The answer to an action with exactly this argument (before the plain one).
    void setAnswer(int action, const std::string& argument, const std::string& answer);
    void setShotTempPath(const std::string& path) { shotPath_ = path; }
    void clearAnswers();

    // --- what was sent ----------------------------------------------------------
    std::vector<Record> records() const;
    // The action numbers in sending order (the shot path query is left out).
    std::vector<int> actions() const;
    // The records of one action, in order.
    std::vector<Record> recordsOf(int action) const;
    size_t count(int action) const;
    // The last record of an action, or false.
    bool last(int action, Record* out) const;
    void clearRecords();

    // --- host callbacks -----------------------------------------------------------
    // Through the bridge's entry point on the calling thread (on the main
    // thread the receiver runs at once).
    static void callBack(int tag, const std::string& value, int action);
    // Queued from the calling thread through the main-thread queue: the entry
    // point is called at the next frame's step 1, in queueing order.
    static void queueCallBack(int tag, const std::string& value, int action);
    // From one second thread, in the given order; returns once the thread has
    // sent them all (delivery follows at the next frame).
    static void callBackFromThread(const std::vector<Callback>& callbacks);
    // The string query entry point, as the host calls it.
    static std::string query(int action);

private:
    void record(Call call, int action, int tag, const std::string& argument, const std::string& answer);

    mutable std::mutex mutex_;
    std::vector<Record> records_;
    std::map<int, std::string> answers_;
    std::map<std::pair<int, std::string>, std::string> argumentAnswers_;
    std::string shotPath_;
    game::HostBridge* previous_ = nullptr;
};

}  // namespace host
