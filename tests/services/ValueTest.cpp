// Boxed values: the conversion table, bounds-checked containers, deep equality.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/Log.h"
#include "core/Value.h"

using namespace eng;

namespace {

// Pins down how boxed values convert to scalars, how arrays and dictionaries hold and hand out
// their elements, and when two values count as equal. The conversion tests run tables of values,
// each row naming the text, int, float and bool it must give. The container tests compare
// Object::liveCount() with an earlier reading to see ownership, and capture the log to count
// refused calls. Elements are often passed in from temporary handles, so they survive only if the
// container retains them.
struct ConversionCase {
    const char* label;
    Retained<Value> value;
    std::string asString;
    int asInt;
    float asFloat;
    bool asBool;
};

Retained<Value> str(const char* s) { return newValue<String>(std::string(s)); }

}  // namespace

TEST(ValueConversion, EveryKindConvertsToEveryScalar) {
    const ConversionCase cases[] = {
        {"decimal text", str("2000"), "2000", 2000, 2000.0f, true},
        {"true text", str("true"), "true", 0, 0, true},
        {"YES text", str("YES"), "YES", 0, 0, true},
        {"yes mixed case", str("yEs"), "yEs", 0, 0, true},
        {"empty text", str(""), "", 0, 0, false},
        {"false text", str("false"), "false", 0, 0, false},
        {"no text", str("no"), "no", 0, 0, false},
        {"zero text", str("0"), "0", 0, 0, false},
        {"number prefix", str("12abc"), "12abc", 12, 12, true},
        {"leading space and sign", str(" -3"), " -3", -3, -3, true},
        {"decimal fraction text", str("2.75"), "2.75", 2, 2.75f, true},
        {"plus sign", str("+7"), "+7", 7, 7, true},
        {"not a number word", str("inf"), "inf", 0, 0, false},
        {"integer", newValue<Integer>(int64_t(5)), "5", 5, 5, true},
        {"zero integer", newValue<Integer>(int64_t(0)), "0", 0, 0, false},
        {"negative integer", newValue<Integer>(int64_t(-42)), "-42", -42, -42, true},
        {"real", newValue<Real>(2.5), "2.5", 2, 2.5f, true},
        {"negative real truncates", newValue<Real>(-2.9), "-2.9", -2, -2.9f, true},
        {"real 0.1 shortest form", newValue<Real>(0.1), "0.1", 0, 0.1f, true},
        {"zero real", newValue<Real>(0.0), "0", 0, 0, false},
        {"bool true", newValue<Bool>(true), "true", 1, 1, true},
        {"bool false", newValue<Bool>(false), "false", 0, 0, false},
        {"dictionary", newValue<Dictionary>(), "", 0, 0, false},
        {"array", newValue<Array>(size_t(3)), "", 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.value->asString(), c.asString);
        EXPECT_EQ(c.value->asInt(), c.asInt);
        EXPECT_FLOAT_EQ(c.value->asFloat(), c.asFloat);
        // Bool is not derived from the int: 0.1 gives int 0 but true, and so does the text "true".
        // Text is true for yes or true in the cases tried, or for a leading non-zero number, so
        // "12abc" is true and "0" is false.
        EXPECT_EQ(c.value->asBool(), c.asBool);
    }
}

TEST(ValueConversion, IntClampsBeyond32BitsWithALogLine) {
    struct Case {
        Retained<Value> value;
        int expected;
        // What asInt64() must give: 5000000000 fits and comes back whole, while the long rows of
        // nines and 1e300 go past 64 bits too and clamp to that limit.
        int64_t wide;
    } cases[] = {
        {newValue<Integer>(int64_t(5000000000)), std::numeric_limits<int>::max(), 5000000000},
        {newValue<Integer>(int64_t(-5000000000)), std::numeric_limits<int>::min(), -5000000000},
        {str("99999999999999999999999"), std::numeric_limits<int>::max(), std::numeric_limits<int64_t>::max()},
        {str("-99999999999999999999999"), std::numeric_limits<int>::min(), std::numeric_limits<int64_t>::min()},
        {newValue<Real>(1e300), std::numeric_limits<int>::max(), std::numeric_limits<int64_t>::max()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value->asString());
        log::Capture capture;
        EXPECT_EQ(c.value->asInt(), c.expected);
        // The capture is new for each row and asInt64() runs only after this check, so the one
        // line belongs to asInt() alone.
        EXPECT_EQ(capture.count("Value:"), 1u);
        EXPECT_EQ(c.value->asInt64(), c.wide);
    }
    log::Capture capture;
    // The largest int itself is in range: it converts unchanged and must not log as a clamp.
    EXPECT_EQ(newValue<Integer>(int64_t(std::numeric_limits<int>::max()))->asInt(), std::numeric_limits<int>::max());
    EXPECT_TRUE(capture.lines().empty());
    // NaN is neither above nor below a limit, so it can't be clamped to one and gives 0.
    EXPECT_EQ(newValue<Real>(std::nan(""))->asInt(), 0);
}

TEST(ValueConversion, CheckedDowncast) {
    Retained<Value> i = newValue<Integer>(int64_t(1));
    EXPECT_NE(as<Integer>(i.get()), nullptr);
    EXPECT_EQ(as<String>(i.get()), nullptr);
    EXPECT_EQ(as<Integer>(static_cast<Object*>(nullptr)), nullptr);
}

TEST(ValueArray, BoundsCheckedAccessAndRetention) {
    // The 15 is room, not length: after two adds the count is 2.
    Retained<Array> a = newValue<Array>(size_t(15));
    // Read once the array exists, so later differences count only its elements.
    long before = Object::liveCount();
    {
        Retained<String> s = newValue<String>(std::string("x"));
        a->add(s.get());
        // The temporary handle lets go at the end of this statement, leaving the array as the only
        // owner.
        a->add(newValue<Integer>(int64_t(7)).get());
    }
    // The array keeps both elements alive.
    EXPECT_EQ(Object::liveCount(), before + 2);
    EXPECT_EQ(a->count(), 2u);
    EXPECT_EQ(a->atAs<String>(0)->value(), "x");
    EXPECT_EQ(a->atAs<Integer>(1)->value(), 7);
    EXPECT_EQ(a->atAs<Integer>(0), nullptr);  // wrong kind
    EXPECT_EQ(a->at(2), nullptr);             // past the end
    // size_t(-1) is the largest index; a check written as index + 1 > count would wrap to 0 and
    // let it through.
    EXPECT_EQ(a->at(size_t(-1)), nullptr);

    log::Capture capture;
    a->add(nullptr);
    EXPECT_EQ(a->count(), 2u);
    EXPECT_FALSE(a->insert(5, a->at(0)));
    EXPECT_FALSE(a->set(9, a->at(0)));
    // One line for each refusal: the null add, the insert at 5 and the set at 9, both past the
    // count of 2. The reads above came before the capture.
    EXPECT_EQ(capture.count("Array:"), 3u);

    Object* first = a->at(0);
    // Index 2 equals the count, which insert accepts as an append: the array is now x, 7, x.
    EXPECT_TRUE(a->insert(2, first));  // the same object twice
    EXPECT_EQ(a->indexOf(first), 0);
    // Drops only the first match, leaving 7, x. The raw pointer stays valid because the second
    // slot still retains the object.
    EXPECT_TRUE(a->remove(first));
    EXPECT_EQ(a->indexOf(first), 1);
    EXPECT_TRUE(a->removeAt(0));
    EXPECT_EQ(a->count(), 1u);
    // Unlike insert, removeAt needs an existing element, so an index equal to the count is
    // refused.
    EXPECT_FALSE(a->removeAt(1));
    a->removeAll();
    // x was held by two slots, so it is freed only if each slot released it once.
    EXPECT_EQ(Object::liveCount(), before);
}

TEST(ValueDictionary, TypedReadersFallBackAndKeysAreSorted) {
    Retained<Dictionary> d = newValue<Dictionary>();
    d->set("b", newValue<String>(std::string("12")).get());
    d->set("a", newValue<Bool>(true).get());
    d->set("c", newValue<Array>(size_t(0)).get());
    d->set("\xE5\x81\xA5", newValue<Real>(0.5).get());
    // Order follows the bytes, not insertion. They compare as unsigned, so the key starting with
    // 0xE5 comes after "c" (0x63); signed bytes would put it first.
    EXPECT_EQ(d->keys(), (std::vector<std::string>{"a", "b", "c", "\xE5\x81\xA5"}));
    EXPECT_EQ(d->intFor("b"), 12);
    EXPECT_EQ(d->stringFor("a"), "true");
    EXPECT_EQ(d->intFor("missing", -1), -1);
    EXPECT_EQ(d->intFor("c", -1), -1);  // not a scalar: fallback
    EXPECT_DOUBLE_EQ(d->doubleFor("\xE5\x81\xA5"), 0.5);
    EXPECT_NE(d->arrayFor("c"), nullptr);
    EXPECT_EQ(d->dictFor("c"), nullptr);
    d->set("b", nullptr);  // null removes
    EXPECT_FALSE(d->has("b"));
    // The null set already took the key out, so there is nothing left to remove and the answer is
    // false.
    EXPECT_FALSE(d->remove("b"));
}

TEST(ValueEquality, DeepComparison) {
    // Each call builds separate objects, so equal results can't come from comparing pointers. The
    // dictionary retains the list, which outlives the local handle.
    auto build = [](double real) {
        Retained<Dictionary> d = newValue<Dictionary>();
        Retained<Array> a = newValue<Array>(size_t(0));
        a->add(newValue<String>(std::string("s")).get());
        a->add(newValue<Real>(real).get());
        d->set("list", a.get());
        return d;
    };
    EXPECT_TRUE(sameValue(build(0.1).get(), build(0.1).get()));
    // A difference of 1e-10 deep inside the tree is enough: reals are compared without tolerance.
    EXPECT_FALSE(sameValue(build(0.1).get(), build(0.1000000001).get()));
    // Same text, different kinds.
    EXPECT_FALSE(sameValue(newValue<String>(std::string("5")).get(), newValue<Integer>(int64_t(5)).get()));
    // NaN == NaN is false in C++, so a plain comparison would fail here; sameValue counts two NaN
    // reals as the same.
    EXPECT_TRUE(sameValue(newValue<Real>(std::nan("")).get(), newValue<Real>(std::nan("")).get()));
}
