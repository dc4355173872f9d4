#pragma once
// How every dialog of the game opens and closes: it appears at kOpenScale and
// settles to its own size in kScaleTime; it closes by growing back to
// kOpenScale in kScaleTime and then removes itself from its parent.
namespace eng {
class Node;
}

namespace dialog {
constexpr float kOpenScale = 1.1f;
constexpr double kScaleTime = 0.2;

// Sets the dialog to kOpenScale and runs its settling to scale 1.
void scaleOpen(eng::Node* dialog);
// Runs the closing scale, after which the dialog removes itself.
void scaleClose(eng::Node* dialog);
}  // namespace dialog
