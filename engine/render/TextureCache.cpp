/*
 * Keeps one texture per key, with loaded files keyed by their resolved path. A load resolves the
 * name and returns the existing entry, or else decodes, uploads and stores a new one. The cache
 * holds its own reference to a texture and hands out plain pointers, so a caller who wants to keep
 * one must retain it; dropUnused lets go of those nobody else holds.
 */
#include "render/TextureCache.h"

#include "core/Log.h"
#include "render/Image.h"

#include "render/PackedTexture.h"
#include "services/Files.h"

namespace eng {
namespace {
// Built on first use, so setRoot works at any point of start-up.
std::string& rootFolder() {
    static std::string r;
    return r;
}
}  // namespace

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    // The packed atlas container decodes like PNG and JPEG, by its first bytes.
    static const bool packedRegistered = (PackedTexture::registerDecoder(), true);
    (void)packedRegistered;
    return cache;
}

void TextureCache::setRoot(const std::string& folder) {
    std::string f = folder;
    // The slash lets resolvePath simply join the parts: "assets" and "a.png" give "assets/a.png".
    // An empty folder stays empty, which sends resolvePath to the search folders.
    if (!f.empty() && f.back() != '/') f += '/';
    rootFolder() = f;
}

const std::string& TextureCache::root() { return rootFolder(); }

std::string TextureCache::resolvePath(const std::string& file) {
    if (file.empty() || fileio::isAbsolute(file)) return file;
    std::string rel = file;
    while (rel.compare(0, 2, "./") == 0) rel.erase(0, 2);
    // With a root set, the search folders are not consulted and the file need not exist.
    if (!rootFolder().empty()) return rootFolder() + rel;
    // Through the search folders; a name found nowhere keeps a key under the
    // asset root, so the failed load logs the path it looked for.
    std::string found = Files::resolve(rel);
    if (!found.empty()) return found;
    std::string root = Files::assetRoot();
    if (!root.empty() && root.back() != '/') root += '/';
    return root + rel;
}

std::map<std::string, Retained<Texture>>::const_iterator TextureCache::lookup(const std::string& key) const {
    auto it = entries_.find(key);
    // Keys given to add are stored as they are, so the plain spelling is tried before the resolved
    // path.
    if (it != entries_.end()) return it;
    return entries_.find(resolvePath(key));
}

Texture* TextureCache::load(const std::string& file) {
    if (file.empty()) {
        log::tagged(log::Level::Error, "TextureCache", "load: empty file name");
        return nullptr;
    }
    std::string path = resolvePath(file);
    auto it = entries_.find(path);
    if (it != entries_.end()) return it->second.get();
    Retained<Image> image = Retained<Image>::adopt(new Image());
    if (!image->load(path)) {
        log::tagged(log::Level::Error, "TextureCache", "cannot load texture \"%s\"", file.c_str());
        return nullptr;
    }
    // Counts decoded files; cache hits and failed decodes do not get here.
    ++loads_;
    // Not autoreleased: the cache's reference is the only one, so a texture nobody
    // took is unused at once.
    Retained<Texture> tex = Retained<Texture>::adopt(new Texture());
    if (!tex->initWithImage(image.get())) {
        log::tagged(log::Level::Error, "TextureCache", "cannot upload texture \"%s\"", file.c_str());
        return nullptr;
    }
    tex->setKey(path);
    // Adds the cache's reference; tex gives up its own on return, which leaves a count of 1 until
    // someone retains the texture.
    entries_[path] = tex;
    return tex.get();
}

Texture* TextureCache::add(Image* image, const std::string& key) {
    if (!image || key.empty()) {
        log::tagged(log::Level::Error, "TextureCache", "add: no image or empty key");
        return nullptr;
    }
    Retained<Texture> tex = Retained<Texture>::adopt(new Texture());
    if (!tex->initWithImage(image)) return nullptr;
    add(tex.get(), key);
    return tex.get();
}

void TextureCache::add(Texture* texture, const std::string& key) {
    if (!texture || key.empty()) return;
    texture->setKey(key);
    entries_[key] = texture;
}

Texture* TextureCache::find(const std::string& key) const {
    auto it = lookup(key);
    return it == entries_.end() ? nullptr : it->second.get();
}

bool TextureCache::remove(const std::string& key) {
    auto it = lookup(key);
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
}

void TextureCache::remove(Texture* texture) {
    if (!texture) return;
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->second.get() == texture) {
            // The match is by pointer, not by key. Erasing invalidates the iterator, so the loop
            // must end here.
            entries_.erase(it);
            return;
        }
    }
}

void TextureCache::dropUnused() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // A count of 1 is the cache's own reference; erase returns the next valid iterator.
        if (it->second->refCount() == 1) it = entries_.erase(it);
        else ++it;
    }
}

void TextureCache::runDeferredDrops() {
    if (!dropLater_) return;
    dropLater_ = false;
    dropUnused();
}

// The next load of the path decodes the file again; a texture still held elsewhere keeps its old
// pixels.
void TextureCache::invalidate(const std::string& path) { remove(path); }

void TextureCache::clear() {
    entries_.clear();
    dropLater_ = false;
}

}  // namespace eng
