#pragma once
// The process-wide cache of textures: file textures keyed by their resolved full
// path, others by a key of the caller's. The cache holds one reference to each
// entry; an entry is unused when that is the only reference.
#include <map>
#include <string>

#include "core/Retained.h"
#include "render/Texture.h"

namespace eng {

class Image;

class TextureCache {
public:
    static TextureCache& instance();

    // Relative file names resolve against this folder (empty: the working folder).
    static void setRoot(const std::string& folder);
    static const std::string& root();
    // The full path a file name stands for: absolute paths as given, others
    // against the root. The one place to swap in a search through folders.
    static std::string resolvePath(const std::string& file);

    // The texture of a file, decoded on first use. Null (and a log line) when the
    // file is missing or cannot be decoded. The cache owns the returned reference.
    Texture* load(const std::string& file);
    // Uploads an image as it is (bytes already premultiplied) under a key,
    // replacing an entry of that key.
    Texture* add(Image* image, const std::string& key);
    // Registers an existing texture under a key.
    void add(Texture* texture, const std::string& key);
    // Tries the key as given, then its resolved full path.
    Texture* find(const std::string& key) const;
    bool remove(const std::string& key);
    void remove(Texture* texture);
    // Removes every entry only the cache still references.
    void dropUnused();
    // The same, after the next release-pool drain (runDeferredDrops).
    void dropUnusedLater() { dropLater_ = true; }
    bool dropPending() const { return dropLater_; }
    // Called by the director after every pool drain.
    void runDeferredDrops();
    // Forgets the entry of a file that was rewritten (saves), so the next load reads it.
    void invalidate(const std::string& path);
    void clear();

    size_t size() const { return entries_.size(); }
    // Number of files decoded so far (tests check that a load hit the cache).
    unsigned long loadCount() const { return loads_; }

private:
    TextureCache() = default;
    std::map<std::string, Retained<Texture>>::const_iterator lookup(const std::string& key) const;
    std::map<std::string, Retained<Texture>> entries_;
    bool dropLater_ = false;
    unsigned long loads_ = 0;
};

}  // namespace eng
