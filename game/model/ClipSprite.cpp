/*
 * Swaps the mask picture when a new index is asked for: the index goes into the file pattern, the
 * picture comes through the texture cache, and the sprite shows all of it with the multiplying
 * blend.
 */
#include "model/ClipSprite.h"

#include "core/Log.h"
#include "render/GL.h"
#include "render/TextureCache.h"

using namespace eng;

ClipSprite* ClipSprite::create() { return createObject<ClipSprite>(); }

std::string ClipSprite::fileFor(const std::string& pattern, int index) {
    // Only the index is substituted: the pattern is never used as a format string.
    for (size_t i = 0; i + 1 < pattern.size(); ++i)
        if (pattern[i] == '%' && (pattern[i + 1] == 'd' || pattern[i + 1] == 'i'))
            return pattern.substr(0, i) + std::to_string(index) + pattern.substr(i + 2);
    return pattern;
}

void ClipSprite::refreshTexture(const char* pattern, int index) {
    if (index == index_) return;
    // Stored before the load, so a picture that fails is not tried or logged again until another
    // index is asked for.
    index_ = index;
    Texture* tex = pattern ? TextureCache::instance().load(fileFor(pattern, index)) : nullptr;
    if (!tex) {
        log::tagged(log::Level::Warn, "ClipSprite", "no mask picture for index %d", index);
        setTexture(nullptr);
        setTextureRegion(0, 0, 0, 0);
        return;
    }
    setTexture(tex);
    setTextureRegion(0, 0, tex->contentSize().width, tex->contentSize().height);
    setBlend(gl::BlendFunc::kMultiply);
}
