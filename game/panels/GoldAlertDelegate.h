#pragma once
// What the gold alert tells its owner once the player has decided. The index is
// -1 for a tool, the variant's index for a variant.
class ToolSprite;

class GoldAlertDelegate {
public:
    virtual ~GoldAlertDelegate() = default;
    // The price has been taken from the gold: the owner unlocks the item.
    virtual void callBought(int index, ToolSprite* tool) = 0;
    virtual void callCancel(int index, ToolSprite* tool) { (void)index; (void)tool; }
};
