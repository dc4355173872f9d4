"""The loading curtain "lola_bg.jpg" and the images of the "Loading" badge armature.

The armature file itself is authored (assets/image/loading.ExportJson); its five
images are packed here into "loading0.png" with the frame map "loading0.plist".
"""
import math

from .. import style as S

P = S.P
W, H = 768, 1152
VALANCE = 260   # cream band at the bottom (from the bottom edge)
PELMET = 110    # gold pelmet at the top
SPOT = (384, H - 386)

INPUTS = ["image/loading.ExportJson"]


def curtain():
    cv = S.Canvas(W, H)
    ctx = cv.ctx
    # Velvet folds: bands of two roses, each shaded like a rounded fold.
    x, i = 0, 0
    widths = [56, 52, 60, 50, 64, 54, 58, 48]
    while x < W:
        w = widths[i % len(widths)]
        base = P["rose"] if i % 2 == 0 else P["rose_dark"]
        g = S.linear(x, 0, x + w, 0, [(0, S.darker(base, 0.12)), (0.45, S.lighter(base, 0.12)),
                                      (1, S.darker(base, 0.14))])
        ctx.set_source(g)
        ctx.rectangle(x, 0, w + 0.5, H)
        ctx.fill()
        x += w
        i += 1
    # Top-lit: a soft darkening towards the top under the pelmet.
    ctx.set_source(S.vgrad(PELMET, PELMET + 220, [(0, (0.35, 0.05, 0.2, 0.28)), (1, (0.35, 0.05, 0.2, 0))]))
    ctx.rectangle(0, PELMET, W, 220)
    ctx.fill()
    # Spotlight where the loading badge sits.
    S.soft_glow(ctx, SPOT[0], SPOT[1], 250, 130, (1.0, 0.93, 0.96), 0.75)
    S.soft_glow(ctx, SPOT[0], SPOT[1], 190, 90, (1.0, 0.97, 0.98), 0.5)
    # Cream satin valance with faint pink folds and a thin gold line on top.
    top = H - VALANCE
    ctx.set_source(S.vgrad(top, H, [(0, P["cream"]), (1, S.mix(P["cream"], P["peach"], 0.5))]))
    ctx.rectangle(0, top, W, VALANCE)
    ctx.fill()
    for k in range(0, W, 64):
        ctx.set_source(S.linear(k, 0, k + 64, 0, [(0, (0.96, 0.56, 0.69, 0.0)), (0.5, (0.96, 0.56, 0.69, 0.10)),
                                                 (1, (0.96, 0.56, 0.69, 0.0))]))
        ctx.rectangle(k, top, 64, VALANCE)
        ctx.fill()
    ctx.set_source(S.vgrad(top - 4, top + 4, [(0, P["gold"]), (1, P["gold_dark"])]))
    ctx.rectangle(0, top - 3, W, 6)
    ctx.fill()
    # Gold scalloped pelmet with small tassels.
    sc = 64

    def pelmet(c):
        c.new_sub_path()
        c.move_to(0, 0)
        c.line_to(W, 0)
        c.line_to(W, PELMET - 30)
        for k in range(W // sc, 0, -1):
            x1 = k * sc
            c.curve_to(x1 - 8, PELMET + 4, x1 - sc + 8, PELMET + 4, x1 - sc, PELMET - 30)
        c.close_path()
    S.shape(cv, pelmet, P["gold"], outline=P["gold_dark"], outline_w=3.0, bbox=(0, PELMET))
    ctx.set_source_rgba(1, 1, 1, 0.35)
    ctx.rectangle(0, 18, W, 6)
    ctx.fill()
    ctx.set_source_rgba(*P["gold_dark"], 0.6)
    ctx.rectangle(0, 40, W, 3)
    ctx.fill()
    for k in range(W // sc + 1):
        tx = k * sc
        ty = PELMET - 30
        S.stroke(ctx, lambda c, tx=tx, ty=ty: (c.move_to(tx, ty), c.line_to(tx, ty + 22)), P["gold_dark"], 2.0)
        S.shape(cv, lambda c, tx=tx, ty=ty: S.ellipse(c, tx, ty + 24, 6, 8), P["gold"], outline=P["gold_dark"],
                outline_w=1.5)
        S.fill(ctx, lambda c, tx=tx, ty=ty: S.polygon(c, [(tx - 5, ty + 28), (tx + 5, ty + 28), (tx + 7, ty + 46),
                                                          (tx - 7, ty + 46)], 2), P["gold_deep"])
        S.stroke(ctx, lambda c, tx=tx, ty=ty: S.polygon(c, [(tx - 5, ty + 28), (tx + 5, ty + 28), (tx + 7, ty + 46),
                                                            (tx - 7, ty + 46)], 2), P["gold_dark"], 1.2)
    return cv


def ribbon():
    w, h = 320, 120
    cv = S.Canvas(w, h)
    ctx = cv.ctx
    dark = P["magenta"]
    # Folded tails behind both ends of the band.
    for side in (-1, 1):
        def tail(c, side=side):
            x0 = w / 2 + side * 118
            x1 = w / 2 + side * 158
            S.polygon(c, [(x0, 42), (x1, 48), (w / 2 + side * 144, 72), (x1, 98), (x0, 94)], 3)
        S.shape(cv, tail, S.darker(P["rose"], 0.12), outline=dark, outline_w=2.5)
    band = lambda c: S.rrect(c, 24, 14, w - 48, 84, 26)
    S.shape(cv, band, P["rose"], outline=dark, outline_w=3.0)
    S.gloss_band(ctx, band, 16, 50, 0.45)
    ctx.save()
    ctx.set_dash([7, 5])
    S.stroke(ctx, lambda c: S.rrect(c, 32, 22, w - 64, 68, 19), P["white"], 2.0, 0.9)
    ctx.restore()
    return cv


def label(text, w, h):
    cv = S.Canvas(w, h)
    S.text(cv, text, w / 2, h / 2, 40, fill_=P["white"], outlines=[(6.0, P["plum"])], max_w=w - 4, max_h=h - 8)
    return cv


def dot():
    cv = S.Canvas(18, 18)
    S.shape(cv, lambda c: S.heart(c, 9, 9.5, 15), P["white"], outline=P["plum"], outline_w=1.6, shadow=False)
    return cv


def crown():
    cv = S.Canvas(64, 40)
    S.gold_tiara(cv, 32, 20, 58, 34, gems=(P["rose"], P["magenta"], P["rose"]))
    return cv


def build(pack):
    pack.jpeg("image/lola_bg.jpg", curtain(), quality=92)
    frames = [
        ("loading_ribbon.png", ribbon()),
        ("loading_text_en.png", label("Loading", 180, 52)),
        ("loading_text_cn.png", label("加载中", 150, 52)),
        ("loading_dot.png", dot()),
        ("loading_crown.png", crown()),
    ]
    pack.atlas("image/loading0.png", "image/loading0.plist", frames, max_w=512, max_h=256)
    pack.authored("image/loading.ExportJson")
    # The badge as each animation's rest pose shows it on the curtain, for the contact sheet
    # (bone positions as in the armature file: y up, origin at the ribbon's centre).
    for lang, text, text_x, dots_dx in (("English", frames[1][1], 0, 0), ("Chinese", frames[2][1], -10, -24)):
        prev = S.Canvas(360, 140, background=P["rose"])
        cx, cy = 180, 70
        prev.paste(frames[0][1], cx - 160, cy - 60)
        prev.paste(text, cx + text_x - text.w // 2, cy - text.h // 2)
        prev.paste(frames[4][1], cx - 122 - 32, cy - 10 - 20)
        for x in (104, 122, 140):
            prev.paste(frames[3][1], cx + x + dots_dx - 9, cy + 14 - 9)
        pack.preview("badge, %s (preview)" % lang, prev)
