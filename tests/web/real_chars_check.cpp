// The floating-point text conversions of the browser build's standard library
// stand-in (engine/core/RealChars.cpp) against the results the standard
// functions give on the desktop. Built with em++ and run with node by
// `scripts/web.sh test`; prints each mismatch and exits 1 when there is one.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "core/RealChars.h"

namespace {

int failures = 0;

void formats(double v, const char* expected) {
    char buf[64];
    auto r = eng::chars::formatReal(buf, buf + sizeof buf, v);
    std::string got(buf, r.ptr);
    if (got != expected) {
        std::printf("format %.17g: got \"%s\", expected \"%s\"\n", v, got.c_str(), expected);
        ++failures;
    }
}

void formatsFloat(float v, const char* expected) {
    char buf[64];
    auto r = eng::chars::formatReal(buf, buf + sizeof buf, v);
    std::string got(buf, r.ptr);
    if (got != expected) {
        std::printf("format float %.9g: got \"%s\", expected \"%s\"\n", double(v), got.c_str(), expected);
        ++failures;
    }
}

// Parses `text`; expects `used` characters taken and the value (or the error).
void parses(const char* text, size_t used, double expected, bool ok = true) {
    double v = -12345;
    auto r = eng::chars::parseReal(text, text + std::strlen(text), v);
    bool gotOk = r.ec == std::errc();
    size_t gotUsed = size_t(r.ptr - text);
    bool same = std::isnan(expected) ? std::isnan(v) : v == expected;
    if (gotOk != ok || (ok && (gotUsed != used || !same))) {
        std::printf("parse \"%s\": ok %d used %zu value %.17g; expected ok %d used %zu value %.17g\n", text, gotOk,
                    gotUsed, v, ok, used, expected);
        ++failures;
    }
}

}  // namespace

int main() {
    // Shortest text that reads back exactly; fixed unless scientific is shorter.
    formats(0.1, "0.1");
    formats(1.5, "1.5");
    formats(-2, "-2");
    formats(0, "0");
    formats(100000, "1e+05");
    formats(123456, "123456");
    formats(1e21, "1e+21");
    formats(123456789012, "123456789012");
    formats(0.001, "0.001");
    formats(1e-7, "1e-07");
    formats(1.0 / 3, "0.3333333333333333");
    formats(5e-324, "5e-324");
    formats(1.7976931348623157e308, "1.7976931348623157e+308");
    formats(std::numeric_limits<double>::infinity(), "inf");
    formats(-std::numeric_limits<double>::infinity(), "-inf");
    formatsFloat(0.1f, "0.1");
    formatsFloat(3.14159f, "3.14159");
    formatsFloat(16777216.0f, "16777216");

    // The general format: decimal only, no leading '+', no hexadecimal.
    parses("12.5abc", 4, 12.5);
    parses("-0.25", 5, -0.25);
    parses(".5", 2, 0.5);
    parses("5.", 2, 5.0);
    parses("1e3x", 3, 1000);
    parses("1e", 1, 1);
    parses("1e+", 1, 1);
    parses("2E-2", 4, 0.02);
    parses("0x10", 1, 0);
    parses("inf", 3, std::numeric_limits<double>::infinity());
    parses("-Infinity", 9, -std::numeric_limits<double>::infinity());
    parses("nan", 3, std::numeric_limits<double>::quiet_NaN());
    parses("+1", 0, 0, false);
    parses("abc", 0, 0, false);
    parses(".", 0, 0, false);
    parses("1e400", 5, 0, false);
    parses("1e-400", 6, 0, false);

    if (failures) std::printf("real_chars_check: %d mismatches\n", failures);
    else std::printf("real_chars_check: all conversions match\n");
    return failures ? 1 : 0;
}
