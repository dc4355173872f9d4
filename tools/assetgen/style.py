"""House style shared by every picture of the pack.

One palette, rounded shapes with a darker outline of the same hue, soft
top-lit gradients, gentle drop shadows and chunky outlined text. Families
draw through these helpers so the whole pack reads as one set.

Coordinates are cairo's: origin top-left, y down.
"""
import math

import cairo
from PIL import Image, ImageFilter

from . import imageio


def hexrgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def rgb255(r, g, b):
    return (r / 255.0, g / 255.0, b / 255.0)


PALETTE = {
    "rose": hexrgb("#F48FB1"),
    "rose_dark": hexrgb("#E57399"),
    "magenta": hexrgb("#C2185B"),
    "plum": hexrgb("#6A1B4D"),
    "lilac": hexrgb("#CE93D8"),
    "lilac_dark": hexrgb("#9C5FB0"),
    "mint": hexrgb("#A5E6C8"),
    "mint_dark": hexrgb("#4FAE8A"),
    "cream": hexrgb("#FFF8F0"),
    "gold": hexrgb("#FFD54F"),
    "gold_deep": hexrgb("#FFC94D"),
    "gold_dark": hexrgb("#C9951C"),
    "night": hexrgb("#2A1B4D"),
    "violet": hexrgb("#4A2C7A"),
    "sky": hexrgb("#9FD3F5"),
    "peach": hexrgb("#FFE0D6"),
    "white": (1.0, 1.0, 1.0),
    "black": (0.0, 0.0, 0.0),
    "grey": hexrgb("#B8B0BC"),
    "green": hexrgb("#6CCB7A"),
    "red": hexrgb("#E8414F"),
}
P = PALETTE

# Comfortaa (Debian fonts-comfortaa) is the rounded face of the pack; text() thickens it a
# little so words read chunky at small sizes.
LATIN_FONT = "Comfortaa"
CJK_FONT = "WenQuanYi Micro Hei"


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def darker(c, f=0.3):
    return mix(c, (0, 0, 0), f)


def lighter(c, f=0.3):
    return mix(c, (1, 1, 1), f)


def is_cjk(s):
    return any(ord(ch) > 0x2E80 for ch in s)


# ---------------------------------------------------------------- canvas

class Canvas:
    """An ARGB32 cairo surface with the drawing context and its size."""

    def __init__(self, w, h, background=None):
        self.w, self.h = int(w), int(h)
        self.surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, self.w, self.h)
        self.ctx = cairo.Context(self.surface)
        self.ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        self.ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        if background is not None:
            self.ctx.set_source_rgb(*background)
            self.ctx.paint()

    def image(self):
        return imageio.surface_to_image(self.surface)

    def save_png(self, path, opaque=False):
        imageio.save_png(self.surface, path, opaque=opaque)

    def save_jpeg(self, path):
        imageio.save_jpeg(self.surface, path)

    # A soft shadow: the shape's coverage blurred and painted offset below it.
    def shadow(self, path_fn, dx=0.0, dy=3.0, blur=3.0, alpha=0.3, color=(0.25, 0.05, 0.2)):
        mask = cairo.ImageSurface(cairo.FORMAT_A8, self.w, self.h)
        mctx = cairo.Context(mask)
        mctx.translate(dx, dy)
        path_fn(mctx)
        mctx.set_source_rgba(0, 0, 0, 1)
        mctx.fill()
        mask.flush()
        if blur > 0:
            stride = mask.get_stride()
            img = Image.frombuffer("L", (stride, self.h), bytes(mask.get_data()), "raw", "L", 0, 1)
            img = img.filter(ImageFilter.GaussianBlur(blur))
            data = bytearray(img.tobytes())
            mask = cairo.ImageSurface.create_for_data(data, cairo.FORMAT_A8, self.w, self.h, stride)
        ctx = self.ctx
        ctx.save()
        ctx.identity_matrix()
        ctx.set_source_rgba(color[0], color[1], color[2], alpha)
        ctx.mask_surface(mask, 0, 0)
        ctx.restore()

    def paste(self, img, x, y, alpha=1.0):
        """Draw a Pillow image or a Canvas with its top-left corner at (x, y)."""
        surf = img.surface if isinstance(img, Canvas) else imageio.image_to_surface(img)
        self.ctx.save()
        self.ctx.set_source_surface(surf, x, y)
        self.ctx.paint_with_alpha(alpha)
        self.ctx.restore()


# ---------------------------------------------------------------- paths
# Each path helper appends a closed sub-path to the context's current path.

def rrect(ctx, x, y, w, h, r):
    r = max(0.0, min(r, w / 2.0, h / 2.0))
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
    ctx.close_path()


def circle(ctx, cx, cy, r):
    ctx.new_sub_path()
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.close_path()


def ellipse(ctx, cx, cy, rx, ry):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(max(rx, 1e-3), max(ry, 1e-3))
    ctx.new_sub_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.close_path()
    ctx.restore()


def heart(ctx, cx, cy, size):
    """Heart of the given width, centred on (cx, cy)."""
    s = size / 2.0
    ctx.new_sub_path()
    ctx.move_to(cx, cy + s * 0.95)
    ctx.curve_to(cx - s * 0.2, cy + s * 0.7, cx - s * 1.05, cy + s * 0.2, cx - s * 1.0, cy - s * 0.35)
    ctx.curve_to(cx - s * 0.95, cy - s * 0.95, cx - s * 0.15, cy - s * 1.05, cx, cy - s * 0.45)
    ctx.curve_to(cx + s * 0.15, cy - s * 1.05, cx + s * 0.95, cy - s * 0.95, cx + s * 1.0, cy - s * 0.35)
    ctx.curve_to(cx + s * 1.05, cy + s * 0.2, cx + s * 0.2, cy + s * 0.7, cx, cy + s * 0.95)
    ctx.close_path()


def star(ctx, cx, cy, r_out, r_in=None, n=5, rot=-90.0, round_=0.0):
    if r_in is None:
        r_in = r_out * 0.45
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180.0 / n)
        r = r_out if i % 2 == 0 else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    polygon(ctx, pts, round_)


def sparkle(ctx, cx, cy, r, thin=0.22):
    """Four-pointed twinkle with concave sides."""
    ctx.new_sub_path()
    k = r * thin
    ctx.move_to(cx, cy - r)
    ctx.curve_to(cx + k * 0.3, cy - k, cx + k, cy - k * 0.3, cx + r, cy)
    ctx.curve_to(cx + k, cy + k * 0.3, cx + k * 0.3, cy + k, cx, cy + r)
    ctx.curve_to(cx - k * 0.3, cy + k, cx - k, cy + k * 0.3, cx - r, cy)
    ctx.curve_to(cx - k, cy - k * 0.3, cx - k * 0.3, cy - k, cx, cy - r)
    ctx.close_path()


def polygon(ctx, pts, round_=0.0):
    """Closed polygon; round_ > 0 rounds every corner by that radius."""
    ctx.new_sub_path()
    if round_ <= 0:
        ctx.move_to(*pts[0])
        for p in pts[1:]:
            ctx.line_to(*p)
        ctx.close_path()
        return
    n = len(pts)
    for i in range(n):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % n]
        d1 = math.hypot(p1[0] - p0[0], p1[1] - p0[1]) or 1
        d2 = math.hypot(p2[0] - p1[0], p2[1] - p1[1]) or 1
        r1 = min(round_, d1 / 2) / d1
        r2 = min(round_, d2 / 2) / d2
        a = (p1[0] + (p0[0] - p1[0]) * r1, p1[1] + (p0[1] - p1[1]) * r1)
        b = (p1[0] + (p2[0] - p1[0]) * r2, p1[1] + (p2[1] - p1[1]) * r2)
        if i == 0:
            ctx.move_to(*a)
        else:
            ctx.line_to(*a)
        ctx.curve_to(p1[0], p1[1], p1[0], p1[1], *b)
    ctx.close_path()


def tiara(ctx, cx, cy, w, h):
    """Crown band with five rounded points; (cx, cy) is the centre of its box."""
    x0, x1 = cx - w / 2, cx + w / 2
    top, base = cy - h / 2, cy + h / 2
    band = base - h * 0.28
    pts = [(x0, base), (x0 + w * 0.02, band)]
    peaks = [(0.1, 0.55), (0.3, 0.2), (0.5, 0.0), (0.7, 0.2), (0.9, 0.55)]
    valleys = [0.2, 0.4, 0.6, 0.8]
    for i, (px, py) in enumerate(peaks):
        pts.append((x0 + w * px, top + (band - top) * py))
        if i < len(valleys):
            pts.append((x0 + w * valleys[i], band - (band - top) * 0.25))
    pts += [(x1 - w * 0.02, band), (x1, base)]
    polygon(ctx, pts, round_=h * 0.06)


# ---------------------------------------------------------------- fills

def linear(x0, y0, x1, y1, stops):
    g = cairo.LinearGradient(x0, y0, x1, y1)
    for off, col in stops:
        if len(col) == 4:
            g.add_color_stop_rgba(off, *col)
        else:
            g.add_color_stop_rgb(off, *col)
    return g


def vgrad(y0, y1, stops):
    return linear(0, y0, 0, y1, stops)


def toplit(y0, y1, color, strength=0.35):
    """Soft top-lit gradient of one hue: light at the top, deeper at the bottom."""
    return vgrad(y0, y1, [(0.0, lighter(color, strength)), (0.55, color),
                          (1.0, darker(color, strength * 0.45))])


def radial(cx, cy, r, stops):
    g = cairo.RadialGradient(cx, cy, 0, cx, cy, r)
    for off, col in stops:
        if len(col) == 4:
            g.add_color_stop_rgba(off, *col)
        else:
            g.add_color_stop_rgb(off, *col)
    return g


def shape(cv, path_fn, color, outline=None, outline_w=3.0, shadow=True, gloss=True,
          bbox=None, source=None):
    """The house object look: shadow, top-lit fill, darker outline of the same hue.

    path_fn(ctx) builds the path; bbox=(y0, y1) bounds the gradient (defaults to
    the path's extents)."""
    ctx = cv.ctx
    if shadow:
        cv.shadow(path_fn, dy=max(2.0, outline_w), blur=max(2.0, outline_w * 1.2), alpha=0.28)
    ctx.new_path()
    path_fn(ctx)
    if bbox is None:
        x0, y0, x1, y1 = ctx.fill_extents()
    else:
        y0, y1 = bbox
    ctx.set_source(source if source is not None else
                   (toplit(y0, y1, color) if gloss else solid(color)))
    if outline_w > 0:
        ctx.fill_preserve()
        ctx.set_source_rgb(*(outline if outline is not None else darker(color, 0.4)))
        ctx.set_line_width(outline_w)
        ctx.stroke()
    else:
        ctx.fill()


def solid(color, a=1.0):
    return cairo.SolidPattern(color[0], color[1], color[2], a)


def fill(ctx, path_fn, color, a=1.0):
    ctx.new_path()
    path_fn(ctx)
    ctx.set_source_rgba(color[0], color[1], color[2], a)
    ctx.fill()


def stroke(ctx, path_fn, color, width, a=1.0):
    ctx.new_path()
    path_fn(ctx)
    ctx.set_source_rgba(color[0], color[1], color[2], a)
    ctx.set_line_width(width)
    ctx.stroke()


def gloss_band(ctx, path_fn, y0, y1, a=0.45):
    """White highlight over the upper part of a shape, clipped to it."""
    ctx.save()
    ctx.new_path()
    path_fn(ctx)
    ctx.clip()
    ctx.set_source(vgrad(y0, y1, [(0, (1, 1, 1, a)), (1, (1, 1, 1, 0))]))
    ctx.paint()
    ctx.restore()


# ---------------------------------------------------------------- buttons

def button_base(cv, path_fn, color, box, rim=5.0, pressed=False, shadow=True):
    """A glossy button face with a white rim; pressed darkens it and drops the shine."""
    x, y, w, h = box
    ctx = cv.ctx
    face = darker(color, 0.2) if pressed else color
    if shadow:
        cv.shadow(path_fn, dy=2.5, blur=2.5, alpha=0.3)
    fill(ctx, path_fn, P["white"])
    inner = _inset_path(path_fn, box, rim)
    ctx.new_path()
    inner(ctx)
    ctx.set_source(vgrad(y, y + h, [(0, lighter(face, 0.15 if not pressed else 0)), (1, darker(face, 0.15))]))
    ctx.fill()
    if not pressed:
        gloss_band(ctx, inner, y + rim, y + rim + (h - 2 * rim) * 0.45, 0.5)
    stroke(ctx, path_fn, darker(color, 0.45), 1.5)
    return inner


def _inset_path(path_fn, box, inset):
    x, y, w, h = box
    sx = (w - 2 * inset) / w
    sy = (h - 2 * inset) / h
    cx, cy = x + w / 2, y + h / 2

    def inner(ctx):
        ctx.save()
        ctx.translate(cx, cy)
        ctx.scale(sx, sy)
        ctx.translate(-cx, -cy)
        path_fn(ctx)
        ctx.restore()
    return inner


def round_button(cv, cx, cy, r, color, rim=5.0, pressed=False):
    return button_base(cv, lambda c: circle(c, cx, cy, r), color, (cx - r, cy - r, 2 * r, 2 * r),
                       rim, pressed)


def pill_button(cv, x, y, w, h, color, rim=5.0, pressed=False, radius=None):
    r = h / 2.0 if radius is None else radius
    return button_base(cv, lambda c: rrect(c, x, y, w, h, r), color, (x, y, w, h), rim, pressed)


# ---------------------------------------------------------------- text

def _font(ctx, text, bold=True):
    if is_cjk(text):
        ctx.select_font_face(CJK_FONT, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_NORMAL)
    else:
        ctx.select_font_face(LATIN_FONT, cairo.FONT_SLANT_NORMAL,
                             cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)


def text_size(ctx, text, size):
    _font(ctx, text)
    ctx.set_font_size(size)
    e = ctx.text_extents(text)
    return e


def fit_size(ctx, text, size, max_w=None, max_h=None):
    """Largest size <= size whose ink fits max_w x max_h."""
    e = text_size(ctx, text, size)
    f = 1.0
    if max_w and e.width > max_w:
        f = min(f, max_w / e.width)
    if max_h and e.height > max_h:
        f = min(f, max_h / e.height)
    return size * f


def text(cv, s, cx, cy, size, fill_=None, outlines=(), max_w=None, max_h=None,
         gradient=None, anchor="center", shadow=False):
    """Draw one line of text with its ink box centred on (cx, cy).

    outlines: sequence of (width, colour) drawn widest first, under the fill.
    gradient: (top colour, bottom colour) for a vertical fill gradient.
    anchor "left" puts the ink's left edge at cx. Returns the ink extents."""
    ctx = cv.ctx
    total = max([w for w, _ in outlines], default=0)
    mw = max_w - total if max_w else None
    mh = max_h - total if max_h else None
    size = fit_size(ctx, s, size, mw, mh)
    e = text_size(ctx, s, size)
    if anchor == "left":
        x = cx - e.x_bearing + total / 2
    else:
        x = cx - e.x_bearing - e.width / 2
    y = cy - e.y_bearing - e.height / 2
    cjk = is_cjk(s)

    def path(c):
        _font(c, s)
        c.set_font_size(size)
        c.move_to(x, y)
        c.text_path(s)
    if shadow:
        cv.shadow(path, dy=2, blur=2, alpha=0.35)
    for w, col in sorted(outlines, key=lambda o: -o[0]):
        stroke(ctx, path, col, w)
    ctx.new_path()
    path(ctx)
    if gradient:
        ctx.set_source(vgrad(y + e.y_bearing, y + e.y_bearing + e.height,
                             [(0, gradient[0]), (1, gradient[1])]))
    else:
        ctx.set_source_rgb(*(fill_ or P["white"]))
    # Neither face is heavy enough on its own: a thin stroke of the fill emboldens the letters.
    ctx.fill_preserve()
    ctx.set_line_width(max(1.0, size * (0.045 if cjk else 0.035)))
    ctx.stroke()
    return (x + e.x_bearing, y + e.y_bearing, e.width, e.height)


# ---------------------------------------------------------------- glyph icons
# White symbols that sit on buttons. (cx, cy) centre, s = nominal size.

def glyph(cv, name, cx, cy, s, color=None, accent=None):
    ctx = cv.ctx
    col = color or P["white"]
    acc = accent or P["magenta"]
    ctx.save()
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    GLYPHS[name](ctx, cx, cy, s, col, acc)
    ctx.restore()


def _g_play(ctx, cx, cy, s, col, acc):
    h = s
    pts = [(cx - h * 0.35, cy - h * 0.5), (cx + h * 0.5, cy), (cx - h * 0.35, cy + h * 0.5)]
    fill(ctx, lambda c: polygon(c, pts, s * 0.12), col)


def _g_cross(ctx, cx, cy, s, col, acc):
    d = s * 0.36

    def p(c):
        c.move_to(cx - d, cy - d)
        c.line_to(cx + d, cy + d)
        c.move_to(cx + d, cy - d)
        c.line_to(cx - d, cy + d)
    stroke(ctx, p, col, s * 0.2)


def _g_info(ctx, cx, cy, s, col, acc):
    fill(ctx, lambda c: circle(c, cx, cy - s * 0.33, s * 0.11), col)
    stroke(ctx, lambda c: (c.move_to(cx, cy - s * 0.08), c.line_to(cx, cy + s * 0.4)), col, s * 0.2)


def _speaker_path(cx, cy, s):
    def p(c):
        polygon(c, [(cx - s * 0.45, cy - s * 0.14), (cx - s * 0.22, cy - s * 0.14),
                    (cx + s * 0.05, cy - s * 0.4), (cx + s * 0.05, cy + s * 0.4),
                    (cx - s * 0.22, cy + s * 0.14), (cx - s * 0.45, cy + s * 0.14)], s * 0.05)
    return p


def _g_speaker(ctx, cx, cy, s, col, acc):
    fill(ctx, _speaker_path(cx - s * 0.05, cy, s), col)
    for r in (0.22, 0.4):
        stroke(ctx, lambda c, r=r: c.arc(cx + s * 0.02, cy, s * r, -0.8, 0.8), col, s * 0.09)


def _g_speaker_off(ctx, cx, cy, s, col, acc):
    fill(ctx, _speaker_path(cx - s * 0.1, cy, s), col)
    d = s * 0.13
    x0 = cx + s * 0.28

    def p(c):
        c.move_to(x0 - d, cy - d)
        c.line_to(x0 + d, cy + d)
        c.move_to(x0 + d, cy - d)
        c.line_to(x0 - d, cy + d)
    stroke(ctx, p, col, s * 0.09)
    _bar(ctx, cx, cy, s, acc)


def _bar(ctx, cx, cy, s, acc):
    d = s * 0.42

    def p(c):
        c.move_to(cx - d, cy - d)
        c.line_to(cx + d, cy + d)
    stroke(ctx, p, P["white"], s * 0.2)
    stroke(ctx, p, acc, s * 0.11)


def _g_gear(ctx, cx, cy, s, col, acc):
    n = 8
    pts = []
    ro, ri = s * 0.46, s * 0.34
    for i in range(n * 4):
        a = 2 * math.pi * i / (n * 4)
        r = ro if (i % 4) in (1, 2) else ri
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    ctx.new_path()
    polygon(ctx, pts, s * 0.02)
    circle(ctx, cx, cy, s * 0.14)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    ctx.set_source_rgb(*col)
    ctx.fill()
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)


def _g_chevron_up(ctx, cx, cy, s, col, acc):
    def p(c):
        c.move_to(cx - s * 0.36, cy + s * 0.18)
        c.line_to(cx, cy - s * 0.18)
        c.line_to(cx + s * 0.36, cy + s * 0.18)
    stroke(ctx, p, col, s * 0.2)


def _g_notes(ctx, cx, cy, s, col, acc):
    x1, x2 = cx - s * 0.22, cx + s * 0.26
    top1, top2 = cy - s * 0.36, cy - s * 0.44
    for x, y in ((x1, cy + s * 0.3), (x2, cy + s * 0.22)):
        fill(ctx, lambda c, x=x, y=y: ellipse(c, x - s * 0.1, y, s * 0.14, s * 0.11), col)
    stroke(ctx, lambda c: (c.move_to(x1 + s * 0.02, cy + s * 0.3), c.line_to(x1 + s * 0.02, top1)), col, s * 0.07)
    stroke(ctx, lambda c: (c.move_to(x2 + s * 0.02, cy + s * 0.22), c.line_to(x2 + s * 0.02, top2)), col, s * 0.07)
    fill(ctx, lambda c: polygon(c, [(x1 - s * 0.01, top1 - s * 0.02), (x2 + s * 0.06, top2 - s * 0.02),
                                    (x2 + s * 0.06, top2 + s * 0.14), (x1 - s * 0.01, top1 + s * 0.14)]), col)


def _g_notes_off(ctx, cx, cy, s, col, acc):
    _g_notes(ctx, cx, cy, s, col, acc)
    _bar(ctx, cx, cy, s, acc)


def _g_camera(ctx, cx, cy, s, col, acc):
    fill(ctx, lambda c: rrect(c, cx - s * 0.46, cy - s * 0.26, s * 0.92, s * 0.62, s * 0.12), col)
    fill(ctx, lambda c: rrect(c, cx - s * 0.18, cy - s * 0.38, s * 0.36, s * 0.16, s * 0.05), col)
    fill(ctx, lambda c: circle(c, cx, cy + s * 0.05, s * 0.2), acc)
    fill(ctx, lambda c: circle(c, cx - s * 0.06, cy - s * 0.01, s * 0.06), P["white"])


def _g_house(ctx, cx, cy, s, col, acc):
    fill(ctx, lambda c: polygon(c, [(cx, cy - s * 0.46), (cx + s * 0.48, cy - s * 0.02),
                                    (cx + s * 0.34, cy - s * 0.02), (cx + s * 0.34, cy + s * 0.42),
                                    (cx - s * 0.34, cy + s * 0.42), (cx - s * 0.34, cy - s * 0.02),
                                    (cx - s * 0.48, cy - s * 0.02)], s * 0.05), col)
    fill(ctx, lambda c: heart(c, cx, cy + s * 0.13, s * 0.3), acc)


def _g_heart(ctx, cx, cy, s, col, acc):
    fill(ctx, lambda c: heart(c, cx, cy, s), col)


def _g_star(ctx, cx, cy, s, col, acc):
    fill(ctx, lambda c: star(c, cx, cy + s * 0.04, s * 0.52, s * 0.22, round_=s * 0.04), col)


def _g_envelope(ctx, cx, cy, s, col, acc):
    w, h = s * 0.9, s * 0.62
    fill(ctx, lambda c: rrect(c, cx - w / 2, cy - h / 2, w, h, s * 0.06), col)

    def flap(c):
        c.move_to(cx - w / 2 + s * 0.06, cy - h / 2 + s * 0.06)
        c.line_to(cx, cy + s * 0.05)
        c.line_to(cx + w / 2 - s * 0.06, cy - h / 2 + s * 0.06)
    stroke(ctx, flap, acc, s * 0.07)


def _g_share(ctx, cx, cy, s, col, acc):
    def box(c):
        c.move_to(cx - s * 0.12, cy - s * 0.2)
        c.line_to(cx - s * 0.38, cy - s * 0.2)
        c.line_to(cx - s * 0.38, cy + s * 0.4)
        c.line_to(cx + s * 0.38, cy + s * 0.4)
        c.line_to(cx + s * 0.38, cy - s * 0.2)
        c.line_to(cx + s * 0.12, cy - s * 0.2)
    stroke(ctx, box, col, s * 0.1)
    stroke(ctx, lambda c: (c.move_to(cx, cy + s * 0.15), c.line_to(cx, cy - s * 0.42)), col, s * 0.1)
    stroke(ctx, lambda c: (c.move_to(cx - s * 0.18, cy - s * 0.24), c.line_to(cx, cy - s * 0.44),
                           c.line_to(cx + s * 0.18, cy - s * 0.24)), col, s * 0.1)


def _g_picture(ctx, cx, cy, s, col, acc):
    w, h = s * 0.9, s * 0.7
    stroke(ctx, lambda c: rrect(c, cx - w / 2, cy - h / 2, w, h, s * 0.06), col, s * 0.09)
    fill(ctx, lambda c: polygon(c, [(cx - w / 2 + s * 0.08, cy + h / 2 - s * 0.08), (cx - s * 0.08, cy - s * 0.06),
                                    (cx + s * 0.1, cy + s * 0.12), (cx + s * 0.2, cy + s * 0.02),
                                    (cx + w / 2 - s * 0.08, cy + h / 2 - s * 0.08)]), col)
    fill(ctx, lambda c: circle(c, cx + s * 0.2, cy - s * 0.16, s * 0.08), col)


def _g_padlock(ctx, cx, cy, s, col, acc):
    stroke(ctx, lambda c: c.arc(cx, cy - s * 0.1, s * 0.22, math.pi, 2 * math.pi), col, s * 0.1)
    stroke(ctx, lambda c: (c.move_to(cx - s * 0.22, cy - s * 0.1), c.line_to(cx - s * 0.22, cy)), col, s * 0.1)
    stroke(ctx, lambda c: (c.move_to(cx + s * 0.22, cy - s * 0.1), c.line_to(cx + s * 0.22, cy)), col, s * 0.1)
    fill(ctx, lambda c: rrect(c, cx - s * 0.36, cy - s * 0.02, s * 0.72, s * 0.5, s * 0.08), col)
    fill(ctx, lambda c: circle(c, cx, cy + s * 0.2, s * 0.07), P["cream"])


GLYPHS = {
    "play": _g_play, "cross": _g_cross, "info": _g_info, "speaker": _g_speaker,
    "speaker_off": _g_speaker_off, "gear": _g_gear, "chevron_up": _g_chevron_up,
    "notes": _g_notes, "notes_off": _g_notes_off, "camera": _g_camera, "house": _g_house,
    "heart": _g_heart, "star": _g_star, "envelope": _g_envelope, "share": _g_share,
    "picture": _g_picture, "padlock": _g_padlock,
}


# ---------------------------------------------------------------- decorations

def gold_tiara(cv, cx, cy, w, h, gems=(P["rose"], P["magenta"], P["rose"]), outline_w=None):
    """The pack's signature tiara: gold band, round gems, small pearls on the tips."""
    ow = outline_w if outline_w is not None else max(1.5, w * 0.03)
    shape(cv, lambda c: tiara(c, cx, cy, w, h), P["gold"], outline=P["gold_dark"], outline_w=ow)
    band_y = cy + h / 2 - h * 0.16
    for i, g in enumerate(gems):
        gx = cx + (i - (len(gems) - 1) / 2) * w * 0.27
        r = h * (0.13 if i == len(gems) // 2 else 0.1)
        shape(cv, lambda c, gx=gx, r=r: circle(c, gx, band_y, r), g, outline_w=max(1, ow * 0.6), shadow=False)
        fill(cv.ctx, lambda c, gx=gx, r=r: circle(c, gx - r * 0.35, band_y - r * 0.35, r * 0.3), P["white"], 0.8)
    for px in (0.1, 0.5, 0.9):
        tipy = cy - h / 2 + (h * 0.72) * (0.55 if px != 0.5 else 0.0)
        fill(cv.ctx, lambda c, px=px, tipy=tipy: circle(c, cx - w / 2 + w * px, tipy + h * 0.02, h * 0.07), P["white"])


def stars_field(cv, rnd, count, y0, y1, rmax=2.5, alpha=(0.4, 0.9)):
    ctx = cv.ctx
    for _ in range(count):
        x = rnd.uniform(0, cv.w)
        y = rnd.uniform(y0, y1)
        r = rnd.uniform(0.6, rmax)
        a = rnd.uniform(*alpha)
        ctx.set_source(radial(x, y, r * 2.5, [(0, (1, 1, 1, a)), (0.4, (1, 1, 1, a * 0.6)), (1, (1, 1, 1, 0))]))
        ctx.new_path()
        circle(ctx, x, y, r * 2.5)
        ctx.fill()


def soft_glow(ctx, cx, cy, rx, ry, color, a):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(rx, ry)
    ctx.set_source(radial(0, 0, 1, [(0, color + (a,)), (1, color + (0,))]))
    ctx.new_path()
    circle(ctx, 0, 0, 1)
    ctx.fill()
    ctx.restore()
