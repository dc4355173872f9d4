#pragma once
// Sprite-frame atlases: an XML property list naming a texture and the frames
// cut from it.
//
//   "texture": image file (found through Files, else beside the atlas)
//   "frames":  name → { "rect": "{x,y,w,h}"  top-left corner in texture pixels, y down
//                       "rotated": bool       stored turned 90° clockwise (h × w texels)
//                       "trimOffset": "{x,y}" trimmed centre minus untrimmed centre, y up
//                       "untrimmedSize": "{w,h}" }
//
// loadAtlas registers every good frame in the frame cache with the atlas as
// origin, so FrameCache::removeFramesOf(plist) drops exactly those frames. A
// frame with an unreadable rectangle or one outside the texture is skipped
// (log); a missing texture registers nothing.
#include <string>
#include <vector>

#include "core/Types.h"

namespace eng {

class Dictionary;

struct AtlasFrameInfo {
    std::string name;
    Rect rect;
    bool rotated = false;
    Vec2 trimOffset;
    Size untrimmedSize;
};

struct AtlasInfo {
    std::string texture;
    std::vector<AtlasFrameInfo> frames;
};

// Reads the atlas keys of a parsed property list (no file or GL access). False
// (one log line naming `name`) when the texture or the frame table is missing;
// unreadable frames are skipped with a log line each.
bool readAtlas(const Dictionary& root, const std::string& name, AtlasInfo& out);

// Loads an atlas into the frame cache (what FrameCache::addFile does). False
// and a log line when the file cannot be read or parsed or its texture cannot
// be loaded; then no frame is registered.
bool loadAtlas(const std::string& plist);

// "{a,b,…}" (braces optional, spaces allowed) into exactly `count` finite numbers.
bool parseNumberTuple(const std::string& text, float* out, int count);

// A file named inside a data file: through Files (search folders), then in the
// folder of the data file itself. "" when neither exists (no log).
std::string findAssetBeside(const std::string& name, const std::string& dataFile);

}  // namespace eng
