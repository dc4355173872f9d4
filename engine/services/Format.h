#pragma once
// printf-style formats read from data files, filled safely.
//
// formatChecked(fmt, kinds, args...) accepts only the expected sequence of
// conversions: kinds has one letter per conversion, 'i' for an integer (%d or
// %i) and 's' for a string (%s). Flags ("-+ #0"), a width up to 64 and "%%"
// are allowed; anything else (a missing or extra conversion, %n, %x, '*', a
// length modifier, arguments that do not match kinds) answers "" with a log line.
#include <cstdint>
#include <initializer_list>
#include <string>

namespace eng {

struct FormatArg {
    enum class Kind { Int, Str };
    Kind kind;
    int64_t i = 0;
    std::string s;
    FormatArg(int v) : kind(Kind::Int), i(v) {}
    FormatArg(long v) : kind(Kind::Int), i(v) {}
    FormatArg(long long v) : kind(Kind::Int), i(v) {}
    FormatArg(const char* v) : kind(Kind::Str), s(v ? v : "") {}
    FormatArg(const std::string& v) : kind(Kind::Str), s(v) {}
};

std::string formatCheckedList(const std::string& fmt, const std::string& kinds, std::initializer_list<FormatArg> args);

template <class... Args>
std::string formatChecked(const std::string& fmt, const std::string& kinds, const Args&... args) {
    return formatCheckedList(fmt, kinds, {FormatArg(args)...});
}

}  // namespace eng
