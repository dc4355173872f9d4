"""Particle effects of the activity frame, spa, face care, makeup and hair-do, and
the seven small textures they share."""

import numpy as np
from PIL import Image, ImageFilter

from ..art_base import paint, line, smooth_closed, rng
from ..style import Canvas, circle, ellipse, heart, sparkle, radial


def _a(img):
    a = np.asarray(img.convert("RGBA")).copy()
    a[a[..., 3] == 0] = 0
    return Image.fromarray(a, "RGBA")


def t_bubble():
    cv = Canvas(64, 64)
    ctx = cv.ctx
    paint(ctx, lambda c: circle(c, 32, 32, 30), radial(32, 32, 30, [(0, (1, 1, 1, 0.12)), (0.75, (1, 1, 1, 0.2)), (1, (1, 1, 1, 0.8))]))
    line(ctx, lambda c: circle(c, 32, 32, 29), (0.85, 0.92, 1.0), 2.2, 0.78)
    line(ctx, lambda c: c.arc(32, 32, 27, 0.3, 1.5), (1.0, 0.85, 0.95), 2, 0.5)
    paint(ctx, lambda c: ellipse(c, 22, 20, 7, 4.5), (1, 1, 1, 0.9))
    return _a(cv.image())


def t_steam():
    r = rng(11)
    cv = Canvas(128, 128)
    for _ in range(14):
        x, y, rr = r.uniform(40, 88), r.uniform(40, 88), r.uniform(18, 34)
        paint(cv.ctx, lambda c, x=x, y=y, rr=rr: circle(c, x, y, rr), (1, 1, 1, 0.25))
    img = cv.image().filter(ImageFilter.GaussianBlur(8))
    a = np.asarray(img).copy().astype(np.float32)
    yy, xx = np.mgrid[0:128, 0:128]
    fall = np.clip(1.0 - np.hypot(xx - 63.5, yy - 63.5) / 63.5, 0, 1)
    al = np.clip(a[..., 3] / max(1.0, a[..., 3].max()) * 160 * fall ** 0.6, 0, 160)
    out = np.zeros((128, 128, 4), dtype=np.uint8)
    out[..., :3] = 255
    out[..., 3] = al.astype(np.uint8)
    return _a(Image.fromarray(out, "RGBA"))


def t_glow():
    yy, xx = np.mgrid[0:32, 0:32]
    d = np.hypot(xx - 15.5, yy - 15.5) / 15.5
    al = np.exp(-d * d * 3.2) * 255 * (d < 1)
    out = np.zeros((32, 32, 4), dtype=np.uint8)
    out[..., :3] = 255
    out[..., 3] = al.astype(np.uint8)
    return _a(Image.fromarray(out, "RGBA"))


def t_drop():
    cv = Canvas(24, 32)
    p = lambda c: smooth_closed(c, [(12, 1), (18, 14), (21, 22), (12, 31), (3, 22), (6, 14)], 0.6)
    paint(cv.ctx, p, radial(9, 20, 16, [(0, (1, 1, 1, 1)), (1, (0.78, 0.9, 1.0, 0.95))]))
    paint(cv.ctx, lambda c: ellipse(c, 9, 19, 2.5, 4), (1, 1, 1, 1))
    return _a(cv.image())


def t_sparkle():
    cv = Canvas(48, 48)
    paint(cv.ctx, lambda c: circle(c, 24, 24, 16), radial(24, 24, 16, [(0, (1, 1, 1, 0.47)), (1, (1, 1, 1, 0))]))
    paint(cv.ctx, lambda c: sparkle(c, 24, 24, 23, 0.2), (1, 1, 1, 1))
    return _a(cv.image())


def t_hair():
    cv = Canvas(16, 16)
    line(cv.ctx, lambda c: (c.move_to(3, 13), c.curve_to(6, 7, 9, 6, 13, 3)), (1, 1, 1), 2)
    return _a(cv.image())


def t_heart():
    cv = Canvas(32, 32)
    paint(cv.ctx, lambda c: heart(c, 16, 16, 29), (1, 1, 1))
    return _a(cv.image())


TEXTURES = [("ptc_bubble.png", t_bubble), ("ptc_steam.png", t_steam), ("ptc_glow.png", t_glow), ("ptc_drop.png", t_drop),
            ("ptc_sparkle.png", t_sparkle), ("ptc_hair.png", t_hair), ("ptc_heart.png", t_heart)]


def col(r, g, b, a):
    def f(v):
        t = ("%.4f" % (v / 255.0)).rstrip("0").rstrip(".")
        return t or "0"
    return "{%s}" % ",".join(f(v) for v in (r, g, b, a))


def emitter(tex, capacity, duration, rate, life, angle, speed, gravity, area, size, size_end, c0, c1,
            additive=False, space="world", spin=None, c0s=None, tangent=None):
    d = {"mode": "gravity", "texture": tex, "capacity": capacity, "duration": float(duration), "rate": float(rate),
         "life": float(life[0]), "lifeSpread": float(life[1]), "angle": float(angle[0]), "angleSpread": float(angle[1]),
         "speed": float(speed[0]), "speedSpread": float(speed[1]), "gravity": "{%g,%g}" % gravity,
         "area": "{%g,%g}" % area, "sizeStart": float(size[0]), "sizeStartSpread": float(size[1])}
    if size_end is not None:
        d["sizeEnd"] = float(size_end[0])
        d["sizeEndSpread"] = float(size_end[1])
    if spin:
        d["spinStart"], d["spinStartSpread"], d["spinEnd"], d["spinEndSpread"] = [float(v) for v in spin]
    if tangent:
        d["accelTangent"], d["accelTangentSpread"] = float(tangent[0]), float(tangent[1])
    d["colorStart"] = col(*c0)
    if c0s:
        d["colorStartSpread"] = col(*c0s)
    d["colorEnd"] = col(*c1)
    d["blendSrc"] = "one"
    d["blendDst"] = "one" if additive else "oneMinusSrcAlpha"
    d["space"] = space
    return d


EFFECTS = {
    "btnTipXiao": emitter("ptc_sparkle.png", 30, -1, 12, (1.0, 0.3), (90, 180), (25, 10), (0, 0), (40, 36), (22, 8), (0, 0),
                          (255, 245, 180, 255), (255, 190, 230, 0), additive=True, spin=(0, 0, 180, 90)),
    "minigameHeart": emitter("ptc_heart.png", 12, 0.6, 15, (1.4, 0.3), (90, 35), (80, 25), (0, -30), (30, 10), (28, 8), (18, 6),
                             (255, 115, 180, 255), (255, 150, 205, 0), spin=(-15, 15, 15, 15), c0s=(0, 40, 40, 0)),
    "spa_bubble": emitter("ptc_bubble.png", 40, -1, 6, (5, 1.5), (90, 20), (60, 20), (0, 10), (380, 20), (40, 20), (50, 20),
                          (235, 245, 255, 215), (255, 255, 255, 0), c0s=(25, 25, 0, 25), tangent=(0, 15)),
    "spa_hotAir": emitter("ptc_steam.png", 30, -1, 4, (4, 1), (90, 10), (50, 15), (0, 5), (300, 10), (80, 30), (220, 60),
                          (255, 255, 255, 64), (255, 255, 255, 0), spin=(0, 30, 0, 30)),
    "spa_candleFire": emitter("ptc_glow.png", 40, -1, 45, (0.5, 0.1), (90, 8), (100, 15), (0, 40), (3, 2), (44, 8), (10, 4),
                              (255, 190, 64, 230), (255, 90, 25, 0), additive=True, space="grouped"),
    "spa_huasa": emitter("ptc_drop.png", 120, -1, 120, (0.6, 0.15), (270, 15), (260, 40), (0, -600), (10, 4), (10, 4), (6, 2),
                         (190, 230, 255, 230), (215, 240, 255, 0)),
    # warm air out of the dryer's nozzle: rosy puffs that grow as they blow, strong enough to see on the hair
    "spa_dryer": emitter("ptc_steam.png", 60, -1, 70, (0.6, 0.1), (180, 14), (240, 40), (0, 0), (4, 10), (26, 8), (96, 20),
                         (255, 170, 130, 215), (255, 150, 190, 0), space="grouped"),
    "proSwitch": emitter("ptc_sparkle.png", 60, 0.5, 80, (0.9, 0.3), (90, 180), (60, 30), (0, -40), (80, 80), (36, 12), (6, 4),
                         (255, 240, 150, 255), (255, 155, 230, 0), additive=True, spin=(0, 0, 180, 90), c0s=(0, 15, 100, 0)),
    "brush_effect": emitter("ptc_sparkle.png", 40, -1, 60, (0.5, 0.2), (90, 180), (30, 15), (0, -30), (10, 10), (24, 8), (4, 0),
                            (255, 255, 215, 255), (255, 205, 240, 0), additive=True, spin=(0, 0, 90, 0), c0s=(0, 25, 40, 0)),
    "face_Mz": emitter("ptc_hair.png", 12, 0.15, 60, (0.7, 0.2), (90, 60), (90, 30), (0, -400), (6, 4), (14, 4), (12, 0),
                       (50, 25, 25, 255), (50, 25, 25, 128), spin=(0, 180, 360, 180)),
    "face_fp": emitter("ptc_glow.png", 60, -1, 40, (0.8, 0.2), (90, 180), (70, 25), (0, -20), (20, 20), (20, 8), (40, 10),
                       (255, 255, 255, 180), (215, 240, 255, 0), c0s=(0, 12, 12, 50)),
    "penwu": emitter("ptc_glow.png", 40, -1, 50, (0.35, 0.1), (180, 18), (90, 30), (0, 0), (3, 3), (14, 6), (34, 8),
                     (255, 255, 255, 140), (255, 255, 255, 0), space="grouped"),
}


def build(pack):
    for name, fn in TEXTURES:
        pack.png("particles/" + name, fn())
    for name, d in EFFECTS.items():
        pack.plist("particles/%s.plist" % name, d)
