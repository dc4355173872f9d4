#pragma once
// The title screen: background, the title with its moving light, the pulsing
// play button that leads to princess selection through the loading curtain,
// the more-games hook, and the hidden information, sound and parents buttons.
// Back asks the host to confirm leaving the game.
#include "core/Types.h"
#include "scene/Layer.h"

namespace eng {
class MenuItem;
class Scene;
}  // namespace eng

class EffectMenuItemSprite;
class InfoDialog;

class HomeScene : public eng::Layer {
public:
    // Tags and z-orders of the screen.
    static constexpr int kInfoDialogTag = 88;
    static constexpr int kInfoDialogZ = 888;
    static constexpr int kMenuZ = 21;
    static constexpr int kTitleZ = 1;
    static constexpr int kBackgroundZ = 0;
    static constexpr int kTitleParticlesZ = 4;
    // Minimum time between two activations of the screen's buttons.
    static constexpr double kButtonInterval = 0.4;

    // A new scene holding one initialised home screen (null when it fails).
    static eng::Scene* scene();
    static HomeScene* create();
    bool init() override;
    ~HomeScene() override;

    // Button handlers.
    void gotoGame(eng::MenuItem* button);
    void gotoInfo(eng::MenuItem* button);
    void switchSoundEnable(eng::MenuItem* button);
    void gotoParents(eng::MenuItem* button);

    // Timed steps.
    void titleSound(float dt);
    void playShowSound(float dt);
    void playAction(eng::MenuItem* button);
    void showMoreGame(float dt);

    void onBackKey() override;

    // Read-only views for the screen's owner and tests.
    eng::Vec2 titlePosition() const { return titlePosition_; }
    EffectMenuItemSprite* playButton() const { return playButton_; }
    bool isLeaving() const { return leaving_; }
    // The open information dialog (tag 88), or null.
    InfoDialog* getInfoDialog() const;

    const char* typeName() const override { return "HomeScene"; }

private:
    void showButton();

    eng::Vec2 titlePosition_;
    EffectMenuItemSprite* playButton_ = nullptr;  // a child of the menu, not owned
    bool leaving_ = false;
};
