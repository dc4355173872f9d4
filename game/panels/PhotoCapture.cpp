/*
 * Draws a few live nodes into an off-screen picture and returns it as a sprite, borrowing each
 * node's position just for its own drawing.
 */
#include "panels/PhotoCapture.h"

#include "core/Director.h"
#include "render/Texture.h"
#include "scene/Node.h"
#include "scene/RenderTexture.h"
#include "scene/Sprite.h"

using namespace eng;

Sprite* capturePhoto(std::initializer_list<PhotoSubject> subjects) {
    Director& director = Director::instance();
    const Vec2 origin = director.visibleOrigin();
    const Size visible = director.visibleSize();
    RenderTexture* rt = RenderTexture::create(static_cast<int>(visible.width), static_cast<int>(visible.height),
                                              PixelFormat::RGBA8888, DepthStencil::Depth24Stencil8);
    if (!rt) return nullptr;
    rt->beginCleared(0, 0, 0, 0);
    for (const PhotoSubject& subject : subjects) {
        Node* node = subject.node;
        if (!node) continue;
        const Vec2 own = node->position();
        // The left edge of the visible area lands on the left edge of the picture: with a visible
        // origin at x 20, a node at x 100 is drawn at x 80. The old position goes back right
        // after, so the live scene is left as it was.
        node->setPosition((subject.ownPosition ? own : subject.at) - origin);
        node->visit(Affine::identity());
        node->setPosition(own);
    }
    rt->end();
    Sprite* photo = Sprite::createWithTexture(rt->texture());
    if (!photo) return nullptr;
    // Render textures hold their rows bottom up.
    photo->setFlipV(true);
    if (photo->texture()) photo->texture()->setSmooth(true);
    return photo;
}
