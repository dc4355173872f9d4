#pragma once
// The dialog a screen opens with its captured picture after the camera flash:
// the picture framed on a dark veil with the brand mark in its corner, a close
// button and a share button (the mail and album buttons exist but are
// hidden). While it is open the banner is hidden and every touch below it is
// swallowed. Closing it (close button or Back) asks for a full-screen advert,
// brings the banner back when the owner asked for that, scales the dialog
// out and tells the owner once through ShareMenuDelegate.
#include "core/Retained.h"
#include "scene/ColorLayer.h"

namespace eng {
class Menu;
class MenuItem;
class Sprite;
}  // namespace eng

class ShareMenuDelegate;

class ShareMenu : public eng::ColorLayer {
public:
    static constexpr int kTouchPriority = -138;
    static constexpr double kButtonInterval = 0.4;
    // Height on screen of the share, mail and album buttons.
    static constexpr float kButtonHeight = 45;
    // Room the frame keeps around the picture.
    static constexpr float kPictureMargin = 205;
    static constexpr float kFrameMargin = 120;
    static constexpr float kFrameBorder = 50;
    static constexpr float kPictureLift = 22.5f;

    // Two-phase creation with the picture to show and share (null when the picture is unusable).
    static ShareMenu* create(eng::Sprite* sprite);
    bool initWithSharedImage(eng::Sprite* sprite);
    ~ShareMenu() override;

    void setDelegate(ShareMenuDelegate* delegate) { delegate_ = delegate; }
    ShareMenuDelegate* getDelegate() const { return delegate_; }
    // Set by the owner after creation: request the banner again when the menu closes.
    void setShowBannerOnClose(bool show) { showBannerOnClose_ = show; }
    bool getShowBannerOnClose() const { return showBannerOnClose_; }

    // Button handlers.
    void close(eng::MenuItem* item);
    void share(eng::MenuItem* item);
    void mail(eng::MenuItem* item);
    void photos(eng::MenuItem* item);
    // Scales the dialog out and removes it.
    void hidden();

    void onBackKey() override;
    // The veil claims every touch the buttons do not take.
    bool onTouchDown(eng::Touch*) override { return true; }

    // Read-only views for the owner and tests.
    eng::Sprite* sharedImage() const { return picture_.get(); }
    eng::Sprite* brandMark() const { return logo_; }
    eng::Sprite* frame() const { return frame_; }
    eng::Menu* menu() const { return menu_; }
    eng::MenuItem* closeButton() const { return closeItem_; }
    eng::MenuItem* shareButton() const { return shareItem_; }
    eng::MenuItem* mailButton() const { return mailItem_; }
    eng::MenuItem* photosButton() const { return photosItem_; }
    bool isClosing() const { return closing_; }

    const char* typeName() const override { return "ShareMenu"; }

private:
    ShareMenuDelegate* delegate_ = nullptr;  // the owner, not retained
    bool showBannerOnClose_ = false;
    bool closing_ = false;
    eng::Retained<eng::Sprite> picture_;
    // Children in the dialog, not owned.
    eng::Sprite* logo_ = nullptr;
    eng::Sprite* frame_ = nullptr;
    eng::Menu* menu_ = nullptr;
    eng::MenuItem* closeItem_ = nullptr;
    eng::MenuItem* shareItem_ = nullptr;
    eng::MenuItem* mailItem_ = nullptr;
    eng::MenuItem* photosItem_ = nullptr;
};
