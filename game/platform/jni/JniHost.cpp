/*
 * Carries numbered actions with a text argument between the C++ game and static Java methods.
 * JNI_OnLoad calls attach on the shared host, which stores the VM, global class references and
 * method ids; every later send depends on these. A send fetches the calling thread's environment,
 * converts its text to a Java string, makes the call and clears any Java exception. In the other
 * direction, two exported functions convert their values with the same string helpers and pass
 * them to the bridge.
 */
#include "platform/jni/JniHost.h"

#include <cstdint>
#include <vector>

#include "core/Log.h"

namespace game {
namespace {

const char* const kUtilsClass = "zk/utils/ZKUtils";
const char* const kActivityClass = "com/nuvra/BaseActivity";

void logMissing(const char* what) {
    eng::log::tagged(eng::log::Level::Warn, "ZKUtils", "host method not found: %s (its actions are dropped)", what);
}

// Appends one code point as UTF-16.
void putUtf16(std::vector<jchar>& out, uint32_t cp) {
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out.push_back(jchar(0xD800 + (cp >> 10)));
        out.push_back(jchar(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(jchar(cp));
    }
}

// Writes one to four bytes depending on the size of the value, so U+20AC becomes E2 82 AC. It does
// not check for surrogates; toUtf8 replaces lone ones before calling.
void putUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

}  // namespace

namespace jni {

// JNI forbids most calls while an exception is pending, so this has to run after a Java call and
// before the next ordinary JNI use.
bool clearException(JNIEnv* env, const char* what) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionDescribe();
    env->ExceptionClear();
    eng::log::tagged(eng::log::Level::Warn, "ZKUtils", "Java exception in %s (cleared)", what);
    return true;
}

// Works from the UTF-16 units because JNI's own UTF functions use a modified UTF-8, which encodes
// zero and characters beyond 0xFFFF differently.
std::string toUtf8(JNIEnv* env, jstring s) {
    std::string out;
    if (!s) return out;
    jsize n = env->GetStringLength(s);
    const jchar* chars = env->GetStringChars(s, nullptr);
    if (!chars) {
        clearException(env, "GetStringChars");
        return out;
    }
    for (jsize i = 0; i < n; ++i) {
        uint32_t c = chars[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < n && chars[i + 1] >= 0xDC00 && chars[i + 1] < 0xE000) {
            // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The
            // extra step of `i` skips the second half, which would otherwise be taken for a lone
            // surrogate.
            c = 0x10000 + ((c - 0xD800) << 10) + (chars[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;  // a lone surrogate
        }
        putUtf8(out, c);
    }
    env->ReleaseStringChars(s, chars);
    return out;
}

// Returns a local reference that the caller has to release or hand to Java, or null when the
// string could not be created.
jstring fromUtf8(JNIEnv* env, const std::string& s) {
    std::vector<jchar> units;
    // The byte count is enough room, since no sequence yields more units than it has bytes.
    units.reserve(s.size());
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    size_t i = 0, n = s.size();
    while (i < n) {
        unsigned char b = p[i];
        // The lead byte tells how many bytes follow: C3 means one, E2 two and F0 three. A stray
        // continuation byte or a lead of F8 and above gives -1.
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        // Also catches a sequence cut off by the end of the text, before the loop below could read
        // past it. Only one byte is skipped, so decoding can pick up again at the next valid lead
        // byte.
        if (extra < 0 || i + size_t(extra) >= n) {
            putUtf16(units, 0xFFFD);
            ++i;
            continue;
        }
        uint32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char c = p[i + size_t(k)];
            if ((c & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        // The smallest value allowed for each length, which rejects overlong forms: C0 80 decodes
        // to 0, below the 0x80 that a two-byte sequence must reach.
        static const uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (!ok || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) {
            putUtf16(units, 0xFFFD);
            ++i;
            continue;
        }
        putUtf16(units, cp);
        i += size_t(extra) + 1;
    }
    jstring out = env->NewString(units.data(), jsize(units.size()));
    if (!out) clearException(env, "NewString");
    return out;
}

}  // namespace jni

JniHost& JniHost::shared() {
    static JniHost h;
    return h;
}

// The two classes are looked up independently, so one missing class or method leaves the others
// usable. Each failed lookup leaves an exception pending, which must be cleared before the next
// lookup.
bool JniHost::attach(JavaVM* vm, JNIEnv* env) {
    if (!vm || !env) return false;
    jclass utils = env->FindClass(kUtilsClass);
    if (!utils) {
        env->ExceptionClear();
        logMissing(kUtilsClass);
    } else {
        // FindClass gives a local reference that ends with the current native call. The global one
        // keeps the class, and with it the method ids, valid for later sends.
        utils_ = static_cast<jclass>(env->NewGlobalRef(utils));
        env->DeleteLocalRef(utils);
        actionVoid_ = env->GetStaticMethodID(utils_, "cpp_actionvoid", "(ILjava/lang/String;)V");
        if (!actionVoid_) {
            env->ExceptionClear();
            logMissing("cpp_actionvoid");
        }
        actionVoidCallback_ = env->GetStaticMethodID(utils_, "cpp_actionvoid_callback", "(IILjava/lang/String;)V");
        if (!actionVoidCallback_) {
            env->ExceptionClear();
            logMissing("cpp_actionvoid_callback");
        }
        actionString_ =
            env->GetStaticMethodID(utils_, "cpp_action_retstring", "(ILjava/lang/String;)Ljava/lang/String;");
        if (!actionString_) {
            env->ExceptionClear();
            logMissing("cpp_action_retstring");
        }
    }
    jclass activity = env->FindClass(kActivityClass);
    if (!activity) {
        env->ExceptionClear();
        logMissing(kActivityClass);
    } else {
        activity_ = static_cast<jclass>(env->NewGlobalRef(activity));
        env->DeleteLocalRef(activity);
        shotTempPath_ = env->GetStaticMethodID(activity_, "getShotTempPath", "()Ljava/lang/String;");
        if (!shotTempPath_) {
            env->ExceptionClear();
            logMissing("getShotTempPath");
        }
    }
    // Stored even when no method was found, so attached() only says that the VM is known. The
    // return value tells whether any method can be called.
    vm_ = vm;
    return actionVoid_ || actionVoidCallback_ || actionString_ || shotTempPath_;
}

// An environment belongs to one thread, so it is asked for on each send and not kept in a member.
JNIEnv* JniHost::env() {
    if (!vm_) return nullptr;
    void* e = nullptr;
    jint r = vm_->GetEnv(&e, JNI_VERSION_1_6);
    if (r == JNI_EDETACHED) {
        // The engine's main thread is a native thread: attach it once, for good.
        JNIEnv* attached = nullptr;
        if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) != JNI_OK) return nullptr;
        return attached;
    }
    return r == JNI_OK ? static_cast<JNIEnv*>(e) : nullptr;
}

void JniHost::actionVoid(int action, const std::string& argument) {
    JNIEnv* e = env();
    if (!e || !actionVoid_) return;
    jstring arg = jni::fromUtf8(e, argument);
    e->CallStaticVoidMethod(utils_, actionVoid_, jint(action), arg);
    jni::clearException(e, "cpp_actionvoid");
    // A native thread that stays attached does not return to Java, where local references would be
    // freed for it, so they are deleted by hand or they would pile up with each send.
    if (arg) e->DeleteLocalRef(arg);
}

void JniHost::actionVoidCallback(int action, int tag, const std::string& argument) {
    JNIEnv* e = env();
    if (!e || !actionVoidCallback_) return;
    jstring arg = jni::fromUtf8(e, argument);
    e->CallStaticVoidMethod(utils_, actionVoidCallback_, jint(action), jint(tag), arg);
    jni::clearException(e, "cpp_actionvoid_callback");
    if (arg) e->DeleteLocalRef(arg);
}

// An empty result can mean an empty or null answer, a missing method, no environment or a Java
// exception; the caller cannot tell these apart.
std::string JniHost::actionString(int action, const std::string& argument) {
    JNIEnv* e = env();
    if (!e || !actionString_) return std::string();
    jstring arg = jni::fromUtf8(e, argument);
    auto answer = static_cast<jstring>(e->CallStaticObjectMethod(utils_, actionString_, jint(action), arg));
    std::string out;
    // The returned reference is converted only if the call did not throw.
    if (!jni::clearException(e, "cpp_action_retstring")) out = jni::toUtf8(e, answer);
    if (answer) e->DeleteLocalRef(answer);
    if (arg) e->DeleteLocalRef(arg);
    return out;
}

std::string JniHost::shotTempPath() {
    JNIEnv* e = env();
    if (!e || !shotTempPath_) return std::string();
    auto answer = static_cast<jstring>(e->CallStaticObjectMethod(activity_, shotTempPath_));
    std::string out;
    if (!jni::clearException(e, "getShotTempPath")) out = jni::toUtf8(e, answer);
    if (answer) e->DeleteLocalRef(answer);
    return out;
}

}  // namespace game

// --- exported for the Java shell -----------------------------------------------

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    void* e = nullptr;
    // The version is returned even when there is no environment, so the library still loads, with
    // sends dropped and answers empty.
    if (vm->GetEnv(&e, JNI_VERSION_1_6) != JNI_OK) return JNI_VERSION_1_6;
    // Installing happens on the engine's thread at start-up (see the Android notes).
    game::JniHost::shared().attach(vm, static_cast<JNIEnv*>(e));
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL Java_zk_utils_ZKUtils_cppcallback(JNIEnv* env, jclass, jint tag, jstring value, jint action) {
    game::bridge::hostCallback(int(tag), game::jni::toUtf8(env, value), int(action));
}

JNIEXPORT jstring JNICALL Java_zk_utils_ZKUtils_javaActionRetString(JNIEnv* env, jclass, jint action) {
    // The local reference passes to Java as the return value, so it must not be deleted here.
    return game::jni::fromUtf8(env, game::bridge::hostQuery(int(action)));
}

}  // extern "C"
