#pragma once
// The opening screen: the developer's logo with the health-gaming notice for
// 3.0 s, then a 1.0 s white fade to the home screen.
#include "app/Notices.h"
#include "scene/Layer.h"

namespace eng {
class Scene;
}

class LogoScene : public eng::Layer {
public:
    static constexpr float kShowSeconds = 3.0f;
    static constexpr float kFadeSeconds = 1.0f;

    static LogoScene* create();
    // A new scene holding one initialised logo screen (null when it cannot be made).
    static eng::Scene* scene();
    bool init() override;

    // Adds the six-line notice, white, 100 units above the visible bottom.
    void showBanbenInfo();
    // Replaces the running scene with the home screen through the white fade.
    void showStartScene(float dt = 0);

    const char* typeName() const override { return "LogoScene"; }
};
