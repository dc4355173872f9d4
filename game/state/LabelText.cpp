/*
 * Finds the label's kind by its runtime type, bitmap-font first where that header is available,
 * then TrueType, and sets the text on the first match.
 */
#include "state/LabelText.h"

#include "scene/Node.h"
#include "scene/TextLabel.h"
#if __has_include("scene/GlyphLabel.h")
#include "scene/GlyphLabel.h"
#define GAME_HAVE_GLYPH_LABEL 1
#endif

bool setLabelText(eng::Node* label, const std::string& text) {
    if (!label) return false;
#ifdef GAME_HAVE_GLYPH_LABEL
    if (auto* glyph = dynamic_cast<eng::GlyphLabel*>(label)) {
        glyph->setString(text);
        return true;
    }
#endif
    if (auto* tt = dynamic_cast<eng::TextLabel*>(label)) {
        tt->setString(text);
        return true;
    }
    return false;
}
