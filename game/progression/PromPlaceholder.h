#pragma once
// Stands in for the prom ball until that screen exists: a plain layer with the
// text "Prom ball". Its Back key leads back to the hub through the loading
// curtain. Handed to the curtain constructed only; the curtain calls init.
#include "scene/Layer.h"

namespace eng {
class TextLabel;
}

class PromPlaceholder : public eng::Layer {
public:
    static constexpr const char* kTitle = "Prom ball";

    bool init() override;
    void onBackKey() override;

    eng::TextLabel* titleLabel() const { return title_; }
    bool isLeaving() const { return leaving_; }

    const char* typeName() const override { return "PromPlaceholder"; }

private:
    eng::TextLabel* title_ = nullptr;  // child
    bool leaving_ = false;
};
