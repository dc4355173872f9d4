/*
 * Implements the conversions, comparisons and container edits of the boxed values. Text becomes a
 * number through leadingInteger or leadingReal, which read the number a text begins with and
 * ignore the rest, and the typed Dictionary readers reach these through the stored value's virtual
 * conversions. Containers hold their elements through Retained, so storing retains and removing
 * releases. Deep comparison alternates between sameValue and the equals of each kind. The create
 * functions return autoreleased objects, so a caller that keeps one must retain it before the pool
 * drains.
 */
#include "core/Value.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/Log.h"
#include "core/RealChars.h"

namespace eng {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Skips leading white space and an optional sign; answers the first character
// after them and whether the sign was negative.
const char* skipToNumber(const char* p, const char* end, bool& negative) {
    while (p < end && isSpace(*p)) ++p;
    negative = false;
    // At most one sign is taken, so "+-5" leaves "-5", where the callers find no digit and answer
    // 0.
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    return p;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The leading decimal integer of the text, saturated at the 64-bit range.
int64_t leadingInteger(const std::string& s) {
    bool negative = false;
    const char* p = skipToNumber(s.data(), s.data() + s.size(), negative);
    const char* end = s.data() + s.size();
    // Accumulate as a negative number so INT64_MIN is representable.
    int64_t v = 0;
    const int64_t lowest = std::numeric_limits<int64_t>::min();
    bool saturated = false;
    for (; p < end && isDigit(*p); ++p) {
        int d = *p - '0';
        // Tests whether v * 10 - d would pass the lowest value, without computing it. With v =
        // -922337203685477580, a next digit of 8 lands exactly on the minimum, while 9 makes the
        // bound -922337203685477579 and saturates. The remaining digits are then skipped.
        if (v < (lowest + d) / 10) {
            saturated = true;
            continue;
        }
        v = v * 10 - d;
    }
    if (saturated) return negative ? lowest : std::numeric_limits<int64_t>::max();
    if (negative) return v;
    // "9223372036854775808" arrives here as the minimum, whose negation does not fit in 64 bits,
    // so it becomes the maximum.
    return v == lowest ? std::numeric_limits<int64_t>::max() : -v;
}

// The leading decimal number of the text ("12.5abc" -> 12.5), 0 when none.
double leadingReal(const std::string& s) {
    bool negative = false;
    const char* end = s.data() + s.size();
    // The sign is taken off here and put back at the end, because parseReal does not accept a
    // leading '+'.
    const char* p = skipToNumber(s.data(), end, negative);
    // Only plain decimal forms: no "inf", "nan" or hexadecimal.
    bool startsNumber = p < end && (isDigit(*p) || (*p == '.' && p + 1 < end && isDigit(p[1])));
    if (!startsNumber) return 0;
    double v = 0;
    auto r = chars::parseReal(p, end, v);
    if (r.ec == std::errc::result_out_of_range) {
        // from_chars leaves v untouched: decide between overflow and underflow.
        // A non-zero integer part without a negative exponent is too large.
        const char* q = p;
        bool nonZeroInt = false;
        for (; q < r.ptr && isDigit(*q); ++q) nonZeroInt = nonZeroInt || *q != '0';
        const char* e = p;
        while (e < r.ptr && *e != 'e' && *e != 'E') ++e;
        bool negativeExp = e + 1 < r.ptr && e[1] == '-';
        v = nonZeroInt && !negativeExp ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (r.ec != std::errc()) {
        return 0;
    }
    return negative ? -v : v;
}

// The whole text must match, and word must be in lower case since only s is folded.
bool equalsNoCase(const std::string& s, const char* word) {
    size_t n = std::strlen(word);
    if (s.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != word[i]) return false;
    }
    return true;
}

}  // namespace

std::string formatReal(double v) {
    // Handled here so that the sign of a NaN is dropped; chars::formatReal may write "-nan".
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    // The shortest text of a double takes at most 24 characters, as in "-2.2250738585072014e-308",
    // so the call cannot run out of room.
    char buf[64];
    auto r = chars::formatReal(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Goes through the 64-bit conversion of the actual kind, so values outside the int range are still
// visible: a String "3000000000" gives 2147483647.
int Value::asInt() const {
    int64_t v = asInt64();
    if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min()) {
        log::tagged(log::Level::Warn, "Value", "%s: beyond the 32-bit range, clamped", asString().c_str());
        return v > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    }
    return static_cast<int>(v);
}

// --- String -----------------------------------------------------------------

String* String::create(std::string text) { return createObject<String>(std::move(text)); }

// Stops at the first character that is not a digit, so "2.9" gives 2 and "1e3" gives 1, although
// asDouble() reads the latter as 1000.
int64_t String::asInt64() const { return leadingInteger(text_); }

double String::asDouble() const { return leadingReal(text_); }

// The words must fill the text exactly, so " true" is false. Anything else is true when it starts
// with a non-zero number, such as "0.5".
bool String::asBool() const {
    if (equalsNoCase(text_, "true") || equalsNoCase(text_, "yes")) return true;
    return leadingReal(text_) != 0;
}

// The kind must match too: String "5" does not equal Integer 5.
bool String::equals(const Value& other) const {
    auto o = as<String>(&other);
    return o && o->text_ == text_;
}

// --- Integer ----------------------------------------------------------------

Integer* Integer::create(int64_t v) { return createObject<Integer>(v); }

std::string Integer::asString() const { return std::to_string(value_); }

bool Integer::equals(const Value& other) const {
    auto o = as<Integer>(&other);
    return o && o->value_ == value_;
}

// --- Real -------------------------------------------------------------------

Real* Real::create(double v) { return createObject<Real>(v); }

std::string Real::asString() const { return formatReal(value_); }

int64_t Real::asInt64() const {
    // NaN has to be caught first: it fails both range tests below, and converting it to an integer
    // is undefined.
    if (std::isnan(value_)) return 0;
    // Truncated toward zero, saturated at the 64-bit range.
    if (value_ >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
    // The bound is exactly 2^63, the first double above the int64_t range. Casting a value outside
    // that range is undefined, so both ends return early.
    if (value_ <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value_);
}

bool Real::equals(const Value& other) const {
    auto o = as<Real>(&other);
    if (!o) return false;
    if (std::isnan(value_) && std::isnan(o->value_)) return true;
    // Comparing the bytes tells 0.0 from -0.0, which == would treat as equal.
    return std::memcmp(&value_, &o->value_, sizeof value_) == 0;
}

// --- Bool -------------------------------------------------------------------

Bool* Bool::create(bool v) { return createObject<Bool>(v); }

bool Bool::equals(const Value& other) const {
    auto o = as<Bool>(&other);
    return o && o->value_ == value_;
}

// --- Array ------------------------------------------------------------------

Array* Array::create(size_t capacity) { return createObject<Array>(capacity); }

void Array::add(Object* obj) {
    if (!obj) {
        log::tagged(log::Level::Warn, "Array", "add: null object refused");
        return;
    }
    // Builds the Retained in place from the raw pointer, which takes the array's own reference.
    items_.emplace_back(obj);
}

bool Array::insert(size_t index, Object* obj) {
    if (!obj || index > items_.size()) {
        log::tagged(log::Level::Warn, "Array", "insert at %zu of %zu: %s", index, items_.size(),
                    obj ? "index out of range" : "null object refused");
        return false;
    }
    items_.insert(items_.begin() + long(index), Retained<Object>(obj));
    return true;
}

bool Array::set(size_t index, Object* obj) {
    if (!obj || index >= items_.size()) {
        log::tagged(log::Level::Warn, "Array", "set at %zu of %zu: %s", index, items_.size(),
                    obj ? "index out of range" : "null object refused");
        return false;
    }
    // The assignment retains the new object before releasing the old one, so storing the object
    // already in the slot is harmless.
    items_[index] = obj;
    return true;
}

bool Array::removeAt(size_t index) {
    if (index >= items_.size()) return false;
    // Keep the element alive until it has left the vector.
    Retained<Object> keep = items_[index];
    // The array's reference is dropped only when keep goes out of scope, so a destructor run by it
    // finds the array already without the element.
    items_.erase(items_.begin() + long(index));
    return true;
}

bool Array::remove(Object* obj) {
    long i = indexOf(obj);
    if (i < 0) return false;
    return removeAt(size_t(i));
}

// Compares pointers, not contents: a different String with the same text is not found. remove()
// and contains() follow the same rule.
long Array::indexOf(const Object* obj) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == obj) return long(i);
    return -1;
}

// Order matters, and elements are compared by content through sameValue, so nested containers are
// compared in depth.
bool Array::equals(const Value& other) const {
    auto o = as<Array>(&other);
    if (!o || o->items_.size() != items_.size()) return false;
    for (size_t i = 0; i < items_.size(); ++i)
        if (!sameValue(items_[i].get(), o->items_[i].get())) return false;
    return true;
}

// --- Dictionary -------------------------------------------------------------

Dictionary* Dictionary::create() { return createObject<Dictionary>(); }

// Uses find rather than operator[], so a lookup does not create an entry. The result is not
// retained for the caller.
Object* Dictionary::get(const std::string& key) const {
    auto it = items_.find(key);
    return it == items_.end() ? nullptr : it->second.get();
}

// Containers are turned away explicitly, because their asString() would give an empty text instead
// of the fallback.
std::string Dictionary::stringFor(const std::string& key, const std::string& fallback) const {
    Value* v = valueFor(key);
    return v && v->isScalar() ? v->asString() : fallback;
}

// The fallback stands in for a missing or non-scalar entry, not for unreadable text: a stored
// "abc" gives 0 even with a fallback of 7.
int Dictionary::intFor(const std::string& key, int fallback) const {
    Value* v = valueFor(key);
    return v && v->isScalar() ? v->asInt() : fallback;
}

double Dictionary::doubleFor(const std::string& key, double fallback) const {
    Value* v = valueFor(key);
    return v && v->isScalar() ? v->asDouble() : fallback;
}

bool Dictionary::boolFor(const std::string& key, bool fallback) const {
    Value* v = valueFor(key);
    return v && v->isScalar() ? v->asBool() : fallback;
}

void Dictionary::set(const std::string& key, Object* obj) {
    if (!obj) {
        remove(key);
        return;
    }
    // Creates an empty slot for a new key, then retains obj; a replaced object is released after
    // that.
    items_[key] = obj;
}

bool Dictionary::remove(const std::string& key) {
    auto it = items_.find(key);
    if (it == items_.end()) return false;
    // Holds the object until its entry is gone from the map, so its destructor cannot run in the
    // middle of the erase.
    Retained<Object> keep = it->second;
    items_.erase(it);
    return true;
}

// Returns copies in sorted order, so the caller can change the dictionary while walking through
// them.
std::vector<std::string> Dictionary::keys() const {
    std::vector<std::string> out;
    out.reserve(items_.size());
    for (const auto& kv : items_) out.push_back(kv.first);
    return out;
}

// Both maps are sorted the same way, so equal dictionaries line up entry by entry, and the size
// check keeps b from passing its end. {a, b} against {a, c} fails at the second key.
bool Dictionary::equals(const Value& other) const {
    auto o = as<Dictionary>(&other);
    if (!o || o->items_.size() != items_.size()) return false;
    auto a = items_.begin();
    auto b = o->items_.begin();
    for (; a != items_.end(); ++a, ++b)
        if (a->first != b->first || !sameValue(a->second.get(), b->second.get())) return false;
    return true;
}

bool sameValue(const Object* a, const Object* b) {
    // Covers two nulls as well as one shared object. It is also the only way objects that are not
    // Values compare equal.
    if (a == b) return true;
    if (!a || !b) return false;
    auto va = as<Value>(a);
    auto vb = as<Value>(b);
    if (!va || !vb) return false;
    return va->equals(*vb);
}

}  // namespace eng
