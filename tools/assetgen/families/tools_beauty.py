"""Strip tools of makeup, hair-do, nails and wing design.

The shaped brushes of makeup show their shape on a small card (the masks the
brush paints through), so each of the five looks different at a glance."""
import math

from .. import art_tools as T
from .. import art_makeup as M
from ..art_base import rgb, paint, line, body, gloss, darker, lighter, smooth_closed, smooth_open, poly, rng
from ..style import Canvas, rrect, circle, ellipse, heart, star, sparkle, radial

LILAC = rgb(170, 120, 220)


def mask_image(layer, fn, shape):
    fr = M.frame(layer)
    fn(fr, shape)
    return fr.cv.image()


def shaped_tool(layer, fn, shape, kind):
    cv = Canvas(84, 100)
    T.card_shape(cv, 6, 30, 72, 60, mask_image(layer, fn, shape), LILAC)
    if kind == "es":
        T.brush(cv, 16, 14, 76, 40, 12, rgb(255, 170, 200), rgb(235, 225, 240), tip_len=14)
    elif kind == "el":
        T.brush(cv, 14, 12, 78, 34, 10, rgb(120, 80, 200), rgb(50, 40, 60), tip_len=20)
    elif kind == "eb":
        ctx = cv.ctx
        ctx.save()
        ctx.translate(12, 14)
        ctx.rotate(math.atan2(24, 64))
        body(ctx, lambda c: poly(c, [(0, 0), (14, -5), (14, 5)]), rgb(240, 210, 170), 1.4)
        paint(ctx, lambda c: poly(c, [(0, 0), (5, -2), (5, 2)]), rgb(90, 60, 45))
        body(ctx, lambda c: rrect(c, 14, -5, 56, 10, 2), rgb(150, 100, 70), 1.6)
        ctx.restore()
    else:
        T.brush(cv, 14, 12, 78, 36, 9, rgb(120, 200, 240), rgb(255, 120, 170), tip_len=14)
    return T.finish(cv)


def compact(col, pans, w=100, h=100, mirror=False):
    cv = Canvas(w, h)
    ctx = cv.ctx
    cx, cy = w / 2, h * 0.6
    if mirror:
        body(ctx, lambda c: ellipse(c, cx, h * 0.28, w * 0.36, h * 0.2), rgb(255, 205, 80), 2, outline=rgb(180, 130, 40))
        paint(ctx, lambda c: ellipse(c, cx, h * 0.28, w * 0.3, h * 0.15), radial(cx - 8, h * 0.22, w * 0.3, [(0, rgb(245, 250, 255)), (1, rgb(170, 200, 225))]))
    body(ctx, lambda c: ellipse(c, cx, cy + 6, w * 0.44, h * 0.3), col, 2.4)
    body(ctx, lambda c: ellipse(c, cx, cy, w * 0.44, h * 0.28), lighter(col, 0.2), 2.0)
    n = len(pans)
    for i, pc in enumerate(pans):
        if n == 1:
            x, y, r = cx, cy, w * 0.3
        else:
            cols = 3 if n > 4 else 2
            x = cx + (i % cols - (cols - 1) / 2.0) * w * 0.24
            y = cy + (i // cols - (math.ceil(n / float(cols)) - 1) / 2.0) * h * 0.22
            r = w * 0.1
        body(ctx, lambda c, x=x, y=y, r=r: circle(c, x, y, r), pc, 1.6)
        paint(ctx, lambda c, x=x, y=y, r=r: circle(c, x - r * 0.3, y - r * 0.3, r * 0.3), (1, 1, 1, 0.5))
    return T.finish(cv)


def sponge_dish():
    cv = Canvas(100, 100)
    ctx = cv.ctx
    body(ctx, lambda c: ellipse(c, 50, 74, 44, 16), (1, 1, 1), 2.2, outline=rgb(190, 180, 210))
    body(ctx, lambda c: ellipse(c, 50, 70, 34, 10), rgb(245, 240, 250), 1.4, outline=rgb(200, 190, 215))
    for x in (30, 50, 70):
        paint(ctx, lambda c, x=x: circle(c, x, 82, 2.5), rgb(255, 170, 200))
    return T.finish(cv)


def sponge():
    cv = Canvas(80, 60)
    ctx = cv.ctx
    p = lambda c: smooth_closed(c, [(8, 30), (20, 10), (52, 6), (74, 22), (70, 46), (40, 54), (12, 48)], 0.6)
    body(ctx, p, rgb(255, 200, 170), 2.2)
    r = rng(5)
    for _ in range(16):
        paint(ctx, lambda c, x=r.uniform(16, 66), y=r.uniform(14, 46): circle(c, x, y, 1.6), darker(rgb(255, 200, 170), 0.15))
    return T.finish(cv, blur=1.2)


def lens_case():
    cv = Canvas(100, 100)
    ctx = cv.ctx
    body(ctx, lambda c: rrect(c, 10, 40, 80, 30, 12), rgb(150, 210, 250), 2.2)
    for x in (30, 70):
        body(ctx, lambda c, x=x: circle(c, x, 50, 20), (1, 1, 1), 2, outline=rgb(100, 160, 210))
        paint(ctx, lambda c, x=x: circle(c, x, 50, 12), rgb(60, 140, 230))
        paint(ctx, lambda c, x=x: circle(c, x, 50, 5), rgb(20, 30, 60))
        paint(ctx, lambda c, x=x: circle(c, x - 4, 46, 2.5), (1, 1, 1))
    return T.finish(cv)


def blush_pot():
    cv = Canvas(100, 100)
    T.jar(cv, 20, 52, 60, 44, rgb(255, 200, 215), content=rgb(255, 130, 160))
    return T.finish(cv)


def big_brush():
    cv = Canvas(50, 130)
    T.brush(cv, 25, 4, 25, 126, 34, rgb(200, 150, 110), rgb(255, 200, 215), tip_len=42)
    return T.finish(cv, blur=1.2)


def lash_box():
    cv = Canvas(84, 100)
    ctx = cv.ctx
    body(ctx, lambda c: rrect(c, 8, 30, 68, 56, 8), rgb(255, 190, 215), 2.2)
    paint(ctx, lambda c: rrect(c, 14, 38, 56, 40, 6), (1, 1, 1))
    for cx in (28, 56):
        line(ctx, lambda c, cx=cx: c.arc(cx, 62, 12, math.pi * 1.05, math.pi * 1.95), rgb(30, 20, 30), 3)
        for i in range(6):
            a = math.pi * (1.1 + i * 0.16)
            line(ctx, lambda c, a=a, cx=cx: (c.move_to(cx + 12 * math.cos(a), 62 + 12 * math.sin(a)),
                                             c.line_to(cx + 19 * math.cos(a), 62 + 19 * math.sin(a))), rgb(30, 20, 30), 1.6)
    return T.finish(cv)


def brow_stencil():
    cv = Canvas(84, 100)
    ctx = cv.ctx
    body(ctx, lambda c: rrect(c, 6, 34, 72, 48, 10), rgb(200, 170, 240), 2.2)
    img = mask_image("eb", M.brow_mask, 0)
    T.card_shape(cv, 14, 42, 56, 32, img, rgb(120, 80, 60))
    return T.finish(cv)


def paint_palette():
    cv = Canvas(84, 100)
    ctx = cv.ctx
    p = lambda c: smooth_closed(c, [(8, 54), (24, 30), (60, 28), (78, 48), (70, 78), (40, 86), (14, 76)], 0.5)
    body(ctx, p, rgb(250, 235, 210), 2.2)
    paint(ctx, lambda c: circle(c, 56, 66, 7), (1, 1, 1, 0))
    for (x, y), col in zip([(26, 46), (42, 38), (58, 42), (26, 64), (44, 72)],
                           [rgb(255, 90, 100), rgb(255, 210, 60), rgb(90, 200, 120), rgb(80, 150, 240), rgb(200, 120, 230)]):
        body(ctx, lambda c, x=x, y=y: circle(c, x, y, 7), col, 1.2)
    T.brush(cv, 54, 58, 80, 96, 6, rgb(120, 200, 240), rgb(255, 120, 170), tip_len=10)
    return T.finish(cv)


def lipstick_holder():
    cv = Canvas(100, 100)
    ctx = cv.ctx
    body(ctx, lambda c: rrect(c, 22, 62, 56, 34, 8), rgb(255, 200, 225), 2.2)
    paint(ctx, lambda c: ellipse(c, 50, 64, 24, 5), darker(rgb(255, 200, 225), 0.25))
    return T.finish(cv)


def lipstick():
    cv = Canvas(40, 120)
    ctx = cv.ctx
    body(ctx, lambda c: poly(c, [(10, 30), (10, 12), (30, 4), (30, 30)]), rgb(230, 30, 70), 2)
    body(ctx, lambda c: rrect(c, 7, 28, 26, 26, 3), rgb(255, 205, 80), 1.8, outline=rgb(180, 130, 40))
    body(ctx, lambda c: rrect(c, 5, 52, 30, 64, 5), rgb(230, 70, 120), 2)
    gloss(ctx, lambda c: rrect(c, 5, 52, 30, 64, 5), 52, 80, 0.45)
    return T.finish(cv, blur=1.2)


def gloss_tray():
    cv = Canvas(100, 100)
    ctx = cv.ctx
    body(ctx, lambda c: rrect(c, 6, 60, 88, 30, 8), rgb(240, 200, 230), 2.2)
    for i, col in enumerate([rgb(230, 40, 70), rgb(255, 130, 150), rgb(200, 60, 130), rgb(255, 170, 120)]):
        x = 16 + i * 20
        body(ctx, lambda c, x=x: rrect(c, x, 26, 14, 40, 4), lighter(col, 0.15), 1.6, a=0.9)
        body(ctx, lambda c, x=x: rrect(c, x - 1, 16, 16, 14, 4), rgb(255, 205, 80), 1.4, outline=rgb(180, 130, 40))
        paint(ctx, lambda c, x=x, col=col: rrect(c, x + 3, 34, 8, 28, 3), col)
    return T.finish(cv)


# ------------------------------------------------------------------ hair-do

def head_back():
    cv = Canvas(100, 100)
    ctx = cv.ctx
    body(ctx, lambda c: smooth_closed(c, [(50, 8), (82, 24), (88, 60), (80, 96), (20, 96), (12, 60), (18, 24)], 0.5), rgb(225, 160, 80), 2.4)
    for x in (30, 42, 58, 70):
        line(ctx, lambda c, x=x: smooth_open(c, [(50, 14), (x, 50), (x + (x - 50) * 0.1, 94)]), darker(rgb(225, 160, 80), 0.3), 1.6)
    body(ctx, lambda c: ellipse(c, 50, 28, 8, 5), rgb(255, 150, 190), 1.2)
    return T.finish(cv)


def face_bangs():
    cv = Canvas(100, 100)
    ctx = cv.ctx
    hair = rgb(225, 160, 80)
    body(ctx, lambda c: smooth_closed(c, [(50, 6), (84, 22), (90, 70), (80, 96), (20, 96), (10, 70), (16, 22)], 0.5), hair, 2.2)
    body(ctx, lambda c: ellipse(c, 50, 60, 28, 34), rgb(255, 222, 204), 2, outline=rgb(220, 170, 150))
    body(ctx, lambda c: smooth_closed(c, [(20, 44), (26, 20), (50, 12), (76, 20), (80, 44), (66, 40), (56, 46), (44, 40), (32, 46)], 0.4), hair, 2)
    for x in (40, 60):
        paint(ctx, lambda c, x=x: circle(c, x, 62, 3.5), rgb(80, 50, 40))
    line(ctx, lambda c: c.arc(50, 72, 7, 0.4, math.pi - 0.4), rgb(220, 90, 110), 2)
    return T.finish(cv)


def dye_bowl():
    cv = Canvas(100, 100)
    ctx = cv.ctx
    T.brush(cv, 40, 40, 90, 6, 20, rgb(200, 150, 230), rgb(255, 255, 255), tip_len=18, flat=True)
    body(ctx, lambda c: (c.new_sub_path(), c.arc(50, 56, 40, 0, math.pi), c.close_path()), rgb(255, 170, 200), 2.4)
    body(ctx, lambda c: ellipse(c, 50, 56, 40, 8), rgb(170, 60, 140), 2)
    return T.finish(cv)


def cushion_tiara():
    cv = Canvas(100, 100)
    ctx = cv.ctx
    body(ctx, lambda c: smooth_closed(c, [(8, 70), (20, 56), (80, 56), (92, 70), (80, 92), (20, 92)], 0.5), rgb(170, 40, 90), 2.4)
    for x, y in ((10, 70), (90, 70), (20, 92), (80, 92)):
        paint(ctx, lambda c, x=x, y=y: circle(c, x, y, 4), rgb(255, 205, 80))
    from .. import style as S
    S.gold_tiara(cv, 50, 42, 64, 40)
    return T.finish(cv)


def flower_basket():
    cv = Canvas(100, 100)
    ctx = cv.ctx
    line(ctx, lambda c: c.arc(50, 50, 34, math.pi * 1.05, math.pi * 1.95), rgb(170, 120, 70), 5)
    for (x, y), col in zip([(28, 48), (50, 40), (72, 48), (38, 56), (62, 56)],
                           [rgb(255, 150, 190), rgb(255, 255, 255), rgb(220, 40, 70), rgb(255, 210, 60), rgb(200, 160, 240)]):
        for i in range(5):
            a = i * 2 * math.pi / 5
            body(ctx, lambda c, a=a, x=x, y=y: circle(c, x + math.cos(a) * 6, y + math.sin(a) * 6, 5.5), col, 1)
        paint(ctx, lambda c, x=x, y=y: circle(c, x, y, 3.5), rgb(255, 215, 80))
    body(ctx, lambda c: poly(c, [(12, 58), (88, 58), (78, 94), (22, 94)]), rgb(215, 165, 100), 2.2)
    for y in (68, 80):
        line(ctx, lambda c, y=y: (c.move_to(16, y), c.line_to(84, y)), rgb(170, 120, 70), 1.4)
    return T.finish(cv)


# ------------------------------------------------------------------ nails

def nail_file():
    cv = Canvas(100, 100)
    ctx = cv.ctx
    ctx.save()
    ctx.translate(50, 50)
    ctx.rotate(-0.7)
    body(ctx, lambda c: rrect(c, -44, -9, 88, 18, 9), rgb(255, 170, 200), 2.2)
    for x in range(-36, 30, 6):
        paint(ctx, lambda c, x=x: circle(c, x, 0, 1.3), darker(rgb(255, 170, 200), 0.25))
    ctx.restore()
    for i, (x, y) in enumerate([(20, 76), (40, 86), (62, 84)]):
        body(ctx, lambda c, x=x, y=y: rrect(c, x - 7, y - 14, 14, 22, 7 if i != 1 else 2), rgb(255, 120, 160), 1.6)
    return T.finish(cv)


def polish_bottle(col=rgb(240, 60, 110)):
    cv = Canvas(100, 100)
    T.bottle(cv, 26, 8, 48, 86, col, neck_w=18, neck_h=34, cap_col=rgb(60, 50, 70), label=False, shape="box")
    return T.finish(cv)


def stamp_tray():
    cv = Canvas(100, 100)
    ctx = cv.ctx
    body(ctx, lambda c: rrect(c, 6, 44, 88, 48, 10), rgb(250, 240, 250), 2.2, outline=rgb(200, 170, 220))
    for i, col in enumerate([rgb(255, 120, 170), rgb(255, 210, 60), rgb(120, 170, 250), rgb(150, 220, 140)]):
        x = 20 + (i % 2) * 24 + (i // 2) * 36
        y = 58 + (i % 2) * 18
        for k in range(5):
            a = k * 2 * math.pi / 5
            paint(ctx, lambda c, a=a, x=x, y=y: circle(c, x + math.cos(a) * 5, y + math.sin(a) * 5, 4.5), col)
        paint(ctx, lambda c, x=x, y=y: circle(c, x, y, 2.5), (1, 1, 1))
    T.brush(cv, 64, 12, 94, 44, 6, rgb(255, 170, 200), rgb(240, 240, 245), tip_len=10)
    return T.finish(cv)


def fine_brush():
    """40 x 150; the bristle tip at the top centre."""
    cv = Canvas(40, 150)
    T.brush(cv, 20, 3, 20, 147, 12, rgb(255, 170, 200), rgb(255, 120, 170), tip_len=26)
    return T.finish(cv, blur=1.2)


def stamper():
    cv = Canvas(100, 100)
    ctx = cv.ctx
    body(ctx, lambda c: rrect(c, 40, 8, 20, 50, 8), rgb(200, 170, 240), 2.2)
    body(ctx, lambda c: ellipse(c, 50, 72, 34, 20), rgb(255, 200, 225), 2.2)
    for i in range(6):
        a = i * math.pi / 3
        paint(ctx, lambda c, a=a: circle(c, 50 + math.cos(a) * 16, 72 + math.sin(a) * 9, 4), rgb(230, 80, 140))
    paint(ctx, lambda c: star(c, 50, 72, 7, 3), rgb(255, 210, 60))
    return T.finish(cv)


def press_on():
    cv = Canvas(100, 100)
    ctx = cv.ctx
    body(ctx, lambda c: rrect(c, 8, 24, 84, 66, 10), rgb(240, 230, 250), 2, outline=rgb(190, 170, 220))
    for i in range(5):
        x = 18 + i * 16
        body(ctx, lambda c, x=x: rrect(c, x - 6, 40, 12, 30, 6), [rgb(255, 120, 180), rgb(180, 140, 255)][i % 2], 1.4)
        paint(ctx, lambda c, x=x: sparkle(c, x + 1, 48, 4), (1, 1, 1))
    paint(ctx, lambda c: sparkle(c, 80, 22, 10), rgb(255, 230, 120))
    return T.finish(cv)


def tattoo_pen():
    cv = Canvas(100, 100)
    ctx = cv.ctx
    ctx.save()
    ctx.translate(50, 50)
    ctx.rotate(0.75)
    body(ctx, lambda c: rrect(c, -9, -40, 18, 70, 8), rgb(170, 120, 230), 2.2)
    body(ctx, lambda c: poly(c, [(-7, 30), (7, 30), (0, 44)]), rgb(230, 230, 240), 1.6)
    r = rng(9)
    for _ in range(10):
        paint(ctx, lambda c, x=r.uniform(-6, 6), y=r.uniform(-36, 26): circle(c, x, y, 1.3), (1, 1, 1, 0.9))
    ctx.restore()
    for x, y in ((20, 20), (80, 76), (24, 78)):
        paint(ctx, lambda c, x=x, y=y: sparkle(c, x, y, 8), rgb(255, 220, 100))
    return T.finish(cv)


def sticker_sheet(gems=False):
    cv = Canvas(100, 100)
    ctx = cv.ctx
    body(ctx, lambda c: rrect(c, 12, 10, 76, 84, 8), (1, 1, 1), 2, outline=rgb(200, 180, 220))
    items = [(32, 32), (66, 32), (32, 70), (66, 70)]
    for i, (x, y) in enumerate(items):
        if gems:
            body(ctx, lambda c, x=x, y=y: poly(c, [(x, y - 12), (x + 11, y), (x, y + 12), (x - 11, y)]),
                 [rgb(120, 200, 255), rgb(255, 120, 180), rgb(180, 140, 255), rgb(255, 210, 80)][i], 1.4)
        elif i == 0:
            body(ctx, lambda c, x=x, y=y: heart(c, x, y, 22), rgb(255, 100, 150), 1.4)
        elif i == 1:
            body(ctx, lambda c, x=x, y=y: star(c, x, y, 12, 5), rgb(255, 210, 60), 1.4)
        elif i == 2:
            for k in range(5):
                a = k * 2 * math.pi / 5
                paint(ctx, lambda c, a=a, x=x, y=y: circle(c, x + math.cos(a) * 6, y + math.sin(a) * 6, 5), rgb(200, 160, 240))
        else:
            body(ctx, lambda c, x=x, y=y: circle(c, x, y, 10), rgb(120, 200, 255), 1.4)
    line(ctx, lambda c: (c.move_to(70, 94), c.line_to(88, 76)), rgb(200, 180, 220), 2)
    return T.finish(cv)


def ring_box():
    cv = Canvas(100, 100)
    ctx = cv.ctx
    body(ctx, lambda c: poly(c, [(14, 20), (86, 20), (80, 48), (20, 48)]), rgb(200, 40, 90), 2.2)
    paint(ctx, lambda c: poly(c, [(20, 24), (80, 24), (76, 44), (24, 44)]), rgb(255, 240, 245))
    body(ctx, lambda c: rrect(c, 10, 50, 80, 40, 8), rgb(220, 50, 100), 2.4)
    paint(ctx, lambda c: rrect(c, 20, 54, 60, 16, 6), rgb(150, 20, 60))
    line(ctx, lambda c: circle(c, 50, 50, 14), darker(T.GOLD, 0.3), 6)
    line(ctx, lambda c: circle(c, 50, 50, 14), T.GOLD, 3.5)
    body(ctx, lambda c: poly(c, [(50, 24), (60, 34), (50, 42), (40, 34)]), rgb(220, 240, 255), 1.6)
    return T.finish(cv)


def bracelet():
    cv = Canvas(100, 100)
    ctx = cv.ctx
    for i in range(16):
        a = i * 2 * math.pi / 16
        x, y = 50 + math.cos(a) * 32, 54 + math.sin(a) * 22
        line(ctx, lambda c, x=x, y=y: ellipse(c, x, y, 6, 4), darker(T.GOLD, 0.3), 3)
        line(ctx, lambda c, x=x, y=y: ellipse(c, x, y, 6, 4), T.GOLD, 1.6)
    body(ctx, lambda c: heart(c, 50, 82, 18), rgb(255, 100, 150), 1.4)
    return T.finish(cv)


# ------------------------------------------------------------------ wing design

def wings_icon():
    cv = Canvas(100, 100)
    ctx = cv.ctx
    for sg in (-1, 1):
        body(ctx, lambda c, sg=sg: smooth_closed(c, [(50, 48), (50 + sg * 40, 12), (50 + sg * 46, 44), (50 + sg * 10, 54)], 0.6),
             rgb(200, 180, 255), 2, a=0.95)
        body(ctx, lambda c, sg=sg: smooth_closed(c, [(50, 54), (50 + sg * 36, 60), (50 + sg * 28, 88), (50 + sg * 8, 66)], 0.6),
             rgb(255, 180, 230), 2, a=0.95)
        paint(ctx, lambda c, sg=sg: circle(c, 50 + sg * 30, 34, 5), (1, 1, 1, 0.7))
    body(ctx, lambda c: ellipse(c, 50, 56, 4, 18), rgb(150, 100, 200), 1.2)
    return T.finish(cv)


def pen_pot(handle, mark):
    cv = Canvas(100, 100)
    ctx = cv.ctx
    T.brush(cv, 70, 8, 44, 70, 10, handle, rgb(240, 235, 245), tip_len=16)
    if mark == "star":
        paint(ctx, lambda c: star(c, 44, 70, 8, 3.5), T.GOLD)
    body(ctx, lambda c: rrect(c, 14, 56, 52, 38, 10), rgb(200, 225, 255) if mark == "star" else rgb(255, 200, 225), 2.2)
    body(ctx, lambda c: ellipse(c, 40, 58, 26, 6), rgb(170, 150, 255) if mark == "star" else rgb(255, 130, 180), 1.6)
    if mark == "heart":
        paint(ctx, lambda c: heart(c, 40, 78, 16), rgb(255, 100, 150))
    else:
        paint(ctx, lambda c: star(c, 40, 78, 9, 4), T.GOLD)
    return T.finish(cv)


def build(pack):
    P_ = lambda base, cv: pack.png("image/%s.png" % base, cv)
    P_("tp_mu_sponge", sponge_dish())
    pack.png("image/tp_mu_sponge_zi.png", sponge())
    pack.png("image/tp_mu_sponge_sh.png", T.shadow_of(sponge()))
    P_("tp_mu_pupil", lens_case())
    P_("tp_mu_rougeBrush", blush_pot())
    pack.png("image/tp_mu_rougeBrush_zi.png", big_brush())
    P_("tp_mu_rouge", compact(rgb(255, 190, 210), [rgb(255, 130, 160)], mirror=True))
    for s in range(5):
        P_("tp_mu_esBrush%d" % s, shaped_tool("es", M.es_mask, s, "es"))
        P_("tp_mu_elBrush%d" % s, shaped_tool("el", M.lash_mask, s, "el"))
        P_("tp_mu_ebBrush%d" % s, shaped_tool("eb", M.brow_mask, s, "eb"))
        P_("tp_mu_picBrush%d" % s, shaped_tool("pic", M.pic_mask, s, "pic"))
    P_("tp_mu_es", compact(rgb(200, 170, 240), [rgb(255, 150, 200), rgb(150, 120, 220), rgb(240, 190, 90), rgb(120, 190, 240),
                                                rgb(120, 200, 130), rgb(110, 110, 130)], w=84, h=100))
    P_("tp_mu_el", lash_box())
    P_("tp_mu_eb", brow_stencil())
    P_("tp_mu_pic", paint_palette())
    P_("tp_mu_lipBrush", lipstick_holder())
    pack.png("image/tp_mu_lipBrush_zi.png", lipstick())
    P_("tp_mu_lip", gloss_tray())
    P_("tp_hr_back", head_back())
    P_("tp_hr_front", face_bangs())
    P_("tp_hr_brush", dye_bowl())
    P_("tp_hr_hat", cushion_tiara())
    P_("tp_hr_flower", flower_basket())
    P_("tp_nail_shape", nail_file())
    P_("tp_nail_polish", polish_bottle())
    P_("tp_nail_flower", stamp_tray())
    pack.png("image/tp_nail_flower_zi.png", fine_brush())
    pack.png("image/tp_nail_flower_sh.png", T.shadow_of(fine_brush()))
    P_("tp_nail_pattern", stamper())
    P_("tp_nail_magic", press_on())
    P_("tp_nail_tattoo", tattoo_pen())
    P_("tp_nail_applique", sticker_sheet())
    P_("tp_nail_ring", ring_box())
    P_("tp_nail_bct", bracelet())
    P_("tp_dn_wing", wings_icon())
    P_("tp_dn_pen1", pen_pot((1, 1, 1), "star"))
    P_("tp_dn_pen2", pen_pot(rgb(255, 150, 190), "heart"))
    P_("tp_dn_sticker", sticker_sheet(gems=True))
