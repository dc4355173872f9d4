/*
 * Keeps a tree of nodes in drawing order, holding one reference to each child, and carries enter,
 * exit, cleanup and drawing down through it. Children are kept sorted by z at insertion, so
 * visit() can split them around the node's own draw without sorting. The running flag ties the
 * parts together: addChild() enters a newcomer at once when the parent runs, and timers and
 * actions started on a stopped node begin paused until onEnter() resumes them. Lifecycle walks go
 * over a retained copy of the child list, because hooks may change the tree.
 */
#include "scene/Node.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "actions/ActionManager.h"
#include "core/Log.h"
#include "render/GL.h"

namespace eng {
namespace {
// One counter serves all parents, so arrival numbers keep rising across the whole tree.
uint64_t g_arrival = 0;
}  // namespace

Node* Node::create() { return createObject<Node>(); }

Node::Node() = default;

Node::~Node() {
    // Safety net: a node destroyed without cleanup leaves no actions or timers behind.
    ActionManager::instance().removeAllFrom(this);
    Scheduler::instance().removeAllFor(this);
    // Children die after the derived destructor bodies (this base runs last).
    std::vector<Node*> kids;
    // The list is emptied first, so nothing triggered by a release can find a half-destroyed child
    // in it.
    kids.swap(children_);
    for (Node* c : kids) {
        // A child that others still retain outlives this node and must not keep a pointer to it.
        c->parent_ = nullptr;
        c->release();
    }
}

// --- hierarchy --------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->z_ : 0, child ? child->tag_ : kNoTag); }
void Node::addChild(Node* child, int z) { addChild(child, z, child ? child->tag_ : kNoTag); }

void Node::addChild(Node* child, int z, int tag) {
    if (!child) {
        log::tagged(log::Level::Error, "Node", "addChild: null child");
        return;
    }
    if (child->parent_) {
        log::tagged(log::Level::Error, "Node", "addChild: child already has a parent");
        assert(!"child already has a parent");
        return;
    }
    child->retain();
    child->tag_ = tag;
    child->parent_ = this;
    insertChild(child, z);
    // Entering comes last, so the child's hooks already find it linked, tagged and in its sorted
    // place.
    if (running_) {
        child->onEnter();
        child->onEnterDone();
    }
}

// Only places the child; the reference is left to the caller. With z values 0, 0, 5, a newcomer of
// z 0 lands at index 2.
void Node::insertChild(Node* child, int z) {
    child->z_ = z;
    child->arrival_ = ++g_arrival;
    // The newcomer has the highest arrival number: it goes after every child of equal z.
    auto pos = std::upper_bound(children_.begin(), children_.end(), child,
                                [](const Node* a, const Node* b) { return a->zOrder() < b->zOrder(); });
    children_.insert(pos, child);
}

void Node::setChildZ(Node* child, int z) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // Erase before z_ changes: the binary search in insertChild() needs a sorted list. The
    // reference held on the child carries over.
    children_.erase(it);
    insertChild(child, z);
}

void Node::setZOrder(int z) {
    if (parent_) parent_->setChildZ(this, z);
    else z_ = z;
}

void Node::removeChild(Node* child, bool cleanup) {
    // The parent check keeps detachChild() from releasing a reference this node does not hold.
    if (!child || child->parent_ != this) return;
    detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool doCleanup) {
    if (child->running_) child->onExit();
    if (doCleanup) child->cleanup();
    // Looked up only now, since onExit() and cleanup() may have shifted the list. The release
    // comes last because it may destroy the child.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    child->parent_ = nullptr;
    child->release();
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    std::vector<Node*> kids = children_;
    for (Node* c : kids) c->retain();
    for (Node* c : kids) {
        // An earlier child's hooks may have detached this one already; the copy's own reference
        // keeps the pointer valid for the check.
        if (c->parent_ == this) detachChild(c, cleanup);
    }
    for (Node* c : kids) c->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = childWithTag(tag)) removeChild(c, cleanup);
}

Node* Node::childWithTag(int tag) const {
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

Node* Node::childNamed(const std::string& name) const {
    for (Node* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

bool Node::isAncestorOf(const Node* n) const {
    // The walk starts at the parent, so a node is not its own ancestor, and null gives false.
    for (const Node* p = n ? n->parent_ : nullptr; p; p = p->parent_)
        if (p == this) return true;
    return false;
}

// --- lifecycle --------------------------------------------------------------

void Node::onEnter() {
    // Set before the walk so that a child added by a hook is entered by addChild(), as the copy
    // below lacks it. The running check spares a child that was entered that way from a second
    // onEnter().
    running_ = true;
    std::vector<Node*> kids = children_;
    for (Node* c : kids) c->retain();
    for (Node* c : kids)
        if (c->parent_ == this && !c->running_) c->onEnter();
    for (Node* c : kids) c->release();
    resumeTimersAndActions();
}

void Node::onEnterDone() {
    std::vector<Node*> kids = children_;
    for (Node* c : kids) c->retain();
    for (Node* c : kids)
        if (c->parent_ == this) c->onEnterDone();
    for (Node* c : kids) c->release();
}

void Node::onExit() {
    // Pausing happens before the children exit, the reverse of onEnter(), which resumes after they
    // have entered.
    pauseTimersAndActions();
    running_ = false;
    std::vector<Node*> kids = children_;
    for (Node* c : kids) c->retain();
    for (Node* c : kids)
        if (c->parent_ == this && c->running_) c->onExit();
    for (Node* c : kids) c->release();
}

void Node::cleanup() {
    stopActions();
    removeAllTimers();
    std::vector<Node*> kids = children_;
    for (Node* c : kids) c->retain();
    for (Node* c : kids) c->cleanup();
    for (Node* c : kids) c->release();
}

// --- geometry ---------------------------------------------------------------

Affine Node::localTransform() const {
    Vec2 ap = anchorInPoints();
    Vec2 pos = ignoreAnchor_ ? position_ + ap : position_;
    Affine t = Affine::translation(pos.x, pos.y);
    if (rotation_ != 0) t = t * Affine::rotation(rotation_);
    if (skewX_ != 0 || skewY_ != 0) {
        Affine sk;
        sk.c = std::tan(skewX_ * static_cast<float>(M_PI) / 180.0f);
        sk.b = std::tan(skewY_ * static_cast<float>(M_PI) / 180.0f);
        t = t * sk;
    }
    if (scaleX_ != 1 || scaleY_ != 1) t = t * Affine::scaling(scaleX_, scaleY_);
    if (ap.x != 0 || ap.y != 0) t = t * Affine::translation(-ap.x, -ap.y);
    return t;
}

Affine Node::worldTransform() const {
    Affine t = localTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = p->localTransform() * t;
    return t;
}

Vec2 Node::toLocal(Vec2 world) const { return worldTransformInverse().apply(world); }
Vec2 Node::toWorld(Vec2 local) const { return worldTransform().apply(local); }

Rect Node::bounds() const {
    return localTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// --- appearance -------------------------------------------------------------

uint8_t Node::displayedOpacity() const {
    int op = opacity_;
    // Stops at the first ancestor that does not cascade, whatever lies above it. Own 128 under a
    // cascading 128 gives 128 × 128 / 255 = 64, rounded down.
    for (const Node* p = parent_; p && p->cascadeOpacity_; p = p->parent_) op = op * p->opacity_ / 255;
    return static_cast<uint8_t>(op);
}

Color3B Node::displayedColor() const {
    int r = color_.r, g = color_.g, b = color_.b;
    for (const Node* p = parent_; p && p->cascadeColor_; p = p->parent_) {
        r = r * p->color_.r / 255;
        g = g * p->color_.g / 255;
        b = b * p->color_.b / 255;
    }
    return Color3B(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
}

// --- drawing ----------------------------------------------------------------

void Node::visit(const Affine& parentTransform) {
    if (!visible_) return;
    if (drawScope_ != DrawScope::Everywhere) {
        const bool cacheShown = gl::fastPaths() && gl::drawingScreen();
        // While the cache is shown only ScreenCache nodes pass, otherwise only CachedOnScreen
        // ones. Returning here skips the children as well.
        if (cacheShown != (drawScope_ == DrawScope::ScreenCache)) return;
    }
    Affine t = parentTransform * localTransform();
    // The index is shared by both loops: the first stops at the first child with z ≥ 0, and the
    // second goes on from there after the node's own draw.
    size_t i = 0;
    // Index loops: a draw may not change the tree, but be robust if it does.
    for (; i < children_.size() && children_[i]->z_ < 0; ++i) children_[i]->visit(t);
    draw(t);
    for (; i < children_.size(); ++i) children_[i]->visit(t);
}

void Node::draw(const Affine&) {}

// --- actions ----------------------------------------------------------------

Action* Node::run(Action* action) {
    if (!action) return nullptr;
    ActionManager::instance().add(action, this, !running_);
    return action;
}

void Node::stopActions() { ActionManager::instance().removeAllFrom(this); }
void Node::stop(Action* action) { ActionManager::instance().remove(action); }
void Node::stopActionTagged(int tag) { ActionManager::instance().removeByTag(tag, this); }
Action* Node::actionTagged(int tag) const { return ActionManager::instance().byTag(tag, this); }
size_t Node::actionCount() const { return ActionManager::instance().countFor(this); }

// --- scheduling -------------------------------------------------------------

void Node::addTimer(const std::string& key, Scheduler::Callback cb, float interval, unsigned calls, float delay) {
    Scheduler::instance().addTimer(this, key, std::move(cb), interval, calls, delay, !running_);
}

void Node::removeTimer(const std::string& key) { Scheduler::instance().removeTimer(this, key); }

void Node::addFrameUpdate(int priority) {
    // The callback holds a plain pointer to this node, so it must be gone before the node dies;
    // the destructor's removeAllFor() sees to that.
    Scheduler::instance().addFrameUpdate(this, priority, !running_, [this](float dt) { update(dt); });
}

void Node::removeFrameUpdate() { Scheduler::instance().removeFrameUpdate(this); }
void Node::removeAllTimers() { Scheduler::instance().removeAllFor(this); }

void Node::pauseTimersAndActions() {
    Scheduler::instance().pause(this);
    ActionManager::instance().pauseTarget(this);
}

void Node::resumeTimersAndActions() {
    Scheduler::instance().resume(this);
    ActionManager::instance().resumeTarget(this);
}

}  // namespace eng
