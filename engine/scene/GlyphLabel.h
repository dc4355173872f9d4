#pragma once
// Bitmap-font labels. A font is a descriptor file (".fnt") and one page picture:
//
//   glyphfont 1
//   texture numbers.png          # relative to the descriptor's folder
//   metrics line=44              # line height in texture pixels
//   glyph 48 x=0 y=0 w=24 h=36 ox=1 oy=4 adv=26
//   kern 49 50 -2                # optional: first, second code point, adjustment
//
// Text, UTF-8, one record per line (each ending with a line break), "#" starts
// a comment, unknown records and fields are ignored, a repeated glyph replaces
// the earlier one. The first record must be "glyphfont 1"; "texture", "metrics"
// and at least one glyph are required, the picture must load and the file must
// not stop inside a record (cut short), else the font is refused (null and one
// log line naming the file). Malformed glyph lines and glyphs reaching outside
// the picture are skipped (one log line per file).
//
// A label places glyphs left to right by advance plus kerning, on several lines
// at "\n"; content size = (widest line's advances, lines × line height). A
// character without a glyph is skipped (no advance); each setString logs at
// most one line naming the characters this font has not reported before.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/Object.h"
#include "core/Retained.h"
#include "render/GL.h"
#include "render/Texture.h"
#include "scene/Node.h"

namespace eng {

class GlyphFont : public Object {
public:
    struct Glyph {
        int x = 0, y = 0, w = 0, h = 0;  // rectangle in the picture, y down
        int ox = 0, oy = 0;              // rectangle's top-left from the pen on the line top, y down
        int advance = 0;
    };

    // The font of a descriptor file (looked up through the file search), cached
    // by its full path; null with a log line when it cannot be used.
    static GlyphFont* load(const std::string& file);
    // Parses descriptor text; `folder` is where the picture is looked for. Not cached.
    static GlyphFont* parse(const std::string& text, const std::string& folder, const std::string& nameForLog);
    static void clearCache();

    const std::string& name() const { return name_; }
    // The picture's full path (the label loads it through the texture cache).
    const std::string& texturePath() const { return texturePath_; }
    int lineHeight() const { return lineHeight_; }
    const Glyph* glyph(char32_t cp) const;
    int kerning(char32_t first, char32_t second) const;
    size_t glyphCount() const { return glyphs_.size(); }

    // True the first time a missing character is reported for this font.
    bool firstMiss(char32_t cp) { return missing_.insert(cp).second; }

private:
    bool parseText(const std::string& text, const std::string& folder);

    std::string name_;
    std::string texturePath_;
    int lineHeight_ = 0;
    std::map<char32_t, Glyph> glyphs_;
    std::map<std::pair<char32_t, char32_t>, int> kerning_;
    std::set<char32_t> missing_;
};

class GlyphLabel : public Node {
public:
    // Null (log) when the font cannot be loaded.
    static GlyphLabel* create(const std::string& text, const std::string& fntFile);
    static GlyphLabel* createWithFont(const std::string& text, GlyphFont* font);
    using Node::init;
    bool init(const std::string& text, GlyphFont* font);

    void setString(const std::string& text);
    const std::string& string() const { return text_; }
    GlyphFont* font() const { return font_.get(); }
    Texture* texture() const { return texture_.get(); }
    // Number of glyphs drawn (characters without a glyph are not counted).
    size_t glyphCount() const { return placed_.size(); }

    void setBlend(gl::BlendFunc f) { blend_ = f; }
    gl::BlendFunc blend() const { return blend_; }

    void draw(const Affine& transform) override;
    const char* typeName() const override { return "GlyphLabel"; }

private:
    struct Placed {
        float x, y;  // lower-left corner in node space
        const GlyphFont::Glyph* g;
    };
    void layout();

    std::string text_;
    Retained<GlyphFont> font_;
    Retained<Texture> texture_;
    std::vector<Placed> placed_;
    std::vector<gl::Vertex> vertices_;
    gl::BlendFunc blend_ = gl::BlendFunc::kPremultiplied;
    bool initialised_ = false;
};

}  // namespace eng
