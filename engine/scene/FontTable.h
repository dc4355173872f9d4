#pragma once
// Which font file stands behind a font name the game asks for ("Helvetica",
// "ec.ttf", ...). This is the one table for it:
//   - a name set with alias() → that file (looked up like any asset name, also
//     under "fonts/");
//   - a name of the built-in table → the asset pack's file under "fonts/" when
//     the pack has it, else the Debian system font of the entry;
//   - any other name ending in ".ttf", ".ttc" or ".otf" → "fonts/<name>" or
//     "<name>" through the file search;
//   - anything else → the default font (the "Helvetica" entry), logged once
//     per name.
// Fallback fonts are tried in order, glyph by glyph, when the label's own font
// lacks a character: the ones added with addFallback() first, then the built-in
// CJK fonts (the pack's "Helvetica" file, then the system WenQuanYi Micro Hei).
//
// Main thread only.
#include <string>
#include <vector>

namespace eng {

class Fonts {
public:
    // The font file for a name; "" when neither the name nor the default font
    // can be found (labels then draw nothing).
    static std::string fileFor(const std::string& name);
    // The default font's file ("" when there is none).
    static std::string defaultFile();
    // Points a name at a file (host programs at start-up). An empty file removes the alias.
    static void alias(const std::string& name, const std::string& file);
    // Adds a font tried for missing glyphs, before the built-in fallbacks.
    static void addFallback(const std::string& file);
    // Every fallback font that exists, in the order they are tried, without repeats.
    static std::vector<std::string> fallbackFiles();
    // Forgets aliases, added fallbacks and the "logged once" memory (tests).
    static void reset();
};

}  // namespace eng
