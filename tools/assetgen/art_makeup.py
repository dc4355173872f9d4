"""The painted makeup layers in hu (y up): masks, ready-made looks and shape previews.

Every shape is defined in absolute half-model units, so a mask, its ready-made
pictures and its preview line up whatever centre each picture has."""
import math

import cairo

from . import art_figure as FG
from .art_base import hu_box, rgb, smooth_closed, smooth_open, paint, line, body, darker, rng
from .style import ellipse, circle, star, heart, sparkle

LAYERS = {
    # name: (mask centre, size, ready-made centre)
    "lip": ((481.4, 515.8), (150, 80), (481.4, 515.8)),
    "eb": ((484.1, 693.9), (340, 90), (484.1, 693.9)),
    "rouge": ((484.1, 577.0), (400, 140), (484.1, 577.0)),
    "pic": ((480.5, 632.1), (420, 360), (484.1, 633.2)),
    "es": ((484.4, 624.3), (340, 120), (484.7, 622.1)),
    "el": ((485.0, 604.9), (360, 136), (485.0, 604.9)),
}
EYES = FG.EYES


def frame(layer, ready=False):
    (c, size, rc) = LAYERS[layer]
    cx, cy = rc if ready else c
    return hu_box(cx, cy, size[0], size[1])


def cut_eyes(ctx, w=50, h=25):
    """Clears the eye openings (100 x 50 ellipses)."""
    ctx.save()
    ctx.set_operator(cairo.OPERATOR_CLEAR)
    for ex, ey in EYES:
        ctx.new_path()
        ellipse(ctx, ex, ey, w, h)
        ctx.fill()
    ctx.restore()


# ------------------------------------------------------------------ lips

def lip_path(c):
    x, y = FG.LIPS
    smooth_closed(c, [(x - 54, y + 1), (x - 30, y + 18), (x - 10, y + 24), (x, y + 19), (x + 10, y + 24), (x + 30, y + 18),
                      (x + 54, y + 1), (x + 30, y - 16), (x, y - 23), (x - 30, y - 16)], 0.4)


def lip_mask(fr):
    ctx = fr.ctx
    paint(ctx, lip_path, (1, 1, 1))
    x, y = FG.LIPS
    line(ctx, lambda c: smooth_open(c, [(x - 50, y + 1), (x - 20, y - 2), (x, y + 1), (x + 20, y - 2), (x + 50, y + 1)]), (0.75, 0.75, 0.75), 3)
    for sx in (-1, 1):
        paint(ctx, lambda c, sx=sx: ellipse(c, x + sx * 46, y, 9, 6), (0.8, 0.8, 0.8, 0.9))


def lip_top(fr):
    ctx = fr.ctx
    x, y = FG.LIPS
    line(ctx, lambda c: smooth_open(c, [(x - 52, y + 1), (x - 20, y - 3), (x, y + 1), (x + 20, y - 3), (x + 52, y + 1)]), (0.35, 0.1, 0.12), 2.6, 0.55)
    line(ctx, lip_path, (0.4, 0.12, 0.15), 1.6, 0.35)
    paint(ctx, lambda c: ellipse(c, x + 12, y - 11, 16, 5), (1, 1, 1, 0.55))
    paint(ctx, lambda c: ellipse(c, x - 18, y + 13, 10, 3.5), (1, 1, 1, 0.45))


LIPS_RM = {1: ("gloss", rgb(215, 20, 50)), 2: ("plain", rgb(225, 140, 140)), 3: ("plain", rgb(255, 120, 90)),
           4: ("plain", rgb(150, 20, 70)), 5: ("ombre", rgb(150, 60, 200)), 6: ("glitter", rgb(230, 180, 60)),
           7: ("heart", rgb(230, 40, 90)), 8: ("gloss", rgb(255, 170, 200))}


def ready_lips(fr, n):
    ctx = fr.ctx
    kind, col = LIPS_RM[n]
    x, y = FG.LIPS
    if kind == "ombre":
        g = cairo.RadialGradient(x, y, 4, x, y, 56)
        g.add_color_stop_rgb(0, *rgb(255, 150, 220))
        g.add_color_stop_rgb(1, *col)
        paint(ctx, lip_path, g)
    elif kind == "heart":
        paint(ctx, lip_path, col)
        paint(ctx, lambda c: heart(c, x, y + 2, 46), rgb(255, 140, 190))
    else:
        body(ctx, lip_path, col, 1.6)
    line(ctx, lambda c: smooth_open(c, [(x - 50, y + 1), (x - 20, y - 2), (x, y + 1), (x + 20, y - 2), (x + 50, y + 1)]), darker(col, 0.45), 2.2)
    if kind in ("gloss", "glitter", "ombre", "plain"):
        paint(ctx, lambda c: ellipse(c, x + 12, y - 11, 16, 5), (1, 1, 1, 0.6 if kind == "gloss" else 0.35))
    if kind == "glitter":
        r = rng(6)
        ctx.save()
        ctx.new_path()
        lip_path(ctx)
        ctx.clip()
        for _ in range(50):
            paint(ctx, lambda c, a=r.uniform(-55, 55), b=r.uniform(-24, 24): circle(c, x + a, y + b, 1.6), (1, 1, 0.85, 0.9))
        ctx.restore()


# ------------------------------------------------------------------ brows

def brow_path(shape, side, thick=1.0):
    bx, by = FG.BROWS[side]
    sg = -1 if side == 0 else 1      # outer end direction
    L = 66

    def pts():
        if shape == 0:    # natural soft arch
            top = [(bx - sg * L, by - 6), (bx - sg * 20, by + 12), (bx + sg * 20, by + 14), (bx + sg * L, by - 4)]
            w = [8, 11, 9, 3]
        elif shape == 1:  # straight
            top = [(bx - sg * L, by - 2), (bx - sg * 20, by + 6), (bx + sg * 20, by + 6), (bx + sg * L, by + 2)]
            w = [8, 10, 9, 4]
        elif shape == 2:  # high arch
            top = [(bx - sg * L, by - 12), (bx - sg * 10, by + 10), (bx + sg * 18, by + 22), (bx + sg * L, by - 10)]
            w = [7, 9, 8, 3]
        elif shape == 3:  # rounded thick
            top = [(bx - sg * L, by - 6), (bx - sg * 20, by + 12), (bx + sg * 24, by + 12), (bx + sg * L, by - 8)]
            w = [13, 16, 14, 7]
        else:             # thin angled
            top = [(bx - sg * L, by - 6), (bx, by + 8), (bx + sg * 30, by + 16), (bx + sg * L, by - 6)]
            w = [4, 5, 4, 2]
        w = [v * thick for v in w]
        up = [(x, y + v) for (x, y), v in zip(top, w)]
        dn = [(x, y - v) for (x, y), v in zip(top, w)]
        return up + dn[::-1]
    P = pts()
    return lambda c: smooth_closed(c, P, 0.45)


def brow_mask(fr, shape):
    ctx = fr.ctx
    for side in (0, 1):
        p = brow_path(shape, side)
        paint(ctx, p, (1, 1, 1))
        ctx.save()
        ctx.new_path()
        p(ctx)
        ctx.clip()
        bx, by = FG.BROWS[side]
        sg = -1 if side == 0 else 1
        for i in range(16):
            x = bx - sg * 60 + sg * i * 8
            line(ctx, lambda c, x=x: (c.move_to(x, by - 12), c.line_to(x + sg * 10, by + 20)), (0.72, 0.72, 0.72), 1.6)
        ctx.restore()


BROWS_RM = {1: (0, rgb(90, 60, 45), 0.8), 2: (1, rgb(45, 30, 25), 1.25), 3: (3, rgb(120, 80, 60), 1.0),
            4: (0, rgb(160, 70, 30), 1.1), 5: (0, rgb(220, 180, 110), 1.0), 6: (4, rgb(30, 20, 20), 1.5),
            7: (2, rgb(240, 110, 170), 1.0), 8: (0, rgb(190, 160, 220), 1.0)}


def ready_brows(fr, n):
    ctx = fr.ctx
    shape, col, th = BROWS_RM[n]
    for side in (0, 1):
        p = brow_path(shape, side, th)
        body(ctx, p, col, 1.2)
        bx, by = FG.BROWS[side]
        sg = -1 if side == 0 else 1
        ctx.save()
        ctx.new_path()
        p(ctx)
        ctx.clip()
        for i in range(16):
            x = bx - sg * 60 + sg * i * 8
            line(ctx, lambda c, x=x: (c.move_to(x, by - 12), c.line_to(x + sg * 10, by + 20)), darker(col, 0.3), 1.5, 0.7)
        ctx.restore()
        if n == 8:
            r = rng(side + 8)
            for _ in range(14):
                paint(ctx, lambda c, a=r.uniform(-60, 60), b=r.uniform(-8, 14): sparkle(c, bx + a, by + b, 4), (1, 1, 1))


# ------------------------------------------------------------------ blush

def rouge_mask(fr):
    ctx = fr.ctx
    for cx, cy in FG.CHEEKS:
        g = cairo.RadialGradient(cx, cy, 0, cx, cy, 62)
        g.add_color_stop_rgba(0, 1, 1, 1, 1)
        g.add_color_stop_rgba(0.55, 1, 1, 1, 0.8)
        g.add_color_stop_rgba(1, 1, 1, 1, 0)
        paint(ctx, lambda c, cx=cx, cy=cy: circle(c, cx, cy, 62), g)


ROUGE_RM = {1: ("circle", rgb(255, 140, 170)), 2: ("sweep", rgb(255, 170, 130)), 3: ("heart", rgb(255, 110, 150)),
            4: ("freckle", rgb(255, 150, 160)), 5: ("diag", rgb(255, 120, 100)), 6: ("circle", rgb(200, 160, 240)),
            7: ("star", rgb(255, 130, 180)), 8: ("circle", rgb(240, 90, 110))}


def ready_rouge(fr, n):
    ctx = fr.ctx
    kind, col = ROUGE_RM[n]
    for side, (cx, cy) in enumerate(FG.CHEEKS):
        sg = -1 if side == 0 else 1
        if kind in ("circle", "freckle"):
            g = cairo.RadialGradient(cx, cy, 0, cx, cy, 56)
            g.add_color_stop_rgba(0, *col, 0.75 if n != 8 else 0.6)
            g.add_color_stop_rgba(1, *col, 0)
            paint(ctx, lambda c: circle(c, cx, cy, 56), g)
            if kind == "freckle":
                r = rng(side + 40)
                for _ in range(9):
                    paint(ctx, lambda c, a=r.uniform(-34, 34), b=r.uniform(-18, 18): circle(c, cx + a, cy + b, 3), rgb(170, 100, 70) + (0.8,))
        elif kind in ("sweep", "diag"):
            ctx.save()
            ctx.translate(cx, cy)
            ctx.rotate(sg * (0.5 if kind == "diag" else 0.25))
            g = cairo.RadialGradient(0, 0, 0, 0, 0, 70)
            g.add_color_stop_rgba(0, *col, 0.7)
            g.add_color_stop_rgba(1, *col, 0)
            ctx.scale(1.0, 0.5)
            paint(ctx, lambda c: circle(c, 0, 0, 70), g)
            ctx.restore()
        elif kind == "heart":
            paint(ctx, lambda c: heart(c, cx, cy, 56), col + (0.7,))
        elif kind == "star":
            paint(ctx, lambda c: star(c, cx, cy, 30, 13), col + (0.75,))
            paint(ctx, lambda c: sparkle(c, cx + sg * 36, cy + 26, 9), (1, 1, 1, 0.9))


# ------------------------------------------------------------------ face painting (five shapes, eight looks)

def pic_shape(shape):
    """Path of face-painting shape 0..4 (the eye openings are cut afterwards)."""
    (lx, ly), (rx, ry) = EYES

    def p(c):
        if shape == 0:      # butterfly wings around both eyes
            for ex, ey, sg in ((lx, ly, -1), (rx, ry, 1)):
                smooth_closed(c, [(482, 610), (ex + sg * 10, ey + 100), (ex + sg * 110, ey + 90), (ex + sg * 90, ey + 10),
                                  (ex + sg * 100, ey - 70), (ex + sg * 20, ey - 80), (482, 600)], 0.5)
        elif shape == 1:    # star cluster on the right cheek
            for x, y, r in ((585, 560, 34), (630, 610, 20), (545, 500, 18), (620, 520, 14)):
                star(c, x, y, r, r * 0.45)
        elif shape == 2:    # heart on the left cheek
            heart(c, 380, 555, 70)
        elif shape == 3:    # flower vine from temple to cheek
            pts = [(330, 720), (340, 660), (335, 600), (350, 540), (380, 490)]
            for i in range(len(pts) - 1):
                x0, y0 = pts[i]
                x1, y1 = pts[i + 1]
                c.new_sub_path()
                c.move_to(x0 - 4, y0)
                c.line_to(x1 - 4, y1)
                c.line_to(x1 + 4, y1)
                c.line_to(x0 + 4, y0)
                c.close_path()
            for x, y in pts[::2]:
                for i in range(5):
                    a = i * 2 * math.pi / 5
                    circle(c, x + math.cos(a) * 11, y + math.sin(a) * 11, 9)
            for x, y in pts[1::2]:
                ellipse(c, x + 16, y, 14, 7)
        else:               # rainbow across cheeks and nose bridge
            c.new_sub_path()
            c.arc(482, 470, 200, math.radians(25), math.radians(155))
            c.arc_negative(482, 470, 150, math.radians(155), math.radians(25))
            c.close_path()
    return p


def pic_mask(fr, shape):
    ctx = fr.ctx
    paint(ctx, pic_shape(shape), (1, 1, 1))
    cut_eyes(ctx)


PIC_RM = {1: 0, 2: 1, 3: 2, 4: 3, 5: 4, 6: "moon", 7: "cat", 8: "gems"}


def ready_pic(fr, n):
    ctx = fr.ctx
    kind = PIC_RM[n]
    if kind == 0:
        g = cairo.LinearGradient(300, 700, 660, 540)
        g.add_color_stop_rgb(0, *rgb(170, 120, 250))
        g.add_color_stop_rgb(0.5, *rgb(255, 130, 200))
        g.add_color_stop_rgb(1, *rgb(120, 190, 255))
        paint(ctx, pic_shape(0), g)
        line(ctx, pic_shape(0), rgb(90, 50, 140), 2.5)
    elif kind == 1:
        body(ctx, pic_shape(1), rgb(255, 215, 70), 2)
    elif kind == 2:
        body(ctx, pic_shape(2), rgb(255, 80, 130), 2)
    elif kind == 3:
        paint(ctx, pic_shape(3), rgb(90, 180, 100))
        for x, y in [(330, 720), (335, 600), (380, 490)]:
            for i in range(5):
                a = i * 2 * math.pi / 5
                body(ctx, lambda c, a=a, x=x, y=y: circle(c, x + math.cos(a) * 11, y + math.sin(a) * 11, 9), rgb(255, 150, 200), 1.2)
            paint(ctx, lambda c, x=x, y=y: circle(c, x, y, 5), rgb(255, 230, 120))
    elif kind == 4:
        cols = [rgb(255, 90, 100), rgb(255, 170, 60), rgb(255, 230, 80), rgb(100, 210, 120), rgb(90, 160, 250), rgb(170, 110, 230)]
        for i, cc in enumerate(cols):
            r0 = 200 - i * (50 / 6.0)
            line(ctx, lambda c, r0=r0: c.arc(482, 470, r0 - 4.2, math.radians(25), math.radians(155)), cc, 9)
    elif kind == "moon":
        x, y = 600, 560
        body(ctx, lambda c: (c.arc(x, y, 40, 0, 2 * math.pi), c.new_sub_path(), c.arc_negative(x + 18, y + 12, 34, 2 * math.pi, 0)),
             rgb(255, 225, 110), 2)
        for sx, sy, r in ((640, 620, 12), (560, 500, 9), (650, 530, 8)):
            paint(ctx, lambda c, sx=sx, sy=sy, r=r: star(c, sx, sy, r, r * 0.45), rgb(255, 240, 160))
    elif kind == "cat":
        paint(ctx, lambda c: ellipse(c, 484, 566, 14, 10), rgb(60, 40, 50))
        for sg in (-1, 1):
            for k, dy in enumerate((-6, 8, 22)):
                line(ctx, lambda c, sg=sg, dy=dy: (c.move_to(482 + sg * 60, 540 + dy * 0.4), c.curve_to(482 + sg * 110, 545 + dy, 482 + sg * 150, 550 + dy * 1.5, 482 + sg * 180, 552 + dy * 2)),
                     rgb(50, 35, 45), 3.5)
    else:
        for ex, ey in EYES:
            for i, dx in enumerate((-28, 0, 28)):
                gy = ey - 52 - (8 if dx == 0 else 0)
                body(ctx, lambda c, dx=dx, gy=gy: smooth_closed(c, [(ex + dx, gy + 14), (ex + dx + 7, gy), (ex + dx, gy - 10), (ex + dx - 7, gy)], 0.5),
                     [rgb(120, 200, 255), rgb(255, 120, 200), rgb(160, 120, 255)][i], 1.2)
    cut_eyes(ctx)


# ------------------------------------------------------------------ eye shadow

def es_shape(shape):
    def p(c):
        for ex, ey in EYES:
            sg = -1 if ex < 484 else 1
            if shape == 0:      # lid only
                ellipse(c, ex, ey + 16, 60, 30)
            elif shape == 1:    # lid and crease
                ellipse(c, ex, ey + 22, 66, 40)
            elif shape == 2:    # winged outer corner
                smooth_closed(c, [(ex - sg * 55, ey + 8), (ex, ey + 44), (ex + sg * 70, ey + 30), (ex + sg * 100, ey + 6), (ex + sg * 52, ey + 2)], 0.5)
            elif shape == 3:    # halo round the whole eye
                ellipse(c, ex, ey, 72, 46)
            else:               # cut crease
                smooth_closed(c, [(ex - 62, ey + 4), (ex - 40, ey + 50), (ex + 40, ey + 52), (ex + 64, ey + 6), (ex, ey + 30)], 0.5)
    return p


def es_mask(fr, shape):
    ctx = fr.ctx
    g = cairo.LinearGradient(0, 600, 0, 690)
    g.add_color_stop_rgba(0, 1, 1, 1, 1)
    g.add_color_stop_rgba(0.6, 1, 1, 1, 0.85)
    g.add_color_stop_rgba(1, 1, 1, 1, 0.1)
    paint(ctx, es_shape(shape), g)
    cut_eyes(ctx, 50, 25)


ES_RM = {1: [rgb(255, 140, 190)], 2: [rgb(110, 110, 130), rgb(60, 60, 80)], 3: [rgb(240, 190, 80)],
         4: [rgb(150, 200, 255), rgb(40, 80, 200)], 5: [rgb(160, 90, 210)], 6: [rgb(90, 190, 120)],
         7: [rgb(255, 100, 120), rgb(255, 220, 90), rgb(100, 200, 255)], 8: [rgb(210, 215, 230)]}
ES_SHAPE = {1: 0, 2: 3, 3: 1, 4: 1, 5: 2, 6: 0, 7: 1, 8: 4}


def ready_es(fr, n):
    ctx = fr.ctx
    cols = ES_RM[n]
    g = cairo.LinearGradient(0, 610, 0, 690)
    for i, cc in enumerate(cols):
        g.add_color_stop_rgba(i / max(1, len(cols) - 1) if len(cols) > 1 else 0, *cc, 0.9)
    if len(cols) == 1:
        g.add_color_stop_rgba(1, *cols[0], 0.15)
    paint(ctx, es_shape(ES_SHAPE[n]), g)
    if n == 8:
        r = rng(88)
        ctx.save()
        ctx.new_path()
        es_shape(4)(ctx)
        ctx.clip()
        for _ in range(60):
            paint(ctx, lambda c, a=r.uniform(330, 640), b=r.uniform(590, 690): circle(c, a, b, 2), (1, 1, 1, 0.9))
        ctx.restore()
    cut_eyes(ctx, 50, 25)


# ------------------------------------------------------------------ eyelashes

def lash_strokes(shape):
    """Lash strokes as (points, width) around both eyes."""
    out = []
    for ex, ey in EYES:
        sg = -1 if ex < 484 else 1
        n_up = {0: 6, 1: 7, 2: 6, 3: 6, 4: 10}[shape]
        length = {0: 18, 1: 32, 2: 18, 3: 22, 4: 24}[shape]
        # upper lash line
        out.append(([(ex - 50, ey + 3), (ex - 20, ey + 22), (ex + 20, ey + 22), (ex + 50, ey + 3)], 5 if shape != 3 else 6))
        for i in range(n_up):
            t = (i + 0.5) / n_up
            a = math.pi * (1 - t)
            bx, by = ex + math.cos(a) * 48, ey + 4 + math.sin(a) * 18
            dx, dy = math.cos(a) * length, math.sin(a) * length + 8
            out.append(([(bx, by), (bx + dx * 0.5, by + dy * 0.7), (bx + dx, by + dy)], 2.6))
        if shape == 2:
            for i in range(5):
                t = (i + 0.5) / 5
                bx = ex - 40 + 80 * t
                by = ey - 20 + abs(t - 0.5) * 14
                out.append(([(bx, by), (bx + (t - 0.5) * 8, by - 14)], 2.2))
        if shape == 3:
            ox = ex + sg * 50
            out.append(([(ox, ey + 3), (ox + sg * 20, ey + 12), (ox + sg * 34, ey + 24)], 5))
    return out


def lash_mask(fr, shape):
    ctx = fr.ctx
    for pts, w in lash_strokes(shape):
        line(ctx, lambda c, pts=pts: smooth_open(c, pts), (1, 1, 1), w)


EL_RM = {1: (0, rgb(30, 20, 20)), 2: (1, rgb(20, 15, 20)), 3: (2, rgb(40, 25, 25)), 4: (3, rgb(20, 15, 25)),
         5: (1, rgb(50, 100, 220)), 6: (4, rgb(30, 20, 40)), 7: (3, rgb(60, 20, 70)), 8: (1, rgb(150, 80, 200))}


def ready_el(fr, n):
    ctx = fr.ctx
    shape, col = EL_RM[n]
    for pts, w in lash_strokes(shape):
        line(ctx, lambda c, pts=pts: smooth_open(c, pts), col, w * (1.2 if n == 8 else 1.0))
        if n == 6:
            paint(ctx, lambda c, pts=pts: sparkle(c, pts[-1][0], pts[-1][1], 5), rgb(255, 240, 150))
        if n == 8:
            x, y = pts[-1]
            paint(ctx, lambda c: ellipse(c, x, y, 3, 6), rgb(255, 170, 230))


def preview(fr, path):
    """Shape preview: a faint white fill and a dashed white outline."""
    ctx = fr.ctx
    paint(ctx, path, (1, 1, 1, 0.3))
    ctx.save()
    ctx.set_dash([10, 7])
    line(ctx, path, (1, 1, 1), 3.5, 0.95)
    ctx.restore()
    cut_eyes(ctx)
