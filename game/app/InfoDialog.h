#pragma once
// The small dialog behind the home screen's information button: like us,
// contact us and rate us (host-service hooks) and a close button. Black at
// opacity 180 over the whole screen, it opens from scale 1.1 to 1.0 in 0.2 s,
// closes back to 1.1 before removing itself, and swallows every touch at
// priority -138. Its menu sits at the same priority and registers after the
// dialog (it enters the stage later), so the buttons are offered a touch
// before the dialog's catch-all handler.
#include "scene/ColorLayer.h"

namespace eng {
class MenuItem;
class Menu;
}  // namespace eng

class InfoDialog : public eng::ColorLayer {
public:
    static constexpr int kTouchPriority = -138;
    static constexpr float kBackgroundScale = 1.3f;

    static InfoDialog* create();
    bool init() override;
    ~InfoDialog() override;

    void callBackForLikeus(eng::MenuItem* button);
    void callBackForContactus(eng::MenuItem* button);
    void callBackForRateus(eng::MenuItem* button);
    void callBackForCloseBtn(eng::MenuItem* button);
    void hidden();

    void onBackKey() override;
    bool onTouchDown(eng::Touch*) override { return true; }

    eng::Menu* menu() const { return menu_; }

    const char* typeName() const override { return "InfoDialog"; }

private:
    eng::Menu* menu_ = nullptr;  // child of the background, not owned
};
