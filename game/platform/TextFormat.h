#pragma once
// printf-style formatting into a std::string of any length (no fixed buffers),
// and the checked filling of formats that come from configuration files.
#include <string>

std::string textFormat(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Fills a format read from a configuration file whose conversions must be, in
// order, the kinds given ('s' takes `text`, 'd' takes `number`; "%i" counts as
// 'd', "%%" is a percent sign; flags, a width and a precision are kept, seven
// characters of them at most). False, with `out` empty, when the format holds
// any other conversion, so a damaged file can never make the formatter read
// arguments that are not there.
bool fillConfigFormat(const std::string& format, const char* kinds, const std::string& text, int number,
                      std::string& out);
