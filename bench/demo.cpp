// The headless engine demo: a small scene with sprites, actions and a brush
// stroke painted into a canvas and shown through a heart-shaped mask. Writes a
// few frames as PNG files into the folder given on the command line.
#include <cmath>
#include <cstdio>
#include <string>

#include "actions/Actions.h"
#include "core/Clock.h"
#include "core/Director.h"
#include "platform/headless/HeadlessPlatform.h"
#include "render/GL.h"
#include "render/GeneratedArt.h"
#include "render/Image.h"
#include "scene/ColorLayer.h"
#include "scene/RenderTexture.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

using namespace eng;

namespace {

// Paints a stroke a few stamps per frame and recomposites the masked picture.
class PaintedHeart : public Node {
public:
    static PaintedHeart* make() { return createObject<PaintedHeart>(); }
    bool init() override {
        canvas_ = RenderTexture::create(320, 320);
        output_ = RenderTexture::create(320, 320);
        if (!canvas_ || !output_) return false;
        // Cleared only once. update() opens the canvas without clearing it, so the stamps of
        // earlier frames stay and the stroke grows.
        canvas_->clear(0, 0, 0, 0);
        brush_ = Sprite::createWithTexture(eng::art::disc(40, {255, 255, 255}, "demo:brush"));
        mask_ = Sprite::createWithTexture(eng::art::heartMask(320, "demo:mask"));
        mask_->setPosition(160, 160);
        // Multiplying keeps the picture where the mask is white and wipes it out where the mask is
        // transparent, which cuts the heart shape.
        mask_->setBlend(gl::BlendFunc::kMultiply);
        output_->setPosition(0, 0);
        // Only the output is part of the scene. The canvas, brush and mask are drawn by hand in
        // update() and kept alive by the Retained members.
        addChild(output_.get());
        addFrameUpdate();
        return true;
    }
    // Adds six stamps to the canvas, then rebuilds the output from the whole canvas and the mask.
    // The unmasked stroke stays in the canvas, so the mask is applied once to each fresh copy and
    // does not build up on soft edges.
    void update(float) override {
        canvas_->begin();
        for (int i = 0; i < 6; ++i, ++stamp_) {
            float t = stamp_ * 0.035f;
            // x stays within 40 to 280 and y within 50 to 270, so a stamp 40 wide never reaches
            // the edge of the 320 canvas.
            brush_->setPosition(160 + 120 * std::sin(t * 1.7f), 160 + 110 * std::cos(t * 1.1f));
            // A white brush tinted along the stroke: rose to violet to coral.
            brush_->setColor(Color3B(uint8_t(235 + 20 * std::sin(t)), uint8_t(90 + 60 * std::sin(t * 0.7f)),
                                     uint8_t(150 + 70 * std::cos(t * 0.5f))));
            brush_->visit(Affine());
        }
        canvas_->end();
        output_->beginCleared(0, 0, 0, 0);
        Sprite* shown = canvas_->sprite();
        // The sprite belongs to the canvas, so it is only borrowed: moved to the middle of the
        // output, drawn, and put back.
        Vec2 saved = shown->position();
        shown->setPosition(160, 160);
        shown->visit(Affine());
        shown->setPosition(saved);
        // Must follow the canvas picture, because it multiplies what is already in the output.
        mask_->visit(Affine());
        output_->end();
    }

private:
    Retained<RenderTexture> canvas_, output_;
    Retained<Sprite> brush_, mask_;
    // Counts on across frames, so each frame continues the curve where the last one ended; six
    // stamps advance t by 0.21.
    int stamp_ = 0;
};

Scene* buildScene() {
    Scene* scene = Scene::create();
    Sprite* bg = Sprite::createWithTexture(eng::art::card(768, 1152, {255, 236, 244}, {214, 196, 240}, "demo:bg"));
    bg->setPosition(384, 576);
    scene->addChild(bg, -10);

    PaintedHeart* heart = PaintedHeart::make();
    heart->setPosition(384, 640);
    scene->addChild(heart);

    // A ring of bubbles turning around the heart.
    Node* ring = Node::create();
    // The same point as the heart, so turning this one node carries the bubbles around it.
    ring->setPosition(384, 640);
    scene->addChild(ring);
    const Color3B colours[] = {{244, 143, 177}, {206, 147, 216}, {165, 230, 200}, {255, 213, 79}};
    for (int i = 0; i < 16; ++i) {
        float a = float(i) / 16 * 6.2831853f;
        // The key depends on the colour alone, so sixteen bubbles use four keys.
        Sprite* s = Sprite::createWithTexture(eng::art::disc(48, colours[i % 4], ("demo:disc" + std::to_string(i % 4)).c_str()));
        s->setPosition(250 * std::cos(a), 250 * std::sin(a));
        s->setOpacity(0);
        // Bubble 15 waits 0.75 s and is fully visible at 1.15 s. The pulsing below is a separate
        // action and runs during the fade.
        s->run(act::sequence({act::delay(0.05 * i), act::fadeIn(0.4)}));
        s->run(act::forever(act::sequence({act::scaleTo(0.5, 1.3f), act::scaleTo(0.5, 1.0f)})));
        ring->addChild(s);
    }
    ring->run(act::forever(act::rotateBy(4.0, 360)));

    // Hopping hearts along the bottom.
    for (int i = 0; i < 5; ++i) {
        Sprite* h = Sprite::createWithTexture(eng::art::disc(56, {233, 30, 99}, "demo:hop"));
        h->setPosition(144 + 120 * i, 200);
        // The two delays always add up to 0.5 s, so each heart repeats every 1.1 s and the wave
        // keeps its shape. Heart 4 waits 0.4 s before its hop and 0.1 s after.
        h->run(act::forever(act::sequence({act::delay(0.1 * i), act::jumpBy(0.6, {0, 0}, 60, 1), act::delay(0.5 - 0.1 * i)})));
        scene->addChild(h);
    }
    return scene;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = argc > 1 ? argv[1] : "out/demo";
    auto platform = HeadlessPlatform::create(768, 1152);
    if (!platform) {
        std::fprintf(stderr, "demo: no GL context (run with EGL_PLATFORM=surfaceless)\n");
        return 1;
    }
    // Time moves only through advanceFrame, so the pictures do not depend on the speed of the
    // machine.
    clock::useVirtual();
    Director& d = Director::instance();
    d.setPlatform(platform.get());
    d.startWith(buildScene());
    const int shots[] = {0, 15, 45, 90, 150};
    int next = 0;
    for (int frame = 0; frame <= 150; ++frame) {
        // Frame 0 is drawn before any time passes; frame 90 then shows the scene at 1.5 s.
        if (frame > 0) clock::advanceFrame(1.0 / 60);
        d.mainLoopStep();
        // The check on `next` comes first, so `shots` is not read past its end after the last
        // picture.
        if (next < 5 && frame == shots[next]) {
            char name[64];
            std::snprintf(name, sizeof name, "/frame_%03d.png", frame);
            Retained<Image> img = platform->readScreen();
            if (!img || !img->save(out + name)) {
                std::fprintf(stderr, "demo: could not write %s%s\n", out.c_str(), name);
                return 1;
            }
            std::printf("wrote %s%s\n", out.c_str(), name);
            ++next;
        }
    }
    // Runs while the platform still exists, since the Director was given only a plain pointer to
    // it.
    d.teardown();
    return 0;
}
