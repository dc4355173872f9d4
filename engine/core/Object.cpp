/*
 * Implements the reference count and the stack of release pools that postpones releases.
 * autorelease records the object in the top pool, and drain later performs one release for each
 * entry.
 */
#include "core/Object.h"

#include <atomic>

#include <algorithm>
#include <cassert>
#include <memory>

#include "core/Log.h"

namespace eng {
namespace {
Object::DestroyHook g_destroyHook = nullptr;
// Atomic: loaders may build value objects on a host thread.
std::atomic<long> g_live{0};

std::vector<std::unique_ptr<ReleasePool>>& poolStack() {
    static std::vector<std::unique_ptr<ReleasePool>> stack;
    // The bottom pool is made on first use, so current always finds one.
    if (stack.empty()) stack.push_back(std::make_unique<ReleasePool>());
    return stack;
}
}  // namespace

Object::Object() { ++g_live; }

Object::~Object() {
    --g_live;
    // Derived parts are already destroyed here, so the hook can use the pointer only as an
    // identity.
    if (observed_ && g_destroyHook) g_destroyHook(this);
}

void Object::retain() {
    assert(refs_ > 0 && "retain of a destroyed object");
    ++refs_;
}

void Object::release() {
    assert(refs_ > 0 && "release of an object with count 0");
    if (--refs_ == 0) delete this;
}

Object* Object::autorelease() {
    ReleasePool::current().add(this);
    return this;
}

void Object::setDestroyHook(DestroyHook hook) { g_destroyHook = hook; }
long Object::liveCount() { return g_live; }

ReleasePool& ReleasePool::current() { return *poolStack().back(); }

void ReleasePool::add(Object* obj) { objects_.push_back(obj); }

void ReleasePool::drain() {
    // Releasing may autorelease more objects into this pool; loop until empty.
    while (!objects_.empty()) {
        std::vector<Object*> batch;
        // Swapped out because a release may append to objects_ and invalidate the iteration.
        batch.swap(objects_);
        for (Object* obj : batch) obj->release();
    }
}

bool ReleasePool::contains(const Object* obj) const {
    return std::find(objects_.begin(), objects_.end(), obj) != objects_.end();
}

ReleasePool::Scope::Scope() { poolStack().push_back(std::make_unique<ReleasePool>()); }

ReleasePool::Scope::~Scope() {
    auto& stack = poolStack();
    std::unique_ptr<ReleasePool> top = std::move(stack.back());
    // Popped before draining, so objects autoreleased meanwhile land in the pool beneath.
    stack.pop_back();
    top->drain();
}

}  // namespace eng
