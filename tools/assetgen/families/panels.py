"""The tools strip, the variant pad and its cards, the gold alert, the dress-up
category tabs and the sticker banner with its buttons."""
import math

import cairo
import numpy as np
from PIL import Image

from .. import style as S
from ..art_base import rgb, paint, line, body, gloss, darker, lighter, card, grey_of, to_canvas, rng, trim, \
    smooth_closed, poly
from ..style import Canvas, P, rrect, circle, ellipse, star, sparkle, vgrad, radial
from .. import art_wear as W


def strip():
    w, h = 768, 150
    cv = Canvas(w, h)
    ctx = cv.ctx
    # opaque shelf: cream-white body, pink rim on top, soft inner shadow under the rim
    paint(ctx, lambda c: c.rectangle(0, 0, w, h), vgrad(0, h, [(0, rgb(255, 250, 246)), (1, rgb(250, 236, 240))]))
    paint(ctx, lambda c: c.rectangle(0, 0, w, 14), vgrad(0, 14, [(0, lighter(P["rose"], 0.25)), (1, P["rose_dark"])]))
    paint(ctx, lambda c: c.rectangle(0, 14, w, 3), darker(P["rose"], 0.25))
    paint(ctx, lambda c: c.rectangle(0, 17, w, 18), vgrad(17, 35, [(0, (0.55, 0.3, 0.45, 0.22)), (1, (0.55, 0.3, 0.45, 0))]))
    for x in range(0, w, 24):
        paint(ctx, lambda c, x=x: circle(c, x + 12, 7, 2.2), (1, 1, 1, 0.7))
    paint(ctx, lambda c: c.rectangle(0, h - 8, w, 8), vgrad(h - 8, h, [(0, (0.9, 0.8, 0.85, 0)), (1, (0.85, 0.72, 0.8, 0.9))]))
    return cv, True


def tab(up):
    cv = Canvas(84, 48)
    ctx = cv.ctx
    p = lambda c: (c.new_sub_path(), c.move_to(4, 47), c.line_to(4, 16), c.curve_to(4, 4, 10, 2, 18, 2),
                   c.line_to(66, 2), c.curve_to(74, 2, 80, 4, 80, 16), c.line_to(80, 47), c.close_path())
    body(ctx, p, P["rose"], 2.5)
    gloss(ctx, p, 2, 24, 0.5)
    d = -1 if up else 1
    line(ctx, lambda c: (c.move_to(30, 18 - d * 4), c.line_to(42, 18 + d * 6), c.line_to(54, 18 - d * 4)), (1, 1, 1), 5)
    return cv


def page_dot(sel):
    cv = Canvas(16, 16)
    ctx = cv.ctx
    paint(ctx, lambda c: circle(c, 8, 8, 7.2), (1, 1, 1))
    paint(ctx, lambda c: circle(c, 8, 8, 5.6), P["magenta"] if sel else lighter(P["rose"], 0.35))
    if sel:
        paint(ctx, lambda c: circle(c, 6.2, 6.2, 1.8), (1, 1, 1, 0.9))
    line(ctx, lambda c: circle(c, 8, 8, 7.2), darker(P["rose"], 0.3), 0.9)
    return cv


def gold_badge():
    cv = Canvas(56, 26)
    ctx = cv.ctx
    p = lambda c: rrect(c, 1, 2, 50, 22, 11)
    body(ctx, p, rgb(255, 205, 70), 1.8, outline=rgb(185, 130, 30))
    gloss(ctx, p, 2, 12, 0.55)
    body(ctx, lambda c: circle(c, 45.5, 13, 9.5), rgb(255, 215, 60), 1.6, outline=rgb(170, 110, 20))
    line(ctx, lambda c: circle(c, 45.5, 13, 6), rgb(200, 140, 30), 1.3)
    paint(ctx, lambda c: star(c, 45.5, 13.3, 4, 1.8), rgb(255, 245, 180))
    return cv


def pad(base, trim_col, handle_col):
    w, h = 140, 626
    cv = Canvas(w, h)
    ctx = cv.ctx
    p = lambda c: rrect(c, 2, 2, w - 4, h - 6, 26)
    cv.shadow(p, dy=3, blur=3, alpha=0.3)
    body(ctx, p, base, 3, outline=darker(base, 0.35))
    paint(ctx, lambda c: rrect(c, 6, 18, 28, h - 40, 14), handle_col)
    for y in range(h // 2 - 40, h // 2 + 41, 20):
        paint(ctx, lambda c, y=y: circle(c, 20, y, 4), (1, 1, 1, 0.8))
    # white inner window: the table (90 x 546) at (42, 40) from the lower-left
    win = lambda c: rrect(c, 38, h - 40 - 546 - 4, 98, 554, 12)
    paint(ctx, win, (1, 1, 1))
    line(ctx, win, trim_col, 3)
    return cv


def cell_frame():
    return card(86, 126, border=P["rose"], r=14)


def color_frame():
    cv = cell_frame()
    ctx = cv.ctx
    ctx.save()
    ctx.set_operator(cairo.OPERATOR_CLEAR)
    ctx.new_path()
    circle(ctx, 43, 62, 32)
    ctx.fill()
    ctx.restore()
    line(ctx, lambda c: circle(c, 43, 62, 33.5), P["rose"], 3)
    return cv


def blob(source):
    cv = Canvas(64, 64)
    ctx = cv.ctx
    paint(ctx, lambda c: circle(c, 32, 32, 31), source)
    g = cairo.LinearGradient(0, 20, 0, 64)
    g.add_color_stop_rgba(0, 0, 0, 0, 0)
    g.add_color_stop_rgba(1, 0, 0, 0, 0.22)
    paint(ctx, lambda c: circle(c, 32, 32, 31), g)
    paint(ctx, lambda c: ellipse(c, 22, 19, 9, 6), (1, 1, 1, 0.85))
    return cv


def swatch_tint():
    cv = blob((1, 1, 1))
    return to_canvas(grey_of(cv.image()))


def mc_icon(k):
    if k == 2:
        g = cairo.LinearGradient(0, 0, 64, 64)
        g.add_color_stop_rgb(0, *rgb(255, 60, 200))
        g.add_color_stop_rgb(1, *rgb(110, 30, 120))
        return blob(g)
    if k == 3:
        cv = Canvas(64, 64)
        ctx = cv.ctx
        ctx.save()
        ctx.new_path()
        circle(ctx, 32, 32, 31)
        ctx.clip()
        for i, cc in enumerate([rgb(255, 190, 215), rgb(215, 190, 250), rgb(255, 255, 255), rgb(255, 245, 160)]):
            paint(ctx, lambda c, i=i: c.rectangle(0, i * 16, 64, 16), cc)
        ctx.restore()
        g = cairo.LinearGradient(0, 20, 0, 64)
        g.add_color_stop_rgba(0, 0, 0, 0, 0)
        g.add_color_stop_rgba(1, 0, 0, 0, 0.18)
        paint(ctx, lambda c: circle(c, 32, 32, 31), g)
        line(ctx, lambda c: circle(c, 32, 32, 30.5), rgb(220, 200, 230), 1.2)
        paint(ctx, lambda c: ellipse(c, 22, 19, 9, 6), (1, 1, 1, 0.85))
        return cv
    cv = Canvas(64, 64)
    ctx = cv.ctx
    for i in range(36):
        a0, a1 = i * 2 * math.pi / 36, (i + 1.05) * 2 * math.pi / 36
        import colorsys
        r, g_, b = colorsys.hsv_to_rgb(i / 36.0, 0.75, 1.0)
        paint(ctx, lambda c, a0=a0, a1=a1: (c.move_to(32, 32), c.arc(32, 32, 31, a0, a1), c.close_path()), (r, g_, b))
    paint(ctx, lambda c: circle(c, 32, 32, 10), (1, 1, 1, 0.9))
    paint(ctx, lambda c: ellipse(c, 22, 19, 9, 6), (1, 1, 1, 0.7))
    return cv


def seled_tip():
    cv = Canvas(90, 136)
    ctx = cv.ctx
    for i in range(8):
        a = 0.5 - i * 0.06
        line(ctx, lambda c, i=i: rrect(c, 3 + i * 0.8, 3 + i * 0.8, 84 - i * 1.6, 130 - i * 1.6, 16), rgb(255, 200, 60), 5.5 - i * 0.5, max(0.05, a))
    line(ctx, lambda c: rrect(c, 4, 4, 82, 128, 16), rgb(255, 215, 80), 3, 0.9)
    return cv


def eraser_card():
    from ..art_base import eraser
    cv = cell_frame()
    e = eraser()
    cv.ctx.save()
    cv.ctx.translate(43 - 35 * 0.95, 62 - 35 * 0.95)
    cv.ctx.scale(0.95, 0.95)
    cv.ctx.set_source_surface(e.surface, 0, 0)
    cv.ctx.paint()
    cv.ctx.restore()
    return cv


def none_card():
    cv = cell_frame()
    ctx = cv.ctx
    line(ctx, lambda c: circle(c, 43, 62, 24), rgb(170, 165, 180), 6)
    line(ctx, lambda c: (c.move_to(27, 78), c.line_to(59, 46)), rgb(235, 80, 100), 6)
    return cv


def random_blue_card():
    cv = Canvas(86, 126)
    ctx = cv.ctx
    r = rng(1)
    ctx.save()
    ctx.new_path()
    circle(ctx, 43, 62, 32)
    ctx.clip()
    paint(ctx, lambda c: c.rectangle(0, 0, 86, 126), rgb(225, 240, 255))
    for _ in range(90):
        col = (r.uniform(0.0, 0.3), r.uniform(0.4, 0.85), r.uniform(0.75, 1.0))
        paint(ctx, lambda c, x=r.uniform(10, 76), y=r.uniform(28, 96), rr=r.uniform(1.5, 4): circle(c, x, y, rr), col)
    ctx.restore()
    fr = color_frame()
    cv.paste(fr, 0, 0)
    return cv


def dialog(text, cn, empty):
    w, h = 520, 360
    cv = Canvas(w, h)
    ctx = cv.ctx
    p = lambda c: rrect(c, 6, 28, w - 12, h - 34, 34)
    cv.shadow(p, dy=3, blur=3, alpha=0.3)
    body(ctx, p, rgb(255, 248, 238), 4, outline=P["rose_dark"])
    line(ctx, lambda c: rrect(c, 16, 38, w - 32, h - 52, 26), lighter(P["rose"], 0.4), 2.5)
    # pink ribbon title band
    rib = lambda c: poly(c, [(110, 6), (410, 6), (430, 30), (410, 54), (110, 54), (90, 30)])
    body(ctx, rib, P["rose"], 3)
    gloss(ctx, rib, 6, 30, 0.5)
    S.gold_tiara(cv, 260, 30, 66, 34)
    # coin or empty purse at the left, the message at the right
    if not empty:
        body(ctx, lambda c: circle(c, 112, 160, 58), rgb(255, 210, 60), 4, outline=rgb(180, 120, 20))
        line(ctx, lambda c: circle(c, 112, 160, 42), rgb(210, 150, 30), 3)
        paint(ctx, lambda c: star(c, 112, 162, 26, 11), rgb(255, 240, 170))
        paint(ctx, lambda c: sparkle(c, 160, 108, 14), (1, 1, 1))
    else:
        purse = lambda c: smooth_closed(c, [(60, 130), (164, 130), (176, 200), (150, 222), (74, 222), (48, 200)], 0.5)
        body(ctx, purse, rgb(200, 150, 230), 3.5)
        line(ctx, lambda c: c.arc(112, 132, 34, math.pi, 2 * math.pi), rgb(150, 100, 180), 5)
        for dx in (-1, 1):
            paint(ctx, lambda c, dx=dx: circle(c, 112 + dx * 14, 128, 7), rgb(255, 210, 60))
        line(ctx, lambda c: (c.move_to(90, 175), c.line_to(134, 175)), rgb(140, 90, 170), 3)
    lines = text
    size = 34 if cn else 30
    y0 = 146 - (len(lines) - 1) * 21
    for i, t in enumerate(lines):
        S.text(cv, t, 348, y0 + i * 42, size, fill_=P["plum"], max_w=276, max_h=40)
    return cv


def yes_no(label, col):
    # The dialogs centre their buttons 18.5 units above their bottom edge, so
    # a button drawn over its whole picture would hang across the frame. The
    # pill fills the top 66 rows of a 124-row picture: centred there it sits
    # inside the frame, 16 units clear of the dialog's bottom edge.
    w, h, ph = 150, 124, 66
    cv = Canvas(w, h)
    S.pill_button(cv, 2, 2, w - 4, ph - 7, col, rim=5)
    S.text(cv, label, w / 2, (ph - 5) / 2, 34, fill_=(1, 1, 1), outlines=[(4, darker(col, 0.45))], max_w=110, max_h=32)
    return cv


def op_tab(kind, sel):
    cv = Canvas(76, 76)
    ctx = cv.ctx
    base = lighter(P["rose"], 0.1) if not sel else rgb(255, 120, 170)
    p = lambda c: circle(c, 38, 37, 33)
    cv.shadow(p, dy=2, blur=2, alpha=0.3)
    paint(ctx, p, (1, 1, 1))
    paint(ctx, lambda c: circle(c, 38, 37, 29), vgrad(8, 66, [(0, lighter(base, 0.3)), (1, darker(base, 0.1))]))
    if sel:
        line(ctx, lambda c: circle(c, 38, 37, 33), rgb(255, 200, 50), 4.5)
    else:
        line(ctx, p, darker(P["rose"], 0.35), 1.5)
    g = glyph_item(kind)
    img = trim(g.image())
    s = min(44.0 / img.size[0], 40.0 / img.size[1])
    img = img.resize((max(1, int(img.size[0] * s)), max(1, int(img.size[1] * s))), Image.LANCZOS)
    cv.paste(img, 38 - img.size[0] // 2, 37 - img.size[1] // 2)
    if sel:
        paint(ctx, lambda c: sparkle(c, 60, 16, 7), (1, 1, 1))
    return cv


def glyph_item(kind):
    if kind == "hat":
        fr = W.hat_frame()
        W.draw_hat(fr, 1)
        return fr.cv
    if kind == "earring":
        fr = W.earring_frame()
        W.draw_earrings(fr, 4)
        return to_canvas(fr.cv.image().crop((0, 0, 210, 160)))
    if kind == "necklace":
        fr = W.necklace_frame()
        W.draw_necklace(fr, 2)
        return fr.cv
    if kind == "clothe":
        from .. import art_dress as D
        from ..art_base import fu_box
        (cx, cy), (w, h) = D.BOXES[14]
        fr = fu_box(cx, cy, w, h)
        D.draw_dress(fr, 14)
        return fr.cv
    if kind == "shoe":
        return heel_icon(rgb(255, 90, 140))
    # wand and glove
    cv = Canvas(120, 120)
    ctx = cv.ctx
    line(ctx, lambda c: (c.move_to(30, 110), c.line_to(70, 30)), rgb(190, 140, 40), 8)
    line(ctx, lambda c: (c.move_to(30, 110), c.line_to(70, 30)), (1, 1, 1), 4)
    body(ctx, lambda c: star(c, 74, 26, 24, 10), rgb(255, 210, 60), 2)
    body(ctx, lambda c: smooth_closed(c, [(78, 70), (104, 66), (112, 96), (100, 118), (80, 116), (70, 96)], 0.5), (1, 1, 1), 2.5,
         outline=rgb(180, 170, 200))
    return cv


def heel_icon(col):
    """A high-heeled court shoe seen from the side."""
    cv = Canvas(120, 80)
    ctx = cv.ctx
    shoe = lambda c: smooth_closed(c, [(8, 60), (20, 48), (50, 52), (78, 30), (98, 16), (108, 20), (104, 40), (100, 64),
                                       (88, 66), (60, 66), (30, 70), (10, 70)], 0.45)
    body(ctx, shoe, col, 2.5)
    body(ctx, lambda c: poly(c, [(92, 60), (104, 56), (106, 78), (100, 78)]), darker(col, 0.25), 2)
    paint(ctx, lambda c: smooth_closed(c, [(50, 54), (80, 34), (96, 24), (100, 36), (90, 52), (60, 58)], 0.5), darker(col, 0.35))
    gloss(ctx, shoe, 16, 50, 0.45)
    return cv


def banner():
    w, h = 92, 570
    cv = Canvas(w, h)
    ctx = cv.ctx
    p = lambda c: rrect(c, 3, 3, w - 6, h - 8, 30)
    cv.shadow(p, dy=3, blur=3, alpha=0.3)
    paint(ctx, p, (1, 1, 1))
    line(ctx, p, P["lilac"], 4)
    line(ctx, lambda c: rrect(c, 9, 9, w - 18, h - 20, 25), lighter(P["lilac"], 0.5), 2)
    # preview well at (46, 322) from the lower-left = row 248
    paint(ctx, lambda c: circle(c, 46, h - 322, 40), radial(46, h - 322 - 10, 46, [(0, rgb(255, 250, 255)), (1, rgb(235, 220, 245))]))
    line(ctx, lambda c: circle(c, 46, h - 322, 40), P["lilac_dark"], 2.5)
    return cv


def tb_button(kind, state):
    cv = Canvas(48, 48)
    ctx = cv.ctx
    col = P["lilac"] if kind not in ("trash",) else rgb(240, 120, 150)
    if kind in ("locked", "unlocked"):
        col = rgb(255, 190, 70)
    pressed = state == "selected"
    r = 21.5
    S.round_button(cv, 24, 23, r, col, rim=3.5, pressed=pressed)
    ctx.save()
    s = 0.86 if pressed else 1.0
    ctx.translate(24, 23)
    ctx.scale(s, s)
    ctx.translate(-24, -23)
    wc = (1, 1, 1)
    if kind == "mirror":
        for d in (-1, 1):
            paint(ctx, lambda c, d=d: poly(c, [(24 + d * 3, 14), (24 + d * 15, 23), (24 + d * 3, 32)]), wc)
        line(ctx, lambda c: (c.move_to(24, 11), c.line_to(24, 35)), wc, 2.2)
    elif kind in ("rotateLeft", "rotateRight"):
        cw = kind == "rotateRight"
        a0, a1 = (math.radians(300), math.radians(600)) if cw else (math.radians(240), math.radians(-60))
        if cw:
            line(ctx, lambda c: c.arc(24, 24, 10, a0, a1 - 0.35), wc, 3.5)
        else:
            line(ctx, lambda c: c.arc_negative(24, 24, 10, a0, a1 + 0.35), wc, 3.5)
        px_, py_ = 24 + 10 * math.cos(a1), 24 + 10 * math.sin(a1)
        tx, ty = (-math.sin(a1), math.cos(a1)) if cw else (math.sin(a1), -math.cos(a1))
        nx, ny = math.cos(a1), math.sin(a1)
        paint(ctx, lambda c: poly(c, [(px_ + tx * 5, py_ + ty * 5), (px_ - tx * 3 + nx * 6, py_ - ty * 3 + ny * 6),
                                      (px_ - tx * 3 - nx * 6, py_ - ty * 3 - ny * 6)]), wc)
    elif kind in ("zoomIn", "zoomOut"):
        line(ctx, lambda c: circle(c, 21, 21, 8.5), wc, 3.2)
        line(ctx, lambda c: (c.move_to(27.5, 27.5), c.line_to(34, 34)), wc, 4.5)
        line(ctx, lambda c: (c.move_to(16.5, 21), c.line_to(25.5, 21)), wc, 2.6)
        if kind == "zoomIn":
            line(ctx, lambda c: (c.move_to(21, 16.5), c.line_to(21, 25.5)), wc, 2.6)
    elif kind == "trash":
        paint(ctx, lambda c: poly(c, [(15, 17), (33, 17), (31, 35), (17, 35)]), wc)
        paint(ctx, lambda c: rrect(c, 13, 13, 22, 4, 2), wc)
        paint(ctx, lambda c: rrect(c, 20, 10, 8, 4, 2), wc)
        for x in (20, 24, 28):
            line(ctx, lambda c, x=x: (c.move_to(x, 21), c.line_to(x, 31)), darker(col, 0.2), 1.5)
    else:
        locked = kind == "locked"
        paint(ctx, lambda c: rrect(c, 14, 22, 20, 15, 3), wc)
        if locked:
            line(ctx, lambda c: c.arc(24, 21, 6.5, math.pi, 2 * math.pi), wc, 3)
        else:
            line(ctx, lambda c: c.arc(31, 19, 6.5, math.pi, 2 * math.pi), wc, 3)
        paint(ctx, lambda c: circle(c, 24, 29, 2.2), darker(col, 0.3))
    ctx.restore()
    if state == "disabled":
        img = grey_of(cv.image())
        a = np.asarray(img).copy()
        a[..., 3] = (a[..., 3].astype(np.uint16) // 2).astype(np.uint8)
        return to_canvas(Image.fromarray(a, "RGBA"))
    return cv


def getfree():
    return {
        "mode": "gravity", "texture": "ptc_sparkle.png", "capacity": 60, "duration": 0.4, "rate": 125.0,
        "life": 0.8, "lifeSpread": 0.2, "angle": 90.0, "angleSpread": 180.0, "speed": 150.0, "speedSpread": 50.0,
        "gravity": "{0,-200}", "area": "{10,10}", "sizeStart": 24.0, "sizeEnd": 8.0,
        "spinStart": 0.0, "spinEnd": 180.0, "spinEndSpread": 90.0,
        "colorStart": "{1,0.8431,0.3137,1}", "colorEnd": "{1,1,1,0}", "blendSrc": "one", "blendDst": "one",
        "space": "world",
    }


def build(pack):
    cv, _ = strip()
    pack.png("image/tp_bg.png", cv, opaque=True)
    pack.png("image/tp_down.png", tab(False))
    pack.png("image/tp_up.png", tab(True))
    pack.png("image/def_page.png", page_dot(False))
    pack.png("image/def_page_sel.png", page_dot(True))
    pack.png("image/comm_goldFrame.png", gold_badge())
    pack.png("image/pdp_bg.png", pad(rgb(215, 185, 245), P["lilac_dark"], P["rose"]))
    pack.png("image/op_bg.png", pad(rgb(255, 185, 210), rgb(225, 170, 40), rgb(255, 205, 80)))
    pack.png("image/pdp_cellFrame.png", cell_frame())
    pack.png("image/pdp_color_frame.png", color_frame())
    pack.png("image/pdp_color_icon.png", swatch_tint())
    for k in (2, 3, 4):
        pack.png("image/pdp_mc%d_icon.png" % k, mc_icon(k))
    pack.png("image/pdp_color_seledTip.png", seled_tip())
    pack.png("image/pdp_eraser_icon.png", eraser_card())
    pack.png("image/pdp_none.png", none_card())
    pack.png("image/pdp_mc1_full.png", random_blue_card())
    pack.plist("particles/getfree.plist", getfree())
    pack.png("image/ga_exchange.png", dialog(["Unlock it with", "your gold coins?"], False, False))
    pack.png("image/ga_exchange_cn.png", dialog(["用金币解锁吗？"], True, False))
    # Gold is paid at the grading after the prom ball, one coin per 100 points
    # of the score that the tools used in the makeovers earn.
    pack.png("image/ga_noEnough.png", dialog(["Not enough gold!", "Use more tools, then", "win gold at the prom."], False, True))
    pack.png("image/ga_noEnough_cn.png", dialog(["金币不够了！", "多用工具得高分，", "舞会后领金币。"], True, True))
    pack.png("image/comm_yes.png", yes_no("Yes", rgb(90, 200, 120)))
    pack.png("image/comm_yes_cn.png", yes_no("好的", rgb(90, 200, 120)))
    pack.png("image/comm_no.png", yes_no("No", P["rose_dark"]))
    pack.png("image/comm_no_cn.png", yes_no("不要", P["rose_dark"]))
    for kind in ("hat", "earring", "necklace", "clothe", "shoe", "diamond"):
        pack.png("image/op_%s.png" % kind, op_tab(kind, False))
        pack.png("image/op_%s_sel.png" % kind, op_tab(kind, True))
    pack.png("image/comm_none.png", Image.new("RGBA", (4, 4), (0, 0, 0, 0)))
    pack.png("image/ds_tb_gb.png", banner())
    for kind in ("mirror", "rotateLeft", "rotateRight", "zoomIn", "zoomOut", "trash"):
        pack.png("image/ds_tb_%s.png" % kind, tb_button(kind, "normal"))
        pack.png("image/ds_tb_%s_selected.png" % kind, tb_button(kind, "selected"))
        pack.png("image/ds_tb_%s_disabled.png" % kind, tb_button(kind, "disabled"))
    pack.png("image/ds_tb_unlocked.png", tb_button("unlocked", "normal"))
    pack.png("image/ds_tb_locked.png", tb_button("locked", "normal"))
