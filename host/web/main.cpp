// The web host: the game in a browser page, drawn through WebGL 1 by the
// engine's SDL backend, with the app-shell stand-in answering the host bridge
// as on the desktop. The browser's animation frame drives the loop.
//
// Start-up waits (one animation frame at a time) for two things the page
// provides: the saved data restored from the browser's persistent storage
// into the writable folder, and the first part of the asset pack (what the
// logo and home screens need) written into the asset folder. The rest of the
// pack keeps arriving in the background; until it is complete the game's
// touches are held back (the page shows the progress), so no screen past the
// home screen can ask for a file that is not there yet.
//
// Every change that reaches the writable folder flushes it to the persistent
// storage (coalesced: one flush at a time, another after it when more came).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "audio/Audio.h"
#include "core/Clock.h"
#include "core/Director.h"
#include "core/Log.h"
#include "core/Object.h"
#include "core/Random.h"
#include "desktop/AppShell.h"
#include "desktop/HostOptions.h"
#include "desktop/ShellView.h"
#include "desktop/StandInApp.h"
#include "platform/HostBridge.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlPlatform.h"
#include "render/Image.h"
#include "services/Files.h"
#include "web/FrameSender.h"

// --- the page's side ------------------------------------------------------------

// Mounts the persistent folder and starts restoring it from IndexedDB.
EM_JS(void, web_storage_mount, (const char* folder), {
    var dir = UTF8ToString(folder);
    Module.webStorage = {ready : false, busy : false, again : false, flushes : 0, failed : 0};
    FS.mkdirTree(dir);
    FS.mount(IDBFS, {}, dir);
    FS.syncfs(true, function(err) {
        if (err) console.warn("Storage: cannot restore the saved data: " + err);
        Module.webStorage.ready = true;
    });
});

EM_JS(int, web_storage_ready, (), { return Module.webStorage && Module.webStorage.ready ? 1 : 0; });

// Writes the folder's changes to IndexedDB; a flush asked for during another
// runs once that one has finished.
EM_JS(void, web_storage_flush, (), {
    var s = Module.webStorage;
    if (!s || !s.ready) return;
    if (s.busy) {
        s.again = true;
        return;
    }
    s.busy = true;
    var done = function(err) {
        if (err) {
            s.failed++;
            console.warn("Storage: flush failed: " + err);
        } else {
            s.flushes++;
        }
        if (s.again) {
            s.again = false;
            FS.syncfs(false, done);
        } else {
            s.busy = false;
        }
    };
    FS.syncfs(false, done);
});

// 0: nothing yet, 1: the first part of the pack is in place, 2: all of it.
EM_JS(int, web_assets_state, (), {
    var a = Module.webAssets;
    if (!a) return 0;
    return a.complete ? 2 : (a.firstReady ? 1 : 0);
});

// The browser window's size in CSS pixels.
EM_JS(void, web_viewport, (int* width, int* height), {
    HEAP32[width >> 2] = window.innerWidth | 0;
    HEAP32[height >> 2] = window.innerHeight | 0;
});

// Offers a file of the page's file system as a download.
EM_JS(void, web_download, (const char* path, const char* name), {
    try {
        var data = FS.readFile(UTF8ToString(path));
        var blob = new Blob([data], {type : "application/octet-stream"});
        var a = document.createElement("a");
        a.href = URL.createObjectURL(blob);
        a.download = UTF8ToString(name);
        document.body.appendChild(a);
        a.click();
        setTimeout(function() {
            URL.revokeObjectURL(a.href);
            a.remove();
        }, 1000);
    } catch (e) {
        console.warn("Share: cannot offer " + UTF8ToString(path) + ": " + e);
    }
});

// Tells the page that the first frame has been shown, and how the game ended.
EM_JS(void, web_first_frame, (), { if (Module.onFirstFrame) Module.onFirstFrame(); });

// The time each loop step took on the page's thread, and when it ran (for
// the benchmark figures: the page keeps the last 600).
EM_JS(void, web_frame_done, (double stepMs), {
    var t = Module.webFrameTimes || (Module.webFrameTimes = []);
    t.push([ performance.now(), stepMs ]);
    if (t.length > 600) t.shift();
});
EM_JS(void, web_game_ended, (), { if (Module.onGameEnded) Module.onGameEnded(); });

// (host/web/library.js) Keeps the runtime functions SDL2's own JavaScript calls.
extern "C" void web_keep_runtime();

namespace {

const char* const kGameName = "Princess Makeover";
const char* const kSaveFolder = "/save/";
const char* const kAssetFolder = "/assets";

std::string baseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Everything the loop needs between animation frames.
struct Host {
    host::HostOptions opt;
    std::unique_ptr<eng::SdlPlatform> platform;
    host::FrameSender sender;
    std::unique_ptr<host::AppShell> shell;
    std::unique_ptr<host::ShellView> view;
    std::unique_ptr<eng::Application> app;
    bool started = false;
    bool firstFrameShown = false;
};

Host* g = nullptr;

bool start() {
    Host& h = *g;
    int cssW = 0, cssH = 0;
    web_viewport(&cssW, &cssH);
    host::FrameSize first = host::fitToScreen(h.opt.frame, {cssW, cssH});
    eng::SdlPlatform::Options wo;
    wo.width = first.width;
    wo.height = first.height;
    wo.title = kGameName;
    wo.resizable = false;
    h.platform = eng::SdlPlatform::create(wo);
    if (!h.platform) {
        eng::log::tagged(eng::log::Level::Error, "Host", "no WebGL context");
        return false;
    }
    eng::Director& director = eng::Director::instance();
    director.setPlatform(h.platform.get());

    if (h.opt.mute) eng::log::tagged(eng::log::Level::Info, "Host", "sound off (--mute)");
    else eng::Audio::setDevice(std::make_unique<eng::SdlAudioDevice>());
    eng::Audio::attachToDirector();
    eng::log::tagged(eng::log::Level::Info, "Host", "sound device: %s%s", eng::Audio::device().name(),
                     eng::Audio::device().virtualTime() ? " (silent)" : "");

    std::string writable = eng::Files::writableFolder();
    h.shell = std::make_unique<host::AppShell>(
        host::AppShell::Config{writable, eng::Files::assetRoot(), "/album/"}, h.sender);
    host::AppShell& shell = *h.shell;
    eng::Size frame = h.platform->frameSize();
    shell.setFrameSize(int(frame.width), int(frame.height));
    shell.setGameTouchCanceller([&director](int id, eng::Vec2 px) {
        director.queueEvent(eng::Director::EventType::TouchCancel, id, px);
    });
    shell.setShareListener([](const std::string& path) { web_download(path.c_str(), baseName(path).c_str()); });
    game::bridge::install(&shell);
    game::bridge::bindMainThread();
    h.view = std::make_unique<host::ShellView>(shell);

    h.platform->setOverlay([](eng::Size) {
        g->shell->tick(eng::clock::steady());
        g->view->draw();
    });
    h.platform->setInputFilter([](const eng::SdlPlatform::Input& in) {
        using K = eng::SdlPlatform::Input::Kind;
        using T = host::AppShell::TouchKind;
        // Until the whole pack is there, the game's screens stay where they are.
        if (web_assets_state() < 2 && in.kind == K::Down) return true;
        T kind = in.kind == K::Down ? T::Down : in.kind == K::Move ? T::Move : in.kind == K::Up ? T::Up : T::Cancel;
        return g->shell->touch(kind, in.id, in.pixel);
    });
    h.platform->setKeyFilter([](eng::SdlPlatform::Key key) {
        switch (key) {
            case eng::SdlPlatform::Key::Back: return g->shell->back();
            case eng::SdlPlatform::Key::Screenshot:
                g->platform->requestCapture([](eng::Retained<eng::Image> img) {
                    eng::Files::makeFolder("/album");
                    const std::string path = "/album/screenshot.png";
                    if (img && img->save(path, true)) web_download(path.c_str(), "screenshot.png");
                });
                return true;
            case eng::SdlPlatform::Key::Menu: return false;
        }
        return false;
    });
    h.platform->setCloseHandler([] { g->shell->windowClosed(); });
    h.platform->setLoopListener([] { g->shell->tick(eng::clock::steady()); });

    if (h.opt.standIn) h.app = std::make_unique<host::StandInApp>();
    else h.app = std::make_unique<GameApplication>();
    if (!h.app->onLaunch()) {
        eng::log::tagged(eng::log::Level::Error, "Host", "the game did not start");
        return false;
    }
    return true;
}

void frame() {
    Host& h = *g;
    if (!h.started) {
        // Wait for the saved data and the first part of the pack.
        if (!web_storage_ready() || web_assets_state() < 1) return;
        h.started = true;
        if (!start()) {
            emscripten_cancel_main_loop();
            web_game_ended();
            return;
        }
    }
    h.sender.deliverDue(eng::clock::steady());
    const double began = emscripten_get_now();
    bool running = h.platform->step();
    web_frame_done(emscripten_get_now() - began);
    if (!h.firstFrameShown && eng::Director::instance().frameCount() > 0) {
        h.firstFrameShown = true;
        web_first_frame();
    }
    if (!running) {
        // The game ended (a confirmed exit): the page says so; a reload plays again.
        emscripten_cancel_main_loop();
        game::bridge::install(nullptr);
        web_storage_flush();
        web_game_ended();
    }
}

}  // namespace

// The page is going away or out of sight (reload, closed tab, another tab):
// the page calls this from its pagehide and visibilitychange handlers. The
// game goes to the background at once, within this call, and so saves what it
// holds in memory (as a phone's game does) before the browser stops running
// the page's frames.
extern "C" EMSCRIPTEN_KEEPALIVE void web_page_hidden() {
    if (!g || !g->started || !g->platform) return;
    if (eng::Director::instance().hasEnded() || g->platform->inBackground()) return;
    g->platform->enterBackground();
    g->platform->step();
}

// Back in sight: the game comes back to the foreground.
extern "C" EMSCRIPTEN_KEEPALIVE void web_page_shown() {
    if (!g || !g->started || !g->platform) return;
    g->platform->enterForeground();
}

int main(int argc, char** argv) {
    web_keep_runtime();
    g = new Host();  // lives as long as the page
    std::string error;
    if (!host::parseArguments(std::vector<std::string>(argv + 1, argv + argc), &g->opt, &error)) {
        std::fprintf(stderr, "princess: %s\n", error.c_str());
        web_game_ended();
        return 2;
    }
    eng::Application::setCurrentLanguage(g->opt.language);
    eng::Device::setDpi(g->opt.dpi);
    if (g->opt.seeded) {
        eng::rnd::seedStrongForTests(g->opt.seed);
        eng::rnd::seed48(long(g->opt.seed));
    }

    eng::Files::setGameName("PrincessMakeover");
    eng::Files::setWritableFolder(kSaveFolder);
    eng::Files::setAssetRoot(kAssetFolder);
    web_storage_mount(kSaveFolder);
    eng::Files::setStoredListener([](const std::string& path) {
        if (path.rfind(kSaveFolder, 0) == 0) web_storage_flush();
    });
    eng::log::tagged(eng::log::Level::Info, "Host", "writable folder %s (browser storage), assets %s", kSaveFolder,
                     kAssetFolder);

    // 0 frames per second: the browser's animation frame. Never returns.
    emscripten_set_main_loop(frame, 0, 1);
    return 0;
}
