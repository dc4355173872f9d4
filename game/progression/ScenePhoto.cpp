/*
 * Draws a node once, off screen, into a texture of the visible size, and wraps the result in a
 * sprite and a share menu. The subject is moved only for the time of the drawing, and a failing
 * step is logged and answered with null.
 */
#include "progression/ScenePhoto.h"

#include "core/Director.h"
#include "core/Log.h"
#include "panels/ShareMenu.h"
#include "render/Texture.h"
#include "scene/RenderTexture.h"
#include "scene/Sprite.h"

using namespace eng;

namespace scene_photo {

ShareMenu* shareMenuOf(Node* subject, ShareMenuDelegate* delegate, const char* logTag) {
    if (!subject) {
        log::tagged(log::Level::Error, logTag, "nothing to take a photo of");
        return nullptr;
    }
    Director& director = Director::instance();
    const Vec2 origin = director.visibleOrigin();
    const Size visible = director.visibleSize();
    RenderTexture* rt = RenderTexture::create(static_cast<int>(visible.width), static_cast<int>(visible.height),
                                              PixelFormat::RGBA8888, DepthStencil::Depth24Stencil8);
    if (!rt) {
        log::tagged(log::Level::Error, logTag, "the photo could not be taken");
        return nullptr;
    }
    rt->beginCleared(0, 0, 0, 0);
    const Vec2 p = subject->position();
    // With a visible origin of (0, 50), a subject at (480, 370) is drawn at (480, 320). The old
    // position is put back right after, so the screen shows no jump.
    subject->setPosition(p - origin);
    subject->visit(Affine::identity());
    subject->setPosition(p);
    rt->end();
    Sprite* photo = Sprite::createWithTexture(rt->texture());
    if (!photo) {
        log::tagged(log::Level::Error, logTag, "the photo could not be shown");
        return nullptr;
    }
    // The texture is filled from the bottom row up, so the sprite would otherwise show it upside
    // down.
    photo->setFlipV(true);
    if (photo->texture()) photo->texture()->setSmooth(true);
    ShareMenu* share = ShareMenu::create(photo);
    if (!share) {
        log::tagged(log::Level::Error, logTag, "the share menu could not be opened");
        return nullptr;
    }
    share->setDelegate(delegate);
    share->setShowBannerOnClose(true);
    return share;
}

}  // namespace scene_photo
