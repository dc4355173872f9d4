/*
 * Runs a one-touch state machine over the menu's direct children. onTouchDown stores the hit item
 * in item_ and sets tracking_, moves swap item_, and up, cancel or drop() clear both before they
 * call the item's hooks, so code run from those hooks finds the menu already free. Down, move and
 * up each repeat the hit test, since items may have been hidden, disabled or moved in between.
 */
#include "scene/Menu.h"

namespace eng {

bool Menu::init() {
    if (!Layer::init()) return false;
    setTouchOptions(kDefaultPriority, true);
    setTouchActive(true);
    return true;
}

void Menu::setPriority(int priority) { setTouchOptions(priority, true); }

void Menu::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!enabled) drop();
}

void Menu::setOpacity(uint8_t o) {
    Layer::setOpacity(o);
    for (Node* c : children_)
        if (auto* item = dynamic_cast<MenuItem*>(c)) item->setOpacity(o);
}

bool Menu::shownWithAncestors() const {
    for (const Node* n = this; n; n = n->parent())
        if (!n->isVisible()) return false;
    return true;
}

bool Menu::itemUsable(const MenuItem* item) const {
    return item && item->parent() == this && item->isVisible() && item->isEnabled();
}

MenuItem* Menu::itemAt(Vec2 world) const {
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (itemUsable(item) && item->containsWorldPoint(world)) return item;
    }
    return nullptr;
}

bool Menu::onTouchDown(Touch* touch) {
    if (!enabled_ || tracking_ || !running_ || !shownWithAncestors()) return false;
    MenuItem* item = itemAt(touch->location());
    if (!item) return false;
    tracking_ = true;
    item_ = item;
    Retained<MenuItem> keep(item);
    item->press();
    return true;
}

void Menu::onTouchMove(Touch* touch) {
    if (!tracking_) return;
    if (!enabled_ || !shownWithAncestors()) {
        drop();
        return;
    }
    MenuItem* under = itemAt(touch->location());
    if (under == item_.get()) return;
    // The old item is kept alive here and item_ is switched first, because unpress() may run code
    // that reaches back into the menu.
    Retained<MenuItem> old = item_;
    item_ = under;
    if (old && old->isPressed()) old->unpress();
    // The unpress above may have dropped the touch; pressing then would leave an item down with no
    // touch to lift it.
    if (under && tracking_ && item_ == under) under->press();
}

void Menu::onTouchUp(Touch* touch) {
    if (!tracking_) return;
    Retained<Menu> keepMenu(this);
    Retained<MenuItem> item = item_;
    // Decided before any hook runs, so an effect in unpress() that moves or scales the item cannot
    // cost it the activation.
    const bool inside = enabled_ && shownWithAncestors() && item && itemAt(touch->location()) == item.get();
    tracking_ = false;
    item_.reset();
    if (!item) return;
    if (item->isPressed()) item->unpress();
    if (inside) item->activate();
}

void Menu::onTouchCancel(Touch*) {
    if (!tracking_) return;
    drop();
}

void Menu::dropItem(MenuItem* item) {
    if (!tracking_ || item_ != item) return;
    drop();
}

void Menu::drop() {
    Retained<MenuItem> item = item_;
    tracking_ = false;
    item_.reset();
    if (item && item->isPressed()) item->unpress();
}

void Menu::onExit() {
    drop();
    Layer::onExit();
}

}  // namespace eng
