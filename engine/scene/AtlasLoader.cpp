/*
 * Turns an atlas property list into sprite frames held by the frame cache. loadAtlas reads and
 * parses the file, readAtlas turns the dictionary into a plain AtlasInfo, and only then is the
 * texture loaded, because each rectangle must be checked against its real pixel size. Problems
 * have two grades: a missing texture name, frame table or texture ends the load before the first
 * addFrame, while a bad frame is logged and skipped. Numbers inside the strings go through
 * parseNumberTuple, which takes a whole match or nothing.
 */
#include "scene/AtlasLoader.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "core/Log.h"
#include "core/Value.h"
#include "render/PackedTexture.h"
#include "render/Texture.h"
#include "render/TextureCache.h"
#include "scene/SpriteFrame.h"
#include "services/Files.h"
#include "services/Plist.h"

namespace eng {
namespace {

constexpr const char* kTag = "FrameCache";
// Far more frames than any atlas of ours; bounds the work on hostile files.
constexpr size_t kMaxFrames = 4096;

// False for a missing key, a value that is not a String, or text that does not parse; in the last
// case out may already be partly written.
bool tupleFor(const Dictionary& d, const std::string& key, float* out, int count) {
    Object* o = d.get(key);
    auto* s = as<String>(o);
    return s && parseNumberTuple(s->value(), out, count);
}

}  // namespace

// Reads left to right and stores each number as it goes, so out may hold some new values after a
// false. With count 2, "{1, 2}" gives 1 and 2, "{1}" fails at the missing comma and "{1,2,3}"
// fails because a closing brace is due after the 2.
bool parseNumberTuple(const std::string& text, float* out, int count) {
    const char* p = text.c_str();
    auto skipSpace = [&p] {
        while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
    };
    skipSpace();
    bool braced = *p == '{';
    if (braced) ++p;
    for (int i = 0; i < count; ++i) {
        skipSpace();
        if (i > 0) {
            if (*p != ',') return false;
            ++p;
            skipSpace();
        }
        char* end = nullptr;
        // strtod sets errno on a range error but does not clear it on success, so an older ERANGE
        // would otherwise reject a good number.
        errno = 0;
        double v = std::strtod(p, &end);
        // end == p means that no number was found. strtod also accepts "nan" and "inf", which
        // isfinite turns away.
        if (end == p || errno == ERANGE || !std::isfinite(v) || std::fabs(v) > 1e9) return false;
        out[i] = static_cast<float>(v);
        p = end;
    }
    skipSpace();
    if (braced) {
        if (*p != '}') return false;
        ++p;
        skipSpace();
    }
    // Anything left over, such as the "px" in "1,2px", fails the tuple.
    return *p == '\0';
}

std::string findAssetBeside(const std::string& name, const std::string& dataFile) {
    if (name.empty()) return std::string();
    std::string found = Files::resolve(name);
    if (!found.empty()) return found;
    // Only plain relative names are joined to the data file's folder. The test is for the two dots
    // anywhere, so "a..b.png" gets no second lookup either.
    if (name[0] == '/' || name.find("..") != std::string::npos) return std::string();
    std::string dataPath = Files::resolve(dataFile);
    // A data file resolved to "res/ui/menu.plist" leaves "res/ui/" as the folder. An unresolved
    // data file gives an empty path, which has no slash and ends here too.
    size_t slash = dataPath.find_last_of('/');
    if (slash == std::string::npos) return std::string();
    return Files::resolve(dataPath.substr(0, slash + 1) + name);
}

// Clears out first, so results of an earlier call do not mix in. True means that the table was
// readable, even if each frame in it was skipped.
bool readAtlas(const Dictionary& root, const std::string& name, AtlasInfo& out) {
    out = AtlasInfo();
    out.texture = root.stringFor("texture");
    if (out.texture.empty() || !as<String>(root.get("texture"))) {
        log::tagged(log::Level::Error, kTag, "%s: no \"texture\" string", name.c_str());
        return false;
    }
    Dictionary* frames = root.dictFor("frames");
    if (!frames) {
        log::tagged(log::Level::Error, kTag, "%s: no \"frames\" dictionary", name.c_str());
        return false;
    }
    if (frames->count() > kMaxFrames) {
        log::tagged(log::Level::Error, kTag, "%s: %zu frames, over the limit of %zu", name.c_str(), frames->count(),
                    kMaxFrames);
        return false;
    }
    for (const auto& [frameName, obj] : *frames) {
        auto* fd = as<Dictionary>(obj.get());
        float r[4];
        // r is unset until tupleFor succeeds, so the size tests must stay after it in this chain.
        if (!fd || frameName.empty() || !tupleFor(*fd, "rect", r, 4) || r[2] <= 0 || r[3] <= 0) {
            log::tagged(log::Level::Warn, kTag, "%s: frame \"%s\": no readable \"rect\", skipped", name.c_str(),
                        frameName.c_str());
            continue;
        }
        AtlasFrameInfo f;
        f.name = frameName;
        f.rect = Rect(r[0], r[1], r[2], r[3]);
        // The optional keys share one rule: when absent the default stands, when present but
        // unreadable the whole frame is dropped.
        if (Value* rot = fd->valueFor("rotated")) {
            if (!rot->isScalar()) {
                log::tagged(log::Level::Warn, kTag, "%s: frame \"%s\": bad \"rotated\", skipped", name.c_str(),
                            frameName.c_str());
                continue;
            }
            f.rotated = rot->asBool();
        }
        float v[2];
        if (fd->has("trimOffset")) {
            if (!tupleFor(*fd, "trimOffset", v, 2)) {
                log::tagged(log::Level::Warn, kTag, "%s: frame \"%s\": bad \"trimOffset\", skipped", name.c_str(),
                            frameName.c_str());
                continue;
            }
            f.trimOffset = Vec2(v[0], v[1]);
        }
        // Without the key a frame counts as untrimmed. A given size may equal the rectangle but
        // not undercut it on either axis: 40 x 30 accepts 40 x 50 and refuses 39 x 50.
        f.untrimmedSize = f.rect.size;
        if (fd->has("untrimmedSize")) {
            if (!tupleFor(*fd, "untrimmedSize", v, 2) || v[0] < f.rect.size.width || v[1] < f.rect.size.height) {
                log::tagged(log::Level::Warn, kTag, "%s: frame \"%s\": bad \"untrimmedSize\", skipped", name.c_str(),
                            frameName.c_str());
                continue;
            }
            f.untrimmedSize = Size(v[0], v[1]);
        }
        out.frames.push_back(std::move(f));
    }
    return true;
}

bool loadAtlas(const std::string& plist) {
    // Atlases of ours name packed containers; make sure the cache can read them.
    PackedTexture::registerDecoder();
    std::vector<unsigned char> bytes;
    if (!Files::readAll(plist, bytes, Plist::kMaxBytes)) return false;  // Files logged why
    Retained<Value> root = Plist::parse(bytes.data(), bytes.size(), plist);
    if (!root) return false;  // the reader logged why
    auto* dict = as<Dictionary>(root.get());
    if (!dict) {
        log::tagged(log::Level::Error, kTag, "%s: the root is not a dictionary", plist.c_str());
        return false;
    }
    AtlasInfo info;
    if (!readAtlas(*dict, plist, info)) return false;
    std::string texturePath = findAssetBeside(info.texture, plist);
    Texture* texture = texturePath.empty() ? nullptr : TextureCache::instance().load(texturePath);
    if (!texture) {
        log::tagged(log::Level::Error, kTag, "%s: texture \"%s\" cannot be loaded, no frames added", plist.c_str(),
                    info.texture.c_str());
        return false;
    }
    const float tw = static_cast<float>(texture->pixelWidth()), th = static_cast<float>(texture->pixelHeight());
    for (const AtlasFrameInfo& f : info.frames) {
        // A rotated frame occupies h × w texels from its corner.
        const float w = f.rotated ? f.rect.size.height : f.rect.size.width;
        const float h = f.rotated ? f.rect.size.width : f.rect.size.height;
        // A frame may touch the border. In a texture 128 wide, a rotated 40 x 30 frame at x = 98
        // covers 30 texels across and ends at 128, which passes; unrotated it would end at 138 and
        // be skipped.
        if (f.rect.origin.x < 0 || f.rect.origin.y < 0 || f.rect.origin.x + w > tw || f.rect.origin.y + h > th) {
            log::tagged(log::Level::Warn, kTag, "%s: frame \"%s\" lies outside its %d x %d texture, skipped",
                        plist.c_str(), f.name.c_str(), texture->pixelWidth(), texture->pixelHeight());
            continue;
        }
        SpriteFrame* frame = SpriteFrame::create(texture, f.rect, f.rotated, f.trimOffset, f.untrimmedSize);
        if (frame) FrameCache::instance().addFrame(frame, f.name, plist);
    }
    // Skipped frames do not make the load fail, so true can also mean that no frame was added.
    return true;
}

}  // namespace eng
