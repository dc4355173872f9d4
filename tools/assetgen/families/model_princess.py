"""The four princesses: full and half bodies, eyelids, irises, the eye armature,
the spa robe and the sticker hint hand."""
import json
import math

import cairo

from .. import art_figure as FG
from ..art_base import Frame, full_frame, half_frame, hu_box, rgb, paint, line, body, smooth_closed, \
    smooth_open, darker, lighter, mix
from ..style import Canvas, ellipse, circle, heart, star, radial

ORIGIN = (484.1, 624.3)      # eye pair centre, the armature origin


# Lashes per princess: count, length (hu) and how far the outer ones sweep.
LASHES = [(7, 15, 1.2), (9, 19, 1.6), (6, 13, 0.9), (8, 17, 1.4)]


def lid_edge(ex, ey, side):
    """The upper lid's edge over the almond eye white, inner corner to outer corner (hu)."""
    sg = -1 if side == 0 else 1
    i, o = ex - sg * 47, ex + sg * 49
    return [(i, ey - 1), (ex - sg * 26, ey + 17), (ex + sg * 2, ey + 21), (ex + sg * 28, ey + 17), (o, ey + 5)]


def eyelid_picture(k):
    # 300 x 124, top-left at (-150, 62) from the origin. Each lid is a crescent
    # of her own modelled skin from the crease down to the lash line, so at rest
    # it is the face itself plus a soft lid shade, a crease and the lashes;
    # stretched 1.92 times from the top row during a blink it covers the eye.
    # Everything outside the crescent and the strokes stays clear.
    fr = Frame(300, 124, 1.0, ORIGIN[0] - 150, ORIGIN[1] + 62)
    ctx = fr.ctx
    skin = FG.SKIN[k]
    lash = FG.LASH[k]
    n, length, sweep = LASHES[k]
    for side, (ex, ey) in enumerate(FG.EYES):
        sg = -1 if side == 0 else 1
        edge = lid_edge(ex, ey, side)
        i, o = edge[0], edge[-1]
        crease = [(o[0] - sg * 4, o[1] + 10), (ex + sg * 26, ey + 31), (ex, ey + 36), (ex - sg * 26, ey + 31), (i[0] + sg * 4, i[1] + 9)]
        # the skin reaches up to row 22 over the middle and row 31 at the corners,
        # which a 1.92-fold stretch brings down past every row of the eye white
        top = [(o[0] + sg * 3, ey + 33), (ex + sg * 28, ey + 43), (ex, ey + 44), (ex - sg * 28, ey + 43), (i[0] - sg * 3, ey + 33)]

        def lid(c, edge=edge, top=top):
            c.new_sub_path()
            smooth_open(c, edge)
            c.line_to(*top[0])
            smooth_open(c, top, move=False)
            c.close_path()
        FG.draw_skin(ctx, k, lid)
        # the lid's own shade: deepest along the lashes, gone at the crease
        ctx.save()
        ctx.new_path()
        lid(ctx)
        ctx.clip()
        g = cairo.LinearGradient(0, ey + 14, 0, ey + 34)
        g.add_color_stop_rgba(0, *darker(skin, 0.25), 0.55)
        g.add_color_stop_rgba(1, *darker(skin, 0.25), 0.0)
        ctx.set_source(g)
        ctx.paint()
        ctx.restore()
        # the crease: a fine line over the middle of the lid
        line(ctx, lambda c, crease=crease: smooth_open(c, crease[1:-1]), darker(skin, 0.4), 1.6, 0.7)
        # the lash line, thickening towards the outer corner, with a small flick
        for w, a in ((5.5, 1.0),):
            line(ctx, lambda c, edge=edge: smooth_open(c, edge[1:]), lash, w, a)
        line(ctx, lambda c, edge=edge: smooth_open(c, edge[:3]), lash, 3.0)
        line(ctx, lambda c, o=o: (c.move_to(o[0] - sg * 6, o[1] + 3), c.curve_to(o[0] + sg * 2, o[1] + 6, o[0] + sg * 8, o[1] + 9, o[0] + sg * 13, o[1] + 14)),
             lash, 3.2)
        # upper lashes, longer and sweeping out towards the outer corner
        for j in range(n):
            t = 0.25 + 0.75 * (j + 0.5) / n
            x = edge[0][0] + (o[0] - edge[0][0]) * t
            # height of the lid edge at x: nearest point of the sampled edge
            yy = max(p[1] for p in edge if abs(p[0] - x) < 30) if any(abs(p[0] - x) < 30 for p in edge) else ey + 10
            yy = ey + 21 - 16 * ((x - ex) / 49.0) ** 2 if abs(x - ex) < 49 else ey + 5
            L = length * (0.7 + 0.5 * t)
            lean = sg * (4 + 10 * t * sweep)
            line(ctx, lambda c, x=x, yy=yy, L=L, lean=lean: (c.move_to(x, yy), c.curve_to(x + lean * 0.2, yy + L * 0.6, x + lean * 0.6, yy + L * 0.9, x + lean, yy + L)),
                 lash, 2.2)
    return fr.cv


IRISES = {
    "own0": (FG.IRIS[0], "round"), "own1": (FG.IRIS[1], "round"), "own2": (FG.IRIS[2], "round"),
    "own3": (FG.IRIS[3], "round"),
    1: (rgb(40, 90, 200), "round"), 2: (rgb(30, 160, 90), "round"), 3: (rgb(215, 140, 30), "round"),
    4: (rgb(140, 60, 210), "round"), 5: (rgb(240, 90, 160), "heart"), 6: (rgb(225, 175, 40), "star"),
    7: (rgb(150, 155, 170), "round"), 8: (rgb(70, 40, 150), "galaxy"),
}


def iris_picture(col, kind):
    """An iris with depth: a dark limbal ring, the lid's shadow over the top,
    radial fibres, a lit crescent below the pupil and two highlights (a large
    one upper left, a small one lower right; the one picture serves both eyes,
    lit from the same side)."""
    cv = Canvas(46, 50)
    ctx = cv.ctx
    cx, cy, r = 23.0, 25.0, 22.0
    ctx.set_source(radial(cx, cy + 5, r, [(0, lighter(col, 0.5)), (0.55, col), (0.85, darker(col, 0.3)), (1, darker(col, 0.55))]))
    ctx.new_path()
    circle(ctx, cx, cy, r)
    ctx.fill()
    ctx.save()
    ctx.new_path()
    circle(ctx, cx, cy, r)
    ctx.clip()
    # fibres from the pupil outwards
    for i in range(28):
        t = 2 * math.pi * i / 28
        ctx.new_path()
        ctx.move_to(cx + math.cos(t) * 9, cy + math.sin(t) * 9)
        ctx.line_to(cx + math.cos(t + 0.08) * (r - 3), cy + math.sin(t + 0.08) * (r - 3))
        ctx.set_source_rgba(*(lighter(col, 0.35) if i % 2 else darker(col, 0.3)), 0.35)
        ctx.set_line_width(1.0)
        ctx.stroke()
    # a lit crescent low in the iris
    paint(ctx, lambda c: ellipse(c, cx, cy + 12, 13, 6), lighter(col, 0.55) + (0.45,))
    # the upper lid's shadow across the top
    g = cairo.LinearGradient(0, cy - r, 0, cy - 4)
    g.add_color_stop_rgba(0, 0.05, 0.03, 0.08, 0.75)
    g.add_color_stop_rgba(1, 0.05, 0.03, 0.08, 0.0)
    ctx.set_source(g)
    ctx.paint()
    ctx.restore()
    if kind == "galaxy":
        for i in range(3):
            ctx.set_source_rgba(0.7, 0.5, 1.0, 0.6)
            ctx.set_line_width(2)
            ctx.new_path()
            ctx.arc(cx, cy, 6 + i * 5, i * 2.0, i * 2.0 + 3.5)
            ctx.stroke()
        for x, y in ((15, 18), (30, 30), (28, 14), (16, 33)):
            paint(ctx, lambda c, x=x, y=y: circle(c, x, y, 1.2), (1, 1, 1))
    line(ctx, lambda c: circle(c, cx, cy, r - 0.8), darker(col, 0.65), 1.8)
    dark = (0.06, 0.04, 0.08)
    if kind == "heart":
        paint(ctx, lambda c: heart(c, cx, cy + 1, 18), darker(col, 0.6))
    elif kind == "star":
        paint(ctx, lambda c: star(c, cx, cy + 1, 10, 4.5), darker(col, 0.55))
    else:
        paint(ctx, lambda c: circle(c, cx, cy + 1, 8.5), radial(cx, cy + 1, 8.5, [(0, dark), (0.8, dark), (1, darker(col, 0.5))]))
    # two highlights
    paint(ctx, lambda c: ellipse(c, cx - 7, cy - 8, 6.5, 5), (1, 1, 1, 0.97))
    paint(ctx, lambda c: circle(c, cx + 8, cy + 9, 2.6), (1, 1, 1, 0.9))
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
