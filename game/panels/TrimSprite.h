#pragma once
// A free-standing sticker (head wear on the hair, appliqués on nails and
// wings). It remembers the number that chose its image and whether the player
// locked it, and writes its placement into a dictionary of strings that reads
// back into the same placement, so looks can be saved and restored.
#include "core/Value.h"
#include "scene/Sprite.h"

// Keys of the attribute dictionary (all values are strings).
extern const char* const kTrimAttriIdx;     // "trimAttri_idx"
extern const char* const kTrimAttriPos;     // "trimAttri_pos"
extern const char* const kTrimAttriFlipX;   // "trimAttri_flipX"
extern const char* const kTrimAttriRotate;  // "trimAttri_rotate"
extern const char* const kTrimAttriScale;   // "trimAttri_scale"
extern const char* const kTrimAttriIsLock;  // "trimAttri_isLock"

class TrimSprite : public eng::Sprite {
public:
    // Loads the image named by `format` filled with `index` (for example
    // "hr_flower_%d.png" and 3 give "hr_flower_3.png"); unlocked. Null when the
    // format is not a single integer conversion or the image cannot be loaded.
    static TrimSprite* create(const char* format, int index);
    bool init(const char* format, int index);

    // A new (autoreleased) dictionary of strings: index, position "{x,y}",
    // mirror, rotation in degrees, scale and lock.
    eng::Dictionary* getAttribute() const;
    // Applies position, mirror, rotation, scale and lock from a dictionary as
    // written by getAttribute. The index is not read back. A missing key keeps
    // the current value; a malformed one is logged and keeps it too.
    void setAttribute(const eng::Dictionary* attribute);

    int getIndex() const { return index_; }
    void setIndex(int index) { index_ = index; }
    bool isLocked() const { return locked_; }
    void setLocked(bool locked) { locked_ = locked; }

    const char* typeName() const override { return "TrimSprite"; }

private:
    int index_ = 0;
    bool locked_ = false;
};
