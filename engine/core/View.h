#pragma once
// Maps the design resolution onto the frame (pixels).
#include "core/Types.h"

namespace eng {

class View {
public:
    enum class Policy { NoBorder, ShowAll, ExactFit };

    void setFrameSize(Size pixels);
    Size frameSize() const { return frame_; }
    void setDesignResolution(float w, float h, Policy policy);
    Size designSize() const { return design_; }
    Policy policy() const { return policy_; }

    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    // In pixels; may have a negative origin under no-border.
    Rect viewport() const { return viewport_; }
    Vec2 visibleOrigin() const { return visibleOrigin_; }
    Size visibleSize() const { return visibleSize_; }

    // Pixel position (y down, as windows report it) to design units, and back.
    Vec2 pixelToDesign(Vec2 px) const;
    Vec2 designToPixel(Vec2 p) const;

private:
    void recompute();
    Size frame_{768, 1152};
    Size design_{768, 1152};
    Policy policy_ = Policy::NoBorder;
    float scaleX_ = 1, scaleY_ = 1;
    Rect viewport_{0, 0, 768, 1152};
    Vec2 visibleOrigin_;
    Size visibleSize_{768, 1152};
};

}  // namespace eng
