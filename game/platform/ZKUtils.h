/*
 * Turns typed calls into numbered host actions and brings the host's answer back to a member
 * function. The templates wrap target and selector in one CallbackFn, pack the arguments into a
 * single text and pass both to callactionVoidCallbackImpl. There is one registration for all
 * services, so a second request with a callback takes over from the first, even when the two are
 * unrelated. start() installs the receiving side, and a target has to unregister before it is
 * destroyed. The other helpers are static functions that need no instance.
 */
#pragma once
// The in-house utility layer: the host-service wrappers over the numbered-action
// bridge, its text, file, number, geometry, screenshot, plist and click-throttle
// functions, and a second entry to the audio switches. Static members only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Retained.h"
#include "core/Types.h"

namespace eng {
// Names are enough here, because the declarations below use these types through pointers or as a
// template argument; code that touches their members needs the full headers.
class Array;
class Image;
class Node;
class Object;
class RenderTexture;
class Scene;
class String;
class Texture;
}  // namespace eng

// Which screen edge a design position is measured from when converted to pixels.
enum ZKAlignment { ZKAlignmentDefault = 0, ZKAlignmentFromStart = 1, ZKAlignmentFromEnd = 2 };

class ZKUtils {
public:
    // A host-callback receiver: a member function taking (tag, value).
    using CallbackFn = std::function<void(int tag, const std::string& value)>;
    // A member-function pointer holds no object, so the functions that take one also take the
    // target it is to be called on. CameraCallBackObject::sendCameraResult has this shape.
    template <class T>
    using Selector = void (T::*)(int tag, const std::string& value);

    // ===== host bridge ====================================================
    static void start(const char* text = nullptr, int number = 0);
    static bool isStarted();
    static bool isFirstRunAfterInstall();
    static void setAdsDisabled(bool disabled);
    // JNICommon::showBanner asks this before showing and returns early on true. hideBanner does
    // not ask, so a banner that is already up can still be taken down after ads are disabled.
    static bool isAdsDisabled();

    // A one-way send with no answer; JNICommon::exitAppConfirm uses it with action 16 and an empty
    // text.
    static void callaction_void(int action, const std::string& argument);
    // Registers target and selector as the one callback (replacing the previous
    // registration, also when the send then fails) and sends the action.
    template <class T>
    static void callaction_void_callback(int action, int tag, const std::string& argument, T* target,
                                         Selector<T> selector) {
        // Stays empty when target or selector is null; the request is still passed on, with an
        // empty function.
        CallbackFn fn;
        // The lambda captures the raw pointer and does not keep the target alive, so a target that
        // may be destroyed earlier must call unregisterCallback. Calling through T* needs no cast
        // back from eng::Object.
        if (target && selector) fn = [target, selector](int t, const std::string& v) { (target->*selector)(t, v); };
        // The target converts to eng::Object* here, so T must be a complete type derived from
        // eng::Object wherever this template is used.
        callactionVoidCallbackImpl(action, tag, argument, target, std::move(fn));
    }
    // For a handler that is not a member function of the target. The target still names the owner,
    // which is what unregisterCallback is given later.
    static void callaction_void_callback(int action, int tag, const std::string& argument, eng::Object* target,
                                         CallbackFn fn) {
        callactionVoidCallbackImpl(action, tag, argument, target, std::move(fn));
    }
    static std::string callaction_retstr(int action, const char* argument);
    static std::string callaction_retstr(int action, const std::string& argument) {
        // Just the pointer is passed on, without a length, so an argument with an embedded null
        // character ends there for the callee.
        return callaction_retstr(action, argument.c_str());
    }
    // A target that goes away calls this from its destructor; pending
    // callbacks for it are then dropped.
    static void unregisterCallback(eng::Object* target);
    static bool hasRegisteredCallback();

    // The game's side of the two host entry points (installed by start()).
    static void installHostReceiver();
    // Has the parameters of bridge::Receiver in the same order, so it can be installed as the
    // receiver without an adapter.
    static void onHostCallback(int tag, const std::string& value, int action);
    // Has the signature of bridge::Answerer, which runs on the querying thread, so whatever it
    // reads must be usable from threads other than the main one.
    static std::string onHostQuery(int action);

    // Host services (argument texts built exactly as the host expects).
    static void openURL(const char* url);
    static void sendEMail(const char* a, const char* b, const char* c, const char* d);
    template <class T>
    static void showMessageYesNo(const char* text, int tag, T* target, Selector<T> selector) {
        // The text is the whole argument of action 3, and a null text is sent as an empty one. The
        // tag lets one selector tell several questions apart.
        callaction_void_callback(3, tag, str(text), target, selector);
    }
    static void showMessage(const char* text);
    // JNICommon::shareByActivityView passes null for both of the last two texts.
    static void facebookUploadPhoto(const char* path, const char* b, const char* c);
    // The banner is shown with type '5', and JNICommon::getBannerHeight asks getAdsSize for the
    // same type; change both together or the height belongs to another advert.
    static void showAds(const char* name, char type, float x, float y, float w, float h, int alignment,
                        eng::Size size);
    static void hideAds();
    static void showMoreGameButton(float x, float y, float w, float h, const char* a, const char* b, int alignment,
                                   char c);
    static void hideMoreGameButton();
    static void updateMoreGameData(const char* a, bool flag, const char* b);
    static void checkRatingOnStartup(const char* a, int b, int c, bool flag);
    static void promptForRating(const char* a, int b, int c, bool flag);
    static void setMoreGameFolder(const char* folder);
    static void showMoreGameDialog(const char* a, const char* b);
    static void showAwardDialog(const char* a, const char* b);
    template <class T>
    static void showARCamera(int tag, const char* path, bool f1, bool f2, bool f3, bool f4, T* target,
                             Selector<T> selector, bool f5, const char* text) {
        // The path, flags and text travel inside the argument of action 30, while tag and target
        // stay outside it. In the parameter list f5 follows the selector, but here it directly
        // follows f4; since bools swap without a compiler error, keep both orders in mind when
        // editing.
        callaction_void_callback(30, tag, arCameraArgument(path, f1, f2, f3, f4, f5, text), target, selector);
    }
    // Not a template, so showARCamera builds its text in one place whatever the type of the
    // target.
    static std::string arCameraArgument(const char* path, bool f1, bool f2, bool f3, bool f4, bool f5,
                                        const char* text);
    // A call with one number, such as showChartboost(0) in JNICommon::showInterstitial, selects
    // this overload and not the counting one below.
    static void showChartboost(int location);
    // Pacing: counts the call; sends when the count reaches max(every, 1) unless forced.
    static void showChartboost(int every, bool force, bool force2, int location);
    static void showChartboostOnAppStartup(bool skip, bool force, bool force2, int every);
    static void showChartboostOnAppResume(bool force, bool force2, int every);
    static void showChartboostOnPlayButton(bool unused, bool force, bool force2, int every);
    static bool backPressed();
    static std::string getDeviceType();
    static bool isAdsVisible();
    static std::string getTemporaryFolderPath();
    static void prepareAdsFullScreen(const char* name);
    static void showAdsFullScreen();
    // A null-terminated list of texts after the name.
    static void umengEvent(const char* name, const char* value, ...);
    // The fixed parameter list needs no closing null, unlike umengEvent, where leaving it out
    // makes the reading of the arguments run past their end.
    static void umengEvent0(const char* name);
    static void umengEvent1(const char* name, const char* value);
    template <class T>
    static void talkingStartRecord(float a, float b, float c, bool flag, float d, int tag, T* target,
                                   Selector<T> selector) {
        // The numbers and the flag become one text, because an action carries a single argument.
        callaction_void_callback(45, tag, talkingRecordArgument(a, b, c, flag, d), target, selector);
    }
    static std::string talkingRecordArgument(float a, float b, float c, bool flag, float d);
    static void talkingStopRecord();
    template <class T>
    static void talkingStartPlayLast(float a, int tag, T* target, Selector<T> selector) {
        // One number is the whole argument, so formatFloat supplies it directly. Playback shares
        // the single registration with recording: starting it replaces a recording callback that
        // is still registered.
        callaction_void_callback(47, tag, formatFloat(a), target, selector);
    }
    static void talkingStopPlaying(bool flag);
    static void clearAllLocalNotifications();
    static void addLocalNotification(const char* text, float seconds, bool flag, const char* extra);
    static bool isAdsReallyVisible();
    static void showForParentDialog(const char* a, const char* b);
    static bool isNetworkAvailable();
    static std::string getPlatformStoreName();
    static bool isMoreGameEnabled();
    static void setMoreGameDialogClickCallbackEnabled(bool flag);
    static void setRateClickCallbackEnabled(bool flag);
    static void setChartboostParentControlEnabled();
    // The advert's size in design units ('{w,h}' pixels from the host).
    static eng::Size getAdsSize(char type);
    static std::string getNuvraChannel();
    static void showNuvraCrossInterstitial();
    static void setNuvraNativeAndroidVersion(int version);
    static bool isUseNewAndroidAdRule();

    // ===== text ===================================================
    static void split(const std::string& text, const std::string& delimiters, std::vector<std::string>& out);
    static void split(const char* text, const char* delimiters, std::vector<std::string>& out);
    // Changes text through the reference and answers a bool. The const char* overload leaves its
    // inputs alone and returns the result, so ignoring that return value loses the change.
    static bool replace(std::string& text, const std::string& from, const std::string& to);
    static std::string replace(const char* text, const char* from, const char* to);
    static void replaceAll(std::string& text, const std::string& from, const std::string& to);
    static bool startWith(const std::string& text, const std::string& prefix);
    static bool endWith(const std::string& text, const std::string& suffix);
    static bool equals(const std::string& a, const std::string& b);
    static void stringAddInt(std::string& text, int n, int width);
    static std::string stringAddInt(const char* text, int n, int width);
    static bool parsePositionCString(const char* text, float& x, float& y);
    static bool parsePositionString(const eng::String* text, float& x, float& y);
    // Returns the point alone, so a caller that must tell a bad text from a real position needs
    // one of the bool forms above.
    static eng::Vec2 parsePosition(const std::string& text);
    static eng::Color3B parseColorString(const std::string& text);
    static void parseIntString(const std::string& text, std::vector<int>& out);

    // ===== file names =====================================================
    static std::string createFileName(const char* prefix, int number, int width, const char* extension = nullptr);
    static std::string createFileNameSuffix(const char* prefix, int a, int b, int width);
    static std::vector<std::string> createFileList(const char* prefix, int count, int first, int width);
    static std::string removeFileSuffix(const std::string& name, const std::string& suffix);
    static std::string addFileSuffix(const std::string& name, const std::string& suffix, const std::string& extra);
    static std::string addFileSuffix(const std::string& name, const std::string& suffix, int extra);
    static std::string getFilePath(const std::string& path);
    static std::string getFileName(const std::string& path);
    static int getFileNameNo(const std::string& path);

    // ===== folders and files ================================================
    static std::string getWritableFolderPath(const char* sub = nullptr);
    static std::string getCachesFolderPath(const char* sub = nullptr);
    static bool fileExists(const std::string& path);
    // Answers an int where fileExists and copyFile answer a bool, so do not use it as a condition
    // in the same way without checking its meaning.
    static int deleteFile(const std::string& path);
    static bool copyFile(const std::string& from, const std::string& to);
    // order 1 ascending, 2 descending, 0 as listed.
    static void getFolderFiles(const std::string& folder, std::vector<std::string>& out, const std::string& suffix,
                               int order);
    static std::string getSystemYMDHMS();
    static std::string getSystemYMD();
    // Needs 64 bits: a signed 32-bit count of milliseconds overflows after about 25 days.
    static int64_t millisecond();

    // ===== containers ======================================================
    // Pointers into the texts of `list` (valid while the list is unchanged).
    static void vectorToArray(const std::vector<std::string>& list, std::vector<const char*>& array);
    // The strings own their characters, so the list stays usable after the array's texts are gone,
    // which is not so for vectorToArray. The count is needed because a bare pointer carries no
    // length.
    static void arrayToVector(const char* const* array, int count, std::vector<std::string>& list);
    static void vectorCopy(const std::vector<std::string>& from, std::vector<std::string>& to, bool append);
    static void ccpAdd(eng::Vec2& a, eng::Vec2 b);

    // ===== numbers and geometry =================================================
    static void randomize();
    static int randomInt(int n);
    static float radianToDegree(float r);
    static float degreeToRadian(float d);
    static float twoPointRadian(eng::Vec2 p1, eng::Vec2 p2);
    static float twoPointRadianNormal(eng::Vec2 p1, eng::Vec2 p2);
    static float subDegree(float a, float b);
    static eng::Rect zoomRect(const eng::Rect& rect, float f);
    static eng::Rect calculateAABBInWorld(eng::Node* node);
    static eng::Rect combineAABBInWorld(const eng::Rect& rect, eng::Node* node);
    // A null-terminated list of nodes.
    static eng::Rect combineAABBInWorld(eng::Node* first, ...);
    static void setNodeAnchorPoint(eng::Node* node, eng::Vec2 anchor);
    static bool isVisibleInParent(eng::Node* node);
    // The alignment is a ZKAlignment value passed as an int, with 0 being ZKAlignmentDefault. The
    // width and height conversions below take none, as a length is not measured from an edge.
    static int design2RuntimeX(float x, int alignment = 0);
    static int design2RuntimeY(float y, int alignment = 0);
    static int design2RuntimeW(float w);
    static int design2RuntimeH(float h);
    // Gives a float, while design2RuntimeW gives whole pixels, so going to pixels and back need
    // not return the exact starting width.
    static float runtime2DesignW(float w);
    static float runtime2DesignH(float h);

    // ===== scenes ==================================================================
    static void showScene(eng::Scene* scene, float fade);
    // Replaces the running scene with a ready transition scene.
    static void showScene(eng::Scene* transition);

    // ===== screenshots ===========================================================
    static bool s_isCaptureScreen;
    static eng::Texture* captureScreen(eng::Node* node, eng::Rect rect, bool fullResolution);
    static eng::Texture* captureScreen(eng::Node* node, bool fullResolution);
    static eng::Texture* captureScreenFromRender(eng::RenderTexture* renderTexture);
    static eng::Texture* captureScreenFromFile(const std::string& path);
    // This getter and the next return raw pointers that hold no reference for the caller; keep a
    // reference of your own if the picture must outlast releaseLastScreenShot.
    static eng::Texture* getLastScreenShotTexture();
    static eng::Image* getLastScreenShotImage();
    static void releaseLastScreenShot();
    static bool saveLastScreenShot(const std::string& path, bool asJpeg, bool unblend);
    static std::string saveLastScreenShot(bool asJpeg, bool unblend);
    // The saved path, or "" when nothing was saved.
    static std::string saveLastScreenShotToSystemAlbum(const char* prefix, bool asJpeg, bool unblend);
    // A copy with the premultiplied alpha undone: min(255, v × 255 / a), 0 where a is 0.
    static eng::Retained<eng::Image> unblendAlphaCopy(const eng::Image* image);

    // ===== plist actions ===========================================================
    static eng::Array* readBezierActionPlist(const std::string& file, float segmentDuration, bool closed);

    // ===== click throttle ============================================================
    static bool canClick(const std::string& key, int intervalMs);
    // Without a key the call says nothing about which button was pressed; use the keyed form where
    // buttons must be throttled separately.
    static bool canClick(int intervalMs);

    // ===== audio (one source with KVUtils) ===========================================
    static void setVolume0ToMute(bool volume0);
    static bool getIsBGMusicMute();
    static void setIsBGMusicMute(bool mute);
    static void playBackgroundMusic(const char* file);
    static void stopBackgroundMusic();
    static void setBackgroundMusicVolume(float volume);
    static float getBackgroundMusicVolume();
    static void pauseMusic();
    static void resumeMusic();
    static void pauseBackgroundMusic();
    static void resumeBackgroundMusic();
    static void releaseEffect(const char* file);
    static bool getIsEffectMute();
    static void setIsEffectMute(bool mute);
    static int playEffectForceByIndex(int index, bool loop = false);
    static int playEffectByIndex(int index, bool loop = false);
    static int getEffectIndexByKey(const char* key);
    static int playEffect(const char* key, bool loop = false);
    static int playEffectForce(const char* key, bool loop = false);
    static void stopEffect(int id);
    static void stopAllEffect();
    static void addEffect(const char* key, const char* file);
    static void addEffectOnce(const char* key, const char* file);
    static void clearEffect();

    // Forgets the process state of the utility layer (tests, a new process).
    static void resetState();

    // Building a std::string from a null pointer is undefined behaviour, so null becomes an empty
    // string. Afterwards the two can no longer be told apart.
    static std::string str(const char* s) { return s ? std::string(s) : std::string(); }
    // Its result is sent to the host as the argument of action 47, so a change of number format
    // here changes what the host has to read.
    static std::string formatFloat(float f);

private:
    // The common end of the callback forms above: the function arrives with its target type erased
    // and the target as an eng::Object*. fn is taken by value so that callers can move it in.
    static void callactionVoidCallbackImpl(int action, int tag, const std::string& argument, eng::Object* target,
                                           CallbackFn fn);
    // The registration number says which registration a delivery belongs to; the tag cannot, since
    // two registrations may use the same one.
    static void deliverPending(int tag, const std::string& value, uint64_t registration);
    // Takes the parameters of checkRatingOnStartup and promptForRating with the action number in
    // front.
    static void rating(int action, const char* a, int b, int c, bool flag);
};
