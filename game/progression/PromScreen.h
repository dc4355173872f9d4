#pragma once
// The frame the prom screens (the ball, the contest and the results) share:
// their corner menu, the menu that holds a screen's next button, the photo in
// the share menu, and the banner notification that moves their controls.
namespace eng {
class Menu;
class Node;
class Object;
}  // namespace eng
class MainMenu;
class MainMenuDelegate;
class ShareMenu;
class ShareMenuDelegate;

namespace prom_screen {

// The corner menu with the camera and no home button, calling back
// `delegate`, added to `host` at `z`; null when it cannot be built.
MainMenu* addMainMenu(eng::Node* host, MainMenuDelegate* delegate, int z);

// An empty menu at the origin for a screen's buttons, added to `host` at `z`.
eng::Menu* addButtonMenu(eng::Node* host, int z);

// A photo of `subject` in a share menu calling back `delegate` (the banner
// comes back when it closes), added to `host` at `z`. Null, with an error
// under `tag`, when no photo can be taken: the caller brings its controls back.
ShareMenu* openShareMenu(eng::Node* host, eng::Node* subject, ShareMenuDelegate* delegate, int z, const char* tag);

// How far a banner notification moves the controls down: the banner's height
// when it shows (1), nothing when it has gone (2). False for any other
// notification, which moves nothing.
bool bannerShift(eng::Object* notification, float* banner);

}  // namespace prom_screen
