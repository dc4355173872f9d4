#pragma once
// The spa, activity 0. The princess sits in a bath; the tools strip offers, by
// nest index: 0-2 candle sets, 3 rose petals, 4-6 bath water colours, 7-9
// shampoos that lather foam onto her hair, 10 a shower that rinses the foam,
// 11 conditioner painted onto the hair, 12 a shower that rinses it, 13 a dryer,
// 14 the styling tool and 15 the way on to the next activity. On every page of
// the strip but the last she is shown smaller and cut off at the water line;
// on the last page she is shown whole, in the spa robe, with her hair back on
// her head.
#include "activities/MiniGameBase.h"
#include "activities/SpaModel.h"
#include "core/Retained.h"
#include "core/Types.h"
#include "model/PaintedMask.h"
#include "panels/ToolsPanelDelegate.h"

namespace eng {
class Action;
class Armature;
class ClippingNode;
class Emitter;
class Node;
class RenderTexture;
class Sprite;
class SpriteBatch;
}  // namespace eng
class MainMenu;
class ToolsPanel;
class ToolSprite;

class SpaLayer : public MiniGameBase, public ToolsPanelDelegate, public SpaModelDelegate {
public:
    // Steps that complete the spa.
    static constexpr int kTotalSteps = 6;
    // Nest indexes of the tools.
    enum Tool {
        kCandle0 = 0, kCandle1 = 1, kCandle2 = 2, kPetals = 3, kWater0 = 4, kWater2 = 6,
        kShampoo0 = 7, kShampoo2 = 9, kShowerFoam = 10, kConditioner = 11, kShowerConditioner = 12,
        kDryer = 13, kStyler = 14, kNext = 15,
    };
    // Z-orders on the background.
    static constexpr int kClipZ = 30;
    static constexpr int kWaterMaskFrontZ = 40;
    static constexpr int kWaterMaskBackZ = 20;
    static constexpr int kWaterZ = 10;
    static constexpr int kPetalsZ = 15;
    static constexpr int kFoamZ = 95;
    static constexpr int kBubblesZ = 100;
    static constexpr int kHotAirZ = 110;
    // The water line of the bath view: the model shows only above it.
    static constexpr float kWaterLine = 350;
    // The candle flame's tag on its candle.
    static constexpr int kFlameTag = 66;
    // Foam is placed at most every kFoamSpacing units, over hair of alpha above kOpaqueAlpha.
    static constexpr float kFoamSpacing = 40;
    static constexpr int kOpaqueAlpha = 50;
    static constexpr int kFoamCapacity = 29;
    // Moves of the dryer over the hair that dry it (more than this many).
    static constexpr int kDryerMoves = 30;
    static constexpr int kFadeCalls = PaintedMask::kFadeCalls;
    static constexpr float kFadeInterval = PaintedMask::kFadeInterval;

    SpaLayer();
    ~SpaLayer() override;

    bool init() override;
    void onMainMenuCreated(MainMenu* menu, MiniGameIdxType idx) override;

    // ToolsPanelDelegate
    void turnPage(int page, int pageCount) override;
    void toolDragBegan(ToolSprite* tool, eng::Vec2 location) override;
    void toolDragMoved(ToolSprite* tool, eng::Vec2 previous, eng::Vec2 current) override;
    // Always false: the strip puts the tool back itself.
    bool toolDragEnd(ToolSprite* tool, eng::Vec2 location, eng::Action* reset) override;
    void toolDragedReset(ToolSprite* tool) override;
    // Always true: no spa tool opens a detail panel.
    bool toolClicked(ToolSprite* tool) override;
    // SpaModelDelegate: the bath view (water line and the water in front of her).
    void notLastPageHander() override;

    // Foam: adds foam along previous -> current over the hair, or rinses the
    // foam under current (points in world coordinates).
    void xiangboHandle(eng::Vec2 previous, eng::Vec2 current, bool rinse, int variant);
    // Conditioner: paints (or erases) the conditioner along previous -> current.
    void hufasuHandle(bool erase, eng::Vec2 previous, eng::Vec2 current);
    // One step of the conditioner's fade-out after a page turn.
    void fadeOutHufasu(float dt);
    void candleFireHandle(eng::Sprite* candle, bool light);
    // The clipping stencil that shows the model only above y.
    void creatStencil(float y);
    // The spa's welcome voice.
    void playSound(float dt);

    // Candle tags of a set: base, base + 1, base + 2.
    static int candleTagBase(int tool) { return 700 + 100 * tool; }

    // Read-only views for tests.
    SpaModel* model() const { return model_; }
    eng::Sprite* background() const { return background_; }
    eng::ClippingNode* clipper() const { return clipper_; }
    eng::Sprite* water() const { return water_; }
    eng::Sprite* waterMask() const { return waterMask_; }
    eng::Armature* petals() const { return petals_; }
    eng::Vec2 lastFoamPoint() const { return lastFoamPoint_; }
    eng::SpriteBatch* foamBatch() const { return foamBatch_; }
    eng::RenderTexture* probe() const { return probe_.get(); }
    eng::Sprite* conditioner() const { return conditioner_.picture(); }
    eng::RenderTexture* conditionerLayer() const { return conditioner_.shown(); }
    eng::RenderTexture* conditionerMask() const { return conditioner_.strokes(); }
    int fadeStep() const { return conditioner_.fadeStep(); }
    int dryerCount() const { return dryerCount_; }
    eng::Emitter* toolEffect() const { return toolEffect_.get(); }
    bool waterSoundPlayed() const { return waterSoundPlayed_; }
    bool foamSoundPlayed() const { return foamSoundPlayed_; }
    ToolsPanel* toolsPanel() const { return toolsPanel_; }
    eng::Sprite* candle(int tag) const;

    const char* typeName() const override { return "SpaLayer"; }

private:
    void candleSetHandle(ToolSprite* tool);
    void petalsHandle(ToolSprite* tool);
    void waterHandle(ToolSprite* tool);
    void removeToolEffect();
    void attachToolEffect(ToolSprite* tool, const char* file, eng::Vec2 at);
    void scoreTool(ToolSprite* tool);
    // The node the spa hair hangs on (the background in bath view, the model dressed).
    eng::Node* hairParent() const;

    SpaModel* model_ = nullptr;                 // in the clipping node
    eng::ClippingNode* clipper_ = nullptr;      // on the background, z 30
    eng::Sprite* water_ = nullptr;              // on the background, z 10
    eng::Sprite* waterMask_ = nullptr;          // on the background, z 40 or 20
    eng::Armature* petals_ = nullptr;           // on the background, z 15
    eng::Vec2 lastFoamPoint_;
    eng::SpriteBatch* foamBatch_ = nullptr;     // on the background, z 95
    eng::Retained<eng::RenderTexture> probe_;
    PaintedMask conditioner_;                   // its shown canvas on the spa hair, z 1
    int dryerCount_ = 0;
    eng::Retained<eng::Emitter> toolEffect_;    // on the dragged tool
    bool waterSoundPlayed_ = false;
    bool foamSoundPlayed_ = false;

    eng::Sprite* background_ = nullptr;         // child, z 0, the photo subject
    ToolsPanel* toolsPanel_ = nullptr;          // child, z 10
    bool petalFileAdded_ = false;
    bool foamFramesAdded_ = false;
};
