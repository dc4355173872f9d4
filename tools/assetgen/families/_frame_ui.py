"""Buttons shared by the frame screens (home, information dialog, corner menu, share menu).

Every button leaves a few pixels at its bottom for the drop shadow, so the
picture is exactly the size the layout asks for and nothing is cut off.
"""
from .. import style as S

P = S.P


def round_button(size, color, glyph, rim=5.0, pressed=False, glyph_scale=0.5, accent=None):
    """Round glossy button with a white rim and a white glyph in the middle."""
    cv = S.Canvas(size, size)
    shadow = max(2.0, size * 0.05)
    r = (size - shadow) / 2.0 - 1.0
    cx, cy = size / 2.0, r + 1.0
    S.round_button(cv, cx, cy, r, color, rim=rim, pressed=pressed)
    S.glyph(cv, glyph, cx, cy, 2 * (r - rim) * glyph_scale * 1.25, accent=accent)
    return cv


def pill(w, h, color, label, glyph=None, text_color=None, pressed=False, rim=None, accent=None):
    """Glossy pill with a white rim, an optional glyph at the left and a word.

    Words are white with an outline of the pill's darker hue (plum on gold)."""
    cv = S.Canvas(w, h)
    rim = rim if rim is not None else max(4.0, min(6.0, h * 0.09))
    shadow = 3.0
    x, y, pw, ph = 1.0, 1.0, w - 2.0, h - shadow - 1.5
    S.pill_button(cv, x, y, pw, ph, color, rim=rim, pressed=pressed)
    inner_h = ph - 2 * rim
    left = x + rim + inner_h * 0.35
    if glyph:
        gs = inner_h * 0.78
        S.glyph(cv, glyph, left + gs / 2, y + ph / 2, gs, accent=accent or S.darker(color, 0.2))
        left += gs + inner_h * 0.22
    right = x + pw - rim - inner_h * 0.45
    tc = text_color or P["white"]
    outline = S.darker(color if not pressed else S.darker(color, 0.2), 0.45)
    outlines = [(3.0, outline)] if tc == P["white"] else [(3.0, P["white"])]
    S.text(cv, label, (left + right) / 2, y + ph / 2, inner_h * 0.95, fill_=tc, outlines=outlines,
           max_w=right - left, max_h=inner_h * 0.72)
    return cv
