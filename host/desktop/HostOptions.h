#pragma once
// The desktop host's command line and the window size it starts with.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Application.h"
#include "core/Types.h"

namespace host {

struct FrameSize {
    int width = 768;
    int height = 1152;
    bool operator==(const FrameSize& o) const { return width == o.width && height == o.height; }
};

struct HostOptions {
    FrameSize frame;                             // --frame phone|tall|tablet|WxH
    eng::Language language = eng::Language::English;  // --lang en|zh
    float dpi = 160;                             // --dpi N
    std::string dataDir;                         // --data-dir DIR (empty: the default folder)
    std::string assetDir;                        // --assets DIR (empty: the build's pack)
    bool seeded = false;                         // --seed N
    uint64_t seed = 0;
    bool mute = false;                           // --mute
    bool noAdverts = false;                      // --no-adverts: full-screen adverts are never shown
    bool everyAdvert = false;                    // --every-advert: every advert request is shown (no pacing)
    bool standIn = false;                        // --stand-in: the bridge test screen instead of the game
    int quitAfterFrames = 0;                     // --frames N (0: run until closed)
    std::string screenshotOnQuit;                // --shot FILE: the last frame as PNG
    bool help = false;                           // --help
};

// The frame presets: phone 768 x 1152 (2:3), tall 1080 x 2340 (9:19.5),
// tablet 1536 x 2048 (3:4). False for an unknown name.
bool framePreset(const std::string& name, FrameSize* out);
// A preset name or "WxH" (both 1..16384). False (and `error` set) otherwise.
bool parseFrame(const std::string& text, FrameSize* out, std::string* error);

// Parses argv[1..]. False with a one-line `error` for an unknown flag, a
// missing value or a bad value; every flag also accepts the --flag=value form.
bool parseArguments(const std::vector<std::string>& args, HostOptions* out, std::string* error);
std::string usage();

// The first window size: the frame itself when it fits the usable screen,
// else the frame scaled down (aspect kept) to fit it; never below 1 x 1.
// A screen of 0 x 0 (unknown) leaves the frame as it is.
FrameSize fitToScreen(FrameSize frame, FrameSize screen);

}  // namespace host
