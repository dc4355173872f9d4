"""The 31 dresses, drawn once in hu from full-model landmarks and rendered into
the dress box (fu) and the half-model frame."""
import math


from .art_base import H, A, rgb, smooth_closed, smooth_open, poly, paint, line, body, gloss, darker, lighter
from . import art_figure as FG
from .style import ellipse, circle, star, heart

# centre (fu), size (fu) of every dress box
BOXES = {
    0: ((154, 253), (340, 614)), 1: ((184, 242), (328, 636)), 2: ((174, 373), (308, 374)),
    3: ((152, 254), (344, 612)), 4: ((149, 404), (350, 312)), 5: ((191, 248), (342, 624)),
    6: ((165, 250), (318, 620)), 7: ((221, 273), (402, 574)), 8: ((151, 302), (346, 516)),
    9: ((172, 290), (304, 540)), 10: ((176, 276), (312, 568)), 11: ((165, 240), (318, 640)),
    12: ((171, 360), (306, 400)), 13: ((166.5, 262.5), (315, 595)), 14: ((183, 271), (326, 578)),
    15: ((118, 286.6), (412, 547)), 16: ((170, 254), (308, 612)), 17: ((187, 239), (334, 642)),
    18: ((183.3, 294.5), (328, 531)), 19: ((204, 309), (368, 502)), 20: ((184, 248), (328, 624)),
    21: ((172, 286), (304, 548)), 22: ((180, 290), (320, 540)), 23: ((155, 320), (338, 480)),
    24: ((168, 302), (312, 516)), 25: ((185, 262), (330, 596)), 26: ((194, 300), (348, 520)),
    27: ((177, 239), (314, 642)), 28: ((177, 239), (314, 642)), 29: ((160, 306), (328, 508)),
    30: ((188, 248), (336, 624)),
}
BOTTOMS = (0, 2, 4, 22, 23, 26, 29)

C = rgb
# neck, sleeve, skirt, hem, main colour, accent, pattern, extras
LOOKS = {
    0: dict(neck="round", sleeve="puff", skirt="aline", col=C(255, 196, 214), acc=C(255, 150, 185), pat="dots"),
    1: dict(neck="off", sleeve=None, skirt="aline", col=C(206, 170, 240), acc=C(170, 130, 220), pat="chiffon"),
    2: dict(neck="sweet", sleeve=None, skirt="party", col=C(150, 230, 200), acc=C(255, 255, 255), pat="dots"),
    3: dict(neck="v", sleeve="long", skirt="ball", col=C(200, 30, 50), acc=C(255, 205, 80), pat="trim"),
    4: dict(neck="high", sleeve="puff", skirt="over", col=C(150, 200, 245), acc=C(255, 255, 255), pat="ruffle"),
    5: dict(neck="sweet", sleeve=None, skirt="aline", col=C(255, 215, 70), acc=C(255, 140, 60), pat="flowerbelt"),
    6: dict(neck="round", sleeve="cap", skirt="aline", col=C(252, 250, 248), acc=C(255, 140, 180), pat="lace"),
    7: dict(neck="sweet", sleeve=None, skirt="mermaid", col=C(255, 130, 110), acc=C(255, 200, 180), pat="scales", train=1),
    8: dict(neck="high", sleeve="long", skirt="coat", col=C(50, 60, 130), acc=C(255, 205, 90), pat="buttons"),
    9: dict(neck="round", sleeve="puff", skirt="tea", col=C(255, 200, 160), acc=C(250, 150, 120), pat="bigbow"),
    10: dict(neck="one", sleeve=None, skirt="aline", col=C(40, 170, 170), acc=C(170, 240, 230), pat="drape"),
    11: dict(neck="sweet", sleeve=None, skirt="column", col=C(205, 210, 225), acc=C(255, 255, 255), pat="sequins"),
    12: dict(neck="sweet", sleeve=None, skirt="tutu", col=C(255, 170, 205), acc=C(255, 230, 240), pat="tulle"),
    13: dict(neck="v", sleeve="cap", skirt="leaf", col=C(120, 200, 110), acc=C(200, 240, 150), pat="leaves"),
    14: dict(neck="sweet", sleeve=None, skirt="tiered", col=C(160, 90, 200), acc=C(210, 170, 240), pat="tiers"),
    15: dict(neck="v", sleeve=None, skirt="mermaid", col=C(240, 200, 80), acc=C(255, 240, 170), pat="sequins", train=-1),
    16: dict(neck="round", sleeve="puff", skirt="ball", col=C(255, 255, 255), acc=C(255, 110, 150), pat="stripes"),
    17: dict(neck="v", sleeve="cap", skirt="empire", col=C(50, 90, 200), acc=C(255, 215, 90), pat="trim"),
    18: dict(neck="round", sleeve="long", skirt="tea", col=C(240, 140, 50), acc=C(200, 80, 30), pat="leavesfall"),
    19: dict(neck="off", sleeve=None, skirt="tea", col=C(240, 120, 150), acc=C(255, 190, 210), pat="drape", train=1),
    20: dict(neck="sweet", sleeve=None, skirt="ball", col=C(40, 40, 50), acc=C(255, 255, 255), pat="bw"),
    21: dict(neck="heart", sleeve=None, skirt="aline", col=C(200, 170, 240), acc=C(255, 150, 200), pat="hearts"),
    22: dict(neck="off", sleeve=None, skirt="ball", col=C(170, 225, 255), acc=C(255, 255, 255), pat="snow"),
    23: dict(neck="sweet", sleeve=None, skirt="rainbow", col=C(255, 200, 220), acc=C(255, 255, 255), pat="rainbow"),
    24: dict(neck="v", sleeve="long", skirt="ball", col=C(30, 40, 100), acc=C(255, 225, 120), pat="stars"),
    25: dict(neck="round", sleeve="wide", skirt="aline", col=C(255, 215, 230), acc=C(240, 120, 160), pat="blossom"),
    26: dict(neck="sweet", sleeve=None, skirt="mermaid", col=C(30, 130, 160), acc=C(80, 200, 120), pat="peacock"),
    27: dict(neck="sweet", sleeve="cap", skirt="ball", col=C(255, 255, 252), acc=C(235, 225, 235), pat="lace"),
    28: dict(neck="sweet", sleeve="cap", skirt="ball", col=C(240, 175, 160), acc=C(255, 220, 190), pat="lace"),
    29: dict(neck="sweet", sleeve=None, skirt="aline", col=C(140, 200, 250), acc=C(255, 160, 220), pat="butterflies"),
    30: dict(neck="v", sleeve="long", skirt="ball", col=C(190, 20, 40), acc=C(255, 200, 60), pat="royal"),
}


def box_of(n):
    (cx, cy), (w, h) = BOXES[n]
    return cx - w / 2.0, cy - h / 2.0, cx + w / 2.0, cy + h / 2.0


def hem_of(n):
    x0, y0, x1, y1 = box_of(n)
    return max(y0 + 10, -30)


def half_width(n, hem):
    x0, y0, x1, y1 = box_of(n)
    lim = min(172 - x0, x1 - 172) - 16
    return lim


def bodice_pts(neck):
    """Bodice outline in fu, from the left waist round the top to the right waist."""
    left = [(146, 440), (134, 480), (129, 504)]
    right = [(215, 504), (210, 480), (198, 440)]
    if neck == "sweet":
        top = [(132, 512), (150, 517), (172, 506), (194, 517), (212, 512)]
    elif neck == "heart":
        top = [(132, 514), (150, 522), (166, 514), (172, 504), (178, 514), (194, 522), (212, 514)]
    elif neck == "off":
        top = [(112, 524), (140, 520), (172, 512), (204, 520), (232, 524), (230, 510), (214, 505)]
        left = [(146, 440), (134, 480), (128, 505), (114, 510)]
    elif neck == "one":
        top = [(130, 520), (138, 548), (150, 546), (172, 512), (212, 512)]
    elif neck == "high":
        top = [(120, 532), (140, 540), (158, 548), (160, 576), (172, 580), (184, 576), (186, 548),
               (204, 540), (224, 532)]
    elif neck == "v":
        top = [(120, 530), (140, 540), (158, 546), (172, 508), (186, 546), (204, 540), (224, 530)]
    else:  # round
        top = [(120, 530), (140, 540), (158, 546), (172, 536), (186, 546), (204, 540), (224, 530)]
    return left + top + right


def skirt_pts(n, look):
    hem = hem_of(n)
    hw = half_width(n, hem)
    kind = look["skirt"]
    train = look.get("train", 0)
    L, R = [], []
    if kind in ("aline", "empire", "rainbow"):
        top = 470 if kind == "empire" else 440
        L = [(146 if kind != "empire" else 136, top), (134, 400), (172 - hw * 0.75, 200), (172 - hw, hem + 6)]
        R = [(172 + hw, hem + 6), (172 + hw * 0.75, 200), (210, 400), (198 if kind != "empire" else 208, top)]
    elif kind == "ball":
        L = [(146, 440), (118, 400), (172 - hw * 0.92, 250), (172 - hw, hem + 6)]
        R = [(172 + hw, hem + 6), (172 + hw * 0.92, 250), (226, 400), (198, 440)]
    elif kind == "column":
        L = [(146, 440), (136, 400), (142, 200), (120, hem + 6)]
        R = [(224, hem + 6), (202, 200), (208, 400), (198, 440)]
    elif kind == "mermaid":
        L = [(146, 440), (136, 400), (146, 250), (140, 170), (100, 60), (172 - hw * 0.8, hem + 6)]
        R = [(172 + hw * 0.8, hem + 6), (244, 60), (204, 170), (198, 250), (208, 400), (198, 440)]
        if train > 0:
            R = [(172 + hw * 0.8, hem + 6), (370, hem + 12), (300, 60), (204, 170), (198, 250), (208, 400), (198, 440)]
            R = [(400, hem + 8)] + R[1:]
        elif train < 0:
            L = L[:-1] + [(-60, hem + 8)]
    elif kind in ("tea", "coat"):
        L = [(146, 440), (128, 400), (172 - hw * 0.8, hem + 4)]
        R = [(172 + hw * 0.8, hem + 4), (216, 400), (198, 440)]
        if train > 0:
            R = [(172 + hw * 0.8 + 40, hem - 10), (300, 250), (216, 400), (198, 440)]
    elif kind == "party":
        L = [(146, 440), (118, 390), (172 - hw * 0.95, hem + 6)]
        R = [(172 + hw * 0.95, hem + 6), (226, 390), (198, 440)]
    elif kind == "tutu":
        L = [(146, 440), (104, 420), (172 - hw, hem + 26)]
        R = [(172 + hw, hem + 26), (240, 420), (198, 440)]
    elif kind == "tiered":
        L = [(146, 440), (124, 400), (172 - hw * 0.85, 200), (172 - hw, hem + 6)]
        R = [(172 + hw, hem + 6), (172 + hw * 0.85, 200), (220, 400), (198, 440)]
    elif kind == "leaf":
        L = [(146, 440), (132, 400), (172 - hw * 0.75, hem + 40)]
        R = [(172 + hw * 0.75, hem + 40), (212, 400), (198, 440)]
    elif kind == "over":
        L = [(146, 440), (120, 400), (172 - hw * 0.8, hem + 4)]
        R = [(172 + hw * 0.8, hem + 4), (224, 400), (198, 440)]
    # hem edge between the last left point and the first right point
    xl, yl = L[-1]
    xr, yr = R[0]
    edge = []
    hem_kind = {"leaf": "leaf", "tutu": "jag", "party": "ruffle", "tiered": "ruffle", "rainbow": "jag"}.get(kind, "curve")
    if look.get("pat") == "lace":
        hem_kind = "scallop"
    steps = 14
    for i in range(1, steps):
        t = i / float(steps)
        x = xl + (xr - xl) * t
        y = yl + (yr - yl) * t - math.sin(t * math.pi) * 10
        if hem_kind == "scallop":
            y += 6 if i % 2 else -2
        elif hem_kind == "leaf":
            y += -26 if i % 2 else 8
        elif hem_kind == "jag":
            y += -14 if i % 2 else 6
        elif hem_kind == "ruffle":
            y += -5 if i % 2 else 3
        edge.append((x, y))
    return L + edge + R


def sleeve_paths(kind):
    out = []
    if kind == "puff":
        for x in (126, 218):
            out.append(lambda c, x=x: ellipse(c, *H(x, 526), 20 * A, 16 * A))
    elif kind == "cap":
        for x in (124, 220):
            out.append(lambda c, x=x: ellipse(c, *H(x, 528), 15 * A, 11 * A))
    elif kind == "long":
        for arm in (FG.ARM_L, FG.ARM_R):
            out.append(lambda c, arm=arm: smooth_closed(c, FG.limb(arm, [w + 3 for w in FG.ARM_W]), 0.6))
    elif kind == "wide":
        for arm, sg in ((FG.ARM_L, -1), (FG.ARM_R, 1)):
            def p(c, arm=arm, sg=sg):
                pts = FG.limb(arm[:4], [15, 14, 15, 24])
                smooth_closed(c, pts, 0.6)
            out.append(p)
    return out


def _pattern(fr, look, clip_fn, n, seed=None):
    ctx = fr.ctx
    pat = look.get("pat")
    acc = look["acc"]
    col = look["col"]
    ctx.save()
    ctx.new_path()
    clip_fn(ctx)
    ctx.clip()
    hem = hem_of(n)
    if pat == "dots":
        for y in range(int(hem) + 20, 430, 26):
            for x in range(20, 330, 26):
                xx = x + (13 if (y // 26) % 2 else 0)
                paint(ctx, lambda c, xx=xx, y=y: circle(c, *H(xx, y), 3 * A), lighter(acc, 0.3) + (0.7,))
    elif pat == "stripes":
        for x in range(-200, 400, 22):
            paint(ctx, lambda c, x=x: poly(c, [H(x, 440), H(x + 10, 440), H(x + 10 + (x - 172) * 0.6, hem), H(x + (x - 172) * 0.6, hem)]),
                  acc + (0.9,))
    elif pat in ("stars", "snow", "sequins", "royal"):
        rnd = __import__("random").Random(n if seed is None else seed)
        for _ in range(70 if pat != "sequins" else 160):
            x = rnd.uniform(-60, 400)
            y = rnd.uniform(hem, 540)
            if pat == "stars":
                paint(ctx, lambda c, x=x, y=y: star(c, *H(x, y), 4.5 * A, 2 * A), acc)
            elif pat == "snow":
                paint(ctx, lambda c, x=x, y=y: star(c, *H(x, y), 3.5 * A, 1.2 * A, n=6), (1, 1, 1, 0.9))
            elif pat == "royal":
                paint(ctx, lambda c, x=x, y=y: circle(c, *H(x, y), 1.8 * A), acc + (0.9,))
            else:
                paint(ctx, lambda c, x=x, y=y: circle(c, *H(x, y), 2.2 * A), (1, 1, 1, rnd.uniform(0.3, 0.9)))
    elif pat in ("hearts",):
        for y in range(int(hem) + 20, 420, 40):
            for x in range(30, 330, 40):
                paint(ctx, lambda c, x=x, y=y: heart(c, *H(x + (20 if (y // 40) % 2 else 0), y), 10 * A), acc + (0.8,))
    elif pat in ("blossom", "leaves", "leavesfall", "butterflies", "flowerbelt", "peacock"):
        rnd = __import__("random").Random(n)
        for _ in range(26):
            x = rnd.uniform(0, 344)
            y = rnd.uniform(hem, 420)
            if pat == "blossom":
                cx, cy = H(x, y)
                for i in range(5):
                    a = i * 2 * math.pi / 5
                    paint(ctx, lambda c, a=a: ellipse(c, cx + math.cos(a) * 9, cy + math.sin(a) * 9, 8, 8), acc + (0.85,))
                paint(ctx, lambda c: circle(c, cx, cy, 4), (1, 0.9, 0.5))
            elif pat in ("leaves", "leavesfall"):
                cx, cy = H(x, y)
                colr = acc if pat == "leaves" else rgb(255, 200, 80)
                paint(ctx, lambda c: ellipse(c, cx, cy, 14, 7), colr + (0.8,))
            elif pat == "peacock":
                cx, cy = H(x, y)
                paint(ctx, lambda c: ellipse(c, cx, cy, 16, 22), acc + (0.9,))
                paint(ctx, lambda c: ellipse(c, cx, cy - 2, 8, 11), rgb(30, 60, 140))
                paint(ctx, lambda c: circle(c, cx, cy - 4, 4), rgb(240, 200, 60))
            elif pat == "butterflies":
                cx, cy = H(x, y)
                for sg in (-1, 1):
                    paint(ctx, lambda c, sg=sg: ellipse(c, cx + sg * 10, cy + 5, 10, 12), acc + (0.85,))
                    paint(ctx, lambda c, sg=sg: ellipse(c, cx + sg * 8, cy - 8, 7, 8), acc + (0.85,))
    elif pat == "tiers":
        for y in (320, 200, 80):
            if y > hem:
                line(ctx, lambda c, y=y: smooth_open(c, [H(-50, y + 10), H(172, y - 8), H(400, y + 10)]), darker(col, 0.3), fr.px(2.5))
                paint(ctx, lambda c, y=y: poly(c, [H(-50, y + 10), H(400, y + 10), H(400, y - 6), H(-50, y - 6)]), lighter(col, 0.3) + (0.35,))
    elif pat == "rainbow":
        cols = [rgb(255, 150, 170), rgb(255, 200, 140), rgb(255, 240, 150), rgb(170, 235, 170), rgb(160, 210, 255), rgb(200, 170, 250)]
        top = 430
        step = (top - hem) / len(cols)
        for i, cc in enumerate(cols):
            y = top - i * step
            paint(ctx, lambda c, y=y: poly(c, [H(-80, y), H(420, y), H(420, y - step - 2), H(-80, y - step - 2)]), cc + (0.9,))
    elif pat == "bw":
        for x in range(-100, 460, 40):
            paint(ctx, lambda c, x=x: poly(c, [H(x, 440), H(x + 20, 440), H(x + 20 + (x - 172) * 0.7, hem), H(x + (x - 172) * 0.7, hem)]),
                  (1, 1, 1, 0.92))
    elif pat == "scales":
        for y in range(int(hem) + 10, 440, 16):
            for x in range(0, 420, 18):
                xx = x + (9 if (y // 16) % 2 else 0)
                line(ctx, lambda c, xx=xx, y=y: c.arc(*H(xx, y), 9 * A * 0.5, math.pi, 2 * math.pi), lighter(col, 0.35), fr.px(1.3), 0.8)
    elif pat == "chiffon":
        for x in range(40, 320, 24):
            line(ctx, lambda c, x=x: smooth_open(c, [H(172 + (x - 172) * 0.3, 440), H(x, 200), H(172 + (x - 172) * 1.3, hem)]), lighter(col, 0.4), fr.px(2.0), 0.7)
    elif pat == "lace":
        for y in range(int(hem) + 12, 500, 22):
            for x in range(0, 360, 22):
                line(ctx, lambda c, x=x, y=y: circle(c, *H(x + (11 if (y // 22) % 2 else 0), y), 5 * A), darker(col, 0.12), fr.px(1.2), 0.7)
    ctx.restore()


def draw_dress(fr, n, part="main"):
    look = LOOKS[n]
    ctx = fr.ctx
    col, acc = look["col"], look["acc"]
    ow = fr.px(2.0)
    if part == "bottom":
        _bottom(fr, n, look)
        return
    sk = skirt_pts(n, look)
    bo = bodice_pts(look["neck"])
    skirt = lambda c: smooth_closed(c, [H(x, y) for x, y in sk], 0.35)
    bod = lambda c: smooth_closed(c, [H(x, y) for x, y in bo], 0.3)
    sleeves = sleeve_paths(look.get("sleeve"))
    outline = darker(col, 0.4) if sum(col) > 0.6 else lighter(col, 0.3)
    if n == 20:
        outline = rgb(120, 120, 140)
    for p in sleeves:
        body(ctx, p, lighter(col, 0.1), ow, outline=outline, up=True)
    body(ctx, skirt, col, ow, outline=outline, up=True)
    _pattern(fr, look, skirt, n)
    # soft folds in the skirt
    ctx.save()
    ctx.new_path()
    skirt(ctx)
    ctx.clip()
    hem = hem_of(n)
    for dx in (-0.6, -0.25, 0.25, 0.6):
        line(ctx, lambda c, dx=dx: smooth_open(c, [H(172 + dx * 30, 430), H(172 + dx * 90, 250), H(172 + dx * 160, hem)]),
             darker(col, 0.18), fr.px(2.2), 0.45)
    ctx.restore()
    body(ctx, bod, col, ow, outline=outline, up=True)
    _pattern(fr, look, bod, n, seed=n + 100)
    gloss(ctx, bod, H(0, 540)[1], H(0, 470)[1], 0.3)
    # waistband, trims and extras
    pat = look.get("pat")
    band = acc if pat not in ("bw",) else rgb(255, 255, 255)
    y_band = 470 if look["skirt"] == "empire" else 440
    body(ctx, lambda c: smooth_closed(c, [H(143, y_band + 6), H(172, y_band + 3), H(201, y_band + 6), H(201, y_band - 5),
                                         H(172, y_band - 8), H(143, y_band - 5)], 0.3), band, fr.px(1.2), up=True)
    if pat in ("trim", "royal"):
        line(ctx, lambda c: smooth_open(c, [H(x, y) for x, y in sk[-len(sk):]][len(sk) // 2 - 7: len(sk) // 2 + 8]), acc, fr.px(5))
        line(ctx, lambda c: smooth_open(c, [H(172, 436), H(172, hem + 10)]), acc, fr.px(4), 0.9)
    if pat == "flowerbelt":
        for x in (150, 172, 194):
            _hu_flower(fr, H(x, 440), 12 * A, rgb(255, 140, 60))
    if pat == "bigbow":
        _hu_bow(fr, H(200, 440), 30 * A, acc)
    if pat == "buttons":
        for y in (500, 470, 430, 380, 320):
            paint(ctx, lambda c, y=y: circle(c, *H(172, y), 3.2 * A), acc)
    if pat == "ruffle":
        for i in range(7):
            x = 156 + i * 5.3
            line(ctx, lambda c, x=x: c.arc(*H(x, 574), 4 * A, 0, math.pi), (1, 1, 1), fr.px(3))
    if pat == "drape":
        line(ctx, lambda c: smooth_open(c, [H(140, 500), H(190, 460), H(230, 300), H(260, 180)]), acc, fr.px(9), 0.7)
    if pat == "snow":
        for x in (150, 172, 194):
            paint(ctx, lambda c, x=x: star(c, *H(x, 508), 5 * A, 2 * A, n=6), (1, 1, 1))
    if pat == "peacock":
        for x in (156, 188):
            paint(ctx, lambda c, x=x: ellipse(c, *H(x, 490), 8 * A, 11 * A), rgb(80, 200, 120) + (0.9,))
    if pat == "butterflies":
        _hu_bow(fr, H(172, 442), 22 * A, acc)
    if pat == "hearts":
        paint(ctx, lambda c: heart(c, *H(172, 480), 28 * A), acc + (0.9,))
    if n in (27, 28):
        for x in range(134, 212, 10):
            paint(ctx, lambda c, x=x: circle(c, *H(x, 512), 2 * A), (1, 1, 1, 0.95))


def Hx(x):
    return x * A


def _hu_flower(fr, c_, r, colr):
    ctx = fr.ctx
    cx, cy = c_
    for i in range(5):
        a = i * 2 * math.pi / 5 + 0.3
        body(ctx, lambda c, a=a: ellipse(c, cx + math.cos(a) * r * 0.55, cy + math.sin(a) * r * 0.55, r * 0.5, r * 0.5), colr,
             fr.px(1.0), up=True)
    paint(ctx, lambda c: circle(c, cx, cy, r * 0.3), rgb(255, 230, 120))


def _hu_bow(fr, c_, s, colr):
    ctx = fr.ctx
    cx, cy = c_
    for sg in (-1, 1):
        body(ctx, lambda c, sg=sg: smooth_closed(c, [(cx, cy), (cx + sg * s * 0.55, cy + s * 0.35), (cx + sg * s * 0.6, cy - s * 0.3)], 0.8),
             colr, fr.px(1.4), up=True)
        body(ctx, lambda c, sg=sg: poly(c, [(cx, cy), (cx + sg * s * 0.25, cy - s * 0.7), (cx + sg * s * 0.45, cy - s * 0.6)]), colr,
             fr.px(1.2), up=True)
    body(ctx, lambda c: circle(c, cx, cy, s * 0.14), darker(colr, 0.15), fr.px(1.2), up=True)


def _bottom(fr, n, look):
    ctx = fr.ctx
    col = look["col"]
    ow = fr.px(2.0)
    if n == 4:
        pts = [H(140, 300), H(204, 300), H(280, -10), H(60, -10)]
        edge = [H(60 + i * 22, -10 + (6 if i % 2 else -4)) for i in range(1, 10)]
        body(ctx, lambda c: smooth_closed(c, pts[:3] + edge[::-1] + [pts[3]], 0.3), rgb(252, 250, 250), ow,
             outline=rgb(190, 190, 210), up=True)
        for x in (100, 140, 172, 204, 240):
            line(ctx, lambda c, x=x: smooth_open(c, [H(172 + (x - 172) * 0.3, 290), H(x, 0)]), rgb(210, 210, 225), fr.px(2), 0.8)
        return
    x0, y0, x1, y1 = box_of(n)
    hem = hem_of(n) - 4
    if n == 0:
        sk = skirt_pts(n, look)
        pts = [(x - 8 if x < 172 else x + 8, y - 6 if y < 300 else y) for x, y in sk]
        body(ctx, lambda c: smooth_closed(c, [H(*p) for p in pts], 0.35), darker(col, 0.12), ow, up=True)
    elif n == 2:
        pts = [(146, 430), (100, 380), (30, hem), (314, hem), (244, 380), (198, 430)]
        body(ctx, lambda c: smooth_closed(c, [H(*p) for p in pts], 0.3), rgb(255, 255, 255), ow, outline=rgb(200, 200, 215), up=True, a=0.95)
        for x in range(40, 310, 18):
            line(ctx, lambda c, x=x: (c.move_to(*H(172 + (x - 172) * 0.4, 420)), c.line_to(*H(x, hem + 4))), rgb(220, 220, 235), fr.px(1.5))
    elif n == 22:   # sheer cape from the shoulders
        pts = [(126, 540), (218, 540), (330, hem), (30, hem)]
        body(ctx, lambda c: smooth_closed(c, [H(*p) for p in pts], 0.3), rgb(200, 235, 255), ow, outline=rgb(150, 200, 235), up=True, a=0.75)
        rnd = __import__("random").Random(22)
        for _ in range(40):
            x, y = rnd.uniform(60, 300), rnd.uniform(hem + 20, 500)
            paint(ctx, lambda c, x=x, y=y: star(c, *H(x, y), 3 * A, 1 * A, n=6), (1, 1, 1, 0.9))
    elif n == 23:   # second tulle layer
        pts = [(146, 440), (90, 380), (-10, hem), (330, hem), (254, 380), (198, 440)]
        body(ctx, lambda c: smooth_closed(c, [H(*p) for p in pts], 0.3), rgb(220, 200, 255), ow, outline=rgb(180, 150, 230), up=True, a=0.85)
    elif n == 26:   # fan of tail feathers
        for i in range(11):
            a = math.radians(-60 + i * 12)
            tip = (172 + math.sin(a) * 170, 60 + math.cos(a) * 30 - 20)
            cx, cy = H((172 + tip[0]) / 2, (440 + tip[1]) / 2)
            body(ctx, lambda c, tip=tip: smooth_closed(c, [H(166, 430), H(tip[0] - 16, tip[1] + 60), H(*tip), H(tip[0] + 16, tip[1] + 60), H(178, 430)], 0.5),
                 rgb(40, 150, 120), ow, up=True)
            tx, ty = H(tip[0], tip[1] + 40)
            paint(ctx, lambda c, tx=tx, ty=ty: ellipse(c, tx, ty, 26, 36), rgb(60, 200, 170))
            paint(ctx, lambda c, tx=tx, ty=ty: ellipse(c, tx, ty, 14, 20), rgb(30, 60, 150))
            paint(ctx, lambda c, tx=tx, ty=ty: circle(c, tx, ty - 4, 7), rgb(240, 200, 60))
    elif n == 29:   # fabric wings
        for sg in (-1, 1):
            pts = [(172 + sg * 20, 500), (172 + sg * 150, 540), (172 + sg * 150, 380), (172 + sg * 60, 420),
                   (172 + sg * 130, 300), (172 + sg * 40, 360)]
            body(ctx, lambda c, pts=pts: smooth_closed(c, [H(*p) for p in pts], 0.5), rgb(200, 230, 255), ow,
                 outline=rgb(140, 180, 230), up=True, a=0.85)
