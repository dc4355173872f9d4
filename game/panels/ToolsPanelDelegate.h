#pragma once
// What the tools strip reports to its activity. Every operation does nothing
// by default; the ones returning bool answer whether the activity handled it.
#include "core/Types.h"

namespace eng {
class Action;
}
class ToolSprite;
class PromDetailIcon;

class ToolsPanelDelegate {
public:
    virtual ~ToolsPanelDelegate() = default;

    virtual void turnPage(int page, int pageCount) { (void)page; (void)pageCount; }
    virtual void toolDragBegan(ToolSprite* tool, eng::Vec2 location) { (void)tool; (void)location; }
    virtual void toolDragMoved(ToolSprite* tool, eng::Vec2 previous, eng::Vec2 current) {
        (void)tool; (void)previous; (void)current;
    }
    // `reset` puts the tool back; an activity that answers true runs it itself.
    virtual bool toolDragEnd(ToolSprite* tool, eng::Vec2 location, eng::Action* reset) {
        (void)tool; (void)location; (void)reset;
        return false;
    }
    virtual void toolDragedReset(ToolSprite* tool) { (void)tool; }
    virtual void brushBegan(eng::Vec2 location) { (void)location; }
    virtual void brushMoved(eng::Vec2 previous, eng::Vec2 current) { (void)previous; (void)current; }
    virtual void brushEnd(eng::Vec2 previous, eng::Vec2 current) { (void)previous; (void)current; }
    // True: the activity used the tap, no detail panel opens.
    virtual bool toolClicked(ToolSprite* tool) {
        (void)tool;
        return false;
    }
    virtual void detailClick(ToolSprite* tool, PromDetailIcon* icon) { (void)tool; (void)icon; }
    virtual void detailDragBegan(ToolSprite* tool, PromDetailIcon* icon) { (void)tool; (void)icon; }
    virtual void detailDragMoved(ToolSprite* tool, PromDetailIcon* icon, eng::Vec2 previous, eng::Vec2 current) {
        (void)tool; (void)icon; (void)previous; (void)current;
    }
    virtual bool detailDragEnd(ToolSprite* tool, PromDetailIcon* icon) {
        (void)tool; (void)icon;
        return false;
    }
};
