// Every file of the generated asset pack, loaded through the engine's own loaders the way
// the game loads it at run time. The families' manifests say which files the pack holds;
// each kind of file has one test that walks all files of that kind and lists every file a
// loader refuses or complains about (a warning or error logged while it loads), so one run
// shows every problem at once.
//
// ASSET_PACK_DIR is the pack folder of the build (or of another build whose pack is shared).
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "audio/Mp3Decoder.h"
#include "core/Log.h"
#include "core/Object.h"
#include "core/Retained.h"
#include "core/Value.h"
#include "render/Image.h"
#include "render/Texture.h"
#include "render/TextureCache.h"
#include "scene/Armature.h"
#include "scene/AtlasLoader.h"
#include "scene/Emitter.h"
#include "scene/FontTable.h"
#include "scene/FrameCache.h"
#include "scene/GlyphLabel.h"
#include "scene/Scene.h"
#include "scene/TextLabel.h"
#include "services/Files.h"
#include "services/Plist.h"
#include "testing/Harness.h"

#ifndef ASSET_PACK_DIR
#error "ASSET_PACK_DIR must name the asset pack folder"
#endif

namespace eng {
namespace {

namespace fs = std::filesystem;

// The search folders the game sets at start-up, in its order.
const std::vector<std::string> kSearchFolders = {"image", "datalist", "fonts", "particles"};

// Characters the game prints with the bitmap digit font (gold, prices, scores, timers).
const char kPrintedGlyphs[] = "0123456789X+-/:";

// The font names the game asks the font table for, and the pack file each must find.
struct TableFont {
    const char* name;
    const char* packFile;
    const char* sample;  // a text the game shows in this font
};
const TableFont kTableFonts[] = {
    {"Helvetica", "fonts/Helvetica.ttf", "Princess 0123456789 \xE5\x81\xA5\xE5\xBA\xB7\xE6\xB8\xB8\xE6\x88\x8F"},
    {"ec.ttf", "fonts/ec.ttf", "0123456789"},
};

// Longest decode accepted for one sound (the longest music loop is well below it).
constexpr double kMaxSoundSeconds = 600;

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string extensionOf(const std::string& rel) {
    std::string name = fs::path(rel).filename().string();
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : lower(name.substr(dot));
}

std::string codePoint(char32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04lX", static_cast<unsigned long>(cp));
    return buf;
}

bool startsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

std::string packRoot() { return fs::path(ASSET_PACK_DIR).lexically_normal().string(); }

std::string fullPath(const std::string& rel) { return (fs::path(packRoot()) / rel).lexically_normal().string(); }

// The families' manifests: every pack path they list, sorted, without repeats.
std::vector<std::string> manifestFiles(std::vector<std::string>& problems) {
    std::set<std::string> files;
    const fs::path folder = fs::path(packRoot()) / ".manifest";
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
        if (!e.is_regular_file() || e.path().extension() != ".txt") continue;
        std::ifstream in(e.path());
        std::string line;
        while (std::getline(in, line)) {
            while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
            if (!line.empty()) files.insert(line);
        }
    }
    if (ec) problems.push_back(folder.string() + ": " + ec.message());
    return std::vector<std::string>(files.begin(), files.end());
}

// Collects the warnings and errors logged while it is alive (what a loader says when it
// refuses a file or falls back to a default).
class LogWatch {
public:
    LogWatch() {
        log::setSink([this](log::Level level, const std::string& tag, const std::string& line) {
            if (level == log::Level::Warn || level == log::Level::Error)
                lines_.push_back(tag.empty() ? line : tag + ": " + line);
        });
    }
    ~LogWatch() { log::resetSink(); }
    LogWatch(const LogWatch&) = delete;
    LogWatch& operator=(const LogWatch&) = delete;

    // The lines since the last call, joined, and forgets them.
    std::string take() {
        std::string out;
        for (const std::string& l : lines_) out += (out.empty() ? "" : " | ") + l;
        lines_.clear();
        return out;
    }

private:
    std::vector<std::string> lines_;
};

class PackLoaders : public ::testing::Test {
protected:
    static Harness::Options options() {
        Harness::Options o;
        o.assetRoot = packRoot();
        o.captureLog = false;  // the watch below reads the log with its levels
        return o;
    }

    void SetUp() override {
        ASSERT_TRUE(harness_.ok()) << "no GL context (EGL_PLATFORM=surfaceless?)";
        Files::setSearchFolders(kSearchFolders);
        TextureCache::setRoot("");
        files_ = manifestFiles(problems_);
        ASSERT_FALSE(files_.empty()) << "no family manifests under " << packRoot()
                                     << "/.manifest: the pack was not generated";
        log_.take();
    }

    void TearDown() override {
        ArmatureLibrary::purge();
        GlyphFont::clearCache();
        Fonts::reset();
        ReleasePool::current().drain();
        TextureCache::instance().dropUnused();
    }

    // The manifest files whose extension is one of `exts` (lower case, with the dot).
    std::vector<std::string> filesOfKind(std::initializer_list<const char*> exts) const {
        std::vector<std::string> out;
        for (const std::string& rel : files_) {
            const std::string ext = extensionOf(rel);
            for (const char* e : exts)
                if (ext == e) out.push_back(rel);
        }
        return out;
    }

    // The name the game asks for: the bare name when the search order finds this very
    // file under it, else the file's full path (loaders accept both).
    std::string gameName(const std::string& rel) const {
        const size_t slash = rel.find('/');
        if (slash != std::string::npos) {
            const std::string folder = rel.substr(0, slash);
            if (std::find(kSearchFolders.begin(), kSearchFolders.end(), folder) != kSearchFolders.end()) {
                const std::string bare = rel.substr(slash + 1);
                if (fs::path(Files::resolve(bare)).lexically_normal().string() == fullPath(rel)) return bare;
            }
        }
        return fullPath(rel);
    }

    void bad(const std::string& rel, const std::string& why) { problems_.push_back(rel + ": " + why); }

    // What the loaders logged since the last call, to explain a refusal ("" when nothing).
    std::string logged() {
        const std::string said = log_.take();
        return said.empty() ? std::string() : " (logged: " + said + ")";
    }

    // A file is bad when its loader logged a warning or an error while loading it.
    void badIfLogged(const std::string& rel) {
        const std::string said = log_.take();
        if (!said.empty()) bad(rel, "the loader logged: " + said);
    }

    // One failure listing every problem found, after `checked` files of a kind.
    void report(const char* kind, size_t checked) {
        EXPECT_GT(checked, 0u) << "the pack holds no " << kind;
        std::set<std::string> badFiles;
        std::ostringstream out;
        for (const std::string& p : problems_) {
            badFiles.insert(p.substr(0, p.find(": ")));
            out << "\n  " << p;
        }
        EXPECT_TRUE(problems_.empty()) << badFiles.size() << " of " << checked << " " << kind
                                       << " have problems:" << out.str();
    }

    Harness harness_{options()};
    LogWatch log_;
    std::vector<std::string> files_;
    std::vector<std::string> problems_;
};

// The manifests and the pack agree: every listed file exists, every file of the pack is
// listed (else no test below would load it), and every file is of a kind a loader reads.
TEST_F(PackLoaders, ManifestsCoverThePack) {
    const std::set<std::string> known = {".png", ".jpg", ".jpeg", ".ccz", ".plist", ".exportjson",
                                         ".fnt", ".mp3", ".ttf",  ".ttc", ".otf"};
    std::set<std::string> listed(files_.begin(), files_.end());
    for (const std::string& rel : files_) {
        if (!fs::is_regular_file(fullPath(rel))) bad(rel, "listed by a manifest but not in the pack");
        if (!known.count(extensionOf(rel))) bad(rel, "no engine loader reads this kind of file");
    }
    size_t onDisk = 0;
    const fs::path root(packRoot());
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string rel = fs::relative(it->path(), root).generic_string();
        if (rel == ".manifest") {
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file()) continue;
        ++onDisk;
        if (!listed.count(rel)) bad(rel, "in the pack but in no manifest");
    }
    report("files", onDisk);
}

// Pictures decode (PNG, JPEG and the packed container); a sample of each folder and kind
// also becomes a texture through the cache under the name the game asks for.
TEST_F(PackLoaders, Pictures) {
    const std::vector<std::string> pictures = filesOfKind({".png", ".jpg", ".jpeg", ".ccz"});
    TextureCache& cache = TextureCache::instance();  // also registers the packed container's decoder
    std::set<std::string> sampled;                   // folder + extension already sent to the GPU
    for (const std::string& rel : pictures) {
        Retained<Image> image = Image::createFromFile(fullPath(rel));
        if (!image) {
            bad(rel, "Image::load refuses it" + logged());
        } else if (image->width() <= 0 || image->height() <= 0) {
            bad(rel, "decodes to an empty picture");
        } else {
            const std::string kind = fs::path(rel).parent_path().string() + extensionOf(rel);
            if (sampled.insert(kind).second) {
                const std::string name = gameName(rel);
                Texture* t = cache.load(name);
                if (!t)
                    bad(rel, "TextureCache::load(\"" + name + "\") refuses it");
                else if (t->pixelWidth() != image->width() || t->pixelHeight() != image->height())
                    bad(rel, "texture is " + std::to_string(t->pixelWidth()) + "x" + std::to_string(t->pixelHeight()) +
                                 ", the picture " + std::to_string(image->width()) + "x" +
                                 std::to_string(image->height()));
                cache.remove(name);
            }
            badIfLogged(rel);
        }
        image = nullptr;
        ReleasePool::current().drain();  // decoded pictures are large: keep one at a time
    }
    report("pictures", pictures.size());
}

// Every property list parses as a whole.
TEST_F(PackLoaders, PropertyLists) {
    const std::vector<std::string> plists = filesOfKind({".plist"});
    for (const std::string& rel : plists) {
        if (!Plist::read(fullPath(rel))) bad(rel, "Plist::read refuses it");
        badIfLogged(rel);
    }
    report("property lists", plists.size());
}

// Atlases (property lists with "frames") load into the frame cache with every frame
// registered and inside its texture.
TEST_F(PackLoaders, Atlases) {
    size_t atlases = 0;
    for (const std::string& rel : filesOfKind({".plist"})) {
        Retained<Value> root = Plist::read(fullPath(rel));
        auto* dict = as<Dictionary>(root.get());
        if (!dict || !dict->has("frames")) {
            log_.take();  // parse problems belong to the property-list test
            continue;
        }
        ++atlases;
        AtlasInfo info;
        if (!readAtlas(*dict, rel, info)) {
            bad(rel, "readAtlas refuses its keys" + logged());
            continue;
        }
        if (info.frames.empty()) bad(rel, "declares no frame");
        const std::string name = gameName(rel);
        if (!loadAtlas(name)) {
            bad(rel, "loadAtlas refuses it" + logged());
            continue;
        }
        for (const AtlasFrameInfo& f : info.frames) {
            SpriteFrame* frame = FrameCache::instance().frame(f.name);
            if (!frame || !frame->texture()) {
                bad(rel, "frame \"" + f.name + "\" was not registered");
                continue;
            }
            const Texture* t = frame->texture();
            const Rect& r = frame->rect();
            const float w = f.rotated ? r.size.height : r.size.width;
            const float h = f.rotated ? r.size.width : r.size.height;
            if (r.origin.x < 0 || r.origin.y < 0 || r.origin.x + w > t->pixelWidth() ||
                r.origin.y + h > t->pixelHeight())
                bad(rel, "frame \"" + f.name + "\" lies outside its " + std::to_string(t->pixelWidth()) + "x" +
                             std::to_string(t->pixelHeight()) + " texture");
        }
        badIfLogged(rel);
        FrameCache::instance().removeFramesOf(name);
        TextureCache::instance().dropUnused();
    }
    report("atlases", atlases);
}

// Particle files create their system with its texture, and the system emits once it runs.
TEST_F(PackLoaders, ParticleSystems) {
    Scene* scene = harness_.showScene();
    ASSERT_NE(scene, nullptr);
    size_t systems = 0;
    for (const std::string& rel : filesOfKind({".plist"})) {
        if (!startsWith(rel, "particles/")) continue;
        Retained<Value> root = Plist::read(fullPath(rel));
        auto* dict = as<Dictionary>(root.get());
        if (dict && dict->has("frames")) continue;  // an atlas kept beside the effects
        log_.take();
        ++systems;
        const std::string name = gameName(rel);
        Retained<Emitter> e = Emitter::create(name);
        if (!e) {
            bad(rel, "Emitter::create refuses it" + logged());
            continue;
        }
        if (!e->texture()) bad(rel, "its texture \"" + e->config().texture + "\" is not found or does not load");
        scene->addChild(e.get());
        // The slowest effects emit a few particles a second; none may stay empty for 2 s.
        for (int frame = 0; frame < 120 && e->count() == 0; ++frame) harness_.step();
        if (e->count() == 0) bad(rel, "emits no particle in its first 2 s");
        e->removeFromParent();
        badIfLogged(rel);
    }
    report("particle files", systems);
}

// Armature files register, and every armature they define builds with all its displays.
TEST_F(PackLoaders, Armatures) {
    const std::vector<std::string> files = filesOfKind({".exportjson"});
    for (const std::string& rel : files) {
        std::vector<unsigned char> bytes;
        Retained<ArmatureFileData> parsed;
        if (Files::readAll(fullPath(rel), bytes)) parsed = ArmatureLibrary::parse(bytes.data(), bytes.size(), rel);
        const std::string name = gameName(rel);
        if (!parsed || !ArmatureLibrary::addFile(name)) {
            bad(rel, "ArmatureLibrary refuses it" + logged());
            continue;
        }
        for (const Retained<ArmatureData>& data : parsed->armatures) {
            Retained<Armature> a = Armature::create(data->name);
            if (!a) {
                bad(rel, "Armature::create(\"" + data->name + "\") fails");
                continue;
            }
            if (a->bones().size() != data->bones.size())
                bad(rel, "armature \"" + data->name + "\" builds " + std::to_string(a->bones().size()) + " of " +
                             std::to_string(data->bones.size()) + " bones");
            if (data->animations.empty()) bad(rel, "armature \"" + data->name + "\" has no movement");
        }
        badIfLogged(rel);
        ArmatureLibrary::removeFile(name);
        ReleasePool::current().drain();
    }
    report("armature files", files.size());
}

// Bitmap fonts load with their page and hold every character the game prints with them.
TEST_F(PackLoaders, BitmapFonts) {
    const std::vector<std::string> fonts = filesOfKind({".fnt"});
    for (const std::string& rel : fonts) {
        Retained<GlyphFont> font = GlyphFont::load(gameName(rel));
        if (!font) {
            bad(rel, "GlyphFont::load refuses it" + logged());
            continue;
        }
        std::string missing;
        for (const char* c = kPrintedGlyphs; *c; ++c)
            if (!font->glyph(static_cast<char32_t>(*c))) missing += *c;
        if (!missing.empty()) bad(rel, "lacks the glyphs \"" + missing + "\"");
        if (font->lineHeight() <= 0) bad(rel, "has no line height");
        GlyphLabel* label = GlyphLabel::createWithFont("0123456789", font.get());
        if (!label || !label->texture())
            bad(rel, "a label cannot load its page");
        else if (label->glyphCount() != 10)
            bad(rel, "a label places " + std::to_string(label->glyphCount()) + " of the 10 digits");
        badIfLogged(rel);
    }
    report("bitmap fonts", fonts.size());
}

// Sounds decode with the engine's decoder, whole (as effects are) and as a stream (as
// music is) that reaches the end of the file without a bad frame.
TEST_F(PackLoaders, Sounds) {
    const std::vector<std::string> sounds = filesOfKind({".mp3"});
    const int rate = 44100;
    for (const std::string& rel : sounds) {
        auto bytes = std::make_shared<ByteBuffer>();
        if (!Files::readAll(fullPath(rel), *bytes)) {
            bad(rel, "cannot be read" + logged());
            continue;
        }
        Pcm pcm;
        std::string error;
        if (!decodeMp3(*bytes, rate, static_cast<size_t>(kMaxSoundSeconds * rate), pcm, error))
            bad(rel, "does not decode (" + error + ")");
        else if (pcm.frames() == 0)
            bad(rel, "decodes to no sample");
        Mp3Stream stream;
        if (!stream.open(bytes, rate, error)) {
            bad(rel, "the stream does not open (" + error + ")");
        } else {
            std::vector<int16_t> chunk;
            while (!stream.atEnd()) {
                chunk.clear();
                if (stream.read(chunk, 16384) == 0 && !stream.atEnd()) break;
            }
            if (!stream.stopReason().empty()) bad(rel, "the stream stops early (" + stream.stopReason() + ")");
            if (stream.decodedFrames() != pcm.frames())
                bad(rel, "streams " + std::to_string(stream.decodedFrames()) + " frames but decodes " +
                             std::to_string(pcm.frames()));
        }
        badIfLogged(rel);
    }
    report("sounds", sounds.size());
}

// TrueType files open in FreeType (every face of a collection), the font table finds the
// pack's file for each name the game asks for, and a label renders a text of the game.
TEST_F(PackLoaders, TrueTypeFonts) {
    const std::vector<std::string> fonts = filesOfKind({".ttf", ".ttc", ".otf"});
    FT_Library lib = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&lib), 0);
    std::unique_ptr<FT_LibraryRec_, decltype(&FT_Done_FreeType)> libGuard(lib, FT_Done_FreeType);
    for (const std::string& rel : fonts) {
        const std::string path = fullPath(rel);
        FT_Face face = nullptr;
        if (FT_New_Face(lib, path.c_str(), 0, &face) != 0 || !face) {
            bad(rel, "FreeType cannot open it");
            continue;
        }
        const FT_Long faces = face->num_faces;
        FT_Done_Face(face);
        for (FT_Long i = 0; i < faces; ++i) {
            face = nullptr;
            if (FT_New_Face(lib, path.c_str(), i, &face) != 0 || !face) {
                bad(rel, "FreeType cannot open face " + std::to_string(i));
                continue;
            }
            if (!FT_IS_SCALABLE(face)) bad(rel, "face " + std::to_string(i) + " is not scalable");
            for (char d = '0'; d <= '9'; ++d)
                if (FT_Get_Char_Index(face, static_cast<FT_ULong>(d)) == 0)
                    bad(rel, "face " + std::to_string(i) + " lacks the digit " + std::string(1, d));
            FT_Done_Face(face);
        }
    }
    for (const TableFont& f : kTableFonts) {
        const std::string rel = f.packFile;
        const std::string file = Fonts::fileFor(f.name);
        if (fs::path(file).lexically_normal().string() != fullPath(rel)) {
            bad(rel, std::string("the font table gives \"") + file + "\" for \"" + f.name + "\"");
            log_.take();
            continue;
        }
        // The file itself must hold the text: fallback fonts would hide a gap on this machine
        // but not on a device.
        FT_Face face = nullptr;
        if (FT_New_Face(lib, file.c_str(), 0, &face) == 0 && face) {
            std::string missing;
            for (char32_t cp : decodeUtf8(f.sample))
                if (cp != U' ' && FT_Get_Char_Index(face, static_cast<FT_ULong>(cp)) == 0)
                    missing += " " + codePoint(cp);
            if (!missing.empty()) bad(rel, std::string("lacks characters of \"") + f.sample + "\":" + missing);
            FT_Done_Face(face);
        }
        TextLabel* label = TextLabel::create(f.sample, f.name, 24);
        if (!label)
            bad(rel, std::string("a label in \"") + f.name + "\" cannot be made");
        else if (label->contentSize().width <= 0 || label->contentSize().height <= 0)
            bad(rel, std::string("a label in \"") + f.name + "\" renders nothing");
        badIfLogged(rel);
    }
    report("TrueType fonts", fonts.size());
}

}  // namespace
}  // namespace eng
