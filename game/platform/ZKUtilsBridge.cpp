// The host-service side of ZKUtils: sends over the bridge seam, the handling of
// host callbacks, advert pacing and the cached device answers.
#include <algorithm>
#include <cmath>
#include <cstdarg>

#include "audio/Audio.h"
#include "audio/KVUtils.h"
#include "core/Director.h"
#include "core/Log.h"
#include "core/Scheduler.h"
#include "core/Value.h"
#include "platform/HostBridge.h"
#include "platform/TextFormat.h"
#include "platform/ZKUtils.h"
#include "render/TextureCache.h"
#include "services/Notifications.h"
#include "services/Prefs.h"

namespace {

const char* const kTag = "ZKUtils";

// The one receiver waiting for a host answer. The target is a plain pointer that is not owned, so
// it must be unregistered before it is destroyed. The id lets a queued answer find out that its
// receiver has been replaced meanwhile.
struct Registration {
    eng::Object* target = nullptr;
    ZKUtils::CallbackFn fn;
    uint64_t id = 0;
    int action = 0;  // the action the callback answers
};

// The actions whose host answer comes back as a callback with the tag: the
// yes/no message, the camera, the start of a recording and the playback.
bool answersWithCallback(int action) { return action == 3 || action == 30 || action == 45 || action == 47; }

// State shared by the whole process. Each cached string has its own flag, because an empty answer
// is also a valid one to keep.
struct BridgeState {
    bool started = false;
    bool adsDisabled = false;
    Registration reg;
    uint64_t nextId = 0;
    int chartboostCount = 0;
    bool haveDeviceType = false, haveStore = false, haveChannel = false;
    std::string deviceType, store, channel;
};

BridgeState& bs() {
    // Allocated once and not deleted, so calls made while static objects are being destroyed still
    // find it.
    static BridgeState* s = new BridgeState();
    return *s;
}

const char* flag(bool b) { return b ? "1" : "0"; }

// Asks the director to quit when start has not run, but still returns, so the caller must leave on
// false.
bool requireStarted() {
    if (bs().started) return true;
    eng::log::tagged(eng::log::Level::Error, kTag, "please call ZKUtils::start(xxx, xxx).");
    eng::Director::instance().quit();
    return false;
}

// `have` and `value` refer to a pair in BridgeState. The host is asked on the first call and
// whatever it says is kept, even an empty string, so asking before the host knows the answer fixes
// the wrong one until the state is reset.
std::string cachedAnswer(bool& have, std::string& value, int action) {
    if (!have) {
        value = ZKUtils::callaction_retstr(action, "");
        have = true;
    }
    return value;
}

}  // namespace

// --- start and flags ---------------------------------------------------------------

void ZKUtils::start(const char*, int) {
    bs().started = true;
    installHostReceiver();
    eng::Prefs& prefs = eng::Prefs::shared();
    // Two flags are needed so that the whole first run counts as first. The first start clears
    // _firstRun2 and leaves _firstRun at its default of true; the next start finds _firstRun2
    // false and clears _firstRun. A second call of start within one process would therefore end
    // the first run early.
    if (prefs.getBool("_firstRun2", true)) prefs.setBool("_firstRun2", false);
    else prefs.setBool("_firstRun", false);
    prefs.flush();
}

bool ZKUtils::isStarted() { return bs().started; }
bool ZKUtils::isFirstRunAfterInstall() { return eng::Prefs::shared().getBool("_firstRun", true); }
// Affects later sends only: a banner already on screen stays until hideAds is called.
void ZKUtils::setAdsDisabled(bool disabled) { bs().adsDisabled = disabled; }
bool ZKUtils::isAdsDisabled() { return bs().adsDisabled; }

// --- the three sends ------------------------------------------------------------------

void ZKUtils::callaction_void(int action, const std::string& argument) {
    // Action 31 is the one showChartboost sends; stopping it here covers every route to it,
    // including direct calls.
    if (bs().adsDisabled && action == 31) return;
    eng::log::tagged(eng::log::Level::Debug, kTag, "%s: %s %d", "callaction_void", "actiontype", action);
    game::bridge::host().actionVoid(action, argument);
}

void ZKUtils::callactionVoidCallbackImpl(int action, int tag, const std::string& argument, eng::Object* target,
                                         CallbackFn fn) {
    // A new target replaces the earlier one, whose queued answers then fail the id check in
    // deliverPending: with A under id 1 and B under id 2, a task carrying 1 is dropped. A null
    // target gets a new id each time. When the same target registers again, an answer still queued
    // goes to the new function.
    Registration& reg = bs().reg;
    // One registration at a time; the same target keeps its identity so its
    // earlier answers still reach it.
    if (target != reg.target || !target) reg.id = ++bs().nextId;
    reg.target = target;
    reg.fn = std::move(fn);
    reg.action = action;
    eng::log::tagged(eng::log::Level::Debug, kTag, "%s: %s %d", "callaction_void_callback", "actiontype", action);
    // Sent last, because the host may answer before this call returns and onHostCallback needs the
    // registration in place.
    game::bridge::host().actionVoidCallback(action, tag, argument);
}

// The answer is the return value of the host call itself; no registration or queue is involved.
std::string ZKUtils::callaction_retstr(int action, const char* argument) {
    eng::log::tagged(eng::log::Level::Debug, kTag, "%s: %s %d", "callaction_retstr", "actiontype", action);
    return game::bridge::host().actionString(action, str(argument));
}

// Does nothing when another target has registered since, so a late destructor cannot remove a
// newer receiver.
void ZKUtils::unregisterCallback(eng::Object* target) {
    Registration& reg = bs().reg;
    if (!target || reg.target != target) return;
    reg = Registration();
    // A fresh id separates the cleared registration from answers queued for the old one.
    reg.id = ++bs().nextId;
}

// Judged by the function, not the target: a send made with an empty function counts as nothing
// registered.
bool ZKUtils::hasRegisteredCallback() { return static_cast<bool>(bs().reg.fn); }

// --- host callbacks ---------------------------------------------------------------------

void ZKUtils::installHostReceiver() {
    game::bridge::setReceiver([](int tag, const std::string& value, int action) { onHostCallback(tag, value, action); });
    game::bridge::setAnswerer([](int action) { return onHostQuery(action); });
}

// Every query from the host's side gets an empty answer, whatever the action.
std::string ZKUtils::onHostQuery(int) { return std::string(); }

// Runs on the main thread: the bridge calls it at once when the host calls on
// the main thread, and from the main-thread queue otherwise.
void ZKUtils::onHostCallback(int tag, const std::string& value, int action) {
    // Checked before the action, so tag 15 must not be used for a registered callback: its answer
    // would end here and never reach the receiver.
    if (tag == 15) {
        eng::TextureCache::instance().dropUnused();
        return;
    }
    if (action == 56) {
        // The value is split at its first comma: "Foo,a,b" posts the text "a,b" under the name
        // "Foo". A value with no comma, or with nothing before it, is refused.
        size_t comma = value.find(',');
        if (comma == std::string::npos || comma < 1) {
            eng::log::tagged(eng::log::Level::Warn, kTag, "action 56 without a name: '%s'", value.c_str());
            return;
        }
        std::string name = value.substr(0, comma);
        // JNICommon posts this name with an Integer for the banner's state. From here it would
        // carry a String, which JNICommon::bannerOffsetFor does not accept.
        if (name == "BannerAds_NOTIFICATION") {
            eng::log::tagged(eng::log::Level::Warn, kTag, "action 56 may not post %s", name.c_str());
            return;
        }
        eng::Retained<eng::String> text = eng::newValue<eng::String>(value.substr(comma + 1));
        eng::Notifications::instance().post(name, text.get());
        return;
    }
    // These actions are carried out at once and need no registration; the rest fall through to the
    // registered receiver.
    switch (action) {
        case 16:
            eng::Director::instance().quit();
            return;
        case 54:
            eng::Music::pause();
            eng::Effects::pauseAll();
            return;
        case 55:
            eng::Music::resume();
            eng::Effects::resumeAll();
            return;
        case 76:
            // In this mode sound comes back by raising the volumes, and whatever the player has
            // muted is left alone. Otherwise playback that was paused is resumed.
            if (KVUtils::getVolume0ToMute()) {
                if (!KVUtils::getIsBGMusicMute()) eng::Music::setVolume(KVUtils::getBackgroundMusicVolume());
                if (!KVUtils::getIsEffectMute()) eng::Effects::setVolume(1);
            } else {
                eng::Music::resume();
                eng::Effects::resumeAll();
            }
            return;
        default:
            break;
    }
    const Registration& reg = bs().reg;
    if (!answersWithCallback(action)) {
        eng::log::tagged(eng::log::Level::Warn, kTag, "host callback with unknown action %d (tag %d) dropped", action,
                         tag);
        return;
    }
    if (!reg.fn) {
        eng::log::tagged(eng::log::Level::Info, kTag, "host callback for action %d dropped: nothing registered", action);
        return;
    }
    // Keeps a late answer away from the wrong receiver: if the camera (30) registered after a
    // yes/no message (3), the message's answer must not be read as a camera result.
    if (reg.action != action) {
        eng::log::tagged(eng::log::Level::Warn, kTag,
                         "host callback for action %d (tag %d) dropped: the registered receiver waits for action %d",
                         action, tag, reg.action);
        return;
    }
    // Never inside the host's call: each callback is its own queued task that
    // owns its value, so a second one can neither overwrite nor free the first.
    // One that came from another thread was queued once already and arrives
    // after the host's call has returned: it is delivered now, not a frame later.
    uint64_t id = reg.id;
    if (game::bridge::deliveringHandedOver()) {
        deliverPending(tag, value, id);
        return;
    }
    // Tag, value and id are captured by copy, since the host's string and the registration may
    // both have changed by the time the task runs.
    eng::Scheduler::instance().post([tag, value, id] { deliverPending(tag, value, id); });
}

// Checks again, because the receiver may have been unregistered or replaced between queueing and
// delivery.
void ZKUtils::deliverPending(int tag, const std::string& value, uint64_t registration) {
    Registration& reg = bs().reg;
    if (!reg.fn || reg.id != registration) {
        eng::log::tagged(eng::log::Level::Info, kTag, "host callback (tag %d) dropped: its receiver is gone", tag);
        return;
    }
    CallbackFn fn = reg.fn;  // the callback may register anew while it runs
    fn(tag, value);
}

// --- host services ---------------------------------------------------------------------------

void ZKUtils::openURL(const char* url) { callaction_void(1, str(url)); }

// The parts are joined as they are, so a '|' inside one of them reads as a separator.
void ZKUtils::sendEMail(const char* a, const char* b, const char* c, const char* d) {
    callaction_void(2, str(a) + "|" + str(b) + "|" + str(c) + "|" + str(d));
}

// No answer is expected: the function is empty, and onHostCallback drops action 7 because
// answersWithCallback does not list it.
void ZKUtils::showMessage(const char* text) { callaction_void_callback(7, -1, str(text), nullptr, CallbackFn()); }

void ZKUtils::facebookUploadPhoto(const char* path, const char* b, const char* c) {
    // The order sent differs from the parameters: c first, then the path, then b.
    callaction_void(8, str(c) + "|" + str(path) + "|" + str(b));
}

void ZKUtils::showAds(const char* name, char type, float x, float y, float w, float h, int alignment, eng::Size size) {
    if (!requireStarted()) return;
    if (bs().adsDisabled) return;
    // Negative positions pass through unconverted as special values, while 0 is a real coordinate
    // and is converted. For the sizes below, 0 also passes through unchanged. A call with x -2, y
    // -1 and zero sizes sends "-2,-1,0,0" after the type.
    int px = x >= 0 ? design2RuntimeX(x, alignment) : static_cast<int>(x);
    int py = y >= 0 ? design2RuntimeY(y, alignment) : static_cast<int>(y);
    int pw = w > 0 ? design2RuntimeW(w) : static_cast<int>(w);
    int ph = h > 0 ? design2RuntimeH(h) : static_cast<int>(h);
    int sw = size.width > 0 ? design2RuntimeW(size.width) : static_cast<int>(size.width);
    int sh = size.height > 0 ? design2RuntimeH(size.height) : static_cast<int>(size.height);
    callaction_void(12, textFormat("%c,%d,%d,%d,%d,%s,%d,%d", type, px, py, pw, ph, str(name).c_str(), sw, sh));
}

void ZKUtils::hideAds() { callaction_void(13, ""); }

// Unlike showAds, this converts all four numbers, negative ones included. The character c goes
// before the two strings.
void ZKUtils::showMoreGameButton(float x, float y, float w, float h, const char* a, const char* b, int alignment,
                                 char c) {
    std::string arg = textFormat("%d,%d,%d,%d,%c", design2RuntimeX(x, alignment), design2RuntimeY(y, alignment),
                                 design2RuntimeW(w), design2RuntimeH(h), c);
    callaction_void(19, arg + "," + str(a) + "," + str(b));
}

void ZKUtils::hideMoreGameButton() { callaction_void(20, ""); }

void ZKUtils::updateMoreGameData(const char* a, bool f, const char* b) {
    if (!requireStarted()) return;
    callaction_void(21, str(a) + "," + flag(f) + "," + str(b));
}

// Shared by actions 22 and 23; "x", 3, 5 and true are sent as "x,3,5,1".
void ZKUtils::rating(int action, const char* a, int b, int c, bool f) {
    callaction_void(action, str(a) + textFormat(",%d,%d,", b, c) + flag(f));
}

void ZKUtils::checkRatingOnStartup(const char* a, int b, int c, bool f) { rating(22, a, b, c, f); }
void ZKUtils::promptForRating(const char* a, int b, int c, bool f) { rating(23, a, b, c, f); }
void ZKUtils::setMoreGameFolder(const char* folder) { callaction_void(24, str(folder)); }
void ZKUtils::showMoreGameDialog(const char* a, const char* b) { callaction_void(25, str(a) + "," + str(b)); }
void ZKUtils::showAwardDialog(const char* a, const char* b) { callaction_void(29, str(a) + "|" + str(b)); }

// Builds seven fields: path "p", flags true, false, false, true, false and text "t" give
// "p|1|0|0|1|0|t".
std::string ZKUtils::arCameraArgument(const char* path, bool f1, bool f2, bool f3, bool f4, bool f5,
                                      const char* text) {
    return str(path) + "|" + flag(f1) + "|" + flag(f2) + "|" + flag(f3) + "|" + flag(f4) + "|" + flag(f5) + "|" +
           str(text);
}

void ZKUtils::showChartboost(int location) { callaction_void(31, textFormat("%d", location)); }

// Sends on every `every`-th call: with 3, two calls only count, and the third sends and starts
// again from 0. A forced call sends at once and also restarts the count. Values below 1 act as 1.
// Startup, resume and play button share this one counter, so a call from any of them brings the
// next advert closer.
void ZKUtils::showChartboost(int every, bool force, bool force2, int location) {
    BridgeState& s = bs();
    ++s.chartboostCount;
    if (!force && !force2 && s.chartboostCount < std::max(every, 1)) return;
    s.chartboostCount = 0;
    showChartboost(location);
}

// A skipped startup is not counted towards the next advert.
void ZKUtils::showChartboostOnAppStartup(bool skip, bool force, bool force2, int every) {
    if (skip) return;
    showChartboost(every, force, force2, 1);
}

void ZKUtils::showChartboostOnAppResume(bool force, bool force2, int every) { showChartboost(every, force, force2, 2); }

void ZKUtils::showChartboostOnPlayButton(bool, bool force, bool force2, int every) {
    // Asked first, so a refused tap neither uses up the free first play nor adds to the count.
    if (!canClick("playClick", 3000)) return;
    eng::Prefs& prefs = eng::Prefs::shared();
    // The first play ever shows no advert and is not counted; the flag is flushed at once so that
    // it holds across runs.
    if (prefs.getBool("isFirstPlay", true)) {
        prefs.setBool("isFirstPlay", false);
        prefs.flush();
        return;
    }
    showChartboost(every, force, force2, 1);
}

bool ZKUtils::backPressed() {
    std::string answer = callaction_retstr(32, "");
    // Only the first character decides, and an empty answer means false.
    return !answer.empty() && answer[0] == '1';
}

std::string ZKUtils::getDeviceType() { return cachedAnswer(bs().haveDeviceType, bs().deviceType, 33); }
bool ZKUtils::isAdsVisible() { return callaction_retstr(36, "") == "Y"; }
std::string ZKUtils::getTemporaryFolderPath() { return callaction_retstr(40, ""); }
void ZKUtils::prepareAdsFullScreen(const char* name) { callaction_void(41, str(name)); }

void ZKUtils::showAdsFullScreen() {
    // Needed here because callaction_void filters action 31 only, not 42.
    if (bs().adsDisabled) return;
    callaction_void(42, "");
}

// The list must end with a null const char*, since nothing else stops the loop: "level", "a", "b",
// nullptr sends "level,a,b". A null `value` sends the name alone.
void ZKUtils::umengEvent(const char* name, const char* value, ...) {
    std::string arg = str(name);
    va_list args;
    va_start(args, value);
    for (const char* v = value; v; v = va_arg(args, const char*)) arg += "," + std::string(v);
    va_end(args);
    callaction_void(43, arg);
}

void ZKUtils::umengEvent0(const char* name) { callaction_void(43, str(name)); }
void ZKUtils::umengEvent1(const char* name, const char* value) { callaction_void(43, str(name) + "," + str(value)); }

// Gives six decimals, so 1.5 becomes "1.500000".
std::string ZKUtils::formatFloat(float f) { return textFormat("%f", static_cast<double>(f)); }

// The last parameter follows the flag: 1, 2, 3, true, 4 gives
// "1.000000,2.000000,3.000000,1,4.000000".
std::string ZKUtils::talkingRecordArgument(float a, float b, float c, bool f, float d) {
    return textFormat("%f,%f,%f,%c,%f", static_cast<double>(a), static_cast<double>(b), static_cast<double>(c),
                      f ? '1' : '0', static_cast<double>(d));
}

void ZKUtils::talkingStopRecord() { callaction_void(46, ""); }
void ZKUtils::talkingStopPlaying(bool f) { callaction_void(48, flag(f)); }
void ZKUtils::clearAllLocalNotifications() { callaction_void(49, ""); }

void ZKUtils::addLocalNotification(const char* text, float seconds, bool f, const char* extra) {
    callaction_void(50, str(text) + "|" + formatFloat(seconds) + "|" + flag(f) + "|" + str(extra));
}

bool ZKUtils::isAdsReallyVisible() { return callaction_retstr(57, "") == "Y"; }
void ZKUtils::showForParentDialog(const char* a, const char* b) { callaction_void(63, str(a) + "|" + str(b)); }
bool ZKUtils::isNetworkAvailable() { return callaction_retstr(64, "") == "Y"; }
std::string ZKUtils::getPlatformStoreName() { return cachedAnswer(bs().haveStore, bs().store, 78); }
// Anything but "0" counts as enabled, an empty answer included. The visibility and network
// questions work the other way round: there only "Y" means yes.
bool ZKUtils::isMoreGameEnabled() { return callaction_retstr(79, "") != "0"; }
void ZKUtils::setMoreGameDialogClickCallbackEnabled(bool f) { callaction_void(83, flag(f)); }
void ZKUtils::setRateClickCallbackEnabled(bool f) { callaction_void(86, flag(f)); }
void ZKUtils::setChartboostParentControlEnabled() { callaction_void(97, ""); }

// Returns design units, converted from the host's runtime units. An unreadable or unfitting answer
// gives the default size.
eng::Size ZKUtils::getAdsSize(char type) {
    std::string answer = callaction_retstr(102, std::string(1, type));
    float w = 0, h = 0;
    // The answer is shown cut short in the log: a host may send anything.
    const std::string shown = answer.size() > 64 ? answer.substr(0, 64) + "..." : answer;
    if (!parsePositionCString(answer.c_str(), w, h)) {
        eng::log::tagged(eng::log::Level::Warn, kTag, "advert size answer '%s' unreadable", shown.c_str());
        return eng::Size();
    }
    // Only a size that fits on the screen is an advert; anything else (NaN,
    // infinite, negative, larger than the screen) counts as no advert, so no
    // control is ever moved off the screen by it.
    const eng::Size size(runtime2DesignW(w), runtime2DesignH(h));
    const eng::Size visible = eng::Director::instance().visibleSize();
    // Both ends are allowed: for a visible width of 480, the widths 0 and 480 pass and 480.5 does
    // not.
    auto fits = [](float v, float limit) { return std::isfinite(v) && v >= 0 && v <= limit; };
    if (!fits(size.width, visible.width) || !fits(size.height, visible.height)) {
        eng::log::tagged(eng::log::Level::Warn, kTag, "advert size answer '%s' does not fit on the screen; no advert",
                         shown.c_str());
        return eng::Size();
    }
    return size;
}

std::string ZKUtils::getNuvraChannel() { return cachedAnswer(bs().haveChannel, bs().channel, 126); }
void ZKUtils::showNuvraCrossInterstitial() { callaction_void(135, ""); }

void ZKUtils::setNuvraNativeAndroidVersion(int version) {
    // Saved only when the host confirms with "Y". Any other answer leaves the stored value alone,
    // so a 1 from an earlier run still counts in isUseNewAndroidAdRule.
    if (callaction_retstr(136, textFormat("%d", version)) != "Y") return;
    eng::Prefs::shared().setInt("IsNewNuvraAndroidNativeVersion", 1);
    eng::Prefs::shared().flush();
}

bool ZKUtils::isUseNewAndroidAdRule() { return eng::Prefs::shared().getInt("IsNewNuvraAndroidNativeVersion", 0) == 1; }

#include "platform/ZKUtilsInternal.h"

// Drops the registration, the cached answers, the advert count and both flags, so start must run
// again before showAds. The receiver installed at the bridge is not touched.
void zkinternal::resetBridgeState() { bs() = BridgeState(); }
