#pragma once
// A menu: a layer that claims touches for its items (its direct MenuItem children).
//
// It registers a swallowing targeted handler when it enters the stage (priority
// −128 unless set; setPriority works before or after entering) and unregisters
// when it leaves. A touch is claimed only when the menu is enabled, it and all
// its ancestors are visible, no other touch is tracked, and an item is hit:
// topmost first (reverse drawing order), visible, enabled, the point inside its
// content rectangle. The hit item is pressed; moving onto another item
// unpresses the old and presses the new; the end unpresses the tracked item
// and activates it when the finger is still on it; a cancel only unpresses.
// Menu and item stay alive while the callback runs. Leaving the stage, or the
// pressed item being disabled or hidden, unpresses it at once and drops the touch.
// The opacity of a menu is passed on to its items.
#include "core/Retained.h"
#include "scene/Layer.h"
#include "scene/MenuItem.h"

namespace eng {

class Menu : public Layer {
public:
    static constexpr int kDefaultPriority = -128;

    static Menu* create() { return createObject<Menu>(); }
    bool init() override;

    void setPriority(int priority);
    int priority() const { return touchPriority(); }
    // A disabled menu claims no touch (and drops the one it holds).
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    void setOpacity(uint8_t o) override;

    // The item under the finger of the tracked touch (null when none).
    MenuItem* pressedItem() const { return item_.get(); }
    bool isTracking() const { return tracking_; }

    // An item that can no longer stay pressed (disabled, hidden, removed).
    void dropItem(MenuItem* item);

    bool onTouchDown(Touch* touch) override;
    void onTouchMove(Touch* touch) override;
    void onTouchUp(Touch* touch) override;
    void onTouchCancel(Touch* touch) override;
    void onExit() override;

    const char* typeName() const override { return "Menu"; }

private:
    MenuItem* itemAt(Vec2 world) const;
    bool shownWithAncestors() const;
    bool itemUsable(const MenuItem* item) const;
    void drop();

    bool enabled_ = true;
    bool tracking_ = false;
    Retained<MenuItem> item_;
};

}  // namespace eng
