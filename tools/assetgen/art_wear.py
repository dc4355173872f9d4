"""Shoes, head pieces, earrings, necklaces, hand and arm accessories, hair flowers.

Everything is drawn in hu (y up) through the frame of its picture, so each
item lands on the figure's landmarks."""
import math

import cairo

from . import art_figure as FG
from .art_base import H, A, Frame, fu_box, hu_box, hu_box_topright, rgb, smooth_closed, smooth_open, poly, \
    paint, line, body, gloss, darker, lighter, rng
from .style import ellipse, circle, star, heart, sparkle

GOLD = rgb(255, 205, 70)
SILVER = rgb(215, 220, 232)
PEARL = rgb(250, 246, 244)


def gemh(fr, x, y, r, col):
    body(fr.ctx, lambda c: circle(c, x, y, r), col, fr.px(1.2))
    paint(fr.ctx, lambda c: circle(c, x - r * 0.3, y + r * 0.3, r * 0.33), (1, 1, 1, 0.85))


def pearlh(fr, x, y, r):
    ctx = fr.ctx
    paint(ctx, lambda c: circle(c, x, y, r), cairo_radial(x - r * 0.3, y + r * 0.3, r * 1.3,
                                                          [(0, (1, 1, 1)), (0.6, (0.95, 0.92, 0.93)), (1, (0.75, 0.72, 0.78))]))
    line(ctx, lambda c: circle(c, x, y, r), (0.62, 0.58, 0.66), fr.px(0.9))


def cairo_radial(cx, cy, r, stops):
    g = cairo.RadialGradient(cx, cy, 0, cx, cy, r)
    for o, col in stops:
        g.add_color_stop_rgb(o, *col)
    return g


def flowerh(fr, x, y, r, col, centre=None, n=5, rot=0.3):
    ctx = fr.ctx
    for i in range(n):
        a = rot + 2 * math.pi * i / n
        body(ctx, lambda c, a=a: ellipse(c, x + math.cos(a) * r * 0.55, y + math.sin(a) * r * 0.55, r * 0.5, r * 0.5),
             col, fr.px(1.0))
    body(ctx, lambda c: circle(c, x, y, r * 0.32), centre or GOLD, fr.px(1.0))


def roseh(fr, x, y, r, col):
    ctx = fr.ctx
    body(ctx, lambda c: circle(c, x, y, r), col, fr.px(1.2))
    for k, rr in enumerate((0.7, 0.45, 0.22)):
        line(ctx, lambda c, rr=rr, k=k: c.arc(x, y, r * rr, 0.5 + k * 1.3, 0.5 + k * 1.3 + 4.4), darker(col, 0.35), fr.px(1.2))


def bowh(fr, x, y, s, col):
    ctx = fr.ctx
    for sg in (-1, 1):
        body(ctx, lambda c, sg=sg: smooth_closed(c, [(x, y), (x + sg * s * 0.55, y + s * 0.35), (x + sg * s * 0.6, y - s * 0.3)], 0.8),
             col, fr.px(1.3))
    body(ctx, lambda c: circle(c, x, y, s * 0.15), darker(col, 0.12), fr.px(1.2))


# ------------------------------------------------------------------ shoes (fu box 220 x 90, lower-left (61, -20))

SHOES = [
    dict(kind="flat", col=rgb(255, 160, 190)), dict(kind="heel", col=rgb(210, 240, 255), glass=True),
    dict(kind="heel", col=GOLD), dict(kind="sandal", col=SILVER), dict(kind="bar", col=rgb(220, 40, 60)),
    dict(kind="boot", col=rgb(252, 250, 250)), dict(kind="heel", col=rgb(90, 140, 230), bow=True),
    dict(kind="heel", col=rgb(160, 90, 210), glitter=True), dict(kind="sandal", col=rgb(110, 190, 90), leaf=True),
    dict(kind="heel", col=rgb(230, 245, 255), glass=True, gems=True), dict(kind="platform", col=None),
    dict(kind="sandal", col=GOLD, wings=True),
]


def shoe_frame():
    return fu_box(171, 25, 220, 90)


def draw_shoes(fr, n):
    sp = SHOES[n]
    ctx = fr.ctx
    for fx in (156, 188):
        kind = sp["kind"]
        col = sp["col"] or rgb(255, 150, 170)
        a = 0.8 if sp.get("glass") else 1.0
        top = {"flat": 16, "heel": 20, "sandal": 14, "bar": 18, "boot": 62, "platform": 22}[kind]
        bottom = {"flat": -2, "heel": -14, "sandal": -8, "bar": -6, "boot": -8, "platform": -18}[kind]
        w = 15 if kind != "boot" else 13
        pts = [H(fx - w, top), H(fx + w, top), H(fx + w + 2, 4), H(fx + w - 1, bottom), H(fx - w + 1, bottom), H(fx - w - 2, 4)]
        if kind == "platform":
            for i, cc in enumerate([rgb(255, 120, 140), rgb(255, 200, 90), rgb(130, 220, 140), rgb(120, 180, 255), rgb(190, 130, 240)]):
                y1 = 2 - i * 4
                body(ctx, lambda c, y1=y1: poly(c, [H(fx - w - 1, y1), H(fx + w + 1, y1), H(fx + w + 1, y1 - 4), H(fx - w - 1, y1 - 4)]),
                     cc, fr.px(0.8))
            body(ctx, lambda c: smooth_closed(c, [H(fx - w, top), H(fx + w, top), H(fx + w + 2, 2), H(fx - w - 2, 2)], 0.4),
                 rgb(255, 170, 200), fr.px(1.6))
            continue
        if kind == "heel":
            # the heel shows below the toe as a slim post
            body(ctx, lambda c: poly(c, [H(fx - 3, 0), H(fx + 3, 0), H(fx + 2, -18), H(fx - 2, -18)]), darker(col, 0.15), fr.px(1.0))
            pts = [H(fx - w, top), H(fx + w, top), H(fx + w + 2, 4), H(fx + w - 3, -6), H(fx - w + 3, -6), H(fx - w - 2, 4)]
        body(ctx, lambda c: smooth_closed(c, pts, 0.4), col, fr.px(1.6), a=a)
        if kind in ("sandal",):
            for y in (12, 4):
                line(ctx, lambda c, y=y: (c.move_to(*H(fx - w, y)), c.line_to(*H(fx + w, y))), darker(col, 0.3), fr.px(1.4))
        if kind in ("bar", "flat"):
            line(ctx, lambda c: (c.move_to(*H(fx - w, top - 2)), c.line_to(*H(fx + w, top - 2))), darker(col, 0.25), fr.px(2.2))
        if kind == "flat":
            bowh(fr, *H(fx, 6), 9 * A, lighter(col, 0.2))
        if kind == "boot":
            for y in (50, 36, 22):
                paint(ctx, lambda c, y=y: circle(c, *H(fx, y), 1.8 * A), rgb(255, 190, 210))
        if sp.get("bow"):
            bowh(fr, *H(fx, 10), 14 * A, rgb(255, 255, 255))
        if sp.get("glass"):
            gloss(ctx, lambda c: smooth_closed(c, pts, 0.4), H(0, top)[1], H(0, 0)[1], 0.6)
            paint(ctx, lambda c: sparkle(c, *H(fx + 6, 10), 4 * A), (1, 1, 1, 0.95))
        if sp.get("gems"):
            for dx in (-7, 0, 7):
                gemh(fr, *H(fx + dx, 14), 2.3 * A, rgb(120, 200, 255))
        if sp.get("glitter"):
            r = rng(n + fx)
            for _ in range(14):
                paint(ctx, lambda c, x=r.uniform(-w + 2, w - 2), y=r.uniform(-4, top - 2): circle(c, *H(fx + x, y), 0.9 * A), (1, 1, 1, 0.9))
        if sp.get("leaf"):
            paint(ctx, lambda c: ellipse(c, *H(fx, 16), 8 * A, 4 * A), rgb(90, 170, 70))
        if sp.get("wings"):
            sg = -1 if fx < 172 else 1
            body(ctx, lambda c: smooth_closed(c, [H(fx + sg * w, 10), H(fx + sg * (w + 18), 26), H(fx + sg * (w + 14), 14), H(fx + sg * (w + 16), 6)], 0.5),
                 rgb(255, 255, 255), fr.px(1.2))


def shoe_side(n):
    """The shoe of pair n seen from the side, for its list icon (120 x 80, y down)."""
    from .style import Canvas, rrect
    sp = SHOES[n]
    cv = Canvas(120, 80)
    ctx = cv.ctx
    kind = sp["kind"]
    col = sp["col"] or rgb(255, 150, 170)
    a = 0.85 if sp.get("glass") else 1.0
    up = lambda pts: [(x, 80 - y) for x, y in pts]
    if kind in ("heel",):
        sole = up([(6, 14), (30, 20), (60, 34), (84, 54), (104, 62), (112, 58), (108, 40), (100, 26), (86, 24), (60, 16), (34, 10), (10, 8)])
        body(ctx, lambda c: poly(c, up([(96, 40), (106, 42), (104, 4), (100, 4)])), darker(col, 0.2), 2)
        body(ctx, lambda c: smooth_closed(c, sole, 0.4), col, 2.4, a=a)
        paint(ctx, lambda c: smooth_closed(c, up([(40, 20), (66, 34), (88, 52), (100, 54), (92, 36), (66, 26)]), 0.5), darker(col, 0.35))
    elif kind == "boot":
        body(ctx, lambda c: smooth_closed(c, up([(8, 8), (8, 20), (40, 26), (62, 34), (64, 76), (96, 76), (98, 30), (100, 8)]), 0.3), col, 2.4)
        for y in (60, 48, 36):
            paint(ctx, lambda c, y=y: circle(c, 80, 80 - y, 2.2), rgb(255, 170, 200))
    elif kind == "platform":
        for i, cc in enumerate([rgb(255, 120, 140), rgb(255, 200, 90), rgb(130, 220, 140), rgb(120, 180, 255), rgb(190, 130, 240)]):
            body(ctx, lambda c, i=i, cc=cc: rrect(c, 8, 56 - i * 6 + 12, 100, 7, 3), cc, 1.2)
        body(ctx, lambda c: smooth_closed(c, up([(10, 40), (40, 46), (70, 52), (100, 50), (104, 40), (60, 36)]), 0.4), rgb(255, 170, 200), 2.4)
    else:
        # flats, sandals and bar shoes: a low shoe
        body(ctx, lambda c: smooth_closed(c, up([(8, 8), (6, 22), (36, 28), (70, 30), (100, 30), (110, 18), (108, 8)]), 0.4), col, 2.4, a=a)
        paint(ctx, lambda c: smooth_closed(c, up([(40, 26), (70, 28), (98, 28), (86, 22), (56, 20)]), 0.5), darker(col, 0.3))
        line(ctx, lambda c: (c.move_to(8, 74), c.line_to(108, 74)), darker(col, 0.35), 3)
        if kind == "sandal":
            for x in (30, 60, 88):
                line(ctx, lambda c, x=x: (c.move_to(x - 8, 72), c.line_to(x + 6, 50)), darker(col, 0.25), 3)
        if kind == "bar":
            line(ctx, lambda c: (c.move_to(62, 52), c.line_to(78, 40)), darker(col, 0.3), 4)
        if kind == "flat":
            bowh(_YDown(cv), 22, 54, 20, lighter(col, 0.25))
    if sp.get("bow"):
        bowh(_YDown(cv), 26, 52, 24, rgb(255, 255, 255))
    if sp.get("glass") or sp.get("gems"):
        paint(ctx, lambda c: sparkle(c, 40, 40, 9), (1, 1, 1, 0.95))
    if sp.get("gems"):
        for x in (30, 46, 62):
            gemh(_YDown(cv), x, 50 + (x - 30) * 0.2, 4, rgb(120, 200, 255))
    if sp.get("glitter"):
        r = rng(n)
        for _ in range(16):
            paint(ctx, lambda c, x=r.uniform(20, 96), y=r.uniform(36, 62): circle(c, x, y, 1.2), (1, 1, 1, 0.9))
    if sp.get("leaf"):
        paint(ctx, lambda c: ellipse(c, 50, 44, 12, 5), rgb(90, 170, 70))
    if sp.get("wings"):
        body(ctx, lambda c: smooth_closed(c, [(92, 40), (116, 22), (112, 38), (118, 44), (100, 50)], 0.5), (1, 1, 1), 1.6)
    return cv


class _YDown:
    """Lets the hu helpers draw on a y-down canvas (s = 1)."""
    def __init__(self, cv):
        self.cv, self.ctx = cv, cv.ctx

    def px(self, w):
        return w


# ------------------------------------------------------------------ head pieces (674 x 400 hu, top-right (820.8, 1102.9))

HAT_TR = (820.8, 1102.9)


def hat_frame():
    return hu_box_topright(HAT_TR[0], HAT_TR[1], 674, 400)


def _crown(fr, cx, base, w, h, col, gems, pts_n=5, arches=False):
    ctx = fr.ctx
    x0, x1 = cx - w / 2, cx + w / 2
    pts = [(x0, base), (x0 + w * 0.02, base + h * 0.3)]
    for i in range(pts_n):
        t = (i + 0.5) / pts_n
        peak = h * (1.0 - abs(t - 0.5) * 0.9)
        pts.append((x0 + w * t, base + peak))
        if i < pts_n - 1:
            pts.append((x0 + w * (t + 0.5 / pts_n), base + h * 0.38))
    pts += [(x1 - w * 0.02, base + h * 0.3), (x1, base)]
    body(ctx, lambda c: poly(c, pts), col, fr.px(2.0), outline=darker(col, 0.45))
    for i, g in enumerate(gems):
        gx = cx + (i - (len(gems) - 1) / 2.0) * w / (len(gems) + 0.5)
        gemh(fr, gx, base + h * 0.18, h * 0.11, g)
    for i in range(pts_n):
        t = (i + 0.5) / pts_n
        peak = h * (1.0 - abs(t - 0.5) * 0.9)
        pearlh(fr, x0 + w * t, base + peak, h * 0.06)


HATS = {
    1: "tiara_gold", 2: "tiara_silver", 3: "flower_crown", 4: "headband", 5: "sunhat", 6: "tophat", 7: "cone",
    8: "ice", 9: "heart_crown", 10: "royal", 11: "butterfly", 12: "unicorn", 13: "grand", 14: "galaxy", 15: "peacock",
}


def draw_hat(fr, n):
    ctx = fr.ctx
    kind = HATS[n]
    cx = 484.1
    pink, lilac = rgb(255, 150, 190), rgb(200, 160, 240)
    if kind == "tiara_gold":
        _crown(fr, cx, 930, 230, 80, GOLD, [rgb(255, 120, 160), rgb(230, 40, 90), rgb(255, 120, 160)])
    elif kind == "tiara_silver":
        _crown(fr, cx, 930, 240, 86, SILVER, [rgb(90, 150, 240), rgb(40, 90, 220), rgb(90, 150, 240)])
    elif kind == "flower_crown":
        for i in range(9):
            t = i / 8.0
            x = cx - 230 + 460 * t
            y = 900 + math.sin(t * math.pi) * 60
            flowerh(fr, x, y, 34, [pink, rgb(255, 255, 255), rgb(255, 200, 90)][i % 3])
            if i % 2:
                paint(ctx, lambda c, x=x, y=y: ellipse(c, x + 22, y - 18, 16, 8), rgb(110, 190, 100))
    elif kind == "headband":
        line(ctx, lambda c: c.arc(cx, 760, 232, math.radians(25), math.radians(155)), rgb(150, 130, 150), fr.px(16))
        for i in range(19):
            a = math.radians(25 + i * 130 / 18.0)
            pearlh(fr, cx + math.cos(a) * 232, 760 + math.sin(a) * 232, 12)
        bowh(fr, cx + 150, 940, 90, pink)
    elif kind == "sunhat":
        body(ctx, lambda c: ellipse(c, cx, 860, 330, 70), rgb(240, 215, 150), fr.px(2.5))
        crown = lambda c: smooth_closed(c, [(cx - 170, 870), (cx - 150, 1000), (cx, 1050), (cx + 150, 1000), (cx + 170, 870)], 0.5)
        body(ctx, crown, rgb(245, 222, 160), fr.px(2.5))
        ctx.save()
        ctx.new_path()
        crown(ctx)
        ctx.clip()
        for y in range(880, 1040, 22):
            line(ctx, lambda c, y=y: (c.move_to(cx - 165, y), c.line_to(cx + 165, y)), rgb(210, 180, 110), fr.px(1.2), 0.6)
        ctx.restore()
        body(ctx, lambda c: poly(c, [(cx - 172, 880), (cx + 172, 880), (cx + 168, 925), (cx - 168, 925)]), pink, fr.px(2))
        bowh(fr, cx + 150, 900, 80, pink)
        line(ctx, lambda c: ellipse(c, cx, 860, 330, 70), rgb(200, 170, 100), fr.px(2.5))
    elif kind == "tophat":
        x = cx + 110
        body(ctx, lambda c: ellipse(c, x, 940, 100, 22), rgb(60, 50, 80), fr.px(2))
        body(ctx, lambda c: poly(c, [(x - 64, 945), (x + 64, 945), (x + 58, 1080), (x - 58, 1080)]), rgb(70, 60, 95), fr.px(2))
        body(ctx, lambda c: poly(c, [(x - 63, 955), (x + 63, 955), (x + 62, 985), (x - 62, 985)]), pink, fr.px(1.5))
        body(ctx, lambda c: smooth_closed(c, [(x + 50, 980), (x + 150, 1090), (x + 120, 1095), (x + 40, 1000)], 0.6), rgb(255, 230, 250), fr.px(1.5))
    elif kind == "cone":
        x = cx + 60
        body(ctx, lambda c: smooth_closed(c, [(x - 90, 930), (x + 90, 930), (x + 20, 1095), (x - 6, 1098)], 0.2), pink, fr.px(2))
        for y in (970, 1020, 1060):
            paint(ctx, lambda c, y=y: star(c, x - 10 + (y % 40), y, 10, 4), rgb(255, 240, 150))
        body(ctx, lambda c: smooth_closed(c, [(x + 6, 1092), (x + 180, 980), (x + 230, 820), (x + 160, 800), (x + 110, 960)], 0.5),
             rgb(255, 230, 245), fr.px(1.2), a=0.75)
    elif kind == "ice":
        for i in range(7):
            t = (i + 0.5) / 7
            xx = cx - 220 + 440 * t
            hh = 90 + 90 * (1 - abs(t - 0.5) * 1.8)
            body(ctx, lambda c, xx=xx, hh=hh: poly(c, [(xx - 26, 930), (xx, 930 + hh), (xx + 26, 930)]), rgb(190, 230, 255), fr.px(1.6),
                 outline=rgb(110, 170, 230))
        body(ctx, lambda c: poly(c, [(cx - 230, 910), (cx + 230, 910), (cx + 226, 940), (cx - 226, 940)]), rgb(170, 220, 255), fr.px(1.6))
        paint(ctx, lambda c: star(c, cx, 1000, 30, 10, n=6), (1, 1, 1))
    elif kind == "heart_crown":
        _crown(fr, cx, 930, 230, 80, rgb(240, 180, 150), [rgb(255, 120, 150)] * 3)
        body(ctx, lambda c: heart(c, cx, 1010, 60), rgb(255, 90, 130), fr.px(1.5))
    elif kind == "royal":
        body(ctx, lambda c: smooth_closed(c, [(cx - 150, 940), (cx - 120, 1060), (cx, 1080), (cx + 120, 1060), (cx + 150, 940)], 0.5),
             rgb(190, 20, 50), fr.px(2))
        _crown(fr, cx, 920, 310, 120, GOLD, [rgb(220, 30, 60), rgb(40, 90, 220), rgb(40, 170, 90), rgb(40, 90, 220), rgb(220, 30, 60)], 5)
        paint(ctx, lambda c: poly(c, [(cx - 10, 1050), (cx + 10, 1050), (cx + 10, 1095), (cx - 10, 1095)]), GOLD)
    elif kind == "butterfly":
        line(ctx, lambda c: c.arc(cx, 760, 232, math.radians(25), math.radians(155)), GOLD, fr.px(10))
        for sg in (-1, 1):
            body(ctx, lambda c, sg=sg: smooth_closed(c, [(cx, 990), (cx + sg * 130, 1080), (cx + sg * 150, 990), (cx + sg * 60, 960)], 0.6),
                 rgb(150, 210, 255), fr.px(2))
            body(ctx, lambda c, sg=sg: smooth_closed(c, [(cx, 970), (cx + sg * 110, 930), (cx + sg * 80, 880), (cx + sg * 20, 930)], 0.6),
                 rgb(255, 170, 230), fr.px(2))
        body(ctx, lambda c: ellipse(c, cx, 970, 14, 50), rgb(120, 80, 60), fr.px(1.5))
    elif kind == "unicorn":
        line(ctx, lambda c: c.arc(cx, 760, 232, math.radians(25), math.radians(155)), pink, fr.px(16))
        body(ctx, lambda c: poly(c, [(cx - 40, 960), (cx + 40, 960), (cx, 1095)]), rgb(255, 235, 170), fr.px(2), outline=rgb(200, 160, 60))
        for y in (990, 1030, 1060):
            line(ctx, lambda c, y=y: (c.move_to(cx - 28 + (y - 960) * 0.25, y - 8), c.line_to(cx + 28 - (y - 960) * 0.25, y + 8)), rgb(210, 170, 80), fr.px(2))
        for i, xx in enumerate((-150, -100, 100, 150)):
            flowerh(fr, cx + xx, 960 + (20 if i in (1, 2) else 0), 30, [pink, lilac, rgb(150, 220, 255), pink][i])
    elif kind == "grand":
        _crown(fr, cx, 920, 330, 150, GOLD, [rgb(220, 30, 60), rgb(40, 90, 220), rgb(240, 240, 255), rgb(40, 90, 220), rgb(220, 30, 60)], 7)
        for i in range(5):
            gemh(fr, cx - 120 + i * 60, 985, 13, [rgb(40, 170, 90), rgb(220, 30, 60)][i % 2])
    elif kind == "galaxy":
        _crown(fr, cx, 930, 300, 120, rgb(60, 50, 140), [rgb(255, 240, 150)] * 5, 5)
        for x, y, r in ((cx - 90, 1000, 16), (cx, 1040, 24), (cx + 90, 1000, 16)):
            paint(ctx, lambda c, x=x, y=y, r=r: star(c, x, y, r, r * 0.45), rgb(255, 235, 120))
    elif kind == "peacock":
        x = cx + 120
        for i in range(5):
            a = math.radians(60 + i * 15)
            tx, ty = x + math.cos(a) * 170, 930 + math.sin(a) * 170
            line(ctx, lambda c, tx=tx, ty=ty: (c.move_to(x, 930), c.line_to(tx, ty)), rgb(60, 120, 90), fr.px(3))
            body(ctx, lambda c, tx=tx, ty=ty: ellipse(c, tx, ty, 24, 34), rgb(40, 170, 140), fr.px(1.2))
            paint(ctx, lambda c, tx=tx, ty=ty: ellipse(c, tx, ty, 12, 17), rgb(30, 60, 150))
            paint(ctx, lambda c, tx=tx, ty=ty: circle(c, tx, ty, 6), rgb(240, 200, 60))
        gemh(fr, x, 930, 22, rgb(40, 150, 200))


# ------------------------------------------------------------------ earrings (420 x 160 hu, centred (482.7, 518.6))

EAR_C = (173.5 * A, 594 * A - 1134.1235)
EARRINGS = {1: "pearl", 2: "hoop", 3: "star", 4: "heart", 5: "chandelier", 6: "tassel", 7: "moon", 8: "flower",
            9: "teardrop", 10: "ruby", 11: "cascade", 12: "feathers"}


def earring_frame():
    return hu_box(EAR_C[0], EAR_C[1], 420, 160)


def draw_earrings(fr, n):
    ctx = fr.ctx
    kind = EARRINGS[n]
    for side, (lx, ly) in enumerate(FG.LOBES):
        lx += 0.7
        ly -= 0.4
        sg = -1 if side == 0 else 1
        paint(ctx, lambda c: circle(c, lx, ly, 5), GOLD)
        line(ctx, lambda c: circle(c, lx, ly, 5), darker(GOLD, 0.4), fr.px(1))
        if kind == "pearl":
            line(ctx, lambda c: (c.move_to(lx, ly), c.line_to(lx, ly - 26)), GOLD, fr.px(2))
            pearlh(fr, lx, ly - 40, 15)
        elif kind == "hoop":
            line(ctx, lambda c: circle(c, lx, ly - 34, 32), darker(GOLD, 0.35), fr.px(8))
            line(ctx, lambda c: circle(c, lx, ly - 34, 32), GOLD, fr.px(5))
        elif kind == "star":
            body(ctx, lambda c: star(c, lx, ly - 6, 18, 8), GOLD, fr.px(1.2))
        elif kind == "heart":
            line(ctx, lambda c: (c.move_to(lx, ly), c.line_to(lx, ly - 30)), GOLD, fr.px(2))
            body(ctx, lambda c: heart(c, lx, ly - 48, 36), rgb(255, 90, 140), fr.px(1.2))
        elif kind in ("chandelier", "cascade"):
            col = rgb(210, 240, 255)
            for i, (dx, dy) in enumerate([(0, -24), (-14, -44), (14, -44), (0, -66), (-20, -70), (20, -70), (0, -94)][:7 if kind == "cascade" else 4]):
                line(ctx, lambda c, dx=dx, dy=dy: (c.move_to(lx, ly), c.line_to(lx + dx, ly + dy)), SILVER, fr.px(1.5))
                gemh(fr, lx + dx, ly + dy, 9, col)
        elif kind == "tassel":
            body(ctx, lambda c: circle(c, lx, ly - 16, 9), GOLD, fr.px(1))
            for dx in range(-12, 13, 4):
                line(ctx, lambda c, dx=dx: (c.move_to(lx, ly - 22), c.line_to(lx + dx, ly - 90)), rgb(255, 120, 170), fr.px(3))
        elif kind == "moon":
            line(ctx, lambda c: (c.move_to(lx, ly), c.line_to(lx, ly - 20)), GOLD, fr.px(2))
            body(ctx, lambda c: (c.arc(lx, ly - 44, 22, 0, 2 * math.pi), c.new_sub_path(), c.arc_negative(lx + sg * 10, ly - 38, 18, 2 * math.pi, 0)),
                 rgb(255, 230, 120), fr.px(1.2))
            body(ctx, lambda c: star(c, lx - sg * 4, ly - 80, 12, 5), rgb(255, 250, 200), fr.px(1.0))
        elif kind == "flower":
            flowerh(fr, lx, ly - 4, 22, rgb(255, 160, 200))
        elif kind == "teardrop":
            line(ctx, lambda c: (c.move_to(lx, ly), c.line_to(lx, ly - 22)), SILVER, fr.px(2))
            body(ctx, lambda c: smooth_closed(c, [(lx, ly - 22), (lx + 14, ly - 56), (lx, ly - 72), (lx - 14, ly - 56)], 0.7),
                 rgb(80, 150, 240), fr.px(1.5))
            paint(ctx, lambda c: circle(c, lx - 4, ly - 52, 4), (1, 1, 1, 0.9))
        elif kind == "ruby":
            for i in range(3):
                line(ctx, lambda c, i=i: (c.move_to(lx, ly - i * 28), c.line_to(lx, ly - i * 28 - 14)), GOLD, fr.px(2))
                gemh(fr, lx, ly - 24 - i * 28, 11 - i * 1.5, rgb(220, 30, 60))
        elif kind == "feathers":
            for i, cc in enumerate([rgb(255, 120, 140), rgb(255, 210, 90), rgb(120, 210, 150), rgb(120, 170, 255)]):
                a = math.radians(-90 + (i - 1.5) * 14)
                tx, ty = lx + math.cos(a) * 90, ly + math.sin(a) * 90
                body(ctx, lambda c, tx=tx, ty=ty: smooth_closed(c, [(lx, ly - 8), (tx + 9, (ly + ty) / 2), (tx, ty), (tx - 9, (ly + ty) / 2)], 0.6),
                     cc, fr.px(1.0))


# ------------------------------------------------------------------ necklaces (240 x 280 hu, top-right (603.8, 499.1))

NECK_TR = (603.8, 499.1)
NECKLACES = {1: "pearls", 2: "locket", 3: "choker", 4: "star", 5: "daisy", 6: "crystal", 7: "beads", 8: "butterfly",
             9: "sapphire", 10: "emerald", 11: "diamonds", 12: "rainbow"}


def necklace_frame():
    return hu_box_topright(NECK_TR[0], NECK_TR[1], 240, 280)


def chain_pts(depth=70, y_top=412, half=52, n=17):
    cx = 484.1
    return [(cx + half * math.cos(math.pi + math.pi * i / (n - 1)), y_top + depth * math.sin(math.pi + math.pi * i / (n - 1)))
            for i in range(n)]


def draw_necklace(fr, n):
    ctx = fr.ctx
    kind = NECKLACES[n]
    cx = 484.1
    if kind == "choker":
        pts = chain_pts(20, 412, 50)
        line(ctx, lambda c: smooth_open(c, pts), rgb(230, 100, 150), fr.px(12))
        bowh(fr, cx, 392, 40, rgb(255, 130, 180))
        return
    pts = chain_pts(60 if kind not in ("beads", "rainbow") else 50, 412, 54)
    if kind in ("pearls", "beads", "diamonds", "rainbow", "daisy"):
        cols = [PEARL]
        if kind == "beads":
            cols = [rgb(255, 140, 180), rgb(255, 220, 120), rgb(140, 210, 255)]
        if kind == "rainbow":
            cols = [rgb(255, 90, 110), rgb(255, 170, 60), rgb(255, 230, 80), rgb(90, 200, 110), rgb(80, 150, 240), rgb(160, 100, 220)]
        for i, (x, y) in enumerate(pts):
            if kind == "pearls":
                pearlh(fr, x, y, 7)
            elif kind == "daisy":
                flowerh(fr, x, y, 11, (1, 1, 1), centre=rgb(255, 210, 60)) if i % 2 == 0 else None
            elif kind == "diamonds":
                gemh(fr, x, y, 7, rgb(235, 245, 255))
            else:
                gemh(fr, x, y, 7, cols[i % len(cols)])
        if kind == "beads":
            pts2 = chain_pts(80, 412, 58)
            for i, (x, y) in enumerate(pts2):
                gemh(fr, x, y, 6, cols[(i + 1) % 3])
        if kind == "rainbow":
            for i, cc in enumerate(cols):
                gemh(fr, cx - 50 + i * 20, 330 - abs(i - 2.5) * 6, 11, cc)
        if kind == "diamonds":
            for i in range(5):
                gemh(fr, cx - 40 + i * 20, 336 - abs(i - 2) * 8, 10, rgb(235, 245, 255))
        return
    line(ctx, lambda c: smooth_open(c, pts), darker(GOLD, 0.2), fr.px(3))
    line(ctx, lambda c: smooth_open(c, pts), GOLD, fr.px(1.6))
    py = 338
    if kind == "locket":
        body(ctx, lambda c: heart(c, cx, py - 10, 44), GOLD, fr.px(1.6))
    elif kind == "star":
        body(ctx, lambda c: star(c, cx, py - 8, 24, 10), rgb(255, 225, 90), fr.px(1.4))
    elif kind == "crystal":
        body(ctx, lambda c: smooth_closed(c, [(cx, py + 10), (cx + 16, py - 20), (cx, py - 44), (cx - 16, py - 20)], 0.7),
             rgb(200, 235, 255), fr.px(1.4))
    elif kind == "butterfly":
        for sg in (-1, 1):
            body(ctx, lambda c, sg=sg: ellipse(c, cx + sg * 14, py - 4, 14, 16), rgb(255, 150, 210), fr.px(1.2))
            body(ctx, lambda c, sg=sg: ellipse(c, cx + sg * 11, py - 26, 9, 10), rgb(180, 140, 250), fr.px(1.2))
    elif kind == "sapphire":
        for i in range(7):
            gemh(fr, cx - 48 + i * 16, 360 - abs(i - 3) * 6, 7, rgb(40, 80, 200))
        gemh(fr, cx, 330, 16, rgb(40, 80, 200))
    elif kind == "emerald":
        body(ctx, lambda c: smooth_closed(c, [(cx, py + 10), (cx + 18, py - 18), (cx, py - 48), (cx - 18, py - 18)], 0.7),
             rgb(40, 180, 100), fr.px(1.4))


# ------------------------------------------------------------------ hand and arm accessories (fu boxes)

DIAMOND_BOX = {
    1: ((17, 355), (120, 200)), 2: ((17, 355), (120, 200)), 3: ((19, 345), (120, 200)), 4: ((17, 355), (120, 200)),
    5: ((336, 355), (120, 200)), 6: ((336, 355), (120, 200)), 7: ((336, 355), (120, 200)),
    8: ((170.5, 442), (360, 260)), 9: ((170.5, 442), (360, 260)), 10: ((172, 450), (360, 260)),
    11: ((170, 436.7), (360, 260)), 12: ((171, 442.5), (360, 260)), 13: ((169, 440), (360, 260)),
    14: ((169, 439.5), (360, 260)), 15: ((170, 442), (360, 260)), 16: ((107, 394), (180, 260)),
    17: ((162, 401), (360, 160)),
}
GLOVES = {8: rgb(252, 250, 250), 9: rgb(255, 180, 205), 10: rgb(40, 35, 50), 11: rgb(205, 180, 250),
          12: GOLD, 13: rgb(120, 170, 250), 14: rgb(235, 240, 255), 15: None}


def diamond_frame(n):
    (cx, cy), (w, h) = DIAMOND_BOX[n]
    return fu_box(cx, cy, w, h)


def _glove(fr, n):
    ctx = fr.ctx
    col = GLOVES[n]
    for arm, side in ((FG.ARM_L, 0), (FG.ARM_R, 1)):
        seg = arm[1:]
        widths = [w + 1.8 for w in FG.ARM_W[1:]]
        pts = FG.limb(seg, widths)
        if col is None:
            g = cairo.LinearGradient(*H(0, 500), *H(0, 340))
            for i, cc in enumerate([rgb(255, 120, 140), rgb(255, 200, 90), rgb(130, 220, 140), rgb(120, 170, 255), rgb(190, 130, 240)]):
                g.add_color_stop_rgb(i / 4.0, *cc)
            src = g
        else:
            src = None
        path = lambda c, pts=pts: smooth_closed(c, pts, 0.6)
        hand = lambda c, side=side: FG.hand_path(c, side)
        for p in (path, hand):
            if src is not None:
                paint(ctx, p, src)
                line(ctx, p, rgb(150, 110, 170), fr.px(1.4))
            else:
                alpha = 0.7 if n == 11 else 1.0
                body(ctx, p, col, fr.px(1.4), outline=darker(col, 0.3) if n != 10 else rgb(110, 100, 130), a=alpha)
        tx, ty = H(*seg[0])
        if n == 9:
            for k in range(6):
                line(ctx, lambda c, k=k: c.arc(tx - 20 + k * 8, ty, 5, math.pi, 2 * math.pi), (1, 1, 1), fr.px(1.2))
        if n == 13:
            wx, wy = H(*arm[-1])
            bowh(fr, wx, wy + 12, 46, rgb(255, 255, 255))
        if n == 14:
            r = rng(side + 14)
            for _ in range(18):
                t = r.random()
                i = min(len(seg) - 2, int(t * (len(seg) - 1)))
                f = t * (len(seg) - 1) - i
                x = seg[i][0] + (seg[i + 1][0] - seg[i][0]) * f
                y = seg[i][1] + (seg[i + 1][1] - seg[i][1]) * f
                paint(ctx, lambda c, x=x, y=y: sparkle(c, *H(x + r.uniform(-4, 4), y), 3.5 * A), (1, 1, 1))
                paint(ctx, lambda c, x=x, y=y: circle(c, *H(x, y), 1.5 * A), rgb(160, 200, 255))
        if n == 12:
            hx, hy = H(17, 355) if side == 0 else H(323, 355)
            paint(ctx, lambda c: ellipse(c, hx, hy + 6, 8 * A, 6 * A), FG.SKIN[1] + (0.0,))
        # cuff
        line(ctx, lambda c, pts=pts: smooth_open(c, [pts[0], pts[-1]]), darker(col or rgb(200, 150, 220), 0.2), fr.px(2.5))


def draw_diamond(fr, n, part="main"):
    ctx = fr.ctx
    if part == "bottom":
        # the rear end of the boa hanging behind the right arm
        pts = [(250, 540), (275, 470), (285, 400), (275, 330)]
        _boa(fr, pts, 0.8)
        return
    if 8 <= n <= 15:
        _glove(fr, n)
        return
    if n == 16:
        _boa(fr, [(172, 520), (130, 510), (100, 470), (80, 420), (70, 360), (80, 290)], 1.0)
        return
    if n == 17:
        for (wx, wy), sg in ((H(28, 374), -1), (H(325, 374), 1)):
            for i in range(9):
                a = 2 * math.pi * i / 9
                pearlh(fr, wx + math.cos(a) * 22, wy + math.sin(a) * 12, 7)
            for k in (-1, 1):
                body(ctx, lambda c, k=k: smooth_closed(c, [(wx, wy), (wx + k * 40, wy - 90), (wx + k * 28, wy - 160), (wx + k * 10, wy - 80)], 0.6),
                     rgb(255, 160, 200), fr.px(1.2))
        return
    hx, hy = H(*DIAMOND_BOX[n][0])
    if n == 1:      # star wand
        line(ctx, lambda c: (c.move_to(hx + 12, hy - 120), c.line_to(hx - 6, hy + 150)), darker(GOLD, 0.3), fr.px(5))
        line(ctx, lambda c: (c.move_to(hx + 12, hy - 120), c.line_to(hx - 6, hy + 150)), rgb(255, 245, 250), fr.px(3))
        body(ctx, lambda c: star(c, hx - 8, hy + 185, 68, 30, rot=90), GOLD, fr.px(2))
        paint(ctx, lambda c: circle(c, hx - 8, hy + 185, 16), rgb(255, 150, 200))
        for dx, dy in ((-60, 150), (40, 210), (50, 130)):
            paint(ctx, lambda c, dx=dx, dy=dy: sparkle(c, hx + dx, hy + dy, 14), (1, 1, 1))
    elif n == 2:    # lace fan
        for i in range(9):
            a = math.radians(50 + i * 10)
            line(ctx, lambda c, a=a: (c.move_to(hx, hy), c.line_to(hx + math.cos(a) * 150, hy + math.sin(a) * 150)), rgb(200, 170, 200), fr.px(1.5))
        body(ctx, lambda c: (c.move_to(hx, hy), c.arc(hx, hy, 150, math.radians(50), math.radians(130)), c.close_path()),
             rgb(255, 235, 245), fr.px(2), a=0.9)
        for i in range(9):
            a = math.radians(50 + i * 10)
            line(ctx, lambda c, a=a: (c.move_to(hx + math.cos(a) * 40, hy + math.sin(a) * 40), c.line_to(hx + math.cos(a) * 148, hy + math.sin(a) * 148)),
                 rgb(230, 170, 200), fr.px(1.2))
        line(ctx, lambda c: c.arc(hx, hy, 120, math.radians(50), math.radians(130)), rgb(230, 150, 190), fr.px(2))
    elif n == 3:    # rose bouquet
        line(ctx, lambda c: (c.move_to(hx, hy + 20), c.line_to(hx + 10, hy - 150)), rgb(80, 150, 70), fr.px(8))
        body(ctx, lambda c: poly(c, [(hx - 40, hy + 40), (hx + 50, hy + 40), (hx + 15, hy - 60), (hx - 5, hy - 60)]), rgb(255, 240, 245), fr.px(1.6))
        for dx, dy, cc in ((-30, 80, rgb(230, 40, 70)), (20, 90, rgb(255, 120, 150)), (-5, 120, rgb(230, 40, 70)),
                           (35, 130, rgb(255, 180, 200)), (-40, 125, rgb(255, 120, 150))):
            roseh(fr, hx + dx, hy + dy, 26, cc)
        bowh(fr, hx + 5, hy + 20, 50, rgb(255, 150, 190))
    elif n == 4:    # pearl handbag
        for i in range(13):
            a = math.pi * i / 12
            pearlh(fr, hx + math.cos(a) * 44, hy + 20 + math.sin(a) * 46, 6)
        body(ctx, lambda c: smooth_closed(c, [(hx - 60, hy - 10), (hx + 60, hy - 10), (hx + 50, hy - 100), (hx - 50, hy - 100)], 0.3),
             rgb(255, 190, 215), fr.px(2))
        gemh(fr, hx, hy - 30, 10, GOLD)
    elif n == 5:    # parasol
        line(ctx, lambda c: (c.move_to(hx, hy - 60), c.line_to(hx, hy + 220)), rgb(200, 160, 120), fr.px(4))
        body(ctx, lambda c: smooth_closed(c, [(hx - 150, hy + 150), (hx - 80, hy + 240), (hx, hy + 265), (hx + 80, hy + 240), (hx + 150, hy + 150)], 0.4),
             rgb(255, 190, 215), fr.px(2))
        # Six scallops along the canopy's rim, from its left tip to its right tip.
        for i in range(6):
            x = hx - 150 + i * 50
            line(ctx, lambda c, x=x: c.arc(x + 25, hy + 150, 25, math.pi, 2 * math.pi), (1, 1, 1), fr.px(4))
        line(ctx, lambda c: c.arc(hx, hy - 60, 18, math.pi, 2 * math.pi), rgb(200, 160, 120), fr.px(4))
    elif n == 6:    # clutch
        body(ctx, lambda c: smooth_closed(c, [(hx - 70, hy + 30), (hx + 70, hy + 30), (hx + 60, hy - 40), (hx - 60, hy - 40)], 0.3),
             rgb(160, 110, 220), fr.px(2))
        body(ctx, lambda c: poly(c, [(hx - 70, hy + 30), (hx + 70, hy + 30), (hx, hy - 10)]), rgb(190, 150, 240), fr.px(1.5))
        gemh(fr, hx, hy - 6, 9, GOLD)
    elif n == 7:    # hand mirror
        line(ctx, lambda c: (c.move_to(hx, hy - 80), c.line_to(hx, hy + 60)), GOLD, fr.px(7))
        body(ctx, lambda c: ellipse(c, hx, hy + 140, 70, 86), GOLD, fr.px(2))
        paint(ctx, lambda c: ellipse(c, hx, hy + 140, 56, 70), cairo_radial(hx - 20, hy + 170, 90, [(0, (0.95, 0.98, 1)), (1, (0.65, 0.78, 0.9))]))
        line(ctx, lambda c: (c.move_to(hx - 30, hy + 160), c.line_to(hx - 10, hy + 190)), (1, 1, 1), fr.px(3))


def _boa(fr, pts_fu, scale):
    ctx = fr.ctx
    r = rng(int(pts_fu[0][0]))
    pts = [H(*p) for p in pts_fu]
    for i in range(len(pts) - 1):
        for k in range(8):
            t = k / 8.0
            x = pts[i][0] + (pts[i + 1][0] - pts[i][0]) * t
            y = pts[i][1] + (pts[i + 1][1] - pts[i][1]) * t
            for _ in range(3):
                dx, dy = r.uniform(-20, 20), r.uniform(-20, 20)
                paint(ctx, lambda c, x=x, y=y, dx=dx, dy=dy: ellipse(c, x + dx, y + dy, 26 * scale, 18 * scale),
                      (rgb(255, 150, 200) if r.random() < 0.6 else rgb(255, 190, 225)) + (0.9,))


# ------------------------------------------------------------------ hair flowers (120 x 120 plain, centred)

FLOWERS = ["rose", "daisy", "redrose", "sunflower", "lilac", "forget", "blossom", "tulip", "peony", "crystal", "lily", "butterfly"]


def draw_flower(n):
    fr = Frame(120, 120, 1.0, -60, 60)
    ctx = fr.ctx
    kind = FLOWERS[n]
    if kind in ("rose", "redrose", "peony", "crystal"):
        col = {"rose": rgb(255, 150, 190), "redrose": rgb(220, 30, 60), "peony": rgb(255, 120, 170), "crystal": rgb(200, 230, 255)}[kind]
        for sg in (-1, 1):
            body(ctx, lambda c, sg=sg: ellipse(c, sg * 34, -28, 22, 11), rgb(100, 180, 90), 1.2)
        if kind == "peony":
            for i in range(8):
                a = i * math.pi / 4
                body(ctx, lambda c, a=a: ellipse(c, math.cos(a) * 26, math.sin(a) * 26, 22, 22), lighter(col, 0.2), 1.2)
        roseh(fr, 0, 0, 38, col)
        if kind == "crystal":
            for x, y in ((-20, 24), (22, -10), (8, 30)):
                paint(ctx, lambda c, x=x, y=y: sparkle(c, x, y, 10), (1, 1, 1))
    elif kind == "daisy":
        flowerh(fr, 0, 0, 52, (1, 1, 1), centre=rgb(255, 205, 50), n=12)
    elif kind == "sunflower":
        flowerh(fr, 0, 0, 54, rgb(255, 210, 40), centre=rgb(130, 80, 40), n=14)
    elif kind == "lilac":
        for x, y in ((-18, 18), (14, 20), (-2, 0), (-22, -14), (18, -12), (0, -28), (0, 34)):
            flowerh(fr, x, y, 20, rgb(200, 160, 240), centre=(1, 1, 1), n=4)
    elif kind == "forget":
        for x, y in ((-22, 12), (20, 16), (0, -18), (4, 30)):
            flowerh(fr, x, y, 24, rgb(120, 170, 250), centre=rgb(255, 230, 120))
    elif kind == "blossom":
        flowerh(fr, 0, 0, 50, rgb(255, 200, 220), centre=rgb(255, 130, 170))
    elif kind == "tulip":
        line(ctx, lambda c: (c.move_to(0, -10), c.line_to(0, -52)), rgb(90, 170, 80), 5)
        body(ctx, lambda c: ellipse(c, 16, -36, 14, 7), rgb(100, 180, 90), 1.2)
        body(ctx, lambda c: smooth_closed(c, [(-30, 40), (-14, 22), (0, 44), (14, 22), (30, 40), (24, -4), (0, -14), (-24, -4)], 0.4),
             rgb(255, 90, 120), 1.6)
    elif kind == "lily":
        for i in range(6):
            a = math.pi / 2 + i * math.pi / 3
            body(ctx, lambda c, a=a: smooth_closed(c, [(0, 0), (math.cos(a - 0.35) * 30, math.sin(a - 0.35) * 30),
                                                       (math.cos(a) * 56, math.sin(a) * 56), (math.cos(a + 0.35) * 30, math.sin(a + 0.35) * 30)], 0.6),
                 rgb(255, 215, 80), 1.4)
        for i in range(5):
            a = i * 2 * math.pi / 5
            paint(ctx, lambda c, a=a: circle(c, math.cos(a) * 12, math.sin(a) * 12, 3.5), rgb(200, 110, 40))
    else:  # butterfly clip
        for sg in (-1, 1):
            body(ctx, lambda c, sg=sg: smooth_closed(c, [(0, 4), (sg * 48, 46), (sg * 56, 6), (sg * 30, -6)], 0.6), rgb(255, 150, 220), 1.6)
            body(ctx, lambda c, sg=sg: smooth_closed(c, [(0, -2), (sg * 40, -20), (sg * 30, -48), (sg * 8, -20)], 0.6), rgb(180, 150, 255), 1.6)
            paint(ctx, lambda c, sg=sg: circle(c, sg * 30, 22, 7), (1, 1, 1, 0.8))
        body(ctx, lambda c: ellipse(c, 0, 0, 6, 34), rgb(255, 210, 80), 1.4)
    return fr.cv
