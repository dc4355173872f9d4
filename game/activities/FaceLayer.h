#pragma once
// Face care, activity 1. The princess's face is shown close up; the tools
// strip offers, by nest index: 0-2 cleansers that lather foam over her face,
// 3 a shower that rinses the foam and washes off the grime, 4 and 8 face masks
// painted on and 5 and 9 showers that rinse them, 6 the pimple tool that pops
// the pimples and 7 the cream that treats the popped ones, 10 the eye patches
// (chosen in the detail panel), 11 the eye-bag roller, 12 tweezers for her
// eyebrows, 13 a cream, 14 a spray and 15 the way on to the next activity.
#include "activities/FaceModel.h"
#include "activities/MiniGameBase.h"
#include "core/Retained.h"
#include "core/Types.h"
#include "model/PaintedMask.h"
#include "panels/ToolsPanelDelegate.h"

namespace eng {
class Action;
class Emitter;
class RenderTexture;
class Sprite;
class SpriteBatch;
}  // namespace eng
class MainMenu;
class PromDetailIcon;
class ToolsPanel;
class ToolSprite;

class FaceLayer : public MiniGameBase, public ToolsPanelDelegate {
public:
    // Distinct steps that complete face care.
    static constexpr int kTotalSteps = 9;
    // Nest indexes of the tools.
    enum Tool {
        kCleanser0 = 0, kCleanser2 = 2, kShower = 3, kMaskSl = 4, kMaskRinse0 = 5, kPimple = 6,
        kPimpleCream = 7, kMaskNl = 8, kMaskRinse1 = 9, kEyePatch = 10, kEyeBag = 11, kTweezers = 12,
        kCream = 13, kSpray = 14, kNext = 15,
    };
    // Z-orders on the layer.
    static constexpr int kBackgroundZ = 0;
    static constexpr int kModelZ = 1;
    static constexpr int kFoamZ = 5;
    static constexpr int kPluckZ = 10;
    static constexpr int kToolsZ = 10;
    static constexpr int kBrushEffectZ = 999;
    // The mask layer on the model.
    static constexpr int kMaskZ = 6;
    // Foam is sampled every kFoamSpacing units along a move and placed more
    // than that far from the last foam, over face-square pixels of alpha above kOpaqueAlpha.
    static constexpr float kFoamSpacing = 30;
    static constexpr int kOpaqueAlpha = 50;
    static constexpr int kFoamCapacity = 29;
    static constexpr int kMaskFadeCalls = PaintedMask::kFadeCalls;
    static constexpr int kWashableFadeCalls = 11;
    static constexpr float kFadeInterval = 0.05f;

    FaceLayer();
    ~FaceLayer() override;

    bool init() override;
    void onMainMenuCreated(MainMenu* menu, MiniGameIdxType idx) override;

    // ToolsPanelDelegate
    void turnPage(int page, int pageCount) override;
    void toolDragBegan(ToolSprite* tool, eng::Vec2 location) override;
    void toolDragMoved(ToolSprite* tool, eng::Vec2 previous, eng::Vec2 current) override;
    // Always false: the strip puts the tool back itself.
    bool toolDragEnd(ToolSprite* tool, eng::Vec2 location, eng::Action* reset) override;
    // Always false, so that a tool with variants opens its detail panel.
    bool toolClicked(ToolSprite* tool) override;
    void detailClick(ToolSprite* tool, PromDetailIcon* icon) override;
    void detailDragBegan(ToolSprite* tool, PromDetailIcon* icon) override;
    void detailDragMoved(ToolSprite* tool, PromDetailIcon* icon, eng::Vec2 previous, eng::Vec2 current) override;
    bool detailDragEnd(ToolSprite* tool, PromDetailIcon* icon) override;

    // Foam along previous -> current (world points) of the dragged cleanser, or
    // rinsing the foam under current.
    void xiangboHandle(eng::Vec2 previous, eng::Vec2 current, bool rinse, ToolSprite* tool);
    // Paints (or rinses) the mask or cream along previous -> current and
    // credits `step`.
    void faceMmHandle(bool erase, eng::Vec2 previous, eng::Vec2 current, ToolSprite* tool, int step);
    // Pops (or treats) the pimples under current.
    void faceDdHandle(bool treat, eng::Vec2 previous, eng::Vec2 current, ToolSprite* tool);
    // Plucks the eyebrows under current.
    void clearFaceMz(eng::Vec2 previous, eng::Vec2 current, ToolSprite* tool);
    // The plucked hairs at a world point.
    void createMzParticle(eng::Vec2 world);
    // The sparkle that follows the brush (world point and spread).
    void createBrushEffect(eng::Vec2 point, eng::Vec2 spread);
    // One step of the painted mask's fade-out.
    void removeMmRender(float dt);
    // One step of the washable layer's fade-out.
    void fadeOutFaceLh(float dt);
    // The welcome voice.
    void playSound(float dt);

    // Read-only views for tests.
    FaceModel* model() const { return model_; }
    eng::Sprite* background() const { return background_; }
    ToolsPanel* toolsPanel() const { return toolsPanel_; }
    eng::Emitter* toolEffect() const { return toolEffect_.get(); }
    eng::Emitter* brushEffect() const { return brushEffect_; }
    eng::Vec2 lastFoamPoint() const { return lastFoamPoint_; }
    eng::SpriteBatch* foamBatch() const { return foamBatch_; }
    eng::RenderTexture* probe() const { return probe_.get(); }
    eng::Sprite* faceSquare() const { return faceSquare_.get(); }
    eng::Sprite* maskImage() const { return mask_.picture(); }
    eng::RenderTexture* maskLayer() const { return mask_.shown(); }
    eng::RenderTexture* maskStrokes() const { return mask_.strokes(); }
    int fadeStep() const { return mask_.fadeStep(); }
    bool isWashableFading() const { return washableFading_; }
    bool isLeftMzPlucked() const { return leftMzPlucked_; }
    bool isRightMzPlucked() const { return rightMzPlucked_; }
    bool maskVoicePlayed() const { return maskVoicePlayed_; }
    bool creamVoicePlayed() const { return creamVoicePlayed_; }

    // Where the strokes of a mask tool land: the finger moved by the tool's
    // own offset (w and h the dragged part's size).
    static eng::Vec2 showerOffset(eng::Size tool);

    const char* typeName() const override { return "FaceLayer"; }

private:
    void scoreKey(int key, ToolSprite* tool);
    void attachToolEffect(eng::Node* on, const char* file, eng::Vec2 at, int z);
    void removeToolEffect(bool letFinish);
    void startMaskFade();
    void dropFoam();
    bool maskBegin(int tool);

    FaceModel* model_ = nullptr;                    // child, z 1
    eng::Retained<eng::Emitter> toolEffect_;        // on the dragged tool
    eng::Emitter* brushEffect_ = nullptr;           // child, z 999
    eng::Vec2 lastFoamPoint_;
    eng::SpriteBatch* foamBatch_ = nullptr;         // child, z 5
    eng::Retained<eng::RenderTexture> probe_;
    eng::Retained<eng::Sprite> faceSquare_;
    PaintedMask mask_;                              // its shown canvas on the model, z 6
    bool washableFading_ = false;
    bool leftMzPlucked_ = false;
    bool rightMzPlucked_ = false;
    bool maskVoicePlayed_ = false;
    bool creamVoicePlayed_ = false;

    eng::Sprite* background_ = nullptr;             // child, z 0, the photo subject
    ToolsPanel* toolsPanel_ = nullptr;              // child, z 10
    bool foamFramesAdded_ = false;
};
