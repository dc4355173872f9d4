// Feeds arbitrary text to the bitmap-font descriptor reader. Whatever it
// accepts must name a picture and hold at least one glyph with sane metrics.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/Log.h"
#include "core/Object.h"
#include "scene/GlyphLabel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        eng::log::setSink([](eng::log::Level, const std::string&, const std::string&) {});
        return true;
    }();
    (void)quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    eng::GlyphFont* font = eng::GlyphFont::parse(text, "/nonexistent/", "fuzz.fnt");
    if (font) {
        if (font->texturePath().empty() || font->glyphCount() == 0) std::abort();
        font->kerning(U'A', U'B');
        font->glyph(U'0');
    }
    eng::ReleasePool::current().drain();
    return 0;
}
