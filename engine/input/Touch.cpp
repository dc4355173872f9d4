/*
 * Delivers one finger's touches to the handlers that claimed it, and broadcasts key presses to
 * every registered key handler. A down event creates the active touch and offers it along the
 * sorted entry list; the handlers that accept become the claimers, and later phases go only to
 * them until an end or cancel releases the touch. Handlers may register or unregister from inside
 * a callback: calls run over copies, removed entries are marked dead, and they are erased once the
 * depth counter is back to zero. Handler pointers are not owned, so a handler has to be removed
 * before it is destroyed.
 */
#include "input/Touch.h"

#include <algorithm>

namespace eng {

TouchDispatcher& TouchDispatcher::instance() {
    static TouchDispatcher d;
    return d;
}

void TouchDispatcher::add(TouchHandler* h, int priority, bool swallow) {
    if (!h) return;
    for (Entry& e : entries_)
        if (e.handler == h && !e.dead) e.dead = true;  // re-registered: newest at its priority
    Entry entry{h, priority, swallow, ++order_, false};
    // The new order number is the highest so far, so the entry lands ahead of its equals. With
    // (priority 0, order 2), (0, 1), (5, 3) in the list, adding priority 5 as order 4 inserts it
    // just before (5, 3).
    auto pos = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.priority > priority || (e.priority == priority && e.order < entry.order);
    });
    entries_.insert(pos, entry);
    if (depth_ == 0) sweep();
}

void TouchDispatcher::remove(TouchHandler* h) {
    for (Entry& e : entries_)
        if (e.handler == h) e.dead = true;
    // The claim of a removed holder is dropped silently.
    std::replace(claimers_.begin(), claimers_.end(), h, static_cast<TouchHandler*>(nullptr));
    // During a delivery the dead entry stays in the list, and the outermost deliver() sweeps it.
    if (depth_ == 0) sweep();
}

bool TouchDispatcher::contains(const TouchHandler* h) const {
    for (const Entry& e : entries_)
        if (e.handler == h && !e.dead) return true;
    return false;
}

size_t TouchDispatcher::handlerCount() const {
    size_t n = 0;
    for (const Entry& e : entries_)
        if (!e.dead) ++n;
    return n;
}

void TouchDispatcher::sweep() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.dead; }),
                   entries_.end());
}

void TouchDispatcher::touchDown(int id, Vec2 p) {
    if (active_) return;  // single touch: a second finger waits for the first to lift
    active_ = new Touch();
    active_->begin(id, p);
    claimers_.clear();
    deliver(Touch::Phase::Began, p);
}

void TouchDispatcher::touchMove(int id, Vec2 p) {
    if (!active_ || active_->id() != id) return;
    if (p == active_->location()) return;  // moved only when the location changed
    active_->moveTo(p);
    deliver(Touch::Phase::Moved, p);
}

void TouchDispatcher::touchUp(int id, Vec2 p) {
    if (!active_ || active_->id() != id) return;
    // moveTo() also sets the phase to Moved, so the final phase must be set after it. If the
    // finger lifts where it last was, previous() is left alone and delta() still reports the last
    // movement.
    if (p != active_->location()) active_->moveTo(p);
    active_->setPhase(Touch::Phase::Ended);
    deliver(Touch::Phase::Ended, p);
}

void TouchDispatcher::touchCancel(int id, Vec2 p) {
    if (!active_ || active_->id() != id) return;
    if (p != active_->location()) active_->moveTo(p);
    active_->setPhase(Touch::Phase::Cancelled);
    deliver(Touch::Phase::Cancelled, p);
}

void TouchDispatcher::cancelAll() {
    if (active_) touchCancel(active_->id(), active_->location());
}

void TouchDispatcher::deliver(Touch::Phase phase, Vec2) {
    Touch* touch = active_;
    // A handler may call reset(), which releases the active touch; this extra reference keeps it
    // valid until the end of the function.
    touch->retain();
    ++depth_;
    if (phase == Touch::Phase::Began) {
        // Snapshot: handlers added during this offer are not offered this touch.
        std::vector<Entry> offer;
        for (const Entry& e : entries_)
            if (!e.dead) offer.push_back(e);
        for (const Entry& cand : offer) {
            // Matching the order number as well as the handler skips one that was removed, or
            // removed and registered again, since the snapshot was taken.
            auto alive = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
                return e.handler == cand.handler && e.order == cand.order && !e.dead;
            });
            if (alive == entries_.end()) continue;
            // The handler may drop the last other reference to itself inside the callback, so it
            // is held until contains() has been checked.
            Object* keep = cand.handler->handlerObject();
            keep->retain();
            bool claimed = cand.handler->onTouchDown(touch);
            // A handler removed during its own call does not keep the claim.
            bool stillThere = contains(cand.handler);
            keep->release();
            if (claimed && stillThere) {
                claimers_.push_back(cand.handler);
                if (cand.swallow) break;
            } else if (claimed && cand.swallow) {
                // A swallowing handler that accepted and then unregistered itself still ends the
                // offer, but nobody receives the later phases on its behalf.
                break;
            }
        }
    } else {
        // Iterates a copy because remove() and reset() change the claimers during callbacks. Each
        // holder is looked up again before its call, so one removed by an earlier holder is
        // skipped.
        std::vector<TouchHandler*> holders = claimers_;
        for (TouchHandler* h : holders) {
            if (!h || std::find(claimers_.begin(), claimers_.end(), h) == claimers_.end()) continue;
            if (!contains(h)) continue;
            Object* keep = h->handlerObject();
            keep->retain();
            switch (phase) {
                case Touch::Phase::Moved: h->onTouchMove(touch); break;
                case Touch::Phase::Ended: h->onTouchUp(touch); break;
                case Touch::Phase::Cancelled: h->onTouchCancel(touch); break;
                default: break;
            }
            keep->release();
        }
    }
    --depth_;
    if (depth_ == 0) sweep();
    if (phase == Touch::Phase::Ended || phase == Touch::Phase::Cancelled) {
        claimers_.clear();
        // After a reset() in a callback the active touch is already null and released, so it must
        // not be released a second time.
        if (active_ == touch) {
            active_->release();
            active_ = nullptr;
        }
    }
    touch->release();
}

void TouchDispatcher::reset() {
    entries_.clear();
    claimers_.clear();
    if (active_) {
        active_->release();
        active_ = nullptr;
    }
}

KeyDispatcher& KeyDispatcher::instance() {
    static KeyDispatcher d;
    return d;
}

void KeyDispatcher::add(KeyHandler* h) {
    if (!h || contains(h)) return;
    entries_.push_back({h, false});
}

void KeyDispatcher::remove(KeyHandler* h) {
    for (Entry& e : entries_)
        if (e.handler == h) e.dead = true;
    if (depth_ == 0)
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.dead; }),
                       entries_.end());
}

bool KeyDispatcher::contains(const KeyHandler* h) const {
    for (const Entry& e : entries_)
        if (e.handler == h && !e.dead) return true;
    return false;
}

void KeyDispatcher::back() { broadcast(true); }
void KeyDispatcher::menu() { broadcast(false); }

void KeyDispatcher::broadcast(bool back) {
    // Handlers added during the press are not in this copy and first hear the next one.
    std::vector<KeyHandler*> snapshot;
    for (const Entry& e : entries_)
        if (!e.dead) snapshot.push_back(e.handler);
    ++depth_;
    for (KeyHandler* h : snapshot) {
        if (!contains(h)) continue;  // disabled during this press
        Object* keep = h->handlerObject();
        keep->retain();
        if (back) h->onBackKey();
        else h->onMenuKey();
        keep->release();
    }
    --depth_;
    // add() refuses null, so this call marks nothing and only erases the entries that died during
    // the broadcast.
    if (depth_ == 0) remove(nullptr);
}

void KeyDispatcher::reset() { entries_.clear(); }

}  // namespace eng
