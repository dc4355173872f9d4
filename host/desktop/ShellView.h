#pragma once
// Draws the app-shell stand-in over the game: plain grey system surfaces and
// text, after the game's scene and outside its scene graph. The nodes are
// rebuilt whenever the shell's revision or the frame changes.
#include "core/Retained.h"
#include "scene/Node.h"

namespace host {

class AppShell;

class ShellView {
public:
    explicit ShellView(const AppShell& shell) : shell_(shell) {}
    // Into the current render target, whose projection maps frame pixels (y up).
    void draw();
    // The nodes of the current picture (rebuilt first when stale); tests walk them.
    eng::Node* root();

private:
    void rebuild();

    const AppShell& shell_;
    eng::Retained<eng::Node> root_;
    unsigned builtRevision_ = 0;
    float builtScale_ = 0;
};

}  // namespace host
