#pragma once
// A retaining smart pointer for members kept outside the scene graph.
#include <cstddef>
#include <utility>

namespace eng {

template <class T>
class Retained {
public:
    Retained() = default;
    Retained(std::nullptr_t) {}
    Retained(T* p) : p_(p) { if (p_) p_->retain(); }
    Retained(const Retained& o) : Retained(o.p_) {}
    Retained(Retained&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    template <class U>
    Retained(const Retained<U>& o) : Retained(o.get()) {}
    ~Retained() { if (p_) p_->release(); }

    // Takes over an existing reference (an object from `new`) without retaining.
    static Retained adopt(T* p) {
        Retained r;
        r.p_ = p;
        return r;
    }

    Retained& operator=(T* p) {
        // Retain the new value before releasing the old one: self-assignment safe.
        if (p) p->retain();
        T* old = p_;
        p_ = p;
        if (old) old->release();
        return *this;
    }
    Retained& operator=(const Retained& o) { return *this = o.p_; }
    Retained& operator=(Retained&& o) noexcept {
        if (this != &o) {
            T* old = p_;
            p_ = o.p_;
            o.p_ = nullptr;
            if (old) old->release();
        }
        return *this;
    }
    Retained& operator=(std::nullptr_t) {
        reset();
        return *this;
    }

    void reset() {
        T* old = p_;
        p_ = nullptr;
        if (old) old->release();
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const T* p) const { return p_ == p; }
    bool operator!=(const T* p) const { return p_ != p; }

private:
    T* p_ = nullptr;
};

}  // namespace eng
