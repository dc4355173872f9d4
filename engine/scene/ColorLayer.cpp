/*
 * Fills a rectangle of the content size with one colour. init splits the colour into the node's
 * colour and opacity, and draw reads back the displayed values, so later changes to either reach
 * the quad without further work.
 */
#include "scene/ColorLayer.h"

#include "render/ProgramCache.h"

namespace eng {

bool ColorLayer::init(Color4B color) {
    if (!Layer::init()) return false;
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    return true;
}

bool ColorLayer::init(Color4B color, float width, float height) {
    if (!init(color)) return false;
    setContentSize(Size(width, height));
    return true;
}

void ColorLayer::draw(const Affine& transform) {
    const Size s = contentSize();
    if (s.width <= 0 || s.height <= 0) return;
    Program* p = ProgramCache::instance().builtin(ProgramCache::Builtin::Color);
    if (!p) return;
    const Color3B c = displayedColor();
    const unsigned a = displayedOpacity();
    gl::Quad q;
    q.tl.x = 0;          q.tl.y = s.height;
    q.bl.x = 0;          q.bl.y = 0;
    q.tr.x = s.width;    q.tr.y = s.height;
    q.br.x = s.width;    q.br.y = 0;
    for (gl::Vertex* v : {&q.tl, &q.bl, &q.tr, &q.br}) {
        // Premultiplies with rounding to nearest: 200 at alpha 127 gives (25400 + 127) / 255 =
        // 100, where plain division would give 99.
        v->r = static_cast<uint8_t>((c.r * a + 127) / 255);
        v->g = static_cast<uint8_t>((c.g * a + 127) / 255);
        v->b = static_cast<uint8_t>((c.b * a + 127) / 255);
        v->a = static_cast<uint8_t>(a);
    }
    gl::setModelView(transform);
    gl::useAttributes(gl::PositionColor);
    gl::setBlend(blend_);
    p->setStandardUniforms();
    gl::drawQuad(q);
}

}  // namespace eng
