#pragma once
// A picture the player paints on with a brush: face care's masks and cream,
// the spa's conditioner. The brush strokes go into a canvas of the picture's
// size (not in any scene), and a second canvas, the one the player sees, shows
// the picture only where the strokes are. After use the strokes fade out in
// ten steps and both canvases go.
#include "core/Retained.h"
#include "core/Types.h"

namespace eng {
class RenderTexture;
class Sprite;
}  // namespace eng

class PaintedMask {
public:
    // The fade-out: this many steps, one every kFadeInterval seconds.
    static constexpr int kFadeCalls = 10;
    static constexpr float kFadeInterval = 0.05f;

    PaintedMask() = default;
    PaintedMask(const PaintedMask&) = delete;
    PaintedMask& operator=(const PaintedMask&) = delete;

    // Takes `picture` and makes both canvases of its size, cleared. The caller
    // places the strokes canvas (its centre in the space the strokes' points
    // are given in) and places and adds the shown canvas. False, with nothing
    // kept, when the picture is null or has no size or a canvas cannot be made.
    bool start(eng::Sprite* picture);
    bool active() const { return shown_.get() != nullptr; }

    // Stamps `brush` along p1 -> p2 into the strokes (see ModelBase::stampStroke;
    // `area` is the strokes canvas's rectangle in the points' space) and shows
    // the result.
    void paint(const eng::Rect& area, eng::Sprite* brush, eng::Vec2 p1, eng::Vec2 p2);
    // The strokes canvas's rectangle around its position.
    eng::Rect area() const;
    // Draws the picture through the strokes into the shown canvas.
    void redraw();

    // The fade-out. startFade answers true when a fade starts now (there is a
    // mask and none is fading): the owner then calls fadeOnce from a timer,
    // kFadeCalls times every kFadeInterval seconds. Each call lowers the
    // strokes' opacity by a tenth and redraws; the last one drops the mask.
    // fadeOnce answers false when the fade is over (or there is no mask any
    // more), so that the owner may stop its timer.
    bool startFade();
    bool fadeOnce();
    // Removes the shown canvas from its parent and forgets everything.
    void drop();

    eng::Sprite* picture() const { return picture_.get(); }
    eng::RenderTexture* strokes() const { return strokes_.get(); }
    eng::RenderTexture* shown() const { return shown_.get(); }
    // 0 when not fading, else the step about to be taken (1 to kFadeCalls).
    int fadeStep() const { return fadeStep_; }

private:
    eng::Retained<eng::Sprite> picture_;
    eng::Retained<eng::RenderTexture> strokes_;
    eng::Retained<eng::RenderTexture> shown_;
    int fadeStep_ = 0;
};
