// The screens benchmark: each heavy screen of the game reached through the
// harness as the tests reach it (bench/ScreenStages.cpp), then drawn a few
// hundred times. For every screen it prints the milliseconds a drawn frame takes
// (median and 90th percentile, the draw and the wait for the rasteriser to
// finish) and the overdraw the engine counted (pixels the draws cover on the
// screen / the screen's pixels), once with the engine's fast drawing paths off
// and once with them on.
//
//   screens_bench <asset pack folder> [--frames N] [--only WORD] [--nodes N] [--width W --height H]
//
// --only runs the screens whose name holds WORD; --nodes lists the N nodes that
// cover the most pixels on each screen (with the fast paths on).
//
// Run it with LP_NUM_THREADS=2 (the software rasteriser's threads) and
// EGL_PLATFORM=surfaceless. Figures are measured, never asserted.
#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "ScreenStages.h"
#include "core/Director.h"
#include "platform/headless/HeadlessPlatform.h"
#include "render/GL.h"
#include "render/Texture.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

using namespace eng;

namespace {

double cpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

struct Figures {
    double medianMs = 0, p90Ms = 0, cpuMsPerFrame = 0, overdraw = 0, offscreenPerFrame = 0;
    double drawsPerFrame = 0, culledPerFrame = 0;
};

// Steps the game one frame (its updates, untimed), then times drawing it.
Figures measure(stages::GameRun& s, int frames, bool fast) {
    gl::setFastPaths(fast);
    Director& d = Director::instance();
    const unsigned screen = s.h().platform()->screenFramebuffer();
    const double screenPixels = double(s.h().options().width) * s.h().options().height;
    // A few frames first: caches warm, a composed picture made.
    for (int i = 0; i < 10; ++i) {
        s.h().step();
        d.drawScene();
    }
    glFinish();
    std::vector<double> ms;
    ms.reserve(size_t(frames));
    gl::resetFillStats();
    double cpu = 0;
    for (int i = 0; i < frames; ++i) {
        s.h().step();
        glFinish();
        gl::startFillCount(screen);
        const double c0 = cpuMs();
        const auto t0 = std::chrono::steady_clock::now();
        d.drawScene();
        glFinish();
        const auto t1 = std::chrono::steady_clock::now();
        cpu += cpuMs() - c0;
        gl::stopFillCount();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    const gl::FillStats& fill = gl::fillStats();
    std::sort(ms.begin(), ms.end());
    Figures f;
    f.medianMs = ms[ms.size() / 2];
    f.p90Ms = ms[std::min(ms.size() - 1, ms.size() * 9 / 10)];
    f.cpuMsPerFrame = cpu / frames;
    f.overdraw = fill.pixels / screenPixels / frames;
    f.offscreenPerFrame = fill.otherPixels / screenPixels / frames;
    f.drawsPerFrame = double(fill.draws) / frames;
    f.culledPerFrame = double(fill.culled) / frames;
    gl::setFastPaths(true);
    return f;
}

// Where the fill goes: every node drawn alone into the screen with the counter
// on, the biggest first (its own content only; children are listed apart).
void listNodes(stages::GameRun& s, int count) {
    Director& d = Director::instance();
    struct Entry {
        double area;
        std::string what;
    };
    std::vector<Entry> entries;
    const Rect vp = d.view().viewport();
    const Size design = d.view().designSize();
    const double screenPixels = double(s.h().options().width) * s.h().options().height;
    std::function<void(Node*, const Affine&)> walk = [&](Node* n, const Affine& parent) {
        // What the screen draws with the fast paths on: cached parts only through their cache.
        if (!n->isVisible() || n->drawScope() == Node::DrawScope::CachedOnScreen) return;
        const Affine t = parent * n->localTransform();
        gl::resetFillStats();
        gl::startFillCount(s.h().platform()->screenFramebuffer());
        n->draw(t);
        gl::stopFillCount();
        if (gl::fillStats().pixels > 0) {
            std::string what = n->typeName();
            if (auto* sp = dynamic_cast<Sprite*>(n)) {
                const std::string file = sp->textureFile();
                what += " " + file.substr(file.find_last_of('/') + 1);
                if (sp->texture()) {
                    char info[96];
                    std::snprintf(info, sizeof info, " %dx%d%s", sp->texture()->pixelWidth(),
                                  sp->texture()->pixelHeight(), sp->texture()->isOpaque() ? " opaque" : "");
                    what += info;
                }
            }
            if (!n->name().empty()) what += " \"" + n->name() + "\"";
            entries.push_back({gl::fillStats().pixels, what});
        }
        for (Node* c : n->children()) walk(c, t);
    };
    gl::pushTarget(s.h().platform()->screenFramebuffer(), int(vp.origin.x), int(vp.origin.y), int(vp.size.width),
                   int(vp.size.height), Mat4::ortho(0, design.width, 0, design.height));
    if (Scene* scene = d.currentScene()) walk(scene, Affine());
    gl::popTarget();
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.area > b.area; });
    for (size_t i = 0; i < entries.size() && int(i) < count; ++i)
        std::printf("    %5.2f screens  %s\n", entries[i].area / screenPixels, entries[i].what.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <asset pack folder> [--frames N] [--only WORD] [--width W --height H]\n",
                     argv[0]);
        return 2;
    }
    const std::string pack = argv[1];
    int frames = 300, width = 768, height = 1152;
    std::string only;
    int list = 0;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--frames" && i + 1 < argc) frames = std::max(1, std::atoi(argv[++i]));
        else if (a == "--only" && i + 1 < argc) only = argv[++i];
        else if (a == "--nodes" && i + 1 < argc) list = std::atoi(argv[++i]);
        else if (a == "--width" && i + 1 < argc) width = std::atoi(argv[++i]);
        else if (a == "--height" && i + 1 < argc) height = std::atoi(argv[++i]);
    }
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("screens at %d x %d, %d drawn frames each, LP_NUM_THREADS=%s\n", width, height, frames,
                threads ? threads : "(unset)");
    std::printf("ms: one drawn frame, wall clock (median / 90th percentile) and CPU time of all threads (mean);\n"
                "overdraw: covered screen pixels / screen pixels\n\n");
    std::printf("| screen | plain ms | plain CPU ms | plain overdraw | fast ms | fast CPU ms | fast overdraw | draws (left out) |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    int failures = 0;
    for (const stages::Screen& screen : stages::screenTable()) {
        if (!only.empty() && std::strstr(screen.name, only.c_str()) == nullptr) continue;
        stages::GameRun s(pack, width, height);
        if (!s.ok()) {
            std::fprintf(stderr, "no headless GL context (EGL_PLATFORM=surfaceless?)\n");
            return 1;
        }
        if (!screen.reach(s)) {
            std::printf("| %s | not reached: %s |\n", screen.name, s.failure().c_str());
            ++failures;
            continue;
        }
        const Figures plain = measure(s, frames, false);
        const Figures fast = measure(s, frames, true);
        std::printf("| %s | %.1f / %.1f | %.1f | %.2f | %.1f / %.1f | %.1f | %.2f | %.0f (%.0f) |\n", screen.name,
                    plain.medianMs, plain.p90Ms, plain.cpuMsPerFrame, plain.overdraw, fast.medianMs, fast.p90Ms,
                    fast.cpuMsPerFrame, fast.overdraw, fast.drawsPerFrame, fast.culledPerFrame);
        if (list > 0) listNodes(s, list);
        std::fflush(stdout);
    }
    return failures == 0 ? 0 : 1;
}
