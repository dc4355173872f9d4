"""Face care and the makeup base: the towel turbans, the tired complexion, eye bags,
dirt, pimples, stray brow hairs, eye patches, the foam area and cream, the two
face masks, the cleansing lather atlas and the foundation to wipe off.

Every face-sized picture is drawn in half-model units around the point the game
centres it on, with the eye and mouth openings cut exactly."""
import math

import cairo

from .. import art_figure as FG
from ..art_base import Frame, hu_box, rgb, paint, line, body, darker, lighter, mix, smooth_closed, \
    smooth_open, rng, harden_surface, icon, foam
from ..style import Canvas, circle, ellipse, heart, sparkle, radial


def cut_openings(ctx, eyes=True, mouth=True):
    ctx.save()
    ctx.set_operator(cairo.OPERATOR_CLEAR)
    if eyes:
        for ex, ey in FG.EYES:
            ctx.new_path()
            ellipse(ctx, ex, ey, 50, 25)
            ctx.fill()
    if mouth:
        ctx.new_path()
        ellipse(ctx, FG.LIPS[0], FG.LIPS[1], 55, 25)
        ctx.fill()
    ctx.restore()


def clip_face(ctx):
    ctx.new_path()
    FG.face_path(ctx)
    ctx.clip()


def face_box(cx, cy):
    return hu_box(cx, cy, 340, 420)


def turban(k):
    fr = Frame(640, 520, 1.0, 170, 552 + 520)
    ctx = fr.ctx
    hair = FG.HAIR[k]
    # locks of her hair at the temples and behind the ears
    for sg in (-1, 1):
        body(ctx, lambda c, sg=sg: smooth_closed(c, [(482 + sg * 150, 820), (482 + sg * 178, 700), (482 + sg * 190, 600),
                                                     (482 + sg * 200, 560), (482 + sg * 170, 640), (482 + sg * 150, 760)], 0.5), hair, 2.5)
    towel = rgb(252, 250, 252)
    t = lambda c: smooth_closed(c, [(300, 800), (290, 900), (340, 1010), (482, 1060), (630, 1010), (680, 900), (664, 800),
                                    (560, 812), (482, 806), (404, 812)], 0.45)
    body(ctx, t, towel, 3, outline=rgb(200, 185, 205))
    for k2 in range(5):
        line(ctx, lambda c, k2=k2: smooth_open(c, [(320 + k2 * 10, 830 + k2 * 40), (482, 880 + k2 * 35), (650 - k2 * 10, 830 + k2 * 40)]),
             rgb(215, 205, 220), 3, 0.8)
    # the twist on top and the pink trim along the lower edge
    body(ctx, lambda c: smooth_closed(c, [(420, 1010), (482, 1060), (560, 1030), (520, 980), (470, 990)], 0.5), towel, 3,
         outline=rgb(200, 185, 205))
    line(ctx, lambda c: smooth_open(c, [(300, 806), (404, 818), (482, 812), (560, 818), (664, 806)]), rgb(255, 150, 190), 10)
    # keep the face clear below model y 800
    ctx.save()
    ctx.set_operator(cairo.OPERATOR_CLEAR)
    ctx.new_path()
    FG.face_path(ctx)
    ctx.fill()
    ctx.restore()
    return fr.cv


def dull_film(k):
    fr = face_box(482, 646)
    ctx = fr.ctx
    ctx.save()
    clip_face(ctx)
    base = mix(FG.SKIN[k], (0.55, 0.55, 0.55), 0.35)
    paint(ctx, lambda c: c.rectangle(0, 0, 2000, 2000), base + (0.42,))
    r = rng(k + 50)
    for _ in range(12):
        paint(ctx, lambda c, x=r.uniform(340, 620), y=r.uniform(460, 800), rr=r.uniform(16, 34): circle(c, x, y, rr), darker(base, 0.15) + (0.12,))
    for x, y, rx, ry in ((482, 760, 90, 26), (486, 585, 20, 40)):
        paint(ctx, lambda c, x=x, y=y, rx=rx, ry=ry: ellipse(c, x, y, rx, ry), radial(x, y, max(rx, ry), [(0, (1, 1, 0.95, 0.25)), (1, (1, 1, 1, 0.0))]))
    ctx.restore()
    cut_openings(ctx)
    return fr.cv


def eye_bag(k, right):
    cx, cy = (566, 586) if right else (403, 586)
    fr = hu_box(cx, cy, 110, 48)
    ctx = fr.ctx
    col = mix(darker(FG.SKIN[k], 0.35), rgb(120, 80, 130), 0.4)
    g = radial(cx, cy - 4, 52, [(0, col + (0.67,)), (0.6, col + (0.45,)), (1, col + (0,))])
    paint(ctx, lambda c: ellipse(c, cx, cy - 2, 54, 18), g)
    line(ctx, lambda c: c.arc(cx, cy + 22, 42, math.pi * 1.2, math.pi * 1.8), darker(col, 0.2), 2, 0.5)
    # top 14 rows clear (above model y 596)
    ctx.save()
    ctx.set_operator(cairo.OPERATOR_CLEAR)
    ctx.new_path()
    ctx.rectangle(0, 596, 2000, 100)
    ctx.fill()
    ctx.restore()
    return fr.cv


def dirt(k):
    fr = face_box(484, 608)
    ctx = fr.ctx
    ctx.save()
    clip_face(ctx)
    r = rng(k + 70)
    dust = rgb(150, 125, 100)
    for x, y, rr in ((420, 770, 40), (540, 760, 34), (370, 560, 36), (600, 560, 38), (480, 700, 22)):
        for _ in range(6):
            paint(ctx, lambda c, x=x + r.uniform(-20, 20), y=y + r.uniform(-16, 16), rr=rr * r.uniform(0.4, 0.8): circle(c, x, y, rr),
                  dust + (0.3,))
    # old lipstick smear beside the mouth, mascara smudge under each eye
    paint(ctx, lambda c: smooth_closed(c, [(530, 510), (575, 525), (590, 505), (545, 495)], 0.6), rgb(220, 50, 80) + (0.6,))
    for ex, ey in FG.EYES:
        paint(ctx, lambda c, ex=ex, ey=ey: ellipse(c, ex, ey - 36, 36, 9), rgb(60, 50, 70) + (0.55,))
    ctx.restore()
    cut_openings(ctx, mouth=False)
    return fr.cv


def pimple(k, popped):
    cv = Canvas(40, 40)
    ctx = cv.ctx
    halo = lighter(mix(FG.SKIN[k], rgb(255, 120, 120), 0.3), 0.1)
    paint(ctx, lambda c: circle(c, 20, 20, 18), radial(20, 20, 18, [(0, halo + (0.9,)), (1, halo + (0,))]))
    if popped:
        paint(ctx, lambda c: ellipse(c, 20, 21, 8, 6), rgb(225, 90, 90) + (0.7,))
    else:
        body(ctx, lambda c: circle(c, 20, 21, 9), rgb(235, 90, 90), 1.2)
        paint(ctx, lambda c: circle(c, 19, 18, 4), rgb(255, 250, 220))
    return cv


def stray_brows(k):
    fr = hu_box(402, 697, 150, 70)
    ctx = fr.ctx
    col = FG.BROW[k]
    r = rng(k + 90)
    for i in range(46):
        x = r.uniform(340, 465)
        up = r.random() < 0.5
        y0 = 697 + (r.uniform(8, 22) if up else -r.uniform(8, 22))
        ln = r.uniform(8, 16)
        a = r.uniform(-0.6, 0.6) + (math.pi / 2 if up else -math.pi / 2)
        line(ctx, lambda c, x=x, y0=y0, ln=ln, a=a: (c.move_to(x, y0), c.line_to(x + math.cos(a) * ln, y0 + math.sin(a) * ln)), col, 2.4)
    return fr.cv


PATCHES = ["cucumber", "lemon", "kiwi", "strawberry", "heart", "gold"]


def eye_patch(n):
    cv = Canvas(120, 104)
    ctx = cv.ctx
    kind = PATCHES[n]
    cx, cy = 60, 52
    if kind in ("cucumber", "lemon", "kiwi"):
        rim, flesh, seed = {"cucumber": (rgb(60, 150, 60), rgb(200, 240, 170), rgb(240, 250, 220)),
                            "lemon": (rgb(250, 210, 40), rgb(255, 245, 160), rgb(255, 255, 230)),
                            "kiwi": (rgb(130, 100, 60), rgb(140, 210, 80), rgb(40, 30, 20))}[kind]
        body(ctx, lambda c: circle(c, cx, cy, 48), rim, 2)
        body(ctx, lambda c: circle(c, cx, cy, 42), flesh, 0)
        if kind == "lemon":
            for i in range(8):
                a = i * math.pi / 4
                line(ctx, lambda c, a=a: (c.move_to(cx, cy), c.line_to(cx + math.cos(a) * 40, cy + math.sin(a) * 40)), rgb(255, 255, 230), 3)
        for i in range(10):
            a = i * 2 * math.pi / 10
            paint(ctx, lambda c, a=a: ellipse(c, cx + math.cos(a) * 22, cy + math.sin(a) * 22, 3, 2), seed)
        paint(ctx, lambda c: circle(c, cx, cy, 9), lighter(flesh, 0.4))
    elif kind == "strawberry":
        body(ctx, lambda c: smooth_closed(c, [(cx, 98), (14, 50), (24, 12), (cx, 8), (96, 12), (106, 50)], 0.5), rgb(240, 60, 80), 2)
        paint(ctx, lambda c: smooth_closed(c, [(cx, 88), (24, 50), (32, 20), (cx, 16), (88, 20), (96, 50)], 0.5), rgb(255, 190, 190))
        for x, y in ((44, 40), (76, 40), (60, 60), (48, 70), (72, 70), (60, 30)):
            paint(ctx, lambda c, x=x, y=y: ellipse(c, x, y, 2.5, 3.5), rgb(250, 240, 200))
    elif kind == "heart":
        body(ctx, lambda c: heart(c, cx, cy, 104), rgb(255, 150, 200), 2, a=0.9)
        paint(ctx, lambda c: ellipse(c, 38, 32, 12, 7), (1, 1, 1, 0.7))
    else:
        body(ctx, lambda c: smooth_closed(c, [(10, 40), (60, 20), (110, 40), (100, 80), (60, 92), (20, 80)], 0.5), rgb(255, 215, 90), 2, a=0.92)
        for x, y in ((36, 46), (76, 60), (58, 40)):
            paint(ctx, lambda c, x=x, y=y: sparkle(c, x, y, 6), (1, 1, 1, 0.9))
    return cv


def foam_area():
    fr = face_box(482, 646)
    ctx = fr.ctx
    ctx.save()
    clip_face(ctx)
    paint(ctx, lambda c: c.rectangle(0, 0, 2000, 2000), rgb(255, 252, 250) + (0.84,))
    for k in range(7):
        line(ctx, lambda c, k=k: c.arc(400 + k * 30, 600 + (k % 3) * 60, 40 + k * 4, 0.5, 3.6), rgb(255, 220, 230), 5, 0.9)
    ctx.restore()
    cut_openings(ctx)
    harden_surface(fr.cv, 60)
    return fr.cv


def clay_mask(kind):
    fr = face_box(481, 627)
    ctx = fr.ctx
    ctx.save()
    clip_face(ctx)
    if kind == "matcha":
        col = rgb(150, 200, 110)
        paint(ctx, lambda c: c.rectangle(0, 0, 2000, 2000), col + (0.9,))
        r = rng(12)
        for _ in range(500):
            paint(ctx, lambda c, x=r.uniform(300, 660), y=r.uniform(420, 830): circle(c, x, y, 1.4), darker(col, 0.2) + (0.5,))
    else:
        col = rgb(255, 195, 140)
        paint(ctx, lambda c: c.rectangle(0, 0, 2000, 2000), col + (0.9,))
        for x, y in ((420, 760), (560, 740), (380, 540), (590, 520)):
            body(ctx, lambda c, x=x, y=y: smooth_closed(c, [(x, y + 12), (x + 9, y - 4), (x, y - 14), (x - 9, y - 4)], 0.6), rgb(250, 180, 40), 1.2, a=0.95)
            paint(ctx, lambda c, x=x, y=y: circle(c, x - 3, y - 2, 2.5), (1, 1, 1, 0.9))
        for k in range(3):
            line(ctx, lambda c, k=k: c.arc(482, 640, 90 + k * 40, 2.3, 2.9), (1, 1, 1), 6, 0.35)
    line(ctx, FG.face_path, darker(col, 0.2), 10, 0.6)
    ctx.restore()
    # the mask is shown at (481, 627): openings at the eyes and mouth as the layer shows them
    cut_openings(ctx)
    return fr.cv


def foundation():
    fr = face_box(482, 646)
    ctx = fr.ctx
    ctx.save()
    clip_face(ctx)
    base = rgb(245, 215, 200)
    paint(ctx, lambda c: c.rectangle(0, 0, 2000, 2000), base + (0.86,))
    r = rng(31)
    for _ in range(26):
        x, y = r.uniform(300, 660), r.uniform(440, 830)
        paint(ctx, lambda c, x=x, y=y, rr=r.uniform(20, 50): ellipse(c, x, y, rr, rr * 0.6), lighter(base, 0.2) + (0.35,))
    for _ in range(10):
        x, y = r.uniform(320, 640), r.uniform(460, 800)
        line(ctx, lambda c, x=x, y=y: smooth_open(c, [(x - 40, y), (x, y + 8), (x + 40, y - 4)]), darker(base, 0.08), 8, 0.35)
    ctx.restore()
    cut_openings(ctx)
    return fr.cv


def build(pack):
    for k in range(4):
        pack.png("image/face_hair%d.png" % k, turban(k))
        pack.png("image/face_face%d.png" % k, dull_film(k))
        pack.png("image/face_yd%d_left.png" % k, eye_bag(k, False))
        pack.png("image/face_yd%d_right.png" % k, eye_bag(k, True))
        pack.png("image/face_lh%d.png" % k, dirt(k))
        pack.png("image/face_dd%d.png" % k, pimple(k, False))
        pack.png("image/face_dy%d.png" % k, pimple(k, True))
        pack.png("image/face_mz%d.png" % k, stray_brows(k))
    for n in range(6):
        cv = eye_patch(n)
        pack.png("image/fa_mm_%d.png" % n, cv)
        pack.png("image/icn_fa_mm_%d.png" % n, icon(cv, 80, pad=7))
    pack.png("image/face_square.png", foam_area())
    pack.png("image/face_mmsl_render.png", clay_mask("matcha"))
    pack.png("image/face_mmnl_render.png", clay_mask("honey"))
    pack.png("image/mu_fendi.png", foundation())
    frames = [("face_foam%d.png" % i, foam(col, 60, 54, 10, 60 + i, 10)) for i, col in
              enumerate([(1, 1, 1), rgb(255, 215, 200), rgb(210, 245, 225)])]
    pack.atlas("image/face_foam.pvr.ccz", "image/face_foam.plist", frames, packed=True)
