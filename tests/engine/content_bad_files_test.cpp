// Every asset loader against the kinds of damage that go beyond a cut or
// random file: the wrong root type, a folder where the file should be, a file
// far over the loader's size limit, and nesting deeper than any real file.
// Each is refused with a log line and nothing else happens; the loader's own
// tests cover empty, cut and random files.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "ContentFixture.h"
#include "audio/Audio.h"
#include "core/Log.h"
#include "render/TextureCache.h"
#include "scene/AtlasLoader.h"
#include "scene/Emitter.h"
#include "scene/GlyphLabel.h"
#include "services/Plist.h"

namespace eng::test {
namespace {

struct Loader {
    const char* name;
    const char* file;
    std::function<bool(const std::string&)> load;  // true when the file was accepted
    std::string wrongRoot;                         // a well-formed file of the wrong kind
    std::string deep;                              // nesting deeper than any real file
};

std::string nested(const char* open, const char* close, int depth, const std::string& inner = "") {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    s += inner;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}

class BadFilesTest : public ContentTest {};

TEST_F(BadFilesTest, EveryLoaderRefusesWrongRootsFoldersHugeFilesAndDeepNesting) {
    const std::string arrayRoot = "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><integer>1</integer></array></plist>";
    const std::string deepPlist =
        "<plist version=\"1.0\">" + nested("<dict><key>k</key>", "</dict>", 200, "<dict/>") + "</plist>";
    const Loader loaders[] = {
        {"property list", "data.plist", [](const std::string& f) { return bool(Plist::read(f)); }, "<html>no</html>",
         deepPlist},
        {"atlas", "atlas.plist", [](const std::string& f) { return loadAtlas(f); }, arrayRoot, deepPlist},
        {"particles", "fx.plist", [](const std::string& f) { return Emitter::create(f) != nullptr; }, arrayRoot,
         deepPlist},
        {"armature", "a.ExportJson", [](const std::string& f) { return ArmatureLibrary::addFile(f); }, "[1, 2, 3]",
         nested("[", "]", 100000)},
        {"bitmap font", "f.fnt", [](const std::string& f) { return GlyphFont::load(f) != nullptr; }, arrayRoot,
         nested("info face=\"", "\"", 5000)},
        {"picture", "p.png", [](const std::string& f) { return TextureCache::instance().load(f) != nullptr; },
         "<plist/>", nested("\x89PNG", "", 4000)},
        {"sound", "s.mp3", [](const std::string& f) { return Effects::load(f); }, "\x89PNG\r\n\x1a\n plainly a picture",
         nested("ID3\x04", "", 4000)},
    };
    for (const Loader& l : loaders) {
        const struct {
            const char* kind;
            std::function<void(const std::string& path)> make;
        } damages[] = {
            {"wrong root type", [&](const std::string& p) { std::ofstream(p, std::ios::binary) << l.wrongRoot; }},
            {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }},
            // Sparse: 100 MB of zeros that cost nothing to make, over every limit.
            {"huge",
             [](const std::string& p) {
                 std::ofstream(p, std::ios::binary).put('<');
                 std::filesystem::resize_file(p, 100u << 20);
             }},
            {"deep nesting", [&](const std::string& p) { std::ofstream(p, std::ios::binary) << l.deep; }},
        };
        for (const auto& d : damages) {
            SCOPED_TRACE(std::string(l.name) + ", " + d.kind);
            const std::string name = std::string(d.kind[0] == 'a' ? "folder-" : "") + d.kind[0] + l.file;
            const std::string full = path(name);
            std::filesystem::remove_all(full);
            d.make(full);
            log::Capture capture;
            EXPECT_FALSE(l.load(name));
            EXPECT_FALSE(capture.lines().empty()) << "a log line says why";
            std::filesystem::remove_all(full);
        }
    }
}

}  // namespace
}  // namespace eng::test
