"""The four princesses as a small standing figure (selection screen, hub portraits).

The figure lives in a 260 x 490 box (y down, feet on the bottom row, centre
column x 130). Each part is drawn by its own function in these coordinates and
cut out into its own picture; PARTS gives every part's rectangle, from which
the armature's bone positions and anchors are derived.
"""
import math

import cairo

from . import style
from .style import P, Canvas, circle, ellipse, heart, star, polygon, rrect, fill, stroke, darker, lighter, mix, \
    radial, vgrad, linear
from . import art2_common as A
from .art2_common import rgb

FIG_W, FIG_H = 260, 490
CX = 130

NAMES = ["Ruby", "Rosa", "Iris", "Stella"]
NAMES_CN = ["露比", "罗莎", "艾瑞丝", "斯黛拉"]

LOOKS = [
    dict(skin=rgb(164, 112, 84), hair=rgb(166, 58, 0), iris=rgb(80, 45, 25), brow=rgb(32, 15, 15), lip=rgb(150, 60, 60),
         gown=rgb(205, 30, 60), trim=rgb(245, 200, 80), lash=rgb(30, 20, 20)),
    dict(skin=rgb(250, 226, 214), hair=rgb(255, 29, 136), iris=rgb(90, 170, 240), brow=rgb(163, 98, 81), lip=rgb(237, 44, 72),
         gown=rgb(255, 140, 190), trim=rgb(255, 225, 240), lash=rgb(90, 50, 40)),
    dict(skin=rgb(232, 190, 160), hair=rgb(103, 43, 226), iris=rgb(40, 160, 100), brow=rgb(144, 78, 63), lip=rgb(185, 68, 54),
         gown=rgb(150, 90, 220), trim=rgb(225, 230, 245), lash=rgb(80, 45, 40)),
    dict(skin=rgb(255, 218, 196), hair=rgb(231, 138, 0), iris=rgb(150, 90, 200), brow=rgb(163, 98, 81), lip=rgb(234, 37, 59),
         gown=rgb(245, 195, 70), trim=rgb(255, 255, 255), lash=rgb(90, 50, 40)),
]

# part: (x0, y0, w, h) in figure pixels
PARTS = {
    "hairBack": (30, 55, 200, 280),
    "body": (10, 160, 240, 330),
    "armL": (52, 205, 60, 160),
    "armR": (148, 205, 60, 160),
    "head": (65, 60, 130, 150),
    "eyesOpen": (94, 118, 72, 26),
    "eyesClosed": (94, 118, 72, 26),
    "hairFront": (50, 52, 160, 120),
    "tiara": (94, 38, 72, 40),
}

FACE = (130, 124, 50, 54)   # centre and radii of the face
EYES_Y = 131
NECK_Y = 205                 # the head turns about the neck base
SHOULDERS = ((86, 215), (174, 215))


# ------------------------------------------------------------------ body and gown

def draw_body(cv, n):
    L = LOOKS[n]
    ctx = cv.ctx
    g = L["gown"]
    # chest (skin) under the neckline
    fill(ctx, lambda c: rrect(c, 104, 192, 52, 40, 14), L["skin"])
    stroke(ctx, lambda c: rrect(c, 104, 192, 52, 40, 14), darker(L["skin"], 0.3), 2)
    # shoes peeking under the hem
    for x in (112, 148):
        A.outline_fill(cv, lambda c, x=x: ellipse(c, x, 482, 15, 7), darker(g, 0.15), ow=2)
    # skirt: a bell from the waist to a scalloped hem
    def skirt(c):
        c.new_sub_path()
        c.move_to(104, 296)
        c.curve_to(80, 360, 30, 420, 16, 472)
        for k in range(8):
            x0 = 16 + k * 28.5
            c.curve_to(x0 + 6, 482, x0 + 22, 482, x0 + 28.5, 472)
        c.curve_to(230, 420, 180, 360, 156, 296)
        c.close_path()
    style.shape(cv, skirt, g, outline_w=3, shadow=False)
    ctx.save()
    ctx.new_path(); skirt(ctx); ctx.clip()
    # soft folds
    for x in (60, 100, 130, 160, 200):
        stroke(ctx, lambda c, x=x: (c.move_to(130 + (x - 130) * 0.2, 300), c.curve_to(130 + (x - 130) * 0.6, 380, x, 420, x, 480)),
               darker(g, 0.2), 2, 0.5)
    if n == 0:      # gold lace at the hem
        for k in range(16):
            fill(ctx, lambda c, k=k: circle(c, 20 + k * 14.5, 466, 7), L["trim"], 0.95)
        stroke(ctx, lambda c: (c.move_to(10, 455), c.line_to(250, 455)), L["trim"], 4)
        for k in range(8):
            fill(ctx, lambda c, k=k: circle(c, 24 + k * 30, 440, 3), L["trim"])
    elif n == 1:    # three tiers of flounces
        for y, a in ((350, 0.35), (400, 0.3), (445, 0.3)):
            for k in range(10):
                x = 6 + k * 26
                stroke(ctx, lambda c, x=x, y=y: c.arc(x + 13, y - 4, 13, 0.2, math.pi - 0.2), darker(g, 0.25), 2.5)
            ctx.set_source_rgba(1, 1, 1, a)
            ctx.rectangle(0, y - 14, FIG_W, 8); ctx.fill()
    elif n == 2:    # silver stars
        r = A.rng(22)
        for k in range(16):
            x, y = r.uniform(30, 230), r.uniform(320, 465)
            fill(ctx, lambda c, x=x, y=y: star(c, x, y, 7, 3), L["trim"], 0.95)
    elif n == 3:    # white roses at the hem
        for k in range(7):
            A.m_rose(cv, 30 + k * 33, 455 - (k % 2) * 6, 26, P["white"], leaves=False)
    ctx.restore()
    # bodice
    def bodice(c):
        polygon(c, [(96, 214), (164, 214), (156, 300), (104, 300)], 8)
    style.shape(cv, bodice, lighter(g, 0.05), outline_w=3, shadow=False)
    # neckline: sweetheart curve
    stroke(ctx, lambda c: (c.move_to(98, 218), c.curve_to(110, 232, 122, 230, 130, 222), c.curve_to(138, 230, 150, 232, 162, 218)),
           darker(g, 0.35), 2.5)
    # waist band and a bow/gem at the front
    A.outline_fill(cv, lambda c: rrect(c, 100, 292, 60, 12, 5), L["trim"] if n != 1 else rgb(255, 255, 255), ow=2)
    if n == 0:
        A.gem_round(cv, 130, 298, 7, rgb(255, 60, 90))
    elif n == 1:
        A.m_bow(cv, 130, 296, 30, rgb(255, 90, 160))
    elif n == 2:
        fill(ctx, lambda c: star(c, 130, 298, 9, 4), rgb(250, 250, 255))
    else:
        A.m_rose(cv, 130, 296, 22, P["white"], leaves=False)
    # puff sleeves
    for (x, y) in SHOULDERS:
        A.outline_fill(cv, lambda c, x=x, y=y: circle(c, x, y + 8, 22), lighter(g, 0.1), ow=3)
        stroke(ctx, lambda c, x=x, y=y: c.arc(x, y + 8, 14, 0.4, math.pi - 0.4), darker(g, 0.25), 2, 0.6)


def draw_arm(cv, n, side):
    L = LOOKS[n]
    sx, sy = SHOULDERS[0 if side == "L" else 1]
    hx = sx - 6 if side == "L" else sx + 6
    hy = 352
    s = L["skin"]

    sg = -1 if side == "L" else 1
    # a gently bent arm: shoulder, elbow a little outward, hand resting by the skirt
    ex, ey = sx + sg * 10, 285

    def arm(c):
        c.move_to(sx, sy + 10)
        c.curve_to(ex, ey - 30, ex, ey, hx, hy - 12)
    stroke(cv.ctx, arm, darker(s, 0.35), 21)
    stroke(cv.ctx, arm, s, 16)
    A.outline_fill(cv, lambda c: ellipse(c, hx, hy - 2, 11, 12), s, ow=2.5, outline=darker(s, 0.35))
    # a little bracelet
    fill(cv.ctx, lambda c: rrect(c, hx - 10, hy - 22, 20, 5, 2.5), LOOKS[n]["trim"])


# ------------------------------------------------------------------ head and face

def draw_head(cv, n):
    L = LOOKS[n]
    s = L["skin"]
    ctx = cv.ctx
    fx, fy, rx, ry = FACE
    A.outline_fill(cv, lambda c: rrect(c, 117, 160, 26, 52, 10), s, ow=2.5, outline=darker(s, 0.35))
    for sg in (-1, 1):
        A.outline_fill(cv, lambda c, sg=sg: ellipse(c, fx + sg * rx * 0.98, fy + 6, 9, 12), s, ow=2.5, outline=darker(s, 0.35))
    def face(c):
        c.new_sub_path()
        c.move_to(fx - rx, fy - 6)
        c.curve_to(fx - rx, fy - ry * 1.2, fx + rx, fy - ry * 1.2, fx + rx, fy - 6)
        c.curve_to(fx + rx, fy + ry * 0.7, fx + rx * 0.35, fy + ry, fx, fy + ry)
        c.curve_to(fx - rx * 0.35, fy + ry, fx - rx, fy + ry * 0.7, fx - rx, fy - 6)
        c.close_path()
    ctx.new_path(); face(ctx)
    ctx.set_source(radial(fx - 10, fy - 18, ry * 1.4, [(0, lighter(s, 0.2)), (0.7, s), (1, darker(s, 0.06))]))
    ctx.fill_preserve(); ctx.set_source_rgb(*darker(s, 0.35)); ctx.set_line_width(2.5); ctx.stroke()
    # cheeks, brows, nose, smile
    for sg in (-1, 1):
        style.soft_glow(ctx, fx + sg * 29, fy + 22, 12, 8, rgb(255, 120, 140), 0.45)
        stroke(ctx, lambda c, sg=sg: (c.move_to(fx + sg * 12, EYES_Y - 20), c.curve_to(fx + sg * 18, EYES_Y - 25, fx + sg * 28, EYES_Y - 25, fx + sg * 33, EYES_Y - 19)),
               L["brow"], 3)
    stroke(ctx, lambda c: (c.move_to(fx - 2, fy + 20), c.curve_to(fx, fy + 23, fx + 2, fy + 23, fx + 3, fy + 21)), darker(s, 0.3), 2)
    def mouth(c):
        c.new_sub_path()
        c.move_to(fx - 10, fy + 32)
        c.curve_to(fx - 5, fy + 40, fx + 5, fy + 40, fx + 10, fy + 32)
        c.curve_to(fx + 4, fy + 34, fx - 4, fy + 34, fx - 10, fy + 32)
        c.close_path()
    A.outline_fill(cv, mouth, L["lip"], ow=1.5)


def draw_eyes(cv, n, open_=True):
    L = LOOKS[n]
    ctx = cv.ctx
    for ex in (CX - 21, CX + 21):
        ey = EYES_Y
        if open_:
            A.outline_fill(cv, lambda c, ex=ex: ellipse(c, ex, ey, 10.5, 11.5), P["white"], ow=1.5, outline=rgb(150, 120, 120), grad=False)
            ctx.new_path(); circle(ctx, ex + 1, ey + 1, 8)
            ctx.set_source(radial(ex + 1, ey + 4, 9, [(0, lighter(L["iris"], 0.4)), (1, darker(L["iris"], 0.3))]))
            ctx.fill()
            fill(ctx, lambda c, ex=ex: circle(c, ex + 1, ey + 1, 3.8), rgb(30, 20, 30))
            fill(ctx, lambda c, ex=ex: circle(c, ex - 2, ey - 3, 2.6), P["white"])
            fill(ctx, lambda c, ex=ex: circle(c, ex + 4, ey + 4, 1.3), P["white"])
            stroke(ctx, lambda c, ex=ex: (c.move_to(ex - 12, ey - 4), c.curve_to(ex - 8, ey - 13, ex + 8, ey - 13, ex + 12, ey - 5)), L["lash"], 3.2)
            sg = -1 if ex < CX else 1
            stroke(ctx, lambda c, ex=ex, sg=sg: (c.move_to(ex + sg * 11, ey - 6), c.line_to(ex + sg * 16, ey - 10)), L["lash"], 2.2)
        else:
            # closed, smiling lids in the skin tone with the lash line
            A.outline_fill(cv, lambda c, ex=ex: ellipse(c, ex, ey, 12, 12.5), L["skin"], ow=0, grad=False)
            stroke(ctx, lambda c, ex=ex: (c.move_to(ex - 11, ey - 1), c.curve_to(ex - 6, ey + 6, ex + 6, ey + 6, ex + 11, ey - 1)), L["lash"], 3.2)


# ------------------------------------------------------------------ hair

def _hair_fill(cv, path_fn, L, ow=3):
    h = L["hair"]
    ctx = cv.ctx
    ctx.new_path(); path_fn(ctx)
    x0, y0, x1, y1 = ctx.fill_extents()
    ctx.set_source(vgrad(y0, y1, [(0, lighter(h, 0.25)), (0.5, h), (1, darker(h, 0.18))]))
    ctx.fill_preserve()
    ctx.set_source_rgb(*darker(h, 0.4)); ctx.set_line_width(ow); ctx.stroke()


def _strands(cv, L, lines, w=2):
    for pl in lines:
        stroke(cv.ctx, lambda c, pl=pl: (c.move_to(*pl[0]), c.curve_to(pl[1][0], pl[1][1], pl[2][0], pl[2][1], pl[3][0], pl[3][1])),
               darker(L["hair"], 0.3), w, 0.7)


def draw_hair_back(cv, n):
    L = LOOKS[n]
    if n == 0:      # long waves
        def p(c):
            c.new_sub_path()
            c.move_to(130, 58)
            c.curve_to(210, 58, 222, 130, 214, 180)
            c.curve_to(228, 220, 200, 250, 216, 290)
            c.curve_to(222, 320, 190, 334, 170, 326)
            c.line_to(90, 326)
            c.curve_to(70, 334, 38, 320, 44, 290)
            c.curve_to(60, 250, 32, 220, 46, 180)
            c.curve_to(38, 130, 50, 58, 130, 58)
            c.close_path()
        _hair_fill(cv, p, L)
        _strands(cv, L, [((60, 190), (50, 230), (70, 260), (56, 310)), ((200, 190), (210, 230), (190, 260), (204, 310))])
    elif n == 1:    # twin curly tails
        _hair_fill(cv, lambda c: circle(c, 130, 118, 64), L)
        for sg in (-1, 1):
            x = 130 + sg * 72
            def tail(c, x=x, sg=sg):
                for k, (dy, r) in enumerate(((110, 26), (150, 28), (192, 27), (232, 25), (268, 22), (298, 18))):
                    circle(c, x + sg * (6 if k % 2 else -4) + sg * 6, dy, r)
            _hair_fill(cv, tail, L, ow=3)
            for k, (dy, r) in enumerate(((150, 28), (192, 27), (232, 25), (268, 22))):
                stroke(cv.ctx, lambda c, x=x, dy=dy, r=r, sg=sg: c.arc(x + sg * 6, dy, r * 0.55, 0.5, 3.6), darker(L["hair"], 0.3), 2, 0.7)
            A.outline_fill(cv, lambda c, x=x: circle(c, x, 92, 10), rgb(255, 240, 120), ow=2)
    elif n == 2:    # long straight hair with a side braid
        def p(c):
            c.new_sub_path()
            c.move_to(130, 58)
            c.curve_to(206, 58, 214, 120, 210, 170)
            c.line_to(206, 326)
            c.line_to(54, 326)
            c.line_to(50, 170)
            c.curve_to(46, 120, 54, 58, 130, 58)
            c.close_path()
        _hair_fill(cv, p, L)
        _strands(cv, L, [((70, 180), (66, 240), (68, 280), (66, 320)), ((190, 180), (194, 240), (192, 280), (194, 320)),
                         ((100, 200), (98, 250), (100, 290), (98, 322))])
        for k in range(7):
            y = 160 + k * 24
            A.outline_fill(cv, lambda c, y=y, k=k: A.ellipse_r(c, 50 + (k % 2) * 4, y, 12, 15, 0.5 if k % 2 else -0.5), lighter(L["hair"], 0.1), ow=2.5,
                           outline=darker(L["hair"], 0.4))
        A.outline_fill(cv, lambda c: circle(c, 52, 330, 7), rgb(230, 230, 250), ow=2)
    else:           # big curls, half tied up
        def p(c):
            for (x, y, r) in ((130, 100, 66), (80, 150, 42), (180, 150, 42), (66, 200, 38), (194, 200, 38), (72, 250, 34),
                              (188, 250, 34), (88, 290, 30), (172, 290, 30), (130, 240, 50)):
                circle(c, x, y, r)
        _hair_fill(cv, p, L)
        for (x, y, r) in ((66, 200, 38), (194, 200, 38), (72, 250, 34), (188, 250, 34), (88, 290, 30), (172, 290, 30)):
            stroke(cv.ctx, lambda c, x=x, y=y, r=r: c.arc(x, y, r * 0.55, 0.6, 3.8), darker(L["hair"], 0.3), 2, 0.7)
        _hair_fill(cv, lambda c: circle(c, 130, 70, 26), L)   # the top knot


def draw_hair_front(cv, n):
    L = LOOKS[n]
    fx, fy, rx, ry = FACE
    if n == 0:      # side-swept bangs from a left parting, locks framing the face
        def p(c):
            c.new_sub_path()
            c.move_to(104, 70)
            c.curve_to(150, 56, 196, 80, 186, 150)
            c.curve_to(182, 168, 176, 170, 172, 160)
            c.curve_to(176, 120, 160, 100, 140, 96)
            c.curve_to(120, 112, 96, 118, 80, 128)
            c.curve_to(78, 150, 80, 168, 74, 170)
            c.curve_to(62, 150, 64, 84, 104, 70)
            c.close_path()
        _hair_fill(cv, p, L)
        _strands(cv, L, [((110, 74), (140, 76), (160, 90), (176, 130)), ((100, 80), (110, 96), (100, 110), (84, 124))])
    elif n == 1:    # round bangs
        def p(c):
            c.new_sub_path()
            c.move_to(76, 140)
            c.curve_to(66, 80, 100, 62, 130, 62)
            c.curve_to(160, 62, 194, 80, 184, 140)
            for k in range(5):
                x1 = 184 - (k + 1) * 21.6
                c.curve_to(184 - k * 21.6 - 4, 116, x1 + 4, 116, x1, 108 if k < 4 else 140)
            c.close_path()
        _hair_fill(cv, p, L)
    elif n == 2:    # straight bangs, centre parting
        def p(c):
            c.new_sub_path()
            c.move_to(130, 68)
            c.curve_to(170, 62, 196, 90, 186, 166)
            c.line_to(176, 166)
            c.curve_to(176, 130, 164, 104, 134, 100)
            c.line_to(126, 100)
            c.curve_to(96, 104, 84, 130, 84, 166)
            c.line_to(74, 166)
            c.curve_to(64, 90, 90, 62, 130, 68)
            c.close_path()
        _hair_fill(cv, p, L)
        _strands(cv, L, [((128, 72), (110, 80), (96, 100), (90, 150)), ((132, 72), (150, 80), (164, 100), (170, 150))])
    else:           # curly bangs
        def p(c):
            c.new_sub_path()
            c.move_to(74, 150)
            c.curve_to(62, 80, 100, 64, 130, 64)
            c.curve_to(160, 64, 198, 80, 186, 150)
            c.close_path()
            for (x, y, r) in ((88, 104, 16), (108, 96, 16), (130, 94, 16), (152, 96, 16), (172, 104, 16), (80, 130, 12), (180, 130, 12)):
                circle(c, x, y, r)
        ctx = cv.ctx
        # only the upper part of the face is covered: clip out the face below the bang line
        ctx.save()
        ctx.new_path(); ctx.rectangle(0, 0, FIG_W, 118); ctx.rectangle(60, 118, 24, 60); ctx.rectangle(176, 118, 24, 60)
        ctx.clip()
        _hair_fill(cv, p, L)
        ctx.restore()
        for (x, y) in ((88, 104), (130, 94), (172, 104)):
            stroke(ctx, lambda c, x=x, y=y: c.arc(x, y, 8, 0.5, 3.6), darker(L["hair"], 0.3), 2, 0.7)


def draw_tiara(cv, n):
    gems = [(rgb(255, 60, 90),) * 3, (rgb(255, 120, 190),) * 3, (rgb(180, 130, 255),) * 3, (rgb(255, 255, 255),) * 3][n]
    style.gold_tiara(cv, 130, 58, 66, 36, gems=gems)


DRAW = {
    "hairBack": draw_hair_back, "body": draw_body, "armL": lambda cv, n: draw_arm(cv, n, "L"),
    "armR": lambda cv, n: draw_arm(cv, n, "R"), "head": draw_head,
    "eyesOpen": lambda cv, n: draw_eyes(cv, n, True), "eyesClosed": lambda cv, n: draw_eyes(cv, n, False),
    "hairFront": draw_hair_front, "tiara": draw_tiara,
}

ORDER = ["hairBack", "body", "armL", "armR", "head", "eyesOpen", "hairFront", "tiara"]


def part(n, name):
    x0, y0, w, h = PARTS[name]
    cv = Canvas(w, h)
    cv.ctx.translate(-x0, -y0)
    DRAW[name](cv, n)
    return cv


def full_figure(n, parts=None):
    """The whole figure at rest (for previews and portraits)."""
    cv = Canvas(FIG_W, FIG_H)
    for name in ORDER:
        pc = parts[name] if parts else part(n, name)
        x0, y0, _, _ = PARTS[name]
        cv.paste(pc, x0, y0)
    return cv


def portrait(n, size=150, bg=None):
    """Round head-and-shoulders portrait on an opaque disc."""
    fig = full_figure(n)
    cv = Canvas(size, size)
    ctx = cv.ctx
    r = size / 2.0 - 1
    ctx.new_path(); circle(ctx, size / 2.0, size / 2.0, r)
    ctx.set_source(radial(size / 2.0, size * 0.4, r, [(0, rgb(255, 246, 250)), (1, bg or rgb(255, 205, 228))]))
    ctx.fill()
    ctx.save()
    ctx.new_path(); circle(ctx, size / 2.0, size / 2.0, r); ctx.clip()
    crop = 170.0
    s = size / crop
    ctx.translate(size / 2.0 - CX * s, -40 * s)
    ctx.scale(s, s)
    ctx.set_source_surface(fig.surface, 0, 0)
    ctx.get_source().set_filter(cairo.FILTER_BEST)
    ctx.paint()
    ctx.restore()
    return cv


# ------------------------------------------------------------------ the armature file

def rukou_armature(n, fps=24):
    """Bones, displays and the idle movement of the selection figure n."""
    def anchor(name, bx, by):
        x0, y0, w, h = PARTS[name]
        return ((bx - x0) / float(w), ((y0 + h) - by) / float(h))

    def up(px, py):  # figure pixel -> figure units, y up, origin at the feet
        return (px - CX, FIG_H - py)

    neck = up(CX, NECK_Y)
    headtop = up(CX, 80)
    eyes = up(CX, EYES_Y)
    tiara = up(CX, 70)
    sl = up(*SHOULDERS[0])
    sr = up(*SHOULDERS[1])
    pre = "rukou%d_" % n

    def bone(name, parent, pos, z, displays, ppos=(0, 0)):
        return {"name": name, "parent": parent, "x": round(pos[0] - ppos[0], 3), "y": round(pos[1] - ppos[1], 3),
                "rotation": 0, "scaleX": 1, "scaleY": 1, "z": z, "displays": displays}

    def disp(part_name, bx, by):
        ax, ay = anchor(part_name, bx, by)
        return {"image": pre + part_name + ".png", "anchorX": round(ax, 4), "anchorY": round(ay, 4)}

    bones = [
        bone("body", "", (0, 0), 1, [disp("body", CX, FIG_H)]),
        bone("head", "body", neck, 4, [disp("head", CX, NECK_Y)]),
        bone("hairBack", "head", headtop, 0, [disp("hairBack", CX, 80)], neck),
        bone("armL", "body", sl, 2, [disp("armL", *SHOULDERS[0])]),
        bone("armR", "body", sr, 3, [disp("armR", *SHOULDERS[1])]),
        bone("eyes", "head", eyes, 5, [disp("eyesOpen", CX, EYES_Y), disp("eyesClosed", CX, EYES_Y)], neck),
        bone("hairFront", "head", headtop, 6, [disp("hairFront", CX, 80)], neck),
        bone("tiara", "head", tiara, 7, [disp("tiara", CX, 70)], neck),
    ]
    # parents first
    order = ["body", "head", "hairBack", "armL", "armR", "eyes", "hairFront", "tiara"]
    bones = sorted(bones, key=lambda b: order.index(b["name"]))
    e = "sineInOut"
    tl = {
        "body": [{"frame": 0, "rotation": -2, "easing": e}, {"frame": 36, "rotation": 2, "easing": e}, {"frame": 72, "rotation": -2}],
        "head": [{"frame": 0, "rotation": 1.5, "easing": e}, {"frame": 36, "rotation": -1.5, "easing": e}, {"frame": 72, "rotation": 1.5}],
        "armL": [{"frame": 0, "rotation": 6, "easing": e}, {"frame": 36, "rotation": -6, "easing": e}, {"frame": 72, "rotation": 6}],
        "armR": [{"frame": 0, "rotation": 6, "easing": e}, {"frame": 20, "rotation": -6, "easing": e},
                 {"frame": 26, "rotation": -70, "easing": e}, {"frame": 30, "rotation": -50, "easing": e},
                 {"frame": 34, "rotation": -70, "easing": e}, {"frame": 40, "rotation": -6, "easing": e},
                 {"frame": 72, "rotation": 6}],
        "hairBack": [{"frame": 0, "rotation": 0, "easing": e}, {"frame": 6, "rotation": -3, "easing": e},
                     {"frame": 42, "rotation": 3, "easing": e}, {"frame": 72, "rotation": 0}],
        "hairFront": [{"frame": 0, "rotation": 0, "easing": e}, {"frame": 6, "rotation": -3, "easing": e},
                      {"frame": 42, "rotation": 3, "easing": e}, {"frame": 72, "rotation": 0}],
        "eyes": [{"frame": 0, "display": 0, "easing": "hold"}, {"frame": 50, "display": 1, "easing": "hold"},
                 {"frame": 54, "display": 0, "easing": "hold"}, {"frame": 72, "display": 0}],
        "tiara": [{"frame": 0, "opacity": 255, "easing": e}, {"frame": 60, "opacity": 255, "easing": e},
                  {"frame": 66, "opacity": 200, "easing": e}, {"frame": 72, "opacity": 255}],
    }
    return {"format": 1, "fps": fps, "armatures": [{
        "name": "rukou%d" % n, "bones": bones,
        "animations": [{"name": "idle", "frames": 72, "loop": True, "blendFrames": 6, "timelines": tl}]}]}
