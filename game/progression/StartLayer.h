#pragma once
// The chosen princess's hub: a wide room that scrolls sideways under the
// finger, with one animated entry per makeover activity; a tap on an entry
// opens that activity. The heart panel in the top-right corner shows her
// portrait, her gold and the heart meter; hearts earned in the activity just
// played fly into it on arrival. When the meter is full the invitation letter
// appears, and a tap on it spends the hearts and goes to the prom ball. A tap
// on the heart panel opens the prom alert (DanceAlert). The corner menu gives
// the way home and the camera.
//
// Constructed with the activity just left (0 to 6) when it holds a heart for
// the princess, else -1, and always shown through the loading curtain.
#include <string>

#include "core/Types.h"
#include "panels/MainMenuDelegate.h"
#include "panels/ShareMenuDelegate.h"
#include "progression/DanceAlertDelegate.h"
#include "scene/Armature.h"
#include "scene/Layer.h"
#include "state/DataCenterHander.h"

namespace eng {
class Object;
class ProgressSprite;
class Sprite;
}  // namespace eng

class MainMenu;
class MiniGameNode;

class StartLayer : public eng::Layer, public MainMenuDelegate, public ShareMenuDelegate, public DanceAlertDelegate {
public:
    static constexpr int kTouchPriority = 15;
    // Z-orders in the layer.
    static constexpr int kRoomZ = 0;
    static constexpr int kHeartPanelZ = 68;
    static constexpr int kMenuUnderBackdropZ = 76;
    static constexpr int kBackdropZ = 77;
    static constexpr int kLetterZ = 78;
    static constexpr int kLetterBurstZ = 79;
    static constexpr int kMenuZ = 88;
    static constexpr int kLetterSparkleZ = 88;
    static constexpr int kFlyingHeartZ = 208;
    static constexpr int kDanceAlertZ = 1000;
    static constexpr int kShareMenuZ = 1000000;
    static constexpr int kEntryBurstZ = 6666;
    // The room settles this far inside its bounds.
    static constexpr float kInnerMargin = 25;
    // Glide: a fling ends once its speed is at most this; a rest longer than the idle limit stops it.
    static constexpr float kMinFlingSpeed = 1;
    static constexpr float kIdleLimit = 0.075f;
    static constexpr double kOpeningPan = 3.0;
    static constexpr double kSpringBack = 0.3;
    // Press modes of a touch.
    enum PressMode { kRoomTouch = 0, kLetterPressed = 1, kPanelPressed = 2, kPressCancelled = 3 };

    explicit StartLayer(MiniGameIdxType idx = -1);
    ~StartLayer() override;
    bool init() override;

    void initMiniGameEnter();
    void initUI();
    // After the room has settled: the waiting hearts fly in, or the letter is checked.
    void promLogicHander();
    // Shows the letter when the meter is full; a node given: the meter has just been filled.
    void checkLetterShow(eng::Node* node);
    void enableLetter(eng::Armature* armature, eng::MovementEvent type, const std::string& movement);
    void createEffect();
    void touchAndUpdateEnable();

    void adjustPosition(float dx, bool dragging);
    bool isNeedAdjustValidPositionOutRange();
    void update(float dt) override;
    float convertShowPercentage();

    void enterMiniGame(MiniGameNode* node);
    void gotoProm();
    void gotoDance() override;
    void gotoMiniGame() override;
    void playSound(float dt);
    void heartSound();

    void callBackForHome() override;
    void callBackForCamera() override;
    void callBackForClose() override;
    void admobNotification(eng::Object* object);

    bool onTouchDown(eng::Touch* touch) override;
    void onTouchMove(eng::Touch* touch) override;
    void onTouchUp(eng::Touch* touch) override;
    void onTouchCancel(eng::Touch* touch) override;
    void onBackKey() override;

    // --- process-wide values shared by all hubs --------------------------------
    // Where the room was when the hub was last left for an activity or the
    // prom; unset (both coordinates the largest float) at start and after home.
    static eng::Vec2 rememberedRoomPosition();
    static bool isRememberedPositionUnset();
    static void setRememberedRoomPosition(eng::Vec2 position);
    static void forgetRoomPosition();
    static bool menuOpenedOnce();
    // Both values as at program start (a new process, tests).
    static void resetProcessState();

    // --- read-only views for tests -----------------------------------------------
    MiniGameIdxType miniGameIdx() const { return miniGameIdx_; }
    eng::Sprite* room() const { return room_; }
    eng::Vec2 restPosition() const { return restPosition_; }
    float leftBound() const { return leftBound_; }
    float rightBound() const { return rightBound_; }
    MainMenu* mainMenu() const { return mainMenu_; }
    eng::Sprite* heartPanel() const { return heartPanel_; }
    eng::ProgressSprite* heartBar() const { return heartBar_; }
    eng::Armature* letter() const { return letter_; }
    eng::Sprite* letterBackdrop() const { return backdrop_; }
    int pressMode() const { return pressMode_; }
    bool isTouching() const { return touching_; }
    float flingSpeed() const { return fling_; }
    float idleTime() const { return idle_; }
    MiniGameNode* entryCandidate() const { return candidate_; }
    MiniGameNode* entry(MiniGameIdxType idx) const;
    bool isLeaving() const { return leaving_; }
    // The letter's small place in the bottom-right corner.
    eng::Vec2 letterCornerPlace() const;
    // The heart panel's place, lowered by `bannerHeight`.
    eng::Vec2 heartPanelPosition(float bannerHeight) const;

    const char* typeName() const override { return "StartLayer"; }

private:
    // Hands this screen and the next one to the loading curtain; false when refused.
    bool leaveFor(eng::Layer* next, bool showBanner);
    void releasePress();

    MiniGameIdxType miniGameIdx_ = -1;
    eng::Sprite* room_ = nullptr;  // child, z 0
    eng::Vec2 restPosition_;
    float leftBound_ = 0, rightBound_ = 0;
    MainMenu* mainMenu_ = nullptr;                // child
    eng::Sprite* heartPanel_ = nullptr;           // child, z 68
    eng::ProgressSprite* heartBar_ = nullptr;     // child of the panel
    eng::Armature* letter_ = nullptr;             // child, z 78, or none
    eng::Sprite* backdrop_ = nullptr;             // child, z 77, while the letter is presented
    int pressMode_ = kRoomTouch;
    bool touching_ = false;
    float fling_ = 0;
    float idle_ = 0;
    MiniGameNode* candidate_ = nullptr;           // a child of the room, not owned
    bool letterRegistered_ = false;
    bool observing_ = false;
    bool leaving_ = false;
};
