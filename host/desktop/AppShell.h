#pragma once
// The desktop stand-in for the phone's app shell: it answers every numbered
// bridge action, shows what a phone would show (banner, full-screen advert,
// dialogs, toasts), keeps touches from the game while a modal surface is up,
// and logs every call on one line ("AppShell: #12 showAds(...) -> ...").
//
// All geometry is in frame pixels with y down (as windows report touches).
// Main thread only; the answers that a phone gives from its own threads
// (dialog buttons, the camera) go out through a CallbackSender.
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/Types.h"
#include "desktop/Callbacks.h"
#include "platform/HostBridge.h"

namespace host {

// The pictures folder the shell copies shared and saved pictures into:
// $XDG_PICTURES_DIR, else the XDG user-dirs file's entry, else ~/Pictures;
// then a folder named after the game.
std::string defaultAlbumFolder(const std::string& gameName);

class AppShell : public game::HostBridge {
public:
    static constexpr double kToastSeconds = 2.5;
    // Dialog answers and the camera's picture come from the timer thread after these delays.
    static constexpr double kButtonAnswerDelay = 0.05;
    static constexpr double kCameraDelay = 0.4;
    // After the window is closed the game gets this long to end on the exit callback.
    static constexpr double kCloseGraceSeconds = 2.0;

    // How the shell answers requests for a full-screen advert. A phone's shell
    // paces them; the stand-in does the same unless told otherwise.
    enum class AdvertPacing {
        Paced,  // at most one per kAdvertIntervalSeconds (the default)
        Off,    // never shown (--no-adverts)
        Every,  // every request is shown (--every-advert, for trying the bridge)
    };
    static constexpr double kAdvertIntervalSeconds = 60.0;

    struct Config {
        std::string writableFolder;  // the game's writable folder (ends with "/")
        std::string assetRoot;       // the asset pack (action 28 lists its folders)
        std::string albumFolder;     // shared and saved pictures go here
        AdvertPacing adverts = AdvertPacing::Paced;
    };
    AppShell(Config config, CallbackSender& sender);

    // --- HostBridge -----------------------------------------------------------
    void actionVoid(int action, const std::string& argument) override;
    void actionVoidCallback(int action, int tag, const std::string& argument) override;
    std::string actionString(int action, const std::string& argument) override;
    std::string shotTempPath() override;

    // --- the host program -------------------------------------------------------
    void setFrameSize(int width, int height);
    eng::Size frameSize() const { return eng::Size(float(width_), float(height_)); }
    // The host's clock in seconds: toasts expire, a closed window forces the end.
    void tick(double now);

    enum class TouchKind { Down, Move, Up, Cancel };
    // True when the shell takes the touch (the game must not see it).
    bool touch(TouchKind kind, int id, eng::Vec2 pixel);
    // True when the shell takes the Back key (it closes the top modal surface).
    bool back();
    // Called for every touch the game holds when a modal surface appears.
    void setGameTouchCanceller(std::function<void(int id, eng::Vec2 pixel)> fn) { cancelGameTouch_ = std::move(fn); }
    // The last screenshot: the camera's picture when there is one.
    void setLastScreenshot(const std::string& path) { lastScreenshot_ = path; }
    // The window's close button: the exit is confirmed as if the player said Yes;
    // a second close, or a game that has not ended after the grace time, quits.
    void windowClosed();
    // Told the album copy of every shared picture (the web host offers it as a download).
    void setShareListener(std::function<void(const std::string& path)> fn) { shareListener_ = std::move(fn); }
    // A toast of the host's own (screenshots).
    void showToast(const std::string& text);

    // --- what is shown (drawing and tests) ---------------------------------------
    struct Modal {
        enum class Kind { Interstitial, Exit, YesNo };
        Kind kind;
        std::string text;
        int tag = 0;
    };
    bool bannerShown() const { return banner_; }
    bool interstitialShown() const;
    const std::vector<Modal>& modals() const { return modals_; }
    bool modalShown() const { return !modals_.empty(); }
    // The toast on screen now ("" when none).
    std::string toast() const;
    // Changes whenever something drawn changes.
    unsigned revision() const { return revision_; }

    // Layout, pixels, y down.
    float unit() const;  // the system style's unit: the shorter frame side / 400
    eng::Size bannerSize() const;
    eng::Rect bannerRect() const;
    eng::Rect closeButtonRect() const;
    eng::Rect dialogRect() const;
    eng::Rect yesButtonRect() const;
    eng::Rect noButtonRect() const;

    const std::string& albumFolder() const { return config_.albumFolder; }
    std::string temporaryFolder() const;
    // The device facts and folder answers (for the string-returning call).
    // `known` tells whether the action is a query at all.
    std::string answer(int action, const std::string& argument, bool* known);
    // The wrapper name of an action for the log ("showAds"), "?" when unknown.
    static const char* actionName(int action);

private:
    std::string handle(int action, int tag, const std::string& argument);
    void logCall(int action, const std::string& argument, const std::string& result, int tag);
    void openModal(Modal m);
    void closeTopModal();
    void cancelGameTouches();
    void changed() { ++revision_; }
    std::string share(const std::string& argument);
    std::string fullScreenAdvert();
    std::string camera(int tag);
    std::string listAssetFolder(const std::string& argument);
    std::string uniqueAlbumName(const std::string& stem, const std::string& ext) const;

    Config config_;
    CallbackSender& sender_;
    int width_ = 768, height_ = 1152;
    double now_ = 0;
    double lastAdvertAt_ = -1;  // host clock of the last full-screen advert shown, -1: none yet
    bool banner_ = false;
    std::vector<Modal> modals_;
    struct Toast {
        std::string text;
        double shownAt = -1;
    };
    std::deque<Toast> toasts_;
    unsigned revision_ = 1;
    // Touches the game holds (id -> last pixel) and touches the shell took.
    std::map<int, eng::Vec2> gameTouches_;
    std::map<int, int> shellTouches_;  // id -> the button pressed at down (see Button)
    std::function<void(int, eng::Vec2)> cancelGameTouch_;
    std::function<void(const std::string&)> shareListener_;
    std::string lastScreenshot_;
    bool closeRequested_ = false;
    double closeAt_ = -1;
};

}  // namespace host
