// The native half of the JNI round trip: what the game does through the bridge.
#include <jni.h>

#include <string>

#include "core/Scheduler.h"
#include "platform/HostBridge.h"
#include "platform/jni/JniHost.h"

namespace {
std::string g_heard;
}

extern "C" {

JNIEXPORT jstring JNICALL Java_SeamCheck_sendFromGame(JNIEnv* env, jclass) {
    // The engine's thread installs the host and its receiver, as the game's start-up does.
    game::bridge::install(&game::JniHost::shared());
    game::bridge::setReceiver([](int tag, const std::string& value, int action) {
        g_heard += std::to_string(tag) + ":" + value + ":" + std::to_string(action) + "|";
    });
    game::bridge::setAnswerer([](int action) { return "answer " + std::to_string(action); });
    game::HostBridge& h = game::bridge::host();
    h.actionVoid(12, "5,-2,-1,0,0,,0,0");
    h.actionVoidCallback(3, 7, "留下吗?");
    std::string a = h.actionString(136, "2");
    std::string b = h.actionString(40, "");
    std::string c = h.shotTempPath();
    std::string d = h.actionString(28, "中文 \xF0\x9F\x91\x91");
    return game::jni::fromUtf8(env, a + "|" + b + "|" + c + "|" + d);
}

JNIEXPORT jstring JNICALL Java_SeamCheck_deliverPending(JNIEnv* env, jclass) {
    // Callbacks from the Java main thread (not the engine's) and the second
    // thread wait in the main-thread queue until the next frame's step 1.
    std::string before = g_heard;
    eng::Scheduler::instance().runPosted();
    if (!before.empty()) return game::jni::fromUtf8(env, "delivered before the step: " + before);
    return game::jni::fromUtf8(env, g_heard);
}

}  // extern "C"
