/*
 * Lets a brush uncover a picture: paint stamps strokes into one canvas, and redraw composes the
 * second canvas from those strokes and the picture. start has to succeed first; before that, and
 * after drop, the other methods do nothing or return an empty or false result.
 */
#include "model/PaintedMask.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "model/ModelBase.h"
#include "render/GL.h"
#include "scene/RenderTexture.h"
#include "scene/Sprite.h"

using namespace eng;

bool PaintedMask::start(Sprite* picture) {
    if (!picture) return false;
    const Size size = picture->contentSize();
    const int w = static_cast<int>(std::lround(size.width));
    const int h = static_cast<int>(std::lround(size.height));
    if (w <= 0 || h <= 0) return false;
    RenderTexture* strokes = RenderTexture::create(w, h);
    RenderTexture* shown = RenderTexture::create(w, h);
    if (!strokes || !shown) return false;
    // The picture shows only where the strokes already are.
    picture->setBlend(gl::BlendFunc::kDstAlpha);
    picture->setPosition(size.width / 2, size.height / 2);
    strokes->clear(0, 0, 0, 0);
    shown->clear(0, 0, 0, 0);
    // Assigned only once both canvases exist, so a failed start leaves the members as they were.
    picture_ = picture;
    strokes_ = strokes;
    shown_ = shown;
    fadeStep_ = 0;
    return true;
}

Rect PaintedMask::area() const {
    if (!strokes_ || !picture_) return Rect();
    const Size size = picture_->contentSize();
    const Vec2 centre = strokes_->position();
    return Rect(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
}

void PaintedMask::paint(const Rect& area, Sprite* brush, Vec2 p1, Vec2 p2) {
    if (!strokes_) return;
    ModelBase::stampStroke(strokes_.get(), area, brush, p1, p2);
    redraw();
}

void PaintedMask::redraw() {
    if (!shown_ || !strokes_ || !picture_) return;
    const Size size = picture_->contentSize();
    Sprite* paint = strokes_->sprite();
    const Vec2 kept = paint->position();
    // The strokes go in first, because the picture's blend reads the alpha they leave. Their
    // sprite is centred for this pass only and then put back.
    shown_->beginCleared(0, 0, 0, 0);
    paint->setPosition(size.width / 2, size.height / 2);
    paint->visit(Affine::identity());
    paint->setPosition(kept);
    picture_->visit(Affine::identity());
    shown_->end();
}

bool PaintedMask::startFade() {
    if (!shown_ || fadeStep_ != 0) return false;
    fadeStep_ = 1;
    return true;
}

bool PaintedMask::fadeOnce() {
    // drop may also be called in the middle of a fade; the step is cleared here so that a later
    // fade can start.
    if (!strokes_) {
        fadeStep_ = 0;
        return false;
    }
    // Step 5 leaves 0.5, an opacity of 128; step 10 leaves 0, and the mask is dropped after that
    // last redraw.
    const float left = 1.0f - static_cast<float>(fadeStep_) / kFadeCalls;
    strokes_->sprite()->setOpacity(static_cast<uint8_t>(std::lround(std::max(0.0f, left) * 255)));
    redraw();
    if (fadeStep_ < kFadeCalls) {
        ++fadeStep_;
        return true;
    }
    drop();
    fadeStep_ = 0;
    return false;
}

void PaintedMask::drop() {
    if (shown_) shown_->removeFromParent();
    shown_ = nullptr;
    picture_ = nullptr;
    strokes_ = nullptr;
}
