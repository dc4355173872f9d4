"""The home screen: evening garden, title wordmark (and its Chinese twin), the play
button, the three hidden corner buttons, and the two particle systems' textures
(their plists are authored in assets/particles/)."""
import math
import random

import cairo

from .. import style as S
from ._frame_ui import round_button

P = S.P
W, H = 768, 1152

INPUTS = ["particles/home_logo.plist", "particles/BtnTip.plist"]

LILAC_SKY = S.hexrgb("#D9C2F0")


# ---------------------------------------------------------------- background

def cloud(ctx, cx, cy, s, a):
    def path(c):
        for dx, dy, r in ((-0.9, 0.15, 0.5), (-0.35, -0.2, 0.65), (0.3, -0.1, 0.6), (0.85, 0.15, 0.45),
                          (0.0, 0.25, 0.55)):
            S.circle(c, cx + dx * s, cy + dy * s, r * s)
    S.fill(ctx, path, P["white"], a)


def tower(cv, cx, base, top, w, roof_h):
    ctx = cv.ctx
    body = lambda c: S.rrect(c, cx - w / 2, top + roof_h * 0.6, w, base - top - roof_h * 0.6, 4)
    S.shape(cv, body, S.mix(P["white"], P["rose"], 0.12), outline=S.mix(P["rose"], P["plum"], 0.25),
            outline_w=2.5, shadow=False)
    # Window with a rounded top.
    wy = top + roof_h + (base - top - roof_h) * 0.25
    S.fill(ctx, lambda c: S.rrect(c, cx - w * 0.14, wy, w * 0.28, w * 0.42, w * 0.14), S.mix(P["lilac"], P["plum"], 0.2))
    S.fill(ctx, lambda c: S.rrect(c, cx - w * 0.1, wy + 3, w * 0.08, w * 0.2, w * 0.04), P["gold"], 0.6)
    # Pointed lilac roof with a small flag.
    roof = lambda c: S.polygon(c, [(cx - w / 2 - 8, top + roof_h * 0.65), (cx, top), (cx + w / 2 + 8, top + roof_h * 0.65)], 4)
    S.shape(cv, roof, P["lilac"], outline=P["lilac_dark"], outline_w=2.5, shadow=False)
    S.stroke(ctx, lambda c: (c.move_to(cx, top + 2), c.line_to(cx, top - 22)), P["plum"], 2)
    S.fill(ctx, lambda c: S.polygon(c, [(cx, top - 22), (cx + 16, top - 17), (cx, top - 12)]), P["rose"])


def castle(cv):
    ctx = cv.ctx
    base = 640
    # Walls between the towers.
    wall = lambda c: S.rrect(c, 214, 520, 340, base - 520 + 10, 6)
    S.shape(cv, wall, S.mix(P["white"], P["rose"], 0.18), outline=S.mix(P["rose"], P["plum"], 0.25), outline_w=2.5,
            shadow=False)
    for k in range(9):
        x = 222 + k * 38
        S.fill(ctx, lambda c, x=x: S.rrect(c, x, 506, 22, 18, 3), S.mix(P["white"], P["rose"], 0.18))
        S.stroke(ctx, lambda c, x=x: S.rrect(c, x, 506, 22, 18, 3), S.mix(P["rose"], P["plum"], 0.25), 2)
    # Gate with a heart over it.
    gate = lambda c: (c.new_sub_path(), c.move_to(356, base), c.line_to(356, 590), c.arc(384, 590, 28, math.pi, 0),
                      c.line_to(412, base), c.close_path())
    S.fill(ctx, gate, S.mix(P["magenta"], P["plum"], 0.3))
    S.fill(ctx, lambda c: S.heart(c, 384, 548, 24), P["rose"])
    tower(cv, 230, base, 430, 62, 80)
    tower(cv, 538, base, 430, 62, 80)
    tower(cv, 318, base - 110, 410, 52, 70)
    tower(cv, 450, base - 110, 410, 52, 70)
    tower(cv, 384, base - 120, 392, 70, 90)


def flower(ctx, x, y, r, col):
    for k in range(5):
        a = k * 2 * math.pi / 5
        S.fill(ctx, lambda c, a=a: S.circle(c, x + math.cos(a) * r, y + math.sin(a) * r, r * 0.7), col)
    S.fill(ctx, lambda c: S.circle(c, x, y, r * 0.55), P["gold"])


def flower_pot(cv, cx, base):
    """A rounded stone urn with a rose bush, standing on the terrace."""
    ctx = cv.ctx
    S.shape(cv, lambda c: S.polygon(c, [(cx - 34, base - 56), (cx + 34, base - 56), (cx + 22, base), (cx - 22, base)], 8),
            P["cream"], outline=S.darker(P["peach"], 0.25), outline_w=2.0)
    S.shape(cv, lambda c: S.ellipse(c, cx, base - 92, 46, 40), S.mix(P["mint"], P["mint_dark"], 0.45),
            outline=P["mint_dark"], outline_w=2.0, shadow=False)
    rnd = random.Random(int(cx))
    for _ in range(9):
        flower(ctx, cx + rnd.uniform(-32, 32), base - 92 + rnd.uniform(-28, 24), rnd.uniform(5, 7),
               rnd.choice([P["rose"], P["magenta"], P["white"]]))


def background():
    cv = S.Canvas(W, H)
    ctx = cv.ctx
    horizon = 640
    ctx.set_source(S.vgrad(0, horizon, [(0, LILAC_SKY), (0.7, S.mix(LILAC_SKY, P["peach"], 0.6)), (1, P["peach"])]))
    ctx.rectangle(0, 0, W, horizon + 2)
    ctx.fill()
    # A low sun glow behind the castle; faint clouds kept away from the title's area.
    S.soft_glow(ctx, 384, 560, 420, 200, (1.0, 0.95, 0.85), 0.6)
    cloud(ctx, 90, 150, 40, 0.45)
    cloud(ctx, 690, 110, 46, 0.4)
    cloud(ctx, 110, 440, 34, 0.5)
    cloud(ctx, 660, 470, 38, 0.45)
    S.stars_field(cv, random.Random(3201), 14, 20, 110, rmax=1.6, alpha=(0.4, 0.7))
    # Far hills, then the castle, then the lawn.
    hills = lambda c: (c.new_sub_path(), c.move_to(0, 600), c.curve_to(200, 560, 300, 610, 420, 590),
                       c.curve_to(560, 570, 650, 600, W, 580), c.line_to(W, 700), c.line_to(0, 700), c.close_path())
    S.fill(ctx, hills, S.mix(P["mint"], LILAC_SKY, 0.45))
    castle(cv)
    lawn_top = 630
    ctx.set_source(S.vgrad(lawn_top, 900, [(0, S.mix(P["mint"], P["white"], 0.1)), (1, S.mix(P["mint"], P["mint_dark"], 0.25))]))
    ctx.new_path()
    ctx.move_to(0, lawn_top + 20)
    ctx.curve_to(250, lawn_top - 10, 520, lawn_top - 10, W, lawn_top + 20)
    ctx.line_to(W, H)
    ctx.line_to(0, H)
    ctx.close_path()
    ctx.fill()
    # Path to the gate.
    S.fill(ctx, lambda c: S.polygon(c, [(368, 642), (400, 642), (470, 900), (298, 900)]), S.mix(P["cream"], P["peach"], 0.5), 0.9)
    # Rounded hedges on both sides, leaving the middle (the play button) calm.
    for cx, cy, rx in ((40, 700, 90), (150, 690, 70), (620, 690, 70), (728, 700, 90),
                       (20, 840, 80), (748, 840, 80)):
        hedge = lambda c, cx=cx, cy=cy, rx=rx: S.ellipse(c, cx, cy, rx, rx * 0.62)
        S.shape(cv, hedge, S.mix(P["mint"], P["mint_dark"], 0.45), outline=P["mint_dark"], outline_w=2.5)
        S.gloss_band(ctx, hedge, cy - rx * 0.6, cy, 0.25)
    # Small flowers in the lawn at both sides, none in the middle where the play button pulses.
    fl = random.Random(3203)
    for _ in range(40):
        x = fl.choice([fl.uniform(0, 210), fl.uniform(558, W)])
        flower(ctx, x, fl.uniform(660, 880), fl.uniform(3.5, 6), fl.choice([P["rose"], P["white"], P["lilac"]]))
    # Pale stone terrace across the bottom: the black health tip sits on it.
    top = 880
    ctx.set_source(S.vgrad(top, H, [(0, S.mix(P["cream"], P["peach"], 0.3)), (1, S.mix(P["cream"], P["grey"], 0.25))]))
    ctx.rectangle(0, top, W, H - top)
    ctx.fill()
    ctx.set_source_rgba(*S.darker(P["peach"], 0.15), 0.5)
    ctx.rectangle(0, top, W, 4)
    ctx.fill()
    ctx.set_line_width(1.2)
    for row, y in enumerate(range(top + 44, H, 44)):
        ctx.set_source_rgba(*S.darker(P["peach"], 0.1), 0.35)
        ctx.move_to(0, y)
        ctx.line_to(W, y)
        ctx.stroke()
        for x in range(-40 + (row % 2) * 48, W, 96):
            ctx.move_to(x, y - 44)
            ctx.line_to(x, y)
            ctx.stroke()
    # Balustrade posts along the terrace edge.
    for x in range(24, W, 72):
        S.shape(cv, lambda c, x=x: S.rrect(c, x - 9, top - 34, 18, 36, 6), P["cream"], outline=S.darker(P["peach"], 0.2),
                outline_w=1.5, shadow=False)
    S.shape(cv, lambda c: S.rrect(c, -10, top - 44, W + 20, 14, 6), P["cream"], outline=S.darker(P["peach"], 0.2),
            outline_w=1.5, shadow=False)
    # Two urns at the terrace's ends, outside the band of the health tip (x 134 .. 634).
    flower_pot(cv, 62, 1010)
    flower_pot(cv, W - 62, 1010)
    return cv


# ---------------------------------------------------------------- title

def _title_path(lines, box_w):
    """lines: [(text, size, centre y)] -> function building all letters' path."""
    def path(c):
        for text, size, cy in lines:
            S._font(c, text)
            c.set_font_size(size)
            e = c.text_extents(text)
            c.move_to(box_w / 2 - e.x_bearing - e.width / 2, cy - e.y_bearing - e.height / 2)
            c.text_path(text)
    return path


def _fit(lines, max_w):
    """Shrinks each line's size so that its ink (with the outlines) fits max_w."""
    surf = cairo.ImageSurface(cairo.FORMAT_A8, 4, 4)
    c = cairo.Context(surf)
    out = []
    for text, size, cy in lines:
        S._font(c, text)
        c.set_font_size(size)
        e = c.text_extents(text)
        if e.width > max_w:
            size *= max_w / e.width
        out.append((text, size, cy))
    return out


def title(lines, tiara_at):
    w, h = 480, 280
    cv = S.Canvas(w, h)
    ctx = cv.ctx
    lines = _fit(lines, w - 36)
    path = _title_path(lines, w)
    cjk = S.is_cjk(lines[0][0])
    S.stroke(ctx, path, P["plum"], 18.0)
    S.stroke(ctx, path, P["white"], 12.0)
    ctx.new_path()
    path(ctx)
    ctx.set_source(S.vgrad(20, h - 20, [(0, P["magenta"]), (0.5, S.mix(P["magenta"], P["rose"], 0.55)),
                                         (1, P["rose"])]))
    ctx.fill_preserve()
    ctx.set_line_width(3.0 if cjk else 2.4)  # embolden
    ctx.stroke()
    # Shine along the top of every letter.
    ctx.save()
    ctx.new_path()
    path(ctx)
    ctx.clip()
    for text, size, cy in lines:
        ctx.set_source(S.vgrad(cy - size * 0.45, cy, [(0, (1, 1, 1, 0.45)), (1, (1, 1, 1, 0))]))
        ctx.rectangle(0, cy - size * 0.6, w, size * 0.6)
        ctx.fill()
    ctx.restore()
    tx, ty, tw, th = tiara_at
    S.gold_tiara(cv, tx, ty, tw, th)
    return cv


def play_button():
    w, h = 260, 120
    cv = S.Canvas(w, h)
    ctx = cv.ctx
    x, y, bw, bh = 3, 2, w - 6, h - 8
    outer = lambda c: S.rrect(c, x, y, bw, bh, bh / 2)
    cv.shadow(outer, dy=3, blur=3, alpha=0.32)
    S.fill(ctx, outer, P["white"])
    rim = 6
    inner = lambda c: S.rrect(c, x + rim, y + rim, bw - 2 * rim, bh - 2 * rim, (bh - 2 * rim) / 2)
    ctx.new_path()
    inner(ctx)
    ctx.set_source(S.vgrad(y + rim, y + bh - rim, [(0, P["magenta"]), (1, P["rose"])]))
    ctx.fill()
    S.gloss_band(ctx, inner, y + rim, y + rim + (bh - 2 * rim) / 3, 0.55)
    S.stroke(ctx, outer, S.darker(P["magenta"], 0.3), 1.5)
    # The big white rounded "play" triangle, with a soft plum shadow.
    cx, cy, s = w / 2 + 6, y + bh / 2, 62
    pts = [(cx - s * 0.4, cy - s * 0.5), (cx + s * 0.5, cy), (cx - s * 0.4, cy + s * 0.5)]
    cv.shadow(lambda c: S.polygon(c, pts, 9), dy=2, blur=2, alpha=0.35, color=S.darker(P["magenta"], 0.4))
    S.fill(ctx, lambda c: S.polygon(c, pts, 9), P["white"])
    return cv


def parents_tab(word):
    w, h = 150, 60
    cv = S.Canvas(w, h)
    ctx = cv.ctx
    body = lambda c: S.rrect(c, 2, 2, w - 4, h - 7, 18)
    cv.shadow(body, dy=2.5, blur=2.5, alpha=0.28)
    S.fill(ctx, body, P["cream"])
    S.gloss_band(ctx, body, 2, 22, 0.6)
    S.stroke(ctx, body, P["magenta"], 4.0)
    S.glyph(cv, "padlock", 30, 28, 34, color=P["magenta"])
    S.text(cv, word, 92, 28, 26, fill_=P["magenta"], max_w=88, max_h=24)
    return cv


def star_texture():
    cv = S.Canvas(32, 32)
    S.soft_glow(cv.ctx, 16, 16, 15, 15, P["white"], 0.55)
    S.fill(cv.ctx, lambda c: S.sparkle(c, 16, 16, 15, thin=0.2), P["white"])
    return cv


def glow_texture():
    cv = S.Canvas(32, 32)
    cv.ctx.set_source(S.radial(16, 16, 15.5, [(0, (1, 1, 1, 1)), (0.2, (1, 1, 1, 0.95)), (0.5, (1, 1, 1, 0.4)),
                                              (1, (1, 1, 1, 0))]))
    cv.ctx.paint()
    return cv


def build(pack):
    pack.jpeg("image/hs_bg.jpg", background(), quality=92)
    pack.png("image/hs_title.png", title([("PRINCESS", 62, 64), ("PROM", 96, 146), ("MAKEOVER", 62, 228)],
                                         (124, 22, 70, 40)))
    pack.png("image/hs_title_cn.png", title([("公主舞会", 92, 86), ("大变身", 104, 200)], (82, 24, 76, 42)))
    pack.png("image/hs_play.png", play_button())
    pack.png("image/hs_contact.png", round_button(60, P["lilac"], "info", rim=4.0, glyph_scale=0.5))
    pack.png("image/hs_sound.png", round_button(60, P["rose"], "speaker", rim=4.0, glyph_scale=0.55))
    pack.png("image/hs_sound_off.png", round_button(60, P["rose"], "speaker_off", rim=4.0, glyph_scale=0.55,
                                                    accent=P["magenta"]))
    pack.png("image/hs_parents.png", parents_tab("Parents"))
    pack.png("image/hs_parents_cn.png", parents_tab("家长"))
    pack.authored("particles/home_logo.plist")
    pack.png("particles/home_logo.png", star_texture())
    pack.authored("particles/BtnTip.plist")
    pack.png("particles/BtnTip.png", glow_texture())
