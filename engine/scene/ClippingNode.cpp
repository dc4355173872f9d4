/*
 * Masks a subtree with the stencil buffer: visit draws the stencil node into it, switches to
 * content and then draws the node normally. The stencil is not a child, so enter, exit and
 * clean-up are forwarded to it by hand.
 */
#include "scene/ClippingNode.h"

#include "core/Log.h"
#include "render/GL.h"

namespace eng {

bool ClippingNode::init(Node* stencil) {
    setStencil(stencil);
    return true;
}

ClippingNode::~ClippingNode() {
    if (stencil_) stencil_->cleanup();
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil_ == stencil) return;
    // Holds the incoming node while the old stencil is torn down, since that exit or clean-up
    // could drop the last other reference to it.
    Retained<Node> keep(stencil);
    if (stencil_) {
        if (stencil_->isRunning()) stencil_->onExit();
        stencil_->cleanup();
    }
    stencil_ = stencil;
    if (stencil_ && running_) {
        stencil_->onEnter();
        stencil_->onEnterDone();
    }
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_ && !stencil_->isRunning()) stencil_->onEnter();
}

void ClippingNode::onEnterDone() {
    Node::onEnterDone();
    if (stencil_) stencil_->onEnterDone();
}

void ClippingNode::onExit() {
    if (stencil_ && stencil_->isRunning()) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    Node::cleanup();
    if (stencil_) stencil_->cleanup();
}

void ClippingNode::visit(const Affine& parentTransform) {
    if (!visible_) return;
    if (!stencil_) {
        Node::visit(parentTransform);
        return;
    }
    if (!gl::targetHasStencil()) {
        if (!warnedNoStencil_) {
            log::tagged(log::Level::Warn, "ClippingNode",
                        "the render target has no stencil buffer: children drawn unclipped");
            warnedNoStencil_ = true;
        }
        Node::visit(parentTransform);
        return;
    }
    if (!gl::beginClipStencil(inverted_)) {
        Node::visit(parentTransform);
        return;
    }
    // The stencil is handed the combined transform, whereas Node::visit below takes the parent's.
    const Affine t = parentTransform * localTransform();
    // The threshold is shared state, restored so that it covers just this stencil's drawing.
    const float previous = gl::stencilAlphaThreshold();
    gl::setStencilAlphaThreshold(alphaThreshold_);
    stencil_->visit(t);
    gl::setStencilAlphaThreshold(previous);
    gl::beginClipContent();
    Node::visit(parentTransform);
    gl::endClip();
}

}  // namespace eng
