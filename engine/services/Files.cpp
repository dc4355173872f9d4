/*
 * Turns asset names into paths, reads whole files into memory, and stores files so that a crash
 * leaves either the old or the new contents. A relative name is searched for in the configured
 * folders and then the root, and the result is cached; an absolute name skips both. Saving goes
 * through a temporary file that is renamed into place, after which the stored listener is told the
 * path. The settings and the cache share one State without a lock, so calls that touch it need to
 * stay on one thread.
 */
#include "services/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "core/Log.h"

namespace eng {
namespace {

constexpr const char* kTag = "Files";

struct State {
    std::string root;  // absolute, no trailing "/" ("" until first use)
    std::vector<std::string> folders;
    // Misses are remembered as well: a name looked up before its file exists stays missing until
    // the root or the search folders are set again, or reset() runs.
    std::unordered_map<std::string, std::string> cache;  // name -> path or ""
    std::string writableOverride;
    std::string writable;  // resolved writable folder, "" until first query
    // Set before the folder is created, so a failure is logged once per resolved folder and not on
    // every query.
    bool writableChecked = false;
    std::string gameName = "PrincessMakeover";
    Files::WriteHook hook;
    Files::StoredListener stored;
};

// Built on the first call, so it is also usable from the initialisers of other static objects.
State& state() {
    static State s;
    return s;
}

std::string currentFolder() {
    char buf[4096];
    if (::getcwd(buf, sizeof buf)) return buf;
    return ".";
}

bool isAbsolute(const std::string& p) { return !p.empty() && p[0] == '/'; }

// The size test keeps the root folder "/" from shrinking to an empty string.
std::string stripTrailingSlashes(std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

// Joins with exactly one separator between the parts.
std::string join(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    // A lone "/" on the left becomes empty here and gets its slash back below: "/" and "a" give
    // "/a", while "a//" and "/b" give "a/b".
    std::string left = a;
    while (!left.empty() && left.back() == '/') left.pop_back();
    size_t start = 0;
    while (start < b.size() && b[start] == '/') ++start;
    return left + "/" + b.substr(start);
}

// Purely textual: "." and ".." segments and links stay as they are. An empty path means the
// current folder.
std::string makeAbsolute(const std::string& p) {
    if (p.empty()) return currentFolder();
    if (isAbsolute(p)) return stripTrailingSlashes(p);
    return stripTrailingSlashes(join(currentFolder(), p));
}

// Compares whole segments, so "a/../b" matches and "a..b" does not. For "a/.." the segments are
// [0,1) and [2,4); i then becomes 5, past the size of 4, which ends the loop.
bool hasParentSegment(const std::string& name) {
    size_t i = 0;
    while (i <= name.size()) {
        size_t j = name.find('/', i);
        if (j == std::string::npos) j = name.size();
        if (name.compare(i, j - i, "..") == 0 && j - i == 2) return true;
        i = j + 1;
    }
    return false;
}

// stat follows links, so a link to a regular file counts as one.
bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

const std::string& root() {
    State& s = state();
    // Fixed at the first use; a later change of the process's current folder does not move the
    // root.
    if (s.root.empty()) s.root = currentFolder();
    return s.root;
}

enum class Lookup { Found, Empty, Refused, Missing };

// Absolute paths touch no shared state, so they may be resolved on any thread.
Lookup lookup(const std::string& name, std::string& out) {
    out.clear();
    if (name.empty()) return Lookup::Empty;
    if (isAbsolute(name)) {
        if (!isRegularFile(name)) return Lookup::Missing;
        out = name;
        return Lookup::Found;
    }
    // Tested before the cache, so refused names never enter it. Absolute names have returned
    // already and may contain "..".
    if (hasParentSegment(name)) return Lookup::Refused;
    State& s = state();
    auto it = s.cache.find(name);
    if (it != s.cache.end()) {
        out = it->second;
        return out.empty() ? Lookup::Missing : Lookup::Found;
    }
    std::string found;
    // The first folder holding the file wins, so the order of the folders decides which one
    // overrides another. join drops leading slashes, so even a folder written as "/x" is looked
    // for beneath the root.
    for (const std::string& folder : s.folders) {
        std::string candidate = join(join(root(), folder), name);
        if (isRegularFile(candidate)) {
            found = candidate;
            break;
        }
    }
    if (found.empty()) {
        std::string candidate = join(root(), name);
        if (isRegularFile(candidate)) found = candidate;
    }
    s.cache[name] = found;
    out = found;
    return found.empty() ? Lookup::Missing : Lookup::Found;
}

const char* lookupReason(Lookup l) {
    switch (l) {
    case Lookup::Found: return "found";
    case Lookup::Empty: return "empty file name";
    case Lookup::Refused: return "refused (\"..\" in a relative name)";
    case Lookup::Missing: return "not found";
    }
    return "?";
}

// "/a/b" gives "/a", "/a" gives "/", and a bare "a" gives "." for the current folder.
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// write may accept fewer bytes than asked, so the loop goes on from where it stopped. On false,
// errno still holds the cause for the caller; a size of 0 succeeds without touching the pointer.
bool writeFully(int fd, const unsigned char* p, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= size_t(w);
    }
    return true;
}

std::string defaultDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as the XDG base directory convention asks, and HOME is
    // tried next.
    if (xdg && isAbsolute(xdg)) return join(xdg, state().gameName);
    const char* home = std::getenv("HOME");
    if (home && *home) return join(join(home, ".local/share"), state().gameName);
    return join(join(currentFolder(), ".local/share"), state().gameName);
}

}  // namespace

void Files::setAssetRoot(const std::string& path) {
    State& s = state();
    s.root = makeAbsolute(path);
    // Cached paths were built from the old root and would keep pointing there.
    s.cache.clear();
}

std::string Files::assetRoot() { return root(); }

void Files::setSearchFolders(const std::vector<std::string>& folders) {
    State& s = state();
    s.folders.clear();
    for (const std::string& f : folders) {
        if (f.empty()) continue;  // the root is searched last anyway
        s.folders.push_back(f);
    }
    s.cache.clear();
}

std::vector<std::string> Files::searchFolders() { return state().folders; }

std::string Files::fullPath(const std::string& name) {
    std::string out;
    Lookup l = lookup(name, out);
    if (l != Lookup::Found) log::tagged(log::Level::Warn, kTag, "%s: %s", name.c_str(), lookupReason(l));
    return out;
}

// The silent counterpart of fullPath, for callers to whom a missing file is normal; empty means
// not resolved.
std::string Files::resolve(const std::string& name) {
    std::string out;
    lookup(name, out);
    return out;
}

bool Files::exists(const std::string& name) { return !resolve(name).empty(); }

// On false, out is empty. The limit is inclusive: a file of exactly maxBytes is read.
bool Files::readAll(const std::string& name, std::vector<unsigned char>& out, size_t maxBytes) {
    out.clear();
    std::string path;
    Lookup l = lookup(name, path);
    if (l != Lookup::Found) {
        log::tagged(log::Level::Warn, kTag, "%s: %s", name.c_str(), lookupReason(l));
        return false;
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        log::tagged(log::Level::Warn, kTag, "%s: cannot open (%s)", path.c_str(), std::strerror(errno));
        return false;
    }
    // Asks the open descriptor, not the path, so type and size belong to the file being read even
    // if the name has been replaced since the lookup.
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        log::tagged(log::Level::Warn, kTag, "%s: not a regular file", path.c_str());
        return false;
    }
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (size_t(st.st_size) > maxBytes) {
        ::close(fd);
        log::tagged(log::Level::Warn, kTag, "%s: %lld bytes, over the limit of %zu", path.c_str(),
                    (long long)st.st_size, maxBytes);
        return false;
    }
    out.resize(size_t(st.st_size));
    size_t got = 0;
    bool ok = true;
    while (got < out.size()) {
        ssize_t r = ::read(fd, out.data() + got, out.size() - got);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            ok = false;
            break;
        }
        if (r == 0) break;  // shrank while reading: keep what is there
        got += size_t(r);
    }
    // A file that grew while reading is still bounded by the size read above.
    ::close(fd);
    if (!ok) {
        log::tagged(log::Level::Warn, kTag, "%s: read error (%s)", path.c_str(), std::strerror(errno));
        out.clear();
        return false;
    }
    // Drops the zero-filled tail when the file ended early.
    out.resize(got);
    return true;
}

// The bytes are taken as they are, with no conversion of line ends or encoding.
bool Files::readText(const std::string& name, std::string& out, size_t maxBytes) {
    std::vector<unsigned char> bytes;
    out.clear();
    if (!readAll(name, bytes, maxBytes)) return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
}

std::string Files::writableFolder() {
    State& s = state();
    if (s.writable.empty()) {
        std::string folder = s.writableOverride.empty() ? defaultDataFolder() : s.writableOverride;
        // The trailing slash is part of the result, so callers can append a file name directly.
        s.writable = stripTrailingSlashes(makeAbsolute(folder)) + "/";
        s.writableChecked = false;
    }
    if (!s.writableChecked) {
        s.writableChecked = true;
        if (!makeFolder(s.writable))
            log::tagged(log::Level::Error, kTag, "%s: cannot create the writable folder; saves will fail",
                        s.writable.c_str());
    }
    return s.writable;
}

// Nothing is created here; the next writableFolder() call resolves the path and makes the folder.
void Files::setWritableFolder(const std::string& path) {
    State& s = state();
    s.writableOverride = path;
    s.writable.clear();
    s.writableChecked = false;
}

void Files::setGameName(const std::string& name) {
    State& s = state();
    s.gameName = name.empty() ? "PrincessMakeover" : name;
    // The name only shapes the default folder, so an overridden one keeps its resolved path. Files
    // already saved under the old name are not moved.
    if (s.writableOverride.empty()) {
        s.writable.clear();
        s.writableChecked = false;
    }
}

bool Files::makeFolder(const std::string& path, unsigned mode) {
    if (path.empty()) return false;
    std::string p = stripTrailingSlashes(path);
    if (isFolder(p)) return true;
    // Create each missing level from the top.
    size_t pos = 0;
    while (pos != std::string::npos) {
        // Searching from pos + 1 skips a leading slash. "/a/b" yields "/a" and then, with pos at
        // npos, the whole "/a/b", after which the loop ends.
        pos = p.find('/', pos + 1);
        std::string part = p.substr(0, pos);
        if (part.empty() || isFolder(part)) continue;
        // EEXIST may mean that another process has just made the folder, or that something else
        // holds the name; the check at the end tells them apart.
        if (::mkdir(part.c_str(), mode_t(mode)) != 0 && errno != EEXIST) {
            log::tagged(log::Level::Warn, kTag, "%s: cannot create folder (%s)", part.c_str(), std::strerror(errno));
            return false;
        }
    }
    return isFolder(p);
}

// The order matters: write, flush, close, rename, then flush the folder. The folder must already
// exist, and the temporary name is fixed per path, so two saves of one path must not overlap.
bool Files::writeAtomic(const std::string& path, const void* data, size_t size) {
    if (path.empty()) {
        log::tagged(log::Level::Warn, kTag, "writeAtomic: empty path");
        return false;
    }
    const std::string temp = path + ".tmp";
    // Shared exit for failures: logs, removes the temporary file and returns false. An err of 0 is
    // logged as "refused".
    auto fail = [&](const char* what, int err) {
        log::tagged(log::Level::Warn, kTag, "%s: %s (%s); cannot write it, the old file stays", path.c_str(), what,
                    err ? std::strerror(err) : "refused");
        ::unlink(temp.c_str());
        return false;
    };
    // A folder (or anything but a file) standing at either name would make
    // every save fail for good: keep it aside like a damaged file instead.
    for (const std::string* at : {&temp, &path}) {
        if (entryAt(*at) != Entry::Other) continue;
        std::string aside = setAside(*at);
        log::tagged(log::Level::Error, kTag, "%s is not a regular file; %s", at->c_str(),
                    aside.empty() ? "it could not be set aside" : ("kept as " + aside).c_str());
        if (aside.empty()) return fail("the path is taken", EEXIST);
    }
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create the temporary file", errno);
    // A copy, so both stages use the same hook even if it is replaced during the save.
    WriteHook hook = state().hook;
    if (hook && !hook(WriteStage::Writing, temp)) {
        ::close(fd);
        // A hook that declines is reported like a full disk.
        return fail("write failed", ENOSPC);
    }
    if (!writeFully(fd, static_cast<const unsigned char*>(data), size)) {
        // Saved first because close may overwrite errno.
        int err = errno;
        ::close(fd);
        return fail("write failed", err);
    }
    // Without this flush the rename could reach the disk before the data, leaving an empty or
    // partial file under the real name after a power cut.
    if (::fsync(fd) != 0) {
        int err = errno;
        ::close(fd);
        return fail("flush failed", err);
    }
    // Some file systems report a delayed write error only on close.
    if (::close(fd) != 0) return fail("close failed", errno);
    if (hook && !hook(WriteStage::BeforeRename, temp)) return fail("rename refused", 0);
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("rename failed", errno);
    // Flush the folder entry so the rename itself survives a power cut.
    int dfd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Best effort: the new file is already in place, so a failure here does not fail the save.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    notifyStored(path);
    return true;
}

bool Files::remove(const std::string& path) {
    if (::unlink(path.c_str()) != 0) {
        log::tagged(log::Level::Warn, kTag, "%s: cannot remove (%s)", path.c_str(), std::strerror(errno));
        return false;
    }
    // Removal is announced just like a save, so a listener has to look at the path to tell which
    // one happened.
    notifyStored(path);
    return true;
}

// The two names are treated differently: a relative source is looked up among the assets, while a
// relative target is taken from the process's current folder.
bool Files::copy(const std::string& from, const std::string& to) {
    std::vector<unsigned char> bytes;
    if (!readAll(from, bytes)) return false;
    return writeAtomic(to, bytes.data(), bytes.size());
}

std::vector<std::string> Files::listFolder(const std::string& path) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(path.c_str());
    if (!dir) {
        log::tagged(log::Level::Warn, kTag, "%s: cannot list (%s)", path.c_str(), std::strerror(errno));
        return names;
    }
    while (dirent* e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        names.emplace_back(e->d_name);
    }
    ::closedir(dir);
    // readdir gives no particular order; sorting by bytes makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

// None also covers a path that cannot be examined, for example because a parent folder is missing.
Files::Entry Files::entryAt(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) return S_ISREG(st.st_mode) ? Entry::File : Entry::Other;
    // Nothing to follow: a dangling link still occupies the name.
    if (::lstat(path.c_str(), &st) == 0) return Entry::Other;
    return Entry::None;
}

std::string Files::setAside(const std::string& path) {
    struct stat st;
    // lstat looks at the entry itself, so a dangling link can be set aside too.
    if (::lstat(path.c_str(), &st) != 0) {
        log::tagged(log::Level::Warn, kTag, "%s: cannot set aside (%s)", path.c_str(), std::strerror(errno));
        return "";
    }
    for (int n = 1; n < 10000; ++n) {
        // Tries "x.bad", "x.bad-2", "x.bad-3" and so on up to "x.bad-9999". The lstat below
        // matters because rename would silently replace an earlier copy.
        std::string candidate = path + ".bad" + (n == 1 ? std::string() : "-" + std::to_string(n));
        if (::lstat(candidate.c_str(), &st) == 0) continue;  // an earlier copy: keep it
        if (::rename(path.c_str(), candidate.c_str()) != 0) {
            log::tagged(log::Level::Warn, kTag, "%s: cannot set aside (%s)", path.c_str(), std::strerror(errno));
            return "";
        }
        // The listener gets the new name, not the one that was vacated.
        notifyStored(candidate);
        return candidate;
    }
    log::tagged(log::Level::Warn, kTag, "%s: cannot set aside (too many damaged copies)", path.c_str());
    return "";
}

void Files::setWriteHook(WriteHook hook) { state().hook = std::move(hook); }

void Files::setStoredListener(StoredListener listener) { state().stored = std::move(listener); }

void Files::notifyStored(const std::string& path) {
    // A copy: the listener may replace itself.
    StoredListener listener = state().stored;
    if (listener) listener(path);
}

// Back to the defaults except for the game name: root, search folders, cache, writable folder,
// hook and listener are all dropped. A field added to State is cleared here too unless it is
// carried over in the same way.
void Files::reset() {
    State& s = state();
    std::string game = s.gameName;
    s = State();
    s.gameName = game;
}

}  // namespace eng
