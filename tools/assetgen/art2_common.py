"""Shared drawing pieces of the dress-up, nails, wings and prom screens.

Small motifs (gems, pearls, bows, flowers, butterflies, crowns, moons...)
are drawn at any size around a centre, so the same motif serves a nail
sticker, a wing sticker, a tattoo, a ring jewel and an effect icon.
Coordinates are cairo's (y down) unless a function says otherwise.
"""
import math
import random

import cairo

from . import style
from .style import P, Canvas, circle, ellipse, heart, star, sparkle, polygon, rrect, fill, stroke, \
    darker, lighter, mix, radial, vgrad, linear, shape, solid


def rgb(r, g, b):
    return (r / 255.0, g / 255.0, b / 255.0)


def rng(seed):
    """A fixed-seed random source: every picture draws the same way every run."""
    return random.Random(seed)


# ------------------------------------------------------------------ small pieces

def glint(ctx, cx, cy, r, a=0.9):
    fill(ctx, lambda c: circle(c, cx, cy, r), P["white"], a)


def outline_fill(cv, path_fn, color, ow=2.0, outline=None, grad=True, shadow=False, a=1.0):
    """House look without the heavy shadow: top-lit fill and a darker outline."""
    ctx = cv.ctx
    if shadow:
        cv.shadow(path_fn, dy=2, blur=2, alpha=0.25)
    ctx.new_path()
    path_fn(ctx)
    x0, y0, x1, y1 = ctx.fill_extents()
    if grad:
        ctx.set_source(style.toplit(y0, y1, color))
    else:
        ctx.set_source_rgba(color[0], color[1], color[2], a)
    if ow > 0:
        ctx.fill_preserve()
        oc = outline if outline is not None else darker(color, 0.4)
        ctx.set_source_rgb(*oc)
        ctx.set_line_width(ow)
        ctx.stroke()
    else:
        ctx.fill()


def halo_icon(img_canvas, size=80, halo=(1, 1, 1), halo_a=0.85, scale=None):
    """An icon: the given picture centred on a soft white halo, transparent ground."""
    cv = Canvas(size, size)
    ctx = cv.ctx
    cx = cy = size / 2.0
    ctx.set_source(radial(cx, cy, size * 0.5, [(0, halo + (halo_a,)), (0.62, halo + (halo_a * 0.75,)),
                                               (1, halo + (0,))]))
    ctx.paint()
    w, h = img_canvas.w, img_canvas.h
    s = scale if scale is not None else min(1.0, size * 0.78 / max(w, h))
    ctx.save()
    ctx.translate(cx - w * s / 2, cy - h * s / 2)
    ctx.scale(s, s)
    ctx.set_source_surface(img_canvas.surface, 0, 0)
    ctx.get_source().set_filter(cairo.FILTER_BEST)
    ctx.paint()
    ctx.restore()
    return cv


def paste_scaled(cv, src, x, y, s, alpha=1.0):
    ctx = cv.ctx
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(s, s)
    ctx.set_source_surface(src.surface, 0, 0)
    ctx.get_source().set_filter(cairo.FILTER_BEST)
    ctx.paint_with_alpha(alpha)
    ctx.restore()


def surface_array(cv):
    """numpy view (h, w, 4) of the canvas in cairo's premultiplied BGRA order."""
    import numpy as np
    cv.surface.flush()
    arr = np.ndarray((cv.h, cv.surface.get_stride() // 4, 4), dtype=np.uint8,
                     buffer=cv.surface.get_data())
    return arr[:, :cv.w, :]


def alpha_of(cv):
    return surface_array(cv)[:, :, 3].copy()


# ------------------------------------------------------------------ gems and jewels

def gem_round(cv, cx, cy, r, color, ow=None):
    ctx = cv.ctx
    ow = max(1.0, r * 0.16) if ow is None else ow
    ctx.new_path()
    circle(ctx, cx, cy, r)
    ctx.set_source(radial(cx - r * 0.3, cy - r * 0.35, r * 1.4,
                          [(0, lighter(color, 0.6)), (0.45, color), (1, darker(color, 0.35))]))
    ctx.fill_preserve()
    ctx.set_source_rgb(*darker(color, 0.45))
    ctx.set_line_width(ow)
    ctx.stroke()
    # facets: a small inner octagon
    pts = [(cx + r * 0.5 * math.cos(a), cy + r * 0.5 * math.sin(a)) for a in
           [i * math.pi / 4 + math.pi / 8 for i in range(8)]]
    stroke(ctx, lambda c: polygon(c, pts), lighter(color, 0.45), max(0.6, r * 0.07), 0.8)
    glint(ctx, cx - r * 0.35, cy - r * 0.38, r * 0.22)


def gem_heart(cv, cx, cy, s, color):
    ctx = cv.ctx
    p = lambda c: heart(c, cx, cy, s)
    ctx.new_path()
    p(ctx)
    ctx.set_source(radial(cx - s * 0.2, cy - s * 0.25, s * 0.9,
                          [(0, lighter(color, 0.6)), (0.5, color), (1, darker(color, 0.35))]))
    ctx.fill_preserve()
    ctx.set_source_rgb(*darker(color, 0.45))
    ctx.set_line_width(max(1.0, s * 0.06))
    ctx.stroke()
    stroke(ctx, lambda c: heart(c, cx, cy + s * 0.04, s * 0.5), lighter(color, 0.45), max(0.6, s * 0.03), 0.8)
    fill(ctx, lambda c: ellipse(c, cx - s * 0.25, cy - s * 0.18, s * 0.1, s * 0.07), P["white"], 0.9)


def gem_drop(cv, cx, cy, s, color):
    """Teardrop crystal, point up; s is its height."""
    ctx = cv.ctx
    w = s * 0.62

    def p(c):
        c.new_sub_path()
        c.move_to(cx, cy - s / 2)
        c.curve_to(cx + w * 0.25, cy - s * 0.15, cx + w / 2, cy + s * 0.05, cx + w / 2, cy + s * 0.2)
        c.arc(cx, cy + s * 0.2, w / 2, 0, math.pi)
        c.curve_to(cx - w / 2, cy + s * 0.05, cx - w * 0.25, cy - s * 0.15, cx, cy - s / 2)
        c.close_path()
    ctx.new_path()
    p(ctx)
    ctx.set_source(linear(cx - w / 2, cy - s / 2, cx + w / 2, cy + s / 2,
                          [(0, lighter(color, 0.65)), (0.5, color), (1, darker(color, 0.3))]))
    ctx.fill_preserve()
    ctx.set_source_rgb(*darker(color, 0.45))
    ctx.set_line_width(max(1.0, s * 0.05))
    ctx.stroke()
    stroke(ctx, lambda c: (c.move_to(cx, cy - s * 0.35), c.line_to(cx, cy + s * 0.42)),
           lighter(color, 0.5), max(0.6, s * 0.03), 0.8)
    fill(ctx, lambda c: ellipse(c, cx - w * 0.18, cy + s * 0.08, w * 0.1, s * 0.12), P["white"], 0.85)


def gem_square(cv, cx, cy, s, color):
    ctx = cv.ctx
    h = s / 2
    c8 = s * 0.18
    pts = [(cx - h + c8, cy - h), (cx + h - c8, cy - h), (cx + h, cy - h + c8), (cx + h, cy + h - c8),
           (cx + h - c8, cy + h), (cx - h + c8, cy + h), (cx - h, cy + h - c8), (cx - h, cy - h + c8)]
    ctx.new_path()
    polygon(ctx, pts)
    ctx.set_source(linear(cx - h, cy - h, cx + h, cy + h, [(0, lighter(color, 0.55)), (0.5, color),
                                                           (1, darker(color, 0.35))]))
    ctx.fill_preserve()
    ctx.set_source_rgb(*darker(color, 0.5))
    ctx.set_line_width(max(1.0, s * 0.07))
    ctx.stroke()
    q = s * 0.25
    stroke(ctx, lambda c: rrect(c, cx - q, cy - q, 2 * q, 2 * q, 1), lighter(color, 0.4), max(0.6, s * 0.04), 0.9)
    glint(ctx, cx - h * 0.5, cy - h * 0.5, s * 0.08)


def diamond_cut(cv, cx, cy, s, color=None):
    """Brilliant seen from above: a pale faceted stone."""
    color = color or rgb(225, 240, 255)
    ctx = cv.ctx
    r = s / 2
    pts = [(cx + r * math.cos(a), cy + r * math.sin(a)) for a in [i * math.pi / 4 for i in range(8)]]
    ctx.new_path()
    polygon(ctx, pts)
    ctx.set_source(radial(cx - r * 0.3, cy - r * 0.3, r * 1.5, [(0, (1, 1, 1)), (0.5, color),
                                                                 (1, darker(color, 0.25))]))
    ctx.fill_preserve()
    ctx.set_source_rgb(*darker(color, 0.45))
    ctx.set_line_width(max(1.0, s * 0.05))
    ctx.stroke()
    inner = [(cx + r * 0.5 * math.cos(a), cy + r * 0.5 * math.sin(a)) for a in [i * math.pi / 4 + math.pi / 8 for i in range(8)]]

    def facets(c):
        polygon(c, inner)
        for i in range(8):
            c.move_to(*inner[i])
            c.line_to(*pts[i])
    stroke(ctx, facets, darker(color, 0.2), max(0.5, s * 0.025), 0.7)
    fill(ctx, lambda c: sparkle(c, cx - r * 0.3, cy - r * 0.3, r * 0.45), P["white"], 0.95)


def pearl(cv, cx, cy, r, tint=(1.0, 0.97, 0.95)):
    ctx = cv.ctx
    ctx.new_path()
    circle(ctx, cx, cy, r)
    ctx.set_source(radial(cx - r * 0.35, cy - r * 0.4, r * 1.5,
                          [(0, (1, 1, 1)), (0.45, tint), (1, mix(tint, rgb(200, 180, 200), 0.8))]))
    ctx.fill_preserve()
    ctx.set_source_rgb(*rgb(170, 150, 170))
    ctx.set_line_width(max(0.8, r * 0.12))
    ctx.stroke()
    glint(ctx, cx - r * 0.35, cy - r * 0.38, r * 0.25)


def metal_grad(y0, y1, metal):
    base = METALS[metal]
    return vgrad(y0, y1, [(0, lighter(base, 0.55)), (0.35, base), (0.6, darker(base, 0.15)),
                          (0.8, lighter(base, 0.2)), (1, darker(base, 0.3))])


METALS = {
    "gold": rgb(240, 190, 60),
    "silver": rgb(200, 205, 220),
    "rose": rgb(235, 160, 150),
    "bronze": rgb(205, 127, 70),
}


# ------------------------------------------------------------------ motifs
# Each motif: fn(cv, cx, cy, s) draws into a box of about s x s.

def m_bow(cv, cx, cy, s, color=None):
    color = color or rgb(255, 120, 170)
    w = s / 2

    def loop(c, sign):
        c.new_sub_path()
        c.move_to(cx, cy)
        c.curve_to(cx + sign * w * 0.5, cy - w * 0.95, cx + sign * w * 1.05, cy - w * 0.7, cx + sign * w * 0.95, cy)
        c.curve_to(cx + sign * w * 1.05, cy + w * 0.7, cx + sign * w * 0.5, cy + w * 0.95, cx, cy)
        c.close_path()

    def tails(c):
        polygon(c, [(cx - w * 0.1, cy), (cx - w * 0.55, cy + w * 0.95), (cx - w * 0.3, cy + w * 0.85),
                    (cx - w * 0.15, cy + w * 1.0), (cx, cy + w * 0.1)], w * 0.05)
        polygon(c, [(cx + w * 0.1, cy), (cx + w * 0.55, cy + w * 0.95), (cx + w * 0.3, cy + w * 0.85),
                    (cx + w * 0.15, cy + w * 1.0), (cx, cy + w * 0.1)], w * 0.05)
    outline_fill(cv, tails, darker(color, 0.1), ow=max(1, s * 0.03))
    outline_fill(cv, lambda c: (loop(c, -1), loop(c, 1)), color, ow=max(1, s * 0.035))
    stroke(cv.ctx, lambda c: (c.move_to(cx - w * 0.55, cy - w * 0.25), c.curve_to(cx - w * 0.4, cy - w * 0.1, cx - w * 0.3, cy, cx - w * 0.15, cy)),
           darker(color, 0.25), max(0.8, s * 0.02))
    stroke(cv.ctx, lambda c: (c.move_to(cx + w * 0.55, cy - w * 0.25), c.curve_to(cx + w * 0.4, cy - w * 0.1, cx + w * 0.3, cy, cx + w * 0.15, cy)),
           darker(color, 0.25), max(0.8, s * 0.02))
    outline_fill(cv, lambda c: ellipse(c, cx, cy, w * 0.2, w * 0.24), lighter(color, 0.1), ow=max(1, s * 0.03))
    glint(cv.ctx, cx - w * 0.55, cy - w * 0.4, s * 0.05, 0.8)


def m_heart_gem(cv, cx, cy, s, color=None):
    gem_heart(cv, cx, cy + s * 0.02, s * 0.92, color or rgb(235, 40, 80))


def m_star(cv, cx, cy, s, color=None):
    color = color or rgb(255, 206, 60)
    outline_fill(cv, lambda c: star(c, cx, cy + s * 0.04, s * 0.5, s * 0.22, round_=s * 0.04), color,
                 ow=max(1, s * 0.05), outline=darker(color, 0.4))
    fill(cv.ctx, lambda c: ellipse(c, cx - s * 0.1, cy - s * 0.08, s * 0.07, s * 0.05), P["white"], 0.85)


def m_butterfly(cv, cx, cy, s, color=None):
    color = color or rgb(90, 160, 250)
    w = s / 2
    ctx = cv.ctx

    def wings(c, upper):
        for sg in (-1, 1):
            if upper:
                ellipse_r(c, cx + sg * w * 0.45, cy - w * 0.3, w * 0.5, w * 0.42, sg * -0.5)
            else:
                ellipse_r(c, cx + sg * w * 0.38, cy + w * 0.38, w * 0.34, w * 0.3, sg * 0.5)
    outline_fill(cv, lambda c: wings(c, False), lighter(color, 0.25), ow=max(1, s * 0.035))
    outline_fill(cv, lambda c: wings(c, True), color, ow=max(1, s * 0.035))
    for sg in (-1, 1):
        fill(ctx, lambda c, sg=sg: circle(c, cx + sg * w * 0.5, cy - w * 0.32, w * 0.15), lighter(color, 0.6))
        fill(ctx, lambda c, sg=sg: circle(c, cx + sg * w * 0.38, cy + w * 0.38, w * 0.1), P["white"], 0.7)
    outline_fill(cv, lambda c: ellipse(c, cx, cy + w * 0.05, w * 0.09, w * 0.55), rgb(90, 60, 110), ow=max(0.8, s * 0.02))
    stroke(ctx, lambda c: (c.move_to(cx - w * 0.04, cy - w * 0.45), c.curve_to(cx - w * 0.1, cy - w * 0.7, cx - w * 0.25, cy - w * 0.85, cx - w * 0.32, cy - w * 0.85),
                           c.move_to(cx + w * 0.04, cy - w * 0.45), c.curve_to(cx + w * 0.1, cy - w * 0.7, cx + w * 0.25, cy - w * 0.85, cx + w * 0.32, cy - w * 0.85)),
           rgb(90, 60, 110), max(0.8, s * 0.025))


def ellipse_r(c, cx, cy, rx, ry, rot):
    c.save()
    c.translate(cx, cy)
    c.rotate(rot)
    c.scale(rx, ry)
    c.new_sub_path()
    c.arc(0, 0, 1, 0, 2 * math.pi)
    c.close_path()
    c.restore()


def petal_path(c, cx, cy, r_in, r_out, ang, width):
    """One rounded petal from radius r_in to r_out at angle ang (radians)."""
    ca, sa = math.cos(ang), math.sin(ang)
    px, py = -sa, ca
    bx, by = cx + ca * r_in, cy + sa * r_in
    tx, ty = cx + ca * r_out, cy + sa * r_out
    mx, my = cx + ca * (r_in + r_out) * 0.55, cy + sa * (r_in + r_out) * 0.55
    c.new_sub_path()
    c.move_to(bx, by)
    c.curve_to(mx + px * width, my + py * width, tx + px * width * 0.9, ty + py * width * 0.9, tx, ty)
    c.curve_to(tx - px * width * 0.9, ty - py * width * 0.9, mx - px * width, my - py * width, bx, by)
    c.close_path()


def m_flower(cv, cx, cy, s, color=None, heart_col=None, n=5, rot=-math.pi / 2):
    color = color or P["white"]
    heart_col = heart_col or rgb(255, 200, 60)
    r = s / 2

    def petals(c):
        for i in range(n):
            petal_path(c, cx, cy, 0, r * 0.98, rot + i * 2 * math.pi / n, r * 0.55)
    outline_fill(cv, petals, color, ow=max(1, s * 0.035),
                 outline=darker(color, 0.25) if color != P["white"] else rgb(230, 170, 200))
    outline_fill(cv, lambda c: circle(c, cx, cy, r * 0.26), heart_col, ow=max(1, s * 0.03))
    glint(cv.ctx, cx - r * 0.08, cy - r * 0.08, r * 0.07, 0.8)


def m_daisy(cv, cx, cy, s, color=None):
    r = s / 2

    def petals(c):
        for i in range(12):
            petal_path(c, cx, cy, r * 0.15, r * 0.98, i * math.pi / 6, r * 0.17)
    outline_fill(cv, petals, P["white"], ow=max(1, s * 0.03), outline=rgb(200, 190, 210))
    outline_fill(cv, lambda c: circle(c, cx, cy, r * 0.3), rgb(255, 200, 40), ow=max(1, s * 0.03))
    glint(cv.ctx, cx - r * 0.1, cy - r * 0.1, r * 0.08, 0.8)


def m_crown(cv, cx, cy, s, color=None):
    style.gold_tiara(cv, cx, cy + s * 0.05, s * 0.92, s * 0.72, outline_w=max(1.2, s * 0.04))


def m_pearls(cv, cx, cy, s, color=None, n=3):
    r = s * 0.2
    if n == 3:
        pts = [(cx - r * 1.05, cy + r * 0.6), (cx + r * 1.05, cy + r * 0.6), (cx, cy - r * 0.9)]
    else:
        pts = [(cx + r * 1.15 * math.cos(a), cy + r * 1.15 * math.sin(a)) for a in
               [i * 2 * math.pi / 5 - math.pi / 2 for i in range(5)]] + [(cx, cy)]
    for x, y in pts:
        pearl(cv, x, y, r)


def m_rhinestone(cv, cx, cy, s, color=None):
    diamond_cut(cv, cx, cy, s * 0.85, color or rgb(230, 245, 255))
    fill(cv.ctx, lambda c: sparkle(c, cx + s * 0.32, cy - s * 0.32, s * 0.16), P["white"])


def m_cherries(cv, cx, cy, s, color=None):
    r = s * 0.2
    ctx = cv.ctx
    stroke(ctx, lambda c: (c.move_to(cx - s * 0.2, cy + s * 0.15), c.curve_to(cx - s * 0.15, cy - s * 0.1, cx, cy - s * 0.3, cx + s * 0.08, cy - s * 0.4),
                           c.move_to(cx + s * 0.2, cy + s * 0.12), c.curve_to(cx + s * 0.18, cy - s * 0.1, cx + s * 0.12, cy - s * 0.3, cx + s * 0.08, cy - s * 0.4)),
           rgb(90, 140, 60), max(1.2, s * 0.05))
    outline_fill(cv, lambda c: ellipse_r(c, cx + s * 0.2, cy - s * 0.4, s * 0.17, s * 0.08, -0.4), rgb(110, 200, 90), ow=max(1, s * 0.025))
    for x, y in ((cx - s * 0.2, cy + s * 0.25), (cx + s * 0.2, cy + s * 0.22)):
        outline_fill(cv, lambda c, x=x, y=y: circle(c, x, y, r), rgb(225, 30, 60), ow=max(1, s * 0.035))
        glint(ctx, x - r * 0.35, y - r * 0.35, r * 0.22)


def m_moon(cv, cx, cy, s, color=None):
    color = color or rgb(255, 214, 90)
    r = s * 0.46

    ax, ay, r1 = cx - r * 0.05, cy, r
    bx, by, r2 = cx + r * 0.42, cy - r * 0.22, r * 0.82
    d = math.hypot(bx - ax, by - ay)
    # intersection points of the two circles
    l = (r1 * r1 - r2 * r2 + d * d) / (2 * d)
    hh = math.sqrt(max(0.0, r1 * r1 - l * l))
    ex, ey = (bx - ax) / d, (by - ay) / d
    mx, my = ax + ex * l, ay + ey * l
    p1 = (mx - ey * hh, my + ex * hh)
    p2 = (mx + ey * hh, my - ex * hh)
    a1 = math.atan2(p1[1] - ay, p1[0] - ax)
    a2 = math.atan2(p2[1] - ay, p2[0] - ax)
    b1 = math.atan2(p1[1] - by, p1[0] - bx)
    b2 = math.atan2(p2[1] - by, p2[0] - bx)

    def crescent(c):
        c.new_sub_path()
        c.arc(ax, ay, r1, a1, a2 + (2 * math.pi if a2 < a1 else 0))
        c.arc_negative(bx, by, r2, b2, b1 - (2 * math.pi if b1 > b2 else 0))
        c.close_path()
    outline_fill(cv, crescent, color, ow=max(1.5, s * 0.045))
    ctx = cv.ctx
    glint(ctx, cx - r * 0.6, cy - r * 0.1, r * 0.1, 0.8)


def m_rose(cv, cx, cy, s, color=None, leaves=True):
    color = color or rgb(230, 50, 80)
    r = s * 0.34
    ctx = cv.ctx
    if leaves:
        for sg in (-1, 1):
            outline_fill(cv, lambda c, sg=sg: ellipse_r(c, cx + sg * r * 1.05, cy + r * 0.85, r * 0.55, r * 0.25, sg * 0.6),
                         rgb(90, 180, 90), ow=max(1, s * 0.03))
    outline_fill(cv, lambda c: circle(c, cx, cy, r), color, ow=max(1, s * 0.04))
    # swirl of inner petals
    dc = darker(color, 0.35)
    lw = max(1.0, s * 0.035)
    stroke(ctx, lambda c: c.arc(cx, cy, r * 0.72, math.radians(150), math.radians(390)), dc, lw)
    stroke(ctx, lambda c: c.arc(cx + r * 0.06, cy - r * 0.05, r * 0.45, math.radians(-60), math.radians(200)), dc, lw)
    stroke(ctx, lambda c: c.arc(cx - r * 0.04, cy + r * 0.02, r * 0.2, math.radians(90), math.radians(380)), dc, lw)
    glint(ctx, cx - r * 0.45, cy - r * 0.45, r * 0.12, 0.7)


def m_strawberry(cv, cx, cy, s, color=None):
    ctx = cv.ctx
    w = s * 0.4

    def body(c):
        c.new_sub_path()
        c.move_to(cx, cy + s * 0.45)
        c.curve_to(cx - w * 0.6, cy + s * 0.3, cx - w * 1.1, cy - s * 0.05, cx - w * 0.85, cy - s * 0.22)
        c.curve_to(cx - w * 0.5, cy - s * 0.35, cx + w * 0.5, cy - s * 0.35, cx + w * 0.85, cy - s * 0.22)
        c.curve_to(cx + w * 1.1, cy - s * 0.05, cx + w * 0.6, cy + s * 0.3, cx, cy + s * 0.45)
        c.close_path()
    outline_fill(cv, body, rgb(240, 50, 70), ow=max(1, s * 0.035))
    for i in range(9):
        x = cx + (((i * 37) % 9) / 8.0 - 0.5) * w * 1.1
        y = cy - s * 0.12 + ((i * 53) % 7) / 6.0 * s * 0.4
        fill(ctx, lambda c, x=x, y=y: ellipse(c, x, y, s * 0.02, s * 0.03), rgb(255, 230, 140))
    pts = []
    for i in range(10):
        a = math.pi + i * math.pi / 9
        rad = w * (0.85 if i % 2 == 0 else 0.35)
        pts.append((cx + rad * math.cos(a) * 1.0, cy - s * 0.28 + rad * 0.45 * math.sin(a) + s * 0.0))
    outline_fill(cv, lambda c: polygon(c, [(cx - w * 0.9, cy - s * 0.26), (cx - w * 0.4, cy - s * 0.18), (cx - w * 0.3, cy - s * 0.38),
                                           (cx, cy - s * 0.22), (cx + w * 0.3, cy - s * 0.38), (cx + w * 0.4, cy - s * 0.18),
                                           (cx + w * 0.9, cy - s * 0.26), (cx + w * 0.3, cy - s * 0.3), (cx, cy - s * 0.36),
                                           (cx - w * 0.3, cy - s * 0.3)], s * 0.02), rgb(90, 190, 90), ow=max(1, s * 0.025))
    glint(ctx, cx - w * 0.5, cy - s * 0.05, s * 0.05, 0.8)


def m_sparkle(cv, cx, cy, s, color=None):
    color = color or rgb(255, 236, 150)
    outline_fill(cv, lambda c: sparkle(c, cx, cy, s * 0.48, 0.28), color, ow=max(1, s * 0.04),
                 outline=rgb(220, 160, 40))
    fill(cv.ctx, lambda c: circle(c, cx, cy, s * 0.08), P["white"], 0.9)


def snowflake_path(c, cx, cy, r):
    for i in range(6):
        a = i * math.pi / 3 - math.pi / 2
        ex, ey = cx + r * math.cos(a), cy + r * math.sin(a)
        c.move_to(cx, cy)
        c.line_to(ex, ey)
        for t, l in ((0.55, 0.32), (0.8, 0.2)):
            bx, by = cx + r * t * math.cos(a), cy + r * t * math.sin(a)
            for da in (-0.7, 0.7):
                c.move_to(bx, by)
                c.line_to(bx + r * l * math.cos(a + da), by + r * l * math.sin(a + da))


def m_snowflake(cv, cx, cy, s, color=None):
    color = color or rgb(150, 200, 255)
    r = s * 0.46
    stroke(cv.ctx, lambda c: snowflake_path(c, cx, cy, r), darker(color, 0.35), max(2.5, s * 0.12))
    stroke(cv.ctx, lambda c: snowflake_path(c, cx, cy, r), lighter(color, 0.5), max(1.2, s * 0.06))
    fill(cv.ctx, lambda c: circle(c, cx, cy, s * 0.07), P["white"])


def m_teardrop(cv, cx, cy, s, color=None):
    gem_drop(cv, cx, cy, s * 0.92, color or rgb(90, 170, 250))


MOTIFS = {
    "bow": m_bow, "heart_gem": m_heart_gem, "star": m_star, "butterfly": m_butterfly,
    "flower": m_flower, "daisy": m_daisy, "crown": m_crown, "pearls": m_pearls,
    "rhinestone": m_rhinestone, "cherries": m_cherries, "moon": m_moon, "rose": m_rose,
    "strawberry": m_strawberry, "sparkle": m_sparkle, "snowflake": m_snowflake, "teardrop": m_teardrop,
}


def motif_canvas(name, size, pad=2, color=None, **kw):
    """One motif on its own transparent canvas (size x size)."""
    cv = Canvas(size, size)
    s = size - 2 * pad
    fn = MOTIFS[name]
    if color is not None:
        fn(cv, size / 2.0, size / 2.0, s, color, **kw)
    else:
        fn(cv, size / 2.0, size / 2.0, s, **kw)
    return cv


# ------------------------------------------------------------------ scenery

def wall_paper(cv, y0, y1, base, stripe, step=48, a=0.35):
    ctx = cv.ctx
    ctx.set_source(vgrad(y0, y1, [(0, lighter(base, 0.2)), (1, base)]))
    ctx.rectangle(0, y0, cv.w, y1 - y0)
    ctx.fill()
    for x in range(0, cv.w + step, step):
        ctx.set_source_rgba(stripe[0], stripe[1], stripe[2], a)
        ctx.rectangle(x, y0, step * 0.35, y1 - y0)
        ctx.fill()


def floor_boards(cv, y0, y1, color, n=7):
    ctx = cv.ctx
    ctx.set_source(vgrad(y0, y1, [(0, darker(color, 0.05)), (1, lighter(color, 0.15))]))
    ctx.rectangle(0, y0, cv.w, y1 - y0)
    ctx.fill()
    for i in range(1, n):
        t = i / float(n)
        y = y0 + (y1 - y0) * t * t
        ctx.set_source_rgba(*darker(color, 0.25), 0.35)
        ctx.set_line_width(1.5)
        ctx.move_to(0, y)
        ctx.line_to(cv.w, y)
        ctx.stroke()


def blur_canvas(cv, radius):
    """Gaussian blur of the whole canvas (straight through Pillow)."""
    from PIL import ImageFilter
    from . import imageio
    # blur in premultiplied form, so transparent pixels do not darken the fringes
    img = cv.image().convert("RGBa").filter(ImageFilter.GaussianBlur(radius)).convert("RGBA")
    out = Canvas(cv.w, cv.h)
    out.paste(img, 0, 0)
    return out


def window_arch(cv, x, y, w, h, night=False, frame=None):
    """A tall arched window with panes; (x, y) top-left of its box."""
    ctx = cv.ctx
    frame = frame or rgb(255, 250, 245)
    r = w / 2.0

    def p(c):
        c.new_sub_path()
        c.move_to(x, y + h)
        c.line_to(x, y + r)
        c.arc(x + r, y + r, r, math.pi, 2 * math.pi)
        c.line_to(x + w, y + h)
        c.close_path()
    ctx.new_path()
    p(ctx)
    if night:
        ctx.set_source(vgrad(y, y + h, [(0, rgb(30, 30, 80)), (1, rgb(80, 60, 130))]))
    else:
        ctx.set_source(vgrad(y, y + h, [(0, rgb(190, 230, 255)), (1, rgb(255, 240, 250))]))
    ctx.fill_preserve()
    ctx.set_source_rgb(*frame)
    ctx.set_line_width(max(6, w * 0.06))
    ctx.stroke()
    lw = max(3, w * 0.03)
    stroke(ctx, lambda c: (c.move_to(x + r, y), c.line_to(x + r, y + h)), frame, lw)
    for t in (0.45, 0.72):
        stroke(ctx, lambda c, t=t: (c.move_to(x, y + h * t), c.line_to(x + w, y + h * t)), frame, lw)
    stroke(ctx, p, darker(frame, 0.25), 1.5)


def copy_particles(pack, names):
    """The hand-authored particle files (assets/particles/, declared in the family's INPUTS)."""
    for n in names:
        pack.authored("particles/" + n)


def json_text(obj):
    """Stable, compact-but-readable JSON (sorted nowhere: keys keep the order given)."""
    import json
    return json.dumps(obj, indent=1, ensure_ascii=False) + "\n"


def rose_bush(cv, x, y, w, h, seed, leaf=None, roses=None):
    """A rounded bush with roses; (x, y, w, h) its box."""
    r = rng(seed)
    leaf = leaf or rgb(110, 175, 110)
    roses = roses or [rgb(255, 140, 180), rgb(240, 80, 120), rgb(255, 200, 220)]
    blobs = []
    for k in range(int(w * h / 1800) + 6):
        bx, by = r.uniform(x + w * 0.1, x + w * 0.9), r.uniform(y + h * 0.25, y + h)
        br = r.uniform(min(w, h) * 0.16, min(w, h) * 0.3)
        blobs.append((bx, by, br))
    for (bx, by, br) in blobs:
        outline_fill(cv, lambda c, bx=bx, by=by, br=br: circle(c, bx, by, br), leaf, ow=2.5)
    for k in range(int(w * h / 2600) + 3):
        m_rose(cv, r.uniform(x + w * 0.12, x + w * 0.88), r.uniform(y + h * 0.3, y + h * 0.95), r.uniform(26, 40),
               roses[k % len(roses)], leaves=False)


def wrap_lines(ctx, words, size, max_w, cjk):
    """Greedy line breaking at spaces (Latin) or between characters (Chinese)."""
    style._font(ctx, words)
    ctx.set_font_size(size)
    tokens = list(words) if cjk else words.split(" ")
    lines, cur = [], ""
    for t in tokens:
        if cjk and cur and t in "！，。？…、":
            cur += t  # punctuation never starts a line
            continue
        cand = (cur + t) if cjk else (cur + " " + t if cur else t)
        if ctx.text_extents(cand).x_advance > max_w and cur:
            lines.append(cur)
            cur = t
        else:
            cur = cand
    if cur:
        lines.append(cur)
    return lines
