#pragma once
// Stands in for the princess's room until that screen exists: a plain layer
// that names the princess chosen on the selection screen (the data centre's
// entered princess) and shows her index. Handed to the loading curtain
// constructed only; the curtain calls init.
#include "scene/Layer.h"

namespace eng {
class TextLabel;
}

class HubPlaceholder : public eng::Layer {
public:
    static constexpr int kIndexLabelTag = 4201;

    // The activity index just played (-1: none), kept for the room that replaces it.
    explicit HubPlaceholder(int miniGameIdx = -1) : miniGameIdx_(miniGameIdx) {}
    bool init() override;

    // The princess shown (-1 when none was chosen).
    int princessIndex() const { return princessIndex_; }
    int miniGameIdx() const { return miniGameIdx_; }
    eng::TextLabel* indexLabel() const { return indexLabel_; }

    const char* typeName() const override { return "HubPlaceholder"; }

private:
    int miniGameIdx_ = -1;
    int princessIndex_ = -1;
    eng::TextLabel* indexLabel_ = nullptr;  // child of the layer
};
