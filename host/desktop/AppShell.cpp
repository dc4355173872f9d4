/*
 * Carries out numbered bridge actions on a desktop. String calls try answer() first and fall back
 * to handle(); void calls go straight to handle(), which changes the banner, the modal stack or
 * the toast queue, or copies a picture. Answers the game gets later leave through the
 * CallbackSender with a delay. The host feeds in the rest: tick() sets now_, the clock behind
 * toast times, advert pacing and the grace time after a window close, while touch() and back() act
 * on the topmost modal. Changes to what is drawn go through changed(), so revision() tells when to
 * redraw.
 */
#include "desktop/AppShell.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>

#include "core/Clock.h"
#include "core/Director.h"
#include "core/Log.h"
#include "render/Image.h"
#include "services/Files.h"

namespace host {
namespace {

const char* const kTag = "AppShell";
// Calls without a callback tag log none.
const int kNoTag = -1000000;

// Which button a touch went down on.
enum Button { kNone = 0, kYes, kNo, kClose, kBanner, kModalBackground };

// The plain fixed answers of the device-fact queries.
struct Fact {
    int action;
    const char* answer;
};
// answer() searches this table before its own switch, so a row here wins over a case with the same
// number there.
const Fact kFacts[] = {
    {32, "0"},        // backPressed: the shell does not handle Back itself
    {33, "phone"},    // getDeviceType
    {64, "Y"},        // isNetworkAvailable
    {78, "desktop"},  // getPlatformStoreName
    {79, "0"},        // isMoreGameEnabled: no more-games service here
    {126, "desktop"}, // getNuvraChannel
    {136, "Y"},       // setNuvraNativeAndroidVersion: the new interface is spoken
};

// Starts with one empty piece and opens another at each bar, so empty pieces are kept and the
// result is never empty: "c|path|b" gives three pieces, "a|" gives "a" and "", and "" gives one
// empty piece.
std::vector<std::string> splitBar(const std::string& s) {
    std::vector<std::string> out(1);
    for (char c : s) {
        if (c == '|') out.emplace_back();
        else out.back() += c;
    }
    return out;
}

// stat follows symbolic links, so a link to a file counts; a folder or a missing path answers
// false.
bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The size test comes first because the unsigned subtraction would wrap for a suffix longer than
// the text. An empty suffix matches everything, which listAssetFolder uses when no suffix is
// given.
bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// An empty folder stays empty: adding the slash would turn a relative path into one at the file
// system's root.
std::string withSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// Text for a log line: quoted, control characters escaped, long texts cut.
// (Not "quoted": with libc++ that name also finds std::quoted by argument lookup.)
std::string logQuoted(const std::string& s) {
    std::string out = "\"";
    size_t n = 0;
    // Read as unsigned, so bytes of 0x80 and above in UTF-8 text do not turn negative and pass for
    // control characters below.
    for (unsigned char c : s) {
        if (++n > 300) {
            out += "...";
            break;
        }
        // An escaped newline keeps each call on a single log line.
        if (c == '\n') out += "\\n";
        else if (c == '"') out += "\\\"";
        else if (c < 0x20) out += '?';
        else out += char(c);
    }
    return out + "\"";
}

// The user-dirs file's picture folder ("$HOME/Pictures" form), or "".
std::string userDirsPictures(const std::string& home) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative or empty XDG_CONFIG_HOME is ignored in favour of ~/.config.
    std::string file = (config && *config == '/') ? std::string(config) : home + "/.config";
    std::ifstream in(file + "/user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_PICTURES_DIR=\"";
        // The key ends in a quote itself, so a line holding only the key would pass the
        // closing-quote test; the size test asks for at least one more character.
        if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
        std::string v = line.substr(key.size(), line.size() - key.size() - 1);
        // Cuts the five characters of "$HOME": with home "/home/x", "$HOME/Pictures" becomes
        // "/home/x/Pictures". If home is the fallback ".", the result is relative and the next
        // test passes it over.
        if (v.rfind("$HOME", 0) == 0) v = home + v.substr(5);
        if (!v.empty() && v[0] == '/') return v;
    }
    return std::string();
}

}  // namespace

// Only builds the path. The folder is created later, when action 5 asks for it or a picture is
// shared, and the result has no trailing slash, so code that appends a file name uses withSlash
// first.
std::string defaultAlbumFolder(const std::string& gameName) {
    const char* home = std::getenv("HOME");
    std::string h = (home && *home) ? home : ".";
    const char* xdg = std::getenv("XDG_PICTURES_DIR");
    std::string pictures;
    if (xdg && *xdg == '/') pictures = xdg;
    if (pictures.empty()) pictures = userDirsPictures(h);
    if (pictures.empty()) pictures = h + "/Pictures";
    return withSlash(pictures) + gameName;
}

// The sender is kept by reference, so it must outlive the shell.
AppShell::AppShell(Config config, CallbackSender& sender) : config_(std::move(config)), sender_(sender) {
    // temporaryFolder() appends "tmp" directly and relies on this slash.
    config_.writableFolder = withSlash(config_.writableFolder);
}

// Serves the log only: a name here does not mean that the action does anything, and several of
// these end as "ignored" in handle().
const char* AppShell::actionName(int action) {
    switch (action) {
        case 1: return "openURL";
        case 2: return "sendEMail";
        case 3: return "showMessageYesNo";
        case 5: return "albumFolder";
        case 7: return "showMessage";
        case 8: return "facebookUploadPhoto";
        case 12: return "showAds";
        case 13: return "hideAds";
        case 16: return "exitAppConfirm";
        case 17: return "albumSaved";
        case 19: return "showMoreGameButton";
        case 20: return "hideMoreGameButton";
        case 21: return "updateMoreGameData";
        case 22: return "checkRatingOnStartup";
        case 23: return "promptForRating";
        case 24: return "setMoreGameFolder";
        case 25: return "showMoreGameDialog";
        case 28: return "getFolderFiles";
        case 29: return "showAwardDialog";
        case 30: return "showARCamera";
        case 31: return "showChartboost";
        case 32: return "backPressed";
        case 33: return "getDeviceType";
        case 34: return "albumRefresh";
        case 36: return "isAdsVisible";
        case 40: return "getTemporaryFolderPath";
        case 41: return "prepareAdsFullScreen";
        case 42: return "showAdsFullScreen";
        case 43: return "umengEvent";
        case 45: return "talkingStartRecord";
        case 46: return "talkingStopRecord";
        case 47: return "talkingStartPlayLast";
        case 48: return "talkingStopPlaying";
        case 49: return "clearAllLocalNotifications";
        case 50: return "addLocalNotification";
        case 57: return "isAdsReallyVisible";
        case 63: return "showForParentDialog";
        case 64: return "isNetworkAvailable";
        case 78: return "getPlatformStoreName";
        case 79: return "isMoreGameEnabled";
        case 83: return "setMoreGameDialogClickCallbackEnabled";
        case 86: return "setRateClickCallbackEnabled";
        case 97: return "setChartboostParentControlEnabled";
        case 102: return "getAdsSize";
        case 126: return "getNuvraChannel";
        case 135: return "showNuvraCrossInterstitial";
        case 136: return "setNuvraNativeAndroidVersion";
        default: return "?";
    }
}

// The result is an argument, so the action has already run by now: lines logged while it ran stand
// above this one.
void AppShell::logCall(int action, const std::string& argument, const std::string& result, int tag) {
    if (tag != kNoTag)
        eng::log::tagged(eng::log::Level::Info, kTag, "#%d %s(%s) tag %d -> %s", action, actionName(action),
                         logQuoted(argument).c_str(), tag, result.c_str());
    else
        eng::log::tagged(eng::log::Level::Info, kTag, "#%d %s(%s) -> %s", action, actionName(action),
                         logQuoted(argument).c_str(), result.c_str());
}

// The -1 becomes the tag of whatever the action starts, so a yes/no dialog or camera request sent
// this way is answered later with tag -1.
void AppShell::actionVoid(int action, const std::string& argument) {
    logCall(action, argument, handle(action, -1, argument), kNoTag);
}

void AppShell::actionVoidCallback(int action, int tag, const std::string& argument) {
    logCall(action, argument, handle(action, tag, argument), tag);
}

// Queries return their answer. With action 12, for example, answer() reports it as unknown,
// handle() shows the banner and the caller gets an empty string.
std::string AppShell::actionString(int action, const std::string& argument) {
    bool known = false;
    std::string a = answer(action, argument, &known);
    if (!known) {
        // An action sent through the answering call still does what it does.
        std::string result = handle(action, -1, argument);
        logCall(action, argument, result + ", answer \"\"", kNoTag);
        return std::string();
    }
    logCall(action, argument, logQuoted(a), kNoTag);
    return a;
}

// The name is the same on each call, so a new shot replaces the last one; the folder is made first
// so that the caller can write at once.
std::string AppShell::shotTempPath() {
    std::string folder = temporaryFolder();
    eng::Files::makeFolder(folder);
    std::string path = withSlash(folder) + "shot_temp.png";
    eng::log::tagged(eng::log::Level::Info, kTag, "getShotTempPath() -> %s", logQuoted(path).c_str());
    return path;
}

std::string AppShell::temporaryFolder() const { return config_.writableFolder + "tmp"; }

std::string AppShell::answer(int action, const std::string& argument, bool* known) {
    *known = true;
    // known was set to true above, and only the default case below clears it, so both exits by way
    // of a found answer count as a query.
    for (const Fact& f : kFacts)
        if (f.action == action) return f.answer;
    switch (action) {
        case 36:
        case 57: return banner_ ? "Y" : "N";
        // Asking for the path also creates the folder, so the game can write into it straight
        // away; action 5 does the same for the album.
        case 40: {
            std::string folder = temporaryFolder();
            eng::Files::makeFolder(folder);
            return folder;
        }
        case 5: {
            eng::Files::makeFolder(config_.albumFolder);
            return config_.albumFolder;
        }
        case 28: return listAssetFolder(argument);
        case 102: {
            // Only the banner has a size; other advert kinds have none here.
            if (argument.size() != 1 || argument[0] != '5') return "{0,0}";
            eng::Size s = bannerSize();
            char buf[64];
            // The casts drop fractions. In the starting 768 x 1152 frame the unit is 1.92, so the
            // banner is 50 * 1.92 = 96 pixels tall and the answer is "{768,96}".
            std::snprintf(buf, sizeof buf, "{%d,%d}", int(s.width), int(s.height));
            return buf;
        }
        default: *known = false; return std::string();
    }
}

std::string AppShell::listAssetFolder(const std::string& argument) {
    // folder|suffix; the folder lies inside the asset pack.
    size_t bar = argument.find('|');
    // Without a bar, find gives npos and substr takes the whole argument as the folder.
    // "images/|.png" gives folder "images" and suffix ".png".
    std::string folder = argument.substr(0, bar);
    std::string suffix = bar == std::string::npos ? std::string() : argument.substr(bar + 1);
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    // ".." or a leading slash could lead out of the asset root. The test is purely textual, so a
    // name such as "a..b" is refused as well.
    if (folder.find("..") != std::string::npos || (!folder.empty() && folder[0] == '/')) {
        eng::log::tagged(eng::log::Level::Warn, kTag, "asset listing refused for %s", logQuoted(folder).c_str());
        return std::string();
    }
    std::string path = withSlash(config_.assetRoot) + folder;
    std::string out;
    struct stat st;
    // A missing folder gives the same empty answer as a folder without matches.
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return out;
    for (const std::string& name : eng::Files::listFolder(path)) {
        if (name.empty() || name[0] == '.' || !endsWith(name, suffix)) continue;
        if (!isRegularFile(path + "/" + name)) continue;
        // Each name is followed by a bar, the last one too: "a.png|b.png|".
        out += name + "|";
    }
    return out;
}

// The returned text goes only into the log line; the game never receives it. Anything the game
// must learn goes out through sender_.
std::string AppShell::handle(int action, int tag, const std::string& argument) {
    switch (action) {
        case 12:
            // A repeated request returns before changed(), so it causes no redraw.
            if (banner_) return "banner already shown";
            banner_ = true;
            changed();
            return "banner shown";
        case 13:
            if (!banner_) return "no banner";
            banner_ = false;
            changed();
            return "banner hidden";
        case 31:
        case 42:
        case 135: return fullScreenAdvert();
        case 16:
            // Searches the whole stack, because an advert or another dialog may lie on top of the
            // open exit dialog.
            for (const Modal& m : modals_)
                if (m.kind == Modal::Kind::Exit) return "exit dialog already shown";
            openModal({Modal::Kind::Exit, "Leave the game?", 0});
            return "exit dialog shown";
        case 3:
            // Yes/no dialogs may stack; each keeps its own tag, so its answer reaches the request
            // that opened it.
            openModal({Modal::Kind::YesNo, argument, tag});
            return "dialog shown";
        case 7:
            showToast(argument);
            return "toast";
        case 1:
            showToast("Would open " + argument);
            return "not opened on the desktop";
        case 2:
            showToast("Mail: " + argument);
            return "no mail client on the desktop";
        case 8: return share(argument);
        case 17:
            if (argument.empty() || !isRegularFile(argument)) {
                eng::log::tagged(eng::log::Level::Warn, kTag, "album save reported for a missing file %s",
                                 logQuoted(argument).c_str());
                return "no such file";
            }
            showToast("Saved to " + argument);
            return "saved in the album";
        case 30: return camera(tag);
        default: break;
    }
    bool known = false;
    // The query is really run, so actions 5 and 40 still create their folders here although the
    // answer is dropped.
    std::string a = answer(action, argument, &known);
    if (known) return "query sent as an action; answer " + logQuoted(a) + " dropped";
    return "ignored";
}

// Tries the plain name, then "-2", "-3" and so on, so two shares within one second get separate
// files. The bound ends the search at "-9999".
std::string AppShell::uniqueAlbumName(const std::string& stem, const std::string& ext) const {
    std::string base = withSlash(config_.albumFolder) + stem;
    std::string path = base + ext;
    for (int n = 2; isRegularFile(path) && n < 10000; ++n) path = base + "-" + std::to_string(n) + ext;
    return path;
}

std::string AppShell::share(const std::string& argument) {
    // c|path|b
    std::vector<std::string> parts = splitBar(argument);
    // Only the middle field is used. With fewer than two fields the path is empty and takes the
    // "no picture" way out.
    std::string from = parts.size() >= 2 ? parts[1] : std::string();
    if (from.empty() || !isRegularFile(from)) {
        showToast("Nothing to share");
        eng::log::tagged(eng::log::Level::Warn, kTag, "share: no picture at %s", logQuoted(from).c_str());
        return "no picture";
    }
    eng::Files::makeFolder(config_.albumFolder);
    std::tm t = eng::clock::localTime();
    char stamp[32];
    // The formatted stamp takes 22 characters plus the terminator, which fits the buffer.
    std::strftime(stamp, sizeof stamp, "shared-%Y%m%d-%H%M%S", &t);
    std::string ext = endsWith(from, ".jpg") ? ".jpg" : ".png";
    std::string to = uniqueAlbumName(stamp, ext);
    if (!eng::Files::copy(from, to)) {
        showToast("Sharing failed");
        return "copy failed";
    }
    showToast("Shared: copied to " + to);
    // Called only after a successful copy, with the final album path, which may carry a number
    // suffix.
    if (shareListener_) shareListener_(to);
    return "copied to " + logQuoted(to);
}

std::string AppShell::camera(int tag) {
    // The last screenshot is used only if its file still exists, since it may have been removed
    // after it was reported.
    std::string picture = lastScreenshot_;
    if (picture.empty() || !isRegularFile(picture)) {
        // A placeholder photo: a soft two-colour gradient with a round "lens".
        picture = withSlash(temporaryFolder()) + "camera.png";
        eng::Files::makeFolder(temporaryFolder());
        eng::Retained<eng::Image> img = eng::Retained<eng::Image>::adopt(new eng::Image());
        const int w = 480, h = 640;
        if (img->init(w, h)) {
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    // f runs from 0 in the top row to just under 1 in the bottom row, so red
                    // climbs from 150 to about 239 while blue falls from 220 to about 180.
                    float f = float(y) / float(h);
                    float dx = float(x - w / 2), dy = float(y - h / 2);
                    // Compares squared distances to avoid a root: the lens has a radius of 120
                    // around the pixel (240, 320).
                    bool lens = dx * dx + dy * dy < 120.0f * 120.0f;
                    uint8_t r = uint8_t(lens ? 250 : 150 + 90 * f), g = uint8_t(lens ? 250 : 170 + 40 * f),
                            b = uint8_t(lens ? 255 : 220 - 40 * f);
                    img->setPixel(x, y, eng::Color4B(r, g, b, 255));
                }
            }
            img->setHasAlpha(false);
        }
        if (!img->save(picture, true)) {
            eng::log::tagged(eng::log::Level::Warn, kTag, "camera: cannot write the placeholder %s", picture.c_str());
            // Returns before the send, so no callback follows when the placeholder cannot be
            // written.
            return "no picture";
        }
    }
    sender_.send(tag, picture, 30, kCameraDelay);
    return "picture " + logQuoted(picture) + " answered from the timer thread";
}

void AppShell::setFrameSize(int width, int height) {
    // A zero or negative size keeps the previous one, because unit() and with it the whole layout
    // derive from the frame size.
    if (width <= 0 || height <= 0) return;
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    changed();
}

void AppShell::tick(double now) {
    now_ = now;
    // Only the front toast is timed. Two toasts requested at 10.0: the first leaves at 12.5, the
    // loop goes round again and starts the second at 12.5, and that one leaves at 15.0.
    while (!toasts_.empty()) {
        Toast& t = toasts_.front();
        if (t.shownAt < 0) {
            t.shownAt = now;
            changed();
            break;
        }
        if (now - t.shownAt < kToastSeconds) break;
        toasts_.pop_front();
        changed();
    }
    // The quitRequested() test keeps the warning and the quit from repeating on each later tick.
    if (closeRequested_ && now - closeAt_ >= kCloseGraceSeconds && !eng::Director::instance().quitRequested()) {
        eng::log::tagged(eng::log::Level::Warn, kTag, "the game did not end on the exit callback; closing");
        eng::Director::instance().quit();
    }
}

void AppShell::showToast(const std::string& text) {
    toasts_.push_back({text, -1});
    // A lone toast starts at once, timed from the last tick. Others keep shownAt at -1 until they
    // reach the front, so waiting costs them no screen time.
    if (toasts_.size() == 1) {
        toasts_.front().shownAt = now_;
        changed();
    }
}

std::string AppShell::toast() const {
    if (toasts_.empty() || toasts_.front().shownAt < 0) return std::string();
    return toasts_.front().text;
}

std::string AppShell::fullScreenAdvert() {
    // Checked before the pacing, so even AdvertPacing::Every never stacks two adverts.
    if (interstitialShown()) return "advert already shown";
    switch (config_.adverts) {
        case AdvertPacing::Off: return "adverts are off";
        case AdvertPacing::Paced:
            // The -1 of "none yet" lets the first request through. After an advert at 100, a
            // request at 130 is skipped and one at 160 is shown, as 60 is no longer below the
            // interval.
            if (lastAdvertAt_ >= 0 && now_ - lastAdvertAt_ < kAdvertIntervalSeconds) {
                char buf[64];
                std::snprintf(buf, sizeof buf, "skipped, the last advert was %.0f s ago", now_ - lastAdvertAt_);
                return buf;
            }
            break;
        case AdvertPacing::Every: break;
    }
    // Set only when an advert is really shown, so skipped requests do not lengthen the wait.
    lastAdvertAt_ = now_;
    openModal({Modal::Kind::Interstitial, "advert", 0});
    return "full-screen advert shown";
}

bool AppShell::interstitialShown() const {
    for (const Modal& m : modals_)
        if (m.kind == Modal::Kind::Interstitial) return true;
    return false;
}

void AppShell::openModal(Modal m) {
    // Pushed before the touches are cancelled, so a canceller that asks modalShown() already gets
    // true.
    modals_.push_back(std::move(m));
    cancelGameTouches();
    changed();
}

void AppShell::closeTopModal() {
    if (modals_.empty()) return;
    // This destroys the entry; callers that still need its kind or tag copy it beforehand, as
    // touch() and back() do.
    modals_.pop_back();
    changed();
}

// The canceller must not call touch() from inside, because that could change the map while it is
// being walked.
void AppShell::cancelGameTouches() {
    // The surface now on top takes the screen: the game's touches end as cancelled.
    for (const auto& t : gameTouches_)
        if (cancelGameTouch_) cancelGameTouch_(t.first, t.second);
    // Once forgotten here, a cancelled finger matches neither map, so touch() swallows its later
    // moves and its lift.
    gameTouches_.clear();
}

void AppShell::windowClosed() {
    if (closeRequested_) {
        eng::log::tagged(eng::log::Level::Info, kTag, "window closed again: quitting");
        eng::Director::instance().quit();
        return;
    }
    // Set before the callback below, which runs directly in this call rather than through the
    // sender. From here on, a second close quits at once and tick() counts the grace time.
    closeRequested_ = true;
    closeAt_ = now_;
    eng::log::tagged(eng::log::Level::Info, kTag, "window closed: exit confirmed (host callback action 16)");
    game::bridge::hostCallback(0, "1", 16);
}

// For 768 x 1152 this is 768 / 400 = 1.92 pixels.
float AppShell::unit() const { return float(std::min(width_, height_)) / 400.0f; }

eng::Size AppShell::bannerSize() const {
    // A full-width banner 50 units tall.
    return eng::Size(float(width_), std::round(50.0f * unit()));
}

eng::Rect AppShell::bannerRect() const {
    eng::Size s = bannerSize();
    return eng::Rect(0, 0, s.width, s.height);
}

eng::Rect AppShell::closeButtonRect() const {
    // A square of 40 units, 12 units from the top and right edges. At a width of 768 it is 76.8
    // pixels wide and starts at x = 768 - 76.8 - 23.04 = 668.16.
    float u = unit(), s = 40 * u;
    return eng::Rect(float(width_) - s - 12 * u, 12 * u, s, s);
}

eng::Rect AppShell::dialogRect() const {
    float u = unit();
    // At 768 x 1152 the width is the smaller of 691.2 and 614.4, so the dialog is 614.4 x 307.2
    // pixels with its corner at (76.8, 422.4).
    float w = std::min(float(width_) - 40 * u, 320 * u), h = 160 * u;
    return eng::Rect((float(width_) - w) / 2, (float(height_) - h) / 2, w, h);
}

eng::Rect AppShell::noButtonRect() const {
    eng::Rect d = dialogRect();
    // The 36 units are two side margins and the gap between the buttons, 12 each. A 320-unit
    // dialog leaves (320 - 36) / 2 = 142 units per button: 12 + 142 + 12 + 142 + 12 = 320.
    float u = unit(), w = (d.size.width - 36 * u) / 2, h = 44 * u;
    return eng::Rect(d.origin.x + 12 * u, d.maxY() - 12 * u - h, w, h);
}

eng::Rect AppShell::yesButtonRect() const {
    // Derived from the No button, so the two keep the same size and row and cannot overlap.
    eng::Rect n = noButtonRect();
    float u = unit();
    return eng::Rect(n.maxX() + 12 * u, n.origin.y, n.size.width, n.size.height);
}

// Whoever takes a finger's Down keeps that finger until it lifts or is cancelled, even if a modal
// closes or the banner disappears meanwhile. The id is therefore looked up in shellTouches_ first,
// then in gameTouches_.
bool AppShell::touch(TouchKind kind, int id, eng::Vec2 p) {
    if (kind == TouchKind::Down) {
        if (!modals_.empty()) {
            const Modal& top = modals_.back();
            // A touch outside the buttons is still taken, so nothing under a modal reacts to it.
            int b = kModalBackground;
            if (top.kind == Modal::Kind::Interstitial) {
                if (closeButtonRect().contains(p)) b = kClose;
            } else if (yesButtonRect().contains(p)) {
                b = kYes;
            } else if (noButtonRect().contains(p)) {
                b = kNo;
            }
            shellTouches_[id] = b;
            return true;
        }
        // Reached only without a modal, so a banner beneath a dialog cannot be tapped.
        if (banner_ && bannerRect().contains(p)) {
            shellTouches_[id] = kBanner;
            return true;
        }
        // The position is remembered because cancelGameTouches() must report one when a modal
        // appears.
        gameTouches_[id] = p;
        return false;
    }
    auto own = shellTouches_.find(id);
    if (own != shellTouches_.end()) {
        // Copied out because the next line erases the entry it comes from.
        int pressed = own->second;
        if (kind == TouchKind::Up || kind == TouchKind::Cancel) shellTouches_.erase(own);
        // Moves are swallowed, and a cancelled touch never presses a button.
        if (kind != TouchKind::Up) return true;
        // A button acts when the finger lifts over the button it went down on.
        if (!modals_.empty()) {
            // A copy, since closeTopModal() destroys the original before the tag is used. The top
            // modal may have changed since the Down, so each branch below checks its kind again.
            Modal top = modals_.back();
            if (pressed == kClose && top.kind == Modal::Kind::Interstitial && closeButtonRect().contains(p)) {
                closeTopModal();
                eng::log::tagged(eng::log::Level::Info, kTag, "full-screen advert closed");
            } else if (pressed == kYes && top.kind != Modal::Kind::Interstitial && yesButtonRect().contains(p)) {
                closeTopModal();
                if (top.kind == Modal::Kind::Exit) {
                    eng::log::tagged(eng::log::Level::Info, kTag, "exit confirmed: host callback action 16");
                    sender_.send(0, "1", 16, kButtonAnswerDelay);
                } else {
                    eng::log::tagged(eng::log::Level::Info, kTag, "dialog answered Yes: host callback tag %d action 3",
                                     top.tag);
                    sender_.send(top.tag, "1", 3, kButtonAnswerDelay);
                }
            } else if (pressed == kNo && top.kind != Modal::Kind::Interstitial && noButtonRect().contains(p)) {
                closeTopModal();
                if (top.kind == Modal::Kind::YesNo) {
                    eng::log::tagged(eng::log::Level::Info, kTag, "dialog answered No: host callback tag %d action 3",
                                     top.tag);
                    // A No to a yes/no dialog is sent as "0", while declining the exit dialog
                    // sends nothing and the game simply goes on.
                    sender_.send(top.tag, "0", 3, kButtonAnswerDelay);
                } else {
                    eng::log::tagged(eng::log::Level::Info, kTag, "exit declined");
                }
            }
        } else if (pressed == kBanner && banner_ && bannerRect().contains(p)) {
            // Not reached if a modal opened while the finger was down, or if the banner was hidden
            // before it lifted.
            eng::log::tagged(eng::log::Level::Info, kTag, "banner tapped");
            showToast("Advert tapped (nothing opens on the desktop)");
        }
        return true;
    }
    auto game = gameTouches_.find(id);
    if (game != gameTouches_.end()) {
        // Moves refresh the stored position, so a later cancel is reported where the finger last
        // was.
        if (kind == TouchKind::Up || kind == TouchKind::Cancel) gameTouches_.erase(game);
        else game->second = p;
        return false;
    }
    // A finger whose touch the game already had cancelled: nothing more of it reaches the game.
    return true;
}

bool AppShell::back() {
    // With no modal open the key is left to the game.
    if (modals_.empty()) return false;
    Modal top = modals_.back();
    closeTopModal();
    switch (top.kind) {
        case Modal::Kind::Interstitial:
            eng::log::tagged(eng::log::Level::Info, kTag, "Back: full-screen advert closed");
            break;
        case Modal::Kind::Exit: eng::log::tagged(eng::log::Level::Info, kTag, "Back: exit declined"); break;
        case Modal::Kind::YesNo:
            eng::log::tagged(eng::log::Level::Info, kTag, "Back: dialog answered No: host callback tag %d action 3",
                             top.tag);
            // Back counts as No, so the code that asked still gets its answer, with the same tag
            // and delay as from the button.
            sender_.send(top.tag, "0", 3, kButtonAnswerDelay);
            break;
    }
    return true;
}

}  // namespace host
