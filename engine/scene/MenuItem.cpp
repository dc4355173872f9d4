/*
 * Keeps an item's enabled and pressed flags in step with the menu that tracks it, and shows the
 * matching image. A change that ends a press sets its own flag first, then goes through
 * Menu::dropItem, which calls back the virtual unpress(). In the sprite item, state changes and
 * setImage() finish in showState(), which only toggles visibility, so the images not shown remain
 * children.
 */
#include "scene/MenuItem.h"

#include "core/Log.h"
#include "scene/Menu.h"

namespace eng {

// --- MenuItem -----------------------------------------------------------------

MenuItem* MenuItem::create(Callback callback) { return createObject<MenuItem>(std::move(callback)); }

// Centred anchor, so scaling or rotating an item pivots on its middle.
MenuItem::MenuItem() { anchor_ = Vec2(0.5f, 0.5f); }

bool MenuItem::init(Callback callback) {
    callback_ = std::move(callback);
    return true;
}

Menu* MenuItem::menu() const { return dynamic_cast<Menu*>(parent_); }

void MenuItem::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!enabled && pressed_) {
        if (Menu* m = menu()) m->dropItem(this);
        // The menu unpresses only the item it tracks. This covers an item pressed by a direct
        // press() call, or one that has no menu.
        if (pressed_) unpress();
    }
}

void MenuItem::setVisible(bool visible) {
    Node::setVisible(visible);
    if (!visible && pressed_) {
        if (Menu* m = menu()) m->dropItem(this);
        if (pressed_) unpress();
    }
}

void MenuItem::press() { pressed_ = true; }
void MenuItem::unpress() { pressed_ = false; }

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    Retained<MenuItem> keep(this);
    // A copy: the callback may replace the item's callback or destroy the menu.
    Callback cb = callback_;
    cb(this);
}

bool MenuItem::containsWorldPoint(Vec2 world) const {
    const Size s = contentSize();
    // Written as !(x > 0) so that a NaN size is refused too.
    if (!(s.width > 0) || !(s.height > 0)) return false;
    Vec2 p = toLocal(world);
    return Rect(0, 0, s.width, s.height).contains(p);
}

void MenuItem::onExit() {
    // Runs while parent_ is still set: detachChild() calls onExit() before it clears the parent,
    // so menu() can still find the menu.
    if (pressed_) {
        if (Menu* m = menu()) m->dropItem(this);
        if (pressed_) unpress();
    }
    Node::onExit();
}

// --- SpriteItem -----------------------------------------------------------------

SpriteItem* SpriteItem::create(Node* normal, Node* pressed, Node* disabled, Callback callback) {
    auto* item = new SpriteItem();
    if (!item->init(normal, pressed, disabled, std::move(callback))) {
        // init() fails before it adopts any image, so the caller's nodes are left as they were.
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool SpriteItem::init(Node* normal, Node* pressed, Node* disabled, Callback callback) {
    if (!normal) {
        log::tagged(log::Level::Error, "SpriteItem", "create: no normal image");
        return false;
    }
    for (Node* n : {normal, pressed, disabled}) {
        if (n && n->parent()) {
            log::tagged(log::Level::Error, "SpriteItem", "create: an image already has a parent");
            return false;
        }
    }
    // A shared node would be moved by setImage() from slot to slot: with normal == pressed, the
    // second call below would empty the Normal slot. Null is exempt, so both optional images may
    // be missing.
    if ((pressed && (pressed == normal || pressed == disabled)) || (disabled && disabled == normal)) {
        log::tagged(log::Level::Error, "SpriteItem", "create: the same node for two states");
        return false;
    }
    if (!MenuItem::init(std::move(callback))) return false;
    setImage(State::Normal, normal);
    setImage(State::Pressed, pressed);
    setImage(State::Disabled, disabled);
    return true;
}

Node* SpriteItem::image(State state) const { return images_[static_cast<int>(state)].get(); }

void SpriteItem::setImage(State state, Node* img) {
    const int slot = static_cast<int>(state);
    if (images_[slot] == img) return;
    if (!img && state == State::Normal) {
        log::tagged(log::Level::Error, "SpriteItem", "setImage: the normal image cannot be removed");
        return;
    }
    Retained<Node> keep(img);
    if (img) {
        // Moving an image between two states of this item.
        for (int i = 0; i < 3; ++i)
            if (i != slot && images_[i] == img) images_[i].reset();
        if (img->parent() && img->parent() != this) {
            log::tagged(log::Level::Error, "SpriteItem", "setImage: the image already has another parent");
            return;
        }
    }
    // Swapping A (normal) and B (pressed): setImage(Normal, B) empties the pressed slot and takes
    // A off the item; setImage(Pressed, A) then finds A without a parent and adds it again.
    if (Node* old = images_[slot].get()) {
        bool stillUsed = false;
        for (int i = 0; i < 3; ++i)
            if (i != slot && images_[i] == old) stillUsed = true;
        if (!stillUsed && old->parent() == this) {
            // Alive until the end of the frame: the caller may put it into another state next.
            old->retain();
            old->autorelease();
            removeChild(old, true);
        }
    }
    images_[slot] = img;
    if (img) {
        // An image moved from another state is still a child, and addChild() refuses a node that
        // has a parent.
        if (!img->parent()) addChild(img);
        img->setAnchor(Vec2(0, 0));
        img->setPosition(Vec2(0, 0));
        img->setColor(color_);
        img->setOpacity(opacity_);
    }
    // img is not null here: an attempt to clear Normal has already returned above.
    if (state == State::Normal) setContentSize(img->contentSize());
    showState();
}

void SpriteItem::showState() {
    Node* normal = images_[0].get();
    Node* pressed = images_[1].get();
    Node* disabled = images_[2].get();
    Node* shown = normal;
    if (!isEnabled()) {
        if (disabled) shown = disabled;
    } else if (isPressed()) {
        if (pressed) shown = pressed;
    }
    for (Node* n : {normal, pressed, disabled})
        if (n) n->setVisible(n == shown);
}

void SpriteItem::setEnabled(bool enabled) {
    // The base goes first because showState() reads the flag it sets.
    MenuItem::setEnabled(enabled);
    showState();
}

void SpriteItem::press() {
    MenuItem::press();
    showState();
}

void SpriteItem::unpress() {
    MenuItem::unpress();
    showState();
}

void SpriteItem::setColor(Color3B c) {
    Node::setColor(c);
    for (auto& img : images_)
        if (img) img->setColor(c);
}

void SpriteItem::setOpacity(uint8_t o) {
    Node::setOpacity(o);
    for (auto& img : images_)
        if (img) img->setOpacity(o);
}

}  // namespace eng
