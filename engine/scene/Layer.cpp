/*
 * Keeps a layer's touch and key registration in step with its time in the running scene. The
 * active flags hold what the caller wants, the registered flags what the dispatchers have been
 * told. A change made while the layer is not running only sets the wish, and onEnter() carries it
 * out later. onExit() removes the handlers but leaves the wishes, so a layer that enters again
 * gets them back.
 */
#include "scene/Layer.h"

#include "core/Director.h"

namespace eng {

bool Layer::init() {
    setContentSize(Director::instance().designSize());
    setAnchor(0.5f, 0.5f);
    setIgnoreAnchorForPosition(true);
    return true;
}

Layer::~Layer() {
    // Covers a layer destroyed while still registered; after onExit() both calls do nothing.
    unregisterTouch();
    unregisterKeys();
}

void Layer::onEnter() {
    // Handlers register before the children enter, so a layer is offered touches
    // after the menus it contains (same priority, newer first).
    if (touchActive_) registerTouch();
    if (backActive_) registerKeys();
    Node::onEnter();
}

void Layer::onExit() {
    unregisterTouch();
    unregisterKeys();
    Node::onExit();
}

void Layer::setTouchOptions(int priority, bool swallow) {
    touchPriority_ = priority;
    touchSwallow_ = swallow;
    // Passes the new values on at once; otherwise registerTouch() reads them later.
    if (touchRegistered_) TouchDispatcher::instance().add(this, touchPriority_, touchSwallow_);
}

void Layer::setTouchActive(bool active) {
    if (touchActive_ == active) return;
    touchActive_ = active;
    if (!running_) return;
    if (active) registerTouch();
    else unregisterTouch();
}

void Layer::setBackActive(bool active) {
    if (backActive_ == active) return;
    backActive_ = active;
    if (!running_) return;
    if (active) registerKeys();
    else unregisterKeys();
}

void Layer::registerTouch() {
    TouchDispatcher::instance().add(this, touchPriority_, touchSwallow_);
    touchRegistered_ = true;
}

void Layer::unregisterTouch() {
    if (!touchRegistered_) return;
    TouchDispatcher::instance().remove(this);
    touchRegistered_ = false;
}

void Layer::registerKeys() {
    KeyDispatcher::instance().add(this);
    keysRegistered_ = true;
}

void Layer::unregisterKeys() {
    if (!keysRegistered_) return;
    KeyDispatcher::instance().remove(this);
    keysRegistered_ = false;
}

}  // namespace eng
