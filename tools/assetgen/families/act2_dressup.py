"""Dress-up: the princess's dressing room (also the wing screen's princess view)."""
import math

from .. import style
from ..style import P, Canvas, circle, ellipse, heart, star, sparkle, polygon, rrect, fill, stroke, \
    darker, lighter, radial, vgrad, linear
from .. import art2_common as A
from ..art2_common import rgb

OF = A.outline_fill


def draw_bg():
    W, H = 768, 1152
    cv = Canvas(W, H)
    ctx = cv.ctx
    A.wall_paper(cv, 0, 860, rgb(252, 226, 236), rgb(246, 214, 230), step=52, a=0.5)
    fill(ctx, lambda c: c.rectangle(0, 800, W, 60), rgb(255, 246, 250))
    stroke(ctx, lambda c: (c.move_to(0, 800), c.line_to(W, 800)), rgb(230, 190, 210), 3)
    A.floor_boards(cv, 860, H, rgb(238, 204, 182), n=6)
    # soft light from a window on the right
    A.window_arch(cv, 560, 150, 170, 380, night=False)
    ctx.save()
    ctx.new_path(); ctx.move_to(560, 530); ctx.line_to(730, 530); ctx.line_to(520, 1100); ctx.line_to(250, 1100); ctx.close_path()
    ctx.set_source(vgrad(530, 1100, [(0, (1, 1, 0.95, 0.35)), (1, (1, 1, 0.95, 0))])); ctx.fill()
    ctx.restore()
    # open wardrobe with dresses on the left
    OF(cv, lambda c: rrect(c, -20, 160, 200, 660, 14), rgb(255, 252, 248), ow=4, outline=rgb(210, 180, 140))
    fill(ctx, lambda c: rrect(c, -6, 200, 172, 580, 8), rgb(246, 222, 232))
    stroke(ctx, lambda c: (c.move_to(-6, 250), c.line_to(166, 250)), A.METALS["gold"], 5)
    for k, col in enumerate((rgb(190, 150, 240), rgb(255, 140, 185), rgb(120, 200, 230), rgb(255, 215, 110))):
        x = 14 + k * 40
        OF(cv, lambda c, x=x, col=col: polygon(c, [(x - 10, 256), (x + 10, 256), (x + 12, 320), (x + 30, 560), (x - 30, 560), (x - 12, 320)], 6), col, ow=2.5)
        stroke(ctx, lambda c, x=x: (c.move_to(x, 246), c.line_to(x, 258)), A.METALS["silver"], 3)
    OF(cv, lambda c: rrect(c, 180, 190, 70, 600, 10), rgb(255, 252, 248), ow=3, outline=rgb(210, 180, 140))
    stroke(ctx, lambda c: rrect(c, 192, 220, 46, 540, 16), A.METALS["gold"], 3)
    OF(cv, lambda c: rrect(c, -30, 130, 220, 40, 10), A.METALS["gold"], ow=3)
    for y in (620, 700):
        OF(cv, lambda c, y=y: rrect(c, 0, y, 160, 60, 6), rgb(255, 250, 248), ow=2.5, outline=rgb(210, 180, 140))
        fill(ctx, lambda c, y=y: circle(c, 80, y + 30, 5), A.METALS["gold"])
    # tall gilded mirror behind the princess, calm and pale
    ctx.save()
    mp = lambda c: (c.new_sub_path(), c.move_to(270, 780), c.line_to(270, 300), c.arc(384, 300, 114, math.pi, 2 * math.pi), c.line_to(498, 780), c.close_path())
    OF(cv, mp, rgb(240, 205, 120), ow=4, outline=rgb(200, 150, 60))
    ctx.new_path()
    ctx.move_to(288, 770); ctx.line_to(288, 300); ctx.arc(384, 300, 96, math.pi, 2 * math.pi); ctx.line_to(480, 770); ctx.close_path()
    ctx.set_source(linear(288, 200, 480, 770, [(0, rgb(245, 248, 255)), (0.5, rgb(228, 236, 250)), (1, rgb(245, 246, 255))])); ctx.fill()
    ctx.restore()
    stroke(ctx, lambda c: (c.move_to(310, 360), c.line_to(350, 300), c.move_to(312, 420), c.line_to(380, 320)), P["white"], 8, 0.7)
    A.m_bow(cv, 384, 190, 70, rgb(255, 130, 180))
    # round rug in the middle
    OF(cv, lambda c: ellipse(c, 384, 1000, 300, 80), rgb(250, 205, 228), ow=3)
    stroke(ctx, lambda c: ellipse(c, 384, 1000, 250, 62), rgb(255, 235, 245), 4)
    for k in range(18):
        a = k * math.pi / 9
        fill(ctx, lambda c, a=a: heart(c, 384 + 275 * math.cos(a), 1000 + 71 * math.sin(a), 12), rgb(255, 240, 248))
    # a little pouf and a hat box at the right edge, under the option pad
    OF(cv, lambda c: rrect(c, 640, 860, 110, 80, 30), rgb(200, 170, 240), ow=3)
    return cv


def build(pack):
    pack.jpeg("image/du_bg.jpg", draw_bg())
