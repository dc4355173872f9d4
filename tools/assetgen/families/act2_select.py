"""Princess selection: the rose-garden terrace, its foreground garland, the four
standing princesses (armature and parts), the name ribbons and their sparkles."""
import math

from .. import style
from ..style import P, Canvas, circle, ellipse, heart, star, sparkle, polygon, rrect, fill, stroke, \
    darker, lighter, mix, radial, vgrad, linear
from .. import art2_common as A
from .. import art2_figure as F
from .. import art2_fx as FX
from ..art2_common import rgb

# Hand-authored files this family copies into the pack (under assets/).
INPUTS = ["particles/enter_effect.plist", "particles/tip.plist"]

RIBBONS = [rgb(200, 30, 60), rgb(255, 120, 175), rgb(150, 90, 220), rgb(235, 180, 50)]


def draw_bg():
    W, H = 768, 1152
    cv = Canvas(W, H)
    ctx = cv.ctx
    # golden-hour sky
    ctx.set_source(vgrad(0, 560, [(0, rgb(255, 214, 190)), (0.6, rgb(255, 232, 214)), (1, rgb(255, 242, 228))]))
    ctx.rectangle(0, 0, W, 560); ctx.fill()
    style.soft_glow(ctx, 560, 420, 260, 180, rgb(255, 246, 200), 0.8)
    clouds = Canvas(W, 600)
    for (x, y, s) in ((140, 170, 1.2), (560, 120, 1.0), (380, 260, 0.8), (690, 300, 0.9)):
        for k in range(6):
            fill(clouds.ctx, lambda c, k=k, x=x, y=y, s=s: circle(c, x + (k - 2.5) * 36 * s, y + math.sin(k * 1.9) * 10 * s,
                                                                   (40 - abs(k - 2.5) * 6) * s), (1, 0.97, 0.96), 0.95)
    cv.paste(A.blur_canvas(clouds, 5), 0, 0, 0.8)
    # distant palace and fountain
    fill(ctx, lambda c: rrect(c, 250, 330, 270, 230, 6), rgb(255, 236, 240), 0.9)
    for x in (250, 360, 470):
        fill(ctx, lambda c, x=x: rrect(c, x, 260, 50, 300, 4), rgb(255, 240, 244), 0.9)
        fill(ctx, lambda c, x=x: polygon(c, [(x - 6, 262), (x + 25, 200), (x + 56, 262)]), rgb(240, 160, 190), 0.9)
    for x in (268, 378, 488):
        for y in (300, 360, 420):
            fill(ctx, lambda c, x=x, y=y: rrect(c, x, y, 14, 30, 7), rgb(240, 200, 170), 0.8)
    # garden hedges at the horizon
    for k in range(14):
        fill(ctx, lambda c, k=k: circle(c, k * 60, 560, 50 + (k % 3) * 8), rgb(150, 200, 140))
    fill(ctx, lambda c: (c.rectangle(0, 560, W, 40)), rgb(150, 200, 140))
    # fountain far behind
    A.outline_fill(cv, lambda c: ellipse(c, 384, 590, 90, 16), rgb(235, 232, 245), ow=2)
    A.outline_fill(cv, lambda c: rrect(c, 372, 540, 24, 50, 6), rgb(240, 238, 248), ow=2)
    stroke(ctx, lambda c: (c.move_to(384, 540), c.curve_to(350, 500, 330, 540, 320, 580), c.move_to(384, 540),
                           c.curve_to(418, 500, 438, 540, 448, 580)), rgb(200, 230, 255), 4, 0.9)
    # marble steps rising towards the back: light bands with soft edges
    steps = [(600, 0.0), (700, 0.08), (800, 0.16), (905, 0.24), (1010, 0.3)]
    ctx.set_source(vgrad(600, H, [(0, rgb(246, 236, 240)), (1, rgb(255, 248, 246))]))
    ctx.rectangle(0, 600, W, H - 600); ctx.fill()
    for y, t in steps:
        ctx.set_source(vgrad(y, y + 22, [(0, rgb(255, 255, 255)), (1, rgb(232, 220, 228))]))
        ctx.rectangle(0, y, W, 22); ctx.fill()
        stroke(ctx, lambda c, y=y: (c.move_to(0, y + 22), c.line_to(W, y + 22)), rgb(215, 200, 210), 2)
    # balustrades at the sides
    for side in (0, 1):
        x0 = 0 if side == 0 else W - 90
        fill(ctx, lambda c, x0=x0: rrect(c, x0, 520, 90, 20, 6), rgb(255, 250, 250))
        for k in range(4):
            A.outline_fill(cv, lambda c, k=k, x0=x0: rrect(c, x0 + 8 + k * 21, 540, 14, 60, 6), rgb(250, 244, 248), ow=1.5,
                           outline=rgb(210, 195, 210))
    # a light band for the notice near the bottom
    ctx.set_source(vgrad(H - 230, H - 40, [(0, (1, 1, 1, 0)), (0.4, (1, 1, 1, 0.55)), (1, (1, 1, 1, 0.55))]))
    ctx.rectangle(0, H - 230, W, 190); ctx.fill()
    return cv


def draw_top():
    W, H = 768, 1152
    cv = Canvas(W, H)
    ctx = cv.ctx
    # garland swagging across the top 160 rows (nothing below them)
    ctx.save()
    ctx.new_path(); ctx.rectangle(0, 0, W, 160); ctx.clip()
    def swag(c, x0, x1, sag):
        c.move_to(x0, 20)
        c.curve_to(x0 + (x1 - x0) * 0.3, 20 + sag, x0 + (x1 - x0) * 0.7, 20 + sag, x1, 20)
    for (x0, x1) in ((-20, 260), (250, 520), (510, 790)):
        stroke(ctx, lambda c, x0=x0, x1=x1: swag(c, x0, x1, 120), rgb(100, 160, 100), 16)
        stroke(ctx, lambda c, x0=x0, x1=x1: swag(c, x0, x1, 112), rgb(255, 170, 200), 7)
        for k in range(9):
            t = (k + 0.5) / 9.0
            x = x0 + (x1 - x0) * t
            y = 20 + 120 * 0.75 * 4 * t * (1 - t) * 0.95 + 2
            A.outline_fill(cv, lambda c, x=x, y=y, k=k: A.ellipse_r(c, x + 10, y + 8, 13, 6, 0.6 if k % 2 else -0.6),
                           rgb(120, 190, 110), ow=2)
            A.m_rose(cv, x, y, 34 if k % 2 else 28, [rgb(255, 120, 170), rgb(240, 70, 110), rgb(255, 200, 220)][k % 3], leaves=False)
    for x in (250, 515):
        A.m_bow(cv, x, 26, 60, rgb(255, 140, 190))
    fill(ctx, lambda c: rrect(c, -10, -10, W + 20, 26, 8), rgb(255, 220, 235))
    stroke(ctx, lambda c: (c.move_to(0, 16), c.line_to(W, 16)), rgb(230, 150, 190), 3)
    ctx.restore()
    # rose bushes in the two bottom corners, kept inside x < 140 / x > 628 and the lowest 220 rows
    for (x0, x1, bx, seed) in ((0, 140, -40, 5), (629, W, W - 130, 6)):
        ctx.save()
        ctx.new_path(); ctx.rectangle(x0, H - 220, x1 - x0, 220); ctx.clip()
        A.rose_bush(cv, bx, H - 200, 170, 220, seed)
        ctx.restore()
    return cv


def draw_plate(n, cn=False):
    cv = Canvas(220, 80)
    x, y, w, h = FX.ribbon(cv, 2, 4, 216, 72, RIBBONS[n], tail=26)
    name = F.NAMES_CN[n] if cn else F.NAMES[n]
    gold = rgb(220, 160, 40)
    FX.script_text(cv, name, 110, y + h / 2 + 1, 36 if not cn else 30, P["white"], gold, max_w=w - 14, outline_w=5)
    return cv


def build(pack):
    pack.jpeg("image/enter_bg.jpg", draw_bg())
    pack.png("image/enter_bg_top.png", draw_top())
    for n in range(4):
        for name in F.PARTS:
            pack.png("image/rukou%d_%s.png" % (n, name), F.part(n, name))
        pack.png("image/rukou%d_ground.png" % n, F.ground_picture(n))
        pack.data("image/rukou%d.ExportJson" % n, A.json_text(F.rukou_armature(n)))
    for n in range(4):
        pack.png("image/entranceBtn_%d.png" % n, draw_plate(n))
        pack.png("image/entranceBtn_cn_%d.png" % n, draw_plate(n, True))
    A.copy_particles(pack, ["enter_effect.plist", "tip.plist"])
