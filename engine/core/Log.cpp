/*
 * Formats printf-style messages and hands each finished line to one process-wide sink, or to
 * standard error when none is set. print and tagged both pass through emit. A Capture installs
 * itself as the sink and puts the previous one back when destroyed, so nested captures must end in
 * reverse order.
 */
#include "core/Log.h"

#include <cstdarg>
#include <cstdio>

namespace eng::log {
namespace {
constexpr size_t kMaxLine = 16 * 1024;
Sink g_sink;

const char* levelName(Level l) {
    switch (l) {
        case Level::Debug: return "D";
        case Level::Info: return "I";
        case Level::Warn: return "W";
        case Level::Error: return "E";
    }
    return "?";
}

void emit(Level level, const char* tag, const char* fmt, va_list ap) {
    // The extra byte holds the terminator. A message of 20000 characters is cut to 16384, and only
    // a negative result counts as failure.
    char buf[kMaxLine + 1];
    int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
    std::string line = n < 0 ? std::string("(bad log format)") : std::string(buf);
    while (!line.empty() && line.back() == '\n') line.pop_back();
    // A null tag reaches the sink as an empty string.
    std::string t = tag ? tag : "";
    if (g_sink) {
        g_sink(level, t, line);
    } else if (t.empty()) {
        std::fprintf(stderr, "%s\n", line.c_str());
    } else {
        std::fprintf(stderr, "%s/%s: %s\n", levelName(level), t.c_str(), line.c_str());
    }
}
}  // namespace

void print(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    emit(Level::Info, nullptr, fmt, ap);
    va_end(ap);
}

void tagged(Level level, const char* tag, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    emit(level, tag, fmt, ap);
    va_end(ap);
}

void setSink(Sink sink) { g_sink = std::move(sink); }
void resetSink() { g_sink = nullptr; }

Capture::Capture() : previous_(g_sink) {
    // The sink holds this, so the object must stay at its address while installed. The previous
    // sink receives nothing meanwhile.
    g_sink = [this](Level level, const std::string& tag, const std::string& line) {
        lines_.push_back(tag.empty() ? line : tag + ": " + line);
        // Both lists grow together, because linesAt pairs them by index.
        levels_.push_back(level);
    };
}

Capture::~Capture() { g_sink = previous_; }

bool Capture::contains(const std::string& fragment) const { return count(fragment) > 0; }

// Counts matching lines, not occurrences; the "tag: " prefix is searched too.
size_t Capture::count(const std::string& fragment) const {
    size_t n = 0;
    for (const auto& l : lines_)
        if (l.find(fragment) != std::string::npos) ++n;
    return n;
}

std::vector<std::string> Capture::linesAt(Level level) const {
    std::vector<std::string> out;
    for (size_t i = 0; i < lines_.size(); ++i)
        if (levels_[i] == level) out.push_back(lines_[i]);
    return out;
}

}  // namespace eng::log
