"""Results and grading: podium, medals and their glows, the "that's you" tag, the
score card with its buttons, titles, captions, stars, score bar and the coin."""
import math

from .. import style
from ..style import P, Canvas, circle, ellipse, heart, star, sparkle, polygon, rrect, fill, stroke, \
    darker, lighter, mix, radial, vgrad, linear
from .. import art2_common as A
from .. import art2_fx as FX
from ..art2_common import rgb

# Hand-authored files this family copies into the pack (under assets/).
INPUTS = ["particles/over.plist", "particles/sgw.plist", "particles/cionDown.plist"]

MEDALS = {1: ("gold", rgb(220, 40, 60)), 2: ("silver", rgb(60, 110, 220)), 3: ("bronze", rgb(60, 170, 90))}


def draw_platform():
    cv = Canvas(300, 80)
    ctx = cv.ctx
    # body of the podium (front face) and the top ellipse filling the upper 36 rows
    def side(c):
        c.new_sub_path()
        c.move_to(8, 18)
        c.line_to(8, 62)
        c.curve_to(8, 84, 292, 84, 292, 62)
        c.line_to(292, 18)
        c.close_path()
    ctx.new_path(); side(ctx)
    ctx.set_source(linear(0, 0, 300, 0, [(0, rgb(225, 220, 230)), (0.4, rgb(255, 255, 255)), (1, rgb(210, 205, 220))]))
    ctx.fill_preserve(); ctx.set_source_rgb(*rgb(170, 160, 180)); ctx.set_line_width(2.5); ctx.stroke()
    ctx.save(); ctx.new_path(); side(ctx); ctx.clip()
    ctx.set_source(A.metal_grad(44, 58, "gold"))
    ctx.new_path(); ctx.move_to(0, 40); ctx.curve_to(0, 64, 300, 64, 300, 40); ctx.line_to(300, 54); ctx.curve_to(300, 78, 0, 78, 0, 54); ctx.close_path()
    ctx.fill()
    ctx.restore()
    top = lambda c: ellipse(c, 150, 18, 142, 17)
    ctx.new_path(); top(ctx)
    ctx.set_source(radial(130, 12, 150, [(0, rgb(255, 255, 255)), (1, rgb(232, 226, 238))]))
    ctx.fill_preserve(); ctx.set_source_rgb(*rgb(180, 168, 190)); ctx.set_line_width(2.5); ctx.stroke()
    for x0 in (60, 140, 220):
        stroke(ctx, lambda c, x0=x0: (c.move_to(x0, 10), c.curve_to(x0 + 10, 18, x0 + 20, 14, x0 + 34, 24)), rgb(215, 205, 222), 1.5, 0.7)
    return cv


def draw_medal(k):
    metal, rib = MEDALS[k]
    cv = Canvas(110, 130)
    ctx = cv.ctx
    # ribbon on top: a V of two bands
    for sg in (-1, 1):
        pts = [(55 + sg * 6, 66), (55 + sg * 40, 2), (55 + sg * 18, 2), (55 - sg * 8, 56)]
        A.outline_fill(cv, lambda c, pts=pts: polygon(c, pts, 2), rib if sg < 0 else darker(rib, 0.12), ow=2)
    r = 40
    cy = 84
    cv.shadow(lambda c: circle(c, 55, cy, r), dy=3, blur=3, alpha=0.3)
    base = A.METALS[metal]
    ctx.new_path(); circle(ctx, 55, cy, r)
    ctx.set_source(radial(42, cy - 14, r * 1.5, [(0, lighter(base, 0.6)), (0.5, base), (1, darker(base, 0.3))]))
    ctx.fill_preserve(); ctx.set_source_rgb(*darker(base, 0.45)); ctx.set_line_width(3); ctx.stroke()
    stroke(ctx, lambda c: circle(c, 55, cy, r * 0.78), darker(base, 0.2), 2)
    for i in range(16):
        a = i * math.pi / 8
        fill(ctx, lambda c, a=a: circle(c, 55 + r * 0.89 * math.cos(a), cy + r * 0.89 * math.sin(a), 1.6), lighter(base, 0.5))
    style.text(cv, str(k), 55, cy + 1, 44, fill_=lighter(base, 0.55), outlines=[(6, darker(base, 0.5))], max_h=46)
    fill(ctx, lambda c: ellipse(c, 40, cy - 22, 10, 5), P["white"], 0.6)
    return cv


def draw_medal_glow(k):
    metal, _ = MEDALS[k]
    base = lighter(A.METALS[metal], 0.2)
    cv = Canvas(150, 170)
    ctx = cv.ctx
    cx, cy = 75, 104   # the medal face centre when the glow is centred on the medal
    ctx.save()
    ctx.translate(cx, cy)
    ctx.set_source(radial(0, 0, 70, [(0, base + (0,)), (0.6, base + (0,)), (0.68, base + (0.63,)), (0.85, base + (0.35,)), (1, base + (0,))]))
    ctx.paint()
    ctx.restore()
    for i in range(8):
        a = i * math.pi / 4 + 0.3
        x, y = cx + 58 * math.cos(a), cy + 58 * math.sin(a)
        if 0 <= y - 10 and y + 10 <= 170:
            fill(ctx, lambda c, x=x, y=y, i=i: sparkle(c, x, y, 9 if i % 2 else 6), lighter(base, 0.5), 0.62)
    # the glow pulses over the medal: it never gets more opaque than 160
    arr = A.surface_array(cv)
    a = arr[:, :, 3].astype("float32")
    f = (a.clip(160, 255) / 160.0)
    arr[:, :, :] = (arr.astype("float32") / f[:, :, None] + 0.5).astype("uint8")
    cv.surface.mark_dirty()
    return cv


def draw_youtip(cn=False):
    cv = Canvas(160, 70)
    col = rgb(255, 110, 170)
    def tag(c):
        c.new_sub_path()
        rrect(c, 3, 3, 154, 48, 20)
        c.new_sub_path()
        c.move_to(66, 48); c.line_to(80, 67); c.line_to(94, 48); c.close_path()
    ctx = cv.ctx
    cv.shadow(tag, dy=2, blur=2, alpha=0.25)
    ctx.new_path(); tag(ctx)
    ctx.set_source(style.toplit(3, 67, col)); ctx.fill()
    stroke(ctx, lambda c: rrect(c, 3, 3, 154, 48, 20), darker(col, 0.4), 2.5)
    stroke(ctx, lambda c: (c.move_to(68, 51), c.line_to(80, 66), c.line_to(92, 51)), darker(col, 0.4), 2.5)
    fill(ctx, lambda c: polygon(c, [(64, 45), (80, 64), (96, 45)]), col)
    style.gloss_band(ctx, lambda c: rrect(c, 6, 6, 148, 42, 18), 6, 26, 0.4)
    style.text(cv, "这是你！" if cn else "That's you!", 80, 27, 26, fill_=P["white"], outlines=[(5, darker(col, 0.45))], max_w=140, max_h=36)
    return cv


# ------------------------------------------------------------------ grading card

BARS = [(408.5, 282.5, "tub"), (188, 144, "face"), (141, 270.5, "comb"), (276.5, 282.5, "lipstick"),
        (334.5, 147.7, "dress"), (482.5, 144, "polish"), (541.5, 270.5, "wing")]
CARD_W, CARD_H = 694, 580


def tiny_icon(cv, kind, cx, cy, s=34):
    ctx = cv.ctx
    if kind == "tub":
        A.outline_fill(cv, lambda c: (c.move_to(cx - s * 0.5, cy - s * 0.05), c.line_to(cx + s * 0.5, cy - s * 0.05),
                                      c.curve_to(cx + s * 0.5, cy + s * 0.4, cx - s * 0.5, cy + s * 0.4, cx - s * 0.5, cy - s * 0.05), c.close_path()),
                       rgb(250, 250, 255), ow=2, outline=rgb(150, 140, 190))
        for k in range(4):
            A.outline_fill(cv, lambda c, k=k: circle(c, cx - s * 0.3 + k * s * 0.2, cy - s * 0.12 - (k % 2) * 4, s * 0.13), rgb(255, 190, 220), ow=1.5)
        stroke(ctx, lambda c: (c.move_to(cx - s * 0.35, cy + s * 0.3), c.line_to(cx - s * 0.4, cy + s * 0.45),
                               c.move_to(cx + s * 0.35, cy + s * 0.3), c.line_to(cx + s * 0.4, cy + s * 0.45)), rgb(200, 160, 60), 2.5)
    elif kind == "face":
        A.outline_fill(cv, lambda c: circle(c, cx, cy + 2, s * 0.4), rgb(255, 220, 200), ow=2)
        A.outline_fill(cv, lambda c: (c.move_to(cx - s * 0.46, cy - s * 0.05), c.curve_to(cx - s * 0.4, cy - s * 0.55, cx + s * 0.4, cy - s * 0.55, cx + s * 0.46, cy - s * 0.05),
                                      c.curve_to(cx + s * 0.2, cy - s * 0.2, cx - s * 0.2, cy - s * 0.2, cx - s * 0.46, cy - s * 0.05), c.close_path()), rgb(140, 210, 240), ow=2)
        for sg in (-1, 1):
            stroke(ctx, lambda c, sg=sg: c.arc(cx + sg * 6, cy + 3, 3, 3.4, 6.0), rgb(90, 60, 60), 2)
        stroke(ctx, lambda c: c.arc(cx, cy + 8, 5, 0.4, 2.7), rgb(220, 80, 100), 2)
    elif kind == "comb":
        A.outline_fill(cv, lambda c: rrect(c, cx - s * 0.5, cy - s * 0.3, s, s * 0.24, 4), rgb(240, 190, 70), ow=2)
        for k in range(9):
            x = cx - s * 0.44 + k * s * 0.11
            A.outline_fill(cv, lambda c, x=x: rrect(c, x, cy - s * 0.1, s * 0.06, s * 0.4, 1.5), rgb(240, 190, 70), ow=1.2)
    elif kind == "lipstick":
        A.outline_fill(cv, lambda c: rrect(c, cx - s * 0.16, cy + s * 0.02, s * 0.32, s * 0.46, 3), rgb(240, 190, 70), ow=2)
        A.outline_fill(cv, lambda c: polygon(c, [(cx - s * 0.12, cy + s * 0.04), (cx - s * 0.12, cy - s * 0.3), (cx + s * 0.12, cy - s * 0.48),
                                                 (cx + s * 0.12, cy + s * 0.04)], 2), rgb(230, 40, 80), ow=2)
    elif kind == "dress":
        A.outline_fill(cv, lambda c: polygon(c, [(cx - s * 0.14, cy - s * 0.46), (cx + s * 0.14, cy - s * 0.46), (cx + s * 0.16, cy - s * 0.05),
                                                 (cx + s * 0.48, cy + s * 0.46), (cx - s * 0.48, cy + s * 0.46), (cx - s * 0.16, cy - s * 0.05)], 3),
                       rgb(255, 130, 180), ow=2)
        fill(ctx, lambda c: rrect(c, cx - s * 0.17, cy - s * 0.1, s * 0.34, s * 0.08, 2), rgb(255, 230, 120))
    elif kind == "polish":
        A.outline_fill(cv, lambda c: rrect(c, cx - s * 0.1, cy - s * 0.5, s * 0.2, s * 0.36, 3), rgb(90, 70, 100), ow=2)
        A.outline_fill(cv, lambda c: rrect(c, cx - s * 0.3, cy - s * 0.16, s * 0.6, s * 0.62, 8), rgb(255, 90, 150), ow=2)
        fill(ctx, lambda c: ellipse(c, cx - s * 0.14, cy + s * 0.08, 2.5, 7), P["white"], 0.7)
    elif kind == "wing":
        for sg in (-1, 1):
            A.outline_fill(cv, lambda c, sg=sg: A.ellipse_r(c, cx + sg * s * 0.24, cy - s * 0.12, s * 0.26, s * 0.2, sg * -0.6), rgb(190, 180, 255), ow=2)
            A.outline_fill(cv, lambda c, sg=sg: A.ellipse_r(c, cx + sg * s * 0.2, cy + s * 0.2, s * 0.17, s * 0.14, sg * 0.6), rgb(220, 190, 255), ow=2)
        fill(ctx, lambda c: ellipse(c, cx, cy + 2, 3, s * 0.28), rgb(120, 80, 160))


def draw_card():
    cv = Canvas(CARD_W, CARD_H)
    ctx = cv.ctx
    H = CARD_H
    # cream and pink card with a gold frame
    card = lambda c: rrect(c, 4, 4, CARD_W - 8, H - 8, 46)
    ctx.new_path(); card(ctx)
    ctx.set_source(vgrad(0, H, [(0, rgb(255, 240, 246)), (1, rgb(255, 226, 238))]))
    ctx.fill()
    stroke(ctx, card, rgb(200, 150, 50), 8)
    stroke(ctx, card, rgb(255, 220, 110), 4)
    stroke(ctx, lambda c: rrect(c, 22, 22, CARD_W - 44, H - 44, 32), rgb(240, 180, 200), 2.5)
    inner = lambda c: rrect(c, 88, 40, CARD_W - 176, H - 80, 28)
    fill(ctx, inner, rgb(255, 252, 245))
    stroke(ctx, inner, rgb(245, 200, 215), 2)
    # frame ornaments in the outer band: hearts and tiny crowns at the corners
    for (x, y) in ((46, 90), (46, H - 90), (CARD_W - 46, 90), (CARD_W - 46, H - 90)):
        A.outline_fill(cv, lambda c, x=x, y=y: heart(c, x, y, 30), rgb(255, 140, 180), ow=2)
    for y in (200, 290, 380):
        for x in (46, CARD_W - 46):
            fill(ctx, lambda c, x=x, y=y: sparkle(c, x, y, 10), rgb(240, 190, 70), 0.9)
    # star sockets (panel y-up -> rows: row = H - y)
    for (x, y, s) in ((241, 514, 40), (347, 539, 48), (453, 514, 40)):
        fill(ctx, lambda c, x=x, y=y, s=s: star(c, x, H - y, s, s * 0.45, round_=4), rgb(245, 215, 225))
        stroke(ctx, lambda c, x=x, y=y, s=s: star(c, x, H - y, s, s * 0.45, round_=4), rgb(230, 190, 205), 2)
    # score grooves with their activity icon 40 above
    for (x, y, kind) in BARS:
        r = H - y
        fill(ctx, lambda c, x=x, r=r: rrect(c, x - 58, r - 14, 116, 28, 14), rgb(236, 214, 224))
        stroke(ctx, lambda c, x=x, r=r: rrect(c, x - 58, r - 14, 116, 28, 14), rgb(205, 170, 190), 2)
        fill(ctx, lambda c, x=x, r=r: rrect(c, x - 55, r - 11, 110, 6, 3), rgb(220, 195, 208), 0.8)
        tiny_icon(cv, kind, x, r - 40)
    # the light band for the captions and the two rose pills behind the numbers
    fill(ctx, lambda c: rrect(c, 92, H - 86 - 26, CARD_W - 184, 52, 26), rgb(255, 236, 244))
    # Pills fit a five-digit number and leave room for the caption to their left
    # (a caption centred 89 to the left may reach 40 from its centre).
    for x in (231, 511):
        A.outline_fill(cv, lambda c, x=x: rrect(c, x - 44, H - 87 - 20, 88, 40, 20), rgb(225, 110, 150), ow=2)
    return cv


def draw_grade_btn(kind):
    cv = Canvas(200, 80)
    col = rgb(190, 150, 235) if kind == "back" else rgb(255, 130, 170)
    style.pill_button(cv, 4, 4, 192, 68, col, rim=5)
    ctx = cv.ctx
    if kind == "back":
        # curved back arrow and a tiny chandelier
        stroke(ctx, lambda c: (c.move_to(120, 52), c.curve_to(130, 30, 110, 20, 80, 24)), darker(col, 0.45), 11)
        stroke(ctx, lambda c: (c.move_to(120, 52), c.curve_to(130, 30, 110, 20, 80, 24)), P["white"], 7)
        fill(ctx, lambda c: polygon(c, [(66, 24), (86, 10), (88, 38)], 2), P["white"])
        stroke(ctx, lambda c: polygon(c, [(66, 24), (86, 10), (88, 38)], 2), darker(col, 0.45), 2)
        cx = 152
        stroke(ctx, lambda c: (c.move_to(cx, 12), c.line_to(cx, 24)), rgb(255, 240, 170), 2)
        A.outline_fill(cv, lambda c: (c.move_to(cx - 18, 28), c.curve_to(cx - 12, 44, cx + 12, 44, cx + 18, 28), c.close_path()), rgb(255, 215, 90), ow=1.5)
        for dx in (-16, 0, 16):
            A.outline_fill(cv, lambda c, dx=dx: A.ellipse_r(c, cx + dx, 46 - abs(dx) * 0.2, 3, 5, 0), rgb(220, 240, 255), ow=1)
    else:
        stroke(ctx, lambda c: (c.move_to(62, 40), c.line_to(84, 58), c.line_to(122, 20)), darker(col, 0.45), 15)
        stroke(ctx, lambda c: (c.move_to(62, 40), c.line_to(84, 58), c.line_to(122, 20)), P["white"], 10)
        FX.coin(cv, 150, 42, 16)
    return cv


def draw_title(k, cn=False):
    words = (["做得不错！", "太棒了！", "完美公主！"] if cn else ["Good job!", "Wonderful!", "Perfect Princess!"])[k]
    cv = Canvas(360, 80)
    # letters in the lower 45 rows
    style.text(cv, words, 180, 80 - 24, 40, outlines=[(8, rgb(230, 90, 150)), (3, rgb(255, 255, 255))],
               gradient=(rgb(255, 240, 150), rgb(235, 170, 30)), max_w=350, max_h=44, shadow=True)
    return cv


def draw_caption(words):
    cv = Canvas(100, 40)
    style.text(cv, words, 50, 20, 28, fill_=rgb(200, 70, 120), outlines=[(5, P["white"])], max_w=80, max_h=34)
    return cv


def draw_star(w, h, crown=False):
    cv = Canvas(w, h)
    cx, cy = w / 2.0, h / 2.0 + h * 0.04
    r = min(w, h) * 0.49
    p = lambda c: star(c, cx, cy, r, r * 0.48, round_=r * 0.08)
    cv.shadow(p, dy=3, blur=3, alpha=0.3)
    ctx = cv.ctx
    ctx.new_path(); p(ctx)
    ctx.set_source(radial(cx - r * 0.2, cy - r * 0.3, r * 1.3, [(0, rgb(255, 250, 200)), (0.45, rgb(255, 210, 60)), (1, rgb(230, 150, 20))]))
    ctx.fill_preserve(); ctx.set_source_rgb(*rgb(190, 120, 20)); ctx.set_line_width(3.5); ctx.stroke()
    fill(ctx, lambda c: ellipse(c, cx - r * 0.2, cy - r * 0.25, r * 0.18, r * 0.1), P["white"], 0.8)
    if crown:
        style.gold_tiara(cv, cx, cy - r * 0.02, r * 0.6, r * 0.42, outline_w=2)
    fill(ctx, lambda c: sparkle(c, cx + r * 0.5, cy - r * 0.55, r * 0.2), P["white"])
    return cv


def draw_progress():
    cv = Canvas(110, 22)
    ctx = cv.ctx
    ctx.new_path(); rrect(ctx, 0, 0, 110, 22, 11)
    ctx.set_source(linear(0, 0, 110, 0, [(0, rgb(255, 110, 170)), (1, rgb(255, 205, 70))]))
    ctx.fill()
    style.gloss_band(ctx, lambda c: rrect(c, 0, 0, 110, 22, 11), 0, 11, 0.55)
    stroke(ctx, lambda c: (c.move_to(10, 6), c.line_to(100, 6)), P["white"], 2.5, 0.7)
    return cv


def draw_coin():
    cv = Canvas(120, 120)
    cv.shadow(lambda c: circle(c, 60, 60, 54), dy=3, blur=3, alpha=0.3)
    FX.coin(cv, 60, 58, 54)
    return cv


def build(pack):
    pack.png("image/rl_platform.png", draw_platform())
    for k in (1, 2, 3):
        pack.png("image/rl_lvl%d.png" % k, draw_medal(k))
        pack.png("image/rl_lvl%d_bot.png" % k, draw_medal_glow(k))
    pack.png("image/youTip.png", draw_youtip())
    pack.png("image/youTip_cn.png", draw_youtip(True))
    pack.png("image/grade_bg.png", draw_card())
    pack.png("image/grade_goback_btn.png", draw_grade_btn("back"))
    pack.png("image/grade_confirm_btn.png", draw_grade_btn("ok"))
    for k in range(3):
        pack.png("image/grade_txt_%d.png" % k, draw_title(k))
        pack.png("image/grade_txt_%d_cn.png" % k, draw_title(k, True))
    pack.png("image/grade_total_score.png", draw_caption("Score"))
    pack.png("image/grade_total_score_cn.png", draw_caption("总分"))
    pack.png("image/grade_fans.png", draw_caption("Fans"))
    pack.png("image/grade_fans_cn.png", draw_caption("粉丝"))
    pack.png("image/grade_star_0.png", draw_star(104, 100))
    pack.png("image/grade_star_1.png", draw_star(124, 118, crown=True))
    pack.png("image/grade_star_2.png", draw_star(104, 100))
    pack.png("image/grade_progress.png", draw_progress())
    pack.png("image/cionDown.png", draw_coin())
    A.copy_particles(pack, ["over.plist", "sgw.plist", "cionDown.plist"])
