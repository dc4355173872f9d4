#pragma once
// Touches and targeted touch dispatch.
//
// A began touch is offered to handlers in order: lower priority value first;
// among equal priorities the most recently registered first. A handler claims
// by returning true; only claimers get the later phases; a swallowing claimer
// stops the offer. The engine delivers one finger at a time.
#include <vector>

#include "core/Object.h"
#include "core/Types.h"

namespace eng {

class Touch : public Object {
public:
    enum class Phase { Began, Moved, Ended, Cancelled };
    int id() const { return id_; }
    Vec2 location() const { return location_; }
    Vec2 previous() const { return previous_; }
    Vec2 start() const { return start_; }
    Vec2 delta() const { return location_ - previous_; }
    Phase phase() const { return phase_; }

    // Set by the dispatcher.
    void begin(int id, Vec2 p) { id_ = id; start_ = previous_ = location_ = p; phase_ = Phase::Began; }
    void moveTo(Vec2 p) { previous_ = location_; location_ = p; phase_ = Phase::Moved; }
    void setPhase(Phase ph) { phase_ = ph; }

private:
    int id_ = 0;
    Vec2 location_, previous_, start_;
    Phase phase_ = Phase::Began;
};

class TouchHandler {
public:
    virtual ~TouchHandler() = default;
    virtual bool onTouchDown(Touch* touch) = 0;
    virtual void onTouchMove(Touch* touch) = 0;
    virtual void onTouchUp(Touch* touch) = 0;
    virtual void onTouchCancel(Touch* touch) = 0;
    // The object kept alive while the handler is being called.
    virtual Object* handlerObject() = 0;
};

class KeyHandler {
public:
    virtual ~KeyHandler() = default;
    virtual void onBackKey() = 0;
    virtual void onMenuKey() = 0;
    virtual Object* handlerObject() = 0;
};

class TouchDispatcher {
public:
    static TouchDispatcher& instance();

    // Registering again (or with new options) re-sorts the handler as newest.
    void add(TouchHandler* h, int priority, bool swallow);
    void remove(TouchHandler* h);
    bool contains(const TouchHandler* h) const;
    size_t handlerCount() const;

    // Input in design coordinates. Only the first finger is delivered until it lifts.
    void touchDown(int id, Vec2 p);
    void touchMove(int id, Vec2 p);
    void touchUp(int id, Vec2 p);
    void touchCancel(int id, Vec2 p);
    // Cancels the touch in progress (entering the background).
    void cancelAll();
    bool hasActiveTouch() const { return active_ != nullptr; }

    void reset();  // drops every handler and the active touch (teardown, tests)

private:
    struct Entry {
        TouchHandler* handler;
        int priority;
        bool swallow;
        uint64_t order;
        bool dead;
    };
    void deliver(Touch::Phase phase, Vec2 p);
    void sweep();

    std::vector<Entry> entries_;  // sorted by (priority asc, order desc)
    std::vector<TouchHandler*> claimers_;
    Touch* active_ = nullptr;
    uint64_t order_ = 0;
    int depth_ = 0;
};

class KeyDispatcher {
public:
    static KeyDispatcher& instance();
    void add(KeyHandler* h);
    void remove(KeyHandler* h);
    bool contains(const KeyHandler* h) const;
    // Broadcast, oldest registration first; a handler removed during the press is skipped.
    void back();
    void menu();
    void reset();

private:
    void broadcast(bool back);
    struct Entry {
        KeyHandler* handler;
        bool dead;
    };
    std::vector<Entry> entries_;
    int depth_ = 0;
};

}  // namespace eng
