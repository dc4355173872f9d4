/*
 * Formats in two passes: the first measures the output with a null buffer, the second writes into
 * a buffer of that length plus the terminator. textFormat leaves the match of format and arguments
 * to its caller, while fillConfigFormat checks each conversion at run time and formats one
 * argument at a time.
 */
#include "platform/TextFormat.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

std::string textFormat(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    va_list copy;
    // Each pass uses up its argument list, so the measuring pass needs a copy.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string out;
    // A negative count (encoding error) and zero both give an empty string.
    if (n > 0) {
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), fmt, args);
        out.assign(buf.data(), static_cast<size_t>(n));
    }
    va_end(args);
    return out;
}

namespace {
// One checked conversion ("%05d", "%-8s") of one argument, at any length.
template <class T>
std::string formatOne(const std::string& conversion, T value) {
    const int n = std::snprintf(nullptr, 0, conversion.c_str(), value);
    if (n <= 0) return std::string();
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::snprintf(buf.data(), buf.size(), conversion.c_str(), value);
    return std::string(buf.data(), static_cast<size_t>(n));
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

// With "%05d/%s", kinds "ds", number 7 and text "ab" the result is "00007/ab". `out` must not be
// the same string as `format` or `text`, since it is cleared before they are read.
bool fillConfigFormat(const std::string& format, const char* kinds, const std::string& text, int number,
                      std::string& out) {
    // The flags, width and precision of one conversion, with its '%'.
    constexpr size_t kMaxConversion = 8;
    out.clear();
    std::string result;
    const char* next = kinds ? kinds : "";
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c != '%') {
            result += c;
            continue;
        }
        size_t j = i + 1;
        if (j < format.size() && format[j] == '%') {
            result += '%';
            i = j;
            continue;
        }
        std::string conversion = "%";
        while (j < format.size() && std::string("-+ 0#").find(format[j]) != std::string::npos) conversion += format[j++];
        while (j < format.size() && conversion.size() < kMaxConversion && isDigit(format[j])) conversion += format[j++];
        if (j < format.size() && format[j] == '.' && conversion.size() < kMaxConversion) {
            conversion += format[j++];
            while (j < format.size() && conversion.size() < kMaxConversion && isDigit(format[j]))
                conversion += format[j++];
        }
        if (j >= format.size()) return false;
        char conv = format[j];
        if (conv == 'i') conv = 'd';
        // Fails on a conversion beyond the listed kinds, one out of order, or a length modifier
        // such as 'l'.
        if (*next == '\0' || conv != *next) return false;
        ++next;
        if (conv == 'd') {
            result += formatOne(conversion + 'd', number);
        } else if (conversion.size() == 1) {
            // Appended directly, so zero bytes inside the text survive; the padded form below
            // stops at the first one.
            result += text;
        } else {
            result += formatOne(conversion + 's', text.c_str());
        }
        i = j;
    }
    // Kinds left over mean that the format has too few conversions.
    if (*next != '\0') return false;
    out = result;
    return true;
}
