#pragma once
// A variant icon of the detail panel: the sprite with the variant's index, its
// colour (colour lists), its lock flag and its gold price.
#include <string>

#include "core/Types.h"
#include "panels/ToolSprite.h"
#include "scene/Sprite.h"

class PromDetailIcon : public eng::Sprite {
public:
    // Null when the image cannot be loaded.
    static PromDetailIcon* create(const std::string& file);

    // --- virtual operations, in this order --------------------------------
    virtual ToolLockedFlag getPromLockFlg() const { return lockFlg_; }
    virtual void setPromLockFlg(ToolLockedFlag f) { lockFlg_ = f; }
    virtual ToolLockedFlag getOriginPromLockFlg() const { return originLockFlg_; }
    virtual void setOriginPromLockFlg(ToolLockedFlag f) { originLockFlg_ = f; }
    virtual int getPromIdx() const { return index_; }
    virtual void setPromIdx(int i) { index_ = i; }
    virtual eng::Color3B getPromColor() const { return colour_; }
    virtual void setPromColor(eng::Color3B c) { colour_ = c; }
    virtual int getPromNGolds() const { return golds_; }
    virtual void setPromNGolds(int g) { golds_ = g; }

    const char* typeName() const override { return "PromDetailIcon"; }

private:
    ToolLockedFlag lockFlg_ = ToolLockedFlag_Free;
    ToolLockedFlag originLockFlg_ = ToolLockedFlag_Free;
    int index_ = -1;
    eng::Color3B colour_{255, 0, 0};
    int golds_ = 0;
};
