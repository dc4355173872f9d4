/*
 * Collects the quads of child sprites into one triangle list and draws each unbroken run of plain
 * children with a single call. addChild admits only sprites of the batch's texture, which lets
 * visit cast its children without a check. visit takes them in stored order and appends their
 * transformed corners to vertices_; a child that needs its own state makes it flush first and then
 * draws itself. The list keeps its memory from one visit to the next.
 */
#include "scene/SpriteBatch.h"

#include "core/Log.h"
#include "render/ProgramCache.h"
#include "render/TextureCache.h"

namespace eng {

SpriteBatch* SpriteBatch::create(const std::string& file, size_t capacity) {
    Texture* tex = TextureCache::instance().load(file);
    if (!tex) {
        log::tagged(log::Level::Error, "SpriteBatch", "cannot load \"%s\"", file.c_str());
        return nullptr;
    }
    return createWithTexture(tex, capacity);
}

SpriteBatch* SpriteBatch::createWithTexture(Texture* texture, size_t capacity) {
    auto* b = new SpriteBatch();
    if (!b->initWithTexture(texture, capacity)) {
        delete b;
        return nullptr;
    }
    b->autorelease();
    return b;
}

bool SpriteBatch::initWithTexture(Texture* texture, size_t capacity) {
    if (!texture) {
        log::tagged(log::Level::Error, "SpriteBatch", "no texture");
        return false;
    }
    texture_ = texture;
    // Each sprite takes six vertices, two triangles with no shared indices, so a capacity of 29
    // reserves 174.
    vertices_.reserve(capacity * 6);
    return true;
}

void SpriteBatch::addChild(Node* child, int z, int tag) {
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (!sprite) {
        log::tagged(log::Level::Error, "SpriteBatch", "only sprites can be added to a batch");
        return;
    }
    // Checked only on adding; visit compares again, because setTexture can change a child later.
    if (sprite->texture() != texture_.get()) {
        log::tagged(log::Level::Error, "SpriteBatch", "sprite of another texture refused (\"%s\")",
                    sprite->textureFile().c_str());
        return;
    }
    Node::addChild(child, z, tag);
}

void SpriteBatch::flush() {
    if (vertices_.empty()) return;
    const float threshold = gl::stencilAlphaThreshold();
    const bool alphaTest = threshold < 1.0f;
    Program* p = ProgramCache::instance().builtin(alphaTest ? ProgramCache::Builtin::AlphaTest
                                                            : ProgramCache::Builtin::TextureColor);
    if (p) {
        // The vertices are already in target space.
        gl::setModelView(Affine::identity());
        gl::useAttributes(gl::PositionColorTexCoord);
        gl::setBlend(gl::BlendFunc::kPremultiplied);
        p->setStandardUniforms();
        if (alphaTest) p->setUniform1f("u_alphaThreshold", threshold);
        gl::bindTexture(texture_.get());
        gl::drawVertices(GL_TRIANGLES, vertices_.data(), static_cast<int>(vertices_.size()));
    }
    // Cleared even when no program was found, so these vertices do not leak into the next run.
    vertices_.clear();
}

void SpriteBatch::visit(const Affine& parentTransform) {
    if (!visible_) return;
    const Affine t = parentTransform * localTransform();
    vertices_.clear();
    // Index loop: children are checked on add, so each is a sprite.
    for (size_t i = 0; i < children_.size(); ++i) {
        auto* s = static_cast<Sprite*>(children_[i]);
        if (!s->isVisible()) continue;
        // Plain means that the batch's own texture, blend and built-in program would draw the
        // child just as it draws itself.
        const bool plain = s->childCount() == 0 && !s->program() && s->texture() == texture_.get() &&
                           s->blend() == gl::BlendFunc::kPremultiplied;
        if (!plain) {
            // What was collected so far must be drawn first, or this child would appear beneath
            // siblings that come before it.
            flush();
            s->visit(t);
            continue;
        }
        if (!s->texture() || s->textureRegion().size.width <= 0 || s->textureRegion().size.height <= 0) continue;
        const Affine st = t * s->localTransform();
        const gl::Quad& q = s->quad();
        // Copied because q refers to the sprite's own buffer, which holds node-space positions.
        gl::Vertex v[4] = {q.tl, q.bl, q.tr, q.br};
        for (gl::Vertex& vx : v) {
            Vec2 p = st.apply(Vec2(vx.x, vx.y));
            vx.x = p.x;
            vx.y = p.y;
        }
        // Two triangles in the strip's winding: TL, BL, TR and TR, BL, BR.
        vertices_.push_back(v[0]);
        vertices_.push_back(v[1]);
        vertices_.push_back(v[2]);
        vertices_.push_back(v[2]);
        vertices_.push_back(v[1]);
        vertices_.push_back(v[3]);
    }
    // Draws the last run, which no special child has flushed.
    flush();
}

}  // namespace eng
