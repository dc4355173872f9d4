"""Drawing of the particle pictures and the name ribbons of these screens."""
import math

import cairo

from . import style
from .style import P, Canvas, circle, ellipse, heart, star, sparkle, polygon, rrect, fill, stroke, darker, lighter, \
    radial, vgrad, linear
from . import art2_common as A
from .art2_common import rgb

SCRIPT_FONT = "DejaVu Serif"


def script_text(cv, s, cx, cy, size, fill_col, outline_col, max_w=None, outline_w=5.0):
    """A slanted serif line (the name plates' 'script'), or the CJK face for Chinese."""
    ctx = cv.ctx
    cjk = style.is_cjk(s)

    def setfont(c, sz):
        if cjk:
            c.select_font_face(style.CJK_FONT, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_NORMAL)
        else:
            c.select_font_face(SCRIPT_FONT, cairo.FONT_SLANT_ITALIC, cairo.FONT_WEIGHT_BOLD)
        c.set_font_size(sz)
    setfont(ctx, size)
    e = ctx.text_extents(s)
    if max_w and e.width + outline_w > max_w:
        size *= max_w / (e.width + outline_w)
        setfont(ctx, size)
        e = ctx.text_extents(s)
    x = cx - e.x_bearing - e.width / 2
    y = cy - e.y_bearing - e.height / 2

    def path(c):
        setfont(c, size)
        c.move_to(x, y)
        c.text_path(s)
    cv.shadow(path, dy=2, blur=2, alpha=0.35)
    stroke(ctx, path, outline_col, outline_w)
    ctx.new_path(); path(ctx)
    ctx.set_source_rgb(*fill_col)
    if cjk:
        ctx.fill_preserve(); ctx.set_line_width(max(1.0, size * 0.05)); ctx.stroke()
    else:
        ctx.fill()
    return e


def ribbon(cv, x, y, w, h, color, tail=24):
    """A banner ribbon with folded swallow-tail ends; (x, y, w, h) is the whole box."""
    ctx = cv.ctx
    band_h = h * 0.66
    by = y + (h - band_h) / 2 - h * 0.06
    dark = darker(color, 0.3)
    for sg in (-1, 1):
        ex = x if sg < 0 else x + w
        ix = ex - sg * tail * 1.6
        pts = [(ix, by + h * 0.16), (ex, by + h * 0.16), (ex - sg * tail * 0.55, by + band_h * 0.5 + h * 0.16),
               (ex, by + band_h + h * 0.16), (ix, by + band_h + h * 0.16)]
        A.outline_fill(cv, lambda c, pts=pts: polygon(c, pts, 2), darker(color, 0.12), ow=2.5, outline=darker(color, 0.45))
        fill(ctx, lambda c, sg=sg, ix=ix: polygon(c, [(ix, by + band_h), (ix + sg * tail * 0.9, by + band_h), (ix, by + band_h + h * 0.16)]), dark)

    def band(c):
        c.new_sub_path()
        c.move_to(x + tail, by)
        c.curve_to(x + w * 0.35, by - h * 0.05, x + w * 0.65, by - h * 0.05, x + w - tail, by)
        c.line_to(x + w - tail, by + band_h)
        c.curve_to(x + w * 0.65, by + band_h - h * 0.05, x + w * 0.35, by + band_h - h * 0.05, x + tail, by + band_h)
        c.close_path()
    style.shape(cv, band, color, outline_w=2.5, outline=darker(color, 0.45), shadow=False)
    style.gloss_band(ctx, band, by, by + band_h * 0.5, 0.35)
    return (x + tail, by, w - 2 * tail, band_h)


# ------------------------------------------------------------------ particle textures

def pt_spark():
    cv = Canvas(32, 32)
    ctx = cv.ctx
    ctx.set_source(radial(16, 16, 10, [(0, (1, 1, 1, 0.9)), (1, (1, 1, 1, 0))]))
    ctx.paint()
    ctx.push_group()
    fill(ctx, lambda c: sparkle(c, 16, 16, 15, 0.18), P["white"])
    ctx.pop_group_to_source()
    ctx.paint_with_alpha(0.95)
    return cv


def pt_glow():
    cv = Canvas(32, 32)
    ctx = cv.ctx
    ctx.set_source(radial(16, 16, 16, [(0, (1, 1, 1, 1)), (0.25, (1, 1, 1, 0.78)), (0.55, (1, 1, 1, 0.3)),
                                       (0.8, (1, 1, 1, 0.07)), (1, (1, 1, 1, 0))]))
    ctx.paint()
    return cv


def pt_heart():
    cv = Canvas(32, 32)
    fill(cv.ctx, lambda c: heart(c, 16, 16.5, 29), P["white"])
    return cv


def pt_star():
    cv = Canvas(32, 32)
    fill(cv.ctx, lambda c: star(c, 16, 17, 15.5, 7, round_=1.2), P["white"])
    return cv


def pt_petal():
    cv = Canvas(32, 32)
    ctx = cv.ctx

    def p(c):
        c.new_sub_path()
        c.move_to(16, 30)
        c.curve_to(2, 22, 2, 6, 10, 3)
        c.curve_to(13, 2, 15, 5, 16, 7)
        c.curve_to(17, 5, 19, 2, 22, 3)
        c.curve_to(30, 6, 30, 22, 16, 30)
        c.close_path()
    ctx.new_path(); p(ctx)
    ctx.set_source(linear(16, 2, 16, 30, [(0, rgb(255, 190, 210)), (0.7, rgb(245, 120, 160)), (1, rgb(200, 60, 100))]))
    ctx.fill()
    fill(ctx, lambda c: ellipse(c, 11, 11, 2.5, 4.5), P["white"], 0.45)
    return cv


def pt_snow():
    cv = Canvas(32, 32)
    stroke(cv.ctx, lambda c: A.snowflake_path(c, 16, 16, 14), P["white"], 2.4)
    fill(cv.ctx, lambda c: circle(c, 16, 16, 2.5), P["white"])
    return cv


def pt_bubble():
    cv = Canvas(32, 32)
    ctx = cv.ctx
    # one group painted at 200: the ring and its highlight at 200, the clear middle at 30
    ctx.push_group()
    fill(ctx, lambda c: circle(c, 16, 16, 13.5), P["white"], 30 / 200.0)
    stroke(ctx, lambda c: circle(c, 16, 16, 13.5), P["white"], 2.2)
    stroke(ctx, lambda c: c.arc(16, 16, 9.5, math.radians(200), math.radians(260)), P["white"], 2.5)
    ctx.pop_group_to_source()
    ctx.paint_with_alpha(200 / 255.0)
    return cv


def pt_coin():
    cv = Canvas(40, 40)
    coin(cv, 20, 20, 18)
    return cv


def coin(cv, cx, cy, r, crown=True):
    ctx = cv.ctx
    gold = A.METALS["gold"]
    ctx.new_path(); circle(ctx, cx, cy, r)
    ctx.set_source(radial(cx - r * 0.3, cy - r * 0.35, r * 1.5, [(0, rgb(255, 245, 180)), (0.5, gold), (1, darker(gold, 0.3))]))
    ctx.fill_preserve()
    ctx.set_source_rgb(*darker(gold, 0.45)); ctx.set_line_width(max(1.5, r * 0.09)); ctx.stroke()
    stroke(ctx, lambda c: circle(c, cx, cy, r * 0.76), darker(gold, 0.25), max(1.0, r * 0.06))
    if crown:
        style.gold_tiara(cv, cx, cy + r * 0.05, r * 0.95, r * 0.7, gems=(rgb(255, 90, 120),) * 3, outline_w=max(1, r * 0.05))
    fill(ctx, lambda c: ellipse(c, cx - r * 0.42, cy - r * 0.45, r * 0.18, r * 0.1), P["white"], 0.8)


def pt_confetti():
    cv = Canvas(16, 24)
    fill(cv.ctx, lambda c: rrect(c, 1, 1, 14, 22, 1.5), P["white"])
    return cv


TEXTURES = [("pt_spark.png", pt_spark), ("pt_glow.png", pt_glow), ("pt_heart.png", pt_heart), ("pt_star.png", pt_star),
            ("pt_petal.png", pt_petal), ("pt_snow.png", pt_snow), ("pt_bubble.png", pt_bubble), ("pt_coin.png", pt_coin),
            ("pt_confetti.png", pt_confetti)]
