#pragma once
// The file system as the game sees it: an asset root with an ordered list of
// search folders, a per-user writable folder, and atomic writes for saved data.
//
// Lookup of a name (fullPath, exists, readAll and every loader):
//   - an empty name fails;
//   - an absolute path is used as it is (found when it is a regular file);
//   - a relative name with a ".." segment is refused, so names read from data
//     files cannot reach outside the asset root;
//   - otherwise root/F/name for each search folder F in order, then root/name;
//     the first regular file wins.
// Relative lookups (found or not) are cached per name until the root or the
// folder list changes; absolute paths are never cached.
//
// Main thread only, except resolve/exists/readAll of an absolute path, which
// touch no shared state.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace eng {

class Files {
public:
    static constexpr size_t kDefaultMaxRead = 64u << 20;

    // Asset root (made absolute; "" means the current folder). Clears the cache.
    static void setAssetRoot(const std::string& path);
    static std::string assetRoot();

    // Replaces the whole list. Folder names may carry a trailing "/" or not.
    static void setSearchFolders(const std::vector<std::string>& folders);
    static std::vector<std::string> searchFolders();

    // Absolute path of a name, or "" with a log line when not found.
    static std::string fullPath(const std::string& name);
    // The same walk without the log line (for modules that write their own).
    static std::string resolve(const std::string& name);
    // True when the name resolves to a regular file. Never logs.
    static bool exists(const std::string& name);

    // Whole file in binary. Fails (log) when missing, unreadable or larger
    // than maxBytes. An empty file is a successful read of zero bytes.
    static bool readAll(const std::string& name, std::vector<unsigned char>& out,
                        size_t maxBytes = kDefaultMaxRead);
    static bool readText(const std::string& name, std::string& out, size_t maxBytes = kDefaultMaxRead);

    // Per-user data folder, created on first query, always ending with "/".
    // Desktop: $XDG_DATA_HOME/<game>/ or ~/.local/share/<game>/.
    static std::string writableFolder();
    // Host and harness override (a test's temporary folder). "" restores the default.
    static void setWritableFolder(const std::string& path);
    // The game's folder name under the data folder.
    static void setGameName(const std::string& name);

    // Creates the folder and its missing parents. True when it exists afterwards.
    static bool makeFolder(const std::string& path, unsigned mode = 0755);

    // The one writer of saved data (preferences, property lists, saved looks,
    // pictures): writes path + ".tmp", flushes its data to storage, renames it
    // over path and flushes the folder entry. Anything at path (or at the
    // temporary name) that is not a regular file, such as a folder, is set aside
    // first (setAside, logged) so the save goes through. On any failure the
    // temporary file is removed, the old file is untouched and the answer is
    // false (log).
    static bool writeAtomic(const std::string& path, const void* data, size_t size);
    static bool writeAtomic(const std::string& path, const std::string& bytes) {
        return writeAtomic(path, bytes.data(), bytes.size());
    }

    static bool remove(const std::string& path);
    // Copies a file (the source is looked up like any name) with an atomic write.
    static bool copy(const std::string& from, const std::string& to);
    // Entry names of a folder (files and folders, no "." or ".."), sorted.
    static std::vector<std::string> listFolder(const std::string& path);

    // What stands at a path: nothing, a regular file (also through a link),
    // or anything else (a folder, a device, a dangling link...).
    enum class Entry { None, File, Other };
    static Entry entryAt(const std::string& path);

    // Renames a damaged file to path + ".bad" (".bad-2", "-3" ... when
    // taken); never overwrites an earlier copy. Answers the new name or "".
    static std::string setAside(const std::string& path);

    // Test hook inside writeAtomic. Stage Writing: the temporary file is open
    // and nothing is written yet; answering false simulates a failed write
    // (disk full). Stage BeforeRename: the temporary file is complete and
    // flushed; a hook may end the process here to simulate a crash.
    enum class WriteStage { Writing, BeforeRename };
    using WriteHook = std::function<bool(WriteStage, const std::string& tempPath)>;
    static void setWriteHook(WriteHook hook);

    // Told the path after every change that reached storage: an atomic write
    // (saved data, pictures), a removal, a file set aside. A host whose
    // storage needs an explicit flush (the browser's) flushes it here.
    using StoredListener = std::function<void(const std::string& path)>;
    static void setStoredListener(StoredListener listener);
    // Writers outside this class (image files) report their changes here.
    static void notifyStored(const std::string& path);

    // Restores the defaults (root, folders, writable folder, cache, hook, listener).
    static void reset();
};

}  // namespace eng
