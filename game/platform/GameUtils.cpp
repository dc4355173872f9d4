/*
 * Helpers for splitting text, drawing random numbers and points, judging drags, testing touches by
 * pixel and loading pictures. They hold no state of their own, but the pixel test draws into the
 * caller's probe and moves the node for a moment.
 */
#include "platform/GameUtils.h"

#include "core/Application.h"
#include "core/Log.h"
#include "core/Random.h"
#include "render/Image.h"
#include "scene/Node.h"
#include "scene/RenderTexture.h"
#include "scene/Sprite.h"

void strSplit(const std::string& text, const std::string& separator, std::vector<std::string>& out) {
    // find would match an empty separator at every start without advancing, and the loop would
    // never end.
    if (separator.empty()) {
        out.push_back(text);
        return;
    }
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        out.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    // Always adds the rest, so "a|b|" with "|" ends with substr(4), an empty piece.
    out.push_back(text.substr(start));
}

int GET_INT_RANDAM(int low, int high) {
    // Computed in 64 bits because the span of two ints can exceed int, for example from INT_MIN to
    // INT_MAX.
    long long range = static_cast<long long>(high) - low + 1;
    if (range <= 1) return low;
    return static_cast<int>(low + static_cast<long long>(eng::rnd::strong32() % static_cast<unsigned long long>(range)));
}

namespace {
// One axis of randomPointInRect: never a modulo by zero.
float randomAxis(float minV, float extent, float objectExtent, uint32_t r) {
    // With extent 100, object 20 and minimum 0, room is 80 and the result runs from 10 to 89, a
    // centre that keeps the object inside. Without a whole unit of room the object's size is
    // ignored.
    int room = static_cast<int>(extent - objectExtent);
    if (room >= 1) return minV + objectExtent / 2 + static_cast<float>(r % static_cast<uint32_t>(room));
    int whole = static_cast<int>(extent);
    if (whole >= 1) return minV + static_cast<float>(r % static_cast<uint32_t>(whole));
    return minV;
}
}  // namespace

eng::Vec2 randomPointInRect(const eng::Rect& rect, eng::Size size) {
    uint32_t r1 = eng::rnd::strong32();
    uint32_t r2 = eng::rnd::strong32();
    return eng::Vec2(randomAxis(rect.minX(), rect.size.width, size.width, r1),
                     randomAxis(rect.minY(), rect.size.height, size.height, r2));
}

double convertDistanceFromPointToInch(double distance) { return eng::Device::toInches(distance); }

bool isDragDistance(double distance) { return convertDistanceFromPointToInch(distance) > kDragThresholdInch; }

bool isTouchedWithPixels(eng::Vec2 point, eng::Node* node, eng::RenderTexture* renderTexture) {
    if (!node || !renderTexture) return false;
    eng::Vec2 p = node->position();
    renderTexture->beginCleared(0, 0, 0, 0);
    // Shifts the node so that the tested point lands on the probe's origin: a node at (120,80)
    // tested at (100,70) is drawn at (20,10). The old position is restored before any later
    // return.
    node->setPosition(p - point);
    node->visit(eng::Affine::identity());
    renderTexture->end();
    node->setPosition(p);
    eng::Retained<eng::Image> img = renderTexture->readImage(true);
    if (!img || img->dataSize() < 4) return false;
    // The fourth byte is the alpha of the first pixel; exactly 50 still counts as a miss.
    return img->data()[3] > 50;
}

eng::Sprite* pictureOrEmpty(const char* tag, const std::string& file) {
    eng::Sprite* s = file.empty() ? nullptr : eng::Sprite::create(file);
    if (!s) {
        if (!file.empty()) eng::log::tagged(eng::log::Level::Warn, tag, "missing picture %s", file.c_str());
        s = eng::Sprite::create();
    }
    return s;
}
