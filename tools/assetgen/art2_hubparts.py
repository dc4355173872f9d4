"""Pictures of the hub's seven activity entries and the invitation letter."""
import math

from . import style
from .style import P, Canvas, circle, ellipse, heart, star, sparkle, polygon, rrect, fill, stroke, darker, lighter, \
    radial, vgrad, linear
from . import art2_common as A
from .art2_common import rgb

OF = A.outline_fill


def sparkle_pic(size=40, col=rgb(255, 240, 170)):
    cv = Canvas(size, size)
    c = size / 2.0
    style.soft_glow(cv.ctx, c, c, c, c, (1, 1, 0.9), 0.5)
    OF(cv, lambda k: sparkle(k, c, c, c * 0.92, 0.25), col, ow=1.5, outline=rgb(230, 170, 50))
    fill(cv.ctx, lambda k: circle(k, c, c, size * 0.08), P["white"])
    return cv


# ---- spa
def spa_tub():
    cv = Canvas(280, 200)
    ctx = cv.ctx
    for x in (50, 230):
        OF(cv, lambda c, x=x: (c.move_to(x - 10, 170), c.curve_to(x - 16, 185, x - 20, 192, x - 24, 198), c.line_to(x + 4, 198),
                               c.curve_to(x + 4, 190, x + 8, 180, x + 12, 170), c.close_path()), A.METALS["gold"], ow=2)
    # pink foam heaped above the rim
    for (x, y, r) in ((50, 70, 30), (90, 56, 36), (140, 50, 40), (190, 58, 36), (232, 70, 30), (118, 74, 30), (168, 76, 30)):
        OF(cv, lambda c, x=x, y=y, r=r: circle(c, x, y, r), rgb(255, 200, 225), ow=2.5, outline=rgb(235, 150, 190))
    def tub(c):
        c.new_sub_path(); c.move_to(10, 80); c.line_to(270, 80)
        c.curve_to(270, 150, 230, 178, 180, 178); c.line_to(100, 178); c.curve_to(50, 178, 10, 150, 10, 80); c.close_path()
    style.shape(cv, tub, rgb(252, 250, 255), outline=rgb(170, 160, 200), outline_w=3.5, shadow=False)
    fill(ctx, lambda c: rrect(c, 4, 74, 272, 16, 8), rgb(255, 255, 255))
    stroke(ctx, lambda c: rrect(c, 4, 74, 272, 16, 8), rgb(170, 160, 200), 3)
    stroke(ctx, lambda c: (c.move_to(40, 110), c.curve_to(40, 140, 70, 160, 110, 162)), rgb(255, 255, 255), 5, 0.8)
    OF(cv, lambda c: rrect(c, 246, 36, 12, 44, 5), A.METALS["gold"], ow=2)
    OF(cv, lambda c: (c.move_to(246, 40), c.curve_to(236, 26, 220, 26, 214, 40), c.line_to(222, 42), c.curve_to(226, 36, 236, 36, 246, 48), c.close_path()),
       A.METALS["gold"], ow=2)
    return cv


def spa_bubbles():
    cv = Canvas(80, 80)
    for (x, y, r) in ((28, 48, 20), (56, 30, 14), (58, 60, 10), (20, 18, 9)):
        fill(cv.ctx, lambda c, x=x, y=y, r=r: circle(c, x, y, r), rgb(220, 240, 255), 0.55)
        stroke(cv.ctx, lambda c, x=x, y=y, r=r: circle(c, x, y, r), rgb(150, 190, 240), 2.5)
        fill(cv.ctx, lambda c, x=x, y=y, r=r: circle(c, x - r * 0.35, y - r * 0.35, r * 0.25), P["white"])
    return cv


def spa_duck():
    cv = Canvas(50, 44)
    y = rgb(255, 215, 60)
    OF(cv, lambda c: ellipse(c, 24, 30, 21, 12), y, ow=2)
    OF(cv, lambda c: circle(c, 16, 15, 11), y, ow=2)
    OF(cv, lambda c: polygon(c, [(4, 14), (-1, 17), (5, 20)], 1.5), rgb(255, 140, 40), ow=1.5)
    fill(cv.ctx, lambda c: circle(c, 14, 12, 2), rgb(40, 30, 30))
    stroke(cv.ctx, lambda c: c.arc(28, 28, 8, 3.5, 5.5), darker(y, 0.3), 2)
    return cv


# ---- washface
def wf_basin():
    cv = Canvas(220, 180)
    OF(cv, lambda c: polygon(c, [(92, 80), (128, 80), (140, 172), (80, 172)], 6), rgb(250, 250, 255), ow=3, outline=rgb(170, 170, 200))
    OF(cv, lambda c: rrect(c, 70, 166, 80, 12, 5), rgb(240, 240, 250), ow=3, outline=rgb(170, 170, 200))
    OF(cv, lambda c: (c.move_to(8, 56), c.line_to(212, 56), c.curve_to(212, 96, 170, 112, 110, 112), c.curve_to(50, 112, 8, 96, 8, 56), c.close_path()),
       rgb(252, 252, 255), ow=3, outline=rgb(170, 170, 200))
    fill(cv.ctx, lambda c: ellipse(c, 110, 58, 96, 10), rgb(200, 230, 250))
    stroke(cv.ctx, lambda c: ellipse(c, 110, 58, 102, 12), rgb(170, 170, 200), 3)
    OF(cv, lambda c: (c.move_to(120, 48), c.line_to(120, 22), c.curve_to(120, 10, 136, 6, 140, 16), c.line_to(140, 24), c.curve_to(136, 18, 130, 20, 130, 26),
                      c.line_to(130, 48), c.close_path()), A.METALS["gold"], ow=2)
    OF(cv, lambda c: rrect(c, 112, 44, 26, 10, 4), A.METALS["gold"], ow=2)
    return cv


def wf_mirror():
    cv = Canvas(160, 140)
    OF(cv, lambda c: ellipse(c, 80, 70, 64, 66), A.METALS["gold"], ow=3)
    cv.ctx.new_path(); ellipse(cv.ctx, 80, 70, 54, 56)
    cv.ctx.set_source(linear(30, 20, 130, 120, [(0, rgb(230, 245, 255)), (0.5, rgb(190, 220, 245)), (1, rgb(230, 240, 255))])); cv.ctx.fill()
    stroke(cv.ctx, lambda c: (c.move_to(50, 60), c.line_to(72, 34), c.move_to(58, 80), c.line_to(92, 40)), P["white"], 5, 0.8)
    A.m_bow(cv, 80, 12, 30, rgb(255, 130, 180))
    return cv


def wf_towel():
    cv = Canvas(90, 70)
    fill(cv.ctx, lambda c: circle(c, 45, 6, 5), A.METALS["gold"])
    OF(cv, lambda c: (c.move_to(45, 8), c.curve_to(20, 10, 12, 20, 10, 66), c.line_to(80, 66), c.curve_to(78, 20, 70, 10, 45, 8), c.close_path()),
       rgb(255, 160, 195), ow=2.5)
    for y in (50, 58):
        stroke(cv.ctx, lambda c, y=y: (c.move_to(12, y), c.line_to(78, y)), P["white"], 2.5)
    return cv


def wf_drop():
    cv = Canvas(16, 22)
    OF(cv, lambda c: (c.move_to(8, 1), c.curve_to(12, 8, 15, 12, 15, 15), c.arc(8, 15, 7, 0, math.pi), c.curve_to(1, 12, 4, 8, 8, 1), c.close_path()),
       rgb(120, 190, 250), ow=1.5)
    fill(cv.ctx, lambda c: ellipse(c, 6, 14, 2, 3), P["white"], 0.8)
    return cv


# ---- comb
def comb_chair():
    cv = Canvas(220, 260)
    col = rgb(200, 160, 240)
    OF(cv, lambda c: rrect(c, 104, 170, 12, 70, 4), A.METALS["silver"], ow=2, outline=rgb(120, 120, 140))
    OF(cv, lambda c: ellipse(c, 110, 244, 62, 12), A.METALS["silver"], ow=2, outline=rgb(120, 120, 140))
    style.shape(cv, lambda c: rrect(c, 36, 10, 148, 150, 50), col, outline_w=3, shadow=False)
    for x in (74, 110, 146):
        fill(cv.ctx, lambda c, x=x: circle(c, x, 70, 5), lighter(col, 0.5))
    style.shape(cv, lambda c: rrect(c, 20, 140, 180, 46, 22), col, outline_w=3, shadow=False)
    for sx in (12, 178):
        style.shape(cv, lambda c, sx=sx: rrect(c, sx, 110, 30, 60, 14), darker(col, 0.05), outline_w=3, shadow=False)
    return cv


def comb_dryer():
    cv = Canvas(100, 90)
    col = rgb(255, 140, 185)
    stroke(cv.ctx, lambda c: (c.move_to(50, 2), c.curve_to(50, 10, 60, 14, 62, 20)), rgb(120, 100, 120), 2.5)
    OF(cv, lambda c: rrect(c, 44, 46, 20, 42, 8), darker(col, 0.1), ow=2.5)
    OF(cv, lambda c: circle(c, 44, 38, 24), col, ow=2.5)
    OF(cv, lambda c: polygon(c, [(60, 26), (96, 18), (96, 58), (60, 50)], 5), col, ow=2.5)
    fill(cv.ctx, lambda c: circle(c, 44, 38, 10), lighter(col, 0.5))
    OF(cv, lambda c: ellipse(c, 96, 38, 4, 20), darker(col, 0.2), ow=2)
    return cv


def comb_comb():
    cv = Canvas(90, 40)
    g = rgb(245, 195, 70)
    OF(cv, lambda c: rrect(c, 4, 4, 82, 14, 6), g, ow=2)
    for k in range(12):
        OF(cv, lambda c, k=k: rrect(c, 8 + k * 6.4, 14, 4, 22, 2), g, ow=1.2)
    A.gem_round(cv, 45, 11, 4, rgb(255, 90, 140), ow=1)
    return cv


# ---- makeup
def mk_table():
    cv = Canvas(300, 170)
    col = rgb(255, 252, 250)
    oc = rgb(200, 170, 190)
    for x in (24, 262):
        OF(cv, lambda c, x=x: (c.move_to(x, 100), c.line_to(x + 14, 100), c.curve_to(x + 14, 140, x + 10, 160, x + 14, 168), c.line_to(x, 168), c.close_path()),
           col, ow=2.5, outline=oc)
    style.shape(cv, lambda c: rrect(c, 6, 4, 288, 24, 8), col, outline=oc, outline_w=3, shadow=False)
    for x in (20, 208):
        style.shape(cv, lambda c, x=x: rrect(c, x, 26, 72, 80, 6), col, outline=oc, outline_w=3, shadow=False)
        for y in (44, 80):
            stroke(cv.ctx, lambda c, x=x, y=y: (c.move_to(x + 6, y + 16), c.line_to(x + 66, y + 16)), oc, 2)
            fill(cv.ctx, lambda c, x=x, y=y: circle(c, x + 36, y, 4), A.METALS["gold"])
    fill(cv.ctx, lambda c: rrect(c, 92, 26, 116, 30, 4), rgb(255, 220, 235))
    stroke(cv.ctx, lambda c: rrect(c, 92, 26, 116, 30, 4), oc, 2)
    return cv


def mk_mirror():
    cv = Canvas(220, 170)
    OF(cv, lambda c: heart(c, 110, 86, 200), rgb(255, 190, 215), ow=3)
    cv.ctx.new_path(); heart(cv.ctx, 110, 88, 160)
    cv.ctx.set_source(linear(40, 20, 180, 160, [(0, rgb(235, 245, 255)), (0.5, rgb(195, 220, 245)), (1, rgb(235, 240, 255))])); cv.ctx.fill()
    stroke(cv.ctx, lambda c: (c.move_to(60, 60), c.line_to(82, 34), c.move_to(66, 84), c.line_to(102, 42)), P["white"], 5, 0.8)
    for k in range(9):
        a = math.pi + k * math.pi / 8
        x, y = 110 + 96 * math.cos(a) * 0.98, 62 + 60 * math.sin(a)
        if k in (0, 8):
            y += 20
        fill(cv.ctx, lambda c, x=x, y=y: circle(c, x, y, 7), rgb(255, 250, 210))
        stroke(cv.ctx, lambda c, x=x, y=y: circle(c, x, y, 7), rgb(220, 180, 90), 1.5)
    return cv


def mk_lipstick():
    cv = Canvas(30, 70)
    OF(cv, lambda c: rrect(c, 4, 36, 22, 32, 3), A.METALS["gold"], ow=2)
    OF(cv, lambda c: rrect(c, 7, 26, 16, 12, 2), A.METALS["gold"], ow=1.5)
    OF(cv, lambda c: polygon(c, [(8, 28), (8, 10), (22, 2), (22, 28)], 2), rgb(230, 40, 80), ow=2)
    fill(cv.ctx, lambda c: rrect(c, 10, 40, 3, 24, 1.5), P["white"], 0.7)
    return cv


def mk_puff():
    cv = Canvas(60, 50)
    OF(cv, lambda c: ellipse(c, 30, 30, 27, 17), rgb(255, 215, 230), ow=2.5)
    OF(cv, lambda c: ellipse(c, 30, 24, 20, 10), rgb(255, 240, 246), ow=2)
    A.m_bow(cv, 30, 16, 22, rgb(255, 120, 170))
    return cv


# ---- cloth
def cl_wardrobe():
    cv = Canvas(300, 400)
    col = rgb(255, 252, 248)
    oc = rgb(210, 180, 140)
    style.shape(cv, lambda c: rrect(c, 78, 40, 144, 350, 10), col, outline=oc, outline_w=3.5, shadow=False)
    fill(cv.ctx, lambda c: rrect(c, 88, 54, 124, 316, 6), rgb(250, 225, 235))
    stroke(cv.ctx, lambda c: (c.move_to(92, 80), c.line_to(208, 80)), A.METALS["gold"], 4)
    for k, gc in enumerate((rgb(190, 150, 240), rgb(120, 200, 230), rgb(255, 215, 110))):
        x = 108 + k * 40
        OF(cv, lambda c, x=x: polygon(c, [(x - 8, 84), (x + 8, 84), (x + 10, 120), (x + 22, 250), (x - 22, 250), (x - 10, 120)], 4), gc, ow=2)
    OF(cv, lambda c: rrect(c, 66, 20, 168, 28, 8), A.METALS["gold"], ow=2.5)
    style.gold_tiara(cv, 150, 16, 60, 26)
    for x in (90, 210):
        OF(cv, lambda c, x=x: rrect(c, x - 8, 388, 16, 10, 3), A.METALS["gold"], ow=2)
    return cv


def cl_door(side):
    cv = Canvas(80, 300)
    col = rgb(255, 252, 248)
    oc = rgb(210, 180, 140)
    style.shape(cv, lambda c: rrect(c, 3, 3, 74, 294, 8), col, outline=oc, outline_w=3, shadow=False)
    stroke(cv.ctx, lambda c: rrect(c, 14, 18, 52, 264, 20), A.METALS["gold"], 3)
    fill(cv.ctx, lambda c: heart(c, 40, 80, 24), rgb(255, 180, 205))
    kx = 66 if side == "L" else 14
    OF(cv, lambda c: circle(c, kx, 150, 6), A.METALS["gold"], ow=1.5)
    return cv


def cl_dress():
    cv = Canvas(120, 200)
    stroke(cv.ctx, lambda c: (c.move_to(60, 4), c.curve_to(70, 4, 70, 16, 60, 18), c.line_to(60, 24)), A.METALS["silver"], 3)
    stroke(cv.ctx, lambda c: (c.move_to(24, 36), c.line_to(60, 22), c.line_to(96, 36)), rgb(200, 160, 90), 4)
    col = rgb(255, 120, 175)
    OF(cv, lambda c: polygon(c, [(44, 30), (76, 30), (80, 80), (116, 194), (4, 194), (40, 80)], 6), col, ow=3)
    OF(cv, lambda c: rrect(c, 38, 74, 44, 10, 4), rgb(255, 225, 120), ow=2)
    for k in range(5):
        fill(cv.ctx, lambda c, k=k: circle(c, 16 + k * 22, 184, 6), lighter(col, 0.5))
    A.m_bow(cv, 60, 78, 22, rgb(255, 240, 250))
    return cv


# ---- nail
def nl_table():
    cv = Canvas(260, 150)
    col = rgb(255, 250, 252)
    oc = rgb(200, 170, 190)
    OF(cv, lambda c: rrect(c, 120, 50, 20, 92, 5), col, ow=2.5, outline=oc)
    OF(cv, lambda c: ellipse(c, 130, 142, 50, 7), col, ow=2.5, outline=oc)
    OF(cv, lambda c: ellipse(c, 130, 42, 126, 26), col, ow=3, outline=oc)
    OF(cv, lambda c: ellipse(c, 130, 32, 70, 14), rgb(205, 170, 235), ow=2.5)
    return cv


def nl_bottle(col):
    cv = Canvas(36, 60)
    OF(cv, lambda c: rrect(c, 12, 2, 12, 22, 3), rgb(80, 60, 90), ow=2)
    OF(cv, lambda c: rrect(c, 3, 22, 30, 36, 9), col, ow=2.5)
    fill(cv.ctx, lambda c: ellipse(c, 11, 38, 2.5, 9), P["white"], 0.7)
    return cv


def nl_brush():
    cv = Canvas(24, 70)
    OF(cv, lambda c: rrect(c, 7, 24, 10, 44, 4), rgb(255, 200, 225), ow=2)
    OF(cv, lambda c: rrect(c, 8, 16, 8, 10, 2), A.METALS["gold"], ow=1.5)
    OF(cv, lambda c: (c.move_to(8, 17), c.curve_to(4, 10, 8, 2, 12, 1), c.curve_to(16, 2, 20, 10, 16, 17), c.close_path()), rgb(255, 90, 150), ow=1.5)
    return cv


# ---- wings
def wg_stand():
    cv = Canvas(80, 260)
    OF(cv, lambda c: rrect(c, 36, 150, 8, 96, 3), A.METALS["gold"], ow=2)
    OF(cv, lambda c: ellipse(c, 40, 248, 30, 8), A.METALS["gold"], ow=2)
    col = rgb(255, 225, 235)
    OF(cv, lambda c: (c.move_to(22, 20), c.curve_to(26, 6, 54, 6, 58, 20), c.curve_to(76, 26, 76, 40, 70, 60), c.curve_to(62, 80, 60, 100, 64, 120),
                      c.curve_to(68, 140, 60, 156, 40, 158), c.curve_to(20, 156, 12, 140, 16, 120), c.curve_to(20, 100, 18, 80, 10, 60),
                      c.curve_to(4, 40, 4, 26, 22, 20), c.close_path()), col, ow=2.5)
    stroke(cv.ctx, lambda c: (c.move_to(14, 96), c.curve_to(30, 104, 50, 104, 66, 96)), rgb(255, 150, 190), 3)
    return cv


def wg_wing(side):
    cv = Canvas(110, 160)
    ctx = cv.ctx
    ctx.save()
    if side == "L":
        ctx.translate(110, 0); ctx.scale(-1, 1)
    # root at the left edge (x 0, y 60)
    OF(cv, lambda c: A.ellipse_r(c, 52, 54, 52, 36, -0.6), rgb(200, 185, 255), ow=3, outline=rgb(80, 40, 120))
    OF(cv, lambda c: A.ellipse_r(c, 40, 112, 36, 26, 0.5), rgb(230, 200, 255), ow=3, outline=rgb(80, 40, 120))
    stroke(ctx, lambda c: (c.move_to(4, 64), c.line_to(80, 30), c.move_to(4, 70), c.line_to(60, 120)), rgb(80, 40, 120), 2)
    for (x, y) in ((60, 40), (34, 112), (84, 56)):
        fill(ctx, lambda c, x=x, y=y: sparkle(c, x, y, 6), P["white"])
    ctx.restore()
    return cv


# ---- letter
def lt_envelope():
    cv = Canvas(300, 120)
    col = rgb(255, 248, 232)
    style.shape(cv, lambda c: rrect(c, 3, 3, 294, 114, 10), col, outline=rgb(210, 170, 90), outline_w=3, shadow=False)
    stroke(cv.ctx, lambda c: (c.move_to(8, 112), c.line_to(150, 50), c.line_to(292, 112)), rgb(230, 200, 150), 2.5)
    stroke(cv.ctx, lambda c: rrect(c, 10, 10, 280, 100, 6), A.METALS["gold"], 2)
    return cv


def lt_flap():
    cv = Canvas(300, 70)
    OF(cv, lambda c: polygon(c, [(3, 68), (150, 4), (297, 68)], 8), rgb(255, 240, 218), ow=3, outline=rgb(210, 170, 90))
    stroke(cv.ctx, lambda c: polygon(c, [(20, 64), (150, 12), (280, 64)], 6), A.METALS["gold"], 2)
    return cv


def lt_card():
    cv = Canvas(260, 110)
    style.shape(cv, lambda c: rrect(c, 3, 3, 254, 104, 10), rgb(255, 253, 248), outline=rgb(230, 170, 190), outline_w=3, shadow=False)
    stroke(cv.ctx, lambda c: rrect(c, 10, 10, 240, 90, 6), rgb(255, 190, 210), 2)
    style.gold_tiara(cv, 130, 24, 48, 22)
    ctx = cv.ctx
    sil = rgb(190, 90, 140)
    # dancing couple silhouette
    fill(ctx, lambda c: circle(c, 118, 46, 8), sil)
    fill(ctx, lambda c: circle(c, 142, 44, 8), sil)
    fill(ctx, lambda c: polygon(c, [(112, 54), (124, 54), (132, 96), (98, 96)], 3), sil)
    fill(ctx, lambda c: rrect(c, 136, 52, 14, 30, 4), sil)
    fill(ctx, lambda c: rrect(c, 137, 80, 5, 18, 2), sil)
    fill(ctx, lambda c: rrect(c, 145, 80, 5, 18, 2), sil)
    stroke(ctx, lambda c: (c.move_to(124, 60), c.line_to(138, 58)), sil, 4)
    for (x, y) in ((60, 64), (200, 58)):
        style.glyph(cv, "notes", x, y, 36, color=rgb(230, 150, 190))
    return cv


def lt_seal():
    cv = Canvas(56, 56)
    OF(cv, lambda c: circle(c, 28, 28, 26), rgb(200, 30, 50), ow=2.5)
    OF(cv, lambda c: heart(c, 28, 29, 30), rgb(230, 60, 80), ow=2, outline=rgb(150, 20, 40))
    fill(cv.ctx, lambda c: ellipse(c, 20, 18, 5, 3), P["white"], 0.6)
    return cv
