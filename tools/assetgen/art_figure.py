"""The reference figure shared by the four princesses, in hu (y up).

Landmarks come from the model's layer positions: eyes (409, 621) / (563, 621),
lips (481.4, 515.8), brows (402, 697) / (560, 697), face oval centred
(482, 628) 330 x 384, shoulders at 537 fu, hands at (17, 355) / (336, 355) fu.
"""
import math

from .art_base import band_outline, H, A, rgb, smooth_closed, smooth_open, poly, paint, line, body, darker, lighter, mix
from .style import ellipse, circle

SKIN = [rgb(164, 112, 84), rgb(250, 226, 214), rgb(232, 190, 160), rgb(255, 218, 196)]
HAIR = [rgb(166, 58, 0), rgb(255, 29, 136), rgb(103, 43, 226), rgb(231, 138, 0)]
BROW = [rgb(32, 15, 15), rgb(163, 98, 81), rgb(144, 78, 63), rgb(163, 98, 81)]
LIP = [rgb(116, 56, 50), rgb(237, 44, 72), rgb(185, 68, 54), rgb(234, 37, 59)]
IRIS = [rgb(92, 52, 30), rgb(80, 170, 235), rgb(40, 160, 90), rgb(150, 80, 200)]
BASE = [rgb(240, 120, 90), rgb(255, 150, 190), rgb(170, 140, 230), rgb(255, 200, 90)]
LASH = [rgb(30, 18, 18), rgb(80, 45, 35), rgb(80, 45, 35), rgb(80, 45, 35)]

FACE_C = (482.0, 628.0)
FACE_RX, FACE_RY = 165.0, 192.0
EYES = ((409.0, 621.0), (563.0, 621.0))
LIPS = (481.4, 515.8)
BROWS = ((402.0, 697.0), (560.0, 697.0))
CHEEKS = ((395.0, 577.0), (575.0, 577.0))
LOBES = ((314.0, 549.0), (654.0, 549.0))


def F(pts):
    return [H(x, y) for x, y in pts]


def limb(center, half):
    """Outline points of a limb around a centre line with a half width per point (fu)."""
    return F(band_outline(center, half))


ARM_L = [(126, 530), (100, 490), (76, 448), (52, 410), (28, 374)]
ARM_R = [(218, 530), (243, 490), (266, 448), (289, 410), (312, 374)]
ARM_W = [12, 10, 8.5, 7.5, 6.5]
LEG_L = [(156, 405), (154, 300), (155, 200), (156, 110), (158, 22)]
LEG_R = [(188, 405), (190, 300), (189, 200), (188, 110), (186, 22)]
LEG_W = [21, 17, 12.5, 10, 7]

TORSO = [(161, 578), (160, 550), (140, 542), (122, 534), (118, 522), (128, 505), (133, 480),
         (146, 440), (136, 400), (140, 378), (172, 368), (204, 378), (208, 400), (198, 440),
         (211, 480), (216, 505), (226, 522), (222, 534), (204, 542), (184, 550), (183, 578)]


def hand_path(c, side):
    # The right arm and hand mirror the left ones about x = 170, inside the
    # hand landmark (336, 355): there the hand would reach past
    # the 340 fu wide body image and be cut off. What the hand holds (wand,
    # parasol) still sits on the landmark, at the fingertips.
    cx, cy = (17, 355) if side == 0 else (323, 355)
    hx, hy = H(cx, cy)
    c.save()
    c.translate(hx, hy)
    c.rotate(math.radians(-28 if side == 0 else 28))
    ellipse(c, 0, 0, 9.5 * A, 14 * A)
    c.restore()
    # thumb
    tx, ty = H(cx + (9 if side == 0 else -9), cy + 8)
    ellipse(c, tx, ty, 4 * A, 7 * A)


def part_paths():
    """Every skin part of the figure, as path functions in hu."""
    parts = [
        lambda c: smooth_closed(c, limb(LEG_L, LEG_W), 0.6),
        lambda c: smooth_closed(c, limb(LEG_R, LEG_W), 0.6),
        lambda c: ellipse(c, *H(156, 12), 10 * A, 9 * A),
        lambda c: ellipse(c, *H(188, 12), 10 * A, 9 * A),
        lambda c: smooth_closed(c, limb(ARM_L, ARM_W), 0.6),
        lambda c: smooth_closed(c, limb(ARM_R, ARM_W), 0.6),
        lambda c: hand_path(c, 0),
        lambda c: hand_path(c, 1),
        lambda c: smooth_closed(c, F(TORSO), 0.55),
        lambda c: poly(c, [(430, 300), (534, 300), (530, 470), (434, 470)]),
        lambda c: ellipse(c, LOBES[0][0] + 6, 592, 24, 48),
        lambda c: ellipse(c, LOBES[1][0] - 6, 592, 24, 48),
        lambda c: face_path(c),
    ]
    return parts


def face_path(c):
    cx, cy = FACE_C
    # A soft egg: wider at the cheekbones, narrowing to a round chin.
    pts = []
    for i in range(48):
        t = 2 * math.pi * i / 48
        x = math.cos(t)
        y = math.sin(t)
        w = FACE_RX * (1.0 - 0.13 * max(0.0, -y) ** 1.6)
        pts.append((cx + x * w, cy + y * FACE_RY))
    smooth_closed(c, pts, 0.5)


def draw_body(fr, k):
    """The whole princess k (no hair, no brows, no lips, no irises) into a frame."""
    ctx = fr.ctx
    skin = SKIN[k]
    ol = darker(skin, 0.32)
    ow = fr.px(2.0)
    parts = part_paths()
    # outline under everything, then the fills on top: only the outer contour stays outlined
    for p in parts:
        line(ctx, p, ol, 2 * ow)
    for p in parts:
        ctx.new_path()
        p(ctx)
        g = __import__("cairo").LinearGradient(0, 1000, 0, -1134)
        g.add_color_stop_rgb(0, *lighter(skin, 0.1))
        g.add_color_stop_rgb(1, *darker(skin, 0.06))
        ctx.set_source(g)
        ctx.fill()
    # soft shading along the arms and legs' inner side and under the chin
    paint(ctx, lambda c: ellipse(c, 482, 418, 58, 20), darker(skin, 0.12) + (0.3,))
    # base clothing: a fitted camisole and shorts in her colour, where every dress covers
    base = BASE[k]

    def cami(c):
        smooth_closed(c, F([(131, 508), (150, 512), (172, 506), (194, 512), (213, 508), (210, 480),
                            (198, 440), (208, 400), (204, 378), (172, 366), (140, 378), (136, 400),
                            (146, 440), (134, 480)]), 0.5)
    body(ctx, cami, base, fr.px(1.6), up=True)
    line(ctx, lambda c: smooth_open(c, F([(146, 440), (172, 436), (198, 440)])), darker(base, 0.25), fr.px(1.2))
    # ears' inner curl
    for sx, x in ((1, LOBES[0][0] + 8), (-1, LOBES[1][0] - 8)):
        line(ctx, lambda c, x=x, sx=sx: c.arc(x, 596, 14, math.pi * (0.6 if sx > 0 else -0.6),
                                              math.pi * (1.4 if sx > 0 else 0.6)), ol, fr.px(1.2), 0.7)
    face_details(fr, k)


def face_details(fr, k):
    ctx = fr.ctx
    skin = SKIN[k]
    ol = darker(skin, 0.35)
    # eye whites, each 96 x 46 inside the 100 x 50 openings of the face overlays
    for ex, ey in EYES:
        paint(ctx, lambda c, ex=ex, ey=ey: ellipse(c, ex, ey, 48, 23), rgb(252, 250, 252))
        line(ctx, lambda c, ex=ex, ey=ey: ellipse(c, ex, ey, 47, 22), darker(skin, 0.25), fr.px(1.0), 0.8)
        paint(ctx, lambda c, ex=ex, ey=ey: ellipse(c, ex, ey + 12, 40, 9), (0.85, 0.82, 0.9, 0.5))
    # nose: a soft shadow and two tiny nostrils
    line(ctx, lambda c: smooth_open(c, [(492, 610), (498, 585), (494, 566)]), ol, fr.px(1.4), 0.55)
    for nx in (470, 496):
        paint(ctx, lambda c, nx=nx: ellipse(c, nx, 562, 6, 3.5), ol + (0.5,))
    # the mouth as a faint shape (the lips come from the lip layer)
    paint(ctx, lambda c: ellipse(c, LIPS[0], LIPS[1], 50, 20), mix(skin, LIP[k], 0.25) + (0.8,))
    if k == 0:   # freckles across the nose
        for x, y in ((440, 585), (455, 592), (470, 583), (505, 585), (520, 592), (535, 583), (428, 596), (548, 596)):
            paint(ctx, lambda c, x=x, y=y: circle(c, x, y, 3.2), darker(skin, 0.25) + (0.7,))
    elif k == 1:  # rosy nose tip
        paint(ctx, lambda c: ellipse(c, 484, 570, 16, 10), rgb(255, 170, 180) + (0.45,))
    elif k == 2:  # beauty mark
        paint(ctx, lambda c: circle(c, 560, 530, 4.5), darker(skin, 0.5) + (0.85,))
    else:         # dimples
        for x in (420, 544):
            line(ctx, lambda c, x=x: c.arc(x, 520, 10, math.pi * 0.9, math.pi * 1.3), ol, fr.px(1.2), 0.5)
