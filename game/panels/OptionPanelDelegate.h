#pragma once
// What the option panel of dress-up reports to its owner (the dress-up layer):
// a tap on a variant of the open category and the pull of a variant out of the
// list onto the princess.
#include "core/Types.h"

class ToolSprite;
class PromDetailIcon;

class OptionPanelDelegate {
public:
    virtual ~OptionPanelDelegate() = default;

    virtual void opDetailClick(ToolSprite* tool, PromDetailIcon* icon) { (void)tool; (void)icon; }
    virtual void opDetailDragBegan(ToolSprite* tool, PromDetailIcon* icon) { (void)tool; (void)icon; }
    virtual void opDetailDragMoved(ToolSprite* tool, PromDetailIcon* icon, eng::Vec2 previous, eng::Vec2 current) {
        (void)tool; (void)icon; (void)previous; (void)current;
    }
    // True when the owner used the dropped variant.
    virtual bool opDetailDragEnd(ToolSprite* tool, PromDetailIcon* icon) {
        (void)tool; (void)icon;
        return false;
    }
};
