// A stand-in for the game process in the kill test: it starts from the save
// files in a folder as the game does, reports what it found, and then saves
// new versions of gold, the saved looks and a painted canvas through the
// game's own code until it is killed. Every line it prints on standard output
// is written only after the save it names has returned.
//
//   save_worker FOLDER [SELF_KILL_AT | check]
//
// Lines: "start GOLD LOOK CANVAS" (what a start of the game reads; LOOK is the
// saved dress number, CANVAS
// the canvas's generation, -1 without a canvas file), then "P n", "L n" and "C n" after generation n of
// the preferences, the looks and the canvas are saved. SELF_KILL_AT n > 0:
// the process kills itself with SIGKILL inside the n-th file write (at the
// stage the count lands on), the most delicate moments of an atomic write.
// "check" prints the start line only.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/Director.h"
#include "core/Log.h"
#include "core/Object.h"
#include "core/Value.h"
#include "model/ModelChangePoint.h"
#include "platform/headless/HeadlessPlatform.h"
#include "render/Image.h"
#include "scene/RenderTexture.h"
#include "services/Files.h"
#include "services/Prefs.h"
#include "state/DataCenterHander.h"

namespace {

void say(const std::string& line) {
    std::string l = line + "\n";
    size_t done = 0;
    while (done < l.size()) {
        ssize_t n = ::write(1, l.data() + done, l.size() - done);
        if (n <= 0) ::_exit(3);
        done += size_t(n);
    }
}

constexpr const char* kCanvas = "lipBrush1.png";

int savedLook() {
    auto* v = eng::as<eng::Value>(DataCenterHander::getModelChange(MCP_CLOTHE));
    return v ? v->asInt() : 0;
}

// The generation a canvas holds, from its colour (-1: no readable canvas).
int canvasGeneration(const std::string& folder) {
    if (eng::Files::entryAt(folder + kCanvas) != eng::Files::Entry::File) return -1;
    eng::Image* img = eng::Image::createFromFile(folder + kCanvas);
    if (!img || img->width() < 1) return -2;  // a file that does not decode: torn
    eng::Color4B c = img->pixel(0, 0);
    return int(c.r) | int(c.g) << 8;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    std::string folder = argv[1];
    if (folder.back() != '/') folder += '/';
    const bool checkOnly = argc > 2 && std::string(argv[2]) == "check";
    const long selfKillAt = argc > 2 && !checkOnly ? std::atol(argv[2]) : 0;
    eng::log::setSink([](eng::log::Level level, const std::string& tag, const std::string& line) {
        if (level == eng::log::Level::Error) std::fprintf(stderr, "%s: %s\n", tag.c_str(), line.c_str());
    });

    auto platform = eng::HeadlessPlatform::create(64, 64);
    if (!platform) return 4;
    eng::Director::instance().setPlatform(platform.get());
    eng::Files::setWritableFolder(folder);

    // What a start of the game reads.
    DataCenterHander::setEnterModelIdx(1);
    const int gold = DataCenterHander::getGoldCoins();
    const int look = savedLook();
    const int canvas = canvasGeneration(folder);
    say("start " + std::to_string(gold) + " " + std::to_string(look) + " " + std::to_string(canvas));
    eng::ReleasePool::current().drain();
    if (checkOnly) {
        DataCenterHander::resetProcessState();
        eng::Prefs::resetShared();
        eng::Director::instance().reset();
        return 0;
    }

    long writes = 0;
    if (selfKillAt > 0) {
        eng::Files::setWriteHook([&writes, selfKillAt](eng::Files::WriteStage, const std::string&) {
            if (++writes == selfKillAt) ::kill(::getpid(), SIGKILL);
            return true;
        });
    }
    eng::RenderTexture* rt = eng::RenderTexture::create(32, 16);
    rt->retain();
    int g = std::max(std::max(gold, look), canvas) + 1;
    for (;; ++g) {
        if (!DataCenterHander::fluctuationGoldCoins(g - DataCenterHander::getGoldCoins()) ||
            eng::Prefs::shared().dirty())
            return 5;
        say("P " + std::to_string(g));
        DataCenterHander::saveModelChange(MCP_CLOTHE, DataCenterHander::convertIntToCCString(g));
        if (!DataCenterHander::saveModelInfosDic()) return 6;
        say("L " + std::to_string(g));
        // The canvas of a lipstick stroke, saved as the model saves it.
        rt->clear(float(g & 255) / 255, float((g >> 8) & 255) / 255, 0.5f, 1);
        if (!rt->save(folder + kCanvas, eng::ImageFormat::PNG)) return 7;
        DataCenterHander::saveModelChange(MCP_LIP_BRUSH, eng::String::create(kCanvas));
        say("C " + std::to_string(g));
        if (g > 60000) return 8;  // the colour holds 16 bits
    }
}
