#pragma once
// The sticker panel: an invisible, full-screen touch layer (priority 5) over
// an activity. Touching a sticker selects it, flashes it and slides in a
// banner of buttons from the right edge (mirror, rotate, zoom, lock, trash)
// with the sticker's icon; dragging moves it, dimmed while outside its
// allowed area, and dropping it there deletes it. A touch on empty space
// sends the banner away. The owner answers through TrimPanelDelegate.
#include "core/Retained.h"
#include "panels/TrimBannerMenuItem.h"
#include "panels/TrimPanelDelegate.h"
#include "panels/TrimSprite.h"
#include "scene/Layer.h"
#include "scene/Sprite.h"

class TrimPanel : public eng::Layer, public TrimBannerMenuItemDelegate {
public:
    static constexpr int kTouchPriority = 5;
    // Tags inside the banner.
    static constexpr int kPreviewTag = 1;
    static constexpr int kMenuTag = 2;
    static constexpr int kLockTag = 100;
    static constexpr float kSlideSeconds = 0.25f;

    static TrimPanel* create();
    ~TrimPanel() override;
    bool init() override;

    void relatedObj(TrimPanelDelegate* delegate) { delegate_ = delegate; }
    TrimPanelDelegate* getDelegate() const { return delegate_; }

    // Shows the banner for a sticker (building it and sliding it in when absent).
    void showTrimBanner(TrimSprite* sprite);
    // Slides the banner out and forgets it.
    void hiddenTrimBanner();
    // The lock button's pictures and the other buttons' enabled state follow the
    // banner's sticker.
    void refreshLockStatus();
    bool isTouchIntoTrimBanner(eng::Touch* touch) const;

    void callBackByMirror(eng::Object* sender);
    void callBackByLock(eng::Object* sender);
    void callBackByTrash(eng::Object* sender = nullptr);
    // From the rotate and zoom buttons, and after every change made here.
    void toDone() override;

    // The banner on its way in or shown (null when none).
    eng::Sprite* getTrimBanner() const { return banner_; }
    // The sticker of the banner (null when none).
    TrimSprite* getBannerSprite() const;
    // The sticker under the current touch (null when none).
    TrimSprite* getCurrentSprite() const { return current_.get(); }

    bool onTouchDown(eng::Touch* touch) override;
    void onTouchMove(eng::Touch* touch) override;
    void onTouchUp(eng::Touch* touch) override;
    void onTouchCancel(eng::Touch* touch) override;

    const char* typeName() const override { return "TrimPanel"; }

private:
    eng::Sprite* buildBanner();
    void finishTouch();
    // Deletes a sticker through the owner and moves the banner on to the
    // owner's last remaining sticker, or sends it away.
    void trash(TrimSprite* sprite);

    eng::Sprite* banner_ = nullptr;  // a child while shown
    TrimPanelDelegate* delegate_ = nullptr;
    eng::Retained<TrimSprite> current_;
};
