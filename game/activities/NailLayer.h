#pragma once
// The nails, activity 5. The princess's hand (NailHand) in front of a manicure
// corner. The tools strip offers, by nest index: 0 nail shapes, 1 the polish
// pen, 2 the flower brush (dragged over the nails), 3 the pattern pen, 4 magic
// nails, 5 the tattoo pen (variant 0 of the three pens is the eraser),
// 6 appliqués (tap: a random spot; drop: on the hand), 7 rings (tap: the next
// finger; drop: onto a finger), 8 the wrist ornament and 9 the way on to the
// next activity. Appliqués are edited with the sticker panel on the strip's
// fourth page; on the fifth page rings are dragged from finger to finger.
#include "activities/MiniGameBase.h"
#include "activities/NailHand.h"
#include "core/Types.h"
#include "panels/ToolSprite.h"
#include "panels/ToolsPanelDelegate.h"
#include "panels/TrimPanelDelegate.h"

namespace eng {
class Sprite;
class Touch;
}  // namespace eng
class MainMenu;
class PromDetailIcon;
class RingSprite;
class ToolsPanel;
class TrimPanel;

class NailLayer : public MiniGameBase, public ToolsPanelDelegate, public TrimPanelDelegate {
public:
    // Six distinct steps complete the nails.
    static constexpr int kTotalSteps = 6;
    enum Tool {
        kSharp = 0, kPolish = 1, kFlower = 2, kPattern = 3, kMagic = 4, kTattoo = 5, kApplique = 6, kRing = 7,
        kBct = 8, kNext = 9,
    };
    // Z-orders in the layer.
    static constexpr int kBackgroundZ = 0;
    static constexpr int kHandZ = 1;
    static constexpr int kToolsPanelZ = 10;
    static constexpr int kTrimPanelZ = 20;
    static constexpr int kPenZ = 58;
    static constexpr int kLooseRingZ = 68;
    // Strokes credit kBrushStep + the pen type.
    static constexpr int kBrushStep = 100;
    // The strip's pages on which the sticker panel and ring dragging work.
    static constexpr int kAppliquePage = 4;
    static constexpr int kRingPage = 5;
    static constexpr int kTouchPriority = 15;
    static constexpr uint8_t kDropOpacity = 255;
    static constexpr uint8_t kOffDropOpacity = 125;
    static constexpr float kPenFadeSeconds = 0.25f;
    static constexpr float kWelcomeDelay = 1.0f;
    // The flower brush's drag image: anchor and lean while it paints.
    static constexpr float kFlowerAnchorY = 0.1f;
    static constexpr float kFlowerRotation = -15;

    NailLayer();
    ~NailLayer() override;

    bool init() override;
    void onMainMenuCreated(MainMenu* menu, MiniGameIdxType idx) override;
    // The nails' welcome voice.
    void playSound(float dt = 0);
    // Fades the pen tool's image out while a coloured stroke is painted (the
    // hand's own pen stands in for it) and in again afterwards.
    void penActionWhenBrush(bool painting);
    // Drops a ring being dragged between fingers.
    void removeSelRing();

    // ToolsPanelDelegate
    void turnPage(int page, int pageCount) override;
    void toolDragBegan(ToolSprite* tool, eng::Vec2 location) override;
    void toolDragMoved(ToolSprite* tool, eng::Vec2 previous, eng::Vec2 current) override;
    bool toolDragEnd(ToolSprite* tool, eng::Vec2 location, eng::Action* reset) override;
    void toolDragedReset(ToolSprite* tool) override;
    void brushBegan(eng::Vec2 location) override;
    void brushMoved(eng::Vec2 previous, eng::Vec2 current) override;
    void brushEnd(eng::Vec2 previous, eng::Vec2 current) override;
    bool toolClicked(ToolSprite* tool) override;
    void detailClick(ToolSprite* tool, PromDetailIcon* icon) override;
    void detailDragBegan(ToolSprite* tool, PromDetailIcon* icon) override;
    void detailDragMoved(ToolSprite* tool, PromDetailIcon* icon, eng::Vec2 previous, eng::Vec2 current) override;
    bool detailDragEnd(ToolSprite* tool, PromDetailIcon* icon) override;

    // TrimPanelDelegate
    bool isNeglect() override;
    void dispalyChange(bool shown) override;
    TrimSprite* getTrimSpriteByTouchPos(eng::Vec2 point) override;
    bool isInTargetWhenMove(TrimSprite* sprite) override;
    eng::Sprite* getIcon(TrimSprite* sprite) override;
    eng::Array* deleteCurrentAndTrimSpriteArray(TrimSprite* sprite) override;
    void trimSpriteModify() override;

    // Rings dragged between fingers (only while the strip shows page 5).
    bool onTouchDown(eng::Touch* touch) override;
    void onTouchMove(eng::Touch* touch) override;
    void onTouchUp(eng::Touch* touch) override;
    void onTouchCancel(eng::Touch* touch) override;

    // The flower brush's tip for a finger point, given the drag image.
    static eng::Vec2 flowerTip(eng::Node* dragImage, eng::Vec2 point);

    // Read-only views for tests.
    NailHand* hand() const { return hand_; }
    eng::Sprite* background() const { return background_; }
    ToolsPanel* toolsPanel() const { return toolsPanel_; }
    TrimPanel* trimPanel() const { return trimPanel_; }
    RingSprite* looseRing() const { return looseRing_; }
    ToolSprite* currentTool() const { return currentTool_; }
    int pickedIndex() const { return pickedIdx_; }
    ToolLockedFlag pickedLockFlag() const { return pickedLock_; }

    const char* typeName() const override { return "NailLayer"; }

private:
    // Applies a variant of a tool to the hand, with its progress and score.
    void applyVariant(int nest, int index, ToolLockedFlag lock, eng::Color3B colour, eng::Vec2 at);
    // Whether a dragged icon lies over where its tool's variants go.
    bool iconOverTarget(int nest, PromDetailIcon* icon, RingSprite** finger);
    static eng::Vec2 worldOf(eng::Node* node);
    static eng::Rect worldBox(eng::Node* node);
    void endRingDrag();

    NailHand* hand_ = nullptr;            // child, z 1, the second photo subject
    eng::Sprite* background_ = nullptr;   // child, z 0, the photo subject
    ToolsPanel* toolsPanel_ = nullptr;    // child, z 10
    TrimPanel* trimPanel_ = nullptr;      // child, z 20
    RingSprite* looseRing_ = nullptr;     // child, z 68, while a ring is dragged
    ToolSprite* currentTool_ = nullptr;   // not owned; a tool of the strip
    int pickedIdx_ = -1;
    ToolLockedFlag pickedLock_ = ToolLockedFlag_Free;
};
