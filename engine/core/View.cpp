/*
 * Computes how a design-sized canvas is scaled and centred on a pixel frame, and converts points
 * between the two. Both setters store their input and run recompute(), which refreshes the scales
 * and the viewport that the conversions read. Pixel y runs down and design y runs up, so both
 * conversions flip it against the frame height.
 */
#include "core/View.h"

#include <algorithm>

namespace eng {

void View::setFrameSize(Size pixels) {
    frame_ = pixels;
    recompute();
}

void View::setDesignResolution(float w, float h, Policy policy) {
    design_ = Size(w, h);
    policy_ = policy;
    recompute();
}

void View::recompute() {
    // A zero or negative size leaves the previous mapping in place and keeps the divisions below
    // defined.
    if (frame_.width <= 0 || frame_.height <= 0 || design_.width <= 0 || design_.height <= 0) return;
    double sx = double(frame_.width) / design_.width;
    double sy = double(frame_.height) / design_.height;
    switch (policy_) {
        case Policy::NoBorder: sx = sy = std::max(sx, sy); break;
        case Policy::ShowAll: sx = sy = std::min(sx, sy); break;
        case Policy::ExactFit: break;
    }
    scaleX_ = float(sx);
    scaleY_ = float(sy);
    double vw = design_.width * sx, vh = design_.height * sy;
    viewport_ = Rect(float((frame_.width - vw) / 2), float((frame_.height - vh) / 2), float(vw), float(vh));
    // For a 1080 x 1920 frame and a 768 x 1152 design the scale is 1.667, the viewport starts at x
    // = -100, and 648 design units stay visible from x = 60.
    if (policy_ == Policy::NoBorder) {
        visibleSize_ = Size(float(frame_.width / sx), float(frame_.height / sy));
        visibleOrigin_ = Vec2(float((design_.width - frame_.width / sx) / 2),
                              float((design_.height - frame_.height / sy) / 2));
    } else {
        visibleSize_ = design_;
        visibleOrigin_ = Vec2(0, 0);
    }
}

Vec2 View::pixelToDesign(Vec2 px) const {
    return {float((px.x - viewport_.origin.x) / double(scaleX_)),
            float((frame_.height - px.y - viewport_.origin.y) / double(scaleY_))};
}

Vec2 View::designToPixel(Vec2 p) const {
    return {float(p.x * double(scaleX_) + viewport_.origin.x),
            float(frame_.height - (p.y * double(scaleY_) + viewport_.origin.y))};
}

}  // namespace eng
