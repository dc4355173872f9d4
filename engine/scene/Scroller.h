#pragma once
// A scroll view: a window of viewSize onto a container node that slides under
// the finger (or by code).
//
// Offsets. The content offset is the container's position in the scroller's
// space (the container is placed by its lower-left corner).
// minOffset() = (min(0, viewW − contentW), min(0, viewH − contentH)),
// maxOffset() = (0, 0). setOffset(p) moves at once; setOffset(p, d) glides
// linearly in d seconds (an action: the kernel's timing rules) and ends exactly
// on p; any new offset call cancels a glide in progress. Offsets set by code are
// not clamped. The listener hears scrolled() on every change.
//
// Touches. A targeted handler at priority 0 by default that does not swallow.
// It claims touches that begin inside the view rectangle while touches are
// active and the scroller and all its ancestors are visible. Began stops any
// glide or deceleration. Until the finger is more than 0.04375 inch from where
// it started (Device::toInches, strictly more) nothing moves; past that the
// container follows the finger along the scroll direction by the whole
// distance since the start. A drag released inside the bounds keeps its speed
// (from the moves of the last 0.1 s), reduced to 90 % per 1/60 s until it is
// under 1 unit per frame; past the bounds with bounce on (the default) the
// content glides back to the nearest bound in 0.2 s; with bounce off the
// finger never takes it past them. setTouchActive(false) during a touch drops
// the touch at once and lets the content settle inside its bounds.
//
// Drawing is clipped to the view rectangle with the scissor stack (its
// bounding box in the current render target; nested clips intersect).
//
// Node::contentSize() of a scroller is its view size; setContentSize() sets the
// size of the scrolled content (the container), read back with scrollSize().
#include "actions/Action.h"
#include "core/Retained.h"
#include "input/Touch.h"
#include "scene/Node.h"

namespace eng {

class Scroller;

class ScrollListener {
public:
    virtual ~ScrollListener() = default;
    virtual void scrolled(Scroller* scroller) { (void)scroller; }
};

class Scroller : public Node, public TouchHandler {
public:
    enum class Direction { Horizontal, Vertical, Both };
    static constexpr int kDefaultPriority = 0;
    // The tap / drag boundary in inches (strictly more is a drag).
    static constexpr double kDragInches = 0.04375;
    static constexpr double kBounceSeconds = 0.2;

    // A null container gets an empty node.
    static Scroller* create(Size viewSize, Node* container = nullptr);
    bool init() override { return init(Size(), nullptr); }
    bool init(Size viewSize, Node* container);
    ~Scroller() override;

    void setViewSize(Size size);
    Size viewSize() const { return contentSize(); }
    Node* container() const { return container_.get(); }
    // The size of the scrolled content (the container's content size).
    void setContentSize(Size size) override;
    Size scrollSize() const;

    void setDirection(Direction d) { direction_ = d; }
    Direction direction() const { return direction_; }
    void setBounce(bool b) { bounce_ = b; }
    bool bounces() const { return bounce_; }

    void setListener(ScrollListener* listener) { listener_ = listener; }
    ScrollListener* listener() const { return listener_; }

    // --- offsets -------------------------------------------------------------
    Vec2 offset() const;
    Vec2 minOffset() const;
    Vec2 maxOffset() const { return Vec2(0, 0); }
    void setOffset(Vec2 p);
    void setOffset(Vec2 p, double duration);
    bool isGliding() const { return glide_ != nullptr; }
    bool isDecelerating() const { return decelerating_; }

    // --- touches -------------------------------------------------------------
    void setTouchActive(bool active);
    bool isTouchActive() const { return touchActive_; }
    void setTouchPriority(int priority);
    int touchPriority() const { return priority_; }
    bool isTracking() const { return tracking_; }
    bool isDragging() const { return tracking_ && dragging_; }

    bool onTouchDown(Touch* touch) override;
    void onTouchMove(Touch* touch) override;
    void onTouchUp(Touch* touch) override;
    void onTouchCancel(Touch* touch) override;

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(const Affine& parentTransform) override;
    void update(float dt) override;
    const char* typeName() const override { return "Scroller"; }

protected:
    Object* handlerObject() override { return this; }

    // Hooks for the table view.
    virtual void offsetChanged() {}
    // A claimed touch began (the finger is inside the view).
    virtual void touchBegan(Touch* touch) { (void)touch; }
    // The touch became a drag.
    virtual void dragStarted() {}
    // A touch that never became a drag ended normally.
    virtual void tapEnded(Touch* touch) { (void)touch; }
    // The touch ended, was cancelled or dropped: withdraw whatever it showed.
    virtual void touchFinished() {}

    // Moves the container and reports the change (no glide is stopped).
    void moveOffset(Vec2 p);

private:
    friend class ScrollGlide;
    Vec2 clampOffset(Vec2 p) const;
    bool outside(Vec2 p) const;
    Vec2 along(Vec2 delta) const;
    bool shownWithAncestors() const;
    void stopGlide();
    void stopDeceleration();
    void startGlide(Vec2 target, double duration);
    // Glides back inside the bounds when the offset is outside them.
    void settle();
    void endDrag(bool withInertia);
    void registerTouch();
    void unregisterTouch();

    Retained<Node> container_;
    Direction direction_ = Direction::Both;
    bool bounce_ = true;
    ScrollListener* listener_ = nullptr;

    Retained<Action> glide_;
    bool decelerating_ = false;
    double decelTime_ = 0;  // game time of the last deceleration step
    Vec2 velocity_;

    bool touchActive_ = true;
    bool registered_ = false;
    int priority_ = kDefaultPriority;
    bool tracking_ = false;
    bool dragging_ = false;
    Vec2 touchStart_;
    Vec2 startOffset_;
    struct Sample {
        double time;
        Vec2 offset;
    };
    std::vector<Sample> samples_;
};

}  // namespace eng
