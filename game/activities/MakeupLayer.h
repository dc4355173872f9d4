#pragma once
// The makeup, activity 3. The half-model princess close up: the sponge wipes a
// foundation layer off her face, brushes paint rouge, eye shadow, eyelashes,
// eyebrows, face painting and lips (variant 0 of every brush is its eraser),
// ready-made versions of each can be picked instead, and new pupils chosen.
// The tools strip holds, by nest index: 0 the sponge, 1 the pupils, 2 the rouge
// brush, 3 ready-made rouge, 4-8 the eye shadow brushes of shapes 0-4, 9
// ready-made eye shadow, 10-14 eyelash brushes, 15 ready-made eyelashes, 16-20
// eyebrow brushes, 21 ready-made eyebrows, 22-26 face painting brushes, 27
// ready-made face painting, 28 the lip brush, 29 ready-made lips and 30 the way
// on to the next activity.
#include "activities/MakeupModel.h"
#include "activities/MiniGameBase.h"
#include "core/Retained.h"
#include "core/Types.h"
#include "panels/ToolsPanelDelegate.h"

namespace eng {
class Action;
class Emitter;
class Sprite;
}  // namespace eng
class MainMenu;
class PromDetailIcon;
class ToolsPanel;
class ToolSprite;

class MakeupLayer : public MiniGameBase, public ToolsPanelDelegate {
public:
    // Steps that complete the makeup.
    static constexpr int kTotalSteps = 8;
    // Nest indexes of the tools.
    enum Tool {
        kSponge = 0, kPupil = 1, kRougeBrush = 2, kRouge = 3, kEyeShadowBrush0 = 4, kEyeShadow = 9,
        kEyeLashBrush0 = 10, kEyeLash = 15, kEyeBrowBrush0 = 16, kEyeBrow = 21, kPicBrush0 = 22, kPic = 27,
        kLipBrush = 28, kLip = 29, kNext = 30,
    };
    // Shaped brushes per layer.
    static constexpr int kShapes = 5;
    // Z-orders in the layer.
    static constexpr int kBackgroundZ = 0;
    static constexpr int kModelZ = 1;
    static constexpr int kToolsPanelZ = 10;
    static constexpr int kPenZ = 58;
    // Progress steps of a brush stroke: kBrushStep + the pen type.
    static constexpr int kBrushStep = 100;
    // Opacity of a variant dragged off the princess.
    static constexpr int kOffModelOpacity = 125;

    MakeupLayer();
    ~MakeupLayer() override;

    bool init() override;
    void onMainMenuCreated(MainMenu* menu, MiniGameIdxType idx) override;
    // The makeup's welcome voice.
    void playSound(float dt = 0);
    // Hides (or shows again) the dragged image of the rouge or lip brush while
    // a colour stroke is painted.
    void penActionWhenBrush(bool hide);

    // ToolsPanelDelegate
    void turnPage(int page, int pageCount) override;
    void toolDragBegan(ToolSprite* tool, eng::Vec2 location) override;
    void toolDragMoved(ToolSprite* tool, eng::Vec2 previous, eng::Vec2 current) override;
    // Always false: the strip puts the tool back itself.
    bool toolDragEnd(ToolSprite* tool, eng::Vec2 location, eng::Action* reset) override;
    void toolDragedReset(ToolSprite* tool) override;
    void brushBegan(eng::Vec2 location) override;
    void brushMoved(eng::Vec2 previous, eng::Vec2 current) override;
    void brushEnd(eng::Vec2 previous, eng::Vec2 current) override;
    // Always false: every tool but the sponge and the way on opens its variants.
    bool toolClicked(ToolSprite* tool) override;
    void detailClick(ToolSprite* tool, PromDetailIcon* icon) override;
    void detailDragBegan(ToolSprite* tool, PromDetailIcon* icon) override;
    void detailDragMoved(ToolSprite* tool, PromDetailIcon* icon, eng::Vec2 previous, eng::Vec2 current) override;
    bool detailDragEnd(ToolSprite* tool, PromDetailIcon* icon) override;

    // Read-only views for tests.
    MakeupModel* model() const { return model_; }
    eng::Sprite* background() const { return background_; }
    ToolsPanel* toolsPanel() const { return toolsPanel_; }
    eng::Emitter* spongeParticles() const { return spongeParticles_.get(); }
    ToolSprite* currentTool() const { return currentTool_; }
    int pickedIndex() const { return pickedIdx_; }
    ToolLockedFlag pickedLockFlag() const { return pickedLock_; }

    const char* typeName() const override { return "MakeupLayer"; }

private:
    // Whether the icon's place lies on the princess.
    bool iconOnModel(PromDetailIcon* icon) const;
    void stopSpongeParticles();

    MakeupModel* model_ = nullptr;          // child, z 1, the second photo subject
    eng::Sprite* background_ = nullptr;     // child, z 0, the photo subject
    ToolsPanel* toolsPanel_ = nullptr;      // child, z 10
    eng::Retained<eng::Emitter> spongeParticles_;  // on the sponge's dragged image
    ToolSprite* currentTool_ = nullptr;     // in the tools strip, not owned
    int pickedIdx_ = -1;
    ToolLockedFlag pickedLock_ = ToolLockedFlag_Free;
};
