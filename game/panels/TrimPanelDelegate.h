#pragma once
// What the owner of a sticker panel (hairdo, nails, wing design) answers: when
// the panel should ignore touches, which sticker lies under a touch, whether a
// sticker is still within its allowed area, the icon that shows a sticker in
// the banner, and how a sticker is deleted. The banner's coming and going and
// every change of a sticker are reported back.
#include "core/Types.h"
#include "core/Value.h"
#include "scene/Sprite.h"

class TrimSprite;

class TrimPanelDelegate {
public:
    virtual ~TrimPanelDelegate() = default;

    // True: the panel leaves touches alone for now.
    virtual bool isNeglect() = 0;
    // The banner is coming in (true) or going out (false).
    virtual void dispalyChange(bool shown) = 0;
    // The sticker under a world point, or null.
    virtual TrimSprite* getTrimSpriteByTouchPos(eng::Vec2 point) = 0;
    // The sticker lies within its allowed area.
    virtual bool isInTargetWhenMove(TrimSprite* sprite) = 0;
    // A sprite whose display frame shows the sticker in the banner (null: none).
    virtual eng::Sprite* getIcon(TrimSprite* sprite) = 0;
    // Deletes the sticker and answers the owner's remaining stickers.
    virtual eng::Array* deleteCurrentAndTrimSpriteArray(TrimSprite* sprite) = 0;
    // A sticker was moved, mirrored, turned, scaled, locked or deleted.
    virtual void trimSpriteModify() {}
};
