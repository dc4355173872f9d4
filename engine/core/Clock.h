#pragma once
// Every clock the engine and the game read. The real clock reads the system;
// the virtual clock (tests) moves only when told to.
#include <cstdint>
#include <ctime>

namespace eng::clock {

struct WallTime {
    int64_t seconds = 0;
    int64_t microseconds = 0;
};

WallTime wall();        // system time (runs on in the background)
std::tm localTime();    // broken-down local time of wall()
double steady();        // monotonic seconds (runs on in the background)
double game();          // monotonic seconds excluding stopped-loop periods

// Loop stop / start bookkeeping: the game clock stands still while stopped.
void pauseGame();
void resumeGame();

// Virtual clock for tests and tools. Epoch default 2024-01-01 00:00:00 UTC.
void useVirtual(int64_t epochSeconds = 1704067200);
void useReal();
bool isVirtual();
// Moves wall, steady and game time (one frame).
void advanceFrame(double seconds);
// Moves wall and steady time only (the app is in the background).
void advanceWallTime(double seconds);

}  // namespace eng::clock
