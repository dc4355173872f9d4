"""The information dialog behind the home screen's (hidden) information button."""
from .. import style as S
from ._frame_ui import pill, round_button

P = S.P
W, H = 368, 256
HEADER = 50  # the magenta band: y 206 .. 256 measured from the bottom


def background(title):
    cv = S.Canvas(W, H)
    ctx = cv.ctx
    border = 6.0
    body = lambda c: S.rrect(c, border / 2, border / 2, W - border, H - border, 24)
    S.fill(ctx, body, P["cream"])
    ctx.save()
    ctx.new_path()
    body(ctx)
    ctx.clip()
    ctx.set_source(S.toplit(0, HEADER + border, P["magenta"], 0.25))
    ctx.rectangle(0, 0, W, HEADER + border / 2)
    ctx.fill()
    ctx.set_source_rgba(1, 1, 1, 0.18)
    ctx.rectangle(0, border, W, 12)
    ctx.fill()
    ctx.restore()
    S.stroke(ctx, body, P["rose"], border)
    # Title centred at x 170, kept left of the close button on the corner.
    S.text(cv, title, 170, border / 2 + HEADER / 2 + 1, 34, fill_=P["white"],
           outlines=[(4.0, P["plum"])], max_w=240, max_h=30)
    return cv


PILLS = [
    ("infod_likeUs", P["rose"], "heart", "Like Us", "点赞我们", None),
    ("infod_contactUs", P["lilac"], "envelope", "Contact Us", "联系我们", None),
    ("infod_rateUs", P["gold_deep"], "star", "Rate Us", "给我们评分", P["plum"]),
]


def build(pack):
    pack.png("image/infod_bg.png", background("Info"))
    pack.png("image/infod_bg_cn.png", background("信息"))
    pack.png("image/infod_close.png", round_button(52, P["magenta"], "cross", rim=4.0, glyph_scale=0.45))
    for name, color, glyph, en, cn, tc in PILLS:
        pack.png("image/%s.png" % name, pill(240, 48, color, en, glyph, tc))
        pack.png("image/%s_cn.png" % name, pill(240, 48, color, cn, glyph, tc))
