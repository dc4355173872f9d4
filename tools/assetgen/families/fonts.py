"""Fonts of the pack: the TrueType files under the names the game asks for, and the
bitmap font "numbers.fnt" (gold digits) with its page "numbers.png".

FONT_TABLE is the one place that says which Debian font stands behind which name.
"""
import math
import os

import cairo
from PIL import Image

from .. import style as S

P = S.P

# Name the game asks for -> (pack file, Debian font file, Debian package).
# "Helvetica" is an alias that the host programs point at the pack file; it carries the
# Chinese notices, so it is a full CJK font (Latin letters and digits included).
FONT_TABLE = [
    ("Helvetica", "fonts/Helvetica.ttf", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "fonts-wqy-microhei"),
    ("ec.ttf", "fonts/ec.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "fonts-dejavu-core"),
]

# The bitmap font: every character the game prints with it (prices, gold, "X%d"),
# plus a few safe extras.
NUMBERS_CHARS = "0123456789X+-/:"
NUMBERS_FACE = "Comfortaa"
NUMBERS_SIZE = 25.0      # em size: digits about 20 px high, 24 with the outline (two fit a 40 x 24 badge)
LINE_HEIGHT = 30
BASELINE = 25            # from the line top
OUTLINE = 2.0            # dark brown outline, in pixels
PAGE = (256, 64)
BROWN = S.hexrgb("#5A3214")


def _glyph_metrics(ctx, ch):
    ctx.select_font_face(NUMBERS_FACE, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    ctx.set_font_size(NUMBERS_SIZE)
    return ctx.text_extents(ch)


def numbers_font():
    """Returns (page image, descriptor text, {char: (x, y, w, h, ox, oy, adv)})."""
    page = S.Canvas(*PAGE)
    ctx = page.ctx
    pad = int(math.ceil(OUTLINE)) + 1
    digit_adv = max(_glyph_metrics(ctx, d).x_advance for d in "0123456789")
    x, y, row_h = 1, 1, 0
    glyphs = {}
    for ch in NUMBERS_CHARS:
        e = _glyph_metrics(ctx, ch)
        w = int(math.ceil(e.width)) + 2 * pad
        h = int(math.ceil(e.height)) + 2 * pad
        if x + w + 1 > PAGE[0]:
            x, y = 1, y + row_h + 2
            row_h = 0
        if y + h + 1 > PAGE[1]:
            raise ValueError("numbers.png page is too small")
        ox0 = x + pad - e.x_bearing          # pen position of the glyph inside the page
        oy0 = y + pad - e.y_bearing          # baseline inside the page

        def path(c, ch=ch, ox0=ox0, oy0=oy0):
            c.select_font_face(NUMBERS_FACE, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
            c.set_font_size(NUMBERS_SIZE)
            c.move_to(ox0, oy0)
            c.text_path(ch)
        S.stroke(ctx, path, BROWN, 2 * OUTLINE + 1.0)
        ctx.new_path()
        path(ctx)
        ctx.set_source(S.vgrad(oy0 + e.y_bearing, oy0 + e.y_bearing + e.height,
                               [(0, P["white"]), (0.5, S.lighter(P["gold"], 0.25)), (1, P["gold_deep"])]))
        ctx.fill_preserve()
        ctx.set_line_width(0.8)
        ctx.stroke()
        adv = digit_adv if ch.isdigit() else e.x_advance
        # Offset of the rectangle's top-left from the pen on the line top (y down).
        ox = int(round(x - ox0))
        oy = int(round(BASELINE - (oy0 - y)))
        glyphs[ch] = (x, y, w, h, ox, oy, int(round(adv + 2 * OUTLINE)))
        x += w + 2
        row_h = max(row_h, h)
    lines = ["glyphfont 1", "texture numbers.png", "metrics line=%d" % LINE_HEIGHT,
             "# gold digits: x y w h in the page (y down); ox oy from the pen on the line top; adv"]
    for ch in NUMBERS_CHARS:
        gx, gy, gw, gh, ox, oy, adv = glyphs[ch]
        lines.append("glyph %d x=%d y=%d w=%d h=%d ox=%d oy=%d adv=%d" % (ord(ch), gx, gy, gw, gh, ox, oy, adv))
    return page.image(), "\n".join(lines) + "\n", glyphs


def sample(page, glyphs, text):
    """Lays a string out the way the bitmap-font label does, for the contact sheet."""
    width = sum(glyphs[c][6] for c in text) + 8
    out = Image.new("RGBA", (width, LINE_HEIGHT + 8), (90, 40, 110, 255))
    pen = 4
    for c in text:
        x, y, w, h, ox, oy, adv = glyphs[c]
        out.alpha_composite(page.crop((x, y, x + w, y + h)), (pen + ox, 4 + oy))
        pen += adv
    return out


def build(pack):
    for name, rel, source, package in FONT_TABLE:
        if not os.path.isfile(source):
            raise FileNotFoundError("font for %r missing: install the Debian package %s" % (name, package))
        pack.copy(rel, source)
    page, fnt, glyphs = numbers_font()
    pack.png("fonts/numbers.png", page)
    pack.data("fonts/numbers.fnt", fnt)
    pack.preview("numbers.fnt: 1234567890", sample(page, glyphs, "1234567890"))
    pack.preview("numbers.fnt: X25 +15 -3 12/30 9:41", sample(page, glyphs, "X25+15-3 12/30 9:41".replace(" ", "")))
