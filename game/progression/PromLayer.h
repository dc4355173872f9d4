#pragma once
// The prom ball: the princess in her full saved look (PromModel) in a
// ballroom. Three option buttons open strips of choices: a prince who slides in
// beside her, one of three ballrooms, and up to six particle effects that can
// be combined. The princess and the prince can be dragged about; the one
// touched last stands in front and is hit first. The corner menu's camera takes
// a picture of the ballroom for sharing, and the next button goes on to the
// judging contest. Nothing chosen here is stored.
//
// Effects follow their icons both ways: tapping a shown effect's icon switches
// it off, and an effect that ends by itself unmarks its icon.
//
// Constructed only and handed to the loading curtain, which calls init.
#include "core/Types.h"
#include "panels/MainMenuDelegate.h"
#include "panels/ShareMenuDelegate.h"
#include "scene/Layer.h"

namespace eng {
class Menu;
class Object;
class Sprite;
}  // namespace eng

class EffectMenuItemSprite;
class MainMenu;
class PromModel;

class PromLayer : public eng::Layer, public MainMenuDelegate, public ShareMenuDelegate {
public:
    static constexpr int kTouchPriority = 15;
    // Option indexes (the option buttons' index member).
    enum Option { kEffects = 0, kPrince = 1, kBackground = 2 };
    static constexpr int kOptionCount = 3;
    static constexpr int kEffectCount = 6;
    static constexpr int kPrinceCount = 4;
    static constexpr int kBackgroundCount = 3;
    // Tags of the ballroom's children.
    static constexpr int kModelTag = 1;
    static constexpr int kPrinceTag = 2;
    static constexpr int kLeavingPrinceTag = 3;
    static constexpr int kEffectTagBase = 100;
    // Z-orders in the ballroom: the one touched last is in front.
    static constexpr int kBackZ = 10;
    static constexpr int kFrontZ = 20;
    static constexpr int kEffectZ = 30;
    // Z-orders in the layer.
    static constexpr int kBallroomZ = 0;
    static constexpr int kStripZ = 5;
    static constexpr int kOptionsMenuZ = 10;
    static constexpr int kNextMenuZ = 660;
    static constexpr int kMainMenuZ = 666;
    static constexpr int kShareMenuZ = 888;
    static constexpr double kStripFade = 0.35;
    static constexpr double kPrinceMove = 0.5;
    static constexpr float kPrinceOffsetX = 200;
    static constexpr double kButtonInterval = 0.4;

    PromLayer();
    ~PromLayer() override;
    bool init() override;

    // An option button was tapped: its strip opens, or closes when open.
    void callOptionsBtn(eng::Node* node);
    // A choice of a strip was tapped (node: the choice's item).
    void callEffectOpt(eng::Node* node);
    void callPrinceOpt(eng::Node* node);
    void callBgOpt(eng::Node* node);
    // Refresh the icons of an open strip's menu.
    void updateEffectOptSelStatus(eng::Menu* menu);
    void updatePrinceOptSelStatus(eng::Menu* menu);
    void updateBgOptSelStatus(eng::Menu* menu);
    // The current prince's index or -1. n < 0 only asks; n other than the
    // current index removes him at once; n equal to it sends him away.
    int getCurPrinceIdx(int n);

    void setUIVisible(bool visible);
    void callBackForCamera() override;
    void callBackForClose() override;
    // The prom has no way home of its own.
    void callBackForHome() override {}
    void randSound(float dt);
    void nextStep(eng::Node* node = nullptr);
    void admobNotification(eng::Object* object);

    bool onTouchDown(eng::Touch* touch) override;
    void onTouchMove(eng::Touch* touch) override;
    void onTouchUp(eng::Touch* touch) override;
    void onTouchCancel(eng::Touch* touch) override;
    void update(float dt) override;

    // --- read-only views for tests --------------------------------------------------
    eng::Sprite* ballroom() const { return ballroom_; }
    PromModel* model() const { return model_; }
    eng::Sprite* prince() const;
    MainMenu* mainMenu() const { return mainMenu_; }
    eng::Menu* optionsMenu() const { return optionsMenu_; }
    eng::Menu* nextMenu() const { return nextMenu_; }
    EffectMenuItemSprite* optionButton(int option) const;
    EffectMenuItemSprite* nextButton() const { return nextBtn_; }
    // The open strip of an option (null when closed).
    eng::Sprite* strip(int option) const;
    // The choice item i of an open strip (null when closed or out of range).
    EffectMenuItemSprite* choice(int option, int i) const;
    // Whether effect i is shown.
    bool hasEffect(int i) const;
    // The chosen background index, or -1 for the default ballroom.
    int backgroundIdx() const;
    eng::Node* draggedNode() const { return dragged_; }
    bool isLeaving() const { return leaving_; }

    const char* typeName() const override { return "PromLayer"; }

private:
    // A new strip of choices for an option button.
    eng::Sprite* openStrip(EffectMenuItemSprite* button);
    void closeStrip(EffectMenuItemSprite* button);
    eng::Menu* stripMenu(int option) const;
    // Where a point of the screen lies in the ballroom.
    eng::Vec2 inRoom(eng::Vec2 world) const;
    // The choice index of a tapped strip item, or -1 when it is not one.
    static int choiceIndex(eng::Node* node, int count);
    int shownEffectsMask() const;

    eng::Sprite* ballroom_ = nullptr;   // child, z 0
    PromModel* model_ = nullptr;        // child of the ballroom, tag 1
    MainMenu* mainMenu_ = nullptr;      // child, z 666
    eng::Menu* optionsMenu_ = nullptr;  // child, z 10
    eng::Menu* nextMenu_ = nullptr;     // child, z 660
    EffectMenuItemSprite* optionBtns_[kOptionCount] = {};
    EffectMenuItemSprite* nextBtn_ = nullptr;
    eng::Node* dragged_ = nullptr;      // the princess or the prince, not owned
    int effectsMask_ = 0;               // the effects the icons last showed
    bool observing_ = false;
    bool leaving_ = false;
};
