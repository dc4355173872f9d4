// ZKUtils screenshots, Bezier plists, click throttle, scenes and the audio entry.
#include <algorithm>
#include <cstring>
#include <map>

#include "actions/Actions.h"
#include "audio/Audio.h"
#include "audio/KVUtils.h"
#include "core/Director.h"
#include "core/Log.h"
#include "core/Value.h"
#include "platform/ZKUtils.h"
#include "platform/ZKUtilsInternal.h"
#include "render/Image.h"
#include "render/TextureCache.h"
#include "scene/RenderTexture.h"
#include "scene/Scene.h"
#include "scene/Transition.h"
#include "services/Files.h"
#include "services/Plist.h"

namespace {

const char* const kTag = "ZKUtils";
// Every captured image uses this one texture cache key, so the old entry has to be removed before
// the next is added.
const char* const kShotKey = "_K_ZK_SC";

// The last screenshot is held either as an image or as a file path, never both, because each
// capture route releases the old one before it stores its own. The clicks map holds the time in
// milliseconds of the last accepted click for each key.
struct ScreenState {
    eng::Retained<eng::Image> image;
    std::string file;
    std::map<std::string, int64_t> clicks;
};

ScreenState& ss() {
    static ScreenState* s = new ScreenState();
    return *s;
}

// Takes over a new image as the last screenshot and returns its cached texture. The old one is
// released first, so a null image leaves no screenshot at all.
eng::Texture* holdImage(eng::Retained<eng::Image> image) {
    ZKUtils::releaseLastScreenShot();
    if (!image) return nullptr;
    ss().image = image;
    return eng::TextureCache::instance().add(image.get(), kShotKey);
}

bool endsWith(const std::string& s, const std::string& suffix) {
    // The size test must come first: the subtraction is unsigned and would wrap for a string
    // shorter than the suffix. The comparison is case-sensitive.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

// True only while captureScreen visits the node, so drawing code can tell a capture from a normal
// frame.
bool ZKUtils::s_isCaptureScreen = false;

// --- screenshots ---------------------------------------------------------------------------

eng::Texture* ZKUtils::captureScreen(eng::Node* node, eng::Rect rect, bool fullResolution) {
    if (!node) return nullptr;
    eng::Director& d = eng::Director::instance();
    // A width of 0 means the whole visible area, whatever the height or origin says.
    if (rect.size.width == 0) rect = eng::Rect(d.visibleOrigin(), d.visibleSize());
    float sx = node->scaleX(), sy = node->scaleY();
    eng::Vec2 pos = node->position(), anchor = node->anchor();
    // At full resolution the node and the rect grow by the view scale. With scale 2, a 300 x 200
    // rect at (20,10) gives a 600 x 400 texture, and a node at (0,0) moves to (-40,-20).
    if (fullResolution) {
        float vx = d.view().scaleX(), vy = d.view().scaleY();
        rect.size.width *= vx;
        rect.size.height *= vy;
        node->setScale(sx * vx, sy * vy);
        node->setAnchor(eng::Vec2(0, 0));
        node->setPosition(pos.x - vx * rect.origin.x, pos.y - vy * rect.origin.y);
    } else {
        // Shifts the node so that the rect's origin falls on the texture's origin: a node at
        // (100,50) with a rect at (20,10) is drawn at (80,40).
        node->setPosition(pos.x - rect.origin.x, pos.y - rect.origin.y);
    }
    // Fractions are cut off, so 300.9 becomes 300. A side that ends at zero or below makes no
    // texture.
    int w = static_cast<int>(rect.size.width), h = static_cast<int>(rect.size.height);
    eng::RenderTexture* rt =
        w > 0 && h > 0 ? eng::RenderTexture::create(w, h, eng::PixelFormat::RGBA8888, eng::DepthStencil::Depth24Stencil8)
                       : nullptr;
    if (rt) {
        rt->beginCleared(0, 0, 0, 0);
        s_isCaptureScreen = true;
        node->visit(eng::Affine::identity());
        s_isCaptureScreen = false;
        rt->end();
    }
    // The node is restored before the failure check, so it gets its own values back even when no
    // texture could be made.
    node->setAnchor(anchor);
    node->setPosition(pos);
    node->setScale(sx, sy);
    if (!rt) {
        eng::log::tagged(eng::log::Level::Warn, kTag, "captureScreen: no render texture of %d x %d", w, h);
        // Leaves before holdImage, so the previous screenshot stays available after this failure.
        return nullptr;
    }
    return holdImage(rt->readImage(true));
}

eng::Texture* ZKUtils::captureScreen(eng::Node* node, bool fullResolution) {
    // Relies on a default Rect having zero width, which selects the visible area.
    return captureScreen(node, eng::Rect(), fullResolution);
}

eng::Texture* ZKUtils::captureScreenFromRender(eng::RenderTexture* renderTexture) {
    if (!renderTexture) return nullptr;
    return holdImage(renderTexture->readImage(true));
}

eng::Texture* ZKUtils::captureScreenFromFile(const std::string& path) {
    // Released before loading, so a failed load leaves no last screenshot. Only the path is kept,
    // and getLastScreenShotImage then returns null.
    releaseLastScreenShot();
    eng::Texture* tex = eng::TextureCache::instance().load(path);
    if (tex) ss().file = path;
    return tex;
}

eng::Texture* ZKUtils::getLastScreenShotTexture() {
    eng::TextureCache& cache = eng::TextureCache::instance();
    // A captured image is only looked up by its key and not added again, while a file screenshot
    // goes through load() each time.
    if (ss().image) return cache.find(kShotKey);
    if (!ss().file.empty()) return cache.load(ss().file);
    return nullptr;
}

// Borrowed pointer: ScreenState owns the image and gives up its reference at the next capture or
// release.
eng::Image* ZKUtils::getLastScreenShotImage() { return ss().image.get(); }

// Drops the held image or path together with its cache entry. Does nothing when no screenshot is
// held.
void ZKUtils::releaseLastScreenShot() {
    ScreenState& s = ss();
    eng::TextureCache& cache = eng::TextureCache::instance();
    if (s.image) {
        s.image.reset();
        cache.remove(kShotKey);
    }
    if (!s.file.empty()) {
        cache.remove(s.file);
        s.file.clear();
    }
}

// Turns premultiplied colours back into straight ones on a copy, so the held screenshot keeps its
// own pixels. Assumes four bytes per pixel with alpha last.
eng::Retained<eng::Image> ZKUtils::unblendAlphaCopy(const eng::Image* image) {
    if (!image) return {};
    eng::Retained<eng::Image> copy = eng::Image::create(image->width(), image->height());
    if (!copy) return {};
    // The smaller of the two sizes bounds the copy, so neither buffer is overrun if they differ.
    std::memcpy(copy->data(), image->data(), std::min(copy->dataSize(), image->dataSize()));
    copy->setHasAlpha(image->hasAlpha());
    uint8_t* p = copy->data();
    for (size_t i = 0; i + 3 < copy->dataSize(); i += 4) {
        unsigned a = p[i + 3];
        // Each colour is multiplied by 255 and divided by alpha: 64 at alpha 128 becomes 127. A
        // colour above its alpha would pass 255, such as 200 at alpha 100 giving 510, and is
        // capped before it is narrowed to a byte. Alpha 0 gives black and avoids a division by
        // zero.
        for (int c = 0; c < 3; ++c) p[i + c] = a == 0 ? 0 : static_cast<uint8_t>(std::min(255u, p[i + c] * 255u / a));
    }
    copy->setPremultiplied(false);
    return copy;
}

// Writes the held image, or the screenshot file if there is no image, and returns false if neither
// exists. The unblend option applies to a held image only.
bool ZKUtils::saveLastScreenShot(const std::string& path, bool asJpeg, bool unblend) {
    ScreenState& s = ss();
    auto format = asJpeg ? eng::Image::FileFormat::Jpeg : eng::Image::FileFormat::Png;
    if (s.image) {
        eng::Retained<eng::Image> out = unblend ? unblendAlphaCopy(s.image.get()) : s.image;
        return out && out->saveAs(path, format, asJpeg);
    }
    if (!s.file.empty()) {
        // A .png source wanted as JPEG is decoded and encoded again. Otherwise the file's bytes
        // are copied without conversion.
        if (asJpeg && endsWith(s.file, ".png")) {
            std::vector<unsigned char> bytes;
            eng::Retained<eng::Image> img = eng::Retained<eng::Image>::adopt(new eng::Image());
            if (!eng::Files::readAll(s.file, bytes) || !img->loadFromMemory(bytes.data(), bytes.size(), s.file, false))
                return false;
            return img->saveAs(path, format, true);
        }
        return eng::Files::copy(s.file, path);
    }
    return false;
}

std::string ZKUtils::saveLastScreenShot(bool asJpeg, bool unblend) {
    // Checked before the host is asked for a folder, so a call with no screenshot sends nothing
    // over the bridge.
    if (!ss().image && ss().file.empty()) return std::string();
    std::string folder = getTemporaryFolderPath();
    if (folder.empty()) {
        eng::log::tagged(eng::log::Level::Warn, kTag, "saveLastScreenShot: the host named no temporary folder");
        return std::string();
    }
    // Adds the slash only when it is missing, so "/tmp" and "/tmp/" both give
    // "/tmp/screenshot.png". The name is fixed, so a later save of the same format goes to the
    // same path.
    if (folder.back() != '/') folder += "/";
    std::string path = folder + "screenshot" + (asJpeg ? ".jpg" : ".png");
    return saveLastScreenShot(path, asJpeg, unblend) ? path : std::string();
}

std::string ZKUtils::saveLastScreenShotToSystemAlbum(const char* prefix, bool asJpeg, bool unblend) {
    if (!ss().image && ss().file.empty()) return std::string();
    std::string folder = callaction_retstr(5, prefix);
    if (folder.empty()) {
        eng::log::tagged(eng::log::Level::Warn, kTag, "album save: the host named no album folder");
        return std::string();
    }
    if (folder.back() != '/') folder += "/";
    // The prefix and the current time form the name, so saves made at different times get
    // different names.
    std::string path = folder + str(prefix) + getSystemYMDHMS() + (asJpeg ? ".jpg" : ".png");
    if (!saveLastScreenShot(path, asJpeg, unblend)) {
        eng::log::tagged(eng::log::Level::Warn, kTag, "album save to %s failed", path.c_str());
        return std::string();
    }
    // The host hears of the path only after the file is written. Action 17 carries the path and
    // goes ahead of action 34.
    callaction_void(17, path);
    callaction_void(34, "");
    return path;
}

// --- Bezier paths ----------------------------------------------------------------------------------

eng::Array* ZKUtils::readBezierActionPlist(const std::string& file, float segmentDuration, bool closed) {
    eng::Array* result = eng::Array::create();
    eng::Retained<eng::Dictionary> dict = eng::Plist::readDict(file);
    if (!dict) return result;
    eng::Array* points = dict->arrayFor("points");
    eng::Array* curves = dict->arrayFor("curves");
    if (!points || !curves) {
        eng::log::tagged(eng::log::Level::Warn, kTag, "%s: \"points\" or \"curves\" missing", file.c_str());
        return result;
    }
    // Each entry: anchor, incoming handle, outgoing handle.
    struct Entry {
        eng::Vec2 anchor, in, out;
    };
    std::vector<Entry> entries;
    for (size_t i = 0; i < points->count(); ++i) {
        eng::Value* v = points->valueAt(i);
        std::string text = v ? v->asString() : std::string();
        // Finds the two separators. In "{0,0}|{1,1}|{2,2}" they are at 5 and 11, giving three
        // parts of five characters. With no first separator the second search is skipped and the
        // entry counts as malformed.
        size_t a = text.find('|'), b = a == std::string::npos ? a : text.find('|', a + 1);
        Entry e;
        if (b == std::string::npos) {
            eng::log::tagged(eng::log::Level::Warn, kTag, "%s: point %zu is not '{x,y}|{x,y}|{x,y}'", file.c_str(), i);
        } else {
            e.anchor = parsePosition(text.substr(0, a));
            e.in = parsePosition(text.substr(a + 1, b - a - 1));
            e.out = parsePosition(text.substr(b + 1));
        }
        // A malformed point is stored with its default values rather than left out, because the
        // curves refer to points by position and later indexes would shift.
        entries.push_back(e);
    }
    const long n = static_cast<long>(entries.size());
    for (size_t c = 0; c < curves->count(); ++c) {
        eng::Value* v = curves->valueAt(c);
        std::vector<int> idx;
        if (v) parseIntString(v->asString(), idx);
        bool ok = !idx.empty() && idx[0] >= 0 && idx[0] < n;
        // Later indexes must be at least 1 because each segment also reads the point just before
        // its own. One bad index rejects the whole curve.
        for (size_t j = 1; ok && j < idx.size(); ++j) ok = idx[j] >= 1 && idx[j] < n;
        if (!ok) {
            eng::log::tagged(eng::log::Level::Warn, kTag, "%s: curve %zu has an index outside the %ld points; skipped",
                             file.c_str(), c, n);
            continue;
        }
        eng::Array* actions = eng::Array::create();
        actions->add(eng::act::place(entries[static_cast<size_t>(idx[0])].anchor));
        for (size_t j = 1; j < idx.size(); ++j) {
            // In a closed curve the last index marks the closing segment. It must still be in
            // range, but its value is not used: the move leaves by the outgoing handle of the last
            // point in the file and ends at point 0.
            const bool closing = closed && j + 1 == idx.size();
            if (closing) {
                actions->add(eng::act::bezierTo(segmentDuration, entries.back().out, entries[0].in, entries[0].anchor));
            } else {
                const Entry& to = entries[static_cast<size_t>(idx[j])];
                // The predecessor comes from the point list, not from the curve's index list.
                // Index 3 uses the outgoing handle of point 2, the incoming handle of point 3 and
                // ends at the anchor of point 3.
                const Entry& before = entries[static_cast<size_t>(idx[j] - 1)];
                actions->add(eng::act::bezierTo(segmentDuration, before.out, to.in, to.anchor));
            }
        }
        result->add(actions);
    }
    return result;
}

// --- click throttle -----------------------------------------------------------------------------------

bool ZKUtils::canClick(const std::string& key, int intervalMs) {
    int64_t now = millisecond();
    auto& table = ss().clicks;
    auto it = table.find(key);
    if (it == table.end()) {
        table[key] = now;
        return true;
    }
    // Exactly the interval is still refused: after a click at 1000 with 3000 ms, 4000 is refused
    // and 4001 accepted. A refused click does not update the time, so steady tapping cannot extend
    // the wait.
    if (now - it->second <= intervalMs) return false;
    it->second = now;
    return true;
}

// All callers without a key share one entry, so a click on one button also holds back the others.
bool ZKUtils::canClick(int intervalMs) { return canClick("_default_", intervalMs); }

// --- scenes ------------------------------------------------------------------------------------------------

void ZKUtils::showScene(eng::Scene* scene, float fade) {
    if (!scene) return;
    // A fade of 0 switches directly. If no transition could be made, the plain scene is shown
    // instead.
    eng::Scene* next = fade != 0 ? eng::Transition::fade(fade, scene) : nullptr;
    eng::Director::instance().switchTo(next ? next : scene);
}

void ZKUtils::showScene(eng::Scene* transition) {
    if (transition) eng::Director::instance().switchTo(transition);
}

// --- audio: one source of switches and volume, shared with KVUtils --------------------------------------

void ZKUtils::setVolume0ToMute(bool volume0) { KVUtils::setVolume0ToMute(volume0); }
bool ZKUtils::getIsBGMusicMute() { return KVUtils::getIsBGMusicMute(); }
void ZKUtils::setIsBGMusicMute(bool mute) { KVUtils::setIsBGMusicMute(mute); }
// Goes to the restart call.
void ZKUtils::playBackgroundMusic(const char* file) { KVUtils::restartBackgroundMusic(str(file)); }
void ZKUtils::stopBackgroundMusic() { KVUtils::stopBackgroundMusic(); }
void ZKUtils::setBackgroundMusicVolume(float volume) { KVUtils::setBackgroundMusicVolume(volume); }
float ZKUtils::getBackgroundMusicVolume() { return KVUtils::getBackgroundMusicVolume(); }
void ZKUtils::pauseMusic() { KVUtils::pauseBackgroundMusic(); }
void ZKUtils::resumeMusic() { KVUtils::resumeBackgroundMusic(); }
void ZKUtils::pauseBackgroundMusic() { KVUtils::pauseBackgroundMusic(); }
void ZKUtils::resumeBackgroundMusic() { KVUtils::resumeBackgroundMusic(); }
void ZKUtils::releaseEffect(const char* file) { KVUtils::releaseEffect(str(file)); }
bool ZKUtils::getIsEffectMute() { return KVUtils::getIsEffectMute(); }
void ZKUtils::setIsEffectMute(bool mute) { KVUtils::setIsEffectMute(mute); }
int ZKUtils::playEffectForceByIndex(int index, bool loop) { return KVUtils::playEffectForceByIndex(index, loop); }
int ZKUtils::playEffectByIndex(int index, bool loop) { return KVUtils::playEffectByIndex(index, loop); }
int ZKUtils::getEffectIndexByKey(const char* key) { return KVUtils::getEffectIndexByKey(str(key)); }
int ZKUtils::playEffect(const char* key, bool loop) { return KVUtils::playEffect(str(key), loop); }
int ZKUtils::playEffectForce(const char* key, bool loop) { return KVUtils::playEffectForce(str(key), loop); }
void ZKUtils::stopEffect(int id) { KVUtils::stopEffect(id); }
void ZKUtils::stopAllEffect() { KVUtils::stopAllEffect(); }
void ZKUtils::addEffect(const char* key, const char* file) { KVUtils::addEffectPreloaded(str(key), str(file)); }

void ZKUtils::addEffectOnce(const char* key, const char* file) {
    // A negative index means the key is not known yet. A key that is already there keeps its first
    // file.
    if (KVUtils::getEffectIndexByKey(str(key)) < 0) addEffect(key, file);
}

void ZKUtils::clearEffect() { KVUtils::clearEffect(); }

// --- process state ------------------------------------------------------------------------------------------

void zkinternal::resetScreenState() {
    // Goes through the release call because clearing the fields alone would leave the texture in
    // the cache.
    ZKUtils::releaseLastScreenShot();
    ss().clicks.clear();
    ZKUtils::s_isCaptureScreen = false;
}

// Clears both halves of the ZKUtils process state, so start() has to be called again afterwards.
void ZKUtils::resetState() {
    zkinternal::resetBridgeState();
    zkinternal::resetScreenState();
}
