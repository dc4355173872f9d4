#pragma once
// The scene-graph node: children in (z, arrival) order, transform, colour and
// opacity, lifecycle (enter / enter-done / exit / cleanup), actions and timers.
#include <string>
#include <vector>

#include "core/Object.h"
#include "core/Retained.h"
#include "core/Scheduler.h"
#include "core/Types.h"

namespace eng {

class Action;

class Node : public Object {
public:
    static constexpr int kNoTag = -1;

    static Node* create();
    Node();
    ~Node() override;
    virtual bool init() { return true; }

    // --- hierarchy --------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int z);
    virtual void addChild(Node* child, int z, int tag);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    virtual void removeAllChildren(bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    // Moves a child to a new z; it becomes the newest among equal z.
    void setChildZ(Node* child, int z);
    void setZOrder(int z);  // through the parent when there is one
    int zOrder() const { return z_; }
    // Draw order: sorted by (z, arrival).
    const std::vector<Node*>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    Node* childWithTag(int tag) const;
    Node* childNamed(const std::string& name) const;
    Node* parent() const { return parent_; }
    bool isAncestorOf(const Node* n) const;

    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }
    const std::string& name() const { return name_; }
    void setName(const std::string& n) { name_ = n; }

    // --- lifecycle ---------------------------------------------------------
    bool isRunning() const { return running_; }
    // Overrides call the base first.
    virtual void onEnter();
    virtual void onEnterDone();
    virtual void onExit();
    // Stops actions and removes timers of this node, then of its children.
    virtual void cleanup();

    // --- geometry ------------------------------------------------------------
    Vec2 position() const { return position_; }
    virtual void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    float x() const { return position_.x; }
    float y() const { return position_.y; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    float scale() const { return scaleX_; }
    virtual void setScale(float s) { scaleX_ = scaleY_ = s; }
    virtual void setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; }
    virtual void setScaleX(float s) { scaleX_ = s; }
    virtual void setScaleY(float s) { scaleY_ = s; }
    float rotation() const { return rotation_; }
    virtual void setRotation(float degrees) { rotation_ = degrees; }
    float skewX() const { return skewX_; }
    float skewY() const { return skewY_; }
    void setSkew(float sx, float sy) { skewX_ = sx; skewY_ = sy; }
    Vec2 anchor() const { return anchor_; }
    virtual void setAnchor(Vec2 a) { anchor_ = a; }
    void setAnchor(float x, float y) { setAnchor(Vec2(x, y)); }
    bool ignoresAnchorForPosition() const { return ignoreAnchor_; }
    void setIgnoreAnchorForPosition(bool b) { ignoreAnchor_ = b; }
    Size contentSize() const { return contentSize_; }
    virtual void setContentSize(Size s) { contentSize_ = s; }
    Vec2 anchorInPoints() const { return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height}; }

    Affine localTransform() const;
    Affine worldTransform() const;
    Affine localTransformInverse() const { return localTransform().inverse(); }
    Affine worldTransformInverse() const { return worldTransform().inverse(); }
    Vec2 toLocal(Vec2 world) const;
    Vec2 toWorld(Vec2 local) const;
    // Relative to the anchor point rather than the lower-left corner.
    Vec2 toLocalAR(Vec2 world) const { return toLocal(world) - anchorInPoints(); }
    Vec2 toWorldAR(Vec2 local) const { return toWorld(local + anchorInPoints()); }
    // Axis-aligned box of (0, 0, w, h) in parent space.
    Rect bounds() const;

    // --- appearance -------------------------------------------------------
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool v) { visible_ = v; }
    uint8_t opacity() const { return opacity_; }
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    Color3B color() const { return color_; }
    virtual void setColor(Color3B c) { color_ = c; }
    bool cascadesOpacity() const { return cascadeOpacity_; }
    void setCascadeOpacity(bool b) { cascadeOpacity_ = b; }
    bool cascadesColor() const { return cascadeColor_; }
    void setCascadeColor(bool b) { cascadeColor_ = b; }
    // Own values multiplied by every cascading ancestor's.
    uint8_t displayedOpacity() const;
    Color3B displayedColor() const;

    void* userData() const { return userData_; }
    void setUserData(void* p) { userData_ = p; }
    Object* userObject() const { return userObject_.get(); }
    void setUserObject(Object* o) { userObject_ = o; }

    // --- drawing -------------------------------------------------------------
    // Where a node is drawn. Nodes whose picture a cache holds (PictureCache)
    // stay out of the screen while the engine's fast paths are on, and the cache
    // is drawn there instead; render textures (hit tests, photos) still draw the
    // nodes themselves, and with the fast paths off everything is drawn plainly.
    enum class DrawScope : uint8_t {
        Everywhere,
        CachedOnScreen,  // a part of a cached picture
        ScreenCache,     // the cached picture
    };
    void setDrawScope(DrawScope scope) { drawScope_ = scope; }
    DrawScope drawScope() const { return drawScope_; }

    // Draws this node and its children with parentTransform as the space of
    // the parent. Children with z < 0 draw before the node itself.
    virtual void visit(const Affine& parentTransform);
    // Draws this node's own content; transform maps node space to the target.
    virtual void draw(const Affine& transform);

    // --- actions -------------------------------------------------------------
    Action* run(Action* action);
    void stopActions();
    void stop(Action* action);
    void stopActionTagged(int tag);
    Action* actionTagged(int tag) const;
    size_t actionCount() const;

    // --- scheduling ----------------------------------------------------------
    // Timers on this node; paused while it is not running.
    template <class T>
    void addTimer(void (T::*fn)(float), float interval, unsigned calls = Scheduler::kForever, float delay = 0) {
        Scheduler::instance().addTimer(static_cast<T*>(this), fn, interval, calls, delay, !running_);
    }
    template <class T>
    void addOnce(void (T::*fn)(float), float delay) {
        Scheduler::instance().addOnce(static_cast<T*>(this), fn, delay, !running_);
    }
    template <class T>
    void removeTimer(void (T::*fn)(float)) {
        Scheduler::instance().removeTimer(static_cast<T*>(this), fn);
    }
    void addTimer(const std::string& key, Scheduler::Callback cb, float interval,
                  unsigned calls = Scheduler::kForever, float delay = 0);
    void removeTimer(const std::string& key);
    // Calls update(dt) every frame.
    void addFrameUpdate(int priority = 0);
    void removeFrameUpdate();
    virtual void update(float dt) { (void)dt; }
    void removeAllTimers();
    void pauseTimersAndActions();
    void resumeTimersAndActions();

    // Dynamic type name for introspection (tests find nodes by type).
    virtual const char* typeName() const { return "Node"; }

protected:
    void insertChild(Node* child, int z);
    void detachChild(Node* child, bool cleanup);

    std::vector<Node*> children_;
    Node* parent_ = nullptr;
    int z_ = 0;
    uint64_t arrival_ = 0;
    int tag_ = kNoTag;
    std::string name_;
    bool running_ = false;
    bool visible_ = true;
    bool ignoreAnchor_ = false;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;
    uint8_t opacity_ = 255;
    DrawScope drawScope_ = DrawScope::Everywhere;
    Color3B color_;
    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    float skewX_ = 0, skewY_ = 0;
    void* userData_ = nullptr;
    Retained<Object> userObject_;
};

}  // namespace eng
