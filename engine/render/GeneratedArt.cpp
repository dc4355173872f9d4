/*
 * Computes a disc, a heart and a gradient pixel by pixel into a new Image, with colours already
 * multiplied by alpha, then marks it premultiplied and passes it to the texture cache under the
 * caller's key.
 */
#include "render/GeneratedArt.h"

#include <algorithm>
#include <cmath>

#include "render/Image.h"
#include "render/TextureCache.h"

namespace eng::art {
namespace {
uint8_t mul(uint8_t c, float a) { return uint8_t(std::lround(c * a)); }
}  // namespace

Texture* disc(int size, Color3B c, const char* key) {
    Image* img = Image::create(size, size);
    float r = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
            // Alpha stays 1 out to 65% of the radius, then falls in a straight line to 0 at the
            // rim; at d = 0.825 it is about 0.5.
            float a = std::clamp((1.0f - d) / 0.35f, 0.0f, 1.0f);
            img->setPixel(x, y, Color4B(mul(c.r, a), mul(c.g, a), mul(c.b, a), mul(255, a)));
        }
    img->setPremultiplied(true);
    return TextureCache::instance().add(img, key);
}

Texture* heartMask(int size, const char* key) {
    Image* img = Image::create(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The classic implicit heart, (x² + y² − 1)³ − x² y³ ≤ 0, y up.
            float u = (x + 0.5f) / size * 2.6f - 1.3f;
            // Image rows run downwards but the formula's axis points up, so v falls from about 1.4
            // in the top row to about -1.2 in the bottom one.
            float v = 1.4f - (y + 0.5f) / size * 2.6f;
            float f = std::pow(u * u + v * v - 1, 3.0f) - u * u * v * v * v;
            uint8_t a = f <= 0 ? 255 : 0;
            img->setPixel(x, y, Color4B(a, a, a, a));
        }
    img->setPremultiplied(true);
    return TextureCache::instance().add(img, key);
}

Texture* card(int w, int h, Color3B top, Color3B bottom, const char* key) {
    Image* img = Image::create(w, h);
    for (int y = 0; y < h; ++y) {
        // The max keeps a one-row card from dividing by zero; its single row gets the top colour.
        float t = float(y) / std::max(1, h - 1);
        Color4B c(uint8_t(top.r + (bottom.r - top.r) * t), uint8_t(top.g + (bottom.g - top.g) * t),
                  uint8_t(top.b + (bottom.b - top.b) * t), 255);
        for (int x = 0; x < w; ++x) img->setPixel(x, y, c);
    }
    img->setPremultiplied(true);
    return TextureCache::instance().add(img, key);
}

}  // namespace eng::art
