#pragma once
// Intrusive reference counting with autorelease pools.
//
// Every ownable engine object derives from Object. A new object has count 1 and
// sits in no pool; autorelease() adds one pending release to the current pool,
// which the director drains once per frame, after drawing.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    void retain();
    void release();
    Object* autorelease();
    int refCount() const { return refs_; }

    // Set by the notification centre on observers, so that a destroyed
    // observer is unregistered (see setDestroyHook).
    void markObserved() { observed_ = true; }

    // Called for every destroyed object that was marked observed.
    using DestroyHook = void (*)(Object*);
    static void setDestroyHook(DestroyHook hook);

    // Number of live objects, for leak checks in tests.
    static long liveCount();

private:
    int refs_ = 1;
    bool observed_ = false;
};

// A pool of pending releases. Pools form a stack; the bottom one is the frame pool.
class ReleasePool {
public:
    static ReleasePool& current();
    void add(Object* obj);
    // Releases every pending object (objects autoreleased while draining go into
    // the same pool and are released in the same drain).
    void drain();
    bool contains(const Object* obj) const;
    size_t size() const { return objects_.size(); }

    // Pushes a pool for its lifetime, draining it on destruction.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

private:
    std::vector<Object*> objects_;
};

// Two-phase creation helper: new T, init(args); autoreleased on success, deleted on failure.
template <class T, class... Args>
T* createObject(Args&&... args) {
    T* obj = new T();
    if (obj->init(static_cast<Args&&>(args)...)) {
        obj->autorelease();
        return obj;
    }
    delete obj;
    return nullptr;
}

}  // namespace eng
