#pragma once
// The game's application object: launch, background, foreground, end.
#include "core/Application.h"

// Wall-clock seconds as a double: (whole seconds x 1000 + microseconds / 1000) / 1000.
double getSystemTime();

class GameApplication : public eng::Application {
public:
    // Away this long or longer, the return to the foreground asks for a full-screen advert.
    static constexpr double kInterstitialAfterSeconds = 90.0;

    GameApplication() = default;
    // Commits the pending hearts and drops the parsed armature files.
    ~GameApplication() override;

    bool onLaunch() override;
    void onEnterBackground() override;
    void onEnterForeground() override;

    // The moment the game last entered the background (0 before the first time).
    double backgroundTime() const { return backgroundTime_; }

private:
    double backgroundTime_ = 0;
};
