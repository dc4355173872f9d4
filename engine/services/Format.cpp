/*
 * Checks a printf-style format against the conversions its caller expects, then fills it in.
 * parse() cuts the text into pieces, a literal followed by one conversion, with a last piece that
 * has none. formatCheckedList() compares the conversion letters and then the argument kinds with
 * the expected string, and starts on output after both agree. A mismatch ends in a warning and an
 * empty result.
 */
#include "services/Format.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/Log.h"

namespace eng {
namespace {

constexpr int kMaxWidth = 64;

struct Piece {
    std::string literal;  // text before the conversion
    std::string directive;     // "%" flags width, without the conversion letter
    char conversion = 0;  // 'i' or 's'; 0 for the tail
};

// On failure why is set and pieces may be partly filled. On success the last piece is the tail,
// even if its literal is empty: "a%5d%%" gives "a" with directive "%5" and 'i', then a tail of
// "%".
bool parse(const std::string& fmt, std::vector<Piece>& pieces, std::string& why) {
    Piece cur;
    for (size_t i = 0; i < fmt.size(); ++i) {
        char c = fmt[i];
        if (c != '%') {
            cur.literal += c;
            continue;
        }
        if (i + 1 < fmt.size() && fmt[i + 1] == '%') {
            cur.literal += '%';
            ++i;
            continue;
        }
        std::string directive = "%";
        // strchr also finds the terminating NUL of its set, so the loop's last test keeps a NUL
        // inside the format from passing as a flag.
        size_t j = i + 1;
        while (j < fmt.size() && std::strchr("-+ #0", fmt[j]) && fmt[j]) directive += fmt[j++];
        int width = 0;
        while (j < fmt.size() && fmt[j] >= '0' && fmt[j] <= '9') {
            width = width * 10 + (fmt[j] - '0');
            // Tested after each digit, so a long run stops well before int overflows: "%650d" is
            // refused at 65.
            if (width > kMaxWidth) {
                why = "width over " + std::to_string(kMaxWidth);
                return false;
            }
            directive += fmt[j++];
        }
        if (j >= fmt.size()) {
            why = "unfinished conversion at the end";
            return false;
        }
        char conv = fmt[j];
        if (conv == 'd' || conv == 'i') {
            cur.conversion = 'i';
        } else if (conv == 's') {
            cur.conversion = 's';
        } else {
            why = std::string("conversion '%") + conv + "' not allowed";
            return false;
        }
        cur.directive = directive;
        pieces.push_back(cur);
        cur = Piece();
        i = j;
    }
    pieces.push_back(cur);  // the tail
    return true;
}

}  // namespace

std::string formatCheckedList(const std::string& fmt, const std::string& kinds, std::initializer_list<FormatArg> args) {
    std::vector<Piece> pieces;
    std::string why;
    if (parse(fmt, pieces, why)) {
        std::string found;
        for (size_t k = 0; k + 1 < pieces.size(); ++k) found += pieces[k].conversion;
        if (found != kinds) why = "conversions \"" + found + "\" where \"" + kinds + "\" were expected";
    }
    // The loop below indexes kinds once per argument, so the counts have to agree before it runs.
    if (why.empty() && args.size() != kinds.size()) why = "arguments do not match \"" + kinds + "\"";
    if (why.empty()) {
        size_t k = 0;
        for (const FormatArg& a : args) {
            FormatArg::Kind want = kinds[k++] == 'i' ? FormatArg::Kind::Int : FormatArg::Kind::Str;
            if (a.kind != want) {
                why = "arguments do not match \"" + kinds + "\"";
                break;
            }
        }
    }
    if (!why.empty()) {
        log::tagged(log::Level::Warn, "Format", "\"%s\": %s", fmt.c_str(), why.c_str());
        return std::string();
    }
    std::string out;
    // The checks above leave one argument for each piece with a conversion, so arg is not read
    // past the end.
    auto arg = args.begin();
    for (const Piece& p : pieces) {
        out += p.literal;
        if (!p.conversion) break;
        // A 64-bit integer needs at most 20 characters with its sign and a width at most 64, so
        // both fit.
        char buf[kMaxWidth + 32];
        if (p.conversion == 'i') {
            // "lld" matches the cast: "%05" becomes "%05lld", and 42 prints as 00042.
            std::snprintf(buf, sizeof buf, (p.directive + "lld").c_str(), static_cast<long long>(arg->i));
            out += buf;
        } else {
            // The string itself may be long: pad by hand instead of through a buffer.
            std::string s = arg->s;
            // A 0 flag adds nothing to the number, so "%-05" still gives 5. Strings are padded
            // with spaces, counted in bytes.
            size_t width = 0;
            bool left = p.directive.find('-') != std::string::npos;
            for (char c : p.directive)
                if (c >= '0' && c <= '9') width = width * 10 + size_t(c - '0');
            if (s.size() < width) s = left ? s + std::string(width - s.size(), ' ') : std::string(width - s.size(), ' ') + s;
            out += s;
        }
        ++arg;
    }
    return out;
}

}  // namespace eng
