#pragma once
// The judging contest after the prom ball, in four fixed steps:
//   0  the host walks in and announces the contest (a tap after its first
//      second skips the rest and stops the spoken clip);
//   1  pairs of rival princesses dressed at random walk on, and the player
//      likes one rival of each pair until three likes are given;
//   2  the host returns and counts down 3, 2, 1, one second apart;
//   3  one second after 1 the results open through the loading curtain.
// Each step runs only through gotoNextStep while the next step is allowed, and
// allowing is cleared by running, so no step (and no screen change) can run
// twice. The contest stores nothing: the likes only drive the display.
//
// Constructed only and handed to the loading curtain, which calls init.
#include "core/Types.h"
#include "panels/MainMenuDelegate.h"
#include "panels/ShareMenuDelegate.h"
#include "scene/Layer.h"

namespace eng {
class Object;
class ProgressSprite;
class Sprite;
}  // namespace eng

class MainMenu;
class RandomModel;

class MarkLayer : public eng::Layer, public MainMenuDelegate, public ShareMenuDelegate {
public:
    static constexpr int kTouchPriority = 15;
    static constexpr int kLikesNeeded = 3;
    // Z-orders on the stage.
    static constexpr int kSpeechZ = 5;
    static constexpr int kHostZ = 10;
    static constexpr int kRightRivalZ = 70;
    static constexpr int kLeftRivalZ = 80;
    static constexpr int kLikeBarZ = 90;
    static constexpr int kTitleZ = 100;
    // Z-orders and tags in the like bar.
    static constexpr int kMeterZ = 1;
    static constexpr int kStarFrameZ = 4;
    static constexpr int kStarZ = 6;
    static constexpr int kStarTagBase = 10;
    static constexpr int kBurstZ = 100;
    static constexpr int kBurstTag = 100;
    // Z-orders in the layer.
    static constexpr int kMainMenuZ = 666;
    static constexpr int kShareMenuZ = 888;

    // Timings (seconds).
    static constexpr double kAnnouncementLock = 1.0;
    static constexpr double kAnnouncement = 4.0;
    static constexpr double kAnnouncementChinese = 9.0;
    static constexpr double kLikeSwitchDelay = 0.45;
    static constexpr double kFirstPairDelay = 0.5;
    static constexpr double kPairGap = 0.27;
    static constexpr double kCountdownFirst = 2.0 + 0.9;
    static constexpr double kCountdownFirstChinese = 5.5 + 0.9;
    static constexpr double kCountdownStep = 1.0;

    MarkLayer();
    ~MarkLayer() override;
    bool init() override;

    void gotoNextStep();
    void enableNext() { nextAllowed_ = true; }
    void startHandle(float dt);
    void cdHandle(float dt);
    void createMrcAndDbg();
    void creatreRadmoModel(float dt = 0);
    void swtichRadmonModel(bool finished, float delay);
    void dianZan();

    void callBackForCamera() override;
    void callBackForClose() override;
    // The contest has no way home of its own.
    void callBackForHome() override {}
    void admobNotification(eng::Object* object);

    bool onTouchDown(eng::Touch* touch) override;
    void onTouchMove(eng::Touch* touch) override;
    void onTouchUp(eng::Touch* touch) override;
    void onTouchCancel(eng::Touch* touch) override;

    // --- read-only views for tests --------------------------------------------------
    // The number of the next step to run (4 after the last).
    int step() const { return step_; }
    bool isNextAllowed() const { return nextAllowed_; }
    int likes() const { return likes_; }
    int countdown() const { return countdown_; }
    eng::Sprite* stage() const { return stage_; }
    MainMenu* mainMenu() const { return mainMenu_; }
    eng::Sprite* host() const { return host_; }
    eng::Sprite* speechPanel() const { return speech_; }
    eng::Sprite* talkBubble() const { return bubble_; }
    eng::Sprite* caption() const { return caption_; }
    eng::Sprite* likeBar() const { return likeBar_; }
    eng::ProgressSprite* likeMeter() const { return likeMeter_; }
    RandomModel* leftRival() const { return left_; }
    RandomModel* rightRival() const { return right_; }
    RandomModel* pressedRival() const { return pressed_; }
    bool isLeaving() const { return leaving_; }

    const char* typeName() const override { return "MarkLayer"; }

private:
    void runStep(int step);
    void nextStepTimer(float dt);
    // Where a point of the screen lies on the stage.
    eng::Vec2 onStage(eng::Vec2 world) const;
    // A picture of the stage that fades in after the host has arrived.
    eng::Sprite* fadingPicture(const char* file, eng::Vec2 position, eng::Node* parent, int z);
    void releasePress();

    eng::Sprite* stage_ = nullptr;        // child, z 0
    MainMenu* mainMenu_ = nullptr;        // child, z 666
    eng::Sprite* host_ = nullptr;         // on the stage, or none
    eng::Sprite* speech_ = nullptr;       // on the stage, or none
    eng::Sprite* bubble_ = nullptr;       // in the speech panel, or none
    eng::Sprite* caption_ = nullptr;      // the title (step 1) or the countdown (step 2)
    eng::Sprite* likeBar_ = nullptr;      // on the stage during step 1
    eng::ProgressSprite* likeMeter_ = nullptr;
    RandomModel* left_ = nullptr;         // on the stage, or none
    RandomModel* right_ = nullptr;
    RandomModel* pressed_ = nullptr;      // left_ or right_, or none
    int step_ = 0;
    bool nextAllowed_ = false;
    int likes_ = 0;
    int countdown_ = 0;
    bool observing_ = false;
    bool leaving_ = false;
};
