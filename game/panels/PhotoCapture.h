#pragma once
// The corner menu's camera: a photo of what a screen shows, for the share menu.
#include <initializer_list>

#include "core/Types.h"

namespace eng {
class Node;
class Sprite;
}  // namespace eng

// One node of a photo and where it is drawn: at its own position, or at `at`
// when `ownPosition` is false (positions in the node's parent space, as on
// screen).
struct PhotoSubject {
    PhotoSubject(eng::Node* node) : node(node) {}
    PhotoSubject(eng::Node* node, bool ownPosition, eng::Vec2 at) : node(node), ownPosition(ownPosition), at(at) {}
    eng::Node* node = nullptr;
    bool ownPosition = true;
    eng::Vec2 at;
};

// Draws the subjects, in order, into a new picture of the visible area (RGBA
// 8888 with a depth and stencil buffer, cleared to transparent), each moved by
// minus the visible origin for the drawing and put back after, and answers it
// as a sprite shown upright and smoothly scaled. Null subjects are skipped.
// Null when the picture cannot be made; the caller says so in its own words.
eng::Sprite* capturePhoto(std::initializer_list<PhotoSubject> subjects);
