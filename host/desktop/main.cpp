// The desktop host: the game in an SDL2 window, with the app-shell stand-in
// answering the host bridge. With --stand-in it runs a test screen whose
// buttons send bridge actions instead of the game.
#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "audio/Audio.h"
#include "core/Clock.h"
#include "core/Director.h"
#include "core/Log.h"
#include "core/Object.h"
#include "core/Random.h"
#include "desktop/AppShell.h"
#include "desktop/Callbacks.h"
#include "desktop/HostOptions.h"
#include "desktop/ShellView.h"
#include "app/GameApplication.h"
#include "desktop/StandInApp.h"
#include "platform/HostBridge.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlPlatform.h"
#include "render/Image.h"
#include "scene/RenderTexture.h"
#include "services/Files.h"

#ifndef HOST_DEFAULT_ASSETS
// The build may define this itself. The fallback is a relative path, so it depends on the folder
// the program is started from.
#define HOST_DEFAULT_ASSETS "assets"
#endif

namespace {

const char* const kGameName = "Princess Makeover";

// stat follows links, so a link to a folder counts as one. A path that does not exist gives false.
bool isFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string withSlash(std::string s) {
    // Empty text stays empty; adding a slash would turn it into the root folder.
    if (!s.empty() && s.back() != '/') s += '/';
    return s;
}

std::string timeStamp() {
    std::tm t = eng::clock::localTime();
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &t);
    return buf;
}

}  // namespace

// Sets things up in the order they depend on each other: options, folders, window, sound, shell
// and bridge, hooks, then the application. Returns 2 for a bad command line, 1 when no window
// opens or the application does not start, and 0 otherwise.
int main(int argc, char** argv) {
    host::HostOptions opt;
    std::string error;
    if (!host::parseArguments(std::vector<std::string>(argv + 1, argv + argc), &opt, &error)) {
        std::fprintf(stderr, "princess: %s\n%s", error.c_str(), host::usage().c_str());
        return 2;
    }
    if (opt.help) {
        std::fputs(host::usage().c_str(), stdout);
        return 0;
    }

    // Device facts and random sources.
    eng::Application::setCurrentLanguage(opt.language);
    eng::Device::setDpi(opt.dpi);
    // Without --seed neither source is touched here; with it, both get the same number, so a run
    // can be repeated with the same random sequences.
    if (opt.seeded) {
        eng::rnd::seedStrongForTests(opt.seed);
        eng::rnd::seed48(long(opt.seed));
    }

    // Folders: the writable folder and the asset pack.
    eng::Files::setGameName("PrincessMakeover");
    // Must come before writableFolder is read below, because the shell's configuration takes its
    // folder from that result.
    if (!opt.dataDir.empty()) eng::Files::setWritableFolder(opt.dataDir);
    std::string writable = eng::Files::writableFolder();
    std::string assets = opt.assetDir.empty() ? std::string(HOST_DEFAULT_ASSETS) : opt.assetDir;
    // A missing pack is only a warning; the run goes on.
    if (!isFolder(assets))
        eng::log::tagged(eng::log::Level::Warn, "Host",
                         "no asset pack at %s (build it, or pass --assets DIR); pictures will be missing",
                         assets.c_str());
    eng::Files::setAssetRoot(assets);
    eng::log::tagged(eng::log::Level::Info, "Host", "writable folder %s, assets %s", writable.c_str(),
                     eng::Files::assetRoot().c_str());

    // The window: the frame's shape, scaled down when the screen is smaller.
    host::FrameSize screen{0, 0};
    // `screen` starts at 0 x 0, which fitToScreen takes as unknown, so a size that is not filled
    // in leaves the frame unscaled.
    eng::SdlPlatform::usableDisplaySize(&screen.width, &screen.height);
    host::FrameSize first = host::fitToScreen(opt.frame, screen);
    eng::SdlPlatform::Options wo;
    wo.width = first.width;
    wo.height = first.height;
    wo.title = std::string(kGameName) + " (desktop host)";
    std::unique_ptr<eng::SdlPlatform> platform = eng::SdlPlatform::create(wo);
    if (!platform) {
        std::fprintf(stderr,
                     "princess: no display to open a window on. Run it under a virtual display, for example:\n"
                     "  xvfb-run -a -s '-screen 0 1280x1024x24' %s\n",
                     argv[0]);
        return 1;
    }
    eng::Director& director = eng::Director::instance();
    // The director is given a plain pointer while ownership stays here, so the platform has to
    // live until the loop and teardown are done.
    director.setPlatform(platform.get());

    // Sound: the SDL device, or silence (with a log line) when there is none.
    if (opt.mute) eng::log::tagged(eng::log::Level::Info, "Host", "sound off (--mute)");
    else eng::Audio::setDevice(std::make_unique<eng::SdlAudioDevice>());
    eng::Audio::attachToDirector();
    eng::log::tagged(eng::log::Level::Info, "Host", "sound device: %s%s", eng::Audio::device().name(),
                     eng::Audio::device().virtualTime() ? " (silent)" : "");

    // The app-shell stand-in answers the bridge and draws over the game.
    host::TimerThreadSender sender;
    host::AppShell::Config shellConfig{writable, eng::Files::assetRoot(), host::defaultAlbumFolder(kGameName)};
    // parseArguments refuses both advert flags together, so the order of these tests never decides
    // anything.
    shellConfig.adverts = opt.noAdverts     ? host::AppShell::AdvertPacing::Off
                          : opt.everyAdvert ? host::AppShell::AdvertPacing::Every
                                            : host::AppShell::AdvertPacing::Paced;
    host::AppShell shell(shellConfig, sender);
    // Asks the platform for the real frame, which need not equal the size requested. The resize
    // listener below keeps the shell up to date afterwards.
    eng::Size frame = platform->frameSize();
    shell.setFrameSize(int(frame.width), int(frame.height));
    // Queued as an ordinary input event, so the game sees the cancel in turn with its other
    // touches.
    shell.setGameTouchCanceller([&director](int id, eng::Vec2 px) {
        director.queueEvent(eng::Director::EventType::TouchCancel, id, px);
    });
    game::bridge::install(&shell);
    // Has to run on the thread that will run the loop, since that is where queued host answers are
    // to be delivered.
    game::bridge::bindMainThread();
    auto view = std::make_unique<host::ShellView>(shell);

    platform->setOverlay([&](eng::Size) {
        // Brings the shell up to the present moment just before its picture is drawn.
        shell.tick(eng::clock::steady());
        view->draw();
    });
    platform->setInputFilter([&shell](const eng::SdlPlatform::Input& in) {
        using K = eng::SdlPlatform::Input::Kind;
        using T = host::AppShell::TouchKind;
        // Whatever is not a down, move or up is passed on as a cancel.
        T kind = in.kind == K::Down ? T::Down : in.kind == K::Move ? T::Move : in.kind == K::Up ? T::Up : T::Cancel;
        return shell.touch(kind, in.id, in.pixel);
    });
    auto saveScreenshot = [&shell](eng::Retained<eng::Image> img) {
        std::string folder = shell.albumFolder();
        // The folder is made first, because it may not exist when the first screenshot is taken.
        eng::Files::makeFolder(folder);
        std::string path = withSlash(folder) + "screenshot-" + timeStamp() + ".png";
        // The capture may deliver no image. The shell is told of the path only after the file has
        // been written.
        if (img && img->save(path, true)) {
            shell.setLastScreenshot(path);
            shell.showToast("Screenshot saved to " + path);
            eng::log::tagged(eng::log::Level::Info, "Host", "screenshot %s", path.c_str());
        } else {
            eng::log::tagged(eng::log::Level::Warn, "Host", "screenshot could not be written to %s", path.c_str());
        }
    };
    platform->setKeyFilter([&](eng::SdlPlatform::Key key) {
        switch (key) {
            case eng::SdlPlatform::Key::Back: return shell.back();
            // Only requests the picture; saveScreenshot runs when the platform delivers it.
            case eng::SdlPlatform::Key::Screenshot: platform->requestCapture(saveScreenshot); return true;
            case eng::SdlPlatform::Key::Menu: return false;
        }
        return false;
    });
    platform->setResizeListener([&shell](eng::Size s) { shell.setFrameSize(int(s.width), int(s.height)); });
    // Closing the window goes to the shell instead of quitting the director directly.
    platform->setCloseHandler([&shell] { shell.windowClosed(); });
    bool shotRequested = false;
    platform->setLoopListener([&] {
        shell.tick(eng::clock::steady());
        // The frame count stays at or above the limit once reached, so `shotRequested` makes the
        // steps below happen once. With --frames 10 they start at the first pass where the count
        // is 10 or more.
        if (opt.quitAfterFrames <= 0 || shotRequested || director.frameCount() < uint64_t(opt.quitAfterFrames)) return;
        shotRequested = true;
        if (opt.screenshotOnQuit.empty()) {
            director.quit();
            return;
        }
        // Quitting waits for the capture, otherwise the loop could end before there is a picture.
        // A failed write is logged and the program still quits.
        platform->requestCapture([&](eng::Retained<eng::Image> img) {
            if (!img || !img->save(opt.screenshotOnQuit, true))
                eng::log::tagged(eng::log::Level::Warn, "Host", "cannot write %s", opt.screenshotOnQuit.c_str());
            director.quit();
        });
    });

    std::unique_ptr<eng::Application> app;
    if (opt.standIn) app = std::make_unique<host::StandInApp>();
    else app = std::make_unique<GameApplication>();
    if (!app->onLaunch()) {
        eng::log::tagged(eng::log::Level::Error, "Host", "the game did not start");
        return 1;
    }
    // Blocks until the loop ends, so everything below is teardown.
    platform->run();

    // The application goes after the loop and the director's teardown, as on a device.
    game::bridge::install(nullptr);
    // The bridge is emptied first, then the application and the view go while the platform still
    // exists.
    app.reset();
    view.reset();
    eng::Audio::reset();
    // Objects still waiting in the pool are released before the platform goes, as some may hold
    // resources that belong to it.
    eng::ReleasePool::current().drain();
    platform.reset();
    return 0;
}
