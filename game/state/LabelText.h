#pragma once
// Writes a text into whichever kind of label a screen registered (TrueType or
// bitmap-font). Answers false for a node that is not a label.
#include <string>

namespace eng {
class Node;
}

bool setLabelText(eng::Node* label, const std::string& text);
