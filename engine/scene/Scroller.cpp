/*
 * Slides a container node under a finger, by a timed glide or by inertia. These motions all go
 * through moveOffset(), which places the container and then tells the hook and the listener. Those
 * calls may stop the motion or remove the scroller, so callers hold a reference and check their
 * state flags again afterwards. A touch is claimed in onTouchDown(), becomes a drag in
 * onTouchMove(), which records samples, and ends in endDrag(), which either settles the content or
 * derives a speed that update() then wears down.
 */
#include "scene/Scroller.h"

#include <algorithm>
#include <cmath>

#include "actions/Action.h"
#include "core/Application.h"
#include "core/Log.h"
#include "render/GL.h"

namespace eng {

// The content-offset glide: linear from the offset at its start to the target.
class ScrollGlide : public IntervalAction {
public:
    ScrollGlide(Scroller* s, double d, Vec2 target) : IntervalAction(d), scroller_(s), end_(target) {}

protected:
    // Read when the action starts rather than when it is built, so a move in between does not
    // cause a jump.
    void onStart() override { start_ = scroller_->offset(); }
    void update(double p) override {
        // The last step uses the target itself, since interpolation could miss it by a rounding
        // error.
        Vec2 o = end_;
        if (p != 1.0)
            o = Vec2(static_cast<float>(start_.x + (static_cast<double>(end_.x) - start_.x) * p),
                     static_cast<float>(start_.y + (static_cast<double>(end_.y) - start_.y) * p));
        // Keep the scroller alive: a listener may remove it from its parent.
        Retained<Scroller> keep(scroller_);
        // Cleared before the last move, so a listener hearing it finds the glide finished and can
        // start another. The identity check leaves a newer glide alone.
        if (p == 1.0 && scroller_->glide_.get() == this) scroller_->glide_.reset();
        scroller_->moveOffset(o);
    }

private:
    Scroller* scroller_;  // the action's target: the manager keeps it alive while stepping
    Vec2 start_, end_;
};

namespace {
constexpr double kSampleWindow = 0.1;
constexpr double kFrame = 1.0 / 60;
constexpr double kDecay = 0.9;  // per 1/60 s
}  // namespace

Scroller* Scroller::create(Size viewSize, Node* container) {
    auto* s = new Scroller();
    if (!s->init(viewSize, container)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

bool Scroller::init(Size viewSize, Node* container) {
    if (!container) container = Node::create();
    if (!container) return false;
    // Checked before anything is stored, so a refused container stays untouched.
    if (container->parent()) {
        log::tagged(log::Level::Error, "Scroller", "create: the container already has a parent");
        return false;
    }
    setViewSize(viewSize);
    container_ = container;
    // The offset addresses the container's lower-left corner.
    container->setIgnoreAnchorForPosition(true);
    container->setPosition(Vec2(0, 0));
    addChild(container);
    return true;
}

Scroller::~Scroller() { unregisterTouch(); }

void Scroller::setViewSize(Size size) {
    // The base version is called by name because this class's setContentSize() resizes the
    // container instead.
    Node::setContentSize(Size(std::max(0.0f, size.width), std::max(0.0f, size.height)));
}

void Scroller::setContentSize(Size size) {
    if (container_) container_->setContentSize(size);
}

Size Scroller::scrollSize() const {
    if (!container_) return Size();
    Size s = container_->contentSize();
    // A mirrored container has a negative scale but still covers a positive size: width 400 at
    // scale -0.5 counts as 200.
    return Size(s.width * std::fabs(container_->scaleX()), s.height * std::fabs(container_->scaleY()));
}

// --- offsets ----------------------------------------------------------------------

Vec2 Scroller::offset() const { return container_ ? container_->position() : Vec2(); }

Vec2 Scroller::minOffset() const {
    // View 100 with content 300 gives -200. Content 60 gives min(0, 40) = 0, equal to the maximum,
    // so clamping pins that axis. The result is at most 0, which std::clamp needs for its bounds.
    const Size v = viewSize(), c = scrollSize();
    return Vec2(std::min(0.0f, v.width - c.width), std::min(0.0f, v.height - c.height));
}

Vec2 Scroller::clampOffset(Vec2 p) const {
    const Vec2 lo = minOffset(), hi = maxOffset();
    return Vec2(std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y));
}

bool Scroller::outside(Vec2 p) const { return clampOffset(p) != p; }

void Scroller::setOffset(Vec2 p) {
    stopGlide();
    stopDeceleration();
    moveOffset(p);
}

void Scroller::setOffset(Vec2 p, double duration) {
    stopGlide();
    stopDeceleration();
    // The negated comparison also catches NaN; such durations move at once.
    if (!(duration > 0) || !std::isfinite(duration)) {
        moveOffset(p);
        return;
    }
    startGlide(p, duration);
}

void Scroller::moveOffset(Vec2 p) {
    if (!container_ || !std::isfinite(p.x) || !std::isfinite(p.y)) return;
    // An unchanged offset is not reported, so a listener that sets the same offset again does not
    // recurse.
    if (p == container_->position()) return;
    container_->setPosition(p);
    Retained<Scroller> keep(this);
    offsetChanged();
    if (listener_) listener_->scrolled(this);
}

void Scroller::startGlide(Vec2 target, double duration) {
    Action* a = new ScrollGlide(this, duration, target);
    a->autorelease();
    // Set before the action runs, because its last step compares itself with glide_.
    glide_ = a;
    run(a);
}

void Scroller::stopGlide() {
    if (!glide_) return;
    // The local reference keeps the action alive through stop() once the member is cleared.
    Retained<Action> g = glide_;
    glide_.reset();
    stop(g.get());
}

void Scroller::stopDeceleration() {
    // The guard pairs each removal of the frame update with the one added in endDrag().
    if (!decelerating_) return;
    decelerating_ = false;
    velocity_ = Vec2();
    removeFrameUpdate();
}

void Scroller::settle() {
    const Vec2 o = offset();
    if (outside(o)) startGlide(clampOffset(o), kBounceSeconds);
}

void Scroller::update(float) {
    if (!decelerating_) return;
    // Time since the release or the last step (the frame's dt would also count the
    // part of the release frame before the finger lifted).
    const double now = Scheduler::instance().now();
    const float dt = static_cast<float>(now - decelTime_);
    decelTime_ = now;
    if (!(dt > 0)) return;
    const Vec2 o = offset();
    Vec2 next = o + velocity_ * dt;
    // The exponent makes the decay independent of frame rate: a step of 1/30 s gives 0.9² = 0.81,
    // the same as two steps of 1/60 s.
    const double decay = std::pow(kDecay, static_cast<double>(dt) / kFrame);
    velocity_ = velocity_ * static_cast<float>(decay);
    if (!bounce_) {
        Vec2 c = clampOffset(next);
        // Only the axis that hit its bound stops; the other keeps sliding.
        if (c.x != next.x) velocity_.x = 0;
        if (c.y != next.y) velocity_.y = 0;
        next = c;
    }
    Retained<Scroller> keep(this);
    moveOffset(next);
    if (!decelerating_) return;  // a listener moved the offset by code
    const bool slow = velocity_.length() * kFrame < 1.0;
    // With bounce on, the first step past a bound ends the inertia and the glide back takes over.
    if (outside(offset())) {
        stopDeceleration();
        settle();
    } else if (slow) {
        stopDeceleration();
    }
}

// --- touches ----------------------------------------------------------------------

Vec2 Scroller::along(Vec2 d) const {
    switch (direction_) {
        case Direction::Horizontal: return Vec2(d.x, 0);
        case Direction::Vertical: return Vec2(0, d.y);
        case Direction::Both: break;
    }
    return d;
}

bool Scroller::shownWithAncestors() const {
    for (const Node* n = this; n; n = n->parent())
        if (!n->isVisible()) return false;
    return true;
}

void Scroller::setTouchActive(bool active) {
    if (touchActive_ == active) return;
    touchActive_ = active;
    if (active) {
        if (running_) registerTouch();
        return;
    }
    Retained<Scroller> keep(this);
    if (tracking_) {
        // The flags drop before the hook runs, so code called from it sees no touch and cannot
        // finish it twice.
        tracking_ = false;
        dragging_ = false;
        touchFinished();
        settle();
    }
    unregisterTouch();
}

void Scroller::setTouchPriority(int priority) {
    priority_ = priority;
    // While unregistered the value is only stored; registerTouch() uses it later.
    if (registered_) TouchDispatcher::instance().add(this, priority_, false);
}

void Scroller::registerTouch() {
    TouchDispatcher::instance().add(this, priority_, false);
    registered_ = true;
}

void Scroller::unregisterTouch() {
    if (!registered_) return;
    TouchDispatcher::instance().remove(this);
    registered_ = false;
}

bool Scroller::onTouchDown(Touch* touch) {
    // An ongoing touch makes the scroller refuse further fingers.
    if (!touchActive_ || tracking_ || !running_ || !shownWithAncestors()) return false;
    const Size v = viewSize();
    const Vec2 p = toLocal(touch->location());
    if (!(v.width > 0 && v.height > 0) || !Rect(0, 0, v.width, v.height).contains(p)) return false;
    stopGlide();
    stopDeceleration();
    tracking_ = true;
    dragging_ = false;
    touchStart_ = touch->location();
    // Taken after any motion has stopped. Later moves are computed from this offset and
    // touchStart_ instead of being accumulated, so rounding errors do not add up.
    startOffset_ = offset();
    samples_.clear();
    Retained<Scroller> keep(this);
    touchBegan(touch);
    // The hook may have dropped the touch through setTouchActive(false); then it is not claimed.
    return tracking_;
}

void Scroller::onTouchMove(Touch* touch) {
    if (!tracking_) return;
    Retained<Scroller> keep(this);
    if (!dragging_) {
        const double distance = static_cast<double>(touch->location().distance(touchStart_));
        if (!(Device::toInches(distance) > kDragInches)) return;
        dragging_ = true;
        dragStarted();
        if (!tracking_) return;
    }
    // Converting both points and subtracting gives the distance in the scroller's own units, even
    // when it is scaled or rotated.
    const Vec2 delta = toLocal(touch->location()) - toLocal(touchStart_);
    Vec2 next = startOffset_ + along(delta);
    if (!bounce_) next = clampOffset(next);
    moveOffset(next);
    if (!tracking_) return;
    const double now = Scheduler::instance().now();
    // The offset is read back after the move, so the speed reflects clamping and any change by a
    // listener.
    samples_.push_back({now, offset()});
    // Only the last moments count for the release speed.
    while (samples_.size() > 2 && now - samples_.front().time > kSampleWindow) samples_.erase(samples_.begin());
}

void Scroller::endDrag(bool withInertia) {
    // Saved because the flags must be down before the hook runs.
    const bool dragged = dragging_;
    tracking_ = false;
    dragging_ = false;
    touchFinished();
    if (!dragged) {
        settle();
        return;
    }
    const Vec2 o = offset();
    if (outside(o)) {
        settle();
        return;
    }
    if (!withInertia || samples_.size() < 2) return;
    const double now = Scheduler::instance().now();
    const Sample& last = samples_.back();
    // A finger that rested before lifting leaves no speed.
    if (now - last.time > kSampleWindow) return;
    // Trimming keeps at least two samples, so the front one can be older than the window; the loop
    // finds the oldest that still counts.
    const Sample* first = &samples_.front();
    for (const Sample& s : samples_)
        if (last.time - s.time <= kSampleWindow) {
            first = &s;
            break;
        }
    const double span = last.time - first->time;
    // With samples at 0 s and 0.5 s only the last lies in the window, so first and last coincide
    // and there is no speed.
    if (span <= 0) return;
    // For example, 30 units in 0.05 s are 600 units per second, or 10 per frame, well above the
    // cutoff of 1.
    velocity_ = along((last.offset - first->offset) / static_cast<float>(span));
    if (velocity_.length() * kFrame < 1.0) {
        velocity_ = Vec2();
        return;
    }
    decelerating_ = true;
    decelTime_ = now;
    addFrameUpdate();
}

void Scroller::onTouchUp(Touch* touch) {
    if (!tracking_) return;
    Retained<Scroller> keep(this);
    if (!dragging_) {
        tracking_ = false;
        tapEnded(touch);
        touchFinished();
        // The touch may have halted a glide back halfway, so even a tap must bring the content
        // inside.
        settle();
        return;
    }
    endDrag(true);
}

void Scroller::onTouchCancel(Touch*) {
    if (!tracking_) return;
    Retained<Scroller> keep(this);
    // A cancelled drag ends like a released one, but a cancelled touch never counts as a tap.
    endDrag(true);
}

// --- lifecycle and drawing ----------------------------------------------------------

void Scroller::onEnter() {
    // Registered before the children enter, like layers.
    if (touchActive_) registerTouch();
    Node::onEnter();
}

void Scroller::onExit() {
    Retained<Scroller> keep(this);
    // Nothing settles here: the touch is ended and the offset stays where it is.
    if (tracking_) {
        tracking_ = false;
        dragging_ = false;
        touchFinished();
    }
    unregisterTouch();
    Node::onExit();
}

void Scroller::cleanup() {
    // Cleanup removes the actions and the frame update; forget that they ran.
    glide_.reset();
    decelerating_ = false;
    velocity_ = Vec2();
    Node::cleanup();
}

void Scroller::visit(const Affine& parentTransform) {
    // Returning before the push keeps the scissor stack balanced.
    if (!visible_) return;
    const Size v = viewSize();
    const Affine t = parentTransform * localTransform();
    const Rect inTarget = t.applyToRect(Rect(0, 0, v.width, v.height));
    gl::pushScissor(gl::projectToPixels(inTarget));
    // Gets the parent's transform, not t, which already contains the local one and serves only to
    // place the clip rectangle.
    Node::visit(parentTransform);
    gl::popScissor();
}

}  // namespace eng
