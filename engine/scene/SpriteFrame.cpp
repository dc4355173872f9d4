/*
 * Creates sprite frames, keeps them by name and groups them into animations. A frame retains its
 * texture, so a frame held by the cache or by an animation keeps that texture alive. The cache is
 * a single map whose entries also store an origin, by which removeFramesOf finds them. Animation
 * stores raw pointers and balances them by hand: addFrame retains, the destructor releases.
 */
#include "scene/SpriteFrame.h"

#include "scene/AtlasLoader.h"

#include "core/Log.h"
#include "render/TextureCache.h"

namespace eng {

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, bool rotated, Vec2 trimOffset,
                                 Size untrimmedSize) {
    auto* f = new SpriteFrame();
    if (!f->init(texture, rect, rotated, trimOffset, untrimmedSize)) {
        delete f;
        return nullptr;
    }
    f->autorelease();
    return f;
}

SpriteFrame* SpriteFrame::create(Texture* texture) {
    if (!texture) {
        log::tagged(log::Level::Error, "SpriteFrame", "no texture");
        return nullptr;
    }
    Size s = texture->contentSize();
    return create(texture, Rect(0, 0, s.width, s.height));
}

bool SpriteFrame::init(Texture* texture, const Rect& rect, bool rotated, Vec2 trimOffset, Size untrimmedSize) {
    if (!texture) {
        log::tagged(log::Level::Error, "SpriteFrame", "no texture");
        return false;
    }
    texture_ = texture;
    rect_ = rect;
    rotated_ = rotated;
    trimOffset_ = trimOffset;
    // With neither side positive the rectangle's size is used: (0, 0) with a 32 x 16 rectangle
    // gives 32 x 16.
    untrimmedSize_ = (untrimmedSize.width > 0 || untrimmedSize.height > 0) ? untrimmedSize : rect.size;
    return true;
}

// --- FrameCache -----------------------------------------------------------------

FrameCache& FrameCache::instance() {
    static FrameCache cache;
    return cache;
}

void FrameCache::addFrame(SpriteFrame* frame, const std::string& name, const std::string& origin) {
    if (!frame || name.empty()) {
        log::tagged(log::Level::Error, "FrameCache", "addFrame: no frame or empty name");
        return;
    }
    // Only a notice, the replacement goes ahead. Sprites and animations that retained the old
    // frame go on showing it.
    if (frames_.count(name)) log::tagged(log::Level::Info, "FrameCache", "frame \"%s\" replaced", name.c_str());
    Entry e;
    e.frame = frame;
    e.origin = origin.empty() && frame->texture() ? frame->texture()->key() : origin;
    frames_[name] = std::move(e);
}

// The pointer is borrowed from the cache: a caller that needs it after a removal or replacement
// must retain it.
SpriteFrame* FrameCache::frame(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.frame.get();
}

void FrameCache::removeFrame(const std::string& name) { frames_.erase(name); }

void FrameCache::removeFramesOf(const std::string& file) {
    // addFrame stores the origin exactly as given, so both the given and the resolved path are
    // compared.
    std::string resolved = TextureCache::resolvePath(file);
    for (auto it = frames_.begin(); it != frames_.end();) {
        const std::string& o = it->second.origin;
        // erase returns the next iterator, so the loop steps on by itself only when nothing was
        // erased.
        if (!o.empty() && (o == file || o == resolved)) it = frames_.erase(it);
        else ++it;
    }
}

bool FrameCache::addFile(const std::string& plist) { return loadAtlas(plist); }

void FrameCache::clear() { frames_.clear(); }

// --- Animation ------------------------------------------------------------------

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delay) {
    auto* a = new Animation();
    if (!a->init(frames, delay)) {
        delete a;
        return nullptr;
    }
    a->autorelease();
    return a;
}

bool Animation::init(const std::vector<SpriteFrame*>& frames, float delay) {
    // Appends to frames already present and skips null entries, so frameCount can be lower than
    // the length of the list.
    for (SpriteFrame* f : frames) addFrame(f);
    delay_ = delay;
    return true;
}

Animation::~Animation() {
    // One release per entry: a frame listed twice was also retained twice.
    for (SpriteFrame* f : frames_) f->release();
}

void Animation::addFrame(SpriteFrame* frame) {
    if (!frame) {
        log::tagged(log::Level::Error, "Animation", "addFrame: null frame");
        return;
    }
    frame->retain();
    frames_.push_back(frame);
}

bool Animation::addFrameFile(const std::string& file) {
    Texture* tex = TextureCache::instance().load(file);
    if (!tex) return false;
    addFrame(SpriteFrame::create(tex));
    return true;
}

}  // namespace eng
