#pragma once
// A rotate or zoom button of the sticker banner. Pressing it applies one step
// to the banner's sticker every 0.1 s (the first after 0.1 s) for as long as
// the finger stays on it; releasing it on the button plays the click and
// applies one step more. Turns are 3 degrees, zooms 0.1 within 0.4 … 1.6.
#include "scene/MenuItem.h"

enum Trim_type {
    Trim_rotateLeft = 1,
    Trim_rotateRight = 2,
    Trim_zoomIn = 3,
    Trim_zoomOut = 4,
};

class TrimBannerMenuItemDelegate {
public:
    virtual ~TrimBannerMenuItemDelegate() = default;
    // A step changed the sticker.
    virtual void toDone() {}
};

class TrimBannerMenuItem : public eng::SpriteItem {
public:
    static constexpr float kRotateStep = 3.0f;
    static constexpr float kZoomStep = 0.1f;
    static constexpr float kMaxScale = 1.6f;
    static constexpr float kMinScale = 0.4f;
    static constexpr float kRepeatSeconds = 0.1f;

    // Normal, pressed and disabled images (the normal one is required).
    static TrimBannerMenuItem* create(eng::Node* normal, eng::Node* selected, eng::Node* disabled, Trim_type type,
                                      TrimBannerMenuItemDelegate* delegate);
    bool init(eng::Node* normal, eng::Node* selected, eng::Node* disabled, Trim_type type,
              TrimBannerMenuItemDelegate* delegate);

    void press() override;
    void unpress() override;
    void activate() override;

    // One step on the sticker that is the user object of the banner (the
    // parent of this button's menu).
    void todoHander();

    Trim_type getType() const { return type_; }
    float getStep() const { return step_; }
    TrimBannerMenuItemDelegate* getDelegate() const { return delegate_; }
    void setDelegate(TrimBannerMenuItemDelegate* delegate) { delegate_ = delegate; }

    const char* typeName() const override { return "TrimBannerMenuItem"; }

private:
    void repeatStep(float dt);

    Trim_type type_ = Trim_rotateLeft;
    TrimBannerMenuItemDelegate* delegate_ = nullptr;
    float step_ = kRotateStep;
};
