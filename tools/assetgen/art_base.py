"""Shared pieces of the princess model, her layers and the panels.

Master coordinates are half-model units (hu), y up, as the model places its
layers; a Frame maps them onto one picture (the full body, the half body, or
any layer box given in full-model or half-model units). Everything that must
register with the body is drawn once in hu and rendered through the frame of
each picture that shows it.
"""
import math
import random

import cairo
import numpy as np
from PIL import Image, ImageFilter

from . import style
# colour and path helpers of the house style, re-exported for the art modules
from .style import P, Canvas, circle, ellipse, rrect, darker, lighter, mix, radial, vgrad  # noqa: F401

A = 946.0 / 340.0          # hu per fu
FU_Y0 = 1134.1235          # hu y of full-model y 0


def rgb(r, g, b):
    return (r / 255.0, g / 255.0, b / 255.0)


def rng(seed):
    return random.Random(seed)


def H(x, y):
    """Full-model point -> hu."""
    return (x * A, y * A - FU_Y0)


def Hx(x):
    return x * A


def Hy(y):
    return y * A - FU_Y0


# ------------------------------------------------------------------ frames

class Frame:
    """A picture and the map from hu (y up) to its pixels."""

    def __init__(self, w, h, s, x0, ytop):
        # pixel x = s * (x - x0); pixel y = s * (ytop - y)
        self.w, self.h, self.s, self.x0, self.ytop = int(w), int(h), s, x0, ytop
        self.cv = Canvas(self.w, self.h)
        self.ctx = self.cv.ctx
        self.apply()

    def apply(self):
        self.ctx.set_matrix(cairo.Matrix(self.s, 0, 0, -self.s, -self.s * self.x0, self.s * self.ytop))

    def px(self, w_px):
        """A width in pixels expressed in hu for this frame."""
        return w_px / self.s

    def paste(self, img, x=0, y=0):
        """Draws a picture in pixel space (top-left at pixel (x, y)), whatever the hu map."""
        self.ctx.save()
        self.ctx.identity_matrix()
        self.cv.paste(img, x, y)
        self.ctx.restore()

    def to_px(self, x, y):
        return (self.s * (x - self.x0), self.s * (self.ytop - y))


def full_frame():
    return Frame(340, 707, 1.0 / A, 0.0, Hy(707))


def half_frame():
    return Frame(946, 833, 1.0, 0.0, 833.0)


def fu_box(cx, cy, w, h):
    """A picture drawn in full-model pixels, centred at the fu point (cx, cy)."""
    return Frame(w, h, 1.0 / A, Hx(cx - w / 2.0), Hy(cy + h / 2.0))


def hu_box(cx, cy, w, h, scale=1.0):
    """A picture drawn in half-model pixels, centred at the hu point (cx, cy)."""
    return Frame(w, h, scale, cx - w / 2.0 / scale, cy + h / 2.0 / scale)


def hu_box_topright(xr, yt, w, h):
    return Frame(w, h, 1.0, xr - w, yt)


# ------------------------------------------------------------------ path helpers (any space)

def smooth_closed(ctx, pts, k=0.5):
    """Closed Catmull-Rom curve through pts."""
    n = len(pts)
    ctx.new_sub_path()
    ctx.move_to(*pts[0])
    for i in range(n):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[(i + 1) % n], pts[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) * k / 3, p1[1] + (p2[1] - p0[1]) * k / 3)
        c2 = (p2[0] - (p3[0] - p1[0]) * k / 3, p2[1] - (p3[1] - p1[1]) * k / 3)
        ctx.curve_to(c1[0], c1[1], c2[0], c2[1], p2[0], p2[1])
    ctx.close_path()


def band_outline(center, half):
    """Closed outline of a band around a centre line, half[i] wide on each side of
    point i (limbs, locks, tails)."""
    left, right = [], []
    n = len(center)
    for i, (x, y) in enumerate(center):
        a = center[max(0, i - 1)]
        b = center[min(n - 1, i + 1)]
        dx, dy = b[0] - a[0], b[1] - a[1]
        d = math.hypot(dx, dy) or 1
        nx, ny = -dy / d, dx / d
        left.append((x + nx * half[i], y + ny * half[i]))
        right.append((x - nx * half[i], y - ny * half[i]))
    return left + right[::-1]


def smooth_open(ctx, pts, k=0.5, move=True):
    n = len(pts)
    if move:
        ctx.move_to(*pts[0])
    for i in range(n - 1):
        p0 = pts[i - 1] if i > 0 else pts[i]
        p1, p2 = pts[i], pts[i + 1]
        p3 = pts[i + 2] if i + 2 < n else pts[i + 1]
        c1 = (p1[0] + (p2[0] - p0[0]) * k / 3, p1[1] + (p2[1] - p0[1]) * k / 3)
        c2 = (p2[0] - (p3[0] - p1[0]) * k / 3, p2[1] - (p3[1] - p1[1]) * k / 3)
        ctx.curve_to(c1[0], c1[1], c2[0], c2[1], p2[0], p2[1])


def poly(ctx, pts):
    ctx.new_sub_path()
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    ctx.close_path()


def paint(ctx, path_fn, source):
    ctx.new_path()
    path_fn(ctx)
    if isinstance(source, tuple):
        if len(source) == 4:
            ctx.set_source_rgba(*source)
        else:
            ctx.set_source_rgb(*source)
    else:
        ctx.set_source(source)
    ctx.fill()


def line(ctx, path_fn, color, width, a=1.0):
    ctx.new_path()
    path_fn(ctx)
    ctx.set_source_rgba(color[0], color[1], color[2], a)
    ctx.set_line_width(width)
    ctx.stroke()


def body(ctx, path_fn, color, ow, outline=None, y0=None, y1=None, grad=True, a=1.0, up=False):
    """House fill: top-lit gradient of one hue with a darker outline of that hue.

    up=True for y-up spaces (hu frames), where the top has the larger y."""
    ctx.new_path()
    path_fn(ctx)
    ex = ctx.fill_extents()
    up = up or ctx.get_matrix().yy < 0
    if y0 is None:
        y0, y1 = (ex[3], ex[1]) if up else (ex[1], ex[3])
    if grad:
        g = cairo.LinearGradient(0, y0, 0, y1)
        g.add_color_stop_rgba(0, *lighter(color, 0.35), a)
        g.add_color_stop_rgba(0.55, *color, a)
        g.add_color_stop_rgba(1, *darker(color, 0.16), a)
        ctx.set_source(g)
    else:
        ctx.set_source_rgba(*color, a)
    if ow > 0:
        ctx.fill_preserve()
        ctx.set_source_rgba(*(outline if outline is not None else darker(color, 0.38)), a)
        ctx.set_line_width(ow)
        ctx.stroke()
    else:
        ctx.fill()


def gloss(ctx, path_fn, y0, y1, a=0.45):
    ctx.save()
    ctx.new_path()
    path_fn(ctx)
    ctx.clip()
    g = cairo.LinearGradient(0, y0, 0, y1)
    g.add_color_stop_rgba(0, 1, 1, 1, a)
    g.add_color_stop_rgba(1, 1, 1, 1, 0)
    ctx.set_source(g)
    ctx.paint()
    ctx.restore()


# ------------------------------------------------------------------ small motifs (y-down canvas space)

def gem(cv, cx, cy, r, color, ow=None):
    ctx = cv.ctx
    ow = ow if ow is not None else max(1.0, r * 0.18)
    body(ctx, lambda c: circle(c, cx, cy, r), color, ow)
    paint(ctx, lambda c: circle(c, cx - r * 0.32, cy - r * 0.32, r * 0.32), (1, 1, 1, 0.85))


def pearl(cv, cx, cy, r):
    ctx = cv.ctx
    paint(ctx, lambda c: circle(c, cx, cy, r), radial(cx - r * 0.3, cy - r * 0.3, r * 1.3,
                                                      [(0, (1, 1, 1)), (0.6, (0.95, 0.92, 0.92)),
                                                       (1, (0.78, 0.74, 0.8))]))
    line(ctx, lambda c: circle(c, cx, cy, r), (0.6, 0.55, 0.62), max(0.6, r * 0.12))


def bow(cv, cx, cy, s, color):
    ctx = cv.ctx
    ow = max(1.0, s * 0.06)
    for sg in (-1, 1):
        body(ctx, lambda c, sg=sg: smooth_closed(c, [(cx, cy), (cx + sg * s * 0.5, cy - s * 0.32),
                                                   (cx + sg * s * 0.56, cy + s * 0.28)], 0.8), color, ow)
    body(ctx, lambda c: circle(c, cx, cy, s * 0.13), darker(color, 0.1), ow)


def flower(cv, cx, cy, r, color, centre=None, n=5, rot=0.0, ow=None):
    ctx = cv.ctx
    ow = ow if ow is not None else max(0.8, r * 0.08)
    for i in range(n):
        a = rot + 2 * math.pi * i / n

        def pet(c, a=a):
            c.save()
            c.translate(cx + math.cos(a) * r * 0.52, cy + math.sin(a) * r * 0.52)
            c.rotate(a)
            ellipse(c, 0, 0, r * 0.5, r * 0.36)
            c.restore()
        body(ctx, pet, color, ow)
    body(ctx, lambda c: circle(c, cx, cy, r * 0.28), centre or P["gold"], ow)


def rose(cv, cx, cy, r, color):
    ctx = cv.ctx
    ow = max(0.8, r * 0.08)
    body(ctx, lambda c: circle(c, cx, cy, r), color, ow)
    dk = darker(color, 0.3)
    for k, rr in enumerate((0.72, 0.48, 0.26)):
        line(ctx, lambda c, rr=rr, k=k: c.arc(cx + (k % 2) * r * 0.06, cy, r * rr, 0.4 + k, 0.4 + k + 4.2),
             dk, ow)


def sparkle_star(cv, cx, cy, r, color=(1, 1, 1), a=1.0):
    style.sparkle(cv.ctx, cx, cy, r)
    cv.ctx.set_source_rgba(*color, a)
    cv.ctx.fill()


# ------------------------------------------------------------------ picture helpers

def arr(cv):
    """Straight RGBA array of a canvas."""
    return np.asarray(cv.image(), dtype=np.uint8).copy()


def from_arr(a):
    return Image.fromarray(a.astype(np.uint8), "RGBA")


def to_canvas(img):
    cv = Canvas(img.size[0], img.size[1])
    cv.paste(img, 0, 0)
    return cv


def grey_of(img, lo=None):
    """Removes all hue: RGB becomes the luminance (for tint pictures)."""
    a = np.asarray(img.convert("RGBA"), dtype=np.float32)
    lum = a[..., 0] * 0.3 + a[..., 1] * 0.59 + a[..., 2] * 0.11
    out = np.empty_like(a)
    out[..., 0] = out[..., 1] = out[..., 2] = lum
    out[..., 3] = a[..., 3]
    out[a[..., 3] == 0] = 0
    return Image.fromarray(np.clip(out + 0.5, 0, 255).astype(np.uint8), "RGBA")


def harden_alpha(img, lo=8, hi=None):
    """Alpha below lo becomes exactly 0 (no faint haze where the game tests alpha)."""
    a = np.asarray(img.convert("RGBA"), dtype=np.uint8).copy()
    m = a[..., 3] < lo
    a[m] = 0
    if hi is not None:
        a[..., 3] = np.where(a[..., 3] > 0, np.maximum(a[..., 3], hi), 0)
    return Image.fromarray(a, "RGBA")


def trim(img, pad=0):
    bb = img.getbbox()
    if bb is None:
        return img
    x0, y0, x1, y1 = bb
    return img.crop((max(0, x0 - pad), max(0, y0 - pad), min(img.size[0], x1 + pad), min(img.size[1], y1 + pad)))


def drop_shadow(img, blur=2.0, dy=2, alpha=0.3, color=(70, 20, 60)):
    """The picture with a soft shadow under it (same size; the shadow stays inside)."""
    a = np.asarray(img, dtype=np.uint8)
    sh = Image.fromarray(a[..., 3]).filter(ImageFilter.GaussianBlur(blur))
    sha = (np.asarray(sh, dtype=np.float32) * alpha).astype(np.uint8)
    base = np.zeros_like(a)
    base[..., 0], base[..., 1], base[..., 2] = color
    base[dy:, :, 3] = sha[:a.shape[0] - dy, :]
    out = Image.fromarray(base, "RGBA")
    out.alpha_composite(img)
    return out


def icon(src, size=80, pad=7, shadow=True, w=None, h=None, upscale=2.2):
    """The icon of an item: its picture trimmed, fitted into the cell and shadowed."""
    img = src.image() if hasattr(src, "image") else src
    img = trim(img)
    W, H_ = (w or size), (h or size)
    iw, ih = img.size
    f = min((W - 2 * pad) / float(iw), (H_ - 2 * pad - (2 if shadow else 0)) / float(ih), upscale)
    nw, nh = max(1, int(round(iw * f))), max(1, int(round(ih * f)))
    small = img.resize((nw, nh), Image.LANCZOS)
    out = Image.new("RGBA", (W, H_), (0, 0, 0, 0))
    out.paste(small, ((W - nw) // 2, (H_ - nh) // 2 - (1 if shadow else 0)))
    if shadow:
        out = drop_shadow(out, blur=1.6, dy=2, alpha=0.35)
    return out


def silhouette_shadow(img, grow=12, off=4, color=(90, 60, 130), alpha=90):
    """Tool shadow "_sh": the object's silhouette in translucent lilac, grow px larger, offset."""
    a = np.asarray(img.convert("RGBA"), dtype=np.uint8)
    h, w = a.shape[:2]
    out = np.zeros((h + grow, w + grow, 4), dtype=np.uint8)
    m = Image.fromarray(a[..., 3]).filter(ImageFilter.MaxFilter(5)).filter(ImageFilter.GaussianBlur(2.5))
    mm = np.asarray(m, dtype=np.float32) / 255.0
    ox = grow // 2 - 2 + off // 2
    oy = grow // 2 - 2 + off // 2
    out[oy:oy + h, ox:ox + w, 3] = (mm * alpha).astype(np.uint8)
    out[..., 0], out[..., 1], out[..., 2] = color
    out[out[..., 3] == 0] = 0
    return Image.fromarray(out, "RGBA")


def card(w, h, border=P["rose"], fill_=(1, 1, 1), r=14, ow=3.0, inner_shadow=True):
    cv = Canvas(w, h)
    ctx = cv.ctx
    p = lambda c: rrect(c, ow / 2 + 1, ow / 2 + 1, w - ow - 2, h - ow - 3, r)
    cv.shadow(p, dy=2, blur=1.5, alpha=0.25)
    paint(ctx, p, fill_)
    if inner_shadow:
        ctx.save()
        ctx.new_path()
        p(ctx)
        ctx.clip()
        ctx.set_source(vgrad(0, 14, [(0, (0.55, 0.35, 0.5, 0.16)), (1, (0.55, 0.35, 0.5, 0))]))
        ctx.paint()
        ctx.restore()
    line(ctx, p, border, ow)
    return cv


def harden_surface(cv, lo=8):
    """In place on a canvas: pixels with alpha below lo become exactly transparent."""
    s = cv.surface
    s.flush()
    a = np.ndarray((s.get_height(), s.get_stride() // 4, 4), dtype=np.uint8, buffer=s.get_data())
    a[a[..., 3] < lo] = 0
    s.mark_dirty()
    return cv


def eraser():
    """The pink eraser block with a white sleeve (the eraser pen and its cards)."""
    cv = Canvas(70, 70)
    ctx = cv.ctx
    ctx.save()
    ctx.translate(35, 35)
    ctx.rotate(-0.5)
    body(ctx, lambda c: rrect(c, -28, -16, 56, 32, 7), rgb(255, 160, 190), 2)
    body(ctx, lambda c: rrect(c, 2, -17, 26, 34, 5), (1, 1, 1), 2, outline=rgb(170, 170, 200))
    line(ctx, lambda c: (c.move_to(10, -17), c.line_to(10, 17)), rgb(120, 170, 240), 3)
    ctx.restore()
    return cv


def foam(col, w, h, n, seed, r_max):
    """A lather cluster: n round bubbles with thin rims and highlights."""
    cv = Canvas(w, h)
    ctx = cv.ctx
    r = rng(seed)
    for i in range(n):
        rr = r.uniform(r_max * 0.5, r_max)
        x = r.uniform(rr + 2, w - rr - 2)
        y = r.uniform(rr + 2, h - rr - 2)
        paint(ctx, lambda c, x=x, y=y, rr=rr: circle(c, x, y, rr), radial(x - rr * 0.3, y - rr * 0.3, rr * 1.3,
                                                                          [(0, (1, 1, 1, 0.92)), (0.7, col + (0.9,)), (1, darker(col, 0.08) + (0.85,))]))
        line(ctx, lambda c, x=x, y=y, rr=rr: circle(c, x, y, rr - 0.5), darker(col, 0.18), 1.0, 0.8)
        paint(ctx, lambda c, x=x, y=y, rr=rr: circle(c, x - rr * 0.35, y - rr * 0.35, rr * 0.25), (1, 1, 1, 0.95))
    return cv.image()
