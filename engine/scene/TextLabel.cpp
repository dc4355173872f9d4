/*
 * Turns a UTF-8 string into a texture of premultiplied white text through FreeType and shows it as
 * a sprite. A setter that changes a value calls render, which rebuilds everything: it picks faces,
 * decodes the text, rasterises glyphs, wraps and measures lines, and composes the coverage into an
 * image. Layout runs in 26.6 fixed-point pixels at the view's scale, while the node's content size
 * is in design units; draw bridges the two. Labels share their faces through one cache, so render
 * sets the face size anew each time.
 */
#include "scene/TextLabel.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "core/Director.h"
#include "core/Log.h"
#include "render/Image.h"
#include "render/Texture.h"
#include "scene/FontTable.h"

namespace eng {
namespace {

constexpr int kMaxTexture = 4096;
// Limits of the size in design units, before the view's scale is applied.
constexpr float kMinSize = 1.0f, kMaxSize = 512.0f;
// Decoding stops at this many code points, which bounds the work and memory one label can take.
constexpr size_t kMaxCodePoints = 16384;

// FreeType faces by file, opened once and kept for the process.
class FaceCache {
public:
    ~FaceCache() {
        // Faces go before the library, since FT_Done_FreeType destroys those still open and
        // closing them afterwards would touch freed memory.
        for (auto& f : faces_) FT_Done_Face(f.second);
        if (lib_) FT_Done_FreeType(lib_);
    }

    // Null (logged once per file) when the file cannot be read as a font.
    FT_Face face(const std::string& path) {
        if (path.empty()) return nullptr;
        auto it = faces_.find(path);
        if (it != faces_.end()) return it->second;
        if (bad_.count(path)) return nullptr;
        // The library starts on first use, and a failed start is not tried again; each path asked
        // for after that ends up in bad_.
        if (!lib_ && !libFailed_) {
            if (FT_Init_FreeType(&lib_) != 0) {
                lib_ = nullptr;
                libFailed_ = true;
                log::tagged(log::Level::Error, "TextLabel", "FreeType: cannot start the library");
            }
        }
        FT_Face f = nullptr;
        // Fonts without outlines are refused, because render asks for arbitrary sizes and
        // rasterise does not load embedded bitmaps.
        if (!lib_ || FT_New_Face(lib_, path.c_str(), 0, &f) != 0 || !f || !FT_IS_SCALABLE(f)) {
            if (f) FT_Done_Face(f);
            bad_.insert(path);
            log::tagged(log::Level::Error, "TextLabel", "%s: cannot read the font file", path.c_str());
            return nullptr;
        }
        faces_[path] = f;
        return f;
    }

    // Remembers (font, code point) pairs already reported missing.
    bool firstMiss(const std::string& font, char32_t cp) { return missing_.insert({font, cp}).second; }

private:
    FT_Library lib_ = nullptr;
    bool libFailed_ = false;
    std::map<std::string, FT_Face> faces_;
    std::set<std::string> bad_;
    // Lets a label that is rendered again and again log a missing character once, not on each
    // change.
    std::set<std::pair<std::string, char32_t>> missing_;
};

FaceCache& faces() {
    static FaceCache c;
    return c;
}

}  // namespace

// The lead byte gives the length and the top bits, and each following byte adds six more. E2 82 AC
// starts with 2, becomes 0x82 and ends as 0x20AC.
std::u32string decodeUtf8(const std::string& s, int* malformed) {
    std::u32string out;
    int bad = 0;
    size_t i = 0;
    const size_t n = s.size();
    while (i < n && out.size() < kMaxCodePoints) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        int len;
        if (c < 0x80) { cp = c; len = 1; }
        else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; len = 2; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; len = 3; }
        else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; len = 4; }
        else { ++bad; ++i; continue; }
        if (i + len > n) { ++bad; break; }
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) { ok = false; break; }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Smallest code point for each length, indexed by length, so overlong forms are refused:
        // C0 AF would give 0x2F, which is below 0x80.
        static const char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (!ok || cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            ++bad;
            // Only the first byte is skipped, and the next one is tried as a start of its own: C3
            // 41 counts one bad byte and still yields "A".
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    if (malformed) *malformed = bad;
    return out;
}

namespace {

// Characters that may have a line break on either side. The first range includes the wide space
// U+3000, which is why wrapParagraph also asks isSpace.
bool isCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// The no-break space U+00A0 is not among these, so it joins the words around it and counts towards
// the line's width.
bool isSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// One laid-out character: its face, glyph and rasterised picture.
struct Glyph {
    char32_t cp = 0;
    // Borrowed from the face cache and not closed here; may be a fallback face, not the label's
    // own.
    FT_Face face = nullptr;
    FT_UInt index = 0;
    long advance = 0;  // 26.6
    // In pixels: left runs from the pen to the picture, top from the baseline up to its first row.
    // Zero w and h mean no ink.
    int left = 0, top = 0, w = 0, h = 0;
    std::vector<uint8_t> coverage;
};

struct Line {
    std::vector<size_t> glyphs;  // indices into the glyph list
    long width = 0;              // 26.6, kerning included, trailing spaces excluded
};

// Kerning exists only within one face, so a pair split between the main and a fallback font gets
// none. The value is in 26.6 pixels at the face's current size, so setSize must have run before.
long kerning(const Glyph& a, const Glyph& b) {
    if (a.face != b.face || !FT_HAS_KERNING(a.face)) return 0;
    FT_Vector k;
    if (FT_Get_Kerning(a.face, a.index, b.index, FT_KERNING_DEFAULT, &k) != 0) return 0;
    return k.x;
}

// Width of glyphs [from, to) of a line, kerning included and trailing spaces left out.
long measure(const std::vector<Glyph>& gs, const std::vector<size_t>& idx) {
    // Trailing spaces stay in the line but add no width, so the space after a word cannot push it
    // over the limit. "AB " with advances 640, 640 and 320 and no kerning measures 1280, or 20
    // pixels.
    size_t end = idx.size();
    while (end > 0 && isSpace(gs[idx[end - 1]].cp)) --end;
    long w = 0;
    for (size_t i = 0; i < end; ++i) {
        if (i > 0) w += kerning(gs[idx[i - 1]], gs[idx[i]]);
        w += gs[idx[i]].advance;
    }
    return w;
}

// Greedy wrapping of one paragraph: breaks after spaces and around CJK
// characters; a word longer than the width breaks between characters.
void wrapParagraph(const std::vector<Glyph>& gs, const std::vector<size_t>& para, long maxWidth,
                   std::vector<Line>& out) {
    // With no limit the paragraph is one line, even when it is empty, so blank lines keep their
    // height.
    if (maxWidth <= 0) {
        Line l;
        l.glyphs = para;
        out.push_back(std::move(l));
        return;
    }
    // Tokens: runs that stay together.
    std::vector<std::vector<size_t>> tokens;
    // A token is a word with the spaces that follow it, or one CJK character: "ab  cd" becomes "ab
    // " and "cd".
    std::vector<size_t> cur;
    for (size_t k = 0; k < para.size(); ++k) {
        const char32_t c = gs[para[k]].cp;
        if (isCjk(c) && !isSpace(c)) {
            // A moved-from vector is left in an unspecified state, so clear makes cur surely empty
            // before it is reused.
            if (!cur.empty()) tokens.push_back(std::move(cur)), cur.clear();
            tokens.push_back({para[k]});
            continue;
        }
        cur.push_back(para[k]);
        const bool nextIsWordStart =
            k + 1 < para.size() && !isSpace(gs[para[k + 1]].cp) && isSpace(c);
        if (nextIsWordStart) tokens.push_back(std::move(cur)), cur.clear();
    }
    if (!cur.empty()) tokens.push_back(std::move(cur));

    Line line;
    for (auto& tok : tokens) {
        std::vector<size_t> trial = line.glyphs;
        trial.insert(trial.end(), tok.begin(), tok.end());
        // The first token is accepted even when too wide, and the loop below splits it. The whole
        // trial is measured because kerning and trailing spaces depend on the neighbours.
        if (line.glyphs.empty() || measure(gs, trial) <= maxWidth) {
            line.glyphs = std::move(trial);
        } else {
            out.push_back(std::move(line));
            line = Line();
            line.glyphs = tok;
        }
        // A token wider than the whole line breaks between its characters.
        while (line.glyphs.size() > 1 && measure(gs, line.glyphs) > maxWidth) {
            // Each pass cuts off the longest head that fits. With 10-pixel characters and a width
            // of 25, a word of seven becomes lines of 2, 2, 2 and 1.
            std::vector<size_t> head;
            size_t k = 0;
            for (; k < line.glyphs.size(); ++k) {
                head.push_back(line.glyphs[k]);
                // At least one character is taken even if it alone is too wide; an empty head
                // would remove nothing and the loop would not end.
                if (head.size() > 1 && measure(gs, head) > maxWidth) {
                    head.pop_back();
                    break;
                }
            }
            if (head.size() >= line.glyphs.size()) break;  // only trailing spaces overflow
            Line done;
            done.glyphs = head;
            out.push_back(std::move(done));
            line.glyphs.erase(line.glyphs.begin(), line.glyphs.begin() + static_cast<long>(head.size()));
        }
    }
    // Also reached without any token, so an empty paragraph still gives one line.
    out.push_back(std::move(line));
}

// At 72 dpi a point is a pixel, so the size is simply pixels times 64: 18.5 becomes 1184. The
// setting stays on the shared face until the next call.
void setSize(FT_Face f, float px) { FT_Set_Char_Size(f, 0, static_cast<FT_F26Dot6>(std::lround(px * 64.0f)), 72, 72); }

// Loads and rasterises one glyph; false when FreeType refuses it.
bool rasterise(Glyph& g) {
    if (FT_Load_Glyph(g.face, g.index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return false;
    FT_GlyphSlot slot = g.face->glyph;
    // Taken before rendering, so a glyph whose picture cannot be made still moves the pen and
    // keeps the spacing.
    g.advance = slot->advance.x;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return true;  // no picture, still an advance
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.width == 0 || bm.rows == 0 || bm.width > 4096 || bm.rows > 4096) return true;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.w = static_cast<int>(bm.width);
    g.h = static_cast<int>(bm.rows);
    g.coverage.assign(static_cast<size_t>(g.w) * g.h, 0);
    for (int y = 0; y < g.h; ++y) {
        // pitch is the distance in bytes between rows and can exceed the width because of padding,
        // so rows cannot be found by width.
        const unsigned char* row = bm.buffer + static_cast<long>(y) * bm.pitch;
        for (int x = 0; x < g.w; ++x) {
            uint8_t v;
            // Mono bitmaps pack eight pixels into a byte, highest bit first: x = 10 reads byte 1
            // with mask 0x20.
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO) v = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) v = row[x];
            else v = 0;
            g.coverage[static_cast<size_t>(y) * g.w + x] = v;
        }
    }
    return true;
}

float viewScale() {
    const View& v = Director::instance().view();
    // The larger scale keeps the text sharp on both axes. The result is always finite and
    // positive, which render relies on when it divides by it.
    float s = std::max(v.scaleX(), v.scaleY());
    return (std::isfinite(s) && s > 0) ? s : 1.0f;
}

}  // namespace

TextLabel* TextLabel::create(const std::string& text, const std::string& font, float size, Size dimensions,
                             HAlign hAlign, VAlign vAlign) {
    auto* l = new TextLabel();
    if (!l->init(text, font, size, dimensions, hAlign, vAlign)) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

bool TextLabel::init(const std::string& text, const std::string& font, float size, Size dimensions,
                     HAlign hAlign, VAlign vAlign) {
    if (!Sprite::initWithTexture(nullptr, Rect())) return false;
    text_ = text;
    font_ = font;
    if (!std::isfinite(size) || size < kMinSize || size > kMaxSize) {
        log::tagged(log::Level::Warn, "TextLabel", "\"%s\": font size %g out of range, using 12", font.c_str(),
                    static_cast<double>(size));
        size = 12;
    }
    size_ = size;
    // A side of 0 means that the text itself decides that side; a width of 0 also turns wrapping
    // off.
    dimensions_ = Size(std::max(0.0f, dimensions.width), std::max(0.0f, dimensions.height));
    hAlign_ = hAlign;
    vAlign_ = vAlign;
    // render returns at once until this is set, so it has to follow the fields that render reads.
    initialised_ = true;
    render();
    return true;
}

void TextLabel::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    render();
}

void TextLabel::setFontSize(float size) {
    // A bad size leaves the label as it was, whereas init falls back to 12.
    if (!std::isfinite(size) || size < kMinSize || size > kMaxSize || size == size_) return;
    size_ = size;
    render();
}

void TextLabel::setFontName(const std::string& font) {
    if (font == font_) return;
    font_ = font;
    render();
}

void TextLabel::setDimensions(Size d) {
    // Clamped before the comparison, so a negative side counts as 0 and causes no needless render.
    d = Size(std::max(0.0f, d.width), std::max(0.0f, d.height));
    if (d == dimensions_) return;
    dimensions_ = d;
    render();
}

void TextLabel::setHAlign(HAlign a) {
    if (a == hAlign_) return;
    hAlign_ = a;
    render();
}

void TextLabel::setVAlign(VAlign a) {
    if (a == vAlign_) return;
    vAlign_ = a;
    render();
}

// Rebuilds the texture, size and line figures from the current fields. The old results are cleared
// first, so an early return leaves nothing of the previous text.
void TextLabel::render() {
    if (!initialised_) return;
    // Start from nothing: an empty or unrenderable text has zero size and no texture.
    texture_.reset();
    setTextureRegion(Rect());
    lines_ = 0;
    lineHeight_ = 0;
    if (text_.empty()) return;

    FaceCache& cache = faces();
    std::string mainFile = Fonts::fileFor(font_);
    FT_Face main = cache.face(mainFile);
    if (!main) {
        std::string def = Fonts::defaultFile();
        if (def != mainFile) {
            // Updated together with the face, since the fallback filter and the reports of missing
            // glyphs use this name.
            mainFile = def;
            main = cache.face(def);
        }
    }
    if (!main) {
        log::tagged(log::Level::Error, "TextLabel", "\"%s\": no font available, the label draws nothing",
                    font_.c_str());
        return;
    }
    std::vector<std::pair<std::string, FT_Face>> fallbacks;
    for (const std::string& f : Fonts::fallbackFiles()) {
        if (f == mainFile) continue;
        if (FT_Face face = cache.face(f)) fallbacks.emplace_back(f, face);
    }

    const float scale = viewScale();
    // Rasterised at the view's resolution: size 20 at scale 1.5 gives 30 pixels.
    const float px = size_ * scale;
    // Another label may have left a different size on these shared faces. Glyphs, kerning and line
    // metrics all depend on it, so it is set before any of them is read.
    setSize(main, px);
    for (auto& fb : fallbacks) setSize(fb.second, px);

    int bad = 0;
    const std::u32string cps = decodeUtf8(text_, &bad);
    if (bad > 0)
        log::tagged(log::Level::Warn, "TextLabel", "\"%s\": %d malformed UTF-8 byte(s) skipped", text_.c_str(), bad);

    // Glyphs and paragraphs ("\n" separates; "\r" is ignored).
    std::vector<Glyph> glyphs;
    // Starts with one paragraph, so text without a newline has a place to go; "a\n\nb" gives
    // three, the middle one empty.
    std::vector<std::vector<size_t>> paragraphs(1);
    for (char32_t cp : cps) {
        if (cp == '\n') {
            paragraphs.emplace_back();
            continue;
        }
        if (cp == '\r') continue;
        Glyph g;
        g.cp = cp;
        g.face = main;
        g.index = FT_Get_Char_Index(main, cp);
        // Index 0 is FreeType's answer for a missing character. The fallbacks are tried in order
        // and the first that has it wins.
        if (g.index == 0) {
            for (auto& fb : fallbacks) {
                FT_UInt i = FT_Get_Char_Index(fb.second, cp);
                if (i != 0) {
                    g.face = fb.second;
                    g.index = i;
                    break;
                }
            }
        }
        if (g.index == 0) {
            if (cache.firstMiss(mainFile, cp))
                log::tagged(log::Level::Warn, "TextLabel", "%s: no glyph for U+%04X, skipped", mainFile.c_str(),
                            static_cast<unsigned>(cp));
            continue;
        }
        if (!rasterise(g)) {
            if (cache.firstMiss(mainFile, cp))
                log::tagged(log::Level::Warn, "TextLabel", "%s: cannot load the glyph of U+%04X, skipped",
                            mainFile.c_str(), static_cast<unsigned>(cp));
            continue;
        }
        // The size before the push is the index the glyph is about to get. Indices stay valid when
        // the vector grows, pointers would not.
        paragraphs.back().push_back(glyphs.size());
        glyphs.push_back(std::move(g));
    }

    // Line metrics of the label's own font, in 26.6.
    const FT_Size_Metrics& m = main->size->metrics;
    const long ascender = m.ascender;
    long lineH = m.height;
    // The descender is negative, so the difference is the full extent: 1216 and -320 need 1536
    // even if the font states a height of 1408, or lines could overlap.
    if (lineH < m.ascender - m.descender) lineH = m.ascender - m.descender;
    if (lineH <= 0) lineH = static_cast<long>(std::lround(px * 64.0f));

    // Design units to 26.6 pixels, rounded down so that a line cannot exceed the box: 100 at scale
    // 1.5 gives 9600.
    const long maxWidth = dimensions_.width > 0 ? static_cast<long>(std::floor(dimensions_.width * scale * 64.0f)) : 0;
    std::vector<Line> lines;
    for (const auto& p : paragraphs) wrapParagraph(glyphs, p, maxWidth, lines);
    long widest = 0;
    for (Line& l : lines) {
        l.width = measure(glyphs, l.glyphs);
        widest = std::max(widest, l.width);
    }
    const long blockH = lineH * static_cast<long>(lines.size());

    // Texture size in pixels and the content size in design units.
    Size content;
    content.width = dimensions_.width > 0 ? dimensions_.width : static_cast<float>(widest) / 64.0f / scale;
    content.height = dimensions_.height > 0 ? dimensions_.height : static_cast<float>(blockH) / 64.0f / scale;
    // Rounded up so that a partly covered pixel has room, with a small allowance for float error:
    // 93.75 gives 94, but 30.0001 stays 30.
    int tw = static_cast<int>(std::ceil(content.width * scale - 1e-3f));
    int th = static_cast<int>(std::ceil(content.height * scale - 1e-3f));
    lines_ = static_cast<int>(lines.size());
    lineHeight_ = static_cast<float>(lineH) / 64.0f / scale;
    if (tw <= 0 || th <= 0) {
        // Only spaces: a size but no ink.
        Node::setContentSize(Size(std::max(0.0f, content.width), std::max(0.0f, content.height)));
        return;
    }
    if (tw > kMaxTexture || th > kMaxTexture) {
        log::tagged(log::Level::Warn, "TextLabel", "\"%s\": text of %d x %d pixels cut to %d x %d", font_.c_str(), tw,
                    th, std::min(tw, kMaxTexture), std::min(th, kMaxTexture));
        tw = std::min(tw, kMaxTexture);
        th = std::min(th, kMaxTexture);
    }

    Retained<Image> img = Image::create(tw, th);
    if (!img) return;
    std::vector<uint8_t> alpha(static_cast<size_t>(tw) * th, 0);
    // Alignment uses the exact content size, not the rounded-up texture size, so the rounding does
    // not shift the text.
    const long areaW = static_cast<long>(std::lround(content.width * scale * 64.0f));
    const long areaH = static_cast<long>(std::lround(content.height * scale * 64.0f));
    long top = 0;
    // The offset turns negative when the text is taller than its box: 1920 and 2560 give -320, so
    // the text starts 5 pixels above the image and the rows outside are skipped.
    if (vAlign_ == VAlign::Center) top = (areaH - blockH) / 2;
    else if (vAlign_ == VAlign::Bottom) top = areaH - blockH;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        long x0 = 0;
        if (hAlign_ == HAlign::Center) x0 = (areaW - l.width) / 2;
        else if (hAlign_ == HAlign::Right) x0 = areaW - l.width;
        const long baseline = top + ascender + lineH * static_cast<long>(li);
        const int by = static_cast<int>(std::lround(baseline / 64.0));
        long pen = x0;
        for (size_t k = 0; k < l.glyphs.size(); ++k) {
            const Glyph& g = glyphs[l.glyphs[k]];
            if (k > 0) pen += kerning(glyphs[l.glyphs[k - 1]], g);
            // The pen stays in 26.6 and is rounded only for placing, so rounding errors do not add
            // up along the line.
            const int gx = static_cast<int>(std::lround(pen / 64.0)) + g.left;
            // top counts upwards from the baseline while rows count downwards: baseline 19 and top
            // 14 put the first row at 5.
            const int gy = by - g.top;
            for (int y = 0; y < g.h; ++y) {
                const int ty = gy + y;
                if (ty < 0 || ty >= th) continue;
                for (int x = 0; x < g.w; ++x) {
                    const int tx = gx + x;
                    if (tx < 0 || tx >= tw) continue;
                    uint8_t& a = alpha[static_cast<size_t>(ty) * tw + tx];
                    // The maximum lets overlapping glyph boxes keep each other's ink, and unlike a
                    // sum it cannot overflow the byte.
                    a = std::max(a, g.coverage[static_cast<size_t>(y) * g.w + x]);
                }
            }
            pen += g.advance;
        }
    }
    // Premultiplied white: every channel carries the coverage.
    uint8_t* d = img->data();
    for (size_t i = 0; i < alpha.size(); ++i) d[i * 4] = d[i * 4 + 1] = d[i * 4 + 2] = d[i * 4 + 3] = alpha[i];
    img->setHasAlpha(true);
    img->setPremultiplied(true);
    Texture* tex = Texture::createFromImage(img.get());
    if (!tex) {
        log::tagged(log::Level::Error, "TextLabel", "\"%s\": cannot upload the text texture", font_.c_str());
        // The measured size is kept even without a texture, so the layout around the label does
        // not depend on the upload.
        Node::setContentSize(content);
        return;
    }
    texture_ = tex;
    // This also sets the content size, here in pixels, so the call that restores design units has
    // to come after it.
    setTextureRegion(Rect(0, 0, static_cast<float>(tw), static_cast<float>(th)));
    // The texture is in pixels; the node measures design units.
    Node::setContentSize(content);
}

void TextLabel::draw(const Affine& transform) {
    if (!texture_ || region_.size.width <= 0 || region_.size.height <= 0) return;
    const Size c = contentSize();
    // Scales the pixel quad to the content size: 94 pixels for a width of 62.5 gives a factor of
    // about 0.665. The test above keeps the divisors positive.
    Sprite::draw(transform * Affine::scaling(c.width / region_.size.width, c.height / region_.size.height));
}

}  // namespace eng
