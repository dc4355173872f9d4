#pragma once
// The activity frame on its own, for the frame's tests: the frame (corner
// menu, gauge, Back key, photo) over a plain background that names the
// activity. It completes after one step, which it never credits by itself.
#include "activities/MiniGameBase.h"

namespace eng {
class ColorLayer;
class TextLabel;
}  // namespace eng

class ActivityPlaceholder : public MiniGameBase {
public:
    // The activity's name as shown (Chinese on a Chinese device); "" for other indexes.
    static const char* activityName(MiniGameIdxType idx, bool chinese);

    bool init() override;

    eng::ColorLayer* background() const { return background_; }
    eng::TextLabel* nameLabel() const { return nameLabel_; }

    const char* typeName() const override { return "ActivityPlaceholder"; }

private:
    eng::ColorLayer* background_ = nullptr;  // child, the photo subject
    eng::TextLabel* nameLabel_ = nullptr;    // child of the background
};
