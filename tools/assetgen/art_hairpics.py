"""Hair pictures: clips and line art in the hair boxes, coloured drag thumbnails."""
import math

import cairo

from . import art_hair as HR
from . import art_figure as FG
from .art_base import Frame, paint, line, body, rgb, darker, harden_surface
from .style import Canvas, ellipse, circle, P

HONEY = rgb(226, 170, 90)
# Thumbnail colours: each style is shown in its own shade, so the list reads as
# different hairdos at a glance (in play the style takes the princess's colour).
THUMB_COLOURS = [HONEY, rgb(150, 80, 40), rgb(240, 90, 150), rgb(150, 110, 220), rgb(200, 70, 30),
                 rgb(235, 225, 200), rgb(60, 45, 70), rgb(90, 170, 200), rgb(250, 140, 60), rgb(190, 60, 110),
                 rgb(120, 70, 160), rgb(230, 190, 120)]


def thumb_colour(n):
    return THUMB_COLOURS[n % len(THUMB_COLOURS)]


def clip_picture(pieces, front):
    fr = HR.front_frame() if front else HR.back_frame()
    return harden_surface(HR.render_clip(pieces, fr), lo=6)


def gg_picture(pieces, front):
    fr = HR.front_frame() if front else HR.back_frame()
    return HR.render_lines(pieces, fr)


def thumb_frame(w=140, h=180):
    s = w / 640.0
    return Frame(w, h, s, 162, 300 + h / s)


def coloured(pieces, colour, w=140, h=180):
    fr = thumb_frame(w, h)
    ctx = fr.ctx
    for p in pieces:
        body(ctx, p.path, colour, 0, up=True)
    lines = HR.render_lines(pieces, thumb_frame(w, h), ink=darker(colour, 0.55), width=1.4)
    # The line layer is already in pixels: paste it without the frame's map.
    fr.ctx.identity_matrix()
    fr.cv.paste(lines, 0, 0)
    return fr.cv


def head_layer(w=140, h=180, skin=rgb(250, 222, 204)):
    fr = thumb_frame(w, h)
    ctx = fr.ctx
    ol = darker(skin, 0.3)
    parts = [lambda c: c.rectangle(440, 300, 84, 180),
             lambda c: ellipse(c, 482, 300, 250, 70),
             FG.face_path]
    for p in parts:
        line(ctx, p, ol, fr.px(2.4))
    for p in parts:
        paint(ctx, p, skin)
    for ex, ey in FG.EYES:
        paint(ctx, lambda c, ex=ex, ey=ey: ellipse(c, ex, ey, 30, 30), rgb(90, 60, 50))
        paint(ctx, lambda c, ex=ex, ey=ey: circle(c, ex - 8, ey + 8, 9), (1, 1, 1))
    line(ctx, lambda c: c.arc_negative(482, 540, 40, -0.4, -math.pi + 0.4), rgb(200, 90, 110), fr.px(2.0))
    return fr.cv


def thumbnail(back, front, colour=HONEY):
    cv = Canvas(140, 180)
    if back:
        cv.paste(coloured(back, colour), 0, 0)
    cv.paste(head_layer(), 0, 0)
    if front:
        cv.paste(coloured(front, colour), 0, 0)
    return cv


def own_symbol():
    """Index 0 of the style lists: a head with her own hair and a looping arrow."""
    cv = thumbnail(HR.own_back(0), HR.own_front(0), rgb(200, 130, 90))
    ctx = cv.ctx
    cx, cy, r = 112, 38, 20
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    for w, col in ((9, (1, 1, 1)), (5, P["magenta"])):
        ctx.new_path()
        ctx.arc(cx, cy, r, 0.6, 2 * math.pi - 0.3)
        ctx.set_source_rgb(*col)
        ctx.set_line_width(w)
        ctx.stroke()
    ax, ay = cx + r * math.cos(0.6), cy + r * math.sin(0.6)
    ctx.new_path()
    ctx.move_to(ax + 9, ay - 4)
    ctx.line_to(ax - 3, ay + 10)
    ctx.line_to(ax - 8, ay - 6)
    ctx.close_path()
    ctx.set_source_rgb(*P["magenta"])
    ctx.fill_preserve()
    ctx.set_source_rgb(1, 1, 1)
    ctx.set_line_width(1.5)
    ctx.stroke()
    return cv


