#pragma once
// The phone's side of the host bridge: the game's sends become calls of the
// app shell's static Java methods, and the shell's calls of the two exported
// native functions reach the bridge's entry points.
//
// Java side (fixed names):
//   class zk/utils/ZKUtils
//     static void   cpp_actionvoid(int action, String argument)
//     static void   cpp_actionvoid_callback(int action, int tag, String argument)
//     static String cpp_action_retstring(int action, String argument)
//   class com/nuvra/BaseActivity
//     static String getShotTempPath()
// Native side (exported from this library):
//   Java_zk_utils_ZKUtils_cppcallback(env, class, int tag, String value, int action)
//   Java_zk_utils_ZKUtils_javaActionRetString(env, class, int action) -> String
//
// Classes and method ids are looked up once, while the library is loaded
// (JNI_OnLoad runs with the app's class loader; a native thread's FindClass
// would see only the system classes). A class or method that cannot be found
// is logged once; its sends are dropped and its answers are empty.
#include <jni.h>

#include <string>

#include "platform/HostBridge.h"

namespace game {

class JniHost : public HostBridge {
public:
    // Looks up the Java classes and methods with `env` (call from JNI_OnLoad or
    // from a thread of the app's class loader). False when none is usable.
    bool attach(JavaVM* vm, JNIEnv* env);
    bool attached() const { return vm_ != nullptr; }

    void actionVoid(int action, const std::string& argument) override;
    void actionVoidCallback(int action, int tag, const std::string& argument) override;
    std::string actionString(int action, const std::string& argument) override;
    std::string shotTempPath() override;

    // The host the exported JNI_OnLoad attaches (one per process).
    static JniHost& shared();

private:
    // The calling thread's environment, attaching the thread when needed.
    JNIEnv* env();

    JavaVM* vm_ = nullptr;
    jclass utils_ = nullptr;     // global reference
    jclass activity_ = nullptr;  // global reference
    jmethodID actionVoid_ = nullptr;
    jmethodID actionVoidCallback_ = nullptr;
    jmethodID actionString_ = nullptr;
    jmethodID shotTempPath_ = nullptr;
};

namespace jni {
// Java strings as UTF-8 and back (UTF-16 in between, so text outside the Basic
// Multilingual Plane and embedded zero bytes survive; malformed UTF-8 becomes
// U+FFFD). A null Java string reads as "".
std::string toUtf8(JNIEnv* env, jstring s);
jstring fromUtf8(JNIEnv* env, const std::string& s);
// Clears a pending Java exception with a log line; true when there was one.
bool clearException(JNIEnv* env, const char* what);
}  // namespace jni

}  // namespace game
