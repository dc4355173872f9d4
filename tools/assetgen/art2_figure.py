"""The four princesses as a small standing figure (selection screen, hub portraits).

The figure lives in a 260 x 490 box (y down, feet on the bottom row, centre
column x 130). Each part is drawn by its own function in these coordinates and
cut out into its own picture; PARTS gives every part's rectangle, from which
the armature's bone positions and anchors are derived.
"""
import math

import cairo

from . import style
from .style import P, Canvas, circle, ellipse, heart, star, polygon, rrect, fill, stroke, darker, lighter, mix, \
    radial, vgrad, linear
from . import art2_common as A
from .art2_common import rgb
from . import art_figure as FG
from . import art_hair as HR
from .art_base import Frame, body as model_body, paint as model_paint, line as model_line, smooth_open

FIG_W, FIG_H = 260, 490
CX = 130

NAMES = ["Ruby", "Rosa", "Iris", "Stella"]
NAMES_CN = ["露比", "罗莎", "艾瑞丝", "斯黛拉"]

GOWNS = [(rgb(205, 30, 60), rgb(245, 200, 80)), (rgb(255, 140, 190), rgb(255, 225, 240)),
         (rgb(150, 90, 220), rgb(225, 230, 245)), (rgb(245, 195, 70), rgb(255, 255, 255))]
# Skin, hair, brows, lips, irises and lashes are the princess model's own colours.
LOOKS = [dict(skin=FG.SKIN[k], hair=FG.HAIR[k], iris=FG.IRIS[k], brow=FG.BROW[k], lip=FG.LIP[k], lash=FG.LASH[k],
              gown=GOWNS[k][0], trim=GOWNS[k][1]) for k in range(4)]

# part: (x0, y0, w, h) in figure pixels
PARTS = {
    "hairBack": (30, 14, 200, 280),
    "body": (10, 160, 240, 330),
    "armL": (52, 205, 60, 160),
    "armR": (148, 205, 60, 160),
    "head": (65, 60, 130, 150),
    "eyesOpen": (89, 106, 84, 32),
    "eyesClosed": (89, 106, 84, 32),
    "hairFront": (50, 50, 160, 150),
    "tiara": (94, 24, 72, 40),
}

FACE = (130, 124, 47, 55)   # centre and radii of the face (the model's face at scale S)
EYES_Y = 126
S = 0.285                    # figure pixels per model unit: the model's head drawn small
NECK_Y = 205                 # the head turns about the neck base
SHOULDERS = ((86, 215), (174, 215))


# ------------------------------------------------------------------ body and gown

def draw_body(cv, n):
    L = LOOKS[n]
    ctx = cv.ctx
    g = L["gown"]
    # chest (skin) under the neckline
    fill(ctx, lambda c: rrect(c, 104, 192, 52, 40, 14), L["skin"])
    stroke(ctx, lambda c: rrect(c, 104, 192, 52, 40, 14), darker(L["skin"], 0.3), 2)
    # shoes peeking under the hem
    for x in (112, 148):
        A.outline_fill(cv, lambda c, x=x: ellipse(c, x, 482, 15, 7), darker(g, 0.15), ow=2)
    # skirt: a bell from the waist to a scalloped hem
    def skirt(c):
        c.new_sub_path()
        c.move_to(104, 296)
        c.curve_to(80, 360, 30, 420, 16, 472)
        for k in range(8):
            x0 = 16 + k * 28.5
            c.curve_to(x0 + 6, 482, x0 + 22, 482, x0 + 28.5, 472)
        c.curve_to(230, 420, 180, 360, 156, 296)
        c.close_path()
    style.shape(cv, skirt, g, outline_w=3, shadow=False)
    ctx.save()
    ctx.new_path(); skirt(ctx); ctx.clip()
    # soft folds
    for x in (60, 100, 130, 160, 200):
        stroke(ctx, lambda c, x=x: (c.move_to(130 + (x - 130) * 0.2, 300), c.curve_to(130 + (x - 130) * 0.6, 380, x, 420, x, 480)),
               darker(g, 0.2), 2, 0.5)
    if n == 0:      # gold lace at the hem
        for k in range(16):
            fill(ctx, lambda c, k=k: circle(c, 20 + k * 14.5, 466, 7), L["trim"], 0.95)
        stroke(ctx, lambda c: (c.move_to(10, 455), c.line_to(250, 455)), L["trim"], 4)
        for k in range(8):
            fill(ctx, lambda c, k=k: circle(c, 24 + k * 30, 440, 3), L["trim"])
    elif n == 1:    # three tiers of flounces
        for y, a in ((350, 0.35), (400, 0.3), (445, 0.3)):
            for k in range(10):
                x = 6 + k * 26
                stroke(ctx, lambda c, x=x, y=y: c.arc(x + 13, y - 4, 13, 0.2, math.pi - 0.2), darker(g, 0.25), 2.5)
            ctx.set_source_rgba(1, 1, 1, a)
            ctx.rectangle(0, y - 14, FIG_W, 8); ctx.fill()
    elif n == 2:    # silver stars
        r = A.rng(22)
        for k in range(16):
            x, y = r.uniform(30, 230), r.uniform(320, 465)
            fill(ctx, lambda c, x=x, y=y: star(c, x, y, 7, 3), L["trim"], 0.95)
    elif n == 3:    # white roses at the hem
        for k in range(7):
            A.m_rose(cv, 30 + k * 33, 455 - (k % 2) * 6, 26, P["white"], leaves=False)
    ctx.restore()
    # bodice
    def bodice(c):
        polygon(c, [(96, 214), (164, 214), (156, 300), (104, 300)], 8)
    style.shape(cv, bodice, lighter(g, 0.05), outline_w=3, shadow=False)
    # neckline: sweetheart curve
    stroke(ctx, lambda c: (c.move_to(98, 218), c.curve_to(110, 232, 122, 230, 130, 222), c.curve_to(138, 230, 150, 232, 162, 218)),
           darker(g, 0.35), 2.5)
    # waist band and a bow/gem at the front
    A.outline_fill(cv, lambda c: rrect(c, 100, 292, 60, 12, 5), L["trim"] if n != 1 else rgb(255, 255, 255), ow=2)
    if n == 0:
        A.gem_round(cv, 130, 298, 7, rgb(255, 60, 90))
    elif n == 1:
        A.m_bow(cv, 130, 296, 30, rgb(255, 90, 160))
    elif n == 2:
        fill(ctx, lambda c: star(c, 130, 298, 9, 4), rgb(250, 250, 255))
    else:
        A.m_rose(cv, 130, 296, 22, P["white"], leaves=False)
    # puff sleeves
    for (x, y) in SHOULDERS:
        A.outline_fill(cv, lambda c, x=x, y=y: circle(c, x, y + 8, 22), lighter(g, 0.1), ow=3)
        stroke(ctx, lambda c, x=x, y=y: c.arc(x, y + 8, 14, 0.4, math.pi - 0.4), darker(g, 0.25), 2, 0.6)


def draw_arm(cv, n, side):
    L = LOOKS[n]
    sx, sy = SHOULDERS[0 if side == "L" else 1]
    hx = sx - 6 if side == "L" else sx + 6
    hy = 352
    s = L["skin"]

    sg = -1 if side == "L" else 1
    # a gently bent arm: shoulder, elbow a little outward, hand resting by the skirt
    ex, ey = sx + sg * 10, 285

    def arm(c):
        c.move_to(sx, sy + 10)
        c.curve_to(ex, ey - 30, ex, ey, hx, hy - 12)
    stroke(cv.ctx, arm, darker(s, 0.35), 21)
    stroke(cv.ctx, arm, s, 16)
    A.outline_fill(cv, lambda c: ellipse(c, hx, hy - 2, 11, 12), s, ow=2.5, outline=darker(s, 0.35))
    # a little bracelet
    fill(cv.ctx, lambda c: rrect(c, hx - 10, hy - 22, 20, 5, 2.5), LOOKS[n]["trim"])


# ------------------------------------------------------------------ head and face

def model_frame(name):
    """The frame mapping the model's units onto the part picture `name` at scale S."""
    x0, y0, w, h = PARTS[name]
    return Frame(w, h, S, FG.FACE_C[0] - (CX - x0) / S, FG.FACE_C[1] + (FACE[1] - y0) / S)


def head_picture(n):
    """The model's own face, ears and neck (eye whites, nose, mouth shape, freckles...), plus
    her brows and lips in her default colours."""
    L = LOOKS[n]
    fr = model_frame("head")
    ctx = fr.ctx
    ctx.save()
    ctx.new_path()
    FG.face_path(ctx)
    for (lx, ly) in FG.LOBES:
        ellipse(ctx, lx, ly + 30, 42, 70)
    ctx.rectangle(FG.FACE_C[0] - 62, 200, 124, 300)
    ctx.clip()
    FG.draw_body(fr, n)
    ctx.restore()
    for (bx, by) in FG.BROWS:
        sg = -1 if bx < FG.FACE_C[0] else 1   # the outer end of each brow
        model_line(ctx, lambda c, bx=bx, by=by, sg=sg: smooth_open(c, [(bx + sg * 46, by - 12), (bx + sg * 12, by + 8), (bx - sg * 42, by + 2)]),
                   L["brow"], fr.px(2.4))
    lx, ly = FG.LIPS

    def lips(c):
        c.new_sub_path()
        c.move_to(lx - 34, ly + 6)
        c.curve_to(lx - 16, ly + 16, lx - 6, ly + 12, lx, ly + 9)
        c.curve_to(lx + 6, ly + 12, lx + 16, ly + 16, lx + 34, ly + 6)
        c.curve_to(lx + 18, ly - 18, lx - 18, ly - 18, lx - 34, ly + 6)
        c.close_path()
    model_body(ctx, lips, mix(L["lip"], L["skin"], 0.15), fr.px(1.0), up=True)
    model_line(ctx, lambda c: smooth_open(c, [(lx - 32, ly + 5), (lx, ly - 2), (lx + 32, ly + 5)]), darker(L["lip"], 0.3), fr.px(1.0))
    model_paint(ctx, lambda c: ellipse(c, lx - 12, ly - 7, 8, 3), (1, 1, 1, 0.5))
    for (cx_, cy_) in FG.CHEEKS:
        model_paint(ctx, lambda c, cx_=cx_, cy_=cy_: ellipse(c, cx_, cy_, 36, 22), (1.0, 0.47, 0.55, 0.35))
    return fr.cv


def eyes_picture(n, open_=True):
    """Both eyes as the model's eye armature shows them, drawn small: the eye whites, her own
    iris pictures and her eyelid picture; closed, the lids are stretched 1.92 times downwards
    over the whites, as the model's blink does."""
    from .families import model_princess as MP
    L = LOOKS[n]
    fr = model_frame("eyesOpen")
    ctx = fr.ctx
    for ex, ey in FG.EYES:
        model_paint(ctx, lambda c, ex=ex, ey=ey: ellipse(c, ex, ey, 48, 23), rgb(252, 250, 252))
    ox, oy = MP.ORIGIN
    col, kind = MP.IRISES["own%d" % n]
    iris = MP.iris_picture(col, kind)
    lid = MP.eyelid_picture(n)
    cv = fr.cv
    dev = cv.ctx
    for (dx, dy) in ((-98, 22), (56, 22)):
        x, y = fr.to_px(ox + dx, oy + dy)
        if open_:
            dev.save()
            dev.identity_matrix()
            dev.translate(x, y)
            dev.scale(S, S)
            dev.set_source_surface(iris.surface, 0, 0)
            dev.get_source().set_filter(cairo.FILTER_BEST)
            dev.paint()
            dev.restore()
    x, y = fr.to_px(ox - 150, oy + 62)
    dev.save()
    dev.identity_matrix()
    dev.translate(x, y)
    dev.scale(S, S * (1.0 if open_ else 1.92))
    dev.set_source_surface(lid.surface, 0, 0)
    dev.get_source().set_filter(cairo.FILTER_BEST)
    dev.paint()
    dev.restore()
    fr.apply()
    del L
    return cv


def hair_picture(n, front):
    """Her own hair cut as the model draws it, in her default hair colour."""
    pieces = HR.own_front(n) if front else HR.own_back(n)
    name = "hairFront" if front else "hairBack"
    col = LOOKS[n]["hair"]
    fr = model_frame(name)
    for p in pieces:
        model_body(fr.ctx, p.path, col, 0, up=True)
    lines = HR.render_lines(pieces, model_frame(name), ink=darker(col, 0.5), width=1.6)
    # the line layer is already in pixels: paste it without the frame's map
    fr.ctx.identity_matrix()
    fr.cv.paste(lines, 0, 0)
    return fr.cv


def draw_tiara(cv, n):
    gems = [(rgb(255, 60, 90),) * 3, (rgb(255, 120, 190),) * 3, (rgb(180, 130, 255),) * 3, (rgb(255, 255, 255),) * 3][n]
    style.gold_tiara(cv, 130, 45, 66, 34, gems=gems)


DRAW = {"body": draw_body, "armL": lambda cv, n: draw_arm(cv, n, "L"), "armR": lambda cv, n: draw_arm(cv, n, "R"),
        "tiara": draw_tiara}
MODEL_PARTS = {"head": head_picture, "eyesOpen": lambda n: eyes_picture(n, True),
               "eyesClosed": lambda n: eyes_picture(n, False),
               "hairBack": lambda n: hair_picture(n, False), "hairFront": lambda n: hair_picture(n, True)}

ORDER = ["hairBack", "body", "armL", "armR", "head", "eyesOpen", "hairFront", "tiara"]


def part(n, name):
    if name in MODEL_PARTS:
        return MODEL_PARTS[name](n)
    x0, y0, w, h = PARTS[name]
    cv = Canvas(w, h)
    cv.ctx.translate(-x0, -y0)
    DRAW[name](cv, n)
    return cv


def full_figure(n, parts=None):
    """The whole figure at rest (for previews and portraits)."""
    cv = Canvas(FIG_W, FIG_H)
    for name in ORDER:
        pc = parts[name] if parts else part(n, name)
        x0, y0, _, _ = PARTS[name]
        cv.paste(pc, x0, y0)
    return cv


def portrait(n, size=150, bg=None):
    """Round head-and-shoulders portrait on an opaque disc."""
    fig = full_figure(n)
    cv = Canvas(size, size)
    ctx = cv.ctx
    r = size / 2.0 - 1
    ctx.new_path(); circle(ctx, size / 2.0, size / 2.0, r)
    ctx.set_source(radial(size / 2.0, size * 0.4, r, [(0, rgb(255, 246, 250)), (1, bg or rgb(255, 205, 228))]))
    ctx.fill()
    ctx.save()
    ctx.new_path(); circle(ctx, size / 2.0, size / 2.0, r); ctx.clip()
    crop = 180.0
    s = size / crop
    ctx.translate(size / 2.0 - CX * s, -16 * s)
    ctx.scale(s, s)
    ctx.set_source_surface(fig.surface, 0, 0)
    ctx.get_source().set_filter(cairo.FILTER_BEST)
    ctx.paint()
    ctx.restore()
    return cv


# ------------------------------------------------------------------ the armature file

# Idle loop per princess: length (frames), wave start, blink frame, first sway direction.
IDLE = [(72, 20, 50, 1), (82, 46, 16, -1), (66, 4, 34, 1), (90, 60, 72, -1)]

# The selection screen places each name plate at a fixed offset from the
# centre of its princess's box (80, 60, 40 and 45 units up). A ground picture
# under the feet, a faint floor shadow, extends each box downwards (and, for
# the two side princesses, outwards) so that the centre falls low enough for
# the plate to sit on the bodice below the chin, and so that the side figures
# stand far enough in for their faces to stay on a tall phone's narrow screen.
# (below the feet, left, right) in figure pixels
GROUND = [(166, 0, 0), (126, 56, 0), (86, 0, 56), (96, 0, 0)]


def ground_rect(n):
    below, left, right = GROUND[n]
    x0, y0, w, h = PARTS["body"]
    return (x0 - left, FIG_H - 30, w + left + right, 30 + below)


def ground_picture(n):
    x0, y0, w, h = ground_rect(n)
    cv = Canvas(w, h)
    ctx = cv.ctx
    cx = CX - x0
    # a soft shadow on the floor round the feet; alpha stays under the touch test's 50
    g = radial(cx, 30, 110, [(0, (0.45, 0.2, 0.35, 0.16)), (1, (0.45, 0.2, 0.35, 0.0))])
    ctx.save()
    ctx.translate(0, 30)
    ctx.scale(1.0, 0.22)
    ctx.translate(0, -30)
    ctx.new_path()
    ctx.arc(cx, 30, 110, 0, 2 * math.pi)
    ctx.set_source(g)
    ctx.fill()
    ctx.restore()
    return cv

def rukou_armature(n, fps=24):
    """Bones, displays and the idle movement of the selection figure n."""
    def anchor(name, bx, by):
        x0, y0, w, h = PARTS[name]
        return ((bx - x0) / float(w), ((y0 + h) - by) / float(h))

    def up(px, py):  # figure pixel -> figure units, y up, origin at the feet
        return (px - CX, FIG_H - py)

    neck = up(CX, NECK_Y)
    headtop = up(CX, 80)
    eyes = up(CX, EYES_Y)
    tiara = up(CX, 70)
    sl = up(*SHOULDERS[0])
    sr = up(*SHOULDERS[1])
    pre = "rukou%d_" % n

    def bone(name, parent, pos, z, displays, ppos=(0, 0)):
        return {"name": name, "parent": parent, "x": round(pos[0] - ppos[0], 3), "y": round(pos[1] - ppos[1], 3),
                "rotation": 0, "scaleX": 1, "scaleY": 1, "z": z, "displays": displays}

    def disp(part_name, bx, by):
        ax, ay = anchor(part_name, bx, by)
        return {"image": pre + part_name + ".png", "anchorX": round(ax, 4), "anchorY": round(ay, 4)}

    def ground_disp():
        x0, y0, w, h = ground_rect(n)
        return {"image": pre + "ground.png", "anchorX": round((CX - x0) / float(w), 4),
                "anchorY": round(((y0 + h) - FIG_H) / float(h), 4)}

    bones = [
        bone("body", "", (0, 0), 1, [disp("body", CX, FIG_H)]),
        bone("head", "body", neck, 4, [disp("head", CX, NECK_Y)]),
        bone("hairBack", "head", headtop, 0, [disp("hairBack", CX, 80)], neck),
        bone("armL", "body", sl, 2, [disp("armL", *SHOULDERS[0])]),
        bone("armR", "body", sr, 3, [disp("armR", *SHOULDERS[1])]),
        bone("eyes", "head", eyes, 5, [disp("eyesOpen", CX, EYES_Y), disp("eyesClosed", CX, EYES_Y)], neck),
        bone("hairFront", "head", headtop, 6, [disp("hairFront", CX, 80)], neck),
        bone("tiara", "head", tiara, 7, [disp("tiara", CX, 70)], neck),
        bone("ground", "", (0, 0), 0, [ground_disp()]),
    ]
    # parents first
    order = ["ground", "body", "head", "hairBack", "armL", "armR", "eyes", "hairFront", "tiara"]
    bones = sorted(bones, key=lambda b: order.index(b["name"]))
    e = "sineInOut"
    # Each princess has her own loop: its length, where her wave and her blink
    # fall and which way she sways first, so the four never move in step.
    L, wave, blink, sway = IDLE[n]
    h = L // 2
    tl = {
        "body": [{"frame": 0, "rotation": -2 * sway, "easing": e}, {"frame": h, "rotation": 2 * sway, "easing": e},
                 {"frame": L, "rotation": -2 * sway}],
        "head": [{"frame": 0, "rotation": 1.5 * sway, "easing": e}, {"frame": h, "rotation": -1.5 * sway, "easing": e},
                 {"frame": L, "rotation": 1.5 * sway}],
        "armL": [{"frame": 0, "rotation": 6 * sway, "easing": e}, {"frame": h, "rotation": -6 * sway, "easing": e},
                 {"frame": L, "rotation": 6 * sway}],
        "armR": [{"frame": 0, "rotation": 6, "easing": e}, {"frame": wave, "rotation": -6, "easing": e},
                 {"frame": wave + 6, "rotation": -70, "easing": e}, {"frame": wave + 10, "rotation": -50, "easing": e},
                 {"frame": wave + 14, "rotation": -70, "easing": e}, {"frame": wave + 20, "rotation": -6, "easing": e},
                 {"frame": L, "rotation": 6}],
        "hairBack": [{"frame": 0, "rotation": 0, "easing": e}, {"frame": 6, "rotation": -3 * sway, "easing": e},
                     {"frame": h + 6, "rotation": 3 * sway, "easing": e}, {"frame": L, "rotation": 0}],
        "hairFront": [{"frame": 0, "rotation": 0, "easing": e}, {"frame": 6, "rotation": -3 * sway, "easing": e},
                      {"frame": h + 6, "rotation": 3 * sway, "easing": e}, {"frame": L, "rotation": 0}],
        "eyes": [{"frame": 0, "display": 0, "easing": "hold"}, {"frame": blink, "display": 1, "easing": "hold"},
                 {"frame": blink + 4, "display": 0, "easing": "hold"}, {"frame": L, "display": 0}],
        "tiara": [{"frame": 0, "opacity": 255, "easing": e}, {"frame": L - 12, "opacity": 255, "easing": e},
                  {"frame": L - 6, "opacity": 200, "easing": e}, {"frame": L, "opacity": 255}],
    }
    return {"format": 1, "fps": fps, "armatures": [{
        "name": "rukou%d" % n, "bones": bones,
        "animations": [{"name": "idle", "frames": L, "loop": True, "blendFrames": 6, "timelines": tl}]}]}
