"""The sixteen wing styles: shapes of the upper and lower pairs, their veins.

A style is described for the right half in local units (u to the right of the
centre column, v downwards from the picture's centre); the left half is its
mirror, so every wing is symmetric and both halves share the centre column
(one connected shape). Shapes are unions of pieces:
  ("sp", [(u, v[, "s"]), ...])   closed smooth curve ("s" marks a sharp corner)
  ("c", u, v, r)                 disc
  ("e", u, v, rx, ry, rot)       ellipse (rot in radians)
  ("st", u, v, r_out, r_in)      five-point star
  ("hole", piece)                cut out of the shape
"""
import math

import cairo
import numpy as np
from PIL import Image, ImageFilter

from .style import Canvas, circle, star as star_path
from . import art2_common as A
from .art2_common import rgb

PLUM = rgb(80, 40, 120)
LAVENDER = rgb(174, 170, 255)


def spline(ctx, pts, tension=1.0):
    n = len(pts)
    P = [(p[0], p[1]) for p in pts]
    sharp = [len(p) > 2 and p[2] == "s" for p in pts]
    T = []
    for i in range(n):
        if sharp[i]:
            T.append((0.0, 0.0))
        else:
            a, b = P[i - 1], P[(i + 1) % n]
            T.append(((b[0] - a[0]) * 0.5 * tension, (b[1] - a[1]) * 0.5 * tension))
    ctx.new_sub_path()
    ctx.move_to(*P[0])
    for i in range(n):
        j = (i + 1) % n
        c1 = (P[i][0] + T[i][0] / 3, P[i][1] + T[i][1] / 3)
        c2 = (P[j][0] - T[j][0] / 3, P[j][1] - T[j][1] / 3)
        ctx.curve_to(c1[0], c1[1], c2[0], c2[1], P[j][0], P[j][1])
    ctx.close_path()


def piece_path(ctx, pc):
    k = pc[0]
    if k == "sp":
        spline(ctx, pc[1])
    elif k == "c":
        circle(ctx, pc[1], pc[2], pc[3])
    elif k == "e":
        A.ellipse_r(ctx, pc[1], pc[2], pc[3], pc[4], pc[5])
    elif k == "st":
        star_path(ctx, pc[1], pc[2], pc[3], pc[4], round_=pc[3] * 0.08)


def feather(u0, v0, u1, v1, w):
    """A feather from (u0, v0) to a rounded tip at (u1, v1), w wide."""
    du, dv = u1 - u0, v1 - v0
    L = math.hypot(du, dv) or 1
    nu, nv = -dv / L * w / 2, du / L * w / 2
    return ("sp", [(u0, v0, "s"), (u0 + du * 0.5 + nu, v0 + dv * 0.5 + nv), (u1 + nu * 0.4, v1 + nv * 0.4),
                   (u1 + du / L * w * 0.3, v1 + dv / L * w * 0.3), (u1 - nu * 0.4, v1 - nv * 0.4),
                   (u0 + du * 0.5 - nu, v0 + dv * 0.5 - nv)])


def scallops_along(pts, r, step):
    """Discs along a polyline (a scalloped edge)."""
    out = []
    for i in range(len(pts) - 1):
        (a, b), (c, d) = pts[i], pts[i + 1]
        L = math.hypot(c - a, d - b)
        n = max(1, int(L / step))
        for k in range(n):
            t = k / float(n)
            out.append(("c", a + (c - a) * t, b + (d - b) * t, r))
    return out


# ------------------------------------------------------------------ the styles
# Each entry: height, upper pieces, lower pieces, vein polylines (upper, lower),
# extra line-art rings (u, v, r) and the clasp's centre v.

def _styles():
    S = {}
    # 1 butterfly
    S[1] = dict(h=360,
                up=[("sp", [(0, -70, "s"), (40, -130), (100, -170), (152, -160), (166, -112), (150, -42), (100, 12), (40, 42), (0, 40, "s")])],
                lo=[("sp", [(0, 0, "s"), (60, 22), (128, 52), (160, 108), (136, 164), (82, 170), (40, 124), (0, 110, "s")])],
                vu=[[(6, 0), (70, -80), (140, -150)], [(6, 4), (90, -50), (158, -90)], [(6, 8), (80, -10), (140, -30)]],
                vl=[[(6, 20), (80, 70), (140, 120)], [(6, 30), (60, 100), (84, 160)]],
                rings=[(112, -112, 16), (112, 118, 12)], clasp=14)
    # 2 dragonfly
    S[2] = dict(h=360,
                up=[("sp", [(0, -48, "s"), (50, -84), (120, -120), (160, -130), (168, -106), (124, -62), (52, -18), (0, 2, "s")])],
                lo=[("sp", [(0, -14, "s"), (50, -2), (120, 26), (160, 50), (160, 78), (112, 74), (42, 40), (0, 26, "s")])],
                vu=[[(4, -20), (60, -45), (120, -78), (160, -98)]],
                vl=[[(4, 4), (60, 18), (120, 40), (156, 56)]],
                net=True, rings=[], clasp=-12)
    # 3 heart: upper heart lobes, lower small drops
    S[3] = dict(h=360,
                up=[("heart", 64, -66, 170, 40), ("sp", [(0, -20, "s"), (20, -26), (24, 16), (0, 26, "s")])],
                lo=[("sp", [(0, 14, "s"), (50, 46), (96, 88), (114, 130), (94, 164), (60, 156), (30, 104), (0, 64, "s")])],
                vu=[[(6, -10), (70, -60), (120, -110)], [(6, 0), (90, -30), (150, -70)]],
                vl=[[(6, 30), (60, 90), (90, 140)]],
                rings=[], clasp=10)
    # 4 angel, short: layered feathers
    up4 = [("sp", [(0, -60, "s"), (40, -112), (100, -150), (160, -166), (166, -128), (150, -60), (118, -10), (70, 22), (0, 30, "s")])]
    up4 += [feather(30 + i * 24, -10 - i * 16, 50 + i * 22, 40 - i * 14, 30) for i in range(5)]
    lo4 = [("sp", [(0, 10, "s"), (60, 30), (118, 58), (128, 96), (90, 108), (40, 92), (0, 70, "s")])]
    lo4 += [feather(20 + i * 22, 50 + i * 6, 30 + i * 24, 110 + i * 4, 26) for i in range(4)]
    S[4] = dict(h=360, up=up4, lo=lo4,
                vu=[[(20, -40), (80, -100), (150, -140)], [(30, -10), (100, -60), (155, -90)]],
                vl=[[(20, 40), (70, 60), (116, 80)]],
                feathers=True, rings=[], clasp=12)
    # 5 petal: four round petals
    S[5] = dict(h=360,
                up=[("e", 86, -78, 84, 66, -0.55), ("c", 0, -20, 38)],
                lo=[("e", 76, 80, 72, 56, 0.55), ("c", 0, 22, 40)],
                vu=[[(10, -14), (86, -78), (140, -118)]], vl=[[(10, 20), (76, 80), (124, 112)]],
                rings=[], clasp=0)
    # 6 leaf fairy
    S[6] = dict(h=360,
                up=[("sp", [(0, -40, "s"), (20, -130), (80, -170), (168, -176, "s"), (160, -100), (100, -30), (0, 22, "s")])],
                lo=[("sp", [(0, 0, "s"), (80, 28), (166, 112, "s"), (92, 112), (32, 80), (0, 52, "s")])],
                vu=[[(4, -10), (90, -100), (166, -174)]], vl=[[(4, 20), (90, 70), (164, 111)]],
                ribs=True, rings=[], clasp=10)
    # 7 swallowtail
    S[7] = dict(h=520,
                up=[("sp", [(0, -120, "s"), (40, -190), (100, -248), (154, -244), (168, -190), (150, -110), (100, -60), (40, -30), (0, -30, "s")])],
                lo=[("sp", [(0, -60, "s"), (60, -50), (130, -20), (152, 30), (122, 80), (92, 112), (82, 200), (70, 256, "s"), (56, 200), (44, 120), (20, 60), (0, 40, "s")])],
                vu=[[(6, -60), (80, -150), (140, -220)], [(6, -50), (100, -100), (158, -150)]],
                vl=[[(6, -30), (80, 10), (130, 30)], [(6, -20), (60, 80), (70, 240)]],
                rings=[(110, -180, 16), (100, 40, 14)], clasp=-40)
    # 8 star tips
    S[8] = dict(h=360,
                up=[("sp", [(0, -100, "s"), (60, -128), (118, -118), (150, -80), (130, -20), (70, 20), (0, 20, "s")]),
                    ("st", 128, -130, 42, 19)],
                lo=[("sp", [(0, 10, "s"), (60, 30), (110, 70), (100, 120), (50, 110), (0, 70, "s")]),
                    ("st", 108, 130, 32, 14)],
                vu=[[(6, -40), (80, -90), (124, -128)], [(6, -30), (90, -40), (140, -60)]],
                vl=[[(6, 30), (70, 80), (106, 128)]],
                rings=[], clasp=0)
    # 9 lace: scalloped with filigree holes
    up9_edge = [(20, -132), (60, -156), (120, -166), (156, -132), (150, -60), (96, -4), (40, 18)]
    up9 = [("sp", [(0, -112, "s"), (50, -150), (118, -160), (150, -128), (144, -56), (90, -2), (0, 20, "s")])]
    up9 += scallops_along(up9_edge, 14, 22)
    lo9_edge = [(30, 20), (74, 36), (128, 80), (122, 138), (62, 150), (20, 120)]
    lo9 = [("sp", [(0, 0, "s"), (70, 30), (124, 80), (118, 136), (62, 146), (0, 100, "s")])]
    lo9 += scallops_along(lo9_edge, 13, 20)
    for (u, v, r) in ((70, -110, 9), (104, -118, 8), (122, -80, 9), (92, -60, 7), (60, -40, 6), (116, -40, 6)):
        up9.append(("hole", ("c", u, v, r)))
    for (u, v, r) in ((70, 70, 8), (96, 106, 8), (60, 118, 6), (100, 70, 5)):
        lo9.append(("hole", ("c", u, v, r)))
    S[9] = dict(h=360, up=up9, lo=lo9, vu=[[(6, -40), (50, -80), (80, -130)]], vl=[[(6, 40), (40, 80)]],
                rings=[(70, -110, 14), (104, -118, 13), (122, -80, 14), (70, 70, 13), (96, 106, 13)], clasp=6)
    # 10 peacock: tall, lower train with eye spots
    S[10] = dict(h=700,
                 up=[("sp", [(0, -200, "s"), (50, -280), (120, -332), (164, -302), (160, -200), (120, -120), (60, -60), (0, -40, "s")])],
                 lo=[("sp", [(0, -80, "s"), (60, -60), (120, 0), (150, 120), (142, 250), (102, 340), (42, 344), (12, 250), (0, 150, "s")])],
                 vu=[[(6, -120), (80, -220), (150, -290)], [(6, -100), (100, -160), (156, -200)]],
                 vl=[[(6, -40), (60, 100), (80, 330)], [(6, -30), (110, 60), (136, 240)]],
                 rings=[(110, 40, 20), (120, 150, 22), (100, 260, 24), (56, 300, 18), (60, 180, 16)],
                 eyes=[(110, 40, 20), (120, 150, 22), (100, 260, 24), (56, 300, 18), (60, 180, 16)], clasp=-60)
    # 11 scallop: pointed bat-like scallops
    S[11] = dict(h=360,
                 up=[("sp", [(0, -90, "s"), (60, -130), (120, -152), (168, -146, "s"), (132, -110), (140, -62, "s"), (108, -60),
                             (100, -30, "s"), (70, -36), (56, -6, "s"), (30, -16), (0, 0, "s")])],
                 lo=[("sp", [(0, -6, "s"), (50, 6), (112, 30, "s"), (88, 56), (96, 100, "s"), (64, 82), (34, 104, "s"), (22, 64), (0, 52, "s")])],
                 vu=[[(6, -40), (100, -100), (166, -145)], [(6, -30), (90, -70), (140, -62)], [(6, -20), (60, -40), (100, -32)]],
                 vl=[[(6, 10), (60, 30), (110, 31)], [(6, 20), (60, 60), (94, 98)]],
                 rings=[], clasp=-4)
    # 12 crystal bubbles
    up12 = [("c", 18, -40, 32), ("c", 62, -84, 44), ("c", 118, -124, 38), ("c", 120, -52, 32), ("c", 152, -92, 16), ("c", 66, -24, 26)]
    lo12 = [("c", 22, 28, 30), ("c", 68, 66, 36), ("c", 108, 118, 28), ("c", 40, 104, 22), ("c", 112, 58, 18)]
    S[12] = dict(h=360, up=up12, lo=lo12, vu=[], vl=[], bubbles=True, rings=[], clasp=-4)
    # 13 rose: layered petals
    S[13] = dict(h=360,
                 up=[("c", 20, 0, 40), ("e", 66, -56, 66, 48, -0.6), ("e", 112, -112, 54, 42, -0.85), ("e", 128, -40, 40, 34, -0.2)],
                 lo=[("c", 16, 26, 30), ("e", 54, 46, 52, 38, 0.5), ("e", 92, 96, 44, 34, 0.8)],
                 vu=[], vl=[], petals=True, rings=[], clasp=4)
    # 14 flame
    S[14] = dict(h=540,
                 up=[("sp", [(0, 60, "s"), (100, 40), (150, -20), (164, -120), (150, -200), (156, -264, "s"), (118, -200), (108, -150),
                             (94, -232, "s"), (70, -150), (50, -120), (38, -200, "s"), (18, -120), (0, -100, "s")])],
                 lo=[("sp", [(0, 0, "s"), (60, 30), (120, 80), (140, 164, "s"), (100, 132), (90, 204, "s"), (60, 140), (30, 184, "s"), (10, 120), (0, 100, "s")])],
                 vu=[[(6, 20), (80, -40), (130, -150), (150, -250)], [(6, 0), (60, -80), (90, -200)]],
                 vl=[[(6, 40), (70, 90), (130, 150)], [(6, 60), (50, 120), (80, 190)]],
                 rings=[], clasp=20)
    # 15 grand angel
    up15 = [("sp", [(0, -200, "s"), (40, -290), (110, -348), (160, -340), (166, -250), (150, -120), (110, -20), (50, 30), (0, 20, "s")])]
    up15 += [feather(40 + i * 24, -120 - i * 36, 60 + i * 22, -40 - i * 40, 32) for i in range(5)]
    lo15 = [("sp", [(0, -40, "s"), (60, -20), (120, 60), (150, 180), (140, 300), (110, 354, "s"), (90, 300), (70, 340, "s"), (50, 280),
                    (30, 320, "s"), (15, 200), (0, 100, "s")])]
    S[15] = dict(h=720, up=up15, lo=lo15,
                 vu=[[(20, -150), (90, -280), (150, -330)], [(30, -60), (120, -180), (158, -250)]],
                 vl=[[(10, 0), (90, 120), (110, 340)], [(10, 20), (60, 160), (70, 330)], [(10, 30), (30, 200), (30, 310)]],
                 feathers=True, rings=[], clasp=-20)
    # 16 moth: broad, feathery edges (a fringe of small bumps along the rims)
    S[16] = dict(h=440,
                 up=[("sp", [(0, -80, "s"), (60, -148), (136, -194), (160, -150), (154, -60), (108, 0), (50, 20), (0, 20, "s")])]
                 + scallops_along([(50, -140), (100, -178), (140, -192), (160, -150), (156, -80), (140, -30), (108, 0)], 7, 9),
                 lo=[("sp", [(0, 0, "s"), (80, 30), (146, 90), (128, 168), (70, 186), (20, 120), (0, 90, "s")])]
                 + scallops_along([(100, 46), (146, 90), (150, 130), (128, 168), (96, 186), (66, 186), (40, 160)], 7, 9),
                 vu=[[(6, -20), (80, -120), (150, -180)], [(6, -10), (100, -60), (160, -100)]],
                 vl=[[(6, 20), (80, 80), (130, 150)], [(6, 30), (50, 120), (70, 180)]],
                 rings=[(110, -110, 20), (90, 110, 16)], eyes=[(110, -110, 20), (90, 110, 16)], clasp=6)
    return S


STYLES = _styles()

# Default sticker spots as pixel (column, row) (the game places a tapped sticker there).
SPOTS = {1: (243, 201), 2: (161, 156), 3: (251, 283), 4: (237, 161), 5: (166, 220), 6: (218, 63), 7: (217, 138),
         8: (180, 95), 9: (172, 98), 10: (121, 245), 11: (105, 117), 12: (173, 136), 13: (217, 196), 14: (176, 236),
         15: (177, 224), 16: (197, 214)}

W = 344


def _heart_piece(ctx, u, v, size, ang_deg):
    ctx.save()
    ctx.translate(u, v)
    ctx.rotate(math.radians(ang_deg))
    from .style import heart
    heart(ctx, 0, 0, size)
    ctx.restore()


def _fill_pieces(ctx, pieces):
    for pc in pieces:
        if pc[0] == "hole":
            continue
        ctx.new_path()
        if pc[0] == "heart":
            _heart_piece(ctx, pc[1], pc[2], pc[3], pc[4])
        else:
            piece_path(ctx, pc)
        ctx.fill()
    ctx.save()
    ctx.set_operator(cairo.OPERATOR_CLEAR)
    for pc in pieces:
        if pc[0] == "hole":
            ctx.new_path()
            piece_path(ctx, pc[1])
            ctx.fill()
    ctx.restore()


def _both_sides(cv, fn):
    """Run fn(ctx) for the right half and again mirrored for the left half."""
    ctx = cv.ctx
    for sx in (1, -1):
        ctx.save()
        ctx.translate(cv.w / 2.0, cv.h / 2.0)
        ctx.scale(sx, 1)
        fn(ctx)
        ctx.restore()


def half_alpha(n, which):
    st = STYLES[n]
    cv = Canvas(W, st["h"])
    ctx = cv.ctx
    ctx.save()
    ctx.translate(W / 2.0, st["h"] / 2.0)
    ctx.set_source_rgb(1, 1, 1)
    _fill_pieces(ctx, st["up" if which == 0 else "lo"])
    ctx.restore()
    _mirror_max(cv)
    return cv


def _mirror_max(cv):
    """Make the picture exactly left-right symmetric: each pixel takes the more opaque of
    itself and its mirror image (rasterising the left half separately would differ in the
    anti-aliased fringe)."""
    arr = A.surface_array(cv)
    flip = arr[:, ::-1, :].copy()
    take = flip[:, :, 3] > arr[:, :, 3]
    arr[take] = flip[take]
    cv.surface.mark_dirty()


def mask_picture(n, which):
    """The pair as a white mask with a soft grey toward the roots (grey >= 200)."""
    st = STYLES[n]
    base = half_alpha(n, which)
    a = A.alpha_of(base)
    h = st["h"]
    yy, xx = np.mgrid[0:h, 0:W]
    cu = W / 2.0
    cvv = h / 2.0 + st["clasp"]
    d = np.hypot(xx + 0.5 - cu, (yy + 0.5 - cvv) * 0.9)
    g = 205 + np.clip(d / 150.0, 0, 1) * 50
    g = np.clip(g, 200, 255).astype(np.uint8)
    rgba = np.dstack([g, g, g, a])
    return Image.fromarray(rgba, "RGBA")


def _outline_from_alpha(a, half_w=1.9, sigma=2.2):
    """Anti-aliased line of about 2 x half_w units along the edge of the alpha shape."""
    from math import erf, sqrt
    k = 0.5 * (1 + erf(half_w / sigma / sqrt(2))) - 0.5
    img = Image.fromarray(a, "L").filter(ImageFilter.GaussianBlur(sigma))
    b = np.asarray(img, dtype=np.float32) / 255.0
    line = np.clip((k - np.abs(b - 0.5)) / 0.06, 0, 1)
    return line


def line_art(n):
    st = STYLES[n]
    h = st["h"]
    up = A.alpha_of(half_alpha(n, 0))
    lo = A.alpha_of(half_alpha(n, 1))
    upf = up.astype(np.float32) / 255.0
    l_up = _outline_from_alpha(up)
    l_lo = _outline_from_alpha(lo) * (1 - upf)
    outline = np.maximum(l_up, l_lo)
    # veins and decorations (vector), clipped to their own half
    vein_cv = Canvas(W, h)

    def veins(c, key, pieces):
        for pl in st.get(key, []):
            c.new_path()
            c.move_to(*pl[0])
            if len(pl) == 3:
                c.curve_to(pl[1][0], pl[1][1], pl[1][0], pl[1][1], pl[2][0], pl[2][1])
            else:
                for p in pl[1:]:
                    c.line_to(*p)
            c.set_source_rgb(*PLUM)
            c.set_line_width(2.0)
            c.stroke()

    def deco(c, pieces, key):
        if st.get("net"):
            # dragonfly net: little cross lines
            c.new_path()
            for i in range(12, 170, 13):
                c.move_to(i, -140)
                c.line_to(i - 12, 90)
            c.set_source_rgb(*PLUM)
            c.set_line_width(1.2)
            c.stroke()
        if st.get("bubbles") or st.get("petals"):
            for pc in pieces:
                if pc[0] in ("c", "e"):
                    c.new_path()
                    piece_path(c, pc)
                    c.set_source_rgb(*PLUM)
                    c.set_line_width(2.2)
                    c.stroke()
                    if pc[0] == "c" and st.get("bubbles"):
                        c.new_path()
                        c.arc(pc[1], pc[2], pc[3] * 0.7, math.radians(200), math.radians(250))
                        c.set_source_rgb(1, 1, 1)
                        c.set_line_width(3)
                        c.stroke()
                    if st.get("petals"):
                        c.new_path()
                        r = pc[3] if pc[0] == "c" else min(pc[3], pc[4])
                        c.arc(pc[1], pc[2], r * 0.45, math.radians(150), math.radians(330))
                        c.set_source_rgb(*PLUM)
                        c.set_line_width(2)
                        c.stroke()
        if st.get("feathers"):
            for pc in pieces:
                if pc[0] == "sp" and pc[1][0][2:] == ("s",) and len(pc[1]) == 6:
                    p0, tip = pc[1][0], pc[1][3]
                    c.new_path()
                    c.move_to(p0[0], p0[1])
                    c.line_to(tip[0], tip[1])
                    c.set_source_rgb(*PLUM)
                    c.set_line_width(1.6)
                    c.stroke()
        if st.get("ribs"):
            for pl in st.get(key, []):
                (u0, v0), (u1, v1) = pl[0], pl[-1]
                for t in (0.3, 0.5, 0.7):
                    mu, mv = u0 + (u1 - u0) * t, v0 + (v1 - v0) * t
                    du, dv = (u1 - u0), (v1 - v0)
                    L = math.hypot(du, dv)
                    nu, nv = -dv / L, du / L
                    for sg in (1, -1):
                        c.new_path()
                        c.move_to(mu, mv)
                        c.line_to(mu + du / L * 22 + sg * nu * 22, mv + dv / L * 22 + sg * nv * 22)
                        c.set_source_rgb(*PLUM)
                        c.set_line_width(1.6)
                        c.stroke()
        for (u, v, r) in st.get("rings", []):
            c.new_path()
            circle(c, u, v, r)
            c.set_source_rgb(*PLUM)
            c.set_line_width(2.2)
            c.stroke()
        for (u, v, r) in st.get("eyes", []):
            c.new_path()
            circle(c, u, v, r * 0.45)
            c.set_source_rgba(*PLUM, 1)
            c.fill()
            c.new_path()
            circle(c, u - r * 0.15, v - r * 0.15, r * 0.14)
            c.set_source_rgb(1, 1, 1)
            c.fill()

    for which, key, pieces in ((1, "vl", st["lo"]), (0, "vu", st["up"])):
        layer = Canvas(W, h)
        _both_sides(layer, lambda c, key=key, pieces=pieces: (veins(c, key, pieces), deco(c, pieces, key)))
        own = (up if which == 0 else lo).astype(np.float32) / 255.0
        keep = own if which == 0 else own * (1 - upf)
        arr = A.surface_array(layer)
        arr[:, :, :] = (arr.astype(np.float32) * keep[:, :, None]).astype(np.uint8)
        layer.surface.mark_dirty()
        vein_cv.paste(layer, 0, 0)
    # compose: outline (plum) + veins
    va = A.surface_array(vein_cv)
    # veins: un-premultiply
    v_a = va[:, :, 3].astype(np.float32) / 255.0
    with np.errstate(divide="ignore", invalid="ignore"):
        vr = np.where(v_a > 0, va[:, :, 2] / 255.0 / np.maximum(v_a, 1e-6), 0)
        vg = np.where(v_a > 0, va[:, :, 1] / 255.0 / np.maximum(v_a, 1e-6), 0)
        vb = np.where(v_a > 0, va[:, :, 0] / 255.0 / np.maximum(v_a, 1e-6), 0)
    oa = outline
    out_a = oa + v_a * (1 - oa)
    with np.errstate(divide="ignore", invalid="ignore"):
        r = (PLUM[0] * oa + vr * v_a * (1 - oa)) / np.maximum(out_a, 1e-6)
        g = (PLUM[1] * oa + vg * v_a * (1 - oa)) / np.maximum(out_a, 1e-6)
        b = (PLUM[2] * oa + vb * v_a * (1 - oa)) / np.maximum(out_a, 1e-6)
    img = np.dstack([r, g, b, out_a])
    img = (np.clip(img, 0, 1) * 255 + 0.5).astype(np.uint8)
    pic = Canvas(W, h)
    pic.paste(Image.fromarray(img, "RGBA"), 0, 0)
    # the jewelled clasp on the centre column and a few white glints
    cx, cy = W / 2.0, h / 2.0 + st["clasp"]
    A.outline_fill(pic, lambda c: A.ellipse_r(c, cx, cy, 11, 15, 0), A.METALS["gold"], ow=2.5, outline=PLUM)
    A.gem_round(pic, cx, cy, 7.5, rgb(255, 110, 170), ow=1.4)
    _mirror_max(pic)
    union = np.maximum(up, lo)
    for (u, v) in _glints(n):
        px, py = int(W / 2.0 + u), int(h / 2.0 + v)
        if not (0 <= px < W and 0 <= py < h) or union[py, px] < 255:
            continue  # a glint only sits on the wing itself
        for sx in (1, -1):
            A.fill(pic.ctx, lambda c, u=u, v=v, sx=sx: A.sparkle(c, cx + sx * u, h / 2.0 + v, 6, 0.3), (1, 1, 1))
    _mirror_max(pic)
    return pic


def _glints(n):
    st = STYLES[n]
    # a glint near the upper pair's top and one on the lower pair
    up = st["up"][0]
    lo = st["lo"][0]

    def centre(pc):
        if pc[0] == "sp":
            us = [p[0] for p in pc[1]]
            vs = [p[1] for p in pc[1]]
            return (sum(us) / len(us) + 10, min(vs) * 0.55 + sum(vs) / len(vs) * 0.45)
        if pc[0] in ("c", "e", "heart", "st"):
            return (pc[1], pc[2] - 10)
        return (80, -60)
    return [centre(up), centre(lo)]


def rival_preview(n, col_up=LAVENDER, col_lo=LAVENDER):
    """The wing as a rival shows it: halves multiplied by colours, line art on top."""
    st = STYLES[n]
    out = Canvas(W, st["h"])
    for which, col in ((1, col_lo), (0, col_up)):
        m = np.asarray(mask_picture(n, which), dtype=np.float32)
        m[:, :, 0] *= col[0]
        m[:, :, 1] *= col[1]
        m[:, :, 2] *= col[2]
        out.paste(Image.fromarray(m.astype(np.uint8), "RGBA"), 0, 0)
    out.paste(line_art(n), 0, 0)
    return out
