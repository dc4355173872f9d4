#pragma once
// The loading curtain through which every screen change after the logo runs.
//
// Protocol: create() the loading layer, construct the next screen with its
// constructor only (no init, no autorelease), then hand both over with
// setCurrentAndNextLayer(thisScreen, next, showBanner). The loading layer takes
// over the reference the construction produced; the caller must not touch the
// next layer again.
//
// Timeline from the moment the loading layer enters the stage: the curtain
// slides down in 0.25 s, then the old screen is removed (0.25 s), unused
// textures are dropped (0.35 s), the next screen is initialised and added
// (1.55 s) while the curtain slides up, and the loading layer leaves (1.90 s).
// Every touch is swallowed at priority -696 meanwhile; the Back key of the old
// screen is off from the hand-over and that of the next screen on at the end.
#include "core/Retained.h"
#include "scene/Layer.h"

namespace eng {
class Sprite;
class Armature;
}  // namespace eng

class LoadingLayer : public eng::Layer {
public:
    static constexpr int kZOrder = 568;
    static constexpr int kTouchPriority = -696;

    static LoadingLayer* create();
    LoadingLayer();
    ~LoadingLayer() override;
    bool init() override;

    // Starts the hand-over. Refused (false, the next layer released) when a
    // loading layer is already running, when this loading layer was already
    // handed a pair, or when `current` has no parent.
    bool setCurrentAndNextLayer(eng::Layer* current, eng::Layer* next, bool showBanner);

    // True while any loading layer is between its hand-over and its removal.
    static bool isRunningTransition();

    // A screen's way out through a new loading layer, with the checks every
    // screen makes: nothing (false) while `leaving` is already set, when the
    // loading layer cannot be made (an error under `tag`: "staying in
    // `place`") or when the hand-over is refused (a warning); `next`, a
    // constructed layer, is given up in every case. True, with `leaving` set,
    // when the change runs.
    static bool leave(eng::Layer* current, eng::Layer* next, bool showBanner, bool& leaving, const char* tag,
                      const char* place);

    bool onTouchDown(eng::Touch*) override { return true; }

    eng::Sprite* curtain() const { return curtain_; }
    eng::Armature* armature() const { return armature_; }
    eng::Layer* nextLayer() const { return next_.get(); }
    bool showsBanner() const { return showBanner_; }

    const char* typeName() const override { return "LoadingLayer"; }

private:
    void removeCurrentLayer();
    void releaseCurrentLayer(float dt);
    void gotoNextLayer(float dt);
    void removeLoadingLayer();

    eng::Sprite* curtain_ = nullptr;      // child of this layer
    eng::Armature* armature_ = nullptr;   // child of the curtain (null when the file is missing)
    eng::Retained<eng::Layer> current_;   // kept alive until removed from its parent
    eng::Retained<eng::Layer> next_;      // the constructed, not yet initialised screen
    bool showBanner_ = false;
    bool handedOver_ = false;
    bool armatureRegistered_ = false;
};
