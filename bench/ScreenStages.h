#pragma once
// The game's heavy screens, each reached through the harness as the tests reach
// them (the factory builds the screen, the curtain's init runs, the player's
// taps, drags and brush strokes go through the real panels), for the screens
// benchmark and the drawing comparison test. Adding a screen is one row of
// screenTable(): a name and a function that brings the running harness there.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Types.h"
#include "testing/Harness.h"

namespace eng {
class Image;
}

namespace host {
class RecordingHost;
}

namespace stages {

// A harness on the asset pack with the game's services started as its launch
// starts them, a recording host on the bridge, every process-wide game state
// fresh. One at a time.
class GameRun {
public:
    GameRun(const std::string& packDir, int width = 768, int height = 1152);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    bool ok() const { return harness_ && harness_->ok(); }
    eng::Harness& h() { return *harness_; }

    // Input helpers shared by the stages.
    void gesture(eng::Vec2 from, const std::vector<eng::Vec2>& moves);
    // A finger from `from` to `to` in moves of `step` units.
    void drag(eng::Vec2 from, eng::Vec2 to, float step);

    // Why the last stage failed (empty when it did not).
    std::string& failure() { return failure_; }
    bool fail(const std::string& why) {
        if (failure_.empty()) failure_ = why;
        return false;
    }

private:
    std::unique_ptr<host::RecordingHost> host_;
    std::unique_ptr<eng::Harness> harness_;
    std::string failure_;
};

// Forgets every process-wide state of the game (a fresh start of the app).
void resetGameProcess();

struct Screen {
    const char* name;
    // Brings a fresh run to the screen; false (and run.failure()) when
    // something on the way is missing.
    std::function<bool(GameRun&)> reach;
};

// The hub of princess 1 as a return from an activity leaves it.
bool reachHub(GameRun& s);

// The table of screens, heaviest first.
const std::vector<Screen>& screenTable();

// The current frame drawn with the engine's fast paths (twice, so that picture
// caches waiting for a still frame have composed) and drawn plainly, compared: the largest difference of any channel of any pixel, and how many
// pixels differ by more than `tolerance` in some channel.
struct Comparison {
    bool drawn = false;
    int maxDiff = 0;
    long pixelsOver = 0;
    long pixelsDiffering = 0;
    int firstX = -1, firstY = -1;  // the first pixel over the tolerance (rows top-down)
};
Comparison drawBothWays(eng::Harness& h, int tolerance);
// Blending a composed picture rounds to 8 bits in another order than blending
// its parts one by one: the fast and plain pictures may differ by this much.
constexpr int kRoundingTolerance = 2;

}  // namespace stages
