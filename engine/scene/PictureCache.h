#pragma once
// A picture of a few sibling nodes, composed once and drawn on the screen in
// their place: one quad instead of several large blended ones. The sources keep
// their place in the tree (and are still drawn into render textures: hit tests,
// photos); on the screen, with the engine's fast paths on, they are left out and
// the cache draws at its own place in the draw order, which must be where the
// last source draws, with nothing between the sources.
//
// The picture is composed in screen pixels (the part of the screen the sources
// cover, 1:1 and on the pixel grid), so it samples every source exactly as the
// screen does. After any change (the sources move, fade or change texture, the
// screen's mapping changes, or invalidate() tells of a change the cache cannot
// see, such as new content of a source's texture) the sources are drawn plainly
// until they hold still for a frame, and the picture is composed then: a
// picture that changes every frame costs no more than its sources.
#include <vector>

#include "core/Retained.h"
#include "scene/Node.h"
#include "scene/RenderTexture.h"

namespace eng {

class PictureCache : public Node {
public:
    static PictureCache* create();
    ~PictureCache() override;

    // Sources, in their draw order; they must be siblings of the cache.
    void addSource(Node* source);
    void clearSources();
    const std::vector<Node*>& sources() const { return sources_; }
    void invalidate() { dirty_ = true; }
    // Compositions made so far (tests check that a still screen does not compose again).
    unsigned long compositions() const { return compositions_; }

    void draw(const Affine& transform) override;
    const char* typeName() const override { return "PictureCache"; }

private:
    PictureCache();
    // Everything the picture depends on, compared from one frame to the next.
    std::vector<float> key(const Affine& transform, const Rect& pixels) const;
    bool compose(const Affine& transform, const Rect& pixels);
    void drawSources(const Affine& transform);

    std::vector<Node*> sources_;  // retained
    Retained<RenderTexture> picture_;
    std::vector<float> key_;
    Rect pixels_;
    bool dirty_ = true;
    bool composed_ = false;
    unsigned long compositions_ = 0;
};

}  // namespace eng
