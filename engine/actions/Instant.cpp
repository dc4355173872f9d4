/*
 * Actions that do one thing to their node, or run one callback, when apply() is called. Values and
 * callbacks are fixed when the action is made, while the node is taken from target_ at the moment
 * of acting. The call and callN factories all end in CallFn.
 */
#include "actions/Instant.h"

#include "core/Log.h"
#include "core/Retained.h"
#include "scene/Node.h"

namespace eng::act {
namespace {

template <class T>
T* made(T* action) {
    action->autorelease();
    return action;
}

class SetVisible : public InstantAction {
public:
    explicit SetVisible(bool v) : visible_(v) {}

protected:
    void apply() override { target_->setVisible(visible_); }

private:
    bool visible_;
};

class Place : public InstantAction {
public:
    explicit Place(Vec2 p) : p_(p) {}

protected:
    void apply() override { target_->setPosition(p_); }

private:
    Vec2 p_;
};

class RemoveSelf : public InstantAction {
protected:
    void apply() override { target_->removeFromParent(true); }
};

class CallFn : public InstantAction {
public:
    CallFn(Object* keep, std::function<void()> fn, std::function<void(Node*)> fnN)
        : keep_(keep), fn_(std::move(fn)), fnN_(std::move(fnN)) {}

protected:
    void apply() override {
        // At most one of the two is set: call() fills the first and callN() the second. With
        // neither set, nothing happens.
        if (fn_) fn_();
        else if (fnN_) fnN_(target_);
    }

private:
    // The member-function overloads capture a raw obj pointer in their lambda, so this reference
    // is what keeps the object alive for the callback. It is null when no owner was given.
    Retained<Object> keep_;
    std::function<void()> fn_;
    std::function<void(Node*)> fnN_;
};

}  // namespace

Action* show() { return made(new SetVisible(true)); }
Action* hide() { return made(new SetVisible(false)); }
Action* place(Vec2 p) { return made(new Place(p)); }
Action* removeSelf() { return made(new RemoveSelf()); }

Action* call(std::function<void()> fn) { return call(nullptr, std::move(fn)); }

Action* call(Object* keep, std::function<void()> fn) {
    if (!fn) log::tagged(log::Level::Error, "Action", "call: empty callback, the action will do nothing");
    return made(new CallFn(keep, std::move(fn), {}));
}

Action* callN(std::function<void(Node*)> fn) { return callN(nullptr, std::move(fn)); }

Action* callN(Object* keep, std::function<void(Node*)> fn) {
    if (!fn) log::tagged(log::Level::Error, "Action", "callN: empty callback, the action will do nothing");
    return made(new CallFn(keep, {}, std::move(fn)));
}

}  // namespace eng::act
