"""Tool pictures of the strips: bottles, jars, tubes, brushes and boxes in the house look.

Canvases are y down. finish() adds the gentle drop shadow every icon carries."""
import math


from .art_base import rgb, paint, line, body, gloss, darker, lighter, smooth_closed, drop_shadow, to_canvas, \
    silhouette_shadow
from .style import Canvas, P, rrect, circle, ellipse, heart

WHITE = (1, 1, 1)
GOLD = rgb(255, 205, 70)
CHROME = rgb(205, 212, 225)


def finish(cv, blur=1.8, dy=2, alpha=0.32):
    return to_canvas(drop_shadow(cv.image(), blur=blur, dy=dy, alpha=alpha))


def shadow_of(cv):
    return silhouette_shadow(cv.image(), grow=12, off=4)


def bottle(cv, x, y, w, h, col, neck_w=None, neck_h=None, cap_col=None, label=True, shape="round"):
    """A bottle standing in the box (x, y, w, h): body, neck and cap."""
    ctx = cv.ctx
    nw = neck_w or w * 0.36
    nh = neck_h or h * 0.22
    cx = x + w / 2
    top = y + nh
    if shape == "round":
        b = lambda c: smooth_closed(c, [(cx - nw / 2, top), (cx + nw / 2, top), (x + w - 2, top + h * 0.22), (x + w, y + h - 8),
                                        (x + w - 8, y + h), (x + 8, y + h), (x, y + h - 8), (x + 2, top + h * 0.22)], 0.35)
    else:
        b = lambda c: rrect(c, x, top + 4, w, h - nh - 4, w * 0.18)
    body(ctx, b, col, 2.4)
    gloss(ctx, b, top, top + (h - nh) * 0.5, 0.45)
    paint(ctx, lambda c: rrect(c, x + w * 0.16, top + h * 0.12, w * 0.1, h * 0.4, w * 0.05), (1, 1, 1, 0.55))
    if label:
        lb = lambda c: rrect(c, x + w * 0.2, y + h * 0.55, w * 0.6, h * 0.24, 5)
        paint(ctx, lb, (1, 1, 1, 0.85))
        paint(ctx, lambda c: heart(c, cx, y + h * 0.67, w * 0.22), darker(col, 0.15))
    cap = cap_col or lighter(col, 0.5)
    body(ctx, lambda c: rrect(c, cx - nw / 2 - 2, y, nw + 4, nh + 4, 5), cap, 2.0)
    return b


def jar(cv, x, y, w, h, col, content=None, lid=None):
    ctx = cv.ctx
    body(ctx, lambda c: rrect(c, x, y + h * 0.2, w, h * 0.8, w * 0.16), col, 2.4)
    gloss(ctx, lambda c: rrect(c, x, y + h * 0.2, w, h * 0.8, w * 0.16), y + h * 0.2, y + h * 0.6, 0.45)
    if content is not None:
        body(ctx, lambda c: ellipse(c, x + w / 2, y + h * 0.24, w * 0.46, h * 0.12), content, 2.0)
    if lid is not None:
        body(ctx, lambda c: rrect(c, x - 3, y + h * 0.14, w + 6, h * 0.18, 6), lid, 2.0)


def tube(cv, x, y, w, h, col, cap_col, cap_bottom=True):
    ctx = cv.ctx
    ch = h * 0.2
    if cap_bottom:
        b = lambda c: (c.new_sub_path(), c.move_to(x, y + 6), c.line_to(x + w, y + 6), c.line_to(x + w * 0.84, y + h - ch),
                       c.line_to(x + w * 0.16, y + h - ch), c.close_path())
        body(ctx, b, col, 2.4)
        body(ctx, lambda c: rrect(c, x - 2, y, w + 4, 10, 3), darker(col, 0.1), 2.0)
        for i in range(1, 5):
            line(ctx, lambda c, i=i: (c.move_to(x + 4, y + 3 + i * 0.01), c.line_to(x + w - 4, y + 3)), darker(col, 0.25), 1)
        body(ctx, lambda c: rrect(c, x + w * 0.2, y + h - ch - 2, w * 0.6, ch, 5), cap_col, 2.0)
        gloss(ctx, b, y, y + h * 0.4, 0.4)
    else:
        b = lambda c: (c.new_sub_path(), c.move_to(x + w * 0.16, y + ch), c.line_to(x + w * 0.84, y + ch), c.line_to(x + w, y + h - 6),
                       c.line_to(x, y + h - 6), c.close_path())
        body(ctx, b, col, 2.4)
        body(ctx, lambda c: rrect(c, x - 2, y + h - 10, w + 4, 10, 3), darker(col, 0.1), 2.0)
        body(ctx, lambda c: rrect(c, x + w * 0.2, y + 2, w * 0.6, ch, 5), cap_col, 2.0)
        gloss(ctx, b, y + ch, y + h * 0.6, 0.4)
    return b


def brush(cv, x0, y0, x1, y1, w, handle_col, bristle_col, tip_len=None, flat=False):
    """A brush from its tip (x0, y0) to the end of its handle (x1, y1)."""
    ctx = cv.ctx
    L = math.hypot(x1 - x0, y1 - y0)
    a = math.atan2(y1 - y0, x1 - x0)
    tl = tip_len or L * 0.22
    ctx.save()
    ctx.translate(x0, y0)
    ctx.rotate(a)
    # y across, x along (0 = tip)
    hw = w / 2
    body(ctx, lambda c: rrect(c, tl + tl * 0.35, -hw * 0.55, L - tl * 1.35, hw * 1.1, hw * 0.55), handle_col, 2.0)
    body(ctx, lambda c: rrect(c, tl - 2, -hw * 0.7, tl * 0.42, hw * 1.4, 3), GOLD, 1.6, outline=rgb(180, 130, 40))
    if flat:
        body(ctx, lambda c: rrect(c, 0, -hw, tl, hw * 2, 4), bristle_col, 1.8)
    else:
        body(ctx, lambda c: smooth_closed(c, [(0, 0), (tl * 0.4, -hw * 0.9), (tl, -hw * 0.7), (tl, hw * 0.7), (tl * 0.4, hw * 0.9)], 0.5),
             bristle_col, 1.8)
    ctx.restore()


def card_shape(cv, x, y, w, h, img, tint):
    """A small white card showing a shape picture tinted in one colour."""
    ctx = cv.ctx
    body(ctx, lambda c: rrect(c, x, y, w, h, 8), rgb(255, 252, 252), 2, outline=lighter(P["lilac_dark"], 0.2))
    import numpy as np
    from PIL import Image
    a = np.asarray(img.convert("RGBA"), dtype=np.float32)
    out = np.zeros_like(a)
    out[..., 0], out[..., 1], out[..., 2] = [v * 255 for v in tint]
    out[..., 3] = a[..., 3] * (a[..., 0] / 255.0)
    im = Image.fromarray(out.astype(np.uint8), "RGBA")
    bb = im.getbbox()
    if bb:
        im = im.crop(bb)
    s = min((w - 10) / float(im.size[0]), (h - 10) / float(im.size[1]))
    im = im.resize((max(1, int(im.size[0] * s)), max(1, int(im.size[1] * s))), Image.LANCZOS)
    cv.paste(im, int(x + (w - im.size[0]) / 2), int(y + (h - im.size[1]) / 2))


def next_button():
    cv = Canvas(100, 100)
    ctx = cv.ctx
    from . import style as S
    S.round_button(cv, 50, 48, 44, rgb(255, 110, 160), rim=5)
    line(ctx, lambda c: circle(c, 50, 48, 44), GOLD, 3)
    line(ctx, lambda c: (c.move_to(40, 28), c.line_to(62, 48), c.line_to(40, 68)), (1, 1, 1), 11)
    return cv
