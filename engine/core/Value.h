#pragma once
// Boxed values: the reference-counted scalars and containers that property
// lists, preferences, notifications and the game's own lists are made of.
//
// Every scalar converts to every scalar kind (the game reads many numbers
// "as strings"):
//   String  "2000" -> 2000, "12abc" -> 12, " -3" -> -3, "true"/"yes" -> true
//   Integer 5      -> "5", 5.0, true
//   Real    2.5    -> "2.5" (shortest exact form), 2 (truncated), true
//   Bool           -> "true"/"false", 1/0
//   Array, Dictionary -> "", 0, false
// asInt() clamps to the 32-bit range (with a log line); asInt64() does not.
//
// Containers hold any Object (the game keeps sprites in arrays too), retain
// what they hold and answer null for a missing index or key. A Dictionary keeps
// its keys sorted by bytes, so iteration and written files are deterministic.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/Object.h"
#include "core/Retained.h"

namespace eng {

class Value : public Object {
public:
    enum class Kind { String, Integer, Real, Bool, Array, Dictionary };

    virtual Kind kind() const = 0;
    bool isScalar() const { return kind() != Kind::Array && kind() != Kind::Dictionary; }

    virtual std::string asString() const { return std::string(); }
    virtual int64_t asInt64() const { return 0; }
    int asInt() const;
    virtual double asDouble() const { return 0; }
    float asFloat() const { return static_cast<float>(asDouble()); }
    virtual bool asBool() const { return false; }

    // Deep comparison: same kinds, same contents (Real compares bit-exact
    // values, NaN equal to NaN). Containers holding non-Value objects compare
    // those by identity.
    virtual bool equals(const Value& other) const = 0;
};

// Checked downcast: null for another kind or a null pointer.
template <class T>
T* as(Object* obj) {
    return dynamic_cast<T*>(obj);
}
template <class T>
const T* as(const Object* obj) {
    return dynamic_cast<const T*>(obj);
}

class String : public Value {
public:
    static String* create(std::string text = std::string());
    bool init(std::string text) {
        text_ = std::move(text);
        return true;
    }

    const std::string& value() const { return text_; }
    const char* c_str() const { return text_.c_str(); }
    size_t length() const { return text_.size(); }

    Kind kind() const override { return Kind::String; }
    std::string asString() const override { return text_; }
    int64_t asInt64() const override;
    double asDouble() const override;
    bool asBool() const override;
    bool equals(const Value& other) const override;

private:
    std::string text_;
};

class Integer : public Value {
public:
    static Integer* create(int64_t v = 0);
    bool init(int64_t v) {
        value_ = v;
        return true;
    }

    int64_t value() const { return value_; }

    Kind kind() const override { return Kind::Integer; }
    std::string asString() const override;
    int64_t asInt64() const override { return value_; }
    double asDouble() const override { return static_cast<double>(value_); }
    bool asBool() const override { return value_ != 0; }
    bool equals(const Value& other) const override;

private:
    int64_t value_ = 0;
};

class Real : public Value {
public:
    static Real* create(double v = 0);
    bool init(double v) {
        value_ = v;
        return true;
    }

    double value() const { return value_; }

    Kind kind() const override { return Kind::Real; }
    std::string asString() const override;
    int64_t asInt64() const override;
    double asDouble() const override { return value_; }
    bool asBool() const override { return value_ != 0; }
    bool equals(const Value& other) const override;

private:
    double value_ = 0;
};

class Bool : public Value {
public:
    static Bool* create(bool v = false);
    bool init(bool v) {
        value_ = v;
        return true;
    }

    bool value() const { return value_; }

    Kind kind() const override { return Kind::Bool; }
    std::string asString() const override { return value_ ? "true" : "false"; }
    int64_t asInt64() const override { return value_ ? 1 : 0; }
    double asDouble() const override { return value_ ? 1 : 0; }
    bool asBool() const override { return value_; }
    bool equals(const Value& other) const override;

private:
    bool value_ = false;
};

class Array : public Value {
public:
    // capacity is a hint for the expected number of elements.
    static Array* create(size_t capacity = 0);
    bool init(size_t capacity) {
        items_.reserve(capacity);
        return true;
    }

    size_t count() const { return items_.size(); }
    bool empty() const { return items_.empty(); }

    // Null outside the array.
    Object* at(size_t i) const { return i < items_.size() ? items_[i].get() : nullptr; }
    template <class T>
    T* atAs(size_t i) const {
        return as<T>(at(i));
    }
    Value* valueAt(size_t i) const { return as<Value>(at(i)); }
    Object* last() const { return items_.empty() ? nullptr : items_.back().get(); }

    // Null objects are refused (log) so every slot holds something.
    void add(Object* obj);
    bool insert(size_t index, Object* obj);  // index == count() appends
    bool set(size_t index, Object* obj);
    bool removeAt(size_t index);
    bool remove(Object* obj);  // first occurrence
    void removeAll() { items_.clear(); }
    // Index of the first occurrence, or -1.
    long indexOf(const Object* obj) const;
    bool contains(const Object* obj) const { return indexOf(obj) >= 0; }

    // Iteration over the held objects.
    using Items = std::vector<Retained<Object>>;
    Items::const_iterator begin() const { return items_.begin(); }
    Items::const_iterator end() const { return items_.end(); }

    Kind kind() const override { return Kind::Array; }
    bool equals(const Value& other) const override;

private:
    Items items_;
};

class Dictionary : public Value {
public:
    static Dictionary* create();
    bool init() { return true; }

    size_t count() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    bool has(const std::string& key) const { return items_.count(key) != 0; }

    // Null when absent.
    Object* get(const std::string& key) const;
    template <class T>
    T* getAs(const std::string& key) const {
        return as<T>(get(key));
    }
    Value* valueFor(const std::string& key) const { return as<Value>(get(key)); }

    // Scalar readers converting by the table above; fallback when absent or
    // not a scalar value.
    std::string stringFor(const std::string& key, const std::string& fallback = std::string()) const;
    int intFor(const std::string& key, int fallback = 0) const;
    double doubleFor(const std::string& key, double fallback = 0) const;
    float floatFor(const std::string& key, float fallback = 0) const {
        return static_cast<float>(doubleFor(key, fallback));
    }
    bool boolFor(const std::string& key, bool fallback = false) const;
    Array* arrayFor(const std::string& key) const { return getAs<Array>(key); }
    Dictionary* dictFor(const std::string& key) const { return getAs<Dictionary>(key); }

    // A null object removes the key.
    void set(const std::string& key, Object* obj);
    bool remove(const std::string& key);
    void removeAll() { items_.clear(); }
    std::vector<std::string> keys() const;

    using Items = std::map<std::string, Retained<Object>>;
    Items::const_iterator begin() const { return items_.begin(); }
    Items::const_iterator end() const { return items_.end(); }

    Kind kind() const override { return Kind::Dictionary; }
    bool equals(const Value& other) const override;

private:
    Items items_;
};

// A new value held by a retained reference, outside any release pool (for
// code that may run off the main thread or keeps the value anyway).
template <class T, class... Args>
Retained<T> newValue(Args&&... args) {
    Retained<T> r = Retained<T>::adopt(new T());
    r->init(static_cast<Args&&>(args)...);
    return r;
}

// Deep equality of two possibly-null objects (values by content, others by identity).
bool sameValue(const Object* a, const Object* b);

// Shortest text that reads back as exactly v ("2.5", "0.1", "1e+21", "nan", "inf").
std::string formatReal(double v);

}  // namespace eng
