"""Backgrounds of makeup (the dressing room) and hair-do (the salon).

Both keep the lower middle calm: the half-model princess covers about
x 0 ... 768, y 0 ... 833 from the bottom."""
import math

from ..art_base import rgb, paint, line, body, lighter, smooth_closed, poly
from ..style import Canvas, rrect, circle, ellipse, star, vgrad, radial

W, H = 768, 1152


def wallpaper(cv, base, motif_col, kind):
    ctx = cv.ctx
    paint(ctx, lambda c: c.rectangle(0, 0, W, H), vgrad(0, H, [(0, lighter(base, 0.2)), (1, base)]))
    for y in range(30, 800, 64):
        for x in range(20 + (32 if (y // 64) % 2 else 0), W, 64):
            if kind == "stars":
                paint(ctx, lambda c, x=x, y=y: star(c, x, y, 7, 3), motif_col + (0.5,))
            else:
                line(ctx, lambda c, x=x: (c.move_to(x, 0), c.line_to(x, H)), motif_col, 10, 0.12)


def vanity():
    cv = Canvas(W, H)
    ctx = cv.ctx
    wallpaper(cv, rgb(240, 205, 232), rgb(255, 215, 100), "stars")
    # oval mirror ringed with bulbs
    mx, my, rx, ry = 384, 360, 250, 300
    body(ctx, lambda c: ellipse(c, mx, my, rx + 26, ry + 26), rgb(255, 215, 120), 4, outline=rgb(200, 150, 50))
    paint(ctx, lambda c: ellipse(c, mx, my, rx, ry), radial(mx - 60, my - 80, 380, [(0, rgb(250, 252, 255)), (1, rgb(205, 220, 240))]))
    for k in range(3):
        line(ctx, lambda c, k=k: (c.move_to(mx - 150 + k * 40, my - 150 + k * 20), c.line_to(mx - 90 + k * 40, my - 230 + k * 20)), (1, 1, 1), 10, 0.6)
    for i in range(18):
        a = i * 2 * math.pi / 18
        x, y = mx + math.cos(a) * (rx + 26), my + math.sin(a) * (ry + 26)
        paint(ctx, lambda c, x=x, y=y: circle(c, x, y, 26), radial(x, y, 26, [(0, (1, 1, 0.9, 0.6)), (1, (1, 1, 0.9, 0))]))
        body(ctx, lambda c, x=x, y=y: circle(c, x, y, 12), rgb(255, 250, 220), 1.6, outline=rgb(220, 190, 120))
    # dresser top with perfume, lipstick and compacts at the sides
    top = 740
    paint(ctx, lambda c: c.rectangle(0, top, W, H - top), vgrad(top, H, [(0, rgb(255, 240, 248)), (1, rgb(235, 205, 225))]))
    paint(ctx, lambda c: c.rectangle(0, top, W, 14), rgb(255, 215, 120))
    for x, col in ((60, rgb(255, 150, 200)), (700, rgb(190, 160, 240))):
        body(ctx, lambda c, x=x, col=col: smooth_closed(c, [(x - 30, top), (x - 34, top - 60), (x - 14, top - 80), (x + 14, top - 80), (x + 34, top - 60), (x + 30, top)], 0.5),
             col, 2.5, a=0.9)
        body(ctx, lambda c, x=x: rrect(c, x - 8, top - 104, 16, 26, 4), rgb(255, 215, 120), 2)
    for x in (130, 150):
        body(ctx, lambda c, x=x: rrect(c, x - 7, top - 60, 14, 60, 4), rgb(255, 205, 80), 1.6, outline=rgb(180, 130, 40))
        body(ctx, lambda c, x=x: poly(c, [(x - 6, top - 60), (x + 6, top - 70), (x + 6, top - 60)]), rgb(230, 40, 80), 1.2)
    for x in (620, 650):
        body(ctx, lambda c, x=x: ellipse(c, x, top - 6, 26, 9), rgb(255, 190, 215), 2)
    return cv


def salon():
    cv = Canvas(W, H)
    ctx = cv.ctx
    wallpaper(cv, rgb(226, 212, 245), rgb(255, 255, 255), "stripes")
    # tall arched mirror with lights
    mx, mw, mt, mb = 384, 420, 90, 820
    arch = lambda c: (c.new_sub_path(), c.move_to(mx - mw / 2, mb), c.line_to(mx - mw / 2, mt + mw / 2),
                      c.arc(mx, mt + mw / 2, mw / 2, math.pi, 2 * math.pi), c.line_to(mx + mw / 2, mb), c.close_path())
    body(ctx, arch, rgb(255, 250, 240), 14, outline=rgb(220, 190, 140))
    ctx.save()
    ctx.new_path()
    arch(ctx)
    ctx.clip()
    paint(ctx, lambda c: c.rectangle(0, 0, W, H), vgrad(mt, mb, [(0, rgb(235, 242, 255)), (1, rgb(200, 212, 235))]))
    ctx.restore()
    for i in range(9):
        a = math.pi + i * math.pi / 8
        x, y = mx + math.cos(a) * (mw / 2 + 20), mt + mw / 2 + math.sin(a) * (mw / 2 + 20)
        body(ctx, lambda c, x=x, y=y: circle(c, x, y, 11), rgb(255, 250, 215), 1.5, outline=rgb(220, 190, 120))
    # the lilac back of the salon chair behind her
    body(ctx, lambda c: smooth_closed(c, [(170, H), (160, 760), (220, 640), (384, 610), (548, 640), (608, 760), (598, H)], 0.4),
         rgb(190, 150, 230), 4)
    # shelves with spray cans, combs and ribbons, and a vase of flowers
    for sx in (20, 620):
        body(ctx, lambda c, sx=sx: rrect(c, sx, 420, 128, 12, 4), rgb(255, 250, 245), 2, outline=rgb(200, 180, 200))
        for i, col in enumerate((rgb(255, 150, 190), rgb(150, 200, 250), rgb(255, 210, 100))):
            body(ctx, lambda c, i=i, col=col, sx=sx: rrect(c, sx + 14 + i * 38, 350, 26, 70, 8), col, 2)
            body(ctx, lambda c, i=i, sx=sx: rrect(c, sx + 19 + i * 38, 338, 16, 14, 4), (1, 1, 1), 1.6)
        body(ctx, lambda c, sx=sx: rrect(c, sx, 560, 128, 12, 4), rgb(255, 250, 245), 2, outline=rgb(200, 180, 200))
    for i in range(8):
        line(ctx, lambda c, i=i: (c.move_to(36 + i * 8, 520), c.line_to(36 + i * 8, 556)), rgb(200, 120, 180), 3)
    body(ctx, lambda c: rrect(c, 30, 512, 74, 12, 5), rgb(220, 140, 200), 2)
    body(ctx, lambda c: smooth_closed(c, [(660, 560), (650, 500), (690, 480), (730, 500), (720, 560)], 0.5), rgb(200, 235, 245), 2)
    for x, y, col in ((670, 470, rgb(255, 150, 190)), (700, 455, rgb(255, 255, 255)), (725, 475, rgb(255, 210, 90))):
        for k in range(5):
            a = k * 2 * math.pi / 5
            body(ctx, lambda c, a=a, x=x, y=y, col=col: circle(c, x + math.cos(a) * 9, y + math.sin(a) * 9, 8), col, 1.2)
    paint(ctx, lambda c: c.rectangle(0, H - 120, W, 120), vgrad(H - 120, H, [(0, rgb(245, 235, 250)), (1, rgb(225, 210, 240))]))
    return cv


def build(pack):
    pack.jpeg("image/mu_bg.jpg", vanity())
    pack.jpeg("image/hair_bg.jpg", salon())
