"""Hair styles as shapes in hu (y up): silhouettes, strand lines and shine.

A style is a list of pieces; each piece is a closed path plus strand curves.
The same pieces give the grey-scale clip (mask, hit and tint picture), the
line art drawn over the colour, and the small coloured thumbnails.
"""
import math

import cairo

from .art_base import band_outline, Frame, smooth_closed, smooth_open, line, rgb
from .style import ellipse, circle

BACK_TR = (861.1, 1145.5)
FRONT_TR = (861.1, 1146.0)
W, HGT = 754, 1146
# colour safe area in hu: x 210 ... 736, y <= 1020
SAFE = (212.0, 734.0, 1018.0)


class Piece:
    def __init__(self, path, strands=(), shade=0.0, contour_below=None, shine=(), merge=False):
        self.path = path          # fn(ctx): closed path(s)
        self.strands = strands    # list of point lists (open curves)
        self.shine = shine        # point lists of the light streaks on this piece
        self.shade = shade        # extra darkness of this piece in the clip (0 ... 0.3)
        # the contour is drawn only below this height (its upper edge lies over the back hair)
        self.contour_below = contour_below
        # a merged piece continues the hair drawn before it: no seam where it lies over that hair
        self.merge = merge


def superellipse(cx, cy, rx, ry, n=3.0, steps=64, y_min=None):
    pts = []
    for i in range(steps):
        t = 2 * math.pi * i / steps
        c, s = math.cos(t), math.sin(t)
        x = cx + rx * math.copysign(abs(c) ** (2.0 / n), c)
        y = cy + ry * math.copysign(abs(s) ** (2.0 / n), s)
        if y_min is not None:
            y = max(y, y_min)
        pts.append((x, y))
    return pts


def cap_back(crown=1.0):
    """The hair behind the crown: covers the head-wear rectangle x 255...704, y 698...880.
    crown < 1 lowers the top of the head (pictures whose box ends lower)."""
    pts = superellipse(482, 780, 248, 170 * crown, 3.0)

    def path(c):
        smooth_closed(c, pts, 0.3)
        # soft lobes along the crown round off the top line
        for x, y, r in ((300, 905, 60), (390, 935, 62), (482, 945, 62), (574, 935, 62), (664, 905, 60)):
            c.new_sub_path()
            c.arc(x, 780 + (y - 780) * crown, r * crown, 0, 2 * math.pi)
    return Piece(path,
                 [[(300, 860), (390, 925), (482, 940)], [(664, 860), (574, 925), (482, 940)],
                  [(250, 760), (280, 850)], [(714, 760), (684, 850)]])


def curtain(x_l, x_r, y_end, wave=0.0, flare=0.0, top=820.0, scallop=0, n_strands=7, seed=0):
    """Long hair hanging from the crown down to y_end."""
    pts_l, pts_r = [], []
    steps = 10
    for i in range(steps + 1):
        t = i / float(steps)
        y = top + (y_end - top) * t
        w = math.sin(t * math.pi * 3 + seed) * wave
        pts_l.append((x_l - flare * t + w, y))
        pts_r.append((x_r + flare * t + w, y))
    bottom = []
    xl, xr = pts_l[-1][0], pts_r[-1][0]
    nb = max(2, scallop)
    for i in range(1, nb):
        t = i / float(nb)
        bottom.append((xl + (xr - xl) * t, y_end + (18 if i % 2 else -10) * (1 if scallop else 0)))
    pts = pts_l + bottom + pts_r[::-1]
    strands = []
    for j in range(n_strands):
        t = (j + 0.5) / n_strands
        x0 = x_l + (x_r - x_l) * t
        s = []
        for i in range(7):
            u = i / 6.0
            y = top + 40 + (y_end + 30 - top - 40) * u
            s.append((x0 + (t - 0.5) * flare * 2 * u + math.sin(u * math.pi * 3 + seed) * wave, y))
        strands.append(s)
    return Piece(lambda c: smooth_closed(c, pts, 0.4), strands, merge=True)


def tube(center, half, shade=0.0, rings=0):
    """A tapered lock, tail or braid along a centre line."""
    pts = band_outline(center, half)
    n = len(center)
    left, right = pts[:n], pts[n:][::-1]
    strands = [center]
    if rings:
        # braid: crossing segments along the tube
        for i in range(1, n - 1):
            x, y = center[i]
            strands.append([left[i], (x, y - 6), right[i]])
    else:
        strands.append([((l[0] + c_[0]) / 2, (l[1] + c_[1]) / 2) for l, c_ in zip(left, center)])
        strands.append([((r[0] + c_[0]) / 2, (r[1] + c_[1]) / 2) for r, c_ in zip(right, center)])
        # finer strands between them, so a lock reads as many hairs
        strands.append([((3 * l[0] + c_[0]) / 4, (3 * l[1] + c_[1]) / 4) for l, c_ in zip(left[1:-1], center[1:-1])])
        strands.append([((3 * r[0] + c_[0]) / 4, (3 * r[1] + c_[1]) / 4) for r, c_ in zip(right[1:-1], center[1:-1])])
    # a streak of light down the upper part of the lock, on its lit (left) side
    lit = left if left[0][0] <= right[0][0] else right
    m = max(2, n // 2 + 1)
    shine = [[((2 * a[0] + c_[0]) / 3, (2 * a[1] + c_[1]) / 3) for a, c_ in zip(lit[:m], center[:m])]]
    return Piece(lambda c: smooth_closed(c, pts, 0.5), strands, shade, shine=shine)


def blob(cx, cy, rx, ry, shade=0.0, swirl=True):
    st = [[(cx - rx * 0.6, cy + ry * 0.2), (cx, cy + ry * 0.6), (cx + rx * 0.6, cy + ry * 0.1)]] if swirl else []
    return Piece(lambda c: ellipse(c, cx, cy, rx, ry), st, shade)


def curls_column(x, y_top, y_bot, r, shade=0.0):
    """A ringlet: a corkscrew of coils from y_top down to y_bot, each coil a
    tilted loop over the one above it, narrowing to a curled tip."""
    pieces = []
    n = max(3, int((y_top - y_bot) / (r * 0.95)) + 1)
    tilt = -0.38
    for i in range(n):
        t = i / float(n - 1)
        y = y_top + (y_bot - y_top) * t
        rx = r * (1.0 - 0.38 * t)
        ry = rx * 0.62
        xx = x + math.sin(t * math.pi * 1.5) * r * 0.12

        def coil(c, xx=xx, y=y, rx=rx, ry=ry):
            c.save()
            c.translate(xx, y)
            c.rotate(tilt)
            c.scale(1.0, ry / rx)
            c.new_sub_path()
            c.arc(0, 0, rx, 0, 2 * math.pi)
            c.restore()

        ca, sa = math.cos(tilt), math.sin(tilt)

        def on(a, k=1.0, xx=xx, y=y, rx=rx, ry=ry):
            px, py = math.cos(a) * rx * k, math.sin(a) * ry * k
            return (xx + px * ca - py * sa, y + px * sa + py * ca)
        # the coil's front edge (where hair turns towards the viewer) and two inner strands
        strands = [[on(math.pi * (1.05 + 0.9 * j / 8.0), 0.78) for j in range(9)],
                   [on(math.pi * (1.1 + 0.8 * j / 8.0), 0.45) for j in range(9)]]
        shine = [[on(math.pi * (0.55 + 0.35 * j / 4.0), 0.62) for j in range(5)]]
        pieces.append(Piece(coil, strands, shade, shine=shine))
    # the curled tip under the last coil
    tip_y = y_bot - r * 0.45
    tx = x + math.sin(math.pi * 1.5) * r * 0.12
    pts = [(tx - r * 0.35, y_bot), (tx - r * 0.1, tip_y - r * 0.1), (tx + r * 0.32, tip_y - r * 0.28),
           (tx + r * 0.18, tip_y + r * 0.02), (tx + r * 0.3, y_bot)]
    pieces.append(Piece(lambda c, pts=pts: smooth_closed(c, pts, 0.5), [], shade))
    return pieces


# ------------------------------------------------------------------ front pieces

def front_cap(hair_y=800.0, part=0.0):
    """The hair over the skull above the hairline; part shifts the parting (hu)."""
    top = superellipse(482, 700, 186, 175, 2.4)
    arc = [p for p in top if p[1] >= 690]
    arc.sort(key=lambda p: -p[0])
    hl = [(300, 680), (340, 760), (420 + part * 0.3, hair_y - 6), (482 + part, hair_y + 8),
          (545 + part * 0.3, hair_y - 6), (624, 760), (664, 680)]
    pts = arc + hl
    px = 482 + part
    st = [[(px, hair_y + 10), (px - 60, 850), (px - 150, 820), (330, 720)],
          [(px, hair_y + 10), (px + 60, 850), (px + 150, 820), (634, 720)],
          [(px, hair_y + 10), (px - 30, 860), (px - 90, 860)],
          [(px, hair_y + 10), (px + 30, 860), (px + 90, 860)]]
    return Piece(lambda c: smooth_closed(c, pts, 0.35), st, contour_below=790.0)


def bangs(kind, y_low=738.0):
    """Fringe over the forehead, ending at y_low (the brows are at 697)."""
    if kind == "blunt":
        pts = [(318, 700), (330, 800), (420, 860), (544, 860), (634, 800), (646, 700), (640, y_low),
               (560, y_low - 4), (482, y_low), (400, y_low - 4), (324, y_low)]
        st = [[(x, 850), (x + 2, y_low + 10)] for x in range(350, 640, 36)]
    elif kind == "side":
        pts = [(318, 690), (340, 800), (440, 870), (560, 860), (646, 780), (650, 700), (600, 760),
               (520, 775), (430, 752), (362, 716), (330, 690)]
        st = [[(620, 840), (540, 800), (430, 765), (345, 705)], [(630, 800), (540, 785), (440, 760)]]
    elif kind == "curtain":
        pts = [(320, 640), (330, 800), (430, 866), (482, 820), (534, 866), (634, 800), (644, 640),
               (600, 720), (520, 790), (482, 800), (444, 790), (364, 720)]
        st = [[(482, 815), (420, 780), (350, 680)], [(482, 815), (544, 780), (614, 680)]]
    elif kind == "wispy":
        pts = [(318, 700), (330, 800), (420, 862), (544, 862), (634, 800), (646, 700)]
        for i in range(9):
            x = 634 - i * 38
            pts.append((x, y_low + (12 if i % 2 else -14)))
            pts.append((x - 19, y_low + 34))
        st = [[(x, 850), (x - 6, y_low + 5)] for x in range(340, 640, 30)]
    elif kind == "pixie":
        pts = [(300, 660), (320, 800), (420, 880), (560, 880), (650, 800), (664, 660), (630, 760),
               (560, 780), (500, 770), (440, 790), (380, 770), (330, 720)]
        st = [[(600, 860), (520, 800), (440, 780)], [(400, 860), (360, 790), (330, 740)]]
    elif kind == "heart":
        pts = [(318, 680), (330, 800), (420, 864), (544, 864), (634, 800), (646, 680), (610, 740),
               (560, 775), (510, 768), (482, 745), (454, 768), (404, 775), (354, 740)]
        st = [[(482, 850), (482, 750)], [(440, 850), (420, 775)], [(524, 850), (544, 775)]]
    elif kind == "centre":
        pts = [(300, 600), (320, 800), (430, 866), (482, 840), (534, 866), (644, 800), (664, 600),
               (630, 700), (560, 800), (482, 830), (404, 800), (334, 700)]
        st = [[(482, 830), (400, 790), (330, 640)], [(482, 830), (564, 790), (634, 640)]]
    elif kind == "curled":
        pts = [(318, 700), (330, 800), (420, 862), (544, 862), (634, 800), (646, 700), (600, 740),
               (560, 730), (520, 745), (482, 730), (444, 745), (404, 730), (364, 740)]
        st = [[(380, 760), (400, 740), (420, 760)], [(460, 760), (482, 740), (504, 760)], [(540, 760), (560, 742), (582, 760)]]
    elif kind == "swoop":
        pts = [(318, 680), (330, 820), (440, 880), (580, 870), (650, 790), (650, 690), (600, 750),
               (520, 770), (430, 748), (360, 712)]
        st = [[(640, 820), (560, 850), (440, 820), (350, 740)], [(620, 790), (520, 810), (400, 770)]]
    elif kind == "spiky":
        pts = [(318, 700), (330, 800), (420, 862), (544, 862), (634, 800), (646, 700)]
        for i in range(7):
            x = 640 - i * 50
            pts.append((x - 5, y_low - 10))
            pts.append((x - 25, y_low + 50))
        st = [[(x, 850), (x - 10, y_low)] for x in range(350, 640, 50)]
    elif kind == "rolled":
        pts = [(318, 720), (330, 820), (420, 870), (544, 870), (634, 820), (646, 720), (600, 770),
               (482, 790), (364, 770)]
        st = [[(330, 790), (482, 810), (634, 790)], [(340, 770), (482, 800), (624, 770)]]
    else:  # "feather"
        pts = [(318, 700), (330, 800), (420, 862), (544, 862), (634, 800), (646, 700)]
        for i in range(6):
            x = 634 - i * 52
            pts.append((x - 8, y_low + 30))
            pts.append((x - 40, y_low - 10))
        st = [[(x, 850), (x - 30, y_low)] for x in range(350, 640, 40)]
    return Piece(lambda c: smooth_closed(c, pts, 0.35), st)


def side_lock(side, y_end, x_out=300, width=34, over_ear=False, curl=False, braid=False):
    """A lock from the temple down past the cheek; side -1 = screen left."""
    cx = 482 + side * (482 - x_out)
    x0 = 482 + side * 158
    ear = 482 + side * 180
    mid = ear if over_ear else 482 + side * 172
    pts = [(x0, 790), (mid + side * 6, 660), (mid + side * 14, 540), (cx + side * 8, (y_end + 480) / 2), (cx, y_end)]
    half = [width * 0.4, width * 0.8, width, width * 0.85, width * 0.4]
    if braid:
        return [tube(pts, [w * 0.8 for w in half], rings=1)]
    pc = tube(pts, half)
    if curl:
        return [pc] + curls_column(cx, y_end + 20, y_end - 20, width * 0.9)
    return [pc]


# ------------------------------------------------------------------ the style tables

def back_style(n):
    cap = cap_back()
    if n == 1:    # long and straight to the hips
        return [cap, curtain(262, 702, 20, n_strands=9)]
    if n == 2:    # long soft waves
        return [cap, curtain(258, 706, 60, wave=16, flare=12, scallop=7, n_strands=9)]
    if n == 3:    # high ponytail
        return [cap, blob(482, 985, 42, 30, 0.05),
                tube([(482, 990), (600, 960), (660, 800), (650, 620), (610, 470)], [40, 52, 50, 40, 16], 0.05)]
    if n == 4:    # twin tails
        return [cap] + [tube([(482 + s * 200, 900), (482 + s * 236, 760), (482 + s * 240, 560), (482 + s * 228, 380), (482 + s * 212, 250)],
                             [30, 42, 44, 36, 12], 0.05) for s in (-1, 1)] + \
               [blob(482 + s * 205, 900, 34, 30, 0.0) for s in (-1, 1)]
    if n == 5:    # low chignon
        return [cap, curtain(300, 664, 470, n_strands=6), blob(482, 430, 120, 80, 0.08)]
    if n == 6:    # braided crown with a long tail
        return [cap, tube([(482, 700), (600, 650), (640, 520), (610, 360), (560, 160), (540, 40)],
                          [42, 46, 44, 40, 32, 14], rings=1)]
    if n == 7:    # big curly volume
        ps = [cap, curtain(250, 714, 300, wave=20, flare=10, n_strands=8)]
        for x in (272, 350, 430, 530, 610, 690):
            ps += curls_column(x, 560, 300, 48)
        return ps
    if n == 8:    # short bob
        return [cap, curtain(268, 696, 460, flare=14, n_strands=8)]
    if n == 9:    # side ponytail
        return [cap, tube([(640, 860), (710, 760), (720, 600), (690, 420), (640, 280)], [34, 48, 50, 38, 12], 0.05),
                blob(646, 860, 34, 30)]
    if n == 10:   # mermaid waves
        return [cap, curtain(252, 712, 10, wave=26, flare=10, scallop=9, n_strands=10, seed=1.2)]
    if n == 11:   # double buns with loops
        return [cap] + [blob(482 + s * 170, 960, 62, 56, 0.05) for s in (-1, 1)] + \
               [tube([(482 + s * 190, 930), (482 + s * 230, 800), (482 + s * 200, 650), (482 + s * 150, 600)],
                     [22, 26, 22, 12], 0.05) for s in (-1, 1)]
    # 12: huge ringlets
    ps = [cap, curtain(262, 702, 420, n_strands=7)]
    for x in (262, 332, 410, 555, 632, 702):
        ps += curls_column(x, 640, 120, 40)
    return ps


def front_style(n):
    cap = front_cap()
    table = {
        1: ("blunt", []), 2: ("side", []), 3: ("curtain", []), 4: ("wispy", []), 5: ("pixie", []),
        6: ("heart", []), 7: ("side", ["ear"]), 8: ("curled", []), 9: ("centre", ["long"]),
        10: ("wispy", ["ear", "braid"]), 11: ("swoop", ["bob"]), 12: ("centre", ["braids"]),
        13: ("rolled", ["waves"]), 14: ("spiky", []), 15: ("swoop", []), 16: ("blunt", ["curls"]),
        17: ("curtain", ["bows"]), 18: ("feather", []), 19: ("rolled", []), 20: ("curtain", ["ear", "long"]),
        21: ("feather", ["long"]), 22: ("curled", ["curls"]), 23: ("blunt", ["catbuns"]),
        24: ("blunt", ["ear", "straight"]), 25: ("side", ["fishtail"]),
    }
    kind, extra = table[n]
    ps = [cap, bangs(kind)]
    over = "ear" in extra
    if "long" in extra:
        for s in (-1, 1):
            ps += side_lock(s, 330, x_out=290, width=40, over_ear=over)
    elif "straight" in extra:
        for s in (-1, 1):
            ps += side_lock(s, 300, x_out=300, width=44, over_ear=True)
    elif "braid" in extra:
        for s in (-1, 1):
            ps += side_lock(s, 360, x_out=300, width=30, over_ear=True, braid=True)
    elif "braids" in extra:
        for s in (-1, 1):
            ps += side_lock(s, 260, x_out=330, width=28, braid=True)
    elif "fishtail" in extra:
        ps += side_lock(1, 240, x_out=290, width=40, over_ear=True, braid=True)
        ps += side_lock(-1, 560, x_out=310, width=26, over_ear=True)
    elif "curls" in extra:
        for s in (-1, 1):
            ps += side_lock(s, 430, x_out=306, width=26, curl=True)
    elif "ear" in extra:
        for s in (-1, 1):
            ps += side_lock(s, 420, x_out=300, width=36, over_ear=True)
    elif "bob" in extra:
        ps += side_lock(-1, 470, x_out=300, width=40)
        ps += side_lock(1, 540, x_out=310, width=30)
    elif "waves" in extra:
        for s in (-1, 1):
            ps += side_lock(s, 440, x_out=300, width=32, curl=True)
    elif "bows" in extra:
        for s in (-1, 1):
            ps += side_lock(s, 400, x_out=310, width=28)
    elif "catbuns" in extra:
        ps += [blob(482 + s * 130, 900, 60, 55, 0.0) for s in (-1, 1)]
    else:
        for s in (-1, 1):
            ps += side_lock(s, 600, x_out=318, width=22)
    return ps


def own_back(k):
    cap = cap_back()
    if k == 0:   # long waves with a side parting
        return [cap, curtain(256, 708, 80, wave=18, flare=14, scallop=7, n_strands=9, seed=0.6)]
    if k == 1:   # twin curly tails
        ps = [cap]
        for s in (-1, 1):
            ps.append(blob(482 + s * 200, 880, 40, 36))
            ps += curls_column(482 + s * 196, 800, 280, 48)
        return ps
    if k == 2:   # long straight with a side braid
        return [cap, curtain(266, 698, 40, n_strands=9),
                tube([(640, 760), (690, 600), (700, 420), (680, 240), (660, 90)], [36, 38, 36, 30, 14], rings=1)]
    ps = [cap, curtain(254, 710, 250, wave=22, flare=10, n_strands=8, seed=2.0)]   # big curls, half up
    for x in (268, 344, 420, 544, 620, 696):
        ps += curls_column(x, 520, 220, 44)
    half_up = blob(482, 930, 80, 50, 0.05)
    half_up.merge = True   # the gathered hair rises out of the crown, no ring drawn across it
    ps.append(half_up)
    return ps


def own_front(k):
    if k == 0:
        ps = [front_cap(part=-70), bangs("side")]
        ps += side_lock(-1, 470, x_out=300, width=36)
        ps += side_lock(1, 520, x_out=306, width=28)
        return ps
    if k == 1:
        return [front_cap(), bangs("curled")] + side_lock(-1, 560, 318, 20) + side_lock(1, 560, 318, 20)
    if k == 2:
        ps = [front_cap(part=50), bangs("swoop")]
        ps += side_lock(-1, 380, x_out=306, width=30)
        ps += side_lock(1, 380, x_out=306, width=30)
        return ps
    ps = [front_cap(), bangs("curtain")]
    for s in (-1, 1):
        ps += side_lock(s, 430, x_out=300, width=30, curl=True)
    return ps


# ------------------------------------------------------------------ rendering

def _safe_clip(ctx):
    ctx.new_path()
    ctx.rectangle(SAFE[0], -10, SAFE[1] - SAFE[0], SAFE[2] + 10)
    ctx.clip()


def _union(ctx, pieces):
    ctx.new_path()
    for p in pieces:
        p.path(ctx)


def render_clip(pieces, fr):
    """Grey-scale shaded silhouette: white on the lit side, mid grey in the shadows."""
    ctx = fr.ctx
    ctx.save()
    _safe_clip(ctx)
    for p in pieces:
        ctx.new_path()
        p.path(ctx)
        g = cairo.RadialGradient(400, 940, 40, 470, 700, 700)
        v = 1.0 - p.shade
        g.add_color_stop_rgb(0, v, v, v)
        g.add_color_stop_rgb(0.55, 0.86 * v, 0.86 * v, 0.86 * v)
        g.add_color_stop_rgb(1, 0.62 * v, 0.62 * v, 0.62 * v)
        ctx.set_source(g)
        ctx.fill()
        # strand shading inside the piece
        ctx.save()
        ctx.new_path()
        p.path(ctx)
        ctx.clip()
        for s in p.strands:
            line(ctx, lambda c, s=s: smooth_open(c, s), (0.55, 0.55, 0.55), 9, 0.22)
        ctx.restore()
    ctx.restore()
    return fr.cv


def render_lines(pieces, fr, ink=rgb(58, 28, 36), width=3.2):
    """Line art: the outer contour of every piece, strand lines and a soft white shine."""
    ctx = fr.ctx
    ctx.save()
    ctx.new_path()
    ctx.rectangle(SAFE[0] - 3, -10, SAFE[1] - SAFE[0] + 6, SAFE[2] + 13)
    ctx.clip()
    # contours: each piece outlined where it is not covered by a later piece
    for i, p in enumerate(pieces):
        if p.merge and i > 0:
            # the contour only outside the pieces before it
            ctx.push_group()
            line(ctx, p.path, ink, fr.px(width) * 2, 0.9)
            ctx.set_operator(cairo.OPERATOR_DEST_OUT)
            for q in pieces[:i]:
                ctx.new_path()
                q.path(ctx)
                ctx.set_source_rgba(0, 0, 0, 1)
                ctx.fill()
            ctx.pop_group_to_source()
            ctx.paint()
        elif p.contour_below is not None:
            ctx.save()
            ctx.new_path()
            ctx.rectangle(-100, -2000, 2000, p.contour_below + 2000)
            ctx.clip()
            line(ctx, p.path, ink, fr.px(width) * 2, 0.9)
            ctx.restore()
        else:
            line(ctx, p.path, ink, fr.px(width) * 2, 0.9)
        ctx.save()
        ctx.set_operator(cairo.OPERATOR_CLEAR)
        ctx.new_path()
        p.path(ctx)
        ctx.fill()
        ctx.restore()
    # the last contour again, cleared only inside it
    for p in pieces:
        ctx.save()
        ctx.new_path()
        p.path(ctx)
        ctx.clip()
        for s in p.strands:
            line(ctx, lambda c, s=s: smooth_open(c, s), ink, fr.px(2.0), 0.45)
        ctx.restore()
    # the light streaks of the locks and coils, each inside its own piece
    for p in pieces:
        if not p.shine:
            continue
        ctx.save()
        ctx.new_path()
        p.path(ctx)
        ctx.clip()
        for sh in p.shine:
            ctx.set_line_cap(cairo.LINE_CAP_ROUND)
            line(ctx, lambda c, sh=sh: smooth_open(c, sh), (1, 1, 1), fr.px(5.0), 0.45)
            line(ctx, lambda c, sh=sh: smooth_open(c, sh), (1, 1, 1), fr.px(2.0), 0.55)
        ctx.restore()
    # shine: a soft white band across the crown
    ctx.save()
    _union(ctx, pieces)
    ctx.clip()
    for dx in (-70, 0, 70):
        line(ctx, lambda c, dx=dx: c.arc(482 + dx * 0.2, 760, 160 + dx * 0.1, math.pi * 0.62, math.pi * 0.8),
             (1, 1, 1), 14, 0.35)
    ctx.restore()
    # outer contour pass: keeps a crisp edge round the whole silhouette
    ctx.restore()
    return fr.cv


def back_frame():
    return Frame(W, HGT, 1.0, BACK_TR[0] - W, BACK_TR[1])


def front_frame():
    return Frame(W, HGT, 1.0, FRONT_TR[0] - W, FRONT_TR[1])
