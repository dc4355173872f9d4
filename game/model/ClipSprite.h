#pragma once
// Shows one of a numbered set of mask pictures with the multiplying blend.
#include <string>

#include "scene/Sprite.h"

class ClipSprite : public eng::Sprite {
public:
    static ClipSprite* create();
    // Loads the picture `pattern` names for `index` (the pattern's one %d or %i)
    // when the index changes; the same index again does nothing.
    void refreshTexture(const char* pattern, int index);
    int getCurrentIdx() const { return index_; }

    // The file name for an index: the first %d / %i of the pattern replaced.
    static std::string fileFor(const std::string& pattern, int index);

    const char* typeName() const override { return "ClipSprite"; }

private:
    int index_ = -1;
};
