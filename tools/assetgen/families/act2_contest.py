"""The judging contest: stage, host, speech panel and its captions, countdown
digits, title banner, like bar with its stars, the rivals' like badge and floor
shadow, and the rivals' palettes and the item catalogue."""
import math

from .. import style
from ..style import P, Canvas, circle, ellipse, heart, star, sparkle, polygon, rrect, fill, stroke, \
    darker, lighter, mix, radial, vgrad, linear
from .. import art2_common as A
from .. import art2_fx as FX
from ..art2_common import rgb

# Hand-authored files this family copies into the pack (under assets/).
INPUTS = ["particles/dzEffect.plist", "datalist/hairCol.plist", "datalist/brush1Col.plist", "datalist/ItemCatalogue.plist"]

PURPLE = rgb(120, 60, 170)


def draw_stage():
    W, H = 768, 1152
    cv = Canvas(W, H)
    ctx = cv.ctx
    ctx.set_source(vgrad(0, H, [(0, rgb(90, 40, 110)), (0.55, rgb(150, 70, 150)), (1, rgb(70, 30, 90))]))
    ctx.paint()
    # back wall glow and a star-shaped backdrop
    style.soft_glow(ctx, 384, 480, 360, 380, rgb(255, 200, 240), 0.55)
    for k in range(22):
        r = A.rng(k)
        fill(ctx, lambda c, r=r: sparkle(c, r.uniform(140, 630), r.uniform(120, 640), r.uniform(5, 12)), rgb(255, 235, 180), 0.55)
    # spotlights crossing
    for (x0, x1) in ((60, 470), (708, 300)):
        ctx.new_path(); ctx.move_to(x0 - 20, 0); ctx.line_to(x0 + 20, 0); ctx.line_to(x1 + 120, 900); ctx.line_to(x1 - 120, 900); ctx.close_path()
        ctx.set_source(vgrad(0, 900, [(0, (1, 1, 0.9, 0.28)), (1, (1, 1, 0.9, 0.03))]))
        ctx.fill()
    # catwalk: a pink runway in perspective
    ctx.new_path(); ctx.move_to(330, 560); ctx.line_to(438, 560); ctx.line_to(620, 1000); ctx.line_to(148, 1000); ctx.close_path()
    ctx.set_source(vgrad(560, 1000, [(0, rgb(255, 190, 220)), (1, rgb(240, 130, 180))])); ctx.fill()
    for t in (0.2, 0.45, 0.75):
        y = 560 + 440 * t
        xl, xr = 330 - 182 * t, 438 + 182 * t
        stroke(ctx, lambda c, y=y, xl=xl, xr=xr: (c.move_to(xl, y), c.line_to(xr, y)), rgb(255, 230, 245), 2, 0.7)
    stroke(ctx, lambda c: (c.move_to(330, 560), c.line_to(148, 1000), c.move_to(438, 560), c.line_to(620, 1000)), rgb(255, 220, 120), 4)
    ctx.set_source_rgb(*rgb(110, 50, 120)); ctx.rectangle(0, 540, W, 20); ctx.fill()
    # pink velvet curtains with a swagged valance
    for side in (0, 1):
        ctx.save()
        if side:
            ctx.translate(W, 0); ctx.scale(-1, 1)
        def curtain(c):
            c.new_sub_path(); c.move_to(0, 0); c.line_to(170, 0)
            c.curve_to(150, 300, 120, 500, 40, 620); c.curve_to(60, 760, 60, 900, 50, 1000); c.line_to(0, 1000); c.close_path()
        ctx.new_path(); curtain(ctx)
        ctx.set_source(linear(0, 0, 170, 0, [(0, rgb(200, 50, 110)), (0.3, rgb(240, 110, 160)), (0.6, rgb(210, 60, 120)),
                                             (0.85, rgb(245, 120, 170)), (1, rgb(200, 60, 120))]))
        ctx.fill()
        A.outline_fill(cv, lambda c: ellipse(c, 46, 620, 22, 12), rgb(255, 210, 90), ow=2)
        ctx.restore()
    for k in range(6):
        x = k * 128
        A.outline_fill(cv, lambda c, x=x: (c.move_to(x, 0), c.curve_to(x + 20, 90, x + 108, 90, x + 128, 0), c.close_path()), rgb(225, 80, 140), ow=3)
        fill(ctx, lambda c, x=x: circle(c, x, 12, 9), rgb(255, 215, 90))
    # audience silhouettes with glow sticks at the bottom
    ctx.set_source_rgb(*rgb(50, 20, 60)); ctx.rectangle(0, 1000, W, H - 1000); ctx.fill()
    r = A.rng(77)
    cols = [rgb(255, 120, 200), rgb(120, 230, 255), rgb(255, 240, 120), rgb(180, 255, 150)]
    for row, (y, s) in enumerate(((1010, 1.0), (1060, 1.15), (1110, 1.3))):
        for k in range(11):
            x = k * 74 + (row % 2) * 37 + r.uniform(-8, 8)
            fill(ctx, lambda c, x=x, y=y, s=s: circle(c, x, y, 20 * s), rgb(70 - row * 10, 30, 80 - row * 10))
            fill(ctx, lambda c, x=x, y=y, s=s: rrect(c, x - 30 * s, y + 16 * s, 60 * s, 60, 20 * s), rgb(70 - row * 10, 30, 80 - row * 10))
            if (k + row) % 3 == 0:
                col = cols[(k + row) % 4]
                ang = r.uniform(-0.5, 0.5)
                ctx.save(); ctx.translate(x + 24 * s, y - 6); ctx.rotate(ang)
                style.soft_glow(ctx, 0, -18, 14, 30, col, 0.6)
                fill(ctx, lambda c: rrect(c, -3, -40, 6, 36, 3), lighter(col, 0.5))
                ctx.restore()
    return cv


def draw_host():
    cv = Canvas(300, 400)
    ctx = cv.ctx
    skin = rgb(255, 222, 205)
    gown = rgb(190, 150, 235)
    # gown: a wide bell, turned towards the right
    def skirt(c):
        c.new_sub_path(); c.move_to(120, 200); c.curve_to(80, 280, 40, 340, 36, 394)
        c.line_to(250, 394); c.curve_to(236, 330, 200, 270, 176, 200); c.close_path()
    style.shape(cv, skirt, gown, outline_w=3, shadow=False)
    for k in range(8):
        fill(ctx, lambda c, k=k: star(c, 60 + k * 25, 370 - (k % 2) * 20, 6, 2.6), rgb(255, 240, 170))
    # cape and collar
    A.outline_fill(cv, lambda c: polygon(c, [(110, 160), (190, 160), (200, 230), (100, 230)], 10), lighter(gown, 0.1), ow=3)
    A.outline_fill(cv, lambda c: (c.move_to(96, 150), c.curve_to(120, 180, 180, 180, 204, 150), c.curve_to(180, 168, 120, 168, 96, 150), c.close_path()),
                   rgb(255, 255, 255), ow=2, outline=rgb(180, 160, 200))
    # head: silver hair in a bun, kind smile, looking right
    A.outline_fill(cv, lambda c: circle(c, 140, 58, 26), rgb(235, 235, 245), ow=3, outline=rgb(160, 160, 190))
    A.outline_fill(cv, lambda c: rrect(c, 136, 130, 20, 30, 8), skin, ow=2.5)
    A.outline_fill(cv, lambda c: ellipse(c, 150, 108, 40, 42), skin, ow=2.5)
    A.outline_fill(cv, lambda c: (c.move_to(108, 110), c.curve_to(104, 60, 190, 56, 192, 100), c.curve_to(170, 84, 140, 84, 120, 100),
                                  c.curve_to(116, 112, 112, 122, 108, 110), c.close_path()), rgb(235, 235, 245), ow=2.5, outline=rgb(160, 160, 190))
    for ex in (148, 172):
        stroke(ctx, lambda c, ex=ex: c.arc(ex, 108, 5, 3.5, 6.0), rgb(80, 50, 80), 2.5)
    style.soft_glow(ctx, 178, 122, 9, 6, rgb(255, 120, 150), 0.5)
    stroke(ctx, lambda c: c.arc(166, 124, 8, 0.3, 2.6), rgb(220, 70, 100), 2.5)
    style.gold_tiara(cv, 150, 70, 46, 22)
    # arm holding the star-topped microphone wand
    A.outline_fill(cv, lambda c: (c.move_to(180, 170), c.curve_to(220, 190, 236, 190, 244, 170), c.line_to(252, 178),
                                  c.curve_to(240, 210, 210, 210, 176, 196), c.close_path()), gown, ow=2.5)
    A.outline_fill(cv, lambda c: circle(c, 248, 172, 10), skin, ow=2)
    A.outline_fill(cv, lambda c: rrect(c, 242, 96, 10, 84, 4), rgb(255, 230, 240), ow=2, outline=rgb(200, 150, 180))
    A.outline_fill(cv, lambda c: circle(c, 247, 92, 14), rgb(120, 120, 140), ow=2, outline=rgb(60, 60, 80))
    A.m_star(cv, 247, 56, 56)
    for (x, y, s) in ((214, 40, 10), (284, 70, 8), (280, 24, 7)):
        fill(ctx, lambda c, x=x, y=y, s=s: sparkle(c, x, y, s), rgb(255, 230, 140))
    # the other hand, waving
    A.outline_fill(cv, lambda c: (c.move_to(120, 172), c.curve_to(90, 190, 76, 170, 72, 140), c.line_to(86, 138),
                                  c.curve_to(92, 160, 100, 168, 118, 158), c.close_path()), gown, ow=2.5)
    A.outline_fill(cv, lambda c: circle(c, 78, 132, 10), skin, ow=2)
    return cv


def draw_speech():
    cv = Canvas(350, 480)
    ctx = cv.ctx
    def bub(c):
        rrect(c, 6, 6, 338, 420, 60)
        c.new_sub_path(); c.move_to(60, 410); c.line_to(14, 474); c.line_to(120, 420); c.close_path()
    cv.shadow(bub, dy=3, blur=4, alpha=0.25)
    ctx.new_path(); bub(ctx)
    ctx.set_source_rgb(1, 1, 1); ctx.fill()
    stroke(ctx, lambda c: rrect(c, 6, 6, 338, 420, 60), rgb(255, 130, 180), 6)
    stroke(ctx, lambda c: (c.move_to(62, 424), c.line_to(16, 472), c.line_to(116, 424)), rgb(255, 130, 180), 6)
    fill(ctx, lambda c: polygon(c, [(56, 418), (22, 464), (118, 418)]), P["white"])
    stroke(ctx, lambda c: rrect(c, 20, 20, 310, 392, 48), rgb(255, 215, 230), 2)
    for (x, y) in ((40, 40), (310, 40), (310, 392)):
        fill(ctx, lambda c, x=x, y=y: heart(c, x, y, 18), rgb(255, 170, 200))
    return cv


def draw_talk(w, h, words, size):
    cv = Canvas(w, h)
    cjk = style.is_cjk(words)
    while True:
        lines = A.wrap_lines(cv.ctx, words, size, w - 16, cjk)
        lh = size * 1.3
        if len(lines) * lh <= h - 8 or size <= 22:
            break
        size -= 1
    y0 = h / 2.0 - (len(lines) - 1) * lh / 2.0
    for i, ln in enumerate(lines):
        style.text(cv, ln, w / 2.0, y0 + i * lh, size, fill_=PURPLE, outlines=[(4, rgb(255, 240, 250))], max_w=w - 6)
    return cv


def draw_digit(d):
    cv = Canvas(120, 140)
    style.text(cv, str(d), 60, 72, 130, outlines=[(12, rgb(200, 140, 30)), (5, rgb(255, 240, 170))],
               gradient=(rgb(255, 190, 220), rgb(235, 60, 140)), max_w=110, max_h=128, shadow=True)
    return cv


def draw_title(cn=False):
    cv = Canvas(500, 110)
    x, y, w, h = FX.ribbon(cv, 2, 6, 496, 100, rgb(255, 120, 175), tail=40)
    style.text(cv, "点一点你最喜欢的公主！" if cn else "Tap the princess you like best!", 250, y + h / 2 + 1, 30,
               fill_=P["white"], outlines=[(5, rgb(190, 50, 110))], max_w=w - 20, max_h=h - 14)
    return cv


def draw_like_bar():
    cv = Canvas(460, 64)
    style.shape(cv, lambda c: rrect(c, 3, 6, 454, 52, 26), rgb(255, 215, 90), outline=rgb(200, 140, 30), outline_w=3, shadow=False)
    fill(cv.ctx, lambda c: rrect(c, 10, 12, 440, 40, 20), rgb(255, 255, 255))
    stroke(cv.ctx, lambda c: rrect(c, 10, 12, 440, 40, 20), rgb(230, 200, 215), 1.5)
    return cv


def draw_like_fill():
    cv = Canvas(460, 40)
    ctx = cv.ctx
    ctx.new_path(); rrect(ctx, 0, 0, 460, 40, 6)
    ctx.set_source(linear(0, 0, 460, 0, [(0, rgb(255, 130, 180)), (1, rgb(215, 30, 140))])); ctx.fill()
    style.gloss_band(ctx, lambda c: rrect(c, 0, 0, 460, 40, 6), 0, 18, 0.5)
    stroke(ctx, lambda c: (c.move_to(8, 9), c.line_to(452, 9)), P["white"], 3, 0.8)
    return cv


def draw_star_frame(filled):
    cv = Canvas(60, 58)
    p = lambda c: star(c, 30, 31, 27, 12.5, round_=2.5)
    if filled:
        cv.shadow(p, dy=2, blur=2, alpha=0.3)
        ctx = cv.ctx
        ctx.new_path(); p(ctx)
        ctx.set_source(radial(25, 24, 34, [(0, rgb(255, 252, 210)), (0.5, rgb(255, 210, 60)), (1, rgb(230, 150, 20))])); ctx.fill_preserve()
        ctx.set_source_rgb(*rgb(190, 120, 20)); ctx.set_line_width(2.5); ctx.stroke()
        fill(ctx, lambda c: sparkle(c, 44, 14, 7), P["white"])
    else:
        fill(cv.ctx, p, rgb(255, 246, 230))
        stroke(cv.ctx, p, rgb(220, 160, 40), 4)
    return cv


def draw_dz_frame():
    cv = Canvas(202, 86)
    style.shape(cv, lambda c: rrect(c, 3, 3, 196, 78, 36), rgb(255, 140, 185), outline=P["white"], outline_w=5, shadow=False)
    stroke(cv.ctx, lambda c: rrect(c, 3, 3, 196, 78, 36), rgb(220, 90, 140), 1.5)
    style.gloss_band(cv.ctx, lambda c: rrect(c, 8, 8, 186, 68, 32), 8, 40, 0.35)
    stroke(cv.ctx, lambda c: heart(c, 101, 44, 54), P["white"], 4)
    return cv


def draw_shadow():
    cv = Canvas(260, 50)
    ctx = cv.ctx
    ctx.save(); ctx.translate(130, 25); ctx.scale(128, 23)
    ctx.set_source(radial(0, 0, 1, [(0, (0, 0, 0, 90 / 255.0)), (0.6, (0, 0, 0, 55 / 255.0)), (1, (0, 0, 0, 0))]))
    ctx.arc(0, 0, 1, 0, 2 * math.pi); ctx.fill()
    ctx.restore()
    return cv


TALK1 = ("Welcome to the Princess Contest! Help us find the loveliest princesses — give your like to your favourite!",
         "欢迎来到公主选美大赛！快来帮我们选出最可爱的公主，为你最喜欢的公主点赞吧！")
TALK2 = ("Thank you for voting! The results are coming in…", "谢谢你的投票！结果马上揭晓……")


def build(pack):
    pack.jpeg("image/ml_bg.jpg", draw_stage())
    pack.png("image/ml_mrc.png", draw_host())
    pack.png("image/ml_dBg.png", draw_speech())
    pack.png("image/ml_talk1.png", draw_talk(300, 300, TALK1[0], 30))
    pack.png("image/ml_talk1_cn.png", draw_talk(300, 300, TALK1[1], 30))
    pack.png("image/ml_talk2.png", draw_talk(300, 150, TALK2[0], 30))
    pack.png("image/ml_talk2_cn.png", draw_talk(300, 150, TALK2[1], 30))
    for d in (1, 2, 3):
        pack.png("image/ml_countdown%d.png" % d, draw_digit(d))
    pack.png("image/ml_title.png", draw_title())
    pack.png("image/ml_title_cn.png", draw_title(True))
    pack.png("image/ml_dzbg.png", draw_like_bar())
    pack.png("image/ml_dzPro.png", draw_like_fill())
    pack.png("image/ml_dzSFra.png", draw_star_frame(False))
    pack.png("image/ml_dzStat.png", draw_star_frame(True))
    pack.png("image/ml_dzFrame.png", draw_dz_frame())
    pack.png("image/ml_sh.png", draw_shadow())
    A.copy_particles(pack, ["dzEffect.plist"])
    for name in ("hairCol.plist", "brush1Col.plist", "ItemCatalogue.plist"):
        pack.authored("datalist/" + name)
