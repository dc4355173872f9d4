/*
 * Reads bitmap-font descriptors and draws text with them as textured quads. GlyphFont::load() or
 * parse() runs parseText(), which fills the glyph and kerning maps and checks every rectangle
 * against the picture's size. A label then goes through two stages: layout() turns the text into
 * placed glyphs in node space whenever the text changes, and draw() turns those into vertices with
 * the current transform, colour and opacity. Placed glyphs point into the font's map, so the label
 * holds on to its font for as long as it may draw.
 */
#include "scene/GlyphLabel.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>

#include "core/Log.h"
#include "render/ProgramCache.h"
#include "render/TextureCache.h"
#include "scene/TextLabel.h"
#include "services/Files.h"

namespace eng {
namespace {

constexpr size_t kMaxFileBytes = 1u << 20;
constexpr size_t kMaxGlyphs = 65536;
constexpr size_t kMaxKerning = 65536;
constexpr long kMaxCoord = 4096;

std::map<std::string, Retained<GlyphFont>>& fontCache() {
    static std::map<std::string, Retained<GlyphFont>> cache;
    return cache;
}

// Accepts a decimal number only when the whole string is used up and the value lies in lo..hi:
// "12px" and "" fail. On failure out keeps its old value, so callers must test the result before
// reading it.
bool parseInt(const std::string& s, long lo, long hi, long& out) {
    if (s.empty() || s.size() > 12) return false;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (errno != 0 || end != s.c_str() + s.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

// Keeps the trailing slash so that a file name can be appended directly: "a/b.fnt" gives "a/", and
// a bare "b.fnt" gives "".
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Compares whole path segments, so "a/../b" is refused while "a..b" and "..." pass. The loop runs
// up to i == p.size() so that an empty last segment, as in "a/", is still handled.
bool hasDotDot(const std::string& p) {
    size_t i = 0;
    while (i <= p.size()) {
        size_t j = p.find('/', i);
        if (j == std::string::npos) j = p.size();
        if (p.compare(i, j - i, "..") == 0 && j - i == 2) return true;
        i = j + 1;
    }
    return false;
}

// Multiplies two 0..255 values as fractions of 255, rounded to nearest: 200 and 128 give (25600 +
// 127) / 255 = 100, and 255 leaves the other value unchanged.
uint8_t mulByte(unsigned a, unsigned b) { return static_cast<uint8_t>((a * b + 127) / 255); }

}  // namespace

// --- font ---------------------------------------------------------------------

GlyphFont* GlyphFont::load(const std::string& file) {
    std::string path = Files::resolve(file);
    if (path.empty()) {
        log::tagged(log::Level::Error, "GlyphFont", "%s: file not found", file.c_str());
        return nullptr;
    }
    auto& cache = fontCache();
    // The key is the resolved path, so two spellings of one file share a font, and its name()
    // stays the one it was first loaded under.
    auto it = cache.find(path);
    if (it != cache.end()) return it->second.get();
    std::vector<unsigned char> bytes;
    if (!Files::readAll(path, bytes, kMaxFileBytes)) {
        log::tagged(log::Level::Error, "GlyphFont", "%s: cannot read the file (missing or over %zu bytes)",
                    file.c_str(), kMaxFileBytes);
        return nullptr;
    }
    std::string text(bytes.begin(), bytes.end());
    Retained<GlyphFont> font = Retained<GlyphFont>::adopt(new GlyphFont());
    font->name_ = file;
    // A refused font is not cached: the next load() of the same file reads it and logs the reason
    // again.
    if (!font->parseText(text, folderOf(path))) return nullptr;
    cache[path] = font;
    // The local reference ends here and the cache's copy keeps the font alive. After clearCache()
    // only fonts held elsewhere, such as by a label, survive.
    return font.get();
}

GlyphFont* GlyphFont::parse(const std::string& text, const std::string& folder, const std::string& nameForLog) {
    auto* font = new GlyphFont();
    font->name_ = nameForLog;
    std::string f = folder;
    // parseText() joins folder and picture name without adding a separator, so the slash has to be
    // there already.
    if (!f.empty() && f.back() != '/') f += '/';
    if (!font->parseText(text, f)) {
        delete font;
        return nullptr;
    }
    font->autorelease();
    return font;
}

void GlyphFont::clearCache() { fontCache().clear(); }

// Works in two steps, because the glyph rectangles can only be checked once the picture is loaded,
// and the "texture" record may come after the glyphs. The first step reads the records into
// pending, the second loads the picture and keeps the glyphs that fit. On failure some members may
// already be filled, so the object must be thrown away, as both callers do.
bool GlyphFont::parseText(const std::string& text, const std::string& folder) {
    const char* who = name_.c_str();
    auto fail = [&](const char* reason) {
        log::tagged(log::Level::Error, "GlyphFont", "%s: %s", who, reason);
        return false;
    };
    if (text.empty()) return fail("empty file");
    if (text.size() > kMaxFileBytes) return fail("file too large");
    if (text.find('\0') != std::string::npos) return fail("not a glyph font (binary data)");
    // Every record ends with a line break: a file that stops inside a record was cut short.
    if (text.back() != '\n') return fail("the last record is incomplete (file cut short)");

    std::istringstream in(text);
    std::string raw;
    bool header = false, haveTexture = false, haveMetrics = false;
    std::string textureName;
    long line = 0;
    struct Pending {
        char32_t cp;
        Glyph g;
    };
    std::vector<Pending> pending;
    int malformed = 0;
    while (std::getline(in, raw)) {
        ++line;
        // Comments are cut before anything else is looked at, so a "#" cannot be part of a picture
        // name either.
        size_t hash = raw.find('#');
        if (hash != std::string::npos) raw.erase(hash);
        while (!raw.empty() && (raw.back() == '\r' || raw.back() == ' ' || raw.back() == '\t')) raw.pop_back();
        std::istringstream ls(raw);
        std::vector<std::string> tok;
        std::string t;
        while (ls >> t && tok.size() < 32) tok.push_back(t);
        // Blank and comment-only lines are passed over before the header test, so they may stand
        // above "glyphfont 1".
        if (tok.empty()) continue;
        if (!header) {
            if (tok.size() != 2 || tok[0] != "glyphfont" || tok[1] != "1")
                return fail("the first record is not \"glyphfont 1\"");
            header = true;
            continue;
        }
        const std::string& rec = tok[0];
        if (rec == "texture") {
            if (tok.size() < 2) return fail("\"texture\" without a file name");
            // The rest of the line: picture names may contain spaces.
            size_t at = raw.find("texture") + 7;
            // The name is taken from the raw line because the tokens have lost the spacing:
            // "texture my  page.png" must keep both spaces.
            std::string name = raw.substr(at);
            name.erase(0, name.find_first_not_of(" \t"));
            // Refusing absolute names and ".." segments keeps the joined path textually below the
            // font's folder.
            if (name.empty() || name[0] == '/' || hasDotDot(name))
                return fail("the texture must be a file name relative to the font's folder");
            textureName = name;
            haveTexture = true;
        } else if (rec == "metrics") {
            for (size_t i = 1; i < tok.size(); ++i) {
                if (tok[i].compare(0, 5, "line=") != 0) continue;
                long v;
                if (!parseInt(tok[i].substr(5), 1, kMaxCoord, v)) return fail("bad line height in \"metrics\"");
                lineHeight_ = static_cast<int>(v);
                haveMetrics = true;
            }
            if (!haveMetrics) return fail("\"metrics\" without line=");
        } else if (rec == "glyph") {
            long cp;
            bool ok = tok.size() >= 2 && parseInt(tok[1], 0, 0x10FFFF, cp);
            Glyph g;
            bool hx = false, hy = false, hw = false, hh = false, ha = false;
            // Stops at the first bad field. A known field given twice keeps its last value, and an
            // unknown one is skipped without checking its value, though it still needs a "=".
            for (size_t i = 2; ok && i < tok.size(); ++i) {
                size_t eq = tok[i].find('=');
                if (eq == std::string::npos) {
                    ok = false;
                    break;
                }
                std::string k = tok[i].substr(0, eq), v = tok[i].substr(eq + 1);
                long n;
                auto field = [&](long lo, long hi, int& dst, bool* seen) {
                    if (!parseInt(v, lo, hi, n)) return false;
                    dst = static_cast<int>(n);
                    if (seen) *seen = true;
                    return true;
                };
                if (k == "x") ok = field(0, kMaxCoord, g.x, &hx);
                else if (k == "y") ok = field(0, kMaxCoord, g.y, &hy);
                else if (k == "w") ok = field(0, kMaxCoord, g.w, &hw);
                else if (k == "h") ok = field(0, kMaxCoord, g.h, &hh);
                else if (k == "ox") ok = field(-kMaxCoord, kMaxCoord, g.ox, nullptr);
                else if (k == "oy") ok = field(-kMaxCoord, kMaxCoord, g.oy, nullptr);
                else if (k == "adv") ok = field(-kMaxCoord, kMaxCoord, g.advance, &ha);
                // Unknown fields are ignored.
            }
            // The rectangle and the advance are required, while ox and oy stay 0 when absent.
            // "glyph 48 x=0 y=0 w=24 h=36 adv=26" is accepted; without adv it counts as malformed.
            if (!ok || !hx || !hy || !hw || !hh || !ha) {
                ++malformed;
                continue;
            }
            // Counts records, not distinct characters, so repeated glyphs use up the limit as
            // well.
            if (pending.size() >= kMaxGlyphs) return fail("too many glyphs");
            pending.push_back({static_cast<char32_t>(cp), g});
        } else if (rec == "kern") {
            long a, b, adj;
            if (tok.size() < 4 || !parseInt(tok[1], 0, 0x10FFFF, a) || !parseInt(tok[2], 0, 0x10FFFF, b) ||
                !parseInt(tok[3], -kMaxCoord, kMaxCoord, adj)) {
                ++malformed;
                continue;
            }
            if (kerning_.size() >= kMaxKerning) return fail("too many kerning pairs");
            kerning_[{static_cast<char32_t>(a), static_cast<char32_t>(b)}] = static_cast<int>(adj);
        }
        // Unknown records are ignored.
    }
    // Reached without a header when the text holds nothing but blank lines and comments.
    if (!header) return fail("the first record is not \"glyphfont 1\"");
    if (!haveTexture) return fail("no \"texture\" record");
    if (!haveMetrics) return fail("no \"metrics\" record");

    texturePath_ = folder + textureName;
    Texture* tex = TextureCache::instance().load(texturePath_);
    if (!tex) return fail("the texture cannot be loaded");
    const long tw = tex->pixelWidth(), th = tex->pixelHeight();
    int outside = 0;
    for (const Pending& p : pending) {
        const Glyph& g = p.g;
        // A rectangle may touch the edge: x=100 w=28 fits a picture 128 wide, w=29 does not.
        if (static_cast<long>(g.x) + g.w > tw || static_cast<long>(g.y) + g.h > th) {
            ++outside;
            continue;
        }
        glyphs_[p.cp] = g;  // a repeated glyph replaces the earlier one
    }
    // Skipped glyphs are tolerated only while at least one remains; a font without glyphs is
    // refused.
    if (glyphs_.empty()) {
        log::tagged(log::Level::Error, "GlyphFont", "%s: no usable glyph (%d malformed, %d outside the texture)", who,
                    malformed, outside);
        return false;
    }
    if (malformed > 0 || outside > 0)
        log::tagged(log::Level::Warn, "GlyphFont", "%s: %d malformed and %d out-of-texture line(s) skipped", who,
                    malformed, outside);
    return true;
}

// The pointer leads into the map, which nothing changes after parsing, so it stays valid for the
// font's lifetime.
const GlyphFont::Glyph* GlyphFont::glyph(char32_t cp) const {
    auto it = glyphs_.find(cp);
    return it == glyphs_.end() ? nullptr : &it->second;
}

// The pair is ordered: an adjustment for (49, 50) does not apply to (50, 49). Pairs without a
// record give 0.
int GlyphFont::kerning(char32_t first, char32_t second) const {
    if (kerning_.empty()) return 0;
    auto it = kerning_.find({first, second});
    return it == kerning_.end() ? 0 : it->second;
}

// --- label ----------------------------------------------------------------------

GlyphLabel* GlyphLabel::create(const std::string& text, const std::string& fntFile) {
    GlyphFont* font = GlyphFont::load(fntFile);
    if (!font) return nullptr;
    return createWithFont(text, font);
}

GlyphLabel* GlyphLabel::createWithFont(const std::string& text, GlyphFont* font) {
    auto* l = new GlyphLabel();
    if (!l->init(text, font)) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

bool GlyphLabel::init(const std::string& text, GlyphFont* font) {
    if (!font) {
        log::tagged(log::Level::Error, "GlyphLabel", "init: no font");
        return false;
    }
    // The label takes its own reference to the picture and needs it before any member changes, so
    // a failed init() leaves the label as it was.
    Texture* tex = TextureCache::instance().load(font->texturePath());
    if (!tex) {
        log::tagged(log::Level::Error, "GlyphLabel", "%s: the font's texture cannot be loaded", font->name().c_str());
        return false;
    }
    font_ = font;
    texture_ = tex;
    setAnchor(0.5f, 0.5f);
    text_ = text;
    // Must be set before layout(), which otherwise only clears the placed glyphs and returns.
    initialised_ = true;
    layout();
    return true;
}

void GlyphLabel::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    layout();
}

// Rebuilds placed_ and the content size from text_ in two passes. Lines are stacked from the top
// but node space has y up, so the total height, and with it the number of lines, must be known
// before any glyph gets its final y.
void GlyphLabel::layout() {
    placed_.clear();
    if (!initialised_) return;
    int bad = 0;
    const std::u32string cps = decodeUtf8(text_, &bad);
    GlyphFont& f = *font_;
    const float lineH = static_cast<float>(f.lineHeight());

    // First pass: lines with pen positions (x from the left, line index).
    struct Pen {
        float x;
        int line;
        const GlyphFont::Glyph* g;
    };
    std::vector<Pen> pens;
    std::vector<float> widths(1, 0.0f);
    std::string missing;
    char32_t prev = 0;
    bool havePrev = false;
    float x = 0;
    int lineNo = 0;
    for (char32_t cp : cps) {
        if (cp == '\n') {
            // Each line break closes one width and opens the next, so "1\n" counts as two lines,
            // the second of width 0.
            widths.back() = x;
            widths.push_back(0.0f);
            x = 0;
            ++lineNo;
            havePrev = false;
            continue;
        }
        if (cp == '\r') continue;
        const GlyphFont::Glyph* g = f.glyph(cp);
        if (!g) {
            // The set of reported characters belongs to the font, so a second label with the same
            // font does not name the character again.
            if (f.firstMiss(cp)) {
                char buf[16];
                std::snprintf(buf, sizeof buf, "%sU+%04X", missing.empty() ? "" : ", ", static_cast<unsigned>(cp));
                missing += buf;
            }
            // prev is left alone, so the glyphs on both sides of a skipped character are kerned as
            // neighbours.
            continue;
        }
        // Kerning moves the pen before the glyph is stored, so it shifts this glyph and everything
        // after it on the line.
        if (havePrev) x += static_cast<float>(f.kerning(prev, cp));
        pens.push_back({x, lineNo, g});
        x += static_cast<float>(g->advance);
        prev = cp;
        havePrev = true;
    }
    // The last line has no line break to close it, so its width is stored here.
    widths.back() = x;
    if (!missing.empty())
        log::tagged(log::Level::Warn, "GlyphLabel", "%s: no glyph for %s in \"%s\", skipped", f.name().c_str(),
                    missing.c_str(), text_.c_str());
    if (bad > 0)
        log::tagged(log::Level::Warn, "GlyphLabel", "%s: %d malformed UTF-8 byte(s) in the text skipped",
                    f.name().c_str(), bad);

    // Starting from 0 keeps the width from going negative when advances or kerning are negative.
    float widest = 0;
    for (float w : widths) widest = std::max(widest, w);
    const int lines = static_cast<int>(widths.size());
    // Only a truly empty text has no size. One whose characters all lack glyphs still gets the
    // full line height, with width 0.
    const float height = text_.empty() ? 0.0f : lineH * static_cast<float>(lines);
    setContentSize(Size(text_.empty() ? 0.0f : widest, height));

    // Node space, y up: line i's top is at height - i * lineH.
    for (const Pen& p : pens) {
        const float lineTop = height - lineH * static_cast<float>(p.line);
        const float left = p.x + static_cast<float>(p.g->ox);
        // With line height 44 and one line, a glyph with oy=4 and h=36 has its bottom at 44 - 4 -
        // 36 = 4.
        const float bottom = lineTop - static_cast<float>(p.g->oy) - static_cast<float>(p.g->h);
        placed_.push_back({left, bottom, p.g});
    }
}

void GlyphLabel::draw(const Affine& transform) {
    if (placed_.empty() || !texture_) return;
    const float tw = static_cast<float>(texture_->pixelWidth());
    const float th = static_cast<float>(texture_->pixelHeight());
    if (tw <= 0 || th <= 0) return;
    Program* p = ProgramCache::instance().builtin(ProgramCache::Builtin::TextureColor);
    if (!p) return;
    const Color3B c = displayedColor();
    const uint8_t o = displayedOpacity();
    // The colour is multiplied by the opacity to match the default blend mode, which expects
    // premultiplied colours.
    const uint8_t r = mulByte(c.r, o), g = mulByte(c.g, o), b = mulByte(c.b, o);

    // Clearing keeps the vector's storage, so later frames with the same text need no new
    // allocation.
    vertices_.clear();
    vertices_.reserve(placed_.size() * 6);
    for (const Placed& pl : placed_) {
        const GlyphFont::Glyph& gd = *pl.g;
        // A glyph without area, such as a space, has done its work in layout() through its
        // advance.
        if (gd.w <= 0 || gd.h <= 0) continue;
        const float x0 = pl.x, y0 = pl.y, x1 = pl.x + gd.w, y1 = pl.y + gd.h;
        // The picture's first row is shown at the top (v grows downwards).
        const float u0 = gd.x / tw, u1 = (gd.x + gd.w) / tw, v0 = gd.y / th, v1 = (gd.y + gd.h) / th;
        auto vert = [&](float x, float y, float u, float v) {
            gl::Vertex vx;
            // Positions are transformed here on the CPU, which is why the model-view matrix is set
            // to identity below; passing the transform there as well would apply it twice.
            Vec2 w = transform.apply({x, y});
            vx.x = w.x;
            vx.y = w.y;
            vx.r = r;
            vx.g = g;
            vx.b = b;
            vx.a = o;
            vx.u = u;
            vx.v = v;
            vertices_.push_back(vx);
        };
        // Two triangles share the diagonal from lower left to upper right. The top edge y1 takes
        // v0, the picture's upper row, so the glyph stands upright.
        vert(x0, y1, u0, v0);
        vert(x0, y0, u0, v1);
        vert(x1, y1, u1, v0);
        vert(x1, y1, u1, v0);
        vert(x0, y0, u0, v1);
        vert(x1, y0, u1, v1);
    }
    // A text made only of glyphs without area ends here, before any GL state is touched.
    if (vertices_.empty()) return;
    gl::useAttributes(gl::PositionColorTexCoord);
    gl::setBlend(blend_);
    gl::bindTexture(texture_.get());
    gl::setModelView(Affine());
    p->setStandardUniforms();
    gl::drawVertices(GL_TRIANGLES, vertices_.data(), static_cast<int>(vertices_.size()));
}

}  // namespace eng
