"""Nails: the manicure corner, the four hands, nail shapes and masks, patterns,
tattoos, false-nail sets, wrist ornaments, appliques, rings and the pens.

Every nail picture is registered to the hand's own coordinates (origin at the
hand picture's lower-left corner, y up). The nails are drawn once from the
nail-centre table and the same outlines serve shape, clip, gloss and magic sets.
"""
import math

import cairo

from .. import style
from ..style import P, Canvas, circle, ellipse, heart, star, sparkle, polygon, rrect, fill, stroke, \
    darker, lighter, mix, radial, vgrad, linear
from .. import art2_common as A
from ..art2_common import rgb

HAND_W, HAND_H = 520, 960

# Nail area (shape, clip, gloss, flower print, patterns): lower-left (-6, 557), 500 x 360.
AREA = (-6, 557, 500, 360)
# False-nail sets: lower-left (-46, 532), 540 x 380.
MAGIC = (-46, 532, 540, 380)

# finger: nail centre (hand units), lean in degrees (+ = right), nail width, knuckle distance, finger width
FINGERS = [
    ((40, 596), -20, 38, 225, 60),
    ((100, 808), -15, 34, 262, 52),
    ((230, 850), 0, 36, 292, 54),
    ((347, 839), 8, 34, 272, 52),
    ((455, 713), 20, 28, 200, 44),
]

SKINS = [rgb(164, 112, 84), rgb(250, 226, 214), rgb(232, 190, 160), rgb(255, 218, 196)]
CUFFS = [rgb(200, 30, 60), rgb(255, 150, 190), rgb(150, 90, 210), rgb(235, 190, 70)]


def fdir(lean):
    a = math.radians(lean)
    return (math.sin(a), math.cos(a))  # hand units, y up


def to_px(grid, x, y):
    """Hand point -> pixel of a picture whose lower-left corner sits at grid (x0, y0)."""
    x0, y0, w, h = grid
    return (x - x0, h - (y - y0))


# ------------------------------------------------------------------ nail outlines

SHAPES = ["round", "square", "oval", "almond", "stiletto", "coffin"]


def nail_path(ctx, grid, finger, shape, grow=1.0):
    """Closed path of one nail in the picture's pixels. The base sits at the same place for
    every shape; longer shapes extend beyond the default tip along the finger."""
    (nx, ny), lean, w, _, _ = FINGERS[finger]
    w *= grow
    L0 = FINGERS[finger][2] * 1.15  # default length (from the base to the tip)
    px, py = to_px(grid, nx, ny)
    ctx.save()
    ctx.translate(px, py)
    ctx.rotate(math.radians(lean))  # clockwise on screen = leaning right
    # local frame: x across, y down the finger; base at +L0/2, default tip at -L0/2
    b = L0 / 2 * (1.0 + (grow - 1.0) * 0.6)
    hw = w / 2
    ctx.new_sub_path()
    if shape == "round":
        tip = -L0 / 2 * grow
        ctx.move_to(-hw, b)
        ctx.line_to(-hw, tip + hw)
        ctx.arc(0, tip + hw, hw, math.pi, 2 * math.pi)
        ctx.line_to(hw, b)
    elif shape == "square":
        tip = -L0 / 2 - w * 0.28
        r = w * 0.14
        ctx.move_to(-hw, b)
        ctx.line_to(-hw * 1.02, tip + r)
        ctx.curve_to(-hw * 1.02, tip, -hw * 1.02 + r, tip, -hw + r, tip)
        ctx.line_to(hw - r, tip)
        ctx.curve_to(hw * 1.02 - r, tip, hw * 1.02, tip, hw * 1.02, tip + r)
        ctx.line_to(hw, b)
    elif shape == "oval":
        tip = -L0 / 2 - w * 0.4
        ctx.move_to(-hw, b)
        ctx.line_to(-hw, -L0 / 4)
        ctx.curve_to(-hw, tip + w * 0.1, -hw * 0.5, tip, 0, tip)
        ctx.curve_to(hw * 0.5, tip, hw, tip + w * 0.1, hw, -L0 / 4)
        ctx.line_to(hw, b)
    elif shape == "almond":
        tip = -L0 / 2 - w * 0.72
        ctx.move_to(-hw, b)
        ctx.line_to(-hw, -L0 / 5)
        ctx.curve_to(-hw, tip + w * 0.45, -hw * 0.3, tip + w * 0.05, 0, tip)
        ctx.curve_to(hw * 0.3, tip + w * 0.05, hw, tip + w * 0.45, hw, -L0 / 5)
        ctx.line_to(hw, b)
    elif shape == "stiletto":
        tip = -L0 / 2 - 40 * min(1.0, w / FINGERS[2][2]) * (1.0 if w >= 30 else 0.85)
        ctx.move_to(-hw, b)
        ctx.line_to(-hw, -L0 / 6)
        ctx.curve_to(-hw * 0.95, tip + (L0 / 2 + 40) * 0.35, -hw * 0.2, tip + 6, 0, tip)
        ctx.curve_to(hw * 0.2, tip + 6, hw * 0.95, tip + (L0 / 2 + 40) * 0.35, hw, -L0 / 6)
        ctx.line_to(hw, b)
    elif shape == "coffin":
        tip = -L0 / 2 - 30 * min(1.0, w / FINGERS[2][2])
        tw = hw * 0.52
        ctx.move_to(-hw, b)
        ctx.line_to(-hw, -L0 / 5)
        ctx.line_to(-tw, tip + 2)
        ctx.curve_to(-tw, tip, -tw + 2, tip, -tw + 3, tip)
        ctx.line_to(tw - 3, tip)
        ctx.curve_to(tw - 2, tip, tw, tip, tw, tip + 2)
        ctx.line_to(hw, -L0 / 5)
        ctx.line_to(hw, b)
    # cuticle: a gentle curve at the base
    ctx.curve_to(hw * 0.6, b + w * 0.12, -hw * 0.6, b + w * 0.12, -hw, b)
    ctx.close_path()
    ctx.restore()


def all_nails(ctx, grid, shape, grow=1.0):
    for i in range(5):
        nail_path(ctx, grid, i, shape, grow)


def nail_local(ctx, grid, finger):
    """Enter the nail's own frame (origin = nail centre, y down the finger)."""
    (nx, ny), lean, w, _, _ = FINGERS[finger]
    px, py = to_px(grid, nx, ny)
    ctx.translate(px, py)
    ctx.rotate(math.radians(lean))
    return w, FINGERS[finger][2] * 1.15


# ------------------------------------------------------------------ hand

def hand_outline(ctx):
    """The hand and forearm silhouette in hand-picture pixels (the five fingers, the palm's
    back, the thumb and the forearm down to the bottom edge)."""
    H = HAND_H

    def P_(x, y):
        return (x, H - y)
    # back of the hand and forearm
    ctx.new_sub_path()
    pts = [P_(118, -2), P_(122, 150), P_(122, 230), P_(116, 300), P_(110, 370),
           P_(112, 450), P_(128, 540), P_(150, 575), P_(200, 598), P_(260, 606), P_(318, 600),
           P_(372, 575), P_(410, 540), P_(418, 500), P_(402, 430), P_(384, 360), P_(372, 290),
           P_(366, 220), P_(368, 150), P_(372, -2)]
    polygon(ctx, pts, 30)
    # fingers
    for i, ((nx, ny), lean, nw, kd, fw) in enumerate(FINGERS):
        dx, dy = fdir(lean)
        tip_ext = nw * 0.62
        tx, ty = nx + dx * tip_ext, ny + dy * tip_ext
        kx, ky = nx - dx * kd, ny - dy * kd
        _capsule(ctx, P_(kx, ky), P_(tx, ty), fw / 2, fw / 2 * 0.86)
    # thumb web
    ctx.new_sub_path()
    polygon(ctx, [P_(112, 330), P_(100, 470), P_(150, 520), P_(175, 420), P_(150, 320)], 20)


def _capsule(ctx, a, b, ra, rb):
    ax, ay = a
    bx, by = b
    ang = math.atan2(by - ay, bx - ax)
    ctx.new_sub_path()
    ctx.arc(bx, by, rb, ang - math.pi / 2, ang + math.pi / 2)
    ctx.arc(ax, ay, ra, ang + math.pi / 2, ang + 3 * math.pi / 2)
    ctx.close_path()


def draw_hand(i):
    cv = Canvas(HAND_W, HAND_H)
    ctx = cv.ctx
    skin = SKINS[i]
    cuff = CUFFS[i]
    H = HAND_H
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    # solid silhouette (union of sub-paths)
    ctx.push_group()
    ctx.new_path()
    hand_outline(ctx)
    ctx.set_source_rgb(*skin)
    ctx.fill()
    sil = ctx.pop_group()
    # outline: stroke the silhouette union by drawing a dilated darker copy underneath
    ctx.save()
    ctx.new_path()
    hand_outline(ctx)
    ctx.set_source_rgb(*darker(skin, 0.35))
    ctx.set_line_width(6)
    ctx.stroke()
    ctx.restore()
    ctx.set_source(sil)
    ctx.paint()
    # soft top-lit shading over the skin (clipped to the silhouette)
    ctx.save()
    ctx.new_path()
    hand_outline(ctx)
    ctx.clip()
    ctx.set_source(linear(0, 0, HAND_W, 0, [(0, (1, 1, 1, 0.0)), (0.45, (1, 1, 1, 0.16)), (1, (0, 0, 0, 0.08))]))
    ctx.paint()
    # knuckle creases and nail beds
    for k, ((nx, ny), lean, nw, kd, fw) in enumerate(FINGERS):
        dx, dy = fdir(lean)
        for t, wf in ((0.40, 0.3), (0.66, 0.24)):
            cxk, cyk = nx - dx * kd * t, ny - dy * kd * t
            stroke(ctx, lambda c, cxk=cxk, cyk=cyk, wf=wf, lean=lean: (
                c.save(), c.translate(cxk, H - cyk), c.rotate(math.radians(lean)),
                c.move_to(-fw * wf, 0), c.curve_to(-fw * wf * 0.3, 4, fw * wf * 0.3, 4, fw * wf, 0), c.restore()),
                darker(skin, 0.25), 2.0, 0.55)
        # a bare nail bed, a shade pinker than the skin
        ctx.save()
        ctx.new_path()
        nail_path(ctx, (0, 0, HAND_W, HAND_H), k, "round", 0.92)
        ctx.set_source_rgba(*mix(skin, rgb(255, 170, 170), 0.35), 1)
        ctx.fill()
        ctx.restore()
    for kx in (165, 232, 305, 378):
        fill(ctx, lambda c, kx=kx: ellipse(c, kx, H - 575 - (kx % 3) * 4, 16, 9), lighter(skin, 0.25), 0.5)
    ctx.restore()
    # cuff at the bottom edge: lace / satin / embroidered band
    cuff_top = H - 96
    def cuff_p(c):
        c.new_sub_path()
        c.move_to(100, H + 2)
        c.line_to(100, cuff_top + 12)
        c.curve_to(180, cuff_top - 6, 310, cuff_top - 6, 392, cuff_top + 12)
        c.line_to(392, H + 2)
        c.close_path()
    style.shape(cv, cuff_p, cuff, outline_w=3, shadow=False)
    # scalloped lace rim
    for k in range(12):
        x = 104 + k * 24.2
        y = cuff_top + 10 - math.sin((k + 0.5) / 12 * math.pi) * 14
        A.outline_fill(cv, lambda c, x=x, y=y: circle(c, x + 12, y, 11), lighter(cuff, 0.55), ow=2, grad=False)
    style.shape(cv, cuff_p, cuff, outline_w=3, shadow=False)
    ctx.save()
    ctx.new_path()
    cuff_p(ctx)
    ctx.clip()
    if i == 0:      # ruby lace: white lace holes
        for k in range(10):
            for row in range(2):
                fill(ctx, lambda c, k=k, row=row: circle(c, 122 + k * 28 + row * 14, cuff_top + 34 + row * 24, 6),
                     lighter(cuff, 0.5), 0.8)
    elif i == 1:    # satin sheen
        ctx.set_source(linear(100, 0, 392, 0, [(0, (1, 1, 1, 0)), (0.35, (1, 1, 1, 0.45)), (0.5, (1, 1, 1, 0)),
                                               (0.75, (1, 1, 1, 0.3)), (1, (1, 1, 1, 0))]))
        ctx.paint()
    elif i == 2:    # violet with little silver stars
        for k in range(7):
            fill(ctx, lambda c, k=k: star(c, 128 + k * 40, cuff_top + 46 + (k % 2) * 16, 9, 4), rgb(235, 235, 250))
    else:           # gold embroidery: a vine of dots
        stroke(ctx, lambda c: [c.move_to(100, cuff_top + 50)] + [c.curve_to(120 + k * 40, cuff_top + 30, 130 + k * 40, cuff_top + 70, 140 + k * 40 + 10, cuff_top + 50) for k in range(7)],
               rgb(255, 245, 200), 3, 0.9)
        for k in range(8):
            fill(ctx, lambda c, k=k: circle(c, 118 + k * 37, cuff_top + 50, 4.5), P["white"], 0.9)
    ctx.restore()
    return cv


# ------------------------------------------------------------------ nails

def draw_sharp(shape):
    w, h = AREA[2], AREA[3]
    cv = Canvas(w, h)
    ctx = cv.ctx
    base = rgb(255, 205, 210)
    for f in range(5):
        p = lambda c, f=f: nail_path(c, AREA, f, shape)
        ctx.new_path()
        p(ctx)
        ctx.set_source_rgb(*base)
        ctx.fill()
        ctx.save()
        ctx.new_path()
        p(ctx)
        ctx.clip()
        # lighter free edge beyond the fingertip
        ctx.save()
        nw, L0 = nail_local(ctx, AREA, f)
        ctx.set_source(vgrad(-L0, L0 / 2, [(0, rgb(255, 248, 245)), (0.28, rgb(255, 240, 240)),
                                           (0.34, rgb(255, 212, 216)), (1, rgb(250, 190, 198))]))
        ctx.paint()
        fill(ctx, lambda c: ellipse(c, -nw * 0.2, -L0 * 0.05, nw * 0.08, L0 * 0.25), P["white"], 0.45)
        ctx.restore()
        ctx.restore()
        stroke(ctx, p, rgb(220, 150, 160), 1.6)
    return cv


def draw_clip(shape):
    cv = Canvas(AREA[2], AREA[3])
    ctx = cv.ctx
    # the same silhouette as the shape picture: its fill plus its 1.6-unit outline
    for f in range(5):
        ctx.new_path()
        nail_path(ctx, AREA, f, shape)
        ctx.set_source_rgb(1, 1, 1)
        ctx.fill_preserve()
        ctx.set_line_width(1.6)
        ctx.stroke()
    return cv


def draw_highlight():
    cv = Canvas(AREA[2], AREA[3])
    ctx = cv.ctx
    for f in range(5):
        ctx.save()
        nw, L0 = nail_local(ctx, AREA, f)
        # a diagonal streak on the upper-left, inside the default nail
        ctx.save()
        ctx.translate(-nw * 0.2, -L0 * 0.02)
        ctx.rotate(math.radians(12))
        ctx.new_path()
        ellipse(ctx, 0, 0, nw * 0.09, L0 * 0.28)
        ctx.set_source_rgba(1, 1, 1, 150 / 255.0)
        ctx.fill()
        ctx.restore()
        ctx.new_path()
        circle(ctx, nw * 0.12, -L0 * 0.3, nw * 0.07)
        ctx.set_source_rgba(1, 1, 1, 120 / 255.0)
        ctx.fill()
        ctx.restore()
    return cv


def draw_zjyhua():
    cv = Canvas(AREA[2], AREA[3], background=rgb(170, 235, 205))
    r = A.rng(41)
    cols = [P["white"], rgb(255, 190, 210), rgb(255, 240, 140)]
    for k in range(260):
        x, y = r.uniform(-10, AREA[2] + 10), r.uniform(-10, AREA[3] + 10)
        s = r.uniform(14, 22)
        A.m_flower(cv, x, y, s, cols[k % 3], rgb(255, 200, 40), rot=r.uniform(0, 6.3))
    return cv


def draw_pattern(k):
    w, h = AREA[2], AREA[3]
    cv = Canvas(w, h)
    ctx = cv.ctx
    if k == 1:      # white polka dots on pink
        ctx.set_source_rgb(*rgb(255, 130, 175)); ctx.paint()
        for j in range(0, h + 20, 18):
            for i in range(0, w + 20, 18):
                fill(ctx, lambda c, i=i, j=j: circle(c, i + (9 if (j // 18) % 2 else 0), j, 4.5), P["white"])
    elif k == 2:    # diagonal candy stripes
        ctx.set_source_rgb(1, 1, 1); ctx.paint()
        for i in range(-h, w + h, 24):
            fill(ctx, lambda c, i=i: polygon(c, [(i, 0), (i + 12, 0), (i + 12 + h, h), (i + h, h)]), rgb(240, 60, 110))
    elif k == 3:    # leopard
        ctx.set_source_rgb(*rgb(215, 160, 95)); ctx.paint()
        r = A.rng(3)
        for _ in range(420):
            x, y, s = r.uniform(0, w), r.uniform(0, h), r.uniform(5, 9)
            ctx.save(); ctx.translate(x, y); ctx.rotate(r.uniform(0, 6.3))
            fill(ctx, lambda c: ellipse(c, 0, 0, s, s * 0.75), rgb(160, 100, 50))
            stroke(ctx, lambda c: c.arc(0, 0, s * 1.1, 0.3, 3.6), rgb(60, 35, 20), 2.2)
            ctx.restore()
    elif k == 4:    # tiny red hearts on white
        ctx.set_source_rgb(1, 0.98, 0.98); ctx.paint()
        for j in range(0, h + 20, 20):
            for i in range(0, w + 20, 20):
                fill(ctx, lambda c, i=i, j=j: heart(c, i + (10 if (j // 20) % 2 else 0), j, 10), rgb(230, 40, 70))
    elif k == 5:    # gold stars on navy
        ctx.set_source_rgb(*rgb(30, 40, 100)); ctx.paint()
        r = A.rng(5)
        for j in range(0, h + 24, 24):
            for i in range(0, w + 24, 24):
                fill(ctx, lambda c, i=i, j=j: star(c, i + (12 if (j // 24) % 2 else 0), j, 7, 3), rgb(255, 210, 70))
    elif k == 6:    # pastel checkerboard
        cols = [rgb(255, 205, 225), rgb(205, 240, 225), rgb(225, 210, 250), rgb(255, 245, 200)]
        for j in range(0, h, 16):
            for i in range(0, w, 16):
                ctx.set_source_rgb(*cols[((i // 16) + (j // 16)) % 2 + 2 * (((i // 32) + (j // 32)) % 2)])
                ctx.rectangle(i, j, 16, 16); ctx.fill()
    elif k == 7:    # small roses on cream
        ctx.set_source_rgb(*rgb(255, 248, 232)); ctx.paint()
        for j in range(0, h + 26, 26):
            for i in range(0, w + 26, 26):
                A.m_rose(cv, i + (13 if (j // 26) % 2 else 0), j, 20, rgb(240, 100, 130))
    elif k == 8:    # rainbow waves
        cols = [rgb(255, 120, 130), rgb(255, 180, 100), rgb(255, 230, 110), rgb(140, 220, 140),
                rgb(120, 190, 255), rgb(190, 140, 250)]
        ctx.set_source_rgb(*cols[0]); ctx.paint()
        band = 14
        for b in range(-2, h // band + 3):
            ctx.new_path()
            ctx.move_to(0, b * band)
            for x in range(0, w + 10, 10):
                ctx.line_to(x, b * band + 7 * math.sin(x / 22.0))
            ctx.line_to(w, h + 20); ctx.line_to(0, h + 20); ctx.close_path()
            ctx.set_source_rgb(*cols[b % 6]); ctx.fill()
    return cv


def draw_magic(k):
    w, h = MAGIC[2], MAGIC[3]
    cv = Canvas(w, h)
    ctx = cv.ctx
    for f in range(5):
        p = lambda c, f=f: nail_path(c, MAGIC, f, "round", 1.14)
        ctx.save()
        ctx.new_path()
        p(ctx)
        ctx.clip()
        nw, L0 = nail_local(ctx, MAGIC, f)
        nw *= 1.14
        L0 *= 1.14
        top, bot = -L0 * 0.62, L0 * 0.62
        if k == 1:      # rainbow glitter ombre
            ctx.set_source(vgrad(top, bot, [(0, rgb(255, 120, 170)), (0.35, rgb(255, 210, 110)),
                                            (0.7, rgb(130, 220, 200)), (1, rgb(160, 140, 250))]))
            ctx.paint()
            r = A.rng(100 + f)
            for _ in range(40):
                fill(ctx, lambda c: circle(c, r.uniform(-nw, nw), r.uniform(top, bot), r.uniform(0.8, 1.8)), P["white"], 0.85)
        elif k == 2:    # pearl-white French tips with tiny pearls
            ctx.set_source_rgb(*rgb(255, 225, 225)); ctx.paint()
            fill(ctx, lambda c: (c.move_to(-nw, top), c.line_to(nw, top), c.line_to(nw, -L0 * 0.15),
                                 c.curve_to(nw * 0.3, -L0 * 0.32, -nw * 0.3, -L0 * 0.32, -nw, -L0 * 0.15), c.close_path()),
                 rgb(255, 253, 248))
            for t in (-0.5, 0, 0.5):
                A.pearl(cv, nw * t * 0.7, -L0 * 0.08 + abs(t) * 4, nw * 0.09)
        elif k == 3:    # galaxy blue with stars
            ctx.set_source(radial(-nw * 0.2, -L0 * 0.1, L0, [(0, rgb(120, 90, 220)), (0.5, rgb(40, 40, 130)), (1, rgb(15, 15, 60))]))
            ctx.paint()
            fill(ctx, lambda c: ellipse(c, nw * 0.2, L0 * 0.1, nw * 0.5, L0 * 0.2), rgb(230, 110, 200), 0.35)
            r = A.rng(200 + f)
            for _ in range(14):
                fill(ctx, lambda c: circle(c, r.uniform(-nw, nw), r.uniform(top, bot), r.uniform(0.6, 1.4)), P["white"], 0.9)
            fill(ctx, lambda c: sparkle(c, -nw * 0.1, -L0 * 0.15, nw * 0.25), P["white"])
        elif k == 4:    # pink-and-white candy stripes with hearts
            ctx.set_source_rgb(1, 1, 1); ctx.paint()
            for i in range(-8, 9):
                fill(ctx, lambda c, i=i: polygon(c, [(i * 10, top), (i * 10 + 5, top), (i * 10 + 5 + 40, bot), (i * 10 + 40, bot)]),
                     rgb(255, 120, 170))
            A.outline_fill(cv, lambda c: heart(c, 0, -L0 * 0.05, nw * 0.5), rgb(230, 30, 80), ow=1.2)
        elif k == 5:    # gold chrome with rhinestones
            ctx.set_source(A.metal_grad(top, bot, "gold")); ctx.paint()
            ctx.set_source(linear(-nw, top, nw, bot, [(0, (1, 1, 1, 0)), (0.45, (1, 1, 1, 0.5)), (0.55, (1, 1, 1, 0))]))
            ctx.paint()
            A.diamond_cut(cv, 0, L0 * 0.18, nw * 0.36)
            A.diamond_cut(cv, 0, -L0 * 0.08, nw * 0.24)
        elif k == 6:    # icy blue with snowflakes
            ctx.set_source(vgrad(top, bot, [(0, rgb(235, 250, 255)), (1, rgb(120, 190, 240))]))
            ctx.paint()
            stroke(ctx, lambda c: A.snowflake_path(c, 0, -L0 * 0.02, nw * 0.33), P["white"], 1.8)
            fill(ctx, lambda c: circle(c, nw * 0.25, L0 * 0.3, 1.5), P["white"])
        ctx.restore()
        stroke(ctx, p, darker(MAGIC_RIM[k], 0.3), 1.8)
        # gloss
        ctx.save()
        nail_local(ctx, MAGIC, f)
        fill(ctx, lambda c: ellipse(c, -nw * 0.22, -L0 * 0.05, nw * 0.08, L0 * 0.24), P["white"], 0.45)
        ctx.restore()
    return cv


MAGIC_RIM = {1: rgb(230, 120, 170), 2: rgb(230, 200, 200), 3: rgb(60, 50, 140), 4: rgb(230, 90, 140),
             5: rgb(200, 150, 40), 6: rgb(120, 170, 220)}


# ------------------------------------------------------------------ tattoos (pastel ink)

def draw_tattoo(k):
    cv = Canvas(220, 220)
    ctx = cv.ctx
    c0 = 110
    ink = {1: rgb(255, 130, 170), 2: rgb(150, 170, 255), 3: rgb(255, 140, 160), 4: rgb(255, 200, 90),
           5: rgb(250, 190, 80), 6: rgb(170, 150, 250), 7: rgb(120, 200, 160), 8: rgb(200, 130, 230)}[k]
    line = darker(ink, 0.3)
    ctx.push_group()
    if k == 1:      # winged heart
        for sg in (-1, 1):
            for j, (l, a) in enumerate(((62, -0.25), (52, 0.05), (40, 0.35))):
                ctx.save(); ctx.translate(c0 + sg * 34, c0 - 6); ctx.scale(sg, 1); ctx.rotate(a)
                A.outline_fill(cv, lambda c, l=l: ellipse(c, l / 2 + 6, 0, l / 2, 11), lighter(ink, 0.45), ow=3, outline=line)
                ctx.restore()
        A.outline_fill(cv, lambda c: heart(c, c0, c0 + 4, 80), ink, ow=4, outline=line)
    elif k == 2:
        A.m_butterfly(cv, c0, c0, 190, ink)
    elif k == 3:
        A.m_rose(cv, c0, c0 - 6, 190, ink)
    elif k == 4:    # cluster of stars
        for x, y, s in ((110, 95, 90), (55, 150, 50), (165, 155, 56), (170, 50, 36), (45, 55, 30)):
            A.outline_fill(cv, lambda c, x=x, y=y, s=s: star(c, x, y, s / 2, s * 0.22, round_=3), ink, ow=3.5, outline=line)
    elif k == 5:
        A.m_crown(cv, c0, c0, 190)
    elif k == 6:    # crescent moon with stars
        A.m_moon(cv, c0 - 12, c0 + 6, 170, ink)
        for x, y, s in ((165, 60, 34), (180, 120, 22), (140, 170, 18)):
            A.outline_fill(cv, lambda c, x=x, y=y, s=s: star(c, x, y, s / 2, s * 0.22, round_=2), rgb(255, 220, 120), ow=2.5,
                           outline=rgb(220, 160, 60))
    elif k == 7:    # curling vine
        def vine(c):
            c.move_to(30, 190)
            c.curve_to(20, 120, 110, 150, 110, 100)
            c.curve_to(110, 50, 180, 60, 190, 30)
        stroke(ctx, vine, line, 9)
        stroke(ctx, vine, ink, 5)
        for x, y, a in ((45, 150, -0.8), (95, 128, 0.9), (120, 80, -0.6), (165, 58, 0.7), (75, 175, 0.5)):
            A.outline_fill(cv, lambda c, x=x, y=y, a=a: A.ellipse_r(c, x, y, 18, 8, a), lighter(ink, 0.25), ow=2.5, outline=line)
        stroke(ctx, lambda c: (c.arc(190, 42, 12, 1.5, 5.5)), line, 4)
    elif k == 8:    # three musical notes
        for x, y, s in ((60, 150, 1.0), (115, 120, 1.15), (170, 140, 0.9)):
            ctx.save(); ctx.translate(x, y); ctx.scale(s, s)
            A.outline_fill(cv, lambda c: A.ellipse_r(c, 0, 0, 17, 12, -0.4), ink, ow=3.5, outline=line)
            stroke(ctx, lambda c: (c.move_to(14, -4), c.line_to(14, -80)), line, 6)
            stroke(ctx, lambda c: (c.move_to(14, -80), c.curve_to(30, -70, 34, -55, 26, -40)), line, 6)
            ctx.restore()
    ctx.pop_group_to_source()
    ctx.paint_with_alpha(200 / 255.0)
    return cv


# ------------------------------------------------------------------ wrist ornaments

def draw_bct(k):
    cv = Canvas(300, 110)
    ctx = cv.ctx
    cy = 55

    def band_y(x):
        # the bracelet follows the round of the wrist: a gentle downward curve
        return cy - 8 + 16 * (1 - ((x - 150) / 150.0) ** 2) * 0.6

    if k == 1:      # pearl bracelet
        for i in range(14):
            x = 18 + i * 20.3
            A.pearl(cv, x, band_y(x), 11)
    elif k == 2:    # gold chain with a heart charm
        for i in range(19):
            x = 12 + i * 15.3
            ctx.save(); ctx.translate(x, band_y(x))
            ctx.new_path(); ellipse(ctx, 0, 0, 9, 6)
            ctx.set_source_rgb(*darker(A.METALS["gold"], 0.35)); ctx.set_line_width(5); ctx.stroke_preserve()
            ctx.set_source_rgb(*lighter(A.METALS["gold"], 0.2)); ctx.set_line_width(2.6); ctx.stroke()
            ctx.restore()
        stroke(ctx, lambda c: (c.move_to(150, band_y(150) + 4), c.line_to(150, 80)), A.METALS["gold"], 3)
        A.gem_heart(cv, 150, 88, 34, rgb(240, 60, 110))
    elif k == 3:    # crystal line bracelet
        stroke(ctx, lambda c: [c.move_to(10, band_y(10))] + [c.line_to(x, band_y(x)) for x in range(10, 291, 10)],
               A.METALS["silver"], 8)
        for i in range(13):
            x = 22 + i * 21.3
            A.diamond_cut(cv, x, band_y(x), 19, rgb(215, 235, 255) if i % 2 else rgb(240, 215, 255))
    elif k == 4:    # pink satin ribbon tied in a bow
        col = rgb(255, 140, 185)
        A.outline_fill(cv, lambda c: (c.move_to(6, band_y(6) - 11), [c.line_to(x, band_y(x) - 11) for x in range(6, 295, 8)],
                                      c.line_to(294, band_y(294) + 11), [c.line_to(x, band_y(x) + 11) for x in range(294, 5, -8)],
                                      c.close_path()), col, ow=2.5)
        ctx.save()
        ctx.new_path(); ctx.rectangle(0, 0, 300, 110)
        ctx.set_source(vgrad(30, 80, [(0, (1, 1, 1, 0.0)), (0.45, (1, 1, 1, 0.35)), (1, (1, 1, 1, 0))]))
        ctx.restore()
        A.m_bow(cv, 150, 55, 96, col)
    elif k == 5:    # garland of small flowers
        stroke(ctx, lambda c: [c.move_to(8, band_y(8))] + [c.line_to(x, band_y(x)) for x in range(8, 293, 8)],
               rgb(100, 180, 100), 5)
        cols = [rgb(255, 170, 200), P["white"], rgb(255, 230, 120), rgb(200, 170, 255)]
        for i in range(11):
            x = 18 + i * 26.4
            if i % 2:
                A.outline_fill(cv, lambda c, x=x: A.ellipse_r(c, x, band_y(x) + 11, 9, 4.5, 0.5), rgb(110, 200, 110), ow=1.5)
            A.m_flower(cv, x, band_y(x), 30, cols[i % 4], rgb(255, 190, 60))
    elif k == 6:    # silver bangle with star charms
        for w_, col in ((16, darker(A.METALS["silver"], 0.35)), (11, A.METALS["silver"]), (4, P["white"])):
            stroke(ctx, lambda c: [c.move_to(8, band_y(8) - (2 if w_ == 4 else 0))] +
                   [c.line_to(x, band_y(x) - (2 if w_ == 4 else 0)) for x in range(8, 293, 6)], col, w_)
        for x in (80, 150, 220):
            stroke(ctx, lambda c, x=x: (c.move_to(x, band_y(x) + 6), c.line_to(x, band_y(x) + 20)), A.METALS["silver"], 2.5)
            A.outline_fill(cv, lambda c, x=x: star(c, x, band_y(x) + 32, 15, 6.5, round_=1.5), rgb(225, 230, 245), ow=2.2,
                           outline=rgb(120, 125, 150))
    return cv


# ------------------------------------------------------------------ rings

RING_LOOKS = [
    ("gold", "ruby"), ("silver", "sapphire"), ("rose", "heart"), ("gold", "pearl"), ("gold", "emerald"),
    ("silver", "diamond"), ("gold", "flower"), ("silver", "butterfly"), ("gold", "star"), ("gold", "crown"),
]


def draw_ring(k):
    cv = Canvas(96, 80)
    ctx = cv.ctx
    metal, jewel = RING_LOOKS[k]
    cy = 42
    # the band lies across the finger: a horizontal bar reaching both side edges, curving
    # down and thinning at its ends where it wraps round the finger
    def band(c):
        c.new_sub_path()
        c.move_to(1, cy - 2)
        c.curve_to(20, cy - 9, 76, cy - 9, 95, cy - 2)
        c.line_to(95, cy + 4)
        c.curve_to(76, cy + 9, 20, cy + 9, 1, cy + 4)
        c.close_path()
    ctx.new_path(); band(ctx)
    ctx.set_source(A.metal_grad(cy - 9, cy + 9, metal)); ctx.fill_preserve()
    ctx.set_source_rgb(*darker(A.METALS[metal], 0.45)); ctx.set_line_width(2); ctx.stroke()
    ctx.save(); ctx.new_path(); band(ctx); ctx.clip()
    ctx.set_source(linear(0, 0, 96, 0, [(0, (0, 0, 0, 0.3)), (0.22, (0, 0, 0, 0)), (0.78, (0, 0, 0, 0)), (1, (0, 0, 0, 0.3))]))
    ctx.paint()
    ctx.restore()
    stroke(ctx, lambda c: (c.move_to(12, cy - 4), c.curve_to(30, cy - 7, 66, cy - 7, 84, cy - 4)), P["white"], 1.5, 0.7)
    # setting under the jewel
    A.outline_fill(cv, lambda c: circle(c, 48, cy, 22), A.METALS[metal], ow=2, outline=darker(A.METALS[metal], 0.45))
    if jewel == "ruby":
        A.gem_round(cv, 48, cy, 17, rgb(220, 20, 60))
    elif jewel == "sapphire":
        A.gem_round(cv, 48, cy, 17, rgb(40, 90, 220))
    elif jewel == "heart":
        A.gem_heart(cv, 48, cy, 38, rgb(255, 110, 160))
    elif jewel == "pearl":
        A.pearl(cv, 48, cy, 17)
    elif jewel == "emerald":
        A.gem_square(cv, 48, cy, 34, rgb(30, 180, 100))
    elif jewel == "diamond":
        A.diamond_cut(cv, 48, cy, 38)
    elif jewel == "flower":
        for i in range(5):
            a = -math.pi / 2 + i * 2 * math.pi / 5
            A.gem_round(cv, 48 + 11 * math.cos(a), cy + 11 * math.sin(a), 8, rgb(255, 120, 180), ow=1)
        A.gem_round(cv, 48, cy, 7, rgb(255, 210, 60), ow=1)
    elif jewel == "butterfly":
        A.m_butterfly(cv, 48, cy, 44, rgb(120, 170, 255))
    elif jewel == "star":
        A.m_star(cv, 48, cy, 44, rgb(255, 210, 60))
    elif jewel == "crown":
        A.m_crown(cv, 48, cy - 2, 44)
    return cv


# ------------------------------------------------------------------ appliques

ALE = ["bow", "heart_gem", "star", "butterfly", "daisy", "crown", "pearls", "rhinestone", "cherries",
       "moon", "rose", "strawberry"]
ALE_COL = {"bow": rgb(255, 120, 170), "butterfly": rgb(80, 150, 250), "rose": rgb(225, 30, 60)}


def draw_ale(k):
    name = ALE[k]
    size = 64
    cv = Canvas(size, size)
    fn = A.MOTIFS[name]
    col = ALE_COL.get(name)
    if col is not None:
        fn(cv, 32, 32, 58, col)
    else:
        fn(cv, 32, 32, 58)
    return cv


# ------------------------------------------------------------------ pens and the slot marker

def draw_comm_tip():
    cv = Canvas(72, 72)
    ctx = cv.ctx
    c = 36
    ctx.save()
    ctx.set_dash([7, 5])
    stroke(ctx, lambda k: circle(k, c, c, 27), rgb(200, 150, 40), 6)
    stroke(ctx, lambda k: circle(k, c, c, 27), rgb(255, 245, 210), 3.5)
    ctx.restore()
    for i in range(4):
        a = i * math.pi / 2 + math.pi / 4
        x, y = c + 27 * math.cos(a), c + 27 * math.sin(a)
        A.outline_fill(cv, lambda k, x=x, y=y: sparkle(k, x, y, 8.5, 0.3), rgb(255, 240, 170), ow=1.5, outline=rgb(210, 160, 40))
    return cv


def draw_polish_dye():
    w, h = 52, 210
    cv = Canvas(w, h)
    ctx = cv.ctx
    # ferrule outline in the top window (the loaded tip behind it shows through)
    stroke(ctx, lambda c: rrect(c, 17, 30, 18, 16, 3), rgb(190, 150, 60), 2.5)
    # ferrule
    A.outline_fill(cv, lambda c: rrect(c, 15, 44, 22, 16, 3), A.METALS["gold"], ow=2)
    # cap-handle: pearl white, tapering down, gold band
    def body(c):
        c.new_sub_path()
        c.move_to(12, 58)
        c.line_to(40, 58)
        c.curve_to(46, 120, 46, 180, 40, 204)
        c.curve_to(34, 209, 18, 209, 12, 204)
        c.curve_to(6, 180, 6, 120, 12, 58)
        c.close_path()
    ctx.new_path(); body(ctx)
    ctx.set_source(linear(6, 0, 46, 0, [(0, rgb(235, 225, 235)), (0.35, rgb(255, 255, 255)), (1, rgb(205, 195, 210))]))
    ctx.fill_preserve(); ctx.set_source_rgb(*rgb(170, 150, 175)); ctx.set_line_width(2); ctx.stroke()
    ctx.save(); ctx.new_path(); body(ctx); ctx.clip()
    ctx.set_source(A.metal_grad(92, 108, "gold")); ctx.rectangle(0, 92, w, 16); ctx.fill()
    ctx.restore()
    fill(ctx, lambda c: ellipse(c, 18, 150, 3, 40), P["white"], 0.8)
    return cv


def draw_polish_color():
    cv = Canvas(28, 44)
    ctx = cv.ctx
    def fan(c):
        c.new_sub_path()
        c.move_to(6, 44)
        c.curve_to(0, 28, 1, 10, 8, 3)
        c.curve_to(12, 0, 16, 0, 20, 3)
        c.curve_to(27, 10, 28, 28, 22, 44)
        c.close_path()
    fill(ctx, fan, rgb(248, 248, 248))
    for x in (8, 11, 14, 17, 20):
        stroke(ctx, lambda c, x=x: (c.move_to(14 + (x - 14) * 0.5, 42), c.line_to(x, 6)), rgb(200, 200, 205), 1.2)
    stroke(ctx, fan, rgb(185, 185, 192), 1.5)
    return cv


def draw_pic_dye():
    w, h = 52, 210
    cv = Canvas(w, h)
    ctx = cv.ctx
    A.outline_fill(cv, lambda c: rrect(c, 21, 40, 10, 166, 5), rgb(255, 200, 225), ow=2)
    A.outline_fill(cv, lambda c: rrect(c, 17, 40, 18, 14, 4), A.METALS["gold"], ow=2)
    fill(ctx, lambda c: rrect(c, 23, 60, 3, 130, 1.5), P["white"], 0.7)
    # round pink sponge dabber at the top
    A.outline_fill(cv, lambda c: circle(c, 26, 24, 21), rgb(255, 130, 180), ow=2.5)
    r = A.rng(9)
    for _ in range(22):
        fill(ctx, lambda c: circle(c, 26 + r.uniform(-14, 14), 24 + r.uniform(-14, 14), r.uniform(1, 2)), darker(rgb(255, 130, 180), 0.2), 0.6)
    fill(ctx, lambda c: ellipse(c, 19, 15, 6, 4), P["white"], 0.6)
    A.outline_fill(cv, lambda c: heart(c, 26, 185, 16), rgb(255, 110, 160), ow=1.5)
    return cv


def draw_tattoo_dye():
    w, h = 44, 210
    cv = Canvas(w, h)
    ctx = cv.ctx
    # fine silver nib at the top
    A.outline_fill(cv, lambda c: polygon(c, [(22, 2), (28, 26), (16, 26)], 1), A.METALS["silver"], ow=1.6,
                   outline=rgb(110, 110, 130))
    A.outline_fill(cv, lambda c: rrect(c, 14, 24, 16, 20, 3), A.METALS["silver"], ow=1.6, outline=rgb(110, 110, 130))
    def body(c):
        rrect(c, 11, 42, 22, 164, 9)
    ctx.new_path(); body(ctx)
    ctx.set_source(linear(11, 0, 33, 0, [(0, rgb(190, 150, 230)), (0.4, rgb(225, 200, 250)), (1, rgb(150, 110, 200))]))
    ctx.fill_preserve(); ctx.set_source_rgb(*rgb(110, 70, 160)); ctx.set_line_width(2); ctx.stroke()
    A.outline_fill(cv, lambda c: rrect(c, 31, 60, 5, 50, 2), A.METALS["silver"], ow=1.2, outline=rgb(110, 110, 130))
    fill(ctx, lambda c: star(c, 22, 180, 7, 3), P["white"], 0.9)
    return cv


# ------------------------------------------------------------------ background

def draw_bg():
    W, H = 768, 1152
    cv = Canvas(W, H)
    ctx = cv.ctx
    # wall: soft lilac-pink with blurred polish bottles on a shelf
    ctx.set_source(vgrad(0, 520, [(0, rgb(248, 226, 244)), (1, rgb(238, 214, 240))]))
    ctx.rectangle(0, 0, W, 520); ctx.fill()
    shelf = Canvas(W, 520)
    sc = shelf.ctx
    r = A.rng(12)
    cols = [rgb(255, 110, 160), rgb(190, 120, 240), rgb(120, 200, 230), rgb(255, 190, 90), rgb(240, 70, 90),
            rgb(130, 220, 170), rgb(255, 160, 200)]
    for row, y in enumerate((180, 360)):
        fill(sc, lambda c, y=y: rrect(c, 30, y + 4, W - 60, 16, 6), rgb(255, 250, 252))
        for i in range(11):
            x = 70 + i * 62 + (row * 30)
            col = cols[(i + row * 3) % len(cols)]
            fill(sc, lambda c, x=x, y=y: rrect(c, x - 18, y - 66, 36, 68, 10), col, 0.9)
            fill(sc, lambda c, x=x, y=y: rrect(c, x - 7, y - 98, 14, 34, 4), rgb(70, 50, 80), 0.8)
            fill(sc, lambda c, x=x, y=y: ellipse(c, x - 8, y - 40, 4, 18), P["white"], 0.5)
    shelf = A.blur_canvas(shelf, 7)
    cv.paste(shelf, 0, 0, 0.85)
    # marble table from y 470 down
    ctx.set_source(vgrad(470, H, [(0, rgb(250, 248, 252)), (1, rgb(236, 232, 240))]))
    ctx.rectangle(0, 470, W, H - 470); ctx.fill()
    for k in range(9):
        x0 = r.uniform(-100, W)
        stroke(ctx, lambda c, x0=x0: (c.move_to(x0, 470), c.curve_to(x0 + 80, 650, x0 - 60, 850, x0 + 120, H)),
               rgb(215, 205, 225), r.uniform(1.0, 2.5), 0.5)
    fill(ctx, lambda c: rrect(c, -10, 462, W + 20, 18, 4), rgb(255, 255, 255))
    stroke(ctx, lambda c: (c.move_to(0, 480), c.line_to(W, 480)), rgb(210, 200, 220), 2)
    # lilac velvet cushion under the hand
    cush = lambda c: rrect(c, 74, 640, 620, 560, 120)
    cv.shadow(cush, dy=10, blur=14, alpha=0.25)
    ctx.new_path(); cush(ctx)
    ctx.set_source(radial(384, 800, 520, [(0, rgb(222, 195, 242)), (0.7, rgb(200, 168, 228)), (1, rgb(170, 135, 205))]))
    ctx.fill_preserve(); ctx.set_source_rgb(*rgb(150, 110, 190)); ctx.set_line_width(4); ctx.stroke()
    stroke(ctx, lambda c: rrect(c, 100, 666, 568, 520, 100), rgb(240, 220, 250), 3, 0.7)
    # a few petals on the table
    for x, y, a in ((70, 560, 0.4), (640, 590, -0.6), (700, 520, 1.2), (120, 520, 2.0), (560, 540, 0.2)):
        A.outline_fill(cv, lambda c, x=x, y=y, a=a: A.ellipse_r(c, x, y, 15, 9, a), rgb(255, 170, 200), ow=1.5)
    return cv


# ------------------------------------------------------------------ build

def build(pack):
    pack.jpeg("image/nail_bg.jpg", draw_bg())
    for i in range(4):
        pack.png("image/nail_hand%d.png" % i, draw_hand(i))
    for k, shp in enumerate(SHAPES):
        pack.png("image/nail_sharp%d.png" % k, draw_sharp(shp))
        pack.png("image/nail_clip%d.png" % k, draw_clip(shp))
    pack.png("image/nail_highLight.png", draw_highlight())
    pack.png("image/nail_zjyhua.png", draw_zjyhua())
    for k in range(1, 9):
        pack.png("image/nail_pic_%d.png" % k, draw_pattern(k))
    for k in range(1, 9):
        pack.png("image/nail_tattoo_%d.png" % k, draw_tattoo(k))
    for k in range(1, 7):
        pack.png("image/nail_magic%d.png" % k, draw_magic(k))
    for k in range(1, 7):
        pack.png("image/nail_bct_%d.png" % k, draw_bct(k))
    for k in range(12):
        ale = draw_ale(k)
        pack.png("image/nail_ale_%d.png" % k, ale)
        pack.png("image/icn_nail_ale_%d.png" % k, A.halo_icon(ale, 80, scale=1.0))
    for k in range(10):
        pack.png("image/nail_ring_%d.png" % k, draw_ring(k))
    pack.png("image/comm_tip.png", draw_comm_tip())
    pack.png("image/nail_polish_dye.png", draw_polish_dye())
    pack.png("image/nail_polish_color.png", draw_polish_color())
    pack.png("image/nail_pic_dye.png", draw_pic_dye())
    pack.png("image/nail_tattoo_dye.png", draw_tattoo_dye())

