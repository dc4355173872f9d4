#pragma once
// The hairdo, activity 2. The princess is shown close up (the half model). The
// tools strip offers, by nest index: 0 back hair styles, 1 front hair styles,
// 2 the colour brush, 3 the colour spray (variant 0 of both erases back to her
// own colour; the spray also has multicolour variants), 4 hats (tap or drop
// anywhere), 5 flowers pinned onto the hair (tap: a random spot; drop: where
// dropped) and 6 the way on to the next activity. Pinned flowers are moved,
// mirrored, turned, scaled, locked and deleted with the sticker panel, which
// works only on the strip's third page.
#include "activities/HairModel.h"
#include "activities/MiniGameBase.h"
#include "core/Types.h"
#include "panels/ToolSprite.h"
#include "panels/ToolsPanelDelegate.h"
#include "panels/TrimPanelDelegate.h"

namespace eng {
class Sprite;
}
class MainMenu;
class PromDetailIcon;
class ToolsPanel;
class TrimPanel;

class HairLayer : public MiniGameBase, public ToolsPanelDelegate, public TrimPanelDelegate {
public:
    // Steps that complete the hairdo.
    static constexpr int kTotalSteps = 4;
    // Nest indexes of the tools.
    enum Tool { kBackHair = 0, kFrontHair = 1, kBrush = 2, kSpray = 3, kHat = 4, kFlower = 5, kNext = 6 };
    // Z-orders in the layer.
    static constexpr int kBackgroundZ = 0;
    static constexpr int kModelZ = 1;
    static constexpr int kToolsPanelZ = 10;
    static constexpr int kTrimPanelZ = 20;
    static constexpr int kPenZ = 58;
    // The page of the strip on which the sticker panel takes touches.
    static constexpr int kStickerPage = 3;
    // Opacity of a dragged variant over (and off) where it can be dropped.
    static constexpr uint8_t kDropOpacity = 255;
    static constexpr uint8_t kOffDropOpacity = 125;
    // Fade of the tool's image while a stroke is painted.
    static constexpr float kPenFadeSeconds = 0.25f;
    // The welcome voice comes this long after the activity opens.
    static constexpr float kWelcomeDelay = 1.0f;

    HairLayer();
    ~HairLayer() override;

    bool init() override;
    void onMainMenuCreated(MainMenu* menu, MiniGameIdxType idx) override;
    // The hairdo's welcome voice.
    void playSound(float dt = 0);
    // Hides (fades out) or shows again the brush tool's image while a stroke
    // is painted with a colour variant.
    void penActionWhenBrush(bool hide);

    // ToolsPanelDelegate. toolClicked always answers false (the strip opens
    // the tool's variants); the next-activity tool leaves for the next one.
    bool toolClicked(ToolSprite* tool) override;
    void detailClick(ToolSprite* tool, PromDetailIcon* icon) override;
    void detailDragBegan(ToolSprite* tool, PromDetailIcon* icon) override;
    void detailDragMoved(ToolSprite* tool, PromDetailIcon* icon, eng::Vec2 previous, eng::Vec2 current) override;
    bool detailDragEnd(ToolSprite* tool, PromDetailIcon* icon) override;
    void brushBegan(eng::Vec2 location) override;
    void brushMoved(eng::Vec2 previous, eng::Vec2 current) override;
    void brushEnd(eng::Vec2 previous, eng::Vec2 current) override;

    // TrimPanelDelegate
    bool isNeglect() override;
    void dispalyChange(bool shown) override;
    TrimSprite* getTrimSpriteByTouchPos(eng::Vec2 point) override;
    bool isInTargetWhenMove(TrimSprite* sprite) override;
    eng::Sprite* getIcon(TrimSprite* sprite) override;
    eng::Array* deleteCurrentAndTrimSpriteArray(TrimSprite* sprite) override;
    void trimSpriteModify() override;

    // Read-only views for tests.
    HairModel* model() const { return model_; }
    eng::Sprite* background() const { return background_; }
    ToolsPanel* toolsPanel() const { return toolsPanel_; }
    TrimPanel* trimPanel() const { return trimPanel_; }
    ToolSprite* currentTool() const { return currentTool_; }
    int pickedIndex() const { return pickedIdx_; }
    ToolLockedFlag pickedLockFlag() const { return pickedLock_; }

    const char* typeName() const override { return "HairLayer"; }

private:
    // Where a dragged variant icon is, in world coordinates.
    static eng::Vec2 iconWorld(PromDetailIcon* icon);
    // A world point in the model's node space.
    eng::Vec2 inModel(eng::Vec2 world) const;

    HairModel* model_ = nullptr;           // child, z 1, the second photo subject
    eng::Sprite* background_ = nullptr;    // child, z 0, the photo subject
    ToolsPanel* toolsPanel_ = nullptr;     // child, z 10
    TrimPanel* trimPanel_ = nullptr;       // child, z 20
    ToolSprite* currentTool_ = nullptr;    // not owned; a tool of the strip
    int pickedIdx_ = -1;
    ToolLockedFlag pickedLock_ = ToolLockedFlag_Free;
};
