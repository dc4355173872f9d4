"""The four princesses: full and half bodies, eyelids, irises, the eye armature,
the spa robe and the sticker hint hand."""
import json

import cairo

from .. import art_figure as FG
from ..art_base import Frame, full_frame, half_frame, hu_box, rgb, paint, line, body, smooth_closed, \
    smooth_open, darker, lighter
from ..style import Canvas, ellipse, circle, heart, star, radial

ORIGIN = (484.1, 624.3)      # eye pair centre, the armature origin


def eyelid_picture(k):
    # 300 x 124, top-left at (-150, 62) from the origin
    fr = Frame(300, 124, 1.0, ORIGIN[0] - 150, ORIGIN[1] + 62)
    ctx = fr.ctx
    skin = FG.SKIN[k]
    lash = FG.LASH[k]
    top = ORIGIN[1] + 62 - 22      # row 22
    low = ORIGIN[1] + 62 - 46      # row 46: the lash line
    for ex, _ in FG.EYES:
        def lid(c, ex=ex):
            c.new_sub_path()
            c.move_to(ex - 54, top)
            c.line_to(ex + 54, top)
            c.line_to(ex + 54, low + 5)
            c.curve_to(ex + 30, low - 1, ex - 30, low - 1, ex - 54, low + 5)
            c.close_path()
        paint(ctx, lid, skin)
        paint(ctx, lambda c, ex=ex: ellipse(c, ex, low + 10, 50, 6), lighter(skin, 0.12) + (0.5,))
        side = -1 if ex < ORIGIN[0] else 1
        # lash line, thicker towards the outer corner
        line(ctx, lambda c, ex=ex: (c.move_to(ex - 50, low + 3), c.curve_to(ex - 28, low - 1, ex + 28, low - 1, ex + 50, low + 3)),
             lash, 4.5)
        for i in range(6):
            t = (i + 0.5) / 6.0
            x = ex - 44 + 88 * t
            lean = (t - 0.5) * 14 + side * 5
            line(ctx, lambda c, x=x, lean=lean: (c.move_to(x, low + 1), c.curve_to(x + lean * 0.4, low + 8, x + lean, low + 14, x + lean * 1.3, low + 18)),
                 lash, 2.4)
        ox = ex + side * 50
        line(ctx, lambda c, ox=ox: (c.move_to(ox, low + 3), c.line_to(ox + side * 9, low + 12)), lash, 3.5)
    # only the lid band, rows 22 ... 46 from the top, carries anything
    ctx.save()
    ctx.identity_matrix()
    ctx.set_operator(cairo.OPERATOR_CLEAR)
    ctx.rectangle(0, 0, 300, 22)
    ctx.rectangle(0, 47, 300, 124 - 47)
    ctx.fill()
    ctx.restore()
    return fr.cv


IRISES = {
    "own0": (FG.IRIS[0], "round"), "own1": (FG.IRIS[1], "round"), "own2": (FG.IRIS[2], "round"),
    "own3": (FG.IRIS[3], "round"),
    1: (rgb(40, 90, 200), "round"), 2: (rgb(30, 160, 90), "round"), 3: (rgb(215, 140, 30), "round"),
    4: (rgb(140, 60, 210), "round"), 5: (rgb(240, 90, 160), "heart"), 6: (rgb(225, 175, 40), "star"),
    7: (rgb(150, 155, 170), "round"), 8: (rgb(70, 40, 150), "galaxy"),
}


def iris_picture(col, kind):
    cv = Canvas(46, 50)
    ctx = cv.ctx
    cx, cy, r = 23.0, 25.0, 22.0
    ctx.set_source(radial(cx, cy + 3, r, [(0, lighter(col, 0.45)), (0.6, col), (1, darker(col, 0.45))]))
    ctx.new_path()
    circle(ctx, cx, cy, r)
    ctx.fill()
    if kind == "galaxy":
        for i in range(3):
            ctx.set_source_rgba(0.7, 0.5, 1.0, 0.6)
            ctx.set_line_width(2)
            ctx.new_path()
            ctx.arc(cx, cy, 6 + i * 5, i * 2.0, i * 2.0 + 3.5)
            ctx.stroke()
        for x, y in ((15, 18), (30, 30), (28, 14), (16, 33)):
            paint(ctx, lambda c, x=x, y=y: circle(c, x, y, 1.2), (1, 1, 1))
    line(ctx, lambda c: circle(c, cx, cy, r - 0.8), darker(col, 0.55), 1.6)
    dark = (0.08, 0.05, 0.1)
    if kind == "heart":
        paint(ctx, lambda c: heart(c, cx, cy + 1, 18), darker(col, 0.6))
    elif kind == "star":
        paint(ctx, lambda c: star(c, cx, cy + 1, 10, 4.5), darker(col, 0.55))
    else:
        paint(ctx, lambda c: circle(c, cx, cy, 8.5), dark)
    # two glints; mirrored pair keeps the picture symmetric enough for both eyes
    # two glints on the centre line, so the one picture suits both eyes
    paint(ctx, lambda c: ellipse(c, cx, cy - 10, 5.5, 4), (1, 1, 1, 0.95))
    paint(ctx, lambda c: circle(c, cx, cy + 10, 2.2), (1, 1, 1, 0.85))
    return cv


def armature():
    def disp(img):
        return [{"image": img, "anchorX": 0, "anchorY": 1}]
    bones = [
        {"name": "2", "parent": "", "x": -98, "y": 22, "rotation": 0, "scaleX": 1, "scaleY": 1, "z": 1,
         "displays": disp("mh_pupil0.png")},
        {"name": "3", "parent": "", "x": 56, "y": 22, "rotation": 0, "scaleX": 1, "scaleY": 1, "z": 2,
         "displays": disp("mh_pupil0.png")},
        {"name": "1", "parent": "", "x": -150, "y": 62, "rotation": 0, "scaleX": 1, "scaleY": 1, "z": 3,
         "displays": disp("mh_eyelash_0.png")},
    ]
    look = [(0, 0), (24, 5), (30, 5), (36, 0), (54, 0), (60, -5), (66, 0), (96, 0)]
    iris = [{"frame": f, "x": x, "y": 0, "easing": "linear"} for f, x in look]
    lid = [{"frame": f, "scaleY": s, "easing": "linear"} for f, s in
           [(0, 1.0), (84, 1.0), (87, 1.92), (88, 1.92), (91, 1.0), (96, 1.0)]]
    doc = {"format": 1, "fps": 24, "atlases": [],
           "armatures": [{"name": "eye", "bones": bones,
                          "animations": [{"name": "act", "frames": 96, "loop": True, "blendFrames": 0,
                                          "timelines": {"1": lid, "2": iris, "3": iris}}]}]}
    return json.dumps(doc, indent=1, sort_keys=False) + "\n"


def robe():
    # 900 x 436, centred at (503, 218) on the half model
    fr = hu_box(503, 218, 900, 436)
    ctx = fr.ctx
    white = rgb(252, 250, 252)
    pink = rgb(255, 150, 190)
    ol = rgb(200, 170, 200)

    def shell(c):
        smooth_closed(c, [(120, 2), (175, 170), (240, 300), (330, 372), (430, 398), (482, 380), (534, 398),
                          (636, 372), (726, 300), (790, 170), (846, 2)], 0.45)
    line(ctx, shell, ol, 6)
    body(ctx, shell, white, 0, up=True)
    # towelling texture: soft vertical ribs
    ctx.save()
    ctx.new_path()
    shell(ctx)
    ctx.clip()
    for x in range(110, 860, 18):
        line(ctx, lambda c, x=x: (c.move_to(x, 0), c.line_to(x + 6, 420)), rgb(225, 215, 230), 2.0, 0.5)
    # sleeve folds
    for sx in (1, -1):
        cx = 482 + sx * 250
        line(ctx, lambda c, cx=cx: smooth_open(c, [(cx + sx * 20, 300), (cx, 200), (cx + sx * 10, 20)]), ol, 3, 0.7)
    ctx.restore()

    # the shawl collar: two lapels crossing at the chest, pink piping along their edge
    def lapel_l(c):
        smooth_closed(c, [(410, 400), (480, 382), (470, 300), (500, 140), (455, 150), (380, 280), (350, 372)], 0.4)

    def lapel_r(c):
        smooth_closed(c, [(554, 400), (484, 382), (494, 300), (465, 120), (512, 130), (590, 280), (614, 372)], 0.4)
    for lp in (lapel_l, lapel_r):
        line(ctx, lp, pink, 10)
        body(ctx, lp, white, 0, up=True)
        line(ctx, lp, darker(pink, 0.2), 2.5)
    # belt knot
    body(ctx, lambda c: ellipse(c, 482, 60, 46, 26), pink, 3, up=True)
    for sx in (-1, 1):
        body(ctx, lambda c, sx=sx: smooth_closed(c, [(482 + sx * 30, 60), (482 + sx * 120, 80), (482 + sx * 130, 40), (482 + sx * 34, 44)], 0.4),
             pink, 3, up=True)
    line(ctx, shell, ol, 2.5)
    return fr.cv


def move_tip():
    cv = Canvas(80, 90)
    ctx = cv.ctx
    ctx.save()
    ctx.translate(4, 3)
    ctx.rotate(-0.55)

    def hand(c):
        smooth_closed(c, [(10, 0), (19, 2), (20, 40), (30, 38), (41, 42), (52, 47), (60, 56), (60, 80),
                          (52, 96), (20, 98), (6, 80), (0, 58), (3, 48), (7, 50)], 0.35)
    ctx.restore()

    def hp(c):
        c.save()
        c.translate(14, 8)
        c.rotate(-0.5)
        c.scale(0.8, 0.8)
        hand(c)
        c.restore()
    cv.shadow(hp, dy=2, blur=2, alpha=0.3)
    paint(ctx, hp, (1, 1, 1))
    line(ctx, hp, rgb(130, 120, 140), 2.2)
    # finger creases
    ctx.save()
    ctx.translate(14, 8)
    ctx.rotate(-0.5)
    ctx.scale(0.8, 0.8)
    for x in (30, 41):
        line(ctx, lambda c, x=x: (c.move_to(x, 44), c.line_to(x, 60)), rgb(150, 140, 160), 2.0)
    ctx.restore()
    return cv


def build(pack):
    for k in range(4):
        fr = full_frame()
        FG.draw_body(fr, k)
        pack.png("image/mf_model%d.png" % k, fr.cv)
        fr = half_frame()
        FG.draw_body(fr, k)
        pack.png("image/mh_model%d.png" % k, fr.cv)
        pack.png("image/mh_eyelash_%d.png" % k, eyelid_picture(k))
        col, kind = IRISES["own%d" % k]
        pack.png("image/mh_pupil%d.png" % k, iris_picture(col, kind))
    for i in range(1, 9):
        col, kind = IRISES[i]
        pack.png("image/mu_puil_%d.png" % i, iris_picture(col, kind))
    pack.data("image/eye.ExportJson", armature())
    pack.png("image/mh_sfcloth.png", robe())
    pack.png("image/comm_moveTip.png", move_tip())
    # previews for the contact sheet: each princess assembled from her layers
    from .. import art_preview as PV
    for k, (dress, shoe) in enumerate(((0, 0), (12, 4), (22, 1), (30, 2))):
        pack.preview("princess %d, own hair, dress %d (full model)" % (k, dress), PV.princess(k, True, dress, shoe=shoe))
    for k in range(4):
        pack.preview("princess %d (half model, 1/2)" % k, PV.princess(k, False, 0))
