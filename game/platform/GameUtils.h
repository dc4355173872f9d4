#pragma once
// Free functions the screens call directly: text splitting, random integers and
// points, the drag-threshold conversion, the pixel hit test and pictures that
// may be missing.
#include <string>
#include <vector>

#include "core/Types.h"

namespace eng {
class Node;
class RenderTexture;
class Sprite;
}  // namespace eng

// Splits at every occurrence of the whole separator; every piece is kept,
// empty ones included ('a|b|' gives 'a', 'b', '').
void strSplit(const std::string& text, const std::string& separator, std::vector<std::string>& out);

// low + r mod (high - low + 1), inclusive of both ends; an empty range gives low.
int GET_INT_RANDAM(int low, int high);

// A random point at which an object of `size` fits inside rect.
eng::Vec2 randomPointInRect(const eng::Rect& rect, eng::Size size);

// Design units to inches on this device; a touch that moves more than
// kDragThresholdInch counts as a drag.
constexpr double kDragThresholdInch = 0.04375;
double convertDistanceFromPointToInch(double distance);
bool isDragDistance(double distance);

// Whether node is opaque (alpha above 50) at point, a point in the node's parent
// space. renderTexture is the caller's small (1 x 1) probe.
bool isTouchedWithPixels(eng::Vec2 point, eng::Node* node, eng::RenderTexture* renderTexture);

// A sprite of `file`, or an empty one (with a warning "missing picture ..."
// under `tag`) when the picture is missing, so that a damaged pack still
// leaves a working screen: an empty item has no size and cannot be hit. An
// empty name gives an empty sprite without a warning.
eng::Sprite* pictureOrEmpty(const char* tag, const std::string& file);
