#include "core/Clock.h"

#include <chrono>

namespace eng::clock {
namespace {
struct State {
    bool isVirtual = false;
    // Virtual clock: microseconds since the epoch / since start.
    int64_t epoch = 0;
    // Seconds since the virtual clock started (doubles keep frame sums exact enough).
    double wallS = 0;
    double steadyS = 0;
    double gameS = 0;
    // Real clock: stopped periods subtracted from the game clock.
    bool paused = false;
    double pausedAt = 0;
    double stoppedTotal = 0;
};
State& st() {
    static State s;
    return s;
}
double realSteady() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

WallTime wall() {
    if (st().isVirtual) {
        int64_t us = st().epoch * 1000000 + static_cast<int64_t>(st().wallS * 1e6 + 0.5);
        return {us / 1000000, us % 1000000};
    }
    using namespace std::chrono;
    int64_t us = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    return {us / 1000000, us % 1000000};
}

std::tm localTime() {
    std::time_t t = static_cast<std::time_t>(wall().seconds);
    std::tm out{};
    // The virtual clock's zone is UTC so tests do not depend on the machine.
    if (st().isVirtual) gmtime_r(&t, &out);
    else localtime_r(&t, &out);
    return out;
}

double steady() {
    if (st().isVirtual) return st().steadyS;
    return realSteady();
}

double game() {
    State& s = st();
    if (s.isVirtual) return s.gameS;
    double now = s.paused ? s.pausedAt : realSteady();
    return now - s.stoppedTotal;
}

void pauseGame() {
    State& s = st();
    if (s.paused || s.isVirtual) { s.paused = true; return; }
    s.paused = true;
    s.pausedAt = realSteady();
}

void resumeGame() {
    State& s = st();
    if (!s.paused) return;
    s.paused = false;
    if (!s.isVirtual) s.stoppedTotal += realSteady() - s.pausedAt;
}

void useVirtual(int64_t epochSeconds) {
    State& s = st();
    s = State{};
    s.isVirtual = true;
    s.epoch = epochSeconds;
}

void useReal() { st() = State{}; }
bool isVirtual() { return st().isVirtual; }

void advanceFrame(double seconds) {
    State& s = st();
    s.wallS += seconds;
    s.steadyS += seconds;
    if (!s.paused) s.gameS += seconds;
}

void advanceWallTime(double seconds) {
    State& s = st();
    s.wallS += seconds;
    s.steadyS += seconds;
}

}  // namespace eng::clock
