#pragma once
// The application the desktop host runs until the game's screens exist: the
// engine's demo pictures (a turning ring of bubbles, hopping hearts, a finger
// trail) and a panel of buttons, each sending bridge actions the way the
// game's screens will, so the app-shell stand-in can be seen and tried.
// The Back key asks the shell to confirm leaving, as the home screen does.
#include "core/Application.h"

namespace host {

class StandInApp : public eng::Application {
public:
    bool onLaunch() override;
    void onEnterBackground() override;
    void onEnterForeground() override;
};

}  // namespace host
