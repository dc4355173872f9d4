#pragma once
// Menu items: the nodes a Menu hit-tests and drives.
//
// MenuItem is the base: enabled state, a callback receiving the item, and the
// three hooks the menu calls — press() when a finger comes down on the item (or
// slides onto it), unpress() when the finger lifts or leaves, and activate()
// after an unpress inside the item, which calls the callback. Subclasses
// override the hooks (scale or grey effects, repeat timers) and call the base.
// Hit area: the content rectangle (0, 0, w, h) in the item's own space, so a
// scaled item is hit at its drawn size; a zero-size item is never hit.
//
// SpriteItem shows one of three images (children at its lower-left corner):
// the disabled image while disabled (the normal one when it has none), the
// pressed image while pressed (normal when none), else the normal image. Its
// content size follows the normal image. Colour and opacity set on a
// SpriteItem are passed on to its images (one level, not their children).
#include <functional>

#include "scene/Node.h"

namespace eng {

class Menu;

class MenuItem : public Node {
public:
    using Callback = std::function<void(MenuItem*)>;

    static MenuItem* create(Callback callback = nullptr);
    MenuItem();
    bool init() override { return true; }
    bool init(Callback callback);

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    bool hasCallback() const { return static_cast<bool>(callback_); }

    // Disabling (or hiding) a pressed item unpresses it at once and the menu drops the touch.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    void setVisible(bool visible) override;

    bool isPressed() const { return pressed_; }
    // The game's "selected" / "unselected" and the activation; overrides call the base.
    virtual void press();
    virtual void unpress();
    virtual void activate();

    // True when a point in world space lies inside the item's content rectangle.
    bool containsWorldPoint(Vec2 world) const;

    void onExit() override;
    const char* typeName() const override { return "MenuItem"; }

protected:
    // The menu this item sits in directly (null otherwise).
    Menu* menu() const;

private:
    Callback callback_;
    bool enabled_ = true;
    bool pressed_ = false;
};

class SpriteItem : public MenuItem {
public:
    enum class State { Normal, Pressed, Disabled };

    // `normal` is required; the others may be null.
    static SpriteItem* create(Node* normal, Node* pressed = nullptr, Node* disabled = nullptr,
                              Callback callback = nullptr);
    using MenuItem::init;
    bool init(Node* normal, Node* pressed, Node* disabled, Callback callback);

    // Replaces the image of a state (null clears it, except for Normal). An image
    // already used for another state of this item moves to the new state; the
    // image it replaces stays alive until the end of the frame, so two images can
    // be swapped with two calls.
    void setImage(State state, Node* image);
    Node* image(State state) const;
    Node* normalImage() const { return images_[0].get(); }
    Node* pressedImage() const { return images_[1].get(); }
    Node* disabledImage() const { return images_[2].get(); }

    void setEnabled(bool enabled) override;
    void press() override;
    void unpress() override;
    void setColor(Color3B c) override;
    void setOpacity(uint8_t o) override;

    const char* typeName() const override { return "SpriteItem"; }

private:
    void showState();
    Retained<Node> images_[3];
};

}  // namespace eng
