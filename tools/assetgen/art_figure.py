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


# Relaxed arms: the upper arm hangs close to the body, the elbow bends softly
# and the forearm reaches out to the hand landmark, where held items sit.
ARM_L = [(127, 530), (114, 488), (104, 446), (72, 404), (30, 372)]
ARM_R = [(217, 530), (230, 488), (240, 446), (272, 404), (312, 372)]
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


def part_paths(k=None):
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
        neck_path,
        lambda c: ellipse(c, LOBES[0][0] + 6, 592, 24, 48),
        lambda c: ellipse(c, LOBES[1][0] - 6, 592, 24, 48),
        lambda c: face_path(c, k),
    ]
    return parts


# Face shapes of the four princesses: width factor, how much the jaw narrows,
# how the narrowing grows towards the chin and the chin's drop (hu). None is
# the shared outline that other pictures cut around (the spa hair's face
# window, the hair thumbnails); every princess's face lies inside it.
FACE_SHAPES = {
    None: (1.0, 0.13, 1.6, 0.0),
    0: (1.0, 0.11, 1.25, 0.0),    # Ruby: a broad, soft jaw
    1: (0.975, 0.22, 1.9, 0.0),   # Rosa: heart-shaped, a small pointed chin
    2: (0.955, 0.17, 1.35, 0.0),  # Iris: a long oval
    3: (1.0, 0.075, 2.2, -6.0),   # Stella: round cheeks, a short round chin
}


def face_points(k=None):
    cx, cy = FACE_C
    wf, taper, pw, drop = FACE_SHAPES.get(k, FACE_SHAPES[None])
    pts = []
    for i in range(48):
        t = 2 * math.pi * i / 48
        x = math.cos(t)
        y = math.sin(t)
        w = FACE_RX * wf * (1.0 - taper * max(0.0, -y) ** pw)
        ry = FACE_RY + (drop * max(0.0, -y) ** 3 if y < 0 else 0.0)
        pts.append((cx + x * w, cy + y * ry))
    return pts


def neck_path(c):
    # The neck rises from the shoulders and widens into the jaw, so the head
    # sits on it instead of on a post.
    c.new_sub_path()
    c.move_to(424, 300)
    c.curve_to(430, 360, 440, 400, 440, 440)
    c.curve_to(440, 470, 420, 490, 400, 500)
    c.line_to(564, 500)
    c.curve_to(544, 490, 524, 470, 524, 440)
    c.curve_to(524, 400, 534, 360, 540, 300)
    c.close_path()


def face_path(c, k=None):
    # A soft egg: wider at the cheekbones, narrowing to a round chin.
    smooth_closed(c, face_points(k), 0.5)


def skin_gradient(skin):
    g = __import__("cairo").LinearGradient(0, 1000, 0, -1134)
    g.add_color_stop_rgb(0, *lighter(skin, 0.1))
    g.add_color_stop_rgb(1, *darker(skin, 0.06))
    return g


def face_shading(ctx, k):
    """Soft modelling of the face (light from the upper left): darker towards
    the rim and the jaw, none round the eyes, so the eyelid pictures drawn
    over them match the skin beneath."""
    import cairo
    skin = SKIN[k]
    dk = darker(skin, 0.2)
    ctx.save()
    ctx.translate(470, 668)
    ctx.scale(1.0, 1.2)
    g = cairo.RadialGradient(0, 0, 118, 0, 0, 200)
    g.add_color_stop_rgba(0, *dk, 0.0)
    g.add_color_stop_rgba(0.55, *dk, 0.22)
    g.add_color_stop_rgba(1, *dk, 0.62)
    ctx.set_source(g)
    ctx.paint()
    ctx.restore()
    # the jaw's underside, lit from above: a band of shade along the chin
    g = cairo.LinearGradient(0, 520, 0, 436)
    g.add_color_stop_rgba(0, *dk, 0.0)
    g.add_color_stop_rgba(1, *dk, 0.35)
    ctx.set_source(g)
    ctx.paint()


def draw_skin(ctx, k, path_fn):
    """The face's own skin (gradient and modelling) inside path_fn."""
    ctx.save()
    ctx.new_path()
    path_fn(ctx)
    ctx.clip()
    ctx.set_source(skin_gradient(SKIN[k]))
    ctx.paint()
    ctx.new_path()
    face_path(ctx, k)
    ctx.clip()
    face_shading(ctx, k)
    ctx.restore()


def draw_body(fr, k):
    """The whole princess k (no hair, no brows, no irises) into a frame."""
    import cairo
    ctx = fr.ctx
    skin = SKIN[k]
    ol = darker(skin, 0.32)
    ow = fr.px(2.0)
    parts = part_paths(k)
    # outline under everything, then the fills on top: only the outer contour stays outlined
    for p in parts:
        line(ctx, p, ol, 2 * ow)
    for p in parts:
        ctx.new_path()
        p(ctx)
        ctx.set_source(skin_gradient(skin))
        ctx.fill()
    dk = darker(skin, 0.22)
    # the neck in the shade of the chin: darker under the jaw, fading down to the collarbones
    ctx.save()
    ctx.new_path()
    neck_path(ctx)
    ctx.clip()
    g = cairo.LinearGradient(0, 470, 0, 330)
    g.add_color_stop_rgba(0, *dk, 0.75)
    g.add_color_stop_rgba(1, *dk, 0.0)
    ctx.set_source(g)
    ctx.paint()
    ctx.restore()
    # collarbones and the hollow of the throat
    for sx in (-1, 1):
        line(ctx, lambda c, sx=sx: smooth_open(c, [(482 + sx * 30, 322), (482 + sx * 90, 332), (482 + sx * 150, 326)]),
             dk, fr.px(1.6), 0.45)
    # the face again over the neck's shade, with its modelling, and the jaw line where it meets the neck
    draw_skin(ctx, k, lambda c: face_path(c, k))
    ctx.save()
    ctx.new_path()
    ctx.rectangle(380, 300, 204, 170)
    ctx.clip()
    line(ctx, lambda c: face_path(c, k), ol, fr.px(1.6), 0.55)
    ctx.restore()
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


# Blush tones: a rose that reads on each skin.
BLUSH = [rgb(205, 90, 95), rgb(255, 140, 160), rgb(235, 120, 120), rgb(255, 130, 140)]


def eye_white_path(c, ex, ey, side):
    """An almond inside the 96 x 46 eye opening: rounder on top, the outer corner lifted."""
    sg = -1 if side == 0 else 1      # towards the outer corner
    o = ex + sg * 47
    i = ex - sg * 45
    c.new_sub_path()
    c.move_to(i, ey - 2)
    c.curve_to(i + sg * 10, ey + 20, o - sg * 34, ey + 25, o - sg * 8, ey + 14)
    c.curve_to(o - sg * 3, ey + 10, o, ey + 6, o, ey + 4)
    c.curve_to(o - sg * 14, ey - 16, i + sg * 22, ey - 22, i, ey - 2)
    c.close_path()


def face_details(fr, k):
    import cairo
    ctx = fr.ctx
    skin = SKIN[k]
    ol = darker(skin, 0.35)
    dk = darker(skin, 0.22)
    # blush: soft rosy cheeks
    for cx, cy in CHEEKS:
        g = cairo.RadialGradient(cx, cy - 4, 4, cx, cy - 4, 62)
        bl = BLUSH[k]
        g.add_color_stop_rgba(0, *bl, 0.42 if k != 0 else 0.32)
        g.add_color_stop_rgba(0.6, *bl, 0.18)
        g.add_color_stop_rgba(1, *bl, 0.0)
        ctx.save()
        ctx.translate(0, cy)
        ctx.scale(1.0, 0.62)
        ctx.translate(0, -cy)
        ctx.new_path()
        ctx.arc(cx, cy, 64, 0, 2 * math.pi)
        ctx.set_source(g)
        ctx.fill()
        ctx.restore()
        # a glint on the cheekbone
        paint(ctx, lambda c, cx=cx, cy=cy: ellipse(c, cx + (8 if cx < 482 else -8), cy + 10, 12, 5), (1, 1, 1, 0.28))
    # eye whites: an almond each inside the 100 x 50 openings of the face overlays, shaded under the lid
    for side, (ex, ey) in enumerate(EYES):
        pth = lambda c, ex=ex, ey=ey, side=side: eye_white_path(c, ex, ey, side)
        paint(ctx, pth, rgb(252, 250, 252))
        ctx.save()
        ctx.new_path()
        pth(ctx)
        ctx.clip()
        g = cairo.LinearGradient(0, ey + 24, 0, ey - 6)
        g.add_color_stop_rgba(0, 0.55, 0.45, 0.6, 0.55)
        g.add_color_stop_rgba(1, 0.55, 0.45, 0.6, 0.0)
        ctx.set_source(g)
        ctx.paint()
        ctx.restore()
        # the lower lid: a thin warm line and a soft lash shadow at the outer end
        sg = -1 if side == 0 else 1
        line(ctx, lambda c, ex=ex, ey=ey, sg=sg: smooth_open(c, [(ex - sg * 40, ey - 8), (ex, ey - 21), (ex + sg * 36, ey - 14), (ex + sg * 47, ey + 4)]),
             darker(skin, 0.4), fr.px(1.3), 0.75)
        line(ctx, lambda c, ex=ex, ey=ey, sg=sg: smooth_open(c, [(ex + sg * 10, ey - 24), (ex + sg * 34, ey - 17)]),
             LASH[k], fr.px(1.4), 0.5)
    # nose: a shade down the side of the bridge, a lit tip and the curve of the nostrils
    ctx.save()
    g = cairo.LinearGradient(500, 0, 476, 0)
    g.add_color_stop_rgba(0, *dk, 0.0)
    g.add_color_stop_rgba(1, *dk, 0.35)
    ctx.new_path()
    smooth_closed(ctx, [(494, 640), (500, 600), (504, 572), (494, 566), (488, 590), (486, 630)], 0.5)
    ctx.set_source(g)
    ctx.fill()
    ctx.restore()
    paint(ctx, lambda c: ellipse(c, 478, 574, 9, 6), (1, 1, 1, 0.25))
    line(ctx, lambda c: smooth_open(c, [(462, 566), (470, 558), (482, 556), (494, 558), (502, 566)]), ol, fr.px(1.4), 0.55)
    for nx in (472, 493):
        paint(ctx, lambda c, nx=nx: ellipse(c, nx, 562, 4.5, 2.5), ol + (0.4,))
    # the philtrum's soft dip and the chin's light
    line(ctx, lambda c: (c.move_to(482, 548), c.line_to(482, 536)), dk, fr.px(1.2), 0.25)
    paint(ctx, lambda c: ellipse(c, 478, 466, 22, 9), (1, 1, 1, 0.08))
    # her own lips (the lip layer paints over them): the lip shape in her colour, the line between
    # them and a highlight on the lower lip
    x, y = LIPS
    lip_c = mix(skin, LIP[k], 0.7)

    def lips(c):
        smooth_closed(c, [(x - 54, y + 1), (x - 30, y + 18), (x - 10, y + 24), (x, y + 19), (x + 10, y + 24), (x + 30, y + 18),
                          (x + 54, y + 1), (x + 30, y - 16), (x, y - 23), (x - 30, y - 16)], 0.4)
    g = cairo.LinearGradient(0, y + 24, 0, y - 23)
    g.add_color_stop_rgb(0, *darker(lip_c, 0.1))
    g.add_color_stop_rgb(0.5, *lip_c)
    g.add_color_stop_rgb(1, *lighter(lip_c, 0.12))
    paint(ctx, lips, g)
    line(ctx, lambda c: smooth_open(c, [(x - 52, y + 1), (x - 20, y - 3), (x, y + 1), (x + 20, y - 3), (x + 52, y + 1)]),
         darker(lip_c, 0.45), fr.px(1.6), 0.8)
    paint(ctx, lambda c: ellipse(c, x - 10, y - 11, 15, 4.5), (1, 1, 1, 0.5))
    paint(ctx, lambda c: ellipse(c, x + 16, y + 12, 8, 3), (1, 1, 1, 0.35))
    # the mouth's corners
    for sx in (-1, 1):
        line(ctx, lambda c, sx=sx: smooth_open(c, [(x + sx * 50, y + 4), (x + sx * 58, y + 1), (x + sx * 60, y - 4)]), dk, fr.px(1.2), 0.5)
    if k == 0:   # freckles across the nose
        for fx, fy in ((440, 585), (455, 592), (470, 583), (505, 585), (520, 592), (535, 583), (428, 596), (548, 596)):
            paint(ctx, lambda c, fx=fx, fy=fy: circle(c, fx, fy, 3.2), darker(skin, 0.25) + (0.7,))
    elif k == 1:  # rosy nose tip
        paint(ctx, lambda c: ellipse(c, 484, 570, 16, 10), rgb(255, 170, 180) + (0.45,))
    elif k == 2:  # beauty mark
        paint(ctx, lambda c: circle(c, 560, 530, 4.5), darker(skin, 0.5) + (0.85,))
    else:         # dimples
        for dx in (420, 544):
            line(ctx, lambda c, dx=dx: c.arc(dx, 520, 10, math.pi * 0.9, math.pi * 1.3), ol, fr.px(1.2), 0.5)
