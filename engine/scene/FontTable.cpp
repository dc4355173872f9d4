/*
 * Turns the font names used by the game into file paths and builds the ordered list of fallback
 * fonts. fileFor() asks the aliases first, then the built-in table or the file search, and ends at
 * the default font, so its result is empty only when that one is missing too. Aliases, added
 * fallbacks and the warnings already given share one State, which reset() empties. Names are
 * stored as given and searched at each query, so alias() and addFallback() accept a file that does
 * not exist, and the warning comes with the lookup.
 */
#include "scene/FontTable.h"

#include <sys/stat.h>

#include <map>
#include <set>

#include "core/Log.h"
#include "services/Files.h"

namespace eng {
namespace {

struct Entry {
    const char* name;
    const char* packFile;    // under the asset root, found through the file search
    const char* systemFile;  // Debian font used when the pack lacks the file
};

// The built-in table. The first entry is the default font.
constexpr Entry kTable[] = {
    {"Helvetica", "fonts/Helvetica.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
    {"ec.ttf", "fonts/ec.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
};

// Built-in fallbacks for characters the label's font lacks (Chinese notices).
constexpr Entry kFallbacks[] = {
    {"cjk", "fonts/Helvetica.ttf", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"},
};

struct State {
    std::map<std::string, std::string> aliases;
    std::vector<std::string> added;
    // Keys carry the prefix "alias:", "name:" or "fallback:", so one name can be reported once for
    // each kind of failure.
    std::set<std::string> warned;
};

// Built on the first call, so alias() and addFallback() also work from static initialisers in
// other files.
State& st() {
    static State s;
    return s;
}

bool isFile(const std::string& path) {
    struct stat sb;
    return !path.empty() && ::stat(path.c_str(), &sb) == 0 && S_ISREG(sb.st_mode);
}

// Lowers only the letters of s, so the suffix must be given in lower case: "A.TTF" matches ".ttf".
bool endsWith(const std::string& s, const char* suffix) {
    std::string x(suffix);
    if (s.size() < x.size()) return false;
    for (size_t i = 0; i < x.size(); ++i) {
        char c = s[s.size() - x.size() + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != x[i]) return false;
    }
    return true;
}

bool isFontFileName(const std::string& name) {
    return endsWith(name, ".ttf") || endsWith(name, ".ttc") || endsWith(name, ".otf");
}

// A file name through the file search: as given, then under "fonts/".
std::string findFile(const std::string& file) {
    if (file.empty()) return "";
    std::string p = Files::resolve(file);
    if (!p.empty()) return p;
    if (file[0] != '/') {
        p = Files::resolve("fonts/" + file);
        if (!p.empty()) return p;
    }
    return "";
}

std::string fileOf(const Entry& e) {
    std::string p = Files::resolve(e.packFile);
    if (!p.empty()) return p;
    // The system path is absolute and is checked directly, past the file search.
    return isFile(e.systemFile) ? std::string(e.systemFile) : std::string();
}

const Entry* tableEntry(const std::string& name) {
    for (const Entry& e : kTable)
        if (name == e.name) return &e;
    return nullptr;
}

}  // namespace

std::string Fonts::defaultFile() { return fileOf(kTable[0]); }

std::string Fonts::fileFor(const std::string& name) {
    State& s = st();
    auto a = s.aliases.find(name);
    if (a != s.aliases.end()) {
        std::string p = findFile(a->second);
        if (!p.empty()) return p;
        if (s.warned.insert("alias:" + name).second)
            log::tagged(log::Level::Warn, "Fonts", "\"%s\": alias file \"%s\" not found, using the default font",
                        name.c_str(), a->second.c_str());
        // A broken alias does not fall back to the table: "ec.ttf" aliased to a lost file gives
        // the default font, not its built-in entry.
        return defaultFile();
    }
    if (const Entry* e = tableEntry(name)) {
        std::string p = fileOf(*e);
        if (!p.empty()) return p;
    } else if (isFontFileName(name)) {
        std::string p = findFile(name);
        if (!p.empty()) return p;
    }
    // A table name whose pack and system files are both missing ends here too, without trying
    // findFile().
    if (s.warned.insert("name:" + name).second)
        log::tagged(log::Level::Warn, "Fonts", "\"%s\": unknown font, using the default font", name.c_str());
    return defaultFile();
}

void Fonts::alias(const std::string& name, const std::string& file) {
    if (file.empty()) st().aliases.erase(name);
    else st().aliases[name] = file;
}

void Fonts::addFallback(const std::string& file) {
    if (!file.empty()) st().added.push_back(file);
}

std::vector<std::string> Fonts::fallbackFiles() {
    std::vector<std::string> out;
    // Keeps the first position of a repeated path, so an added font that is also a built-in
    // fallback stays ahead of the others.
    auto put = [&](const std::string& p) {
        if (p.empty()) return;
        for (const auto& q : out)
            if (q == p) return;
        out.push_back(p);
    };
    for (const auto& f : st().added) {
        std::string p = findFile(f);
        if (p.empty()) {
            if (st().warned.insert("fallback:" + f).second)
                log::tagged(log::Level::Warn, "Fonts", "\"%s\": fallback font not found", f.c_str());
            continue;
        }
        put(p);
    }
    for (const Entry& e : kFallbacks) {
        put(Files::resolve(e.packFile));
        if (isFile(e.systemFile)) put(e.systemFile);
    }
    return out;
}

void Fonts::reset() {
    State& s = st();
    s.aliases.clear();
    s.added.clear();
    s.warned.clear();
}

}  // namespace eng
