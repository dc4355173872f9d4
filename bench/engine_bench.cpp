// Engine against raw GLES2 on the same work, printed as a table:
//   sprites  a frame of 300 sprites from 4 textures, each moved by actions
//   brush    2,000 brush stamps into a 512 x 512 canvas plus a recomposite
//            of the canvas through a mask
// Figures are milliseconds per iteration (median of several runs); the ratio
// engine / raw is what matters, not the absolute numbers.
#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "RawGles.h"
#include "actions/Actions.h"
#include "core/Clock.h"
#include "core/Director.h"
#include "core/Object.h"
#include "platform/headless/HeadlessPlatform.h"
#include "render/GL.h"
#include "render/GeneratedArt.h"
#include "scene/RenderTexture.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

using namespace eng;

namespace {

struct Comparison {
    double engineMs, rawMs;
};

// Times the engine and the raw version in alternating runs (so a drift of the
// machine's load touches both alike) and answers each one's median. The raw
// code changes GL state behind the engine's back, so the engine's state cache
// is forgotten after each raw run.
Comparison compare(int runs, int itersPerRun, const std::function<void()>& engine,
                   const std::function<void()>& raw) {
    auto batch = [itersPerRun](const std::function<void()>& fn) {
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < itersPerRun; ++i) fn();
        auto t1 = std::chrono::steady_clock::now();
        return std::chrono::duration<double, std::milli>(t1 - t0).count() / itersPerRun;
    };
    // Warm-up: shader compiles, first uploads, the rasterizer's caches.
    batch(engine);
    batch(raw);
    gl::resetState();
    std::vector<double> e, r;
    for (int i = 0; i < runs; ++i) {
        e.push_back(batch(engine));
        r.push_back(batch(raw));
        gl::resetState();
    }
    std::sort(e.begin(), e.end());
    std::sort(r.begin(), r.end());
    return {e[e.size() / 2], r[r.size() / 2]};
}

Scene* spriteScene(int count) {
    Scene* scene = Scene::create();
    const Color3B colours[] = {{244, 143, 177}, {206, 147, 216}, {165, 230, 200}, {255, 213, 79}};
    Texture* tex[4];
    for (int i = 0; i < 4; ++i) tex[i] = eng::art::disc(64, colours[i], ("bench:disc" + std::to_string(i)).c_str());
    for (int i = 0; i < count; ++i) {
        Sprite* s = Sprite::createWithTexture(tex[i % 4]);
        s->setPosition(float((i * 37) % 768), float((i * 53) % 1152));
        s->run(act::forever(act::sequence({act::moveBy(0.5, {20, 10}), act::moveBy(0.5, {-20, -10})})));
        s->run(act::forever(act::rotateBy(2.0, 360)));
        scene->addChild(s);
    }
    return scene;
}

}  // namespace

int main() {
    const int W = 768, H = 1152;
    auto platform = HeadlessPlatform::create(W, H);
    if (!platform) {
        std::fprintf(stderr, "bench: no GL context (run with EGL_PLATFORM=surfaceless)\n");
        return 1;
    }
    clock::useVirtual();
    Director& d = Director::instance();
    d.setPlatform(platform.get());

    bench::RawGles raw(platform->screenFramebuffer(), W, H);

    // (a) sprites: one full engine frame (actions, visit, draw, present) against
    // the same quads drawn directly.
    d.startWith(spriteScene(300));
    d.mainLoopStep();
    float rawTime = 0;
    Comparison sprites = compare(
        7, 10,
        [&] {
            clock::advanceFrame(1.0 / 60);
            d.mainLoopStep();
            glFinish();
        },
        [&] {
            raw.spritesFrame(300, rawTime += 1.0f / 60);
            platform->present();
        });

    // (b) brush: stamps through Sprite::visit into a render texture, then the
    // canvas sprite and a multiply mask into an output render texture.
    Retained<RenderTexture> canvas = RenderTexture::create(512, 512);
    Retained<RenderTexture> output = RenderTexture::create(512, 512);
    Retained<Sprite> brush = Sprite::createWithTexture(eng::art::disc(32, {255, 60, 120}, "bench:brush"));
    Retained<Sprite> mask = Sprite::createWithTexture(eng::art::disc(512, {255, 255, 255}, "bench:mask"));
    mask->setPosition(256, 256);
    mask->setBlend(gl::BlendFunc::kMultiply);
    Comparison strokes = compare(
        5, 3,
        [&] {
            canvas->beginCleared(0, 0, 0, 0);
            for (int i = 0; i < 2000; ++i) {
                float a = float(i) * 0.01f;
                brush->setPosition(256 + 200 * std::cos(a * 3), 256 + 200 * std::sin(a * 2));
                brush->visit(Affine());
            }
            canvas->end();
            output->beginCleared(0, 0, 0, 0);
            Sprite* shown = canvas->sprite();
            Vec2 saved = shown->position();
            shown->setPosition(256, 256);
            shown->visit(Affine());
            shown->setPosition(saved);
            mask->visit(Affine());
            output->end();
            glFinish();
            ReleasePool::current().drain();
        },
        [&] { raw.brushAndRecomposite(2000); });
    const double engineSprites = sprites.engineMs, rawSprites = sprites.rawMs;
    const double engineBrush = strokes.engineMs, rawBrush = strokes.rawMs;

    std::printf("%-10s %12s %12s %8s\n", "case", "engine ms", "raw ms", "ratio");
    std::printf("%-10s %12.3f %12.3f %8.2f\n", "sprites", engineSprites, rawSprites, engineSprites / rawSprites);
    std::printf("%-10s %12.3f %12.3f %8.2f\n", "brush", engineBrush, rawBrush, engineBrush / rawBrush);

    canvas.reset();
    output.reset();
    brush.reset();
    mask.reset();
    d.teardown();
    return 0;
}
