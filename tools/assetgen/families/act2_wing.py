"""Wing design: the workshop background, the sixteen wing styles (line art and the
two masks each), the wing stickers with their icons and the two fairy brushes."""
import math

import numpy as np

from .. import style
from ..style import P, Canvas, circle, ellipse, heart, star, sparkle, polygon, rrect, fill, stroke, \
    darker, lighter, mix, radial, vgrad, linear
from .. import art2_common as A
from .. import art2_wing as WG
from ..art2_common import rgb

STICKERS = [("heart_gem", rgb(255, 90, 150)), ("teardrop", rgb(90, 170, 250)), ("star", None), ("pearls", None),
            ("flower", P["white"]), ("butterfly", rgb(255, 140, 200)), ("moon", None), ("crown", None),
            ("bow", rgb(190, 130, 250)), ("sparkle", None), ("rose", rgb(230, 60, 100)), ("snowflake", None)]


def draw_sticker(k):
    name, col = STICKERS[k]
    cv = Canvas(60, 60)
    fn = A.MOTIFS[name]
    if col is not None:
        fn(cv, 30, 30, 54, col)
    else:
        fn(cv, 30, 30, 54)
    return cv


def draw_bg():
    W, H = 768, 1152
    cv = Canvas(W, H)
    ctx = cv.ctx
    ctx.set_source(vgrad(0, H, [(0, rgb(206, 196, 250)), (0.5, rgb(232, 222, 252)), (1, rgb(246, 226, 246))]))
    ctx.paint()
    # the light spot where the wing is shown alone
    style.soft_glow(ctx, W / 2, H / 2, 330, 460, (1, 1, 1), 0.75)
    # pale clouds
    r = A.rng(21)
    clouds = Canvas(W, H)
    for (x, y, s) in ((110, 190, 1.0), (640, 300, 1.2), (90, 820, 1.1), (660, 930, 0.9), (380, 1080, 1.3), (420, 70, 0.8)):
        for k in range(6):
            fill(clouds.ctx, lambda c, k=k, x=x, y=y, s=s: circle(c, x + (k - 2.5) * 34 * s, y + math.sin(k * 1.7) * 12 * s,
                                                                   (44 - abs(k - 2.5) * 7) * s), (1, 1, 1), 0.9)
    clouds = A.blur_canvas(clouds, 6)
    cv.paste(clouds, 0, 0, 0.7)
    # a faint gold sparkle frame at the edges
    for i in range(60):
        t = i / 60.0
        side = i % 4
        if side == 0:
            x, y = t * W, r.uniform(14, 50)
        elif side == 1:
            x, y = t * W, H - r.uniform(14, 50)
        elif side == 2:
            x, y = r.uniform(14, 50), t * H
        else:
            x, y = W - r.uniform(14, 50), t * H
        s = r.uniform(5, 11)
        fill(ctx, lambda c, x=x, y=y, s=s: sparkle(c, x, y, s), rgb(255, 215, 110), 0.75)
    stroke(ctx, lambda c: rrect(c, 10, 10, W - 20, H - 20, 40), rgb(240, 200, 110), 3, 0.5)
    stroke(ctx, lambda c: rrect(c, 20, 20, W - 40, H - 40, 34), rgb(255, 240, 200), 1.5, 0.6)
    return cv


def draw_pen_dye(kind):
    w, h = 56, 220
    cv = Canvas(w, h)
    ctx = cv.ctx
    handle = P["white"] if kind == 1 else rgb(255, 160, 200)
    # ferrule outline inside the transparent top window (the coloured tip behind shows)
    stroke(ctx, lambda c: rrect(c, 18, 34, 20, 18, 4), rgb(200, 160, 60), 2.5)
    A.outline_fill(cv, lambda c: rrect(c, 16, 50, 24, 22, 5), A.METALS["gold"], ow=2)
    stroke(ctx, lambda c: (c.move_to(18, 60), c.line_to(38, 60)), darker(A.METALS["gold"], 0.3), 1.5)

    def body(c):
        c.new_sub_path()
        c.move_to(19, 70)
        c.line_to(37, 70)
        c.curve_to(40, 120, 38, 160, 34, 186)
        c.line_to(22, 186)
        c.curve_to(18, 160, 16, 120, 19, 70)
        c.close_path()
    ctx.new_path(); body(ctx)
    ctx.set_source(linear(16, 0, 40, 0, [(0, darker(handle, 0.12)), (0.4, lighter(handle, 0.4)), (1, darker(handle, 0.2))]))
    ctx.fill_preserve(); ctx.set_source_rgb(*darker(handle, 0.4)); ctx.set_line_width(2); ctx.stroke()
    fill(ctx, lambda c: ellipse(c, 23, 120, 2, 36), P["white"], 0.8)
    if kind == 1:
        A.m_star(cv, 28, 198, 40)
    else:
        A.m_heart_gem(cv, 28, 198, 38, rgb(255, 90, 150))
    return cv


def draw_pen_color(kind):
    cv = Canvas(30, 50)
    ctx = cv.ctx
    if kind == 1:
        def tip(c):
            c.new_sub_path()
            c.move_to(7, 50)
            c.curve_to(2, 34, 6, 12, 15, 1)
            c.curve_to(24, 12, 28, 34, 23, 50)
            c.close_path()
    else:
        def tip(c):
            c.new_sub_path()
            c.move_to(5, 50)
            c.curve_to(0, 30, 2, 6, 15, 4)
            c.curve_to(28, 6, 30, 30, 25, 50)
            c.close_path()
    fill(ctx, tip, rgb(250, 250, 250))
    for x in (9, 12, 15, 18, 21):
        stroke(ctx, lambda c, x=x: (c.move_to(15 + (x - 15) * 0.6, 48), c.line_to(15 + (x - 15) * 0.8, 10)), rgb(200, 200, 206), 1.2)
    stroke(ctx, tip, rgb(185, 185, 192), 1.5)
    return cv


def build(pack):
    pack.jpeg("image/dn_bg.jpg", draw_bg())
    for n in range(1, 17):
        pack.png("image/dn_wing_gg_%d.png" % n, WG.line_art(n))
        pack.png("image/dn_wing_%d_0.png" % n, WG.mask_picture(n, 0))
        pack.png("image/dn_wing_%d_1.png" % n, WG.mask_picture(n, 1))
    for k in range(12):
        sp = draw_sticker(k)
        pack.png("image/dn_sp_%d.png" % k, sp)
        pack.png("image/icn_dn_sp_%d.png" % k, A.halo_icon(sp, 80, scale=1.15))
    for kind in (1, 2):
        pack.png("image/dn_pen%d_dye.png" % kind, draw_pen_dye(kind))
        pack.png("image/dn_pen%d_color.png" % kind, draw_pen_color(kind))
