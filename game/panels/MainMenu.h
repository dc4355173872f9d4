#pragma once
// The folding menu in the top left corner of every in-game screen: one
// open/close button that fans out the sound switch, the camera and the home
// button. The sound switch and the camera go down a column below the open
// button, the home button goes to its right. The camera flashes the screen
// white for 0.5 s and only then asks the owner for the picture, so a second
// press during the flash takes no second picture. The owner hears home,
// opening and camera through MainMenuDelegate.
#include <string>

#include "core/Types.h"
#include "scene/Layer.h"

namespace eng {
class Menu;
class MenuItem;
class Sprite;
}  // namespace eng

class EffectMenuItemSprite;
class MainMenuDelegate;

class MainMenu : public eng::Layer {
public:
    // Minimum time between two activations of the menu's buttons.
    static constexpr double kButtonInterval = 0.4;
    // Time an item takes to fan out or fold back.
    static constexpr double kMoveTime = 0.3;
    // Time the camera flash takes to fade away.
    static constexpr double kFlashTime = 0.5;
    // Distance from the screen edges and between two items.
    static constexpr float kGap = 15;
    // Z-orders: the inner menu in the layer, the flash in the layer, the items in the inner menu.
    static constexpr int kMenuZ = 1;
    static constexpr int kFlashZ = 8;
    static constexpr int kOpenZ = 20;
    static constexpr int kSoundZ = 18;
    static constexpr int kCameraZ = 16;
    static constexpr int kMoreGameZ = 10;
    static constexpr int kHomeZ = 6;

    // Two-phase creation; the owner then sets the delegate and adds the menu to itself.
    static MainMenu* createWithShowCamera(bool showCamera, bool showHome);
    bool initWithShowCamera(bool showCamera, bool showHome);

    void setDelegate(MainMenuDelegate* delegate) { delegate_ = delegate; }
    MainMenuDelegate* getDelegate() const { return delegate_; }

    // Button handlers.
    void meunOpenCloseSwitch(eng::MenuItem* item);
    void soundOnOffSwitch(eng::MenuItem* item);
    void gotoCamera(eng::MenuItem* item);
    void gotoHome(eng::MenuItem* item);
    void gotoMoreGame(eng::MenuItem* item);

    // Opens or closes the menu; nothing happens when it already is in that state.
    void changeMenuStatus(bool open);
    // Runs when the camera flash has faded: the owner takes its picture.
    void callCameraDelegate();
    // Moves the whole corner menu down by y (the banner height while a banner shows).
    void moveDownMenu(float y);
    // Lets an item take touches again once it has arrived.
    void enableOn(eng::MenuItem* item);

    // Read-only views for the owner and tests.
    bool isOpen() const { return open_; }
    bool isCameraReady() const { return cameraReady_; }
    eng::Menu* menu() const { return menu_; }
    EffectMenuItemSprite* openButton() const { return openItem_; }
    EffectMenuItemSprite* soundButton() const { return soundItem_; }
    EffectMenuItemSprite* cameraButton() const { return cameraItem_; }
    EffectMenuItemSprite* moreGameButton() const { return moreGameItem_; }
    EffectMenuItemSprite* homeButton() const { return homeItem_; }
    // Where every item rests while the menu is closed (the open button's place).
    eng::Vec2 homePosition() const { return homePosition_; }

    const char* typeName() const override { return "MainMenu"; }

private:
    EffectMenuItemSprite* addItem(const std::string& file, void (MainMenu::*handler)(eng::MenuItem*), bool sound,
                                  int slot, int z);
    // Where an item goes when the menu opens, by its slot.
    eng::Vec2 slotPosition(EffectMenuItemSprite* item) const;
    void openItems();
    void closeItems();
    void setOpenButtonPicture(const char* file);

    MainMenuDelegate* delegate_ = nullptr;  // the owner, not retained
    bool open_ = false;
    bool cameraReady_ = true;
    eng::Vec2 homePosition_;
    eng::Menu* menu_ = nullptr;  // child of this layer, not owned
    // Children of the inner menu, not owned.
    EffectMenuItemSprite* openItem_ = nullptr;
    EffectMenuItemSprite* soundItem_ = nullptr;
    EffectMenuItemSprite* cameraItem_ = nullptr;
    EffectMenuItemSprite* moreGameItem_ = nullptr;
    EffectMenuItemSprite* homeItem_ = nullptr;
};
