// Memory over screen changes: the hub, then an activity opened from its entry
// (each of the seven in turn) and back to the hub with the Back key, every
// change through the loading curtain as in play, a few frames drawn on each
// screen. After every change it prints the process's resident memory, what the
// C allocator holds in use and free, the engine's live objects and cached
// textures; at the end it hands the allocator's free memory back to the system
// (malloc_trim) and prints the resident memory again, which tells the
// allocator's kept free space from memory still in use.
//
//   memory_bench <asset pack folder> [--changes N] [--every K] [--mmap-threshold BYTES]
//
// Run it with EGL_PLATFORM=surfaceless (and LP_NUM_THREADS=2 as the screens
// benchmark). Figures are measured, never asserted.
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "ScreenStages.h"
#include "activities/MiniGameBase.h"
#include "core/Director.h"
#include "core/Object.h"
#include "progression/StartLayer.h"
#include "render/TextureCache.h"

using namespace eng;

namespace {

long rssKb() {
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    return resident * 4;  // 4 KiB pages
}

struct Sample {
    long rss, inUse, freeHeld, objects;
    size_t textures;
};

Sample sample() {
    const struct mallinfo2 m = mallinfo2();
    return {rssKb(), long((m.uordblks + m.hblkhd) / 1024), long(m.fordblks / 1024), Object::liveCount(),
            TextureCache::instance().size()};
}

void print(int change, const char* where, const Sample& s, const Sample& first) {
    std::printf("| %d | %s | %ld | %+ld | %ld | %ld | %ld | %zu |\n", change, where, s.rss / 1024,
                (s.rss - first.rss) / 1024, s.inUse / 1024, s.freeHeld / 1024, s.objects, s.textures);
}

// Lets the curtain run (1.9 s), then draws a few frames as a host would.
void settle(stages::GameRun& s) {
    s.h().advanceSeconds(2.5);
    for (int i = 0; i < 5; ++i) {
        s.h().step();
        Director::instance().drawScene();
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <asset pack folder> [--changes N] [--every K]\n", argv[0]);
        return 2;
    }
    int changes = 100, every = 10;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--mmap-threshold" && i + 1 < argc) {
            // A fixed threshold: blocks this large or larger always come from (and
            // go back to) the system, instead of the allocator raising the
            // threshold after each large free and keeping such blocks in its heap.
            const int bytes = std::atoi(argv[++i]);
            mallopt(M_MMAP_THRESHOLD, bytes);
            std::printf("mmap threshold fixed at %d bytes\n", bytes);
        }
        if (a == "--changes" && i + 1 < argc) changes = std::max(2, std::atoi(argv[++i]));
        else if (a == "--every" && i + 1 < argc) every = std::max(1, std::atoi(argv[++i]));
    }
    stages::GameRun s(argv[1]);
    if (!s.ok()) {
        std::fprintf(stderr, "no headless GL context (EGL_PLATFORM=surfaceless?)\n");
        return 1;
    }
    if (!stages::reachHub(s)) {
        std::fprintf(stderr, "the hub was not reached: %s\n", s.failure().c_str());
        return 1;
    }
    settle(s);
    std::printf("memory over %d screen changes (hub -> activity -> hub), in MiB; objects and textures are counts\n\n",
                changes);
    std::printf("| change | screen | RSS | RSS growth | malloc in use | malloc free kept | live objects | textures |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    const Sample first = sample();
    print(0, "hub", first, first);
    int activity = 0;
    for (int change = 1; change <= changes; ++change) {
        const bool toActivity = change % 2 == 1;
        if (toActivity) {
            auto* hub = s.h().find<StartLayer>();
            if (!hub || !hub->entry(activity)) {
                std::fprintf(stderr, "change %d: no hub entry %d\n", change, activity);
                return 1;
            }
            hub->enterMiniGame(hub->entry(activity));
            activity = (activity + 1) % 7;
        } else {
            if (!s.h().find<MiniGameBase>()) {
                std::fprintf(stderr, "change %d: no activity to leave\n", change);
                return 1;
            }
            s.h().pressBack();
        }
        settle(s);
        if (change % every == 0 || change == 1 || change == 2)
            print(change, toActivity ? "activity" : "hub", sample(), first);
    }
    malloc_trim(0);
    std::printf("\nafter malloc_trim(0):\n\n");
    print(changes, "hub, trimmed", sample(), first);
    return 0;
}
