"""The spa: the bathroom, bath waters and the water line, the shampoo lather atlas,
each princess's hair in its four bath states with the conditioner coat, and the
floating rose petals with their armature."""
import json
import math

import cairo
import numpy as np
from PIL import Image

from .. import art_hair as HR
from .. import art_figure as FG
from ..art_base import Frame, rgb, paint, line, body, gloss, darker, lighter, smooth_closed, smooth_open, \
    rng, harden_surface, foam
from ..style import Canvas, rrect, circle, ellipse, sparkle, vgrad, radial

BW, BH = 768, 1152


def background():
    cv = Canvas(BW, BH)
    ctx = cv.ctx
    # tiles: mint and white
    paint(ctx, lambda c: c.rectangle(0, 0, BW, BH), rgb(236, 250, 244))
    for ty in range(0, 700, 48):
        for tx in range(0, BW, 48):
            if (tx // 48 + ty // 48) % 2 == 0:
                paint(ctx, lambda c, tx=tx, ty=ty: rrect(c, tx + 2, ty + 2, 44, 44, 6), rgb(200, 238, 222))
            else:
                paint(ctx, lambda c, tx=tx, ty=ty: rrect(c, tx + 2, ty + 2, 44, 44, 6), rgb(250, 255, 252))
    # arched window, upper left, with soft daylight
    wx, wy, ww, wh = 118, 150, 230, 330
    win = lambda c: (c.new_sub_path(), c.move_to(wx, wy + wh), c.line_to(wx, wy + ww / 2), c.arc(wx + ww / 2, wy + ww / 2, ww / 2, math.pi, 2 * math.pi),
                     c.line_to(wx + ww, wy + wh), c.close_path())
    body(ctx, win, rgb(255, 255, 255), 10, outline=rgb(240, 220, 230))
    ctx.save()
    ctx.new_path()
    win(ctx)
    ctx.clip()
    paint(ctx, lambda c: c.rectangle(0, 0, BW, BH), vgrad(wy, wy + wh, [(0, rgb(190, 225, 250)), (1, rgb(235, 248, 255))]))
    for cx_, cy_, r in ((180, 300, 30), (215, 290, 38), (250, 305, 28)):
        paint(ctx, lambda c, cx_=cx_, cy_=cy_, r=r: circle(c, cx_, cy_, r), (1, 1, 1, 0.9))
    ctx.restore()
    line(ctx, lambda c: (c.move_to(wx + ww / 2, wy), c.line_to(wx + ww / 2, wy + wh)), rgb(255, 255, 255), 8)
    line(ctx, lambda c: (c.move_to(wx, wy + wh * 0.55), c.line_to(wx + ww, wy + wh * 0.55)), rgb(255, 255, 255), 8)
    ctx.set_source(radial(wx + ww / 2, wy + wh / 2, 420, [(0, (1, 1, 0.95, 0.35)), (1, (1, 1, 1, 0))]))
    ctx.paint()
    # hanging plant at the right
    line(ctx, lambda c: (c.move_to(560, 0), c.line_to(560, 150)), rgb(190, 160, 120), 3)
    body(ctx, lambda c: (c.new_sub_path(), c.arc(560, 160, 42, 0, math.pi), c.close_path()), rgb(255, 180, 200), 3)
    r = rng(4)
    for i in range(14):
        a = r.uniform(0.2, 2.9)
        L = r.uniform(40, 140)
        line(ctx, lambda c, a=a, L=L: smooth_open(c, [(560, 165), (560 + math.cos(a) * L * 0.5, 170 + L * 0.3), (560 + math.cos(a) * L, 180 + L * 0.8)]),
             rgb(90, 170, 100), 3)
        paint(ctx, lambda c, a=a, L=L: ellipse(c, 560 + math.cos(a) * L, 180 + L * 0.8, 9, 6), rgb(110, 190, 110))
    # folded towels on a shelf at the right
    body(ctx, lambda c: rrect(c, 500, 380, 180, 12, 4), rgb(255, 255, 255), 2, outline=rgb(210, 200, 210))
    for i, col in enumerate((rgb(255, 190, 210), rgb(200, 180, 240), rgb(255, 255, 255))):
        body(ctx, lambda c, i=i: rrect(c, 520 + i * 8, 346 - i * 26, 140 - i * 16, 30, 10), col, 2)
    # marble ledge behind the tub (background y 470 ... 600 from the bottom)
    ly0, ly1 = BH - 600, BH - 470
    paint(ctx, lambda c: c.rectangle(0, ly0, BW, ly1 - ly0), vgrad(ly0, ly1, [(0, rgb(252, 250, 252)), (1, rgb(230, 226, 236))]))
    paint(ctx, lambda c: c.rectangle(0, ly0, BW, 10), rgb(255, 255, 255))
    for k in range(6):
        line(ctx, lambda c, k=k: smooth_open(c, [(k * 140, ly0 + 30), (k * 140 + 60, ly0 + 70), (k * 140 + 130, ly0 + 50)]), rgb(215, 205, 225), 2, 0.7)
    # the wall below the ledge and the floor
    paint(ctx, lambda c: c.rectangle(0, ly1, BW, BH - ly1), vgrad(ly1, BH, [(0, rgb(210, 240, 228)), (1, rgb(190, 228, 214))]))
    paint(ctx, lambda c: c.rectangle(0, BH - 90, BW, 90), rgb(250, 230, 236))
    # claw-foot tub: rim top at background y 380 (row 772), water ellipse centred (384, 275)
    rim = BH - 380
    wc = BH - 275
    for fx in (120, 648):
        body(ctx, lambda c, fx=fx: smooth_closed(c, [(fx - 26, BH - 140), (fx + 26, BH - 140), (fx + 18, BH - 60), (fx + 34, BH - 40), (fx - 34, BH - 40), (fx - 18, BH - 60)], 0.4),
             rgb(255, 205, 70), 3, outline=rgb(180, 130, 30))
    tub = lambda c: smooth_closed(c, [(10, rim + 10), (758, rim + 10), (740, rim + 200), (660, BH - 120), (108, BH - 120), (28, rim + 200)], 0.3)
    body(ctx, tub, (1, 1, 1), 4, outline=rgb(190, 190, 215))
    gloss(ctx, tub, rim, rim + 150, 0.0)
    paint(ctx, lambda c: smooth_closed(c, [(60, rim + 120), (110, BH - 150), (200, BH - 140), (120, rim + 110)], 0.4), (1, 1, 1, 0.8))
    paint(ctx, lambda c: ellipse(c, 384, rim + 14, 376, 22), rgb(245, 245, 252))
    body(ctx, lambda c: ellipse(c, 384, wc, 350, 100), rgb(200, 235, 245), 2, outline=rgb(170, 210, 230))
    for k in range(3):
        line(ctx, lambda c, k=k: ellipse(c, 384, wc + 10, 240 - k * 70, 60 - k * 16), (1, 1, 1), 2, 0.5)
    line(ctx, lambda c: ellipse(c, 384, rim + 14, 376, 22), rgb(200, 200, 220), 4)
    # gold taps on the rim
    body(ctx, lambda c: rrect(c, 686, rim - 60, 16, 60, 6), rgb(255, 205, 70), 2, outline=rgb(180, 130, 30))
    body(ctx, lambda c: rrect(c, 650, rim - 70, 52, 16, 8), rgb(255, 205, 70), 2, outline=rgb(180, 130, 30))
    return cv


def water_mask():
    w, h = 600, 110
    cv = Canvas(w, h)
    ctx = cv.ctx
    # translucent water below the ripple band (rows 64 ... 108)
    paint(ctx, lambda c: rrect(c, 4, 58, w - 8, 48, 20), vgrad(58, 106, [(0, rgb(225, 245, 250) + (0.47,)), (1, rgb(205, 235, 245) + (0.4,))]))
    # ripple band: canvas y 46 ... 60 from the bottom = rows 50 ... 64, alpha >= 200 over x 40 ... 560
    band = lambda c: (c.new_sub_path(), c.move_to(24, 68), [c.line_to(x, 44 + 2.5 * math.sin(x / 18.0)) for x in range(24, 577, 6)],
                      c.line_to(576, 68), c.curve_to(400, 71, 200, 71, 24, 68), c.close_path())
    paint(ctx, band, rgb(240, 252, 255) + (0.88,))
    ctx.save()
    ctx.new_path()
    band(ctx)
    ctx.clip()
    for k in range(4):
        line(ctx, lambda c, k=k: ellipse(c, 300, 56, 150 + k * 60, 8 + k * 3), (1, 1, 1), 2, 0.6)
    ctx.restore()
    r = rng(8)
    for _ in range(14):
        x, y = r.uniform(40, 560), r.uniform(12, 34)
        paint(ctx, lambda c, x=x, y=y: sparkle(c, x, y, r.uniform(3, 6)), (1, 1, 1, 0.42))
    a = np.asarray(cv.image()).copy()
    a[:2] = 0
    a[-2:] = 0
    a[:, :2] = 0
    a[:, -2:] = 0
    a[a[..., 3] == 0] = 0
    return Image.fromarray(a, "RGBA")


def water(col):
    cv = Canvas(700, 210)
    ctx = cv.ctx
    ctx.save()
    ctx.translate(350, 105)
    ctx.scale(1, 0.3)
    paint(ctx, lambda c: circle(c, 0, 0, 345), radial(0, 0, 345, [(0, lighter(col, 0.25) + (1,)), (0.93, col + (0.95,)), (1, col + (0.0,))]))
    ctx.restore()
    for k in range(3):
        line(ctx, lambda c, k=k: ellipse(c, 350, 110, 250 - k * 70, 62 - k * 16), (1, 1, 1), 2.2, 0.45)
    for x, y in ((200, 80), (470, 120), (330, 150)):
        paint(ctx, lambda c, x=x, y=y: sparkle(c, x, y, 8), (1, 1, 1, 0.8))
    return cv


# ------------------------------------------------------------------ bath hair (640 x 680, centred at model (488.3, 593))

HX0, HY0 = 168.3, 253.0


def hair_frame():
    return Frame(640, 680, 1.0, HX0, HY0 + 680)


def bath_updo(k, wet):
    """Hair pinned up for the bath: smooth over the head into a bun on the
    crown, close at the sides so the candles beside her head stay in view."""
    cap = HR.Piece(lambda c: smooth_closed(c, HR.superellipse(482, 690, 186, 200, 2.4, y_min=560), 0.4),
                   [[(482, 860), (420, 835), (345, 760), (315, 640)], [(482, 860), (544, 835), (619, 760), (649, 640)],
                    [(482, 860), (455, 850), (400, 800)], [(482, 860), (509, 850), (564, 800)]])
    r = 40 if wet else 50
    bun = HR.Piece(lambda c: ellipse(c, 482, 884, r * 1.45, r * 0.9),
                   [[(482 - r * 1.1, 880), (482 - r * 0.3, 884 + r * 0.6), (482 + r * 0.9, 890)],
                    [(482 - r * 0.8, 872), (482, 864), (482 + r * 1.0, 876)]],
                   shine=[[(482 - r * 0.9, 890), (482 - r * 0.4, 884 + r * 0.55), (482 + r * 0.2, 884 + r * 0.7)]])
    return [cap, bun]


def spa_pieces(k, state):
    # the picture's box ends at hu y 933: the crown is lowered to fit inside it
    cap = HR.cap_back(crown=0.62)
    if state == 0:      # pinned up for the bath
        ps = bath_updo(k, False)
    elif state == 1:    # wet: darker, sleeker, the bun tighter
        ps = bath_updo(k, True)
    elif state == 2:    # blow-dried: let down, fluffy and full
        ps = [cap, HR.curtain(226, 738, 290, wave=26, flare=44, scallop=11, n_strands=12, seed=k + 1),
              HR.curtain(250, 714, 330, wave=18, flare=30, scallop=9, n_strands=9, seed=k + 2.5)]
    else:               # styled: glossy ringlets falling from a smooth crown
        ps = [cap, HR.curtain(262, 702, 470, wave=8, flare=10, n_strands=7, seed=k)]
        for x, top in ((268, 600), (336, 560), (628, 560), (696, 600)):
            ps += HR.curls_column(x, top, 300, 40)
    return ps


def face_clear(ctx):
    ctx.save()
    ctx.set_operator(cairo.OPERATOR_CLEAR)
    ctx.new_path()
    FG.face_path(ctx)
    ctx.fill()
    # neck and shoulders stay clear as well
    ctx.new_path()
    ctx.rectangle(425, 250, 114, 300)
    ctx.fill()
    ctx.restore()


def spa_hair(k, state):
    fr = hair_frame()
    ctx = fr.ctx
    base = FG.HAIR[k]
    if state == 1:
        base = darker(base, 0.28)
    pieces = spa_pieces(k, state)
    for p in pieces:
        body(ctx, p.path, base, 0)
    lines = HR.render_lines(pieces, hair_frame(), ink=darker(base, 0.5), width=2.6)
    fr.paste(lines, 0, 0)
    ctx.save()
    ctx.new_path()
    for p in pieces:
        p.path(ctx)
    ctx.clip()
    if state == 1:
        r = rng(k)
        for _ in range(9):
            x, y = r.uniform(280, 690), r.uniform(430, 900)
            paint(ctx, lambda c, x=x, y=y: smooth_closed(c, [(x, y + 10), (x + 5, y - 2), (x, y - 8), (x - 5, y - 2)], 0.6), (0.85, 0.95, 1.0, 0.9))
    if state == 2:
        for dx in (-60, 60):
            line(ctx, lambda c, dx=dx: c.arc(482 + dx, 800, 150, math.pi * 0.55, math.pi * 0.85), (1, 1, 1), 14, 0.3)
    if state == 3:
        paint(ctx, lambda c: sparkle(c, 640, 880, 20), (1, 1, 1, 0.95))
        paint(ctx, lambda c: sparkle(c, 330, 600, 12), (1, 1, 1, 0.9))
    ctx.restore()
    # states 0 and 1 end above model y 390 (above the bath water)
    if state in (0, 1):
        ctx.save()
        ctx.set_operator(cairo.OPERATOR_CLEAR)
        ctx.new_path()
        ctx.rectangle(0, 0, 2000, 392)
        ctx.fill()
        ctx.restore()
    face_clear(ctx)
    harden_surface(fr.cv, 11)
    return fr.cv


def conditioner(hair_img):
    """Thick cream over the hair: near-opaque white with lilac ridges and tiny
    bubbles, so each stroke reads clearly on every hair colour."""
    a = np.asarray(hair_img, dtype=np.float32)
    h, w = a.shape[:2]
    yy = np.arange(h, dtype=np.float32)[:, None]
    xx = np.arange(w, dtype=np.float32)[None, :]
    # swirled ridges of cream: a wavy stripe pattern across the hair
    phase = (xx * 0.055 + yy * 0.035 + 2.2 * np.sin(xx * 0.018) * np.cos(yy * 0.021))
    ridge = 0.5 + 0.5 * np.sin(phase * math.pi)
    shade = np.clip((ridge - 0.78) / 0.22, 0, 1)          # the ridges' shadowed edges
    lit = np.clip((0.25 - ridge) / 0.25, 0, 1)            # their lit tops
    r = 250 - 40 * shade + 5 * lit
    g = 244 - 60 * shade + 11 * lit
    bl = 252 - 10 * shade + 3 * lit
    rng_ = np.random.default_rng(11)
    dots = rng_.random((h, w)) > 0.9975
    out = np.zeros((h, w, 4), dtype=np.uint8)
    out[..., 0] = np.clip(np.where(dots, 255, r), 0, 255)
    out[..., 1] = np.clip(np.where(dots, 255, g), 0, 255)
    out[..., 2] = np.clip(np.where(dots, 255, bl), 0, 255)
    al = np.where(a[..., 3] > 0, a[..., 3] / 255.0 * 238, 0)
    out[..., 3] = al.astype(np.uint8)
    out[out[..., 3] == 0] = 0
    return Image.fromarray(out, "RGBA")


def petal(w, h, col):
    cv = Canvas(w, h)
    ctx = cv.ctx
    p = lambda c: smooth_closed(c, [(w * 0.5, 2), (w - 3, h * 0.35), (w * 0.8, h - 3), (w * 0.5, h * 0.82), (w * 0.2, h - 3), (3, h * 0.35)], 0.6)
    body(ctx, p, col, 1.4)
    line(ctx, lambda c: smooth_open(c, [(w * 0.5, h * 0.8), (w * 0.48, h * 0.45), (w * 0.52, h * 0.15)]), darker(col, 0.2), 1.2, 0.7)
    gloss(ctx, p, 2, h * 0.5, 0.4)
    return cv


PETAL_BONES = [((-300, 0), 0, 20), ((-230, -55), 1, -35), ((-160, 45), 2, 70), ((-85, -20), 0, -10), ((-15, 60), 1, 45),
               ((20, -60), 0, -60), ((90, 25), 2, 15), ((165, -40), 1, -80), ((235, 50), 0, 110), ((300, -5), 2, -25)]


def petal_armature():
    bones = [{"name": "root", "parent": "", "x": 0, "y": 0, "rotation": 0, "scaleX": 1, "scaleY": 1, "z": 0, "displays": []}]
    timelines = {}
    for i, ((x, y), img, rot) in enumerate(PETAL_BONES):
        bones.append({"name": "p%d" % i, "parent": "root", "x": x, "y": y, "rotation": rot, "scaleX": 1, "scaleY": 1,
                      "z": i + 1, "displays": [{"image": "spa_petal%d.png" % img, "anchorX": 0.5, "anchorY": 0.5}]})
        sg = 1 if i % 2 == 0 else -1
        timelines["p%d" % i] = [
            {"frame": 0, "x": 0, "y": 0, "rotation": 0, "scaleX": 1, "scaleY": 1, "easing": "sineInOut"},
            {"frame": 36, "x": 6 * sg, "y": 4, "rotation": 12 * sg, "scaleX": 1.05, "scaleY": 1.05, "easing": "sineInOut"},
            {"frame": 72, "x": 0, "y": 0, "rotation": 0, "scaleX": 1, "scaleY": 1}]
    doc = {"format": 1, "fps": 24, "atlases": [],
           "armatures": [{"name": "petal", "bones": bones,
                          "animations": [{"name": "float", "frames": 72, "loop": True, "blendFrames": 0, "timelines": timelines}]}]}
    return json.dumps(doc, indent=1) + "\n"


def build(pack):
    pack.jpeg("image/spa_bg.jpg", background())
    pack.png("image/spa_waterMask.png", water_mask())
    for i, col in enumerate([rgb(120, 200, 235), rgb(250, 175, 205), rgb(190, 160, 235)]):
        pack.png("image/spa_water%d.png" % i, water(col))
    frames = [("spa_foam%d.png" % i, foam(col, 80, 76, 7, 30 + i, 17)) for i, col in
              enumerate([(1, 1, 1), rgb(255, 200, 220), rgb(220, 200, 250)])]
    pack.atlas("image/spa_foam.pvr.ccz", "image/spa_foam.plist", frames, packed=True)
    for k in range(4):
        for st in range(4):
            cv = spa_hair(k, st)
            pack.png("image/spa_hair%d_%d.png" % (k, st), cv)
            if st == 1:
                pack.png("image/spa_conditi_%d.png" % k, conditioner(cv.image()))
    for i, (w, h, col) in enumerate([(44, 36, rgb(200, 20, 50)), (40, 34, rgb(255, 140, 170)), (36, 30, rgb(255, 245, 230))]):
        pack.png("image/spa_petal%d.png" % i, petal(w, h, col))
    pack.data("image/petal.ExportJson", petal_armature())
