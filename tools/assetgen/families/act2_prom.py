"""The prom ball: four ballrooms, the option buttons and their strips, the
choice icons (effects, princes, ballrooms) with their selected twins, and the
four princes."""
import math

import cairo

from .. import style
from ..style import P, Canvas, circle, ellipse, heart, star, sparkle, polygon, rrect, fill, stroke, \
    darker, lighter, mix, radial, vgrad, linear
from .. import art2_common as A
from .. import art2_fx as FX
from ..art2_common import rgb

# Hand-authored files this family copies into the pack (under assets/).
INPUTS = ["particles/pl_effect0.plist", "particles/pl_effect1.plist", "particles/pl_effect2.plist", "particles/pl_effect3.plist", "particles/pl_effect4.plist", "particles/pl_effect5.plist"]

W, H = 768, 1152

PRINCES = [
    dict(hair=rgb(245, 205, 90), coat=rgb(50, 90, 200), trim=rgb(255, 210, 80), skin=rgb(255, 222, 200), pants=rgb(250, 250, 255)),
    dict(hair=rgb(50, 35, 35), coat=rgb(190, 30, 50), trim=rgb(255, 210, 80), skin=rgb(232, 190, 160), pants=rgb(40, 30, 40)),
    dict(hair=rgb(140, 80, 40), coat=rgb(40, 130, 80), trim=rgb(255, 210, 80), skin=rgb(245, 205, 175), pants=rgb(245, 240, 230)),
    dict(hair=rgb(210, 215, 230), coat=rgb(250, 250, 255), trim=rgb(230, 180, 50), skin=rgb(200, 150, 120), pants=rgb(245, 240, 250)),
]


# ------------------------------------------------------------------ ballrooms

def chandelier(cv, cx, cy, s):
    ctx = cv.ctx
    stroke(ctx, lambda c: (c.move_to(cx, 0), c.line_to(cx, cy - s * 0.4)), rgb(200, 160, 60), 3)
    style.soft_glow(ctx, cx, cy, s * 1.5, s * 1.1, rgb(255, 240, 190), 0.55)
    A.outline_fill(cv, lambda c: (c.move_to(cx - s, cy), c.curve_to(cx - s * 0.7, cy + s * 0.6, cx + s * 0.7, cy + s * 0.6, cx + s, cy), c.close_path()),
                   rgb(255, 215, 90), ow=2.5)
    for k in range(7):
        x = cx - s * 0.9 + k * s * 0.3
        A.outline_fill(cv, lambda c, x=x: rrect(c, x - 3, cy - s * 0.3, 6, s * 0.3, 2), rgb(255, 250, 235), ow=1.2, outline=rgb(200, 180, 140))
        fill(ctx, lambda c, x=x: ellipse(c, x, cy - s * 0.36, 3, 6), rgb(255, 210, 90))
        A.outline_fill(cv, lambda c, x=x, k=k: A.ellipse_r(c, x, cy + s * 0.35 + (3 - abs(k - 3)) * 5, 4, 8, 0), rgb(220, 240, 255), ow=1)


def ballroom_default():
    cv = Canvas(W, H)
    ctx = cv.ctx
    ctx.set_source(vgrad(0, 700, [(0, rgb(240, 200, 140)), (1, rgb(255, 230, 180))])); ctx.rectangle(0, 0, W, 700); ctx.fill()
    for x in (60, 300, 540):
        A.window_arch(cv, x, 150, 168, 460, night=True, frame=rgb(255, 230, 160))
        for k in range(6):
            r = A.rng(x + k)
            fill(ctx, lambda c, r=r, x=x: circle(c, x + r.uniform(20, 150), r.uniform(230, 420), r.uniform(1, 2.2)), P["white"], 0.8)
    for x in (0, 240, 480, 720):
        fill(ctx, lambda c, x=x: rrect(c, x + 16, 100, 32, 600, 6), rgb(255, 240, 200))
        stroke(ctx, lambda c, x=x: rrect(c, x + 16, 100, 32, 600, 6), rgb(220, 180, 100), 2)
    fill(ctx, lambda c: rrect(c, -10, 80, W + 20, 30, 6), rgb(250, 220, 150))
    # marble floor with reflections
    ctx.set_source(vgrad(700, H, [(0, rgb(245, 232, 225)), (1, rgb(255, 246, 240))])); ctx.rectangle(0, 700, W, H - 700); ctx.fill()
    for k in range(-8, 9):
        stroke(ctx, lambda c, k=k: (c.move_to(384 + k * 40, 700), c.line_to(384 + k * 160, H)), rgb(225, 205, 200), 1.5, 0.6)
    for y in (760, 850, 970, 1110):
        stroke(ctx, lambda c, y=y: (c.move_to(0, y), c.line_to(W, y)), rgb(225, 205, 200), 1.5, 0.6)
    style.soft_glow(ctx, 384, 900, 300, 120, rgb(255, 255, 255), 0.5)
    for (x, y, s) in ((150, 170, 70), (384, 130, 90), (618, 170, 70)):
        chandelier(cv, x, y, s)
    return cv


def ballroom_garden():
    cv = Canvas(W, H)
    ctx = cv.ctx
    ctx.set_source(vgrad(0, 700, [(0, rgb(30, 30, 90)), (1, rgb(100, 80, 160))])); ctx.rectangle(0, 0, W, 700); ctx.fill()
    style.stars_field(cv, A.rng(31), 80, 0, 520)
    style.soft_glow(ctx, 600, 160, 90, 90, rgb(255, 250, 220), 0.5)
    fill(ctx, lambda c: circle(c, 600, 160, 46), rgb(255, 250, 225))
    for k in range(14):
        fill(ctx, lambda c, k=k: circle(c, k * 60, 640, 60 + (k % 3) * 10), rgb(60, 90, 90))
    ctx.set_source(vgrad(700, H, [(0, rgb(120, 110, 160)), (1, rgb(180, 170, 210))])); ctx.rectangle(0, 680, W, H - 680); ctx.fill()
    for y in (760, 860, 990):
        stroke(ctx, lambda c, y=y: (c.move_to(0, y), c.line_to(W, y)), rgb(160, 150, 200), 2, 0.6)
    # fountain and lanterns
    A.outline_fill(cv, lambda c: ellipse(c, 384, 690, 150, 26), rgb(210, 210, 235), ow=3)
    A.outline_fill(cv, lambda c: rrect(c, 366, 560, 36, 130, 10), rgb(225, 225, 245), ow=3)
    A.outline_fill(cv, lambda c: ellipse(c, 384, 562, 60, 12), rgb(225, 225, 245), ow=3)
    stroke(ctx, lambda c: (c.move_to(384, 560), c.curve_to(330, 480, 300, 560, 290, 680), c.move_to(384, 560), c.curve_to(438, 480, 468, 560, 478, 680)),
           rgb(190, 230, 255), 5, 0.8)
    for x in (80, 688):
        stroke(ctx, lambda c, x=x: (c.move_to(x, 740), c.line_to(x, 420)), rgb(60, 60, 80), 6)
        style.soft_glow(ctx, x, 400, 60, 60, rgb(255, 220, 140), 0.6)
        A.outline_fill(cv, lambda c, x=x: rrect(c, x - 18, 380, 36, 44, 8), rgb(255, 225, 150), ow=3, outline=rgb(60, 60, 80))
    return cv


def ballroom_ice():
    cv = Canvas(W, H)
    ctx = cv.ctx
    ctx.set_source(vgrad(0, H, [(0, rgb(190, 225, 250)), (0.6, rgb(225, 242, 255)), (1, rgb(240, 248, 255))])); ctx.paint()
    for x in (20, 190, 540, 710):
        A.outline_fill(cv, lambda c, x=x: polygon(c, [(x, 720), (x + 10, 120), (x + 30, 60), (x + 50, 120), (x + 60, 720)], 6),
                       rgb(215, 235, 250), ow=2.5, outline=rgb(140, 180, 220))
    for k in range(8):
        x = 80 + k * 90
        A.outline_fill(cv, lambda c, x=x, k=k: polygon(c, [(x - 24, 0), (x + 24, 0), (x, 80 + (k % 3) * 30)], 3), rgb(230, 245, 255), ow=2,
                       outline=rgb(150, 190, 225))
    A.window_arch(cv, 284, 160, 200, 470, night=True, frame=rgb(230, 240, 255))
    for k in range(10):
        r = A.rng(90 + k)
        fill(ctx, lambda c, r=r: sparkle(c, r.uniform(0, W), r.uniform(100, 700), r.uniform(6, 14)), P["white"], 0.9)
    ctx.set_source(vgrad(720, H, [(0, rgb(200, 225, 245)), (1, rgb(235, 245, 255))])); ctx.rectangle(0, 720, W, H - 720); ctx.fill()
    for k in range(-6, 7):
        stroke(ctx, lambda c, k=k: (c.move_to(384 + k * 50, 720), c.line_to(384 + k * 180, H)), rgb(180, 210, 235), 1.5, 0.6)
    chandelier(cv, 384, 120, 80)
    return cv


def ballroom_balcony():
    cv = Canvas(W, H)
    ctx = cv.ctx
    ctx.set_source(vgrad(0, 760, [(0, rgb(20, 20, 70)), (1, rgb(80, 50, 130))])); ctx.rectangle(0, 0, W, 760); ctx.fill()
    style.stars_field(cv, A.rng(7), 120, 0, 620)
    style.soft_glow(ctx, 200, 230, 150, 150, rgb(255, 250, 220), 0.45)
    fill(ctx, lambda c: circle(c, 200, 230, 90), rgb(255, 252, 230))
    fill(ctx, lambda c: circle(c, 175, 210, 14), rgb(240, 235, 210), 0.6)
    fill(ctx, lambda c: circle(c, 225, 260, 10), rgb(240, 235, 210), 0.6)
    # distant fireworks
    for (x, y, col) in ((560, 220, rgb(255, 120, 200)), (660, 360, rgb(120, 220, 255)), (470, 400, rgb(255, 220, 100))):
        for k in range(16):
            a = k * math.pi / 8
            stroke(ctx, lambda c, a=a, x=x, y=y: (c.move_to(x + 14 * math.cos(a), y + 14 * math.sin(a)), c.line_to(x + 46 * math.cos(a), y + 46 * math.sin(a))),
                   col, 3, 0.85)
        fill(ctx, lambda c, x=x, y=y: circle(c, x, y, 5), P["white"])
    # distant castle towers
    for (x, h) in ((40, 300), (660, 260)):
        fill(ctx, lambda c, x=x, h=h: rrect(c, x, 760 - h, 70, h, 4), rgb(60, 40, 100))
        fill(ctx, lambda c, x=x, h=h: polygon(c, [(x - 8, 760 - h), (x + 35, 700 - h), (x + 78, 760 - h)]), rgb(70, 45, 110))
    # balcony floor and balustrade
    ctx.set_source(vgrad(760, H, [(0, rgb(215, 200, 225)), (1, rgb(245, 236, 245))])); ctx.rectangle(0, 760, W, H - 760); ctx.fill()
    fill(ctx, lambda c: rrect(c, -10, 690, W + 20, 24, 6), rgb(250, 244, 250))
    for k in range(17):
        A.outline_fill(cv, lambda c, k=k: rrect(c, 8 + k * 45, 714, 22, 50, 8), rgb(245, 238, 248), ow=1.5, outline=rgb(190, 175, 200))
    fill(ctx, lambda c: rrect(c, -10, 760, W + 20, 14, 4), rgb(250, 244, 250))
    return cv


BALLROOMS = [ballroom_garden, ballroom_ice, ballroom_balcony]


# ------------------------------------------------------------------ buttons, strips, icons

def round_btn(color, glyph_fn):
    cv = Canvas(52, 52)
    style.round_button(cv, 26, 26, 24, color, rim=3.5)
    glyph_fn(cv)
    return cv


def glyph_wand(cv):
    ctx = cv.ctx
    stroke(ctx, lambda c: (c.move_to(15, 39), c.line_to(30, 22)), P["white"], 4.5)
    A.m_star(cv, 33, 19, 20, rgb(255, 230, 110))
    fill(ctx, lambda c: sparkle(c, 16, 17, 5), P["white"])
    fill(ctx, lambda c: sparkle(c, 39, 36, 4), P["white"])


def glyph_crown(cv):
    style.gold_tiara(cv, 26, 27, 32, 22, outline_w=1.5)


def glyph_frame(cv):
    ctx = cv.ctx
    A.outline_fill(cv, lambda c: rrect(c, 12, 14, 28, 24, 3), rgb(255, 215, 90), ow=1.5)
    fill(ctx, lambda c: rrect(c, 15, 17, 22, 18, 2), rgb(170, 210, 255))
    fill(ctx, lambda c: polygon(c, [(18, 35), (18, 26), (21, 22), (24, 26), (24, 35)]), rgb(255, 240, 250))
    fill(ctx, lambda c: polygon(c, [(27, 35), (27, 24), (30, 19), (33, 24), (33, 35)]), rgb(255, 240, 250))


def strip(w, color):
    cv = Canvas(w, 78)
    ctx = cv.ctx
    capsule = lambda c: rrect(c, 3, 9, w - 6, 60, 30)
    ctx.push_group()
    ctx.new_path(); capsule(ctx)
    ctx.set_source(vgrad(9, 69, [(0, lighter(color, 0.35)), (1, color)])); ctx.fill()
    stroke(ctx, capsule, rgb(220, 170, 50), 3)
    stroke(ctx, lambda c: rrect(c, 7, 13, w - 14, 52, 26), rgb(255, 240, 190), 1.5)
    ctx.pop_group_to_source()
    ctx.paint_with_alpha(220 / 255.0)
    return cv


def icon_disc(draw_fn, ring=rgb(255, 255, 255), selected=False):
    cv = Canvas(52, 52)
    ctx = cv.ctx
    r = 22 if not selected else 21
    ctx.save()
    ctx.new_path(); circle(ctx, 26, 26, r); ctx.clip()
    draw_fn(cv)
    ctx.restore()
    if selected:
        style.soft_glow(ctx, 26, 26, 26, 26, rgb(255, 230, 120), 0.0)
        stroke(ctx, lambda c: circle(c, 26, 26, r + 1.5), rgb(255, 240, 150), 5.5)
        stroke(ctx, lambda c: circle(c, 26, 26, r + 1.5), rgb(230, 170, 30), 3)
        # tick badge
        A.outline_fill(cv, lambda c: circle(c, 41, 41, 9), rgb(80, 200, 120), ow=1.8, outline=P["white"])
        stroke(ctx, lambda c: (c.move_to(37, 41), c.line_to(40, 44.5), c.line_to(45.5, 37.5)), P["white"], 2.6)
    else:
        stroke(ctx, lambda c: circle(c, 26, 26, r + 0.5), ring, 3)
        stroke(ctx, lambda c: circle(c, 26, 26, r + 2), rgb(200, 150, 180), 1.2)
    return cv


def eff_icon(k):
    def bg(cv, col):
        cv.ctx.set_source(radial(26, 20, 30, [(0, lighter(col, 0.5)), (1, col)])); cv.ctx.paint()

    def f(cv):
        ctx = cv.ctx
        if k == 0:
            bg(cv, rgb(255, 190, 210))
            for (x, y, a) in ((18, 18, 0.5), (33, 24, -0.7), (22, 34, 1.4), (36, 38, 0.2)):
                A.outline_fill(cv, lambda c, x=x, y=y, a=a: A.ellipse_r(c, x, y, 8, 5, a), rgb(240, 80, 120), ow=1.2)
        elif k == 1:
            bg(cv, rgb(180, 225, 255))
            for (x, y, r) in ((20, 30, 9), (33, 20, 7), (34, 36, 5), (16, 16, 4)):
                stroke(ctx, lambda c, x=x, y=y, r=r: circle(c, x, y, r), P["white"], 2)
                fill(ctx, lambda c, x=x, y=y, r=r: circle(c, x - r * 0.35, y - r * 0.35, r * 0.22), P["white"])
        elif k == 2:
            bg(cv, rgb(150, 190, 240))
            stroke(ctx, lambda c: A.snowflake_path(c, 26, 26, 15), P["white"], 2.6)
        elif k == 3:
            bg(cv, rgb(60, 50, 130))
            for (x, y, col) in ((20, 22, rgb(255, 130, 200)), (33, 31, rgb(255, 225, 110))):
                for i in range(10):
                    a = i * math.pi / 5
                    stroke(ctx, lambda c, a=a, x=x, y=y: (c.move_to(x + 3 * math.cos(a), y + 3 * math.sin(a)), c.line_to(x + 10 * math.cos(a), y + 10 * math.sin(a))), col, 2)
        elif k == 4:
            bg(cv, rgb(255, 200, 220))
            A.outline_fill(cv, lambda c: heart(c, 22, 24, 20), rgb(240, 60, 110), ow=1.5)
            A.outline_fill(cv, lambda c: heart(c, 35, 34, 13), rgb(255, 110, 160), ow=1.2)
        elif k == 5:
            bg(cv, rgb(120, 90, 190))
            A.m_star(cv, 24, 28, 22)
            A.m_star(cv, 36, 17, 12)
            stroke(ctx, lambda c: (c.move_to(24, 44), c.line_to(24, 40), c.move_to(36, 30), c.line_to(36, 27)), rgb(255, 230, 140), 2)
    return f


def prince_icon(n):
    def f(cv):
        cv.ctx.set_source(radial(26, 20, 30, [(0, rgb(220, 235, 255)), (1, rgb(150, 185, 240))])); cv.ctx.paint()
        fig = draw_prince(n)
        ctx = cv.ctx
        ctx.save()
        s = 52.0 / 140
        ctx.translate(26 - 150 * s, 4 - 40 * s)
        ctx.scale(s, s)
        ctx.set_source_surface(fig.surface, 0, 0)
        ctx.get_source().set_filter(cairo.FILTER_BEST)
        ctx.paint()
        ctx.restore()
    return f


def bg_icon(k, thumbs):
    def f(cv):
        img = thumbs[k]
        ctx = cv.ctx
        ctx.save()
        s = 52.0 / 520
        ctx.translate(26 - 384 * s, 26 - 560 * s)
        ctx.scale(s, s)
        ctx.set_source_surface(img.surface, 0, 0)
        ctx.get_source().set_filter(cairo.FILTER_BEST)
        ctx.paint()
        ctx.restore()
    return f


# ------------------------------------------------------------------ princes

def draw_prince(n):
    L = PRINCES[n]
    cv = Canvas(300, 720)
    ctx = cv.ctx
    cx = 150
    coat, trim, skin = L["coat"], L["trim"], L["skin"]
    oc = darker(coat, 0.45) if n != 3 else rgb(170, 160, 190)
    # legs and boots
    for sg in (-1, 1):
        A.outline_fill(cv, lambda c, sg=sg: rrect(c, cx + sg * 24 - 16, 420, 32, 250, 12), L["pants"], ow=2.5, outline=darker(L["pants"], 0.4))
        A.outline_fill(cv, lambda c, sg=sg: (rrect(c, cx + sg * 24 - 18, 600, 36, 100, 10), ellipse(c, cx + sg * 30, 704, 26, 12)), rgb(50, 35, 45), ow=2.5,
                       outline=rgb(20, 10, 20))
        stroke(ctx, lambda c, sg=sg: (c.move_to(cx + sg * 24 - 18, 610), c.line_to(cx + sg * 24 + 18, 610)), trim, 3)
    # coat with tails
    def coat_p(c):
        c.new_sub_path()
        c.move_to(cx - 56, 200); c.line_to(cx + 56, 200)
        c.curve_to(cx + 66, 300, cx + 64, 380, cx + 70, 470)
        c.line_to(cx + 30, 480); c.line_to(cx, 420); c.line_to(cx - 30, 480); c.line_to(cx - 70, 470)
        c.curve_to(cx - 64, 380, cx - 66, 300, cx - 56, 200)
        c.close_path()
    style.shape(cv, coat_p, coat, outline=oc, outline_w=3, shadow=False)
    # lapels, buttons, sash, belt
    fill(ctx, lambda c: polygon(c, [(cx - 20, 196), (cx + 20, 196), (cx + 14, 300), (cx - 14, 300)]), rgb(255, 255, 255))
    stroke(ctx, lambda c: polygon(c, [(cx - 20, 196), (cx + 20, 196), (cx + 14, 300), (cx - 14, 300)]), rgb(190, 190, 200), 1.5)
    for y in (230, 265, 300, 335, 370):
        for sg in (-1, 1):
            A.outline_fill(cv, lambda c, y=y, sg=sg: circle(c, cx + sg * 26, y, 4.5), trim, ow=1.2)
    sash = rgb(230, 60, 90) if n != 1 else rgb(60, 100, 210)
    A.outline_fill(cv, lambda c: polygon(c, [(cx - 54, 206), (cx - 34, 200), (cx + 60, 352), (cx + 44, 368)], 3), sash, ow=2)
    A.outline_fill(cv, lambda c: rrect(c, cx - 62, 390, 124, 16, 4), darker(coat, 0.3) if n != 3 else rgb(230, 200, 120), ow=2)
    A.outline_fill(cv, lambda c: rrect(c, cx - 10, 388, 20, 20, 3), trim, ow=2)
    # arms with cuffs and white gloves
    for sg in (-1, 1):
        A.outline_fill(cv, lambda c, sg=sg: (c.move_to(cx + sg * 50, 206), c.curve_to(cx + sg * 84, 230, cx + sg * 86, 330, cx + sg * 80, 420),
                                             c.line_to(cx + sg * 58, 420), c.curve_to(cx + sg * 60, 340, cx + sg * 56, 260, cx + sg * 40, 230), c.close_path()),
                       coat, ow=3, outline=oc)
        A.outline_fill(cv, lambda c, sg=sg: rrect(c, cx + sg * 69 - 14, 408, 28, 14, 4), trim, ow=1.5)
        A.outline_fill(cv, lambda c, sg=sg: ellipse(c, cx + sg * 69, 434, 13, 15), rgb(255, 255, 255), ow=2, outline=rgb(180, 180, 190))
    # epaulettes with fringes
    for sg in (-1, 1):
        A.outline_fill(cv, lambda c, sg=sg: ellipse(c, cx + sg * 52, 206, 20, 10), trim, ow=2)
        for k in range(5):
            stroke(ctx, lambda c, sg=sg, k=k: (c.move_to(cx + sg * (38 + k * 7), 214), c.line_to(cx + sg * (38 + k * 7), 228)), darker(trim, 0.1), 2.5)
    # neck and head; he looks towards the princess (to the right for this drawing)
    A.outline_fill(cv, lambda c: rrect(c, cx - 14, 150, 28, 50, 8), skin, ow=2.5)
    fill(ctx, lambda c: polygon(c, [(cx - 18, 188), (cx + 18, 188), (cx, 214)]), rgb(255, 255, 255))
    hair = L["hair"]
    ho = darker(hair, 0.4)
    A.outline_fill(cv, lambda c: ellipse(c, cx - 2, 96, 50, 52), hair, ow=3, outline=ho)
    for sg in (-1, 1):
        A.outline_fill(cv, lambda c, sg=sg: ellipse(c, cx + sg * 44, 116, 8, 11), skin, ow=2.5)
    A.outline_fill(cv, lambda c: (c.move_to(cx - 44, 100), c.curve_to(cx - 44, 170, cx + 44, 170, cx + 44, 100), c.curve_to(cx + 44, 70, cx - 44, 70, cx - 44, 100), c.close_path()),
                   skin, ow=2.5)
    # fringe swept to one side
    A.outline_fill(cv, lambda c: (c.move_to(cx - 48, 110), c.curve_to(cx - 56, 50, cx + 40, 30, cx + 50, 100), c.curve_to(cx + 30, 78, cx + 10, 80, cx - 6, 90),
                                  c.curve_to(cx - 20, 86, cx - 34, 96, cx - 48, 110), c.close_path()), hair, ow=3, outline=ho)
    for ex in (cx - 14, cx + 20):
        fill(ctx, lambda c, ex=ex: ellipse(c, ex, 116, 5.5, 7), rgb(255, 255, 255))
        fill(ctx, lambda c, ex=ex: circle(c, ex + 2.5, 117, 4), rgb(60, 50, 90))
        fill(ctx, lambda c, ex=ex: circle(c, ex + 1.5, 115, 1.4), P["white"])
        stroke(ctx, lambda c, ex=ex: (c.move_to(ex - 8, 104), c.curve_to(ex - 3, 100, ex + 3, 100, ex + 8, 103)), ho, 2.5)
    stroke(ctx, lambda c: c.arc(cx + 6, 134, 9, 0.35, 2.6), rgb(190, 80, 90), 2.5)
    stroke(ctx, lambda c: (c.move_to(cx + 4, 120), c.line_to(cx + 7, 126)), darker(skin, 0.3), 2)
    style.soft_glow(ctx, cx - 24, 130, 8, 5, rgb(255, 140, 150), 0.35)
    style.soft_glow(ctx, cx + 34, 130, 8, 5, rgb(255, 140, 150), 0.35)
    style.gold_tiara(cv, cx, 46, 58, 30, gems=(rgb(60, 110, 230), rgb(230, 40, 70), rgb(60, 110, 230)))
    return cv


def build(pack):
    pack.jpeg("image/pl_bg.jpg", ballroom_default())
    rooms = [fn() for fn in BALLROOMS]
    for k, cv in enumerate(rooms):
        pack.jpeg("image/pl_bg%d.jpg" % k, cv)
    pack.png("image/pl_effectBtn.png", round_btn(rgb(255, 130, 180), glyph_wand))
    pack.png("image/pl_princeBtn.png", round_btn(rgb(90, 150, 240), glyph_crown))
    pack.png("image/pl_bgBtn.png", round_btn(rgb(190, 150, 235), glyph_frame))
    pack.png("image/pl_optE_bg.png", strip(542, rgb(255, 150, 195)))
    pack.png("image/pl_optP_bg.png", strip(384, rgb(120, 170, 245)))
    pack.png("image/pl_optB_bg.png", strip(308, rgb(200, 165, 240)))
    for k in range(6):
        pack.png("image/pl_effect_icn%d.png" % k, icon_disc(eff_icon(k)))
        pack.png("image/pl_effect_selicn%d.png" % k, icon_disc(eff_icon(k), selected=True))
    princes = []
    for n in range(4):
        p = draw_prince(n)
        princes.append(p)
        pack.png("image/pl_prince_icn%d.png" % n, icon_disc(prince_icon(n)))
        pack.png("image/pl_prince_selicn%d.png" % n, icon_disc(prince_icon(n), selected=True))
    for k in range(3):
        pack.png("image/pl_bg_icn%d.png" % k, icon_disc(bg_icon(k, rooms)))
        pack.png("image/pl_bg_selicn%d.png" % k, icon_disc(bg_icon(k, rooms), selected=True))
    for n, p in enumerate(princes):
        if n % 2 == 1:
            # odd princes stand right of her and face left: mirror the drawing
            m = Canvas(p.w, p.h)
            m.ctx.translate(p.w, 0)
            m.ctx.scale(-1, 1)
            m.ctx.set_source_surface(p.surface, 0, 0)
            m.ctx.paint()
            p = m
        pack.png("image/pl_prince%d.png" % n, p)
    A.copy_particles(pack, ["pl_effect%d.plist" % k for k in range(6)])
