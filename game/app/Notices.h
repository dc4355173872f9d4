#pragma once
// The health-gaming notices: the full six-line notice of the logo screen and
// the short two-line anti-addiction tip that the loading curtain, the home
// screen and princess selection show.
#include <string>

namespace eng {
class Node;
class TextLabel;
}  // namespace eng

// Notice font sizes are given for a 640-unit-high screen and scaled by the
// ratio of the design height to it (1.8 at the 1152 design height).
constexpr float kNoticeReferenceHeight = 640.0f;
constexpr int kNoticeZOrder = 999999;
float noticeFontSize(float sizeAtReference);

// Scales a notice label down (never up) so that it fits the visible width with
// a small margin: the longest notice lines are wider than a tall phone's
// visible area at their given size.
void fitNoticeToVisibleWidth(eng::TextLabel* label);

// The six lines of the logo screen's notice, joined by line feeds.
const std::string& fullHealthNoticeText();
// The two lines of the anti-addiction tip.
const std::string& chenMinTipText();

// Adds the anti-addiction tip (black, "Helvetica" 10 at the reference height,
// z-order 999999) to `node`, centred horizontally on the visible area and 100
// units above the visible bottom, in the node's own coordinates. Answers the
// label, or null (log) without a node or when the label cannot be made.
eng::TextLabel* showChenMinTip(eng::Node* node);
