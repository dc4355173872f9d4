#pragma once
// Dress-up (activity 4): the whole princess in front of the wardrobe, with the
// option panel of categories at the right edge. A variant tapped in the panel,
// or pulled out and dropped on the princess, is put on her and saved at once;
// each category is one progress step and one scored tool.
#include "activities/MiniGameBase.h"
#include "panels/OptionPanelDelegate.h"

namespace eng {
class Sprite;
}

class DressupModel;
class OptionPanel;

class DressupLayer : public MiniGameBase, public OptionPanelDelegate {
public:
    // Five steps complete the activity.
    static constexpr float kTotalSteps = 5;
    static constexpr int kBackgroundZ = 0;
    static constexpr int kModelZ = 1;
    static constexpr int kOptionPanelZ = 10;
    // The princess stands this far left of the centre, clear of the panel.
    static constexpr float kModelShiftX = 50;
    // The next-activity button's distance from the right edge and below the pad's middle.
    static constexpr float kNextButtonMargin = 20;
    static constexpr float kSoundDelay = 1.0f;
    // A dragged variant over the princess, and elsewhere.
    static constexpr uint8_t kOverOpacity = 255;
    static constexpr uint8_t kAwayOpacity = 125;

    // The option categories by nest index.
    enum Category { kHat = 0, kEarring = 1, kNecklace = 2, kClothe = 3, kShoe = 4, kDiamond = 5 };

    bool init() override;
    void onMainMenuCreated(MainMenu* menu, MiniGameIdxType idx) override;
    // The greeting, one second after the activity opens.
    void playSound(float dt = 0);

    // OptionPanelDelegate
    void opDetailClick(ToolSprite* tool, PromDetailIcon* icon) override;
    void opDetailDragBegan(ToolSprite* tool, PromDetailIcon* icon) override;
    void opDetailDragMoved(ToolSprite* tool, PromDetailIcon* icon, eng::Vec2 previous, eng::Vec2 current) override;
    bool opDetailDragEnd(ToolSprite* tool, PromDetailIcon* icon) override;

    // Read-only views for tests.
    eng::Sprite* background() const { return background_; }
    DressupModel* model() const { return model_; }
    OptionPanel* optionPanel() const { return optionPanel_; }
    // Whether a world point lies in the princess's bounding box.
    bool isOverModel(eng::Vec2 world) const;

    const char* typeName() const override { return "DressupLayer"; }

private:
    // Puts the variant on the princess and credits its step and score.
    void applyVariant(ToolSprite* tool, PromDetailIcon* icon);

    eng::Sprite* background_ = nullptr;  // child, z 0, the photo subject
    DressupModel* model_ = nullptr;      // child, z 1, the second photo subject
    OptionPanel* optionPanel_ = nullptr; // child, z 10
};
