#pragma once
// A layer: design size, anchor ignored for position, with touch and Back-key hooks.
// Handlers register on enter (before the children enter) and unregister on exit;
// enabling while not running records the wish.
#include "input/Touch.h"
#include "scene/Node.h"

namespace eng {

class Layer : public Node, public TouchHandler, public KeyHandler {
public:
    static Layer* create() { return createObject<Layer>(); }
    bool init() override;
    ~Layer() override;

    void onEnter() override;
    void onExit() override;

    // Touch: a targeted handler at `priority`; swallowing claimers stop the offer.
    void setTouchOptions(int priority, bool swallow);
    void setTouchActive(bool active);
    bool isTouchActive() const { return touchActive_; }
    int touchPriority() const { return touchPriority_; }
    bool touchSwallows() const { return touchSwallow_; }

    // Back / Menu keys, broadcast to every running layer with keys enabled.
    void setBackActive(bool active);
    bool isBackActive() const { return backActive_; }

    // TouchHandler / KeyHandler defaults: claim nothing, ignore keys.
    bool onTouchDown(Touch*) override { return false; }
    void onTouchMove(Touch*) override {}
    void onTouchUp(Touch*) override {}
    void onTouchCancel(Touch*) override {}
    void onBackKey() override {}
    void onMenuKey() override {}

    const char* typeName() const override { return "Layer"; }

protected:
    Object* handlerObject() override { return this; }

private:
    void registerTouch();
    void unregisterTouch();
    void registerKeys();
    void unregisterKeys();

    int touchPriority_ = 0;
    bool touchSwallow_ = true;
    bool touchActive_ = false;
    bool touchRegistered_ = false;
    bool backActive_ = false;
    bool keysRegistered_ = false;
};

}  // namespace eng
