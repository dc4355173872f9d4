/*
 * Converts floating-point numbers to and from text. The branch is chosen by _LIBCPP_VERSION, which
 * the library's own headers define, so the includes have to come before the test. One branch
 * forwards to the standard calls. In the other, formatReal goes through formatShortest, which gets
 * the fewest exact digits from shortestDigits and keeps the shorter of two notations, while
 * parseReal finds the end of the number itself and hands only that stretch to strtod. Both
 * directions work on caller-owned ranges without a terminator and report failure through ec.
 */
#include "core/RealChars.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace eng {
namespace chars {

#if !defined(_LIBCPP_VERSION)

std::from_chars_result parseReal(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value, std::chars_format::general);
}
std::to_chars_result formatReal(char* first, char* last, double value) { return std::to_chars(first, last, value); }
std::to_chars_result formatReal(char* first, char* last, float value) { return std::to_chars(first, last, value); }

#else

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Only the text is folded to lower case, so word must be passed in lower case.
bool startsWithNoCase(const char* p, const char* last, const char* word) {
    size_t n = std::strlen(word);
    if (size_t(last - p) < n) return false;
    for (size_t i = 0; i < n; ++i) {
        char c = p[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != word[i]) return false;
    }
    return true;
}

// The shortest "%.*e" text of v that reads back as v: digits and exponent.
template <typename T>
int shortestDigits(T v, int* exponent) {
    char buf[64];
    for (int precision = 1; precision <= std::numeric_limits<T>::max_digits10; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*e", precision - 1, double(v));
        T back = T(std::strtod(buf, nullptr));
        // The last precision, 17 digits for double and 9 for float, is accepted without a match,
        // so the loop ends here at the latest. For 0.1 the first try, "1e-01", already reads back,
        // giving 1 digit and exponent -1.
        if (back == v || precision == std::numeric_limits<T>::max_digits10) {
            *exponent = std::atoi(std::strchr(buf, 'e') + 1);
            return precision;
        }
    }
    return 1;
}

std::string trimZeros(std::string s) {
    // "1.500" -> "1.5", "2.000" -> "2" (only in a mantissa with a point).
    size_t point = s.find('.');
    if (point == std::string::npos) return s;
    size_t end = s.size();
    while (end > point + 1 && s[end - 1] == '0') --end;
    if (end == point + 1) --end;
    return s.substr(0, end);
}

// NaN, infinity and zero are settled first, because the digit search is meant for finite non-zero
// values. The sign of zero needs signbit, since -0.0 < 0 is false.
template <typename T>
std::to_chars_result formatShortest(char* first, char* last, T v) {
    std::string text;
    if (std::isnan(v)) {
        text = std::signbit(v) ? "-nan" : "nan";
    } else if (std::isinf(v)) {
        text = v < 0 ? "-inf" : "inf";
    } else if (v == 0) {
        text = std::signbit(v) ? "-0" : "0";
    } else {
        int exponent = 0;
        int digits = shortestDigits(v, &exponent);
        // Large enough for fixed notation at both extremes: 309 digits for the largest double, 324
        // decimals for the smallest.
        char buf[400];
        // Scientific: d.ddde+XX, as to_chars writes it.
        std::snprintf(buf, sizeof buf, "%.*e", digits - 1, double(v));
        std::string sci = buf;
        size_t e = sci.find('e');
        sci = trimZeros(sci.substr(0, e)) + sci.substr(e);
        // Fixed: as many decimals as the shortest digits need.
        int decimals = digits - 1 - exponent;
        // 0.1 needs 1 - 1 + 1 = 1 decimal. For 100000 the count is negative and becomes 0; its
        // "1e+05" then beats the six fixed characters, while 10000 ties and stays fixed.
        std::snprintf(buf, sizeof buf, "%.*f", decimals > 0 ? decimals : 0, double(v));
        std::string fixed = buf;
        // to_chars picks the shorter, fixed on a tie.
        text = fixed.size() <= sci.size() ? fixed : sci;
    }
    // Checked before copying, so a range that is too small is left unwritten.
    if (size_t(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

}  // namespace

std::from_chars_result parseReal(const char* first, const char* last, double& value) {
    const char* p = first;
    bool negative = p < last && *p == '-';
    if (negative) ++p;
    if (startsWithNoCase(p, last, "inf")) {
        const char* end = p + (startsWithNoCase(p, last, "infinity") ? 8 : 3);
        value = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return {end, std::errc()};
    }
    if (startsWithNoCase(p, last, "nan")) {
        const char* end = p + 3;
        // nan(chars)
        if (end < last && *end == '(') {
            // Without a closing parenthesis the match falls back to the bare "nan".
            const char* q = end + 1;
            while (q < last && (isDigit(*q) || (*q >= 'a' && *q <= 'z') || (*q >= 'A' && *q <= 'Z') || *q == '_')) ++q;
            if (q < last && *q == ')') end = q + 1;
        }
        value = negative ? -std::numeric_limits<double>::quiet_NaN() : std::numeric_limits<double>::quiet_NaN();
        return {end, std::errc()};
    }
    // digits [. digits] [(e|E) [+|-] digits]: the general format, decimal only.
    const char* q = p;
    bool any = false;
    while (q < last && isDigit(*q)) ++q, any = true;
    if (q < last && *q == '.') {
        ++q;
        while (q < last && isDigit(*q)) ++q, any = true;
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, "." does not. A leading
    // '+' or space also ends up here.
    if (!any) return {first, std::errc::invalid_argument};
    if (q < last && (*q == 'e' || *q == 'E')) {
        const char* e = q + 1;
        if (e < last && (*e == '+' || *e == '-')) ++e;
        // The exponent counts only if it has a digit; "2em" reads as 2 and the result points at
        // the 'e'.
        if (e < last && isDigit(*e)) {
            while (e < last && isDigit(*e)) ++e;
            q = e;
        }
    }
    // The copy supplies the terminator strtod needs and stops it from reading beyond the scanned
    // characters.
    std::string text(first, q);
    errno = 0;
    double v = std::strtod(text.c_str(), nullptr);
    // ERANGE may also accompany a tiny but non-zero result, which is kept. On a real overflow or
    // underflow value stays untouched.
    if (errno == ERANGE && (v == 0 || std::isinf(v))) return {q, std::errc::result_out_of_range};
    value = v;
    return {q, std::errc()};
}

std::to_chars_result formatReal(char* first, char* last, double value) { return formatShortest(first, last, value); }
std::to_chars_result formatReal(char* first, char* last, float value) { return formatShortest(first, last, value); }

#endif

}  // namespace chars
}  // namespace eng
