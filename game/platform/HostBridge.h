#pragma once
// The seam between the game and the app shell that hosts it.
//
// Outgoing: the game sends numbered actions with one argument text through the
// installed HostBridge (the desktop stand-in, the recording host of the tests,
// or the phone's JNI sender). Three calls mirror the shell's three static
// methods, plus the query for a temporary picture path. With no host
// installed every send is dropped and every answer is empty, as on a phone
// whose shell lacks the method.
//
// Incoming: the shell calls back through two entry points, from any thread.
//   hostCallback(tag, value, action): on the main thread the receiver is called
//   at once; from any other thread the call is queued on the engine's
//   main-thread queue (Scheduler::post) with its own copy of the value and
//   reaches the receiver at step 1 of the next frame, in arrival order. Nothing
//   is ever kept in a single slot, so no callback overwrites another.
//   hostQuery(action): answered on the caller's thread by the query answerer
//   (empty when none is set); the answerer must be thread-safe.
#include <functional>
#include <string>

namespace game {

class HostBridge {
public:
    virtual ~HostBridge() = default;
    // "cpp_actionvoid": action and argument.
    virtual void actionVoid(int action, const std::string& argument) = 0;
    // "cpp_actionvoid_callback": action, callback tag and argument.
    virtual void actionVoidCallback(int action, int tag, const std::string& argument) = 0;
    // "cpp_action_retstring": action and argument, answered with a text.
    virtual std::string actionString(int action, const std::string& argument) = 0;
    // "getShotTempPath": a file path for a temporary picture.
    virtual std::string shotTempPath() = 0;
};

namespace bridge {

// Installs the host the game talks to (not owned; null removes it). Main thread.
void install(HostBridge* host);
// The installed host, or a silent one that drops sends and answers "".
HostBridge& host();
bool hasHost();

// The game's handler of host callbacks, always called on the main thread.
using Receiver = std::function<void(int tag, const std::string& value, int action)>;
// Main thread; the calling thread becomes the bridge's main thread. Null removes it.
void setReceiver(Receiver receiver);
// The game's answerer of host queries; called on the querying thread.
using Answerer = std::function<std::string(int action)>;
void setAnswerer(Answerer answerer);

// Marks the calling thread as the main thread (install and setReceiver do it too).
void bindMainThread();
bool onMainThread();

// Entry points the host calls (any thread). A callback that reaches the main
// thread with no receiver set is logged and dropped.
void hostCallback(int tag, const std::string& value, int action);
std::string hostQuery(int action);
// True while the receiver runs for a callback that came from another thread
// through the main-thread queue: the host's own call is over by then, so
// what the receiver would defer until "after the host's call" may run now.
bool deliveringHandedOver();

// Forgets host, receiver, answerer and main thread (tests).
void reset();

}  // namespace bridge
}  // namespace game
