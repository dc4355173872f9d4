#pragma once
// The frame every makeover activity is built in: the corner menu with its home
// and camera buttons, the progress gauge in the top right corner that fills as
// the player completes the activity's steps, a flying heart for each credited
// step, the per-tool score bookkeeping, the gold display, the button that
// leads to the next activity, the photo of the finished look, the Back key and
// the move of the top-row controls while an advertising banner shows.
//
// An activity derives from MiniGameBase, calls initWithTotalNums from its own
// init with the number of steps that completes it, builds its panels in
// onMainMenuCreated, sets its photo subject and credits steps (addProgress) and
// tools (addScore) as the player achieves them.
#include <map>
#include <set>

#include "core/Retained.h"
#include "core/Types.h"
#include "panels/MainMenuDelegate.h"
#include "panels/ShareMenuDelegate.h"
#include "panels/ToolSprite.h"
#include "scene/Layer.h"
#include "state/DataCenterHander.h"

namespace eng {
class GlyphLabel;
class Menu;
class MenuItem;
class Object;
class Sprite;
}  // namespace eng

class MainMenu;
class ToolsPanel;
class ToolsPanelDelegate;
class TrimPanel;
class TrimPanelDelegate;

class MiniGameBase : public eng::Layer, public ShareMenuDelegate, public MainMenuDelegate {
public:
    // Z-orders of the frame in the activity layer.
    static constexpr int kNextButtonZ = 660;
    static constexpr int kGoldZ = 662;
    static constexpr int kGaugeZ = 665;
    static constexpr int kMainMenuZ = 666;
    static constexpr int kHeartZ = 667;
    static constexpr int kShareMenuZ = 888;
    static constexpr int kNextButtonTag = 555;
    // Distance of the gauge and the gold display from the top (and right) edge.
    static constexpr float kMargin = 15;
    // The bar's centre height in the clip: empty and its travel up to full.
    static constexpr float kBarEmptyY = 54;
    static constexpr float kBarTravel = 71;
    // Where the glow and the heart burst sit on the gauge.
    static constexpr float kGaugeCentreX = 80;
    static constexpr float kGaugeCentreY = 126;
    // Lock flag of a gold tool not yet bought.
    static constexpr ToolLockedFlag kGoldLocked = ToolLockedFlag_Gold;

    MiniGameBase();
    ~MiniGameBase() override;

    // --- virtual operations, in this order --------------------------------
    // Called from the activity's init: initialises the layer and builds the frame.
    virtual bool initWithTotalNums(float total);
    // The share menu has closed: the frame's controls come back.
    void callBackForClose() override;
    // The corner menu's home button (also the Back key): back to the hub.
    void callBackForHome() override;
    // The corner menu's camera: a photo of the subject in the share menu.
    void callBackForCamera() override;
    // The hook in which an activity builds its panels; nothing in the base.
    virtual void onMainMenuCreated(MainMenu* menu, MiniGameIdxType idx);
    void onBackKey() override;

    // --- for the activities ------------------------------------------------
    // Credits a step: 1.0 for a new step number, 0.1 for one already done; at
    // most one step per second, nothing once the activity is completed.
    void addProgress(int step);
    // Credits a tool's score (the last credit per tool counts).
    void addScore(int tool, ToolLockedFlag lock, bool noScore);
    // Marks the activity completed (once per visit) and holds one heart.
    void setSuccessOver();
    void goldVisible(bool show);
    // Writes the current gold into the gold label.
    void updateGold();
    // Shows (creating it on first use) or hides the next-activity button whose
    // top-right corner is at `topRight`.
    void nextMiniGameVisible(bool show, eng::Vec2 topRight);
    void gotoNextMiniGame();

    // The activity's background picture at the centre of the visible area,
    // added at z-order 0 and made the photo subject. When the picture cannot be
    // loaded (an error under `tag`) an empty sprite of the visible size takes
    // its place, so the activity still works on an empty ground.
    eng::Sprite* addBackground(const char* file, const char* tag);
    // The tools strip of activity `idx` (under the corner menu `menu`) calling
    // back `delegate`, added at `z`; null, with an error under `tag`, when it
    // cannot be built.
    ToolsPanel* addToolsPanel(MainMenu* menu, MiniGameIdxType idx, ToolsPanelDelegate* delegate, int z,
                              const char* tag);
    // The sticker panel calling back `delegate`, added at `z`; null when it
    // cannot be built, with an error under `tag` that says what the player
    // goes without (`without`).
    TrimPanel* addTrimPanel(TrimPanelDelegate* delegate, int z, const char* tag, const char* without);
    // Fades the picture of the dragged tool `tool` out while its pen paints
    // (`hide`) and back in after the stroke; nothing for the eraser (variant 0)
    // or when no variant is picked.
    static void fadePenPicture(ToolSprite* tool, int pickedIdx, bool hide, float seconds);
    // The node the photo shows, and an optional second one drawn at `position`
    // (the zero point: at its own position).
    void setPhotoSubject(eng::Node* subject) { photoSubject_ = subject; }
    void setSecondPhotoSubject(eng::Node* subject, eng::Vec2 position = eng::Vec2()) {
        secondPhotoSubject_ = subject;
        secondSubjectPosition_ = position;
    }

    // Timed steps and handlers.
    void enableAddProgress(float dt);
    void enableHeartEffect(float dt);
    void addProgressHand();
    void playHeartShowSound();
    void admobNotification(eng::Object* object);

    // The factory stores the index before the loading curtain initialises the layer.
    void setMiniGameIdx(MiniGameIdxType idx) { miniGameIdx_ = idx; }
    MiniGameIdxType getMiniGameIdx() const { return miniGameIdx_; }

    // Read-only views for activities and tests.
    bool isSuccessOver() const { return successOver_; }
    float progress() const { return progress_; }
    float total() const { return total_; }
    bool canAddProgress() const { return canAddProgress_; }
    const std::set<int>& doneSteps() const { return doneSteps_; }
    const std::map<int, int>& toolScores() const { return toolScores_; }
    MainMenu* mainMenu() const { return mainMenu_; }
    eng::Sprite* progressBackground() const { return progressBg_; }
    eng::Sprite* progressGlow() const { return progressBlur_; }
    eng::Sprite* progressBar() const { return progressBar_; }
    eng::Sprite* goldDisplay() const { return goldDisplay_; }
    eng::GlyphLabel* goldLabel() const { return goldLabel_; }
    eng::Menu* nextButtonMenu() const { return nextMenu_; }
    eng::Node* photoSubject() const { return photoSubject_.get(); }
    bool isLeaving() const { return leaving_; }
    // The bar's height in the clip for a progress.
    float barYFor(float progress) const;
    // The gauge's and the gold display's places, lowered by `bannerHeight`.
    eng::Vec2 gaugePosition(float bannerHeight) const;
    eng::Vec2 goldPosition(float bannerHeight) const;

    const char* typeName() const override { return "MiniGameBase"; }

private:
    void createProgressGauge();
    void onNextButton(eng::MenuItem* item);
    void showFrameControls(bool show);
    // Hands this screen and the next one to the loading curtain; false when refused.
    bool leaveFor(eng::Layer* next);

    MiniGameIdxType miniGameIdx_ = -1;
    bool successOver_ = false;
    MainMenu* mainMenu_ = nullptr;           // child, z 666
    eng::Sprite* progressBg_ = nullptr;      // child, z 665
    eng::Sprite* progressBlur_ = nullptr;    // child of the gauge
    eng::Sprite* progressBar_ = nullptr;     // in the gauge's clipping node
    float progress_ = 0;
    float total_ = 0;
    eng::Retained<eng::Node> photoSubject_;
    eng::Retained<eng::Node> secondPhotoSubject_;
    eng::Vec2 secondSubjectPosition_;
    std::set<int> doneSteps_;
    std::map<int, int> toolScores_;
    eng::Menu* nextMenu_ = nullptr;          // child, z 660
    eng::Sprite* goldDisplay_ = nullptr;     // child, z 662
    eng::GlyphLabel* goldLabel_ = nullptr;   // child of the gold display
    bool canAddProgress_ = true;
    bool observing_ = false;
    bool leaving_ = false;
};
