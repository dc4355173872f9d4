/*
 * Stands in for the host behind the bridge: it notes each call made to it, answers from tables
 * filled in beforehand, and can send callbacks itself. Constructing one installs it and destroying
 * it puts the previous host back. One mutex guards records and answers, so calls may come from
 * several threads. Readers return copies, which stay valid after later calls or a clear.
 */
#include "testing/RecordingHost.h"

#include <thread>

#include "core/Scheduler.h"

namespace host {

// Action 3 with tag 7 and argument hi reads "3 tag 7 'hi'". Negative tags are left out, and an
// answer is added only for the calls that return one.
std::string RecordingHost::Record::describe() const {
    std::string s = call == Call::ShotPath ? std::string("getShotTempPath") : std::to_string(action);
    if (tag >= 0) s += " tag " + std::to_string(tag);
    s += " '" + argument + "'";
    if (call == Call::String || call == Call::ShotPath) s += " -> '" + answer + "'";
    return s;
}

RecordingHost::RecordingHost() {
    // hasHost() is asked first because host() is used as a reference, which cannot express "none".
    // The previous host is not owned and must outlive this object.
    previous_ = game::bridge::hasHost() ? &game::bridge::host() : nullptr;
    game::bridge::install(this);
}

RecordingHost::~RecordingHost() {
    // Restores only while this object is still the installed one, so a host installed later is not
    // displaced.
    if (game::bridge::hasHost() && &game::bridge::host() == this) game::bridge::install(previous_);
}

// Takes the lock itself. The mutex is not recursive, so callers must have released it; that is why
// the answering methods look up in an inner block first.
void RecordingHost::record(Call call, int action, int tag, const std::string& argument, const std::string& answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    records_.push_back({call, action, tag, argument, answer});
}

void RecordingHost::actionVoid(int action, const std::string& argument) {
    record(Call::Void, action, -1, argument, std::string());
}

void RecordingHost::actionVoidCallback(int action, int tag, const std::string& argument) {
    record(Call::Callback, action, tag, argument, std::string());
}

std::string RecordingHost::actionString(int action, const std::string& argument) {
    std::string answer;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // An answer set for this exact action and argument wins over one set for the action alone;
        // with neither, the answer is empty.
        auto a = argumentAnswers_.find({action, argument});
        if (a != argumentAnswers_.end()) {
            answer = a->second;
        } else {
            auto p = answers_.find(action);
            if (p != answers_.end()) answer = p->second;
        }
    }
    record(Call::String, action, -1, argument, answer);
    return answer;
}

std::string RecordingHost::shotTempPath() {
    std::string path;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        path = shotPath_;
    }
    // This call has no action number or tag, so both are stored as -1.
    record(Call::ShotPath, -1, -1, std::string(), path);
    return path;
}

void RecordingHost::setAnswer(int action, const std::string& answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_[action] = answer;
}

void RecordingHost::setAnswer(int action, const std::string& argument, const std::string& answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    argumentAnswers_[{action, argument}] = answer;
}

// Forgets the picture path as well, but keeps the records.
void RecordingHost::clearAnswers() {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_.clear();
    argumentAnswers_.clear();
    shotPath_.clear();
}

std::vector<RecordingHost::Record> RecordingHost::records() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return records_;
}

// Action numbers in call order, without the picture path requests.
std::vector<int> RecordingHost::actions() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<int> out;
    for (const Record& r : records_)
        if (r.call != Call::ShotPath) out.push_back(r.action);
    return out;
}

std::vector<RecordingHost::Record> RecordingHost::recordsOf(int action) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Record> out;
    for (const Record& r : records_)
        if (r.action == action && r.call != Call::ShotPath) out.push_back(r);
    return out;
}

size_t RecordingHost::count(int action) const { return recordsOf(action).size(); }

// Leaves out untouched when there is no match; a null out just asks whether one exists.
bool RecordingHost::last(int action, Record* out) const {
    std::vector<Record> rs = recordsOf(action);
    if (rs.empty()) return false;
    if (out) *out = rs.back();
    return true;
}

void RecordingHost::clearRecords() {
    std::lock_guard<std::mutex> lock(mutex_);
    records_.clear();
}

void RecordingHost::callBack(int tag, const std::string& value, int action) {
    game::bridge::hostCallback(tag, value, action);
}

void RecordingHost::queueCallBack(int tag, const std::string& value, int action) {
    // The lambda copies its values, so the caller's string may be gone by the time the scheduler
    // runs it.
    eng::Scheduler::instance().post([tag, value, action] { game::bridge::hostCallback(tag, value, action); });
}

void RecordingHost::callBackFromThread(const std::vector<Callback>& callbacks) {
    std::thread t([callbacks] {
        for (const Callback& c : callbacks) game::bridge::hostCallback(c.tag, c.value, c.action);
    });
    // Waits until all calls have been made, in order. A callback that waited for the calling
    // thread would hang here.
    t.join();
}

std::string RecordingHost::query(int action) { return game::bridge::hostQuery(action); }

}  // namespace host
