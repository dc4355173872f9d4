#pragma once
// The alert behind the hub's heart panel: black at opacity 180 over the whole
// screen, with a board that either invites the princess to the prom (her heart
// meter is full) or offers a makeover activity to earn more hearts, and yes /
// no buttons. It swallows every touch at priority -138, opens from scale 1.1
// to 1.0 in 0.2 s and closes back to 1.1 before removing itself. Back and no
// close it; yes closes it and asks the delegate for the prom or an activity.
#include "scene/ColorLayer.h"

namespace eng {
class Menu;
class MenuItem;
class Sprite;
}  // namespace eng

class DanceAlertDelegate;
class EffectMenuItemSprite;

class DanceAlert : public eng::ColorLayer {
public:
    static constexpr int kTouchPriority = -138;
    static constexpr double kButtonInterval = 0.4;
    // The board sits this far above the visible centre.
    static constexpr float kBoardLift = 80;
    // The buttons' distance from the board's middle beyond the yes button's width, and their height.
    static constexpr float kButtonGap = 8.5f;
    static constexpr float kButtonY = 18.5f;

    static DanceAlert* create();
    bool init() override;
    ~DanceAlert() override;

    void setDelegate(DanceAlertDelegate* delegate) { delegate_ = delegate; }
    DanceAlertDelegate* getDelegate() const { return delegate_; }

    // Scales out and removes itself; the Back key goes off at once.
    void hidden();
    void callCancelBtn(eng::MenuItem* item);
    void callConfirmBtn(eng::MenuItem* item);

    void onBackKey() override;
    // The veil claims every touch its buttons do not take.
    bool onTouchDown(eng::Touch*) override { return true; }

    // Read-only views for the owner and tests.
    bool isReady() const { return ready_; }
    bool isClosing() const { return closing_; }
    eng::Sprite* board() const { return board_; }
    eng::Menu* menu() const { return menu_; }
    EffectMenuItemSprite* yesButton() const { return yes_; }
    EffectMenuItemSprite* noButton() const { return no_; }

    const char* typeName() const override { return "DanceAlert"; }

private:
    DanceAlertDelegate* delegate_ = nullptr;  // the owner, not retained
    bool ready_ = false;
    bool closing_ = false;
    // Children, not owned.
    eng::Sprite* board_ = nullptr;
    eng::Menu* menu_ = nullptr;
    EffectMenuItemSprite* yes_ = nullptr;
    EffectMenuItemSprite* no_ = nullptr;
};
