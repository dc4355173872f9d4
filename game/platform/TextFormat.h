#pragma once
// printf-style formatting into a std::string of any length (no fixed buffers).
#include <string>

std::string textFormat(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
