#pragma once
// The grading after the prom: opened by the results screen over its own
// background (z-order 555 on it) with one to three stars. A dark veil holds the
// score card with the stars popping in, one bar per activity filled to the
// princess's score in it, the total score and the fans it earned, and the gold
// balance at the top of the screen.
//
// Confirm pays the reward (total score / 100 gold coins), clears the princess's
// saved look and scores so that her next prom cycle starts fresh, shows the
// coin animation and, 5.0 s after the press, hands the results screen over to
// her hub. Go back hands it over to the prom ball at once and keeps everything.
//
// Only one hand-over ever starts from this layer: each button sets both busy
// flags, so once confirm has been pressed the go-back button is refused for the
// whole reward animation, and once go back has been pressed confirm is refused.
// A second press of the same button is refused by the same flags.
#include "core/Types.h"
#include "scene/ColorLayer.h"
#include "state/DataCenterHander.h"

namespace eng {
class GlyphLabel;
class Layer;
class MenuItem;
class ProgressSprite;
class Sprite;
class TextLabel;
}  // namespace eng

class EffectMenuItemSprite;

class GradeLayer : public eng::ColorLayer {
public:
    // Over the results screen.
    static constexpr int kZOrder = 555;
    static constexpr int kTouchPriority = -138;
    static constexpr int kMinStars = 1;
    static constexpr int kMaxStars = 3;
    static constexpr double kButtonInterval = 0.4;
    // Tag of the activity bars on the card.
    static constexpr int kProgressTag = 0;
    static constexpr double kProgressTime = 0.5;
    // One star every half second, each spinning in over half a second.
    static constexpr double kStarSpinTime = 0.5;
    static constexpr float kStarSpinDegrees = 1080;
    // From the confirm press to the hand-over to the hub.
    static constexpr double kRewardAnimationTime = 5.0;

    // Places on the card (the card's own coordinates).
    static const eng::Vec2 kProgressPositions[DataCenterHander::kMiniGameCount];
    static const eng::Vec2 kStarPositions[kMaxStars];

    // Null when init fails. Stars outside 1 to 3 are brought into that range.
    static GradeLayer* create(int stars);
    GradeLayer();
    ~GradeLayer() override;
    using eng::ColorLayer::init;
    bool init(int stars);

    void addStarSprite(int stars);
    void addProSprite(MiniGameIdxType activity);
    void starSound();
    void updateGoldLable();
    void callBackForGobackBtn(eng::MenuItem* button);
    void callBackForConfirmBtn(eng::MenuItem* button);
    void overHand();
    void hidden();

    // Claims every touch that its own buttons do not take.
    bool onTouchDown(eng::Touch*) override { return true; }

    // --- read-only views (the results screen, tests) -----------------------------
    int stars() const { return stars_; }
    int totalScore() const { return total_; }
    int fans() const { return fans_; }
    // What confirm pays: total score / 100, integer division.
    int reward() const { return total_ / 100; }
    eng::Sprite* panel() const { return panel_; }
    eng::Sprite* goldBadge() const { return goldBadge_; }
    eng::GlyphLabel* goldLabel() const { return goldLabel_; }
    EffectMenuItemSprite* gobackButton() const { return gobackBtn_; }
    EffectMenuItemSprite* confirmButton() const { return confirmBtn_; }
    eng::Sprite* title() const { return title_; }
    eng::Sprite* totalCaption() const { return totalCaption_; }
    eng::Sprite* fansCaption() const { return fansCaption_; }
    eng::TextLabel* totalLabel() const { return totalLabel_; }
    eng::TextLabel* fansLabel() const { return fansLabel_; }
    // The bar of an activity (null when it could not be made).
    eng::ProgressSprite* progressBar(MiniGameIdxType activity) const;
    // Star 0, 1 or 2 (null when not shown).
    eng::Sprite* star(int index) const;
    // The coin of the reward animation (null before confirm).
    eng::Sprite* coin() const { return coin_; }
    bool isGobackBusy() const { return gobackBusy_; }
    bool isConfirmBusy() const { return confirmBusy_; }
    // A hand-over has started (the loading curtain accepted it).
    bool isLeaving() const { return leaving_; }

    const char* typeName() const override { return "GradeLayer"; }

private:
    // Hands the results screen over to `next` through the loading curtain; false
    // (next released) when it is refused.
    bool handOver(eng::Layer* next);

    int stars_ = kMinStars;
    int total_ = 0;
    int fans_ = 0;
    eng::Sprite* panel_ = nullptr;           // child, z 0
    eng::Sprite* goldBadge_ = nullptr;       // child, z 10
    eng::GlyphLabel* goldLabel_ = nullptr;   // child of the badge
    EffectMenuItemSprite* gobackBtn_ = nullptr;   // in the card's menu
    EffectMenuItemSprite* confirmBtn_ = nullptr;  // in the card's menu
    eng::Sprite* title_ = nullptr;
    eng::Sprite* totalCaption_ = nullptr;
    eng::Sprite* fansCaption_ = nullptr;
    eng::TextLabel* totalLabel_ = nullptr;
    eng::TextLabel* fansLabel_ = nullptr;
    eng::ProgressSprite* bars_[DataCenterHander::kMiniGameCount] = {};
    eng::Sprite* starSprites_[kMaxStars] = {};
    eng::Sprite* coin_ = nullptr;            // child, z 444, during the reward animation
    bool goldLabelRegistered_ = false;
    bool gobackBusy_ = false;
    bool confirmBusy_ = false;
    bool leaving_ = false;
};
