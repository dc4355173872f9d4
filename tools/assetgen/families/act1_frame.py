"""The activity frame: the heart-locket gauge with its glow, stencil and liquid bar
frames, the flying heart, the gold plaque and the next-activity button."""
import math

import cairo
import numpy as np
from PIL import Image

from .. import style as S
from ..art_base import rgb, paint, line, body, darker, lighter, smooth_closed, poly, rng
from ..style import Canvas, P, rrect, circle, ellipse, heart, star, radial

GW, GH = 160, 252
WIN = (38, 91, 84, 71)    # fill window: x, row from the top, width, height (rows 90 ... 160 from the bottom)


def heart_mask(w, h):
    """A boolean heart exactly w x h."""
    big = Canvas(w * 4, h * 4)
    big.ctx.set_antialias(cairo.ANTIALIAS_NONE)
    paint(big.ctx, lambda c: heart(c, w * 2, h * 2, w * 4), (1, 1, 1))
    a = np.asarray(big.image())[..., 3] > 127
    ys, xs = np.nonzero(a)
    a = a[ys.min():ys.max() + 1, xs.min():xs.max() + 1]
    img = Image.fromarray((a * 255).astype(np.uint8)).resize((w, h), Image.NEAREST)
    return np.asarray(img) > 127


def window_path(c):
    x, y, w, h = WIN
    c.save()
    c.translate(x + w / 2.0, y + h / 2.0)
    c.scale(w / 84.0 * 1.0, h / 71.0)
    heart(c, 0, 0, 86)
    c.restore()


def gauge_frame():
    cv = Canvas(GW, GH)
    ctx = cv.ctx
    gold, gd = rgb(255, 205, 70), rgb(175, 120, 25)
    # a small pink satin bow tucked under the locket's tip (rows 168 ... 206): the rows
    # below stay clear, so the bow never lies over the panel under the gauge
    for sg in (-1, 1):
        body(ctx, lambda c, sg=sg: poly(c, [(80 + sg * 3, 180), (80 + sg * 20, 204), (80 + sg * 11, 206), (80 + sg * 1, 188)]),
             rgb(240, 110, 160), 1.6)
        body(ctx, lambda c, sg=sg: smooth_closed(c, [(80, 178), (80 + sg * 34, 166), (80 + sg * 38, 190), (80 + sg * 17, 192)], 0.6),
             rgb(255, 140, 180), 1.8)
    body(ctx, lambda c: ellipse(c, 80, 180, 8, 7), rgb(255, 120, 170), 1.6)
    # gold filigree locket round the window
    outer = lambda c: (c.save(), c.translate(80, 126), c.scale(1.28, 1.3), heart(c, 0, 0, 90), c.restore())
    inner = window_path
    ctx.new_path()
    outer(ctx)
    inner(ctx)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    g = cairo.LinearGradient(0, 60, 0, 190)
    g.add_color_stop_rgb(0, *lighter(gold, 0.4))
    g.add_color_stop_rgb(0.6, *gold)
    g.add_color_stop_rgb(1, *darker(gold, 0.2))
    ctx.set_source(g)
    ctx.fill()
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    line(ctx, outer, gd, 2.2)
    line(ctx, inner, gd, 2.0)
    for i in range(14):
        t = i / 14.0 * 2 * math.pi
        x = 80 + math.sin(t) * 50
        y = 126 - math.cos(t) * 40 + (8 if abs(math.sin(t)) < 0.3 and math.cos(t) < 0 else 0)
        paint(ctx, lambda c, x=x, y=y: circle(c, x, y, 2.4), rgb(255, 245, 200))
    # see-through glass over the window: faint tint, a few white streaks
    paint(ctx, inner, (1, 0.9, 0.95, 0.18))
    ctx.save()
    ctx.new_path()
    inner(ctx)
    ctx.clip()
    line(ctx, lambda c: (c.move_to(52, 130), c.curve_to(54, 110, 64, 100, 76, 98)), (1, 1, 1), 5, 0.7)
    line(ctx, lambda c: (c.move_to(58, 142), c.line_to(60, 136)), (1, 1, 1), 3, 0.6)
    ctx.restore()
    # small gold crown above (rows 0 ... 77)
    S.gold_tiara(cv, 80, 52, 70, 46, gems=(P["rose"], P["magenta"], P["rose"]))
    paint(ctx, lambda c: circle(c, 80, 24, 5), rgb(255, 245, 200))
    return cv


def glow():
    mask = Canvas(200, 292)
    paint(mask.ctx, lambda c: (c.save(), c.translate(100, 146), c.scale(1.3, 1.32), heart(c, 0, 0, 90), c.restore()), (1, 1, 1))
    paint(mask.ctx, lambda c: circle(c, 100, 60, 30), (1, 1, 1))
    from PIL import ImageFilter
    a = np.asarray(mask.image())[..., 3]
    b = np.asarray(Image.fromarray(a).filter(ImageFilter.GaussianBlur(9)), dtype=np.float32) / 255.0
    al = np.clip(b * 1.25, 0, 1) * 220
    al[:2, :] = 0
    al[-2:, :] = 0
    al[:, :2] = 0
    al[:, -2:] = 0
    out = np.zeros((292, 200, 4), dtype=np.uint8)
    yy = np.linspace(0, 1, 292)[:, None]
    out[..., 0] = 255
    out[..., 1] = (170 + 50 * yy).astype(np.uint8)
    out[..., 2] = (200 - 90 * yy).astype(np.uint8)
    out[..., 3] = al.astype(np.uint8)
    out[out[..., 3] == 0] = 0
    return Image.fromarray(out, "RGBA")


def bar_clip():
    a = np.zeros((GH, GW, 4), dtype=np.uint8)
    x, y, w, h = WIN
    m = heart_mask(w, h)
    sub = a[y:y + h, x:x + w]
    sub[m] = (255, 255, 255, 255)
    return Image.fromarray(a, "RGBA")


def bar_frame(k):
    w, h = 100, 72
    cv = Canvas(w, h)
    ctx = cv.ctx
    period = 50.0
    phase = k / 8.0 * period

    def liquid(c):
        c.new_sub_path()
        c.move_to(0, h)
        c.line_to(0, 4)
        x = 0.0
        while x <= w:
            c.line_to(x, 3.2 + 2.6 * math.sin((x + phase) / period * 2 * math.pi))
            x += 2
        c.line_to(w, h)
        c.close_path()
    g = cairo.LinearGradient(0, 0, 0, h)
    g.add_color_stop_rgb(0, *rgb(255, 130, 175))
    g.add_color_stop_rgb(0.4, *rgb(245, 70, 120))
    g.add_color_stop_rgb(1, *rgb(205, 30, 80))
    paint(ctx, liquid, g)
    line(ctx, lambda c: [c.line_to(x, 3.2 + 2.6 * math.sin((x + phase) / period * 2 * math.pi)) for x in range(0, w + 1, 2)],
         rgb(255, 200, 220), 1.6, 0.9)
    r = rng(77)
    for i in range(9):
        bx = r.uniform(8, 92)
        speed = r.choice((1, 2))
        by = (r.uniform(0, h) - k * speed * (h - 10) / 8.0) % (h - 10) + 10
        rr = r.uniform(2, 4.5)
        line(ctx, lambda c, bx=bx, by=by, rr=rr: circle(c, bx, by, rr), (1, 1, 1), 1.2, 0.8)
        paint(ctx, lambda c, bx=bx, by=by, rr=rr: circle(c, bx - rr * 0.3, by - rr * 0.3, rr * 0.35), (1, 1, 1, 0.8))
    return cv


def flying_heart():
    cv = Canvas(90, 80)
    ctx = cv.ctx
    p = lambda c: heart(c, 45, 40, 84)
    g = radial(34, 28, 60, [(0, rgb(255, 130, 170)), (0.7, rgb(240, 50, 100)), (1, rgb(200, 25, 70))])
    paint(ctx, p, g)
    line(ctx, p, rgb(170, 20, 60), 2.5)
    paint(ctx, lambda c: ellipse(c, 27, 24, 10, 6), (1, 1, 1, 0.85))
    paint(ctx, lambda c: circle(c, 40, 20, 3), (1, 1, 1, 0.7))
    return cv


def gold_plaque():
    cv = Canvas(180, 32)
    ctx = cv.ctx
    p = lambda c: rrect(c, 1, 1, 178, 30, 15)
    body(ctx, p, rgb(255, 248, 232), 2.4, outline=rgb(200, 145, 35))
    line(ctx, lambda c: rrect(c, 4, 4, 172, 24, 12), rgb(255, 215, 100), 1.4)
    for cx in (14, 166):
        body(ctx, lambda c, cx=cx: circle(c, cx, 16, 12), rgb(255, 210, 60), 1.6, outline=rgb(170, 110, 20))
        line(ctx, lambda c, cx=cx: circle(c, cx, 16, 8), rgb(210, 150, 30), 1.2)
        paint(ctx, lambda c, cx=cx: star(c, cx, 16.4, 5, 2.2), rgb(255, 245, 180))
    return cv


def next_big():
    cv = Canvas(110, 110)
    ctx = cv.ctx
    S.round_button(cv, 55, 53, 50, rgb(255, 110, 160), rim=5)
    line(ctx, lambda c: circle(c, 55, 53, 50), rgb(255, 205, 70), 3.5)
    line(ctx, lambda c: (c.move_to(44, 30), c.line_to(69, 53), c.line_to(44, 76)), (1, 1, 1), 12)
    return cv


def build(pack):
    pack.png("image/mngb_pg_bg.png", gauge_frame())
    pack.png("image/mngb_pg_bg_blur.png", glow())
    pack.png("image/mngb_pg_bar_clip.png", bar_clip())
    for k in range(8):
        pack.png("image/mngb_pg_bar%d.png" % k, bar_frame(k))
    pack.png("image/comm_heart.png", flying_heart())
    pack.png("image/mngb_gold.png", gold_plaque())
    pack.png("image/mngb_nextGame.png", next_big())
