"""The painted makeup layers: clip masks, ready-made looks, shape previews, the lip
overlay, pens and brush stamps, and the makeup list icons."""
import math

import cairo
import numpy as np
from PIL import Image

from .. import art_makeup as M
from .. import art_figure as FG
from ..art_base import Frame, rgb, paint, line, body, gloss, smooth_closed, smooth_open, poly, grey_of, \
    harden_surface, to_canvas, rng
from ..style import Canvas, ellipse, circle, rrect, sparkle, P
from ..art_base import eraser
from .model_princess import iris_picture, IRISES


def layer_set(pack, name, mask_fn, shapes, ready_fn):
    if shapes:
        for s in range(5):
            fr = M.frame(name)
            mask_fn(fr, s)
            pack.png("image/mh_%sClip_%d.png" % (name, s), harden_surface(fr.cv, 2))
    else:
        fr = M.frame(name)
        mask_fn(fr)
        pack.png("image/mh_%sClip.png" % name, fr.cv)
    for n in range(1, 9):
        fr = M.frame(name, ready=True)
        ready_fn(fr, n)
        pack.png("image/mu_%s_%d.png" % (name if name != "eb" else "eb", n), fr.cv)


# ------------------------------------------------------------------ icons: the look on a small face detail

ICON_VIEW = {"lip": ((481.4, 516), 160), "eb": ((402, 690), 180), "rouge": ((420, 590), 230),
             "pic": ((482, 625), 430), "es": ((409, 640), 180), "el": ((409, 628), 180)}


def face_icon(layer, draw_fn, n, k=1):
    (cx, cy), wv = ICON_VIEW[layer]
    s = 80.0 / wv
    fr = Frame(80, 80, s, cx - 40 / s, cy + 40 / s)
    ctx = fr.ctx
    ctx.save()
    ctx.new_path()
    circle(ctx, cx, cy, 37 / s)
    ctx.clip()
    paint(ctx, lambda c: circle(c, cx, cy, 40 / s), FG.SKIN[k])
    FG.draw_body(fr, k)
    if layer in ("es", "el"):
        ex, ey = FG.EYES[0]
        paint(ctx, lambda c: circle(c, ex, ey, 22), IRISES["own%d" % k][0])
        paint(ctx, lambda c: circle(c, ex, ey, 9), (0.1, 0.05, 0.1))
        paint(ctx, lambda c: circle(c, ex - 7, ey + 8, 5), (1, 1, 1))
    if layer != "lip":
        M.ready_lips(fr, 2) if layer == "pic" else None
    look = Frame(80, 80, s, cx - 40 / s, cy + 40 / s)
    draw_fn(look, n)
    ctx.save()
    ctx.identity_matrix()
    ctx.set_source_surface(look.cv.surface, 0, 0)
    ctx.paint()
    ctx.restore()
    ctx.restore()
    line(ctx, lambda c: circle(c, cx, cy, 37.5 / s), P["rose"], 3 / s)
    return fr.cv


def pupil_icon(n):
    k = 1
    ex, ey = FG.EYES[0]
    s = 80.0 / 130
    fr = Frame(80, 80, s, ex - 40 / s, ey + 40 / s)
    ctx = fr.ctx
    ctx.save()
    ctx.new_path()
    circle(ctx, ex, ey, 37 / s)
    ctx.clip()
    paint(ctx, lambda c: circle(c, ex, ey, 40 / s), FG.SKIN[k])
    FG.draw_body(fr, k)
    col, kind = IRISES[n if n else "own1"]
    ir = iris_picture(col, kind)
    ctx.save()
    ctx.identity_matrix()
    px, py = fr.to_px(ex - 23, ey + 25)
    ctx.translate(px, py)
    ctx.scale(s, s)
    ctx.set_source_surface(ir.surface, 0, 0)
    ctx.paint()
    ctx.restore()
    line(ctx, lambda c: smooth_open(c, [(ex - 52, ey + 4), (ex - 20, ey + 24), (ex + 20, ey + 24), (ex + 52, ey + 4)]), FG.LASH[1], 5)
    ctx.restore()
    line(ctx, lambda c: circle(c, ex, ey, 37.5 / s), P["rose"], 3 / s)
    cv = fr.cv
    if n == 0:
        c2 = cv.ctx
        c2.identity_matrix()
        for w, col_ in ((8, (1, 1, 1)), (4.5, P["magenta"])):
            c2.new_path()
            c2.arc(62, 18, 12, 0.6, 2 * math.pi - 0.4)
            c2.set_source_rgb(*col_)
            c2.set_line_width(w)
            c2.stroke()
        c2.new_path()
        c2.move_to(62 + 12 * math.cos(0.6) + 7, 18 + 12 * math.sin(0.6) - 3)
        c2.line_to(62 + 12 * math.cos(0.6) - 2, 18 + 12 * math.sin(0.6) + 8)
        c2.line_to(62 + 12 * math.cos(0.6) - 6, 18 + 12 * math.sin(0.6) - 5)
        c2.close_path()
        c2.set_source_rgb(*P["magenta"])
        c2.fill()
    return cv


# ------------------------------------------------------------------ pens (y-down canvases)

def handle(ctx, x, y, w, h, col, r=None):
    body(ctx, lambda c: rrect(c, x, y, w, h, r if r is not None else w / 2), col, 2.0)
    gloss(ctx, lambda c: rrect(c, x, y, w, h, r if r is not None else w / 2), y, y + h, 0.0)
    paint(ctx, lambda c: rrect(c, x + w * 0.18, y + 4, w * 0.18, h - 8, w * 0.09), (1, 1, 1, 0.45))


def ferrule(ctx, x, y, w, h):
    body(ctx, lambda c: rrect(c, x, y, w, h, 3), rgb(255, 205, 90), 1.6, outline=rgb(190, 140, 40))
    for k in range(1, 3):
        line(ctx, lambda c, k=k: (c.move_to(x + 2, y + h * k / 3), c.line_to(x + w - 2, y + h * k / 3)), rgb(200, 150, 50), 1.2)


def pen(w, h, tip_h, handle_col, ferrule_h=24, taper=False):
    cv = Canvas(w, h)
    ctx = cv.ctx
    fw = w * 0.62
    ferrule(ctx, (w - fw) / 2, tip_h - 2, fw, ferrule_h)
    hw = w * 0.5
    if taper:
        body(ctx, lambda c: poly(c, [((w - hw) / 2, tip_h + ferrule_h - 2), ((w + hw) / 2, tip_h + ferrule_h - 2),
                                     (w / 2 + 3, h - 4), (w / 2 - 3, h - 4)]), handle_col, 2.0)
    else:
        handle(ctx, (w - hw) / 2, tip_h + ferrule_h - 4, hw, h - tip_h - ferrule_h, handle_col)
    return cv


def tip_picture(w, h, kind):
    """Grey-scale colour tips (tint): white where the colour shows pure, light grey in shade."""
    cv = Canvas(w, h)
    ctx = cv.ctx
    g = cairo.LinearGradient(0, 0, w, 0)
    g.add_color_stop_rgb(0, 0.82, 0.82, 0.82)
    g.add_color_stop_rgb(0.4, 1, 1, 1)
    g.add_color_stop_rgb(1, 0.72, 0.72, 0.72)
    if kind == "fluffy":
        p = lambda c: smooth_closed(c, [(w / 2, 1), (w - 3, h * 0.35), (w - 6, h - 2), (6, h - 2), (3, h * 0.35)], 0.6)
    elif kind == "sponge":
        p = lambda c: ellipse(c, w / 2, h / 2, w / 2 - 1, h / 2 - 1)
    elif kind == "mascara":
        def p(c):
            rrect(c, w * 0.2, 1, w * 0.6, h - 2, w * 0.3)
    elif kind == "lead":
        p = lambda c: poly(c, [(w / 2, 1), (w - 2, h - 1), (2, h - 1)])
    elif kind == "point":
        p = lambda c: smooth_closed(c, [(w / 2, 1), (w - 3, h * 0.55), (w - 4, h - 1), (4, h - 1), (3, h * 0.55)], 0.6)
    elif kind == "bullet":
        p = lambda c: poly(c, [(3, 14), (w - 3, 2), (w - 3, h - 1), (3, h - 1)])
    else:  # flat block
        p = lambda c: rrect(c, 2, 2, w - 4, h - 4, 6)
    paint(ctx, p, g)
    if kind == "mascara":
        for y in range(4, h - 3, 4):
            line(ctx, lambda c, y=y: (c.move_to(1, y), c.line_to(w - 1, y)), (0.78, 0.78, 0.78), 1.6)
    if kind in ("fluffy", "flat", "point"):
        for x in np.linspace(5, w - 5, 6):
            line(ctx, lambda c, x=x: (c.move_to(x, 4), c.line_to(x, h - 3)), (0.85, 0.85, 0.85), 1.2)
    line(ctx, p, (0.65, 0.65, 0.65), 1.2)
    return to_canvas(grey_of(cv.image()))


def lipstick_case():
    cv = Canvas(56, 200)
    ctx = cv.ctx
    # open case: rim at the top of the body, the bullet shows through the open top 56 rows
    body(ctx, lambda c: rrect(c, 8, 56, 40, 140, 6), rgb(255, 205, 80), 2, outline=rgb(180, 130, 40))
    line(ctx, lambda c: rrect(c, 8, 50, 40, 12, 3), rgb(180, 130, 40), 2.5)
    body(ctx, lambda c: rrect(c, 6, 110, 44, 86, 8), rgb(230, 70, 120), 2)
    gloss(ctx, lambda c: rrect(c, 8, 56, 40, 140, 6), 56, 120, 0.5)
    return cv


def spray_can():
    """Hair-colour spray can; the nozzle hole faces left at (40, 160) from the bottom = row 60."""
    cv = Canvas(120, 220)
    ctx = cv.ctx
    body(ctx, lambda c: rrect(c, 20, 70, 80, 146, 12), rgb(215, 220, 232), 2, outline=rgb(130, 135, 150))
    body(ctx, lambda c: rrect(c, 20, 120, 80, 40, 2), rgb(255, 120, 170), 1.5)
    for x, y in ((40, 180), (78, 195), (60, 100), (84, 90)):
        paint(ctx, lambda c, x=x, y=y: sparkle(c, x, y, 7), (1, 1, 1))
    gloss(ctx, lambda c: rrect(c, 20, 70, 80, 146, 12), 70, 140, 0.5)
    body(ctx, lambda c: rrect(c, 30, 62, 60, 12, 4), rgb(190, 195, 210), 1.5)
    # white actuator cap with the nozzle on its left side
    body(ctx, lambda c: rrect(c, 36, 42, 48, 24, 8), (1, 1, 1), 2, outline=rgb(160, 160, 175))
    body(ctx, lambda c: rrect(c, 34, 55, 14, 10, 3), (1, 1, 1), 1.5, outline=rgb(160, 160, 175))
    paint(ctx, lambda c: circle(c, 40, 60, 3.2), rgb(80, 80, 100))
    return cv


def soft_dab():
    a = np.zeros((40, 40, 4), dtype=np.uint8)
    yy, xx = np.mgrid[0:40, 0:40]
    r = np.hypot(xx - 19.5, yy - 19.5) / 19.5
    al = np.clip(1.0 - (np.clip(r, 0.33, 1.0) - 0.33) / 0.67, 0, 1)
    al = al * al * (3 - 2 * al)
    a[..., 0:3] = 255
    a[..., 3] = (al * 255 + 0.5).astype(np.uint8)
    a[a[..., 3] == 0] = 0
    return Image.fromarray(a, "RGBA")


def spray_dab():
    a = np.zeros((24, 24, 4), dtype=np.uint8)
    r = rng(24)
    cv = Canvas(24, 24)
    for i in range(21):
        d = abs(r.gauss(0, 4.2))
        t = r.uniform(0, 2 * math.pi)
        x, y = 12 + math.cos(t) * min(d, 8.5), 12 + math.sin(t) * min(d, 8.5)
        paint(cv.ctx, lambda c, x=x, y=y: circle(c, x, y, r.uniform(0.8, 1.8)), (1, 1, 1, r.uniform(0.45, 1.0)))
    img = cv.image()
    a = np.asarray(img).copy()
    a[..., 0:3] = 255
    a[:2, :] = 0
    a[-2:, :] = 0
    a[:, :2] = 0
    a[:, -2:] = 0
    a[a[..., 3] == 0] = 0
    return Image.fromarray(a, "RGBA")


def build(pack):
    layer_set(pack, "lip", M.lip_mask, False, M.ready_lips)
    layer_set(pack, "eb", M.brow_mask, True, M.ready_brows)
    layer_set(pack, "rouge", M.rouge_mask, False, M.ready_rouge)
    layer_set(pack, "pic", M.pic_mask, True, M.ready_pic)
    layer_set(pack, "es", M.es_mask, True, M.ready_es)
    layer_set(pack, "el", M.lash_mask, True, M.ready_el)
    fr = M.frame("lip")
    M.lip_top(fr)
    pack.png("image/mh_lip_top.png", fr.cv)
    for s in range(5):
        fr = M.frame("es")
        M.preview(fr, M.es_shape(s))
        pack.png("image/mu_es_tip%d.png" % s, fr.cv)
        fr = M.frame("pic")
        M.preview(fr, M.pic_shape(s))
        pack.png("image/mu_pic_tip%d.png" % s, fr.cv)
    # icons
    fns = {"lip": M.ready_lips, "eb": M.ready_brows, "rouge": M.ready_rouge, "pic": M.ready_pic, "es": M.ready_es, "el": M.ready_el}
    for name in ("rouge", "es", "el", "eb", "pic", "lip"):
        for n in range(1, 9):
            pack.png("image/icn_mu_%s_%d.png" % (name, n), face_icon(name, fns[name], n))
    for n in range(9):
        pack.png("image/icn_mu_puil_%d.png" % n, pupil_icon(n))
    # pens, tips, stamps
    pens = [("mu_rouge", 64, 200, 56, rgb(200, 150, 110), (48, 56, "fluffy")),
            ("mu_es", 40, 220, 40, rgb(255, 170, 200), (32, 40, "sponge")),
            ("mu_el", 36, 220, 60, rgb(120, 80, 200), (24, 60, "mascara")),
            ("mu_eb", 30, 220, 30, rgb(150, 100, 70), (16, 30, "lead")),
            ("mu_pic", 34, 220, 40, rgb(120, 200, 240), (22, 40, "point")),
            ("hr_brush", 60, 240, 60, rgb(200, 150, 230), (56, 60, "flat"))]
    for base, w, h, tip_h, col, (tw, th, kind) in pens:
        pack.png("image/%s_dye.png" % base, pen(w, h, tip_h, col, taper=(base == "mu_eb")))
        pack.png("image/%s_color.png" % base, tip_picture(tw, th, kind))
    pack.png("image/mu_lip_dye.png", lipstick_case())
    pack.png("image/mu_lip_color.png", tip_picture(36, 56, "bullet"))
    pack.png("image/pdp_clear.png", eraser())
    pack.png("image/comm_brush.png", soft_dab())
    pack.png("image/comm_brushFb.png", spray_dab())
    pack.png("image/tp_hr_pp.png", spray_can())
