#pragma once
// Reading and writing floating-point numbers in the C locale, as
// std::from_chars (general format) and std::to_chars (shortest text that reads
// back exactly) do. The standard library of the browser build (libc++ 14) has
// neither for floating point, so there these carry their own version with the
// same results; elsewhere they are the standard functions.
#include <charconv>

namespace eng {
namespace chars {

std::from_chars_result parseReal(const char* first, const char* last, double& value);
std::to_chars_result formatReal(char* first, char* last, double value);
std::to_chars_result formatReal(char* first, char* last, float value);

}  // namespace chars
}  // namespace eng
