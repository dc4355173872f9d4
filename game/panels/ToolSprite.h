#pragma once
// A tool of the tools strip: its icon, an optional drag part ("_zi.png") that
// moves when the tool is used and an optional shadow ("_sh.png") under it, the
// flags read from the strip's configuration (draggable, brushable), the detail
// description of its variants, its running number in the strip (nest index)
// and its gold lock.
#include <string>

#include "core/Retained.h"
#include "core/Types.h"
#include "core/Value.h"
#include "platform/TextFormat.h"  // fillConfigFormat, for the strip's configured key formats
#include "scene/Sprite.h"

// Lock flag of a tool or variant: 0 free, 3 priced in gold and not yet bought.
// The same alias as the activity frame's, so both headers may be included.
typedef int ToolLockedFlag;
enum : ToolLockedFlag { ToolLockedFlag_Free = 0, ToolLockedFlag_Gold = 3 };

// How the tools of a strip are locked: 2 gold, anything else none.
typedef int ToolLockType;
enum : ToolLockType { ToolLockType_None = 0, ToolLockType_Gold = 2 };

class ToolSprite : public eng::Sprite {
public:
    // Badge of the gold lock on the tool.
    static constexpr int kBadgeTag = 8;
    static constexpr int kBadgeZ = 8;
    static constexpr int kDragPartZ = 5;
    // A raised tool (with a shadow) sits this much above its home position.
    static constexpr float kRaise = 20;

    // Null when the icon (base name + ".png") cannot be loaded.
    static ToolSprite* create(const std::string& baseName, eng::Vec2 position, eng::Vec2 childPos);

    // --- virtual operations, in this order --------------------------------
    virtual bool initWithFileName(const std::string& baseName, eng::Vec2 position, eng::Vec2 childPos);
    virtual eng::Dictionary* getDetailInfo() const { return detailInfo_.get(); }
    virtual void setDetailInfo(eng::Dictionary* info) { detailInfo_ = info; }

    // The node that moves, turns and rises: the drag part, else the tool itself.
    eng::Node* dragTraget();
    // Places the drag target at a world point.
    void dragTargetMove(eng::Vec2 world);
    // Where a selected tool rests: raised by kRaise when it has a shadow.
    eng::Vec2 getSeledOrginPos() const;

    void touchEffect(bool pressed);
    void changeShadowStatus(bool visible);
    void showShadow();
    void setSelStatus(bool selected);
    void switchSeled();
    bool isSelected() const { return selected_; }
    // Called when a selected tool starts to wobble; it plays nothing.
    void playRockSound() {}

    // --- gold lock ---------------------------------------------------------------
    void lockSettingByType(ToolLockType type, const std::string& key, int nestIdx, int goldPrice);
    void initGoldLock();
    void removeGoldLock();
    // 0 when bought (the preference under the lock key is true), else the price.
    int getGoldFlg() const;
    ToolLockedFlag getLockFlg() const;
    // 3 for a tool with a configured price, bought or not.
    ToolLockedFlag getOriginLockFlg() const;

    // --- fields ------------------------------------------------------------------
    bool isDragAble() const { return dragAble_; }
    void setDragAble(bool b) { dragAble_ = b; }
    bool isBrushAble() const { return brushAble_; }
    void setBrushAble(bool b) { brushAble_ = b; }
    ToolLockType getLockType() const { return lockType_; }
    const std::string& getlockNestKey() const { return lockKey_; }
    int getNestIdx() const { return nestIdx_; }
    int getGoldPrice() const { return goldPrice_; }
    const std::string& baseName() const { return baseName_; }
    eng::Sprite* dragPart() const { return dragPart_; }
    eng::Sprite* shadow() const { return shadow_; }
    eng::Sprite* lockBadge() const { return lockBadge_; }
    eng::Vec2 homePosition() const { return homePosition_; }

    const char* typeName() const override { return "ToolSprite"; }

private:
    bool dragAble_ = false;
    bool brushAble_ = false;
    eng::Retained<eng::Dictionary> detailInfo_;
    ToolLockType lockType_ = ToolLockType_None;
    std::string lockKey_;
    int nestIdx_ = -1;
    int goldPrice_ = 0;
    bool selected_ = false;
    eng::Sprite* dragPart_ = nullptr;   // child, z 5
    eng::Sprite* shadow_ = nullptr;     // child of the drag target, z -1
    eng::Vec2 homePosition_;
    eng::Sprite* lockBadge_ = nullptr;  // child, z 8, tag 8
    std::string baseName_;
};
