#pragma once
// Scene transitions: a scene handed to Director::switchTo that runs over the
// outgoing scene and hands over to the incoming one.
//
// The incoming scene enters when the transition starts (its actions and timers
// count from then); the outgoing scene keeps running underneath and exits (with
// clean-up) when the transition ends. While a transition runs the director
// ignores touches and the Back and Menu keys.
#include "core/Retained.h"
#include "core/Types.h"
#include "scene/ColorLayer.h"
#include "scene/Scene.h"

namespace eng {

class Transition : public Scene {
public:
    // First half: the outgoing scene under the colour rising from transparent to
    // opaque; second half: the incoming scene under the colour falling back. At
    // the midpoint the screen is the plain colour. Null (log) without a scene.
    static Transition* fade(float duration, Scene* scene, Color3B colour = Color3B::black());
    bool init() override { return false; }
    bool initFade(float duration, Scene* scene, Color3B colour);

    Scene* incoming() const { return incoming_.get(); }
    Scene* outgoing() const { return outgoing_.get(); }
    float duration() const { return duration_; }
    double elapsed() const { return elapsed_; }
    bool isFinished() const { return finished_; }
    // The colour's opacity now, 0…1.
    float coverage() const;

    // Director only: the scene being replaced (kept running until the end) and
    // the hand-over of the incoming scene, which the director adopts as entered.
    void takeOutgoing(Scene* scene) { outgoing_ = scene; }
    void releaseIncoming() { incoming_.reset(); }

    void onEnter() override;
    void onEnterDone() override;
    void onExit() override;
    void cleanup() override;
    void update(float dt) override;
    void visit(const Affine& parentTransform) override;
    const char* typeName() const override { return "Transition"; }

private:
    Retained<Scene> incoming_;
    Retained<Scene> outgoing_;
    Retained<ColorLayer> cover_;
    float duration_ = 0;
    double elapsed_ = 0;
    bool finished_ = false;
};

}  // namespace eng
