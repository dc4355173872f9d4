#pragma once
// The engine's logger. Desktop: standard error; headless: a capture sink the
// tests read. Lines longer than 16 KB are truncated.
#include <functional>
#include <string>
#include <vector>

namespace eng::log {

enum class Level { Debug, Info, Warn, Error };

void print(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void tagged(Level level, const char* tag, const char* fmt, ...) __attribute__((format(printf, 3, 4)));

// A sink receives every finished line (without trailing newline).
using Sink = std::function<void(Level, const std::string& tag, const std::string& line)>;
void setSink(Sink sink);  // null restores standard error
void resetSink();

// Convenience capture for tests: collects lines while alive.
class Capture {
public:
    Capture();
    ~Capture();
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(const std::string& fragment) const;
    size_t count(const std::string& fragment) const;
    // The lines logged at one level, in order.
    std::vector<std::string> linesAt(Level level) const;
    void clear() {
        lines_.clear();
        levels_.clear();
    }

private:
    std::vector<std::string> lines_;
    std::vector<Level> levels_;
    Sink previous_;
};

}  // namespace eng::log
