#pragma once
// Pixel access on decoded images (RGBA, rows top-down, pixel (x, y) at byte
// (x + y × width) × 4): point colours, premultiplying and a scan-line flood fill.
#include <cstdint>
#include <vector>

#include "core/Types.h"

namespace eng {
class Image;
}

class ZKGraphics {
public:
    using Colour = eng::Color4B;
    using Colours = std::vector<eng::Color4B>;
    using PointStack = std::vector<eng::Vec2>;

    // Points outside the image are ignored (set) or read as transparent black (get).
    static void setPointColor(eng::Image* image, int x, int y, Colour c);
    static void getPointColor(eng::Image* image, int x, int y, Colour& out);
    static void setImagePointColor(eng::Image* image, int x, int y, Colour c) { setPointColor(image, x, y, c); }
    static void getImagePointColor(eng::Image* image, int x, int y, Colour& out) { getPointColor(image, x, y, out); }
    // The pixel's four bytes as one value, red in the lowest byte (memory order).
    static uint32_t getImagePointColor(eng::Image* image, int x, int y);

    // True when some colour of the list is within `tolerance` of c
    // (|Δr| + |Δg| + |Δb| + |Δa|).
    static bool ccc4BEqual(Colour c, const Colours& list, int tolerance);

    static void blendAlpha(eng::Image* image);
    static void unblendAlpha(eng::Image* image);

    static void fillColor(eng::Image* image, eng::Vec2 seed, Colour fill, const Colours& boundaries, int tolerance);
    static void fillColor(eng::Image* image, eng::Vec2 seed, Colour fill, Colour boundary, int tolerance);
    // Paints from p leftwards (from x − 1) or rightwards (from x) up to, not
    // including, a boundary pixel or the image's end column; answers the count.
    static int fillLine(eng::Image* image, eng::Vec2 p, Colour fill, const Colours& boundaries, bool leftwards,
                        int tolerance);
    static void searchNewSeed(eng::Image* image, PointStack& stack, int left, int right, int y, Colour fill,
                              const Colours& boundaries, int tolerance);
};
