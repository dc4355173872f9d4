#pragma once
// Draws its children only where its stencil node drew (inverted: where it did
// not). The stencil is retained, drawn in this node's space, entered and exited
// with it, and is not a child. With an alpha threshold below 1, stencil texels
// of alpha ≤ threshold do not count; 1 means no alpha test. Up to 8 levels nest.
// In a target without a stencil buffer the children draw unclipped (one warning).
#include "scene/Node.h"

namespace eng {

class ClippingNode : public Node {
public:
    static ClippingNode* create() { return createObject<ClippingNode>(nullptr); }
    static ClippingNode* create(Node* stencil) { return createObject<ClippingNode>(stencil); }
    bool init() override { return init(nullptr); }
    bool init(Node* stencil);
    ~ClippingNode() override;

    void setStencil(Node* stencil);
    Node* stencil() const { return stencil_.get(); }
    void setAlphaThreshold(float t) { alphaThreshold_ = t; }
    float alphaThreshold() const { return alphaThreshold_; }
    void setInverted(bool b) { inverted_ = b; }
    bool isInverted() const { return inverted_; }

    void onEnter() override;
    void onEnterDone() override;
    void onExit() override;
    void cleanup() override;
    void visit(const Affine& parentTransform) override;
    const char* typeName() const override { return "ClippingNode"; }

private:
    Retained<Node> stencil_;
    float alphaThreshold_ = 1.0f;
    bool inverted_ = false;
    bool warnedNoStencil_ = false;
};

}  // namespace eng
