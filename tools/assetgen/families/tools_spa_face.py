"""Strip tools of the spa and face care, with their drag parts and shadows.

Hot points (where the game works with a tool) are fixed by the activities and
drawn exactly: candle wicks, pump spouts, the shower face, the dryer nozzle,
the tube nozzles, the brush tips and the extractor loop."""
import math

from .. import art_tools as T
from ..art_base import rgb, paint, line, body, gloss, darker, lighter, smooth_closed, smooth_open, poly, rng
from ..style import Canvas, rrect, circle, ellipse, star


def candle(w, h, wick, col, glass=False):
    cv = Canvas(w, h)
    ctx = cv.ctx
    wx, wy = wick[0], h - wick[1]      # y down
    top = wy + 16
    if glass:
        body(ctx, lambda c: rrect(c, 8, top - 14, w - 16, h - top + 10, 14), rgb(225, 240, 250), 2, outline=rgb(150, 180, 200), a=0.55)
    cw = w * (0.5 if not glass else 0.52)
    b = lambda c: rrect(c, wx - cw / 2, top, cw, h - top - 6, 9)
    body(ctx, b, col, 2.4)
    body(ctx, lambda c: ellipse(c, wx, top + 3, cw / 2, 6), lighter(col, 0.35), 1.6)
    for dx, ln in ((-cw * 0.25, 22), (cw * 0.2, 14)):
        body(ctx, lambda c, dx=dx, ln=ln: rrect(c, wx + dx - 3.5, top, 7, ln, 3.5), lighter(col, 0.25), 0)
    gloss(ctx, b, top, top + 40, 0.35)
    line(ctx, lambda c: (c.move_to(wx, top + 2), c.line_to(wx, wy)), rgb(70, 50, 40), 2.6)
    if glass:
        paint(ctx, lambda c: rrect(c, 14, top - 6, 8, h - top - 16, 4), (1, 1, 1, 0.6))
        line(ctx, lambda c: rrect(c, 8, top - 14, w - 16, h - top + 10, 14), rgb(150, 180, 200), 2)
    return T.finish(cv)


def petal_basket():
    cv = Canvas(110, 100)
    ctx = cv.ctx
    line(ctx, lambda c: c.arc(55, 52, 38, math.pi * 1.05, math.pi * 1.95), rgb(170, 120, 70), 6)
    r = rng(3)
    for _ in range(16):
        x, y = r.uniform(20, 90), r.uniform(38, 56)
        body(ctx, lambda c, x=x, y=y: ellipse(c, x, y, 9, 6), [rgb(220, 30, 60), rgb(255, 110, 140), rgb(200, 20, 50)][r.randint(0, 2)], 1.2)
    b = lambda c: poly(c, [(8, 52), (102, 52), (90, 94), (20, 94)])
    body(ctx, b, rgb(215, 165, 100), 2.4)
    for y in (64, 76, 88):
        line(ctx, lambda c, y=y: (c.move_to(12, y), c.line_to(98, y)), rgb(170, 120, 70), 1.6)
    for x in range(20, 95, 12):
        line(ctx, lambda c, x=x: (c.move_to(x, 54), c.line_to(x + (55 - x) * 0.12, 92)), rgb(180, 130, 80), 1.2)
    return T.finish(cv)


def oil_bottle(col):
    cv = Canvas(80, 120)
    T.bottle(cv, 12, 6, 56, 108, col, neck_w=18, neck_h=30, cap_col=rgb(255, 215, 90))
    paint(cv.ctx, lambda c: ellipse(c, 40, 80, 22, 10), (1, 1, 1, 0.3))
    return T.finish(cv)


def pump_bottle(col):
    """Pump bottle 110 x 220; the spout ends at (93, 12) (from the top), the foam point."""
    cv = Canvas(110, 220)
    ctx = cv.ctx
    T.bottle(cv, 14, 46, 72, 170, col, neck_w=26, neck_h=34, cap_col=rgb(240, 240, 245), label=False)
    lb = lambda c: rrect(c, 24, 120, 52, 56, 8)
    paint(ctx, lb, (1, 1, 1, 0.9))
    for x, y in ((40, 138), (58, 150), (48, 162)):
        line(ctx, lambda c, x=x, y=y: circle(c, x, y, 6), darker(col, 0.25) if sum(col) < 2.8 else rgb(150, 200, 230), 1.6)
    body(ctx, lambda c: rrect(c, 44, 22, 12, 28, 3), rgb(235, 235, 242), 1.8, outline=rgb(150, 150, 170))
    body(ctx, lambda c: smooth_closed(c, [(40, 8), (90, 6), (96, 12), (90, 19), (44, 22), (38, 16)], 0.3), rgb(245, 245, 250), 1.8,
         outline=rgb(150, 150, 170))
    paint(ctx, lambda c: circle(c, 93, 12, 3), rgb(130, 130, 150))
    return T.finish(cv)


def shower():
    """Hand shower 120 x 600: its face points down with the spray point at (39, 67) from the top."""
    cv = Canvas(120, 600)
    ctx = cv.ctx
    # hose from the head's back down below the strip
    line(ctx, lambda c: smooth_open(c, [(62, 40), (96, 80), (86, 200), (70, 360), (80, 520), (70, 598)]), rgb(150, 155, 170), 13)
    line(ctx, lambda c: smooth_open(c, [(62, 40), (96, 80), (86, 200), (70, 360), (80, 520), (70, 598)]), rgb(210, 215, 228), 9)
    for y in range(100, 600, 16):
        line(ctx, lambda c, y=y: (c.move_to(72 + math.sin(y / 60.0) * 8, y), c.line_to(88 + math.sin(y / 60.0) * 8, y + 3)), rgb(170, 175, 190), 1.2)
    # head: a chrome bell above the face, the face an ellipse centred on (39, 67)
    hd = lambda c: smooth_closed(c, [(39 - 34, 62), (39 - 22, 22), (39, 12), (39 + 26, 20), (39 + 34, 62)], 0.5)
    body(ctx, hd, T.CHROME, 2.4, outline=rgb(120, 125, 140))
    body(ctx, lambda c: ellipse(c, 39, 64, 35, 9), rgb(235, 240, 248), 2.2, outline=rgb(120, 125, 140))
    for dx in (-20, -10, 0, 10, 20):
        paint(ctx, lambda c, dx=dx: circle(c, 39 + dx, 66, 2), rgb(100, 130, 170))
    gloss(ctx, hd, 12, 40, 0.6)
    return T.finish(cv)


def conditioner():
    """Tube 100 x 200 with a comb applicator whose teeth end at (88, 18) from the top."""
    cv = Canvas(100, 200)
    ctx = cv.ctx
    # the whole tube, crimped end included, stays inside the picture
    ctx.save()
    ctx.translate(52, 112)
    ctx.rotate(0.3)
    ctx.translate(-52, -112)
    T.tube(cv, 30, 52, 46, 124, rgb(200, 160, 240), rgb(255, 255, 255), cap_bottom=False)
    ctx.restore()
    # applicator comb at the top right, on a short neck out of the cap
    body(ctx, lambda c: poly(c, [(54, 62), (58, 44), (66, 46), (66, 62)]), rgb(255, 255, 255), 1.8, outline=rgb(160, 140, 190))
    body(ctx, lambda c: poly(c, [(56, 40), (96, 14), (98, 22), (62, 50)]), rgb(255, 255, 255), 2, outline=rgb(160, 140, 190))
    for i in range(6):
        x, y = 62 + i * 6, 36 - i * 4
        line(ctx, lambda c, x=x, y=y: (c.move_to(x, y), c.line_to(x - 5, y - 8)), rgb(160, 140, 190), 2)
    paint(ctx, lambda c: circle(c, 88, 18, 4), rgb(250, 245, 255))
    return T.finish(cv)


def dryer():
    """Pink hair dryer 200 x 560 on a long handle; the nozzle points left to (23, 61) from the top."""
    cv = Canvas(200, 560)
    ctx = cv.ctx
    # cord and handle
    line(ctx, lambda c: smooth_open(c, [(126, 420), (140, 480), (120, 520), (132, 558)]), rgb(120, 110, 130), 5)
    hd = lambda c: rrect(c, 102, 90, 44, 340, 20)
    body(ctx, hd, rgb(255, 150, 190), 2.6)
    for y in (120, 140, 160):
        line(ctx, lambda c, y=y: (c.move_to(112, y), c.line_to(136, y)), darker(rgb(255, 150, 190), 0.25), 2)
    body(ctx, lambda c: rrect(c, 110, 230, 28, 44, 8), rgb(255, 255, 255), 1.8)
    # body and nozzle
    bd = lambda c: smooth_closed(c, [(60, 40), (150, 14), (190, 40), (192, 86), (150, 110), (60, 84)], 0.45)
    body(ctx, bd, rgb(255, 160, 200), 2.8)
    body(ctx, lambda c: poly(c, [(64, 40), (20, 48), (20, 74), (64, 84)]), rgb(255, 190, 215), 2.4)
    body(ctx, lambda c: ellipse(c, 22, 61, 6, 15), rgb(240, 120, 160), 2)
    body(ctx, lambda c: circle(c, 162, 62, 22), rgb(255, 255, 255), 2)
    for a in range(0, 360, 45):
        line(ctx, lambda c, a=a: (c.move_to(162, 62), c.line_to(162 + 16 * math.cos(math.radians(a)), 62 + 16 * math.sin(math.radians(a)))),
             rgb(240, 140, 180), 2)
    gloss(ctx, bd, 14, 50, 0.55)
    return T.finish(cv)


def curling_wand():
    cv = Canvas(110, 140)
    ctx = cv.ctx
    ctx.save()
    ctx.translate(55, 70)
    ctx.rotate(-0.6)
    body(ctx, lambda c: rrect(c, -12, 10, 24, 56, 10), rgb(200, 160, 240), 2.2)
    body(ctx, lambda c: rrect(c, -8, -62, 16, 74, 8), T.CHROME, 2.2, outline=rgb(120, 125, 140))
    line(ctx, lambda c: smooth_open(c, [(-10, 4), (12, -8), (-10, -24), (12, -38), (-10, -52)]), rgb(255, 150, 190), 4)
    body(ctx, lambda c: rrect(c, -14, 6, 28, 8, 3), rgb(255, 205, 80), 1.6)
    ctx.restore()
    return T.finish(cv)


def cleanser(col):
    """Tube 90 x 200 standing on its cap; the nozzle is 40 above the bottom edge."""
    cv = Canvas(90, 200)
    ctx = cv.ctx
    T.tube(cv, 12, 6, 66, 182, col, rgb(255, 255, 255), cap_bottom=True)
    paint(ctx, lambda c: rrect(c, 24, 60, 42, 50, 8), (1, 1, 1, 0.8))
    for x, y, r in ((38, 78, 7), (52, 90, 5), (44, 98, 4)):
        line(ctx, lambda c, x=x, y=y, r=r: circle(c, x, y, r), rgb(150, 200, 230), 1.6)
    paint(ctx, lambda c: circle(c, 45, 160, 3), darker(col, 0.3))
    return T.finish(cv)


def clay_jar(col):
    cv = Canvas(100, 100)
    T.jar(cv, 14, 30, 72, 64, rgb(255, 255, 255), content=col)
    for x, y in ((40, 36), (56, 38)):
        paint(cv.ctx, lambda c, x=x, y=y: circle(c, x, y, 3), lighter(col, 0.4))
    paint(cv.ctx, lambda c: rrect(c, 26, 60, 48, 22, 6), lighter(col, 0.2))
    return T.finish(cv)


def mask_brush(col):
    """60 x 160 flat brush loaded with mask paste; its paint point is 17 below the top edge."""
    cv = Canvas(60, 160)
    T.brush(cv, 30, 4, 30, 156, 34, rgb(255, 255, 255), rgb(240, 230, 220), tip_len=34, flat=True)
    body(cv.ctx, lambda c: rrect(c, 14, 6, 32, 24, 8), col, 1.6)
    return T.finish(cv)


def extractor():
    """Pimple tool 70 x 160, its loop at the top-left corner: a chrome loop and
    shaft on a chunky pink handle, as broad a target as the tools beside it."""
    cv = Canvas(70, 160)
    ctx = cv.ctx
    ang = math.atan2(138, 46)
    # the handle: a rounded bar along the lower two thirds of the diagonal
    ctx.save()
    ctx.translate(40, 106)
    ctx.rotate(ang - math.pi / 2)
    hp = lambda c: rrect(c, -14, -44, 28, 88, 13)
    body(ctx, hp, rgb(255, 140, 185), 2.4)
    gloss(ctx, hp, -46, 10, 0.5)
    for y in (-20, -6, 8, 22):
        line(ctx, lambda c, y=y: (c.move_to(-12, y), c.line_to(12, y)), rgb(220, 90, 140), 2.2, 0.8)
    body(ctx, lambda c: rrect(c, -11, -54, 22, 12, 5), T.CHROME, 1.8, outline=rgb(120, 125, 140))
    ctx.restore()
    # the chrome shaft up to the loop
    line(ctx, lambda c: (c.move_to(12, 12), c.line_to(30, 66)), rgb(120, 125, 140), 10)
    line(ctx, lambda c: (c.move_to(12, 12), c.line_to(30, 66)), T.CHROME, 6)
    line(ctx, lambda c: (c.move_to(13, 16), c.line_to(28, 62)), (1, 1, 1), 1.6, 0.8)
    line(ctx, lambda c: circle(c, 9, 9, 7), rgb(120, 125, 140), 6)
    line(ctx, lambda c: circle(c, 9, 9, 7), rgb(235, 240, 250), 3)
    return T.finish(cv, blur=1.2)


def cream_tube():
    cv = Canvas(100, 100)
    ctx = cv.ctx
    ctx.save()
    ctx.translate(50, 52)
    ctx.rotate(-0.9)
    ctx.translate(-50, -52)
    T.tube(cv, 32, 8, 36, 90, rgb(180, 230, 210), rgb(255, 255, 255), cap_bottom=False)
    ctx.restore()
    paint(ctx, lambda c: star(c, 78, 24, 9, 4), rgb(255, 200, 80))
    return T.finish(cv)


def swab():
    """Cotton swab 60 x 140 with its creamy tip at the top-left corner."""
    cv = Canvas(60, 140)
    ctx = cv.ctx
    line(ctx, lambda c: (c.move_to(10, 10), c.line_to(52, 132)), rgb(180, 200, 230), 6)
    line(ctx, lambda c: (c.move_to(10, 10), c.line_to(52, 132)), rgb(240, 246, 255), 3.5)
    body(ctx, lambda c: ellipse(c, 9, 9, 8, 9), (1, 1, 1), 1.6, outline=rgb(190, 190, 200))
    paint(ctx, lambda c: ellipse(c, 7, 7, 5, 5), rgb(190, 240, 215))
    body(ctx, lambda c: ellipse(c, 53, 132, 6, 7), (1, 1, 1), 1.6, outline=rgb(190, 190, 200))
    return T.finish(cv, blur=1.2)


def patch_box():
    cv = Canvas(100, 100)
    ctx = cv.ctx
    body(ctx, lambda c: rrect(c, 8, 22, 84, 70, 10), rgb(255, 200, 225), 2.4)
    paint(ctx, lambda c: rrect(c, 14, 30, 72, 54, 8), rgb(255, 245, 250))
    for i, col in enumerate([rgb(150, 220, 140), rgb(255, 230, 110), rgb(255, 150, 190), rgb(255, 215, 100)]):
        x, y = 30 + (i % 2) * 40, 44 + (i // 2) * 26
        body(ctx, lambda c, x=x, y=y: (c.new_sub_path(), c.arc(x, y, 15, 0.3, math.pi - 0.3), c.close_path()), col, 1.5)
    body(ctx, lambda c: rrect(c, 4, 10, 92, 16, 6), rgb(255, 160, 200), 2.0)
    return T.finish(cv)


def jade_roller():
    """70 x 160; the roller at the top centre."""
    cv = Canvas(70, 160)
    ctx = cv.ctx
    line(ctx, lambda c: (c.move_to(35, 30), c.line_to(35, 150)), rgb(200, 170, 70), 5)
    line(ctx, lambda c: (c.move_to(20, 30), c.line_to(50, 30)), rgb(200, 170, 70), 4)
    body(ctx, lambda c: rrect(c, 28, 96, 14, 60, 7), rgb(120, 200, 150), 2)
    body(ctx, lambda c: rrect(c, 8, 6, 54, 24, 12), rgb(120, 210, 160), 2.2)
    gloss(ctx, lambda c: rrect(c, 8, 6, 54, 24, 12), 6, 18, 0.55)
    return T.finish(cv, blur=1.2)


def tweezers():
    """Pink tweezers 60 x 160, the tips at (15, 40) from the top."""
    cv = Canvas(60, 160)
    ctx = cv.ctx
    for dx in (-5, 5):
        line(ctx, lambda c, dx=dx: (c.move_to(15 + dx * 0.3, 40), c.curve_to(22 + dx * 2, 80, 30 + dx * 2.4, 120, 40, 152)),
             rgb(200, 80, 130), 9)
        line(ctx, lambda c, dx=dx: (c.move_to(15 + dx * 0.3, 40), c.curve_to(22 + dx * 2, 80, 30 + dx * 2.4, 120, 40, 152)),
             rgb(255, 150, 190), 6)
    paint(ctx, lambda c: circle(c, 15, 40, 3), rgb(170, 60, 110))
    return T.finish(cv, blur=1.2)


def cream_jar():
    cv = Canvas(100, 100)
    ctx = cv.ctx
    T.jar(cv, 12, 34, 76, 60, rgb(255, 210, 230), content=rgb(255, 252, 248))
    line(ctx, lambda c: smooth_open(c, [(36, 42), (50, 36), (62, 42), (50, 46)]), rgb(230, 220, 220), 2)
    body(ctx, lambda c: ellipse(c, 72, 28, 20, 12), rgb(255, 240, 245), 2, outline=rgb(220, 180, 200))
    body(ctx, lambda c: ellipse(c, 72, 22, 8, 4), rgb(255, 170, 200), 1.2)
    return T.finish(cv)


def spray_stand():
    cv = Canvas(100, 100)
    ctx = cv.ctx
    body(ctx, lambda c: ellipse(c, 50, 86, 40, 10), rgb(200, 235, 230), 2)
    body(ctx, lambda c: rrect(c, 18, 58, 64, 28, 10), rgb(160, 220, 210), 2.2)
    body(ctx, lambda c: ellipse(c, 50, 58, 28, 7), rgb(120, 190, 180), 1.6)
    return T.finish(cv)


def mist_bottle():
    cv = Canvas(80, 150)
    ctx = cv.ctx
    T.bottle(cv, 14, 30, 52, 114, rgb(170, 225, 245), neck_w=18, neck_h=20, cap_col=(1, 1, 1))
    body(ctx, lambda c: rrect(c, 28, 6, 24, 22, 6), (1, 1, 1), 2, outline=rgb(150, 170, 190))
    body(ctx, lambda c: rrect(c, 16, 10, 14, 8, 3), (1, 1, 1), 1.6, outline=rgb(150, 170, 190))
    for x, y in ((8, 8), (4, 16), (10, 22)):
        paint(ctx, lambda c, x=x, y=y: circle(c, x, y, 2), rgb(150, 200, 240))
    return T.finish(cv)


def put(pack, base, icon, drag=None, shadow=False):
    pack.png("image/%s.png" % base, icon)
    if drag is not None:
        pack.png("image/%s_zi.png" % base, drag)
    if shadow:
        pack.png("image/%s_sh.png" % base, T.shadow_of(drag if drag is not None else icon))


def build(pack):
    put(pack, "tp_spa_candle0", candle(114, 118, (57, 107), rgb(255, 170, 200)))
    put(pack, "tp_spa_candle1", candle(114, 132, (57, 121), rgb(200, 170, 240)))
    put(pack, "tp_spa_candle2", candle(118, 140, (59, 128), rgb(255, 215, 90), glass=True))
    put(pack, "tp_spa_petal", petal_basket())
    for i, col in enumerate([rgb(120, 200, 235), rgb(250, 160, 200), rgb(190, 160, 235)]):
        put(pack, "tp_spa_water%d" % i, oil_bottle(col))
    for i, col in enumerate([rgb(250, 250, 252), rgb(255, 170, 200), rgb(200, 170, 240)]):
        put(pack, "tp_spa_shampoo%d" % i, pump_bottle(col), shadow=True)
    put(pack, "tp_spa_shower", shower())
    put(pack, "tp_spa_conditioner", conditioner(), shadow=True)
    put(pack, "tp_spa_dryer", dryer())
    put(pack, "tp_spa_comb", curling_wand(), shadow=True)
    put(pack, "tp_next", T.next_button())
    for i, col in enumerate([rgb(250, 250, 252), rgb(255, 200, 170), rgb(170, 235, 200)]):
        put(pack, "tp_fa_cleanser%d" % i, cleanser(col), shadow=True)
    put(pack, "tp_fa_mask0", clay_jar(rgb(150, 200, 110)), mask_brush(rgb(150, 200, 110)), shadow=True)
    put(pack, "tp_fa_mask1", clay_jar(rgb(255, 190, 120)), mask_brush(rgb(255, 190, 120)), shadow=True)
    put(pack, "tp_fa_pimple", extractor(), shadow=True)
    put(pack, "tp_fa_pimpleCream", cream_tube(), swab(), shadow=True)
    put(pack, "tp_fa_eyePatch", patch_box())
    put(pack, "tp_fa_eyeBag", jade_roller(), shadow=True)
    put(pack, "tp_fa_tweezers", tweezers(), shadow=True)
    put(pack, "tp_fa_cream", cream_jar(), shadow=True)
    put(pack, "tp_fa_spray", spray_stand(), mist_bottle(), shadow=True)
