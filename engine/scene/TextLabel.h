#pragma once
// A TrueType label. The text (UTF-8) is laid out with FreeType at the font size
// times the view's scale in pixels, rasterised into one premultiplied white
// texture and drawn as a sprite scaled back to design units, tinted by the
// node's colour and opacity.
//
// Layout: lines break at "\n"; with a width in the dimensions they also wrap
// at spaces and between CJK characters. Each line is aligned horizontally
// inside the label's width; the block of lines vertically inside the given
// height. Line height = ascender − descender + line gap of the label's font.
// Without dimensions the content size is the text's extent (widest line ×
// lines × line height). Characters the font lacks come from the fallback fonts
// (see Fonts); a character no font has is skipped, logged once per font and
// character.
#include <string>

#include "scene/Sprite.h"

namespace eng {

// UTF-8 to code points; malformed bytes are dropped and counted in `malformed`.
// At most 16384 code points are decoded.
std::u32string decodeUtf8(const std::string& text, int* malformed = nullptr);

class TextLabel : public Sprite {
public:
    enum class HAlign { Left, Center, Right };
    enum class VAlign { Top, Center, Bottom };

    // `font` is a name of the font table ("Helvetica", "ec.ttf", ...); size in design units.
    static TextLabel* create(const std::string& text, const std::string& font, float size,
                             Size dimensions = Size(), HAlign hAlign = HAlign::Center,
                             VAlign vAlign = VAlign::Top);
    using Sprite::init;
    bool init(const std::string& text, const std::string& font, float size, Size dimensions, HAlign hAlign,
              VAlign vAlign);

    // The same text again does nothing; an empty string has zero size and draws nothing.
    void setString(const std::string& text);
    const std::string& string() const { return text_; }

    void setFontSize(float size);
    float fontSize() const { return size_; }
    void setFontName(const std::string& font);
    const std::string& fontName() const { return font_; }
    void setDimensions(Size dimensions);
    Size dimensions() const { return dimensions_; }
    void setHAlign(HAlign a);
    HAlign hAlign() const { return hAlign_; }
    void setVAlign(VAlign a);
    VAlign vAlign() const { return vAlign_; }

    // Number of laid-out lines (after wrapping) and the line height in design units.
    int lineCount() const { return lines_; }
    float lineHeight() const { return lineHeight_; }

    void draw(const Affine& transform) override;
    const char* typeName() const override { return "TextLabel"; }

private:
    void render();

    std::string text_;
    std::string font_;
    float size_ = 12;
    Size dimensions_;
    HAlign hAlign_ = HAlign::Center;
    VAlign vAlign_ = VAlign::Top;
    int lines_ = 0;
    float lineHeight_ = 0;
    bool initialised_ = false;
};

}  // namespace eng
