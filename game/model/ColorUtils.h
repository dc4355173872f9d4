#pragma once
// Switches a sprite between the engine's grey drawing and its normal drawing.
namespace eng {
class Node;
}

class ColorUtils {
public:
    static void AddColorGray(eng::Node* node);
    static void RemoveColorGray(eng::Node* node);
};
