#pragma once
// What the detail panel reports to its owner (the tools strip or the option
// panel): a tap on a variant and the pull of a variant out of the list.
#include "core/Types.h"

class ToolSprite;
class PromDetailIcon;

class PropDetailPanleDelegate {
public:
    virtual ~PropDetailPanleDelegate() = default;

    virtual void pdpClick(ToolSprite* tool, PromDetailIcon* icon) { (void)tool; (void)icon; }
    virtual void pdpDragStart(ToolSprite* tool, PromDetailIcon* icon) { (void)tool; (void)icon; }
    virtual void pdpDraging(ToolSprite* tool, PromDetailIcon* icon, eng::Vec2 previous, eng::Vec2 current) {
        (void)tool; (void)icon; (void)previous; (void)current;
    }
    // True when the owner used the dropped variant.
    virtual bool pdpDragEnd(ToolSprite* tool, PromDetailIcon* icon) {
        (void)tool; (void)icon;
        return false;
    }
};
