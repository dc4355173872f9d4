/*
 * Edits RGBA pixels in place and keeps nothing between calls. The flood fill works from an
 * explicit stack instead of recursion: fillColor pops a seed, fillLine paints its row to both
 * sides, and searchNewSeed scans the rows above and below the painted span and pushes one seed for
 * each open run. Pixels in a boundary colour stop the paint, and pixels already in the fill colour
 * are not seeded again.
 */
#include "model/ZKGraphics.h"

#include <algorithm>
#include <cstdlib>

#include "core/Log.h"
#include "render/Image.h"

using namespace eng;

namespace {
using Colour = ZKGraphics::Colour;

bool inside(const Image* img, int x, int y) {
    return img && x >= 0 && y >= 0 && x < img->width() && y < img->height();
}
// No range check here: callers test with inside() or keep x and y in range themselves. The size_t
// casts keep the product from overflowing int. With width 10, pixel (3, 2) is at byte (3 + 20) * 4
// = 92.
uint8_t* at(Image* img, int x, int y) { return img->data() + (size_t(x) + size_t(y) * img->width()) * 4; }
Colour read(Image* img, int x, int y) {
    const uint8_t* p = at(img, x, y);
    return Colour(p[0], p[1], p[2], p[3]);
}
void write(Image* img, int x, int y, Colour c) {
    uint8_t* p = at(img, x, y);
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}
bool sameColour(Colour a, Colour b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
}  // namespace

void ZKGraphics::setPointColor(Image* image, int x, int y, Colour c) {
    if (inside(image, x, y)) write(image, x, y, c);
}

void ZKGraphics::getPointColor(Image* image, int x, int y, Colour& out) {
    out = inside(image, x, y) ? read(image, x, y) : Colour(0, 0, 0, 0);
}

// Bytes 255, 222, 0, 255 give 0xFF00DEFF. A point outside gives 0, the same as a transparent black
// pixel.
uint32_t ZKGraphics::getImagePointColor(Image* image, int x, int y) {
    if (!inside(image, x, y)) return 0;
    const uint8_t* p = at(image, x, y);
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The tolerance covers the four differences together, not each channel: with 10, (250, 0, 0, 255)
// matches (255, 4, 0, 255) because 5 + 4 = 9. An empty list matches nothing.
bool ZKGraphics::ccc4BEqual(Colour c, const Colours& list, int tolerance) {
    for (const Colour& o : list) {
        int d = std::abs(c.r - o.r) + std::abs(c.g - o.g) + std::abs(c.b - o.b) + std::abs(c.a - o.a);
        if (d <= tolerance) return true;
    }
    return false;
}

// Truncates, and is not idempotent: 200 at alpha 128 becomes 100, and a second pass would make it
// 50.
void ZKGraphics::blendAlpha(Image* image) {
    if (!image) return;
    uint8_t* p = image->data();
    for (size_t i = 0, n = size_t(image->width()) * image->height(); i < n; ++i, p += 4) {
        unsigned a = p[3];
        for (int k = 0; k < 3; ++k) p[k] = uint8_t(p[k] * a / 255);
    }
}

// Inverse of blendAlpha only up to rounding: 200 at alpha 128 was stored as 100 and comes back as
// 199.
void ZKGraphics::unblendAlpha(Image* image) {
    if (!image) return;
    uint8_t* p = image->data();
    for (size_t i = 0, n = size_t(image->width()) * image->height(); i < n; ++i, p += 4) {
        unsigned a = p[3];
        // Alpha 0 would divide by zero, and the colour cannot be recovered from it, so the pixel
        // stays as it is.
        if (a == 0) continue;
        // c / (a / 255), truncated; clamped for input that was not premultiplied.
        for (int k = 0; k < 3; ++k) p[k] = uint8_t(std::min(255u, p[k] * 255u / a));
    }
}

int ZKGraphics::fillLine(Image* image, Vec2 p, Colour fill, const Colours& boundaries, bool leftwards,
                         int tolerance) {
    if (!image) return 0;
    const int y = int(p.y);
    if (y < 0 || y >= image->height()) return 0;
    const int step = leftwards ? -1 : 1;
    const int end = leftwards ? 0 : image->width() - 1;
    int painted = 0;
    for (int x = leftwards ? int(p.x) - 1 : int(p.x); leftwards ? x > end : x < end; x += step) {
        // Covers a start point outside the image, since read() does no range check of its own.
        if (x < 0 || x >= image->width()) break;
        if (ccc4BEqual(read(image, x, y), boundaries, tolerance)) break;
        write(image, x, y, fill);
        ++painted;
    }
    return painted;
}

void ZKGraphics::searchNewSeed(Image* image, PointStack& stack, int left, int right, int y, Colour fill,
                               const Colours& boundaries, int tolerance) {
    if (!image || y <= 0 || y >= image->height() - 1) return;
    int pending = -1;
    for (int x = left; x <= right; ++x) {
        Colour c = read(image, x, y);
        // Without the test against the fill colour, rows already painted would be seeded again and
        // again.
        bool open = !sameColour(c, fill) && !ccc4BEqual(c, boundaries, tolerance);
        if (open) {
            pending = x;
        } else if (pending >= 0) {
            // The seed is the closed pixel just after the run, which works because the leftward
            // paint starts at x - 1. For a run 3..6 closed by boundaries at 2 and 7 the seed is 7:
            // leftwards paints 6 to 3, rightwards stops at once.
            stack.push_back(Vec2(float(x), float(y)));
            pending = -1;
        }
    }
    // A run that reaches the end of the span has no closing pixel, so its last open pixel is the
    // seed and the rightward paint covers it.
    if (pending >= 0) stack.push_back(Vec2(float(pending), float(y)));
}

void ZKGraphics::fillColor(Image* image, Vec2 seed, Colour fill, const Colours& boundaries, int tolerance) {
    if (!image || image->width() <= 0 || image->height() <= 0) return;
    const int w = image->width(), h = image->height();
    PointStack stack;
    stack.push_back(Vec2(float(std::clamp(int(seed.x), 0, w - 1)), float(std::clamp(int(seed.y), 0, h - 1))));
    // Each seed stands for a run of open pixels that its pop paints, so the fill
    // ends; the bound is only a guard so that no picture can ever hang the game.
    const size_t maxPops = size_t(w) * h * 4 + 16;
    size_t pops = 0;
    while (!stack.empty()) {
        if (++pops > maxPops) {
            log::tagged(log::Level::Warn, "ZKGraphics", "flood fill stopped after %zu steps", maxPops);
            break;
        }
        Vec2 p = stack.back();
        stack.pop_back();
        const int x = int(p.x), y = int(p.y);
        int L = fillLine(image, p, fill, boundaries, true, tolerance);
        int R = fillLine(image, p, fill, boundaries, false, tolerance);
        // In a row of width 10 without boundaries, a seed at x = 4 gives L = 3 (3, 2, 1) and R = 5
        // (4 to 8), so the span is 1..8. When nothing was painted, right is x - 1, less than left,
        // and the scans find nothing.
        int left = std::max(0, x - L);
        int right = std::min(x + R - 1, w - 1);
        searchNewSeed(image, stack, left, right, y - 1, fill, boundaries, tolerance);
        searchNewSeed(image, stack, left, right, y + 1, fill, boundaries, tolerance);
    }
}

void ZKGraphics::fillColor(Image* image, Vec2 seed, Colour fill, Colour boundary, int tolerance) {
    fillColor(image, seed, fill, Colours{boundary}, tolerance);
}
