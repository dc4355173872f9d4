#pragma once
// Wing design, activity 6. Two views, switched by the pages of the tools strip:
// on page 1 the whole princess in her dressing room wears the chosen wing
// flapping behind her, and the wings tool (nest 0) chooses it; on pages 2 and
// 3 the wing is shown alone and still in the middle of the workshop, where the
// two pens (nest 1 paints the upper pair, nest 2 the lower pair; variant 0 of
// both is the eraser) paint it and stickers (nest 3, tap: the wing's own spot;
// drop: where dropped on the wing) decorate it; nest 4 leads on to the next
// activity. Stickers are moved, mirrored, turned, scaled, locked and deleted
// with the sticker panel, which works only on page 3. The wing object lives
// through the switches; the princess is built anew each time her view returns.
#include "activities/DesignModel.h"
#include "activities/DesignWing.h"
#include "activities/MiniGameBase.h"
#include "core/Retained.h"
#include "core/Types.h"
#include "panels/ToolSprite.h"
#include "panels/ToolsPanelDelegate.h"
#include "panels/TrimPanelDelegate.h"

namespace eng {
class Sprite;
class Texture;
}  // namespace eng
class MainMenu;
class PromDetailIcon;
class ToolsPanel;
class TrimPanel;

class DesignLayer : public MiniGameBase, public ToolsPanelDelegate, public TrimPanelDelegate {
public:
    // Steps that complete wing design.
    static constexpr int kTotalSteps = 3;
    // Nest indexes of the tools.
    enum Tool { kWings = 0, kPen1 = 1, kPen2 = 2, kStickers = 3, kNext = 4 };
    // Z-orders in the layer.
    static constexpr int kBackgroundZ = 0;
    static constexpr int kModelZ = 1;
    static constexpr int kWingZ = 1;
    static constexpr int kToolsPanelZ = 10;
    static constexpr int kTrimPanelZ = 20;
    static constexpr int kPenZ = 58;
    // The strip's pages: the princess view, the wing view, and the page on
    // which the sticker panel takes touches.
    static constexpr int kPrincessPage = 1;
    static constexpr int kWingPage = 2;
    static constexpr int kStickerPage = 3;
    // Room kept between the wing and the variants panel.
    static constexpr float kPanelClearance = 8;
    // Fade of the pen tool's image while a stroke is painted.
    static constexpr float kPenFadeSeconds = 0.25f;
    // The welcome voice comes this long after the activity opens.
    static constexpr float kWelcomeDelay = 1.0f;

    DesignLayer();
    ~DesignLayer() override;

    bool init() override;
    void onMainMenuCreated(MainMenu* menu, MiniGameIdxType idx) override;
    // The princess view: her model, rebuilt from the saved look, wearing the
    // wing flapping at its place. Without a model the wing view stays.
    void initDesignModel();
    // The wing's welcome voice.
    void playSound(float dt = 0);
    // Hides (fades out) or shows again the pen tool's image during a colour stroke.
    void penActionWhenBrush(bool hide);

    // ToolsPanelDelegate
    void turnPage(int page, int pageCount) override;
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
    DesignModel* model() const { return model_; }
    DesignWing* wing() const { return wing_.get(); }
    eng::Sprite* background() const { return background_; }
    ToolsPanel* toolsPanel() const { return toolsPanel_; }
    TrimPanel* trimPanel() const { return trimPanel_; }
    ToolSprite* currentTool() const { return currentTool_; }
    int pickedIndex() const { return pickedIdx_; }
    ToolLockedFlag pickedLockFlag() const { return pickedLock_; }
    bool isWingView() const { return wing_ && wing_->parent() == this; }
    bool hasTurnedPage() const { return pageTurned_; }

    const char* typeName() const override { return "DesignLayer"; }

private:
    // The wing alone and still in the middle, on the workshop background.
    void showWingView();
    // On a narrow screen the open variants panel would cover the centred
    // wing's right side: the wing moves left, clear of it, as far as it fits.
    void keepWingClearOfDetailPanel();
    // Gives the background a texture (creating it at the visible centre first).
    void showBackground(eng::Texture* texture, const char* name);
    // A world point in the line art's node space.
    eng::Vec2 inLineArt(eng::Vec2 world) const;

    eng::Sprite* background_ = nullptr;       // child, z 0, the photo subject
    eng::Retained<eng::Texture> princessBg_;  // "du_bg.jpg"
    eng::Retained<eng::Texture> wingBg_;      // "dn_bg.jpg"
    DesignModel* model_ = nullptr;            // child, z 1, while the princess is shown
    eng::Retained<DesignWing> wing_;          // in the model (z -100) or the layer (z 1)
    ToolsPanel* toolsPanel_ = nullptr;        // child, z 10
    TrimPanel* trimPanel_ = nullptr;          // child, z 20
    ToolSprite* currentTool_ = nullptr;       // not owned; a tool of the strip
    int pickedIdx_ = -1;
    ToolLockedFlag pickedLock_ = ToolLockedFlag_Free;
    bool pageTurned_ = false;
};
