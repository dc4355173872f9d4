// Particles and armatures against the frame floor, printed as a table:
//   floor      the same screen with only static sprites
//   particles  10 particle systems of 200 particles each
//   armatures  3 princess armatures playing
//   both       all of it together
// Figures are milliseconds per frame (median of several runs) and the cost
// over the floor. Needs the asset pack (the particle pictures and armatures);
// pass its folder as the first argument.
#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/Director.h"
#include "platform/headless/HeadlessPlatform.h"
#include "render/GeneratedArt.h"
#include "scene/Armature.h"
#include "scene/Emitter.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "services/Files.h"
#include "services/Plist.h"

using namespace eng;

namespace {

double medianFrameMs(Director& d, int runs, int frames) {
    std::vector<double> samples;
    for (int r = 0; r < runs; ++r) {
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) {
            clock::advanceFrame(1.0 / 60);
            d.mainLoopStep();
            glFinish();
        }
        auto t1 = std::chrono::steady_clock::now();
        samples.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count() / frames);
    }
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// The static screen every case shares: a background and a few dozen sprites.
Scene* floorScene() {
    Scene* scene = Scene::create();
    Sprite* bg = Sprite::createWithTexture(eng::art::card(768, 1152, {255, 236, 244}, {214, 196, 240}, "bench:bg"));
    bg->setPosition(384, 576);
    scene->addChild(bg, -10);
    Texture* disc = eng::art::disc(64, {244, 143, 177}, "bench:static");
    for (int i = 0; i < 40; ++i) {
        Sprite* s = Sprite::createWithTexture(disc);
        s->setPosition(float(40 + (i % 8) * 90), float(100 + (i / 8) * 200));
        scene->addChild(s);
    }
    return scene;
}

bool addParticles(Scene* scene) {
    Retained<Dictionary> dict = Plist::readDict("particles/pl_effect0.plist");
    if (!dict) return false;
    for (int i = 0; i < 10; ++i) {
        EmitterConfig c = readEmitterConfig(*dict, "pl_effect0.plist");
        c.capacity = 200;
        c.duration = -1;
        c.life = {1.0f, 0.2f};
        c.rate = 200;  // a full system at any moment
        Emitter* e = Emitter::createWithConfig(c, "bench");
        if (!e) return false;
        e->setPosition(float(80 + (i % 5) * 150), float(300 + (i / 5) * 500));
        scene->addChild(e, 5);
    }
    return true;
}

bool addArmatures(Scene* scene) {
    for (int i = 0; i < 3; ++i) {
        std::string file = "rukou" + std::to_string(i) + ".ExportJson";
        if (!ArmatureLibrary::addFile(file)) return false;
        Armature* a = Armature::create("rukou" + std::to_string(i));
        if (!a) return false;
        a->setPosition(float(160 + i * 220), 420);
        a->motion()->playIndex(0);
        scene->addChild(a, 3);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: content_bench <asset pack folder>\n");
        return 2;
    }
    auto platform = HeadlessPlatform::create(768, 1152);
    if (!platform) {
        std::fprintf(stderr, "content_bench: no GL context (run with EGL_PLATFORM=surfaceless)\n");
        return 1;
    }
    Files::setAssetRoot(argv[1]);
    Files::setSearchFolders({"image", "datalist", "fonts", "particles"});
    clock::useVirtual();
    Director& d = Director::instance();
    d.setPlatform(platform.get());

    struct Case {
        const char* name;
        bool particles, armatures;
    };
    const Case cases[] = {{"floor", false, false}, {"particles", true, false}, {"armatures", false, true},
                          {"both", true, true}};
    double floorMs = 0;
    std::printf("%-10s %10s %12s\n", "case", "ms/frame", "over floor");
    for (const Case& c : cases) {
        Scene* s = floorScene();
        if ((c.particles && !addParticles(s)) || (c.armatures && !addArmatures(s))) {
            std::fprintf(stderr, "content_bench: the asset pack in %s lacks the files it needs\n", argv[1]);
            return 1;
        }
        d.switchTo(s);
        // Let the systems fill up before measuring.
        for (int i = 0; i < 90; ++i) {
            clock::advanceFrame(1.0 / 60);
            d.mainLoopStep();
        }
        double ms = medianFrameMs(d, 5, 30);
        if (!c.particles && !c.armatures) floorMs = ms;
        std::printf("%-10s %10.3f %12.3f\n", c.name, ms, ms - floorMs);
    }
    d.teardown();
    ArmatureLibrary::purge();
    return 0;
}
