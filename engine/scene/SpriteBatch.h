#pragma once
// Draws its child sprites, all of one texture, in one call, with the same pixels
// as drawing them one by one. A child with its own children, program or blend
// pair, or whose texture was changed, is drawn on its own in its turn.
#include <string>
#include <vector>

#include "render/GL.h"
#include "render/Texture.h"
#include "scene/Sprite.h"

namespace eng {

class SpriteBatch : public Node {
public:
    // Capacity is the initial size; it grows when exceeded.
    static SpriteBatch* create(const std::string& file, size_t capacity = 29);
    static SpriteBatch* createWithTexture(Texture* texture, size_t capacity = 29);
    bool init() override { return initWithTexture(nullptr, 29); }
    bool initWithTexture(Texture* texture, size_t capacity);

    Texture* texture() const { return texture_.get(); }

    using Node::addChild;
    // Only sprites of the batch's texture are accepted (others: a log line, not added).
    void addChild(Node* child, int z, int tag) override;

    void visit(const Affine& parentTransform) override;
    const char* typeName() const override { return "SpriteBatch"; }

private:
    void flush();
    Retained<Texture> texture_;
    std::vector<gl::Vertex> vertices_;
};

}  // namespace eng
