"""The share menu: the photo frame, its buttons (normal and pressed) and the watermark badge."""
from .. import style as S
from ._frame_ui import pill, round_button

P = S.P


def frame():
    """Opaque rectangle, square corners, straight bands only: it is stretched unevenly
    and face care also uses it as an erasing stamp."""
    w, h = 680, 1032
    cv = S.Canvas(w, h, background=P["rose"])
    ctx = cv.ctx
    ctx.set_source(S.vgrad(0, h, [(0, S.lighter(P["rose"], 0.12)), (1, S.darker(P["rose"], 0.06))]))
    ctx.rectangle(0, 0, w, h)
    ctx.fill()
    ctx.set_line_join(0)  # mitred corners keep the gold line square
    ctx.set_source_rgb(*P["gold"])
    ctx.set_line_width(6)
    ctx.rectangle(13, 13, w - 26, h - 26)
    ctx.stroke()
    ctx.set_source_rgb(*P["cream"])
    ctx.rectangle(20, 20, w - 40, h - 40)
    ctx.fill()
    # Faint straight satin stripes on the cream panel (visible in the bottom band).
    for y in range(28, h - 20, 16):
        ctx.set_source_rgba(*P["rose"], 0.06)
        ctx.rectangle(20, y, w - 40, 6)
        ctx.fill()
    return cv


def badge(lines):
    w, h = 200, 70
    cv = S.Canvas(w, h)
    ctx = cv.ctx
    body = lambda c: S.rrect(c, 1.5, 1.5, w - 3, h - 3, 16)
    S.fill(ctx, body, P["cream"], 220 / 255.0)
    S.stroke(ctx, body, P["rose"], 2.0)
    if len(lines) == 1:
        S.gold_tiara(cv, 25, 35, 30, 22)
        S.text(cv, lines[0], 118, 35, 26, fill_=P["magenta"], max_w=144, max_h=24)
        return cv
    S.gold_tiara(cv, 30, 35, 38, 26)
    S.text(cv, lines[0], 118, 22, 22, fill_=P["magenta"], max_w=140, max_h=20)
    S.text(cv, lines[1], 118, 48, 22, fill_=P["magenta"], max_w=140, max_h=20)
    return cv


BUTTONS = [
    ("sharem_share", P["magenta"], "share", "Share", "分享", None),
    ("sharem_email", P["lilac"], "envelope", "E-mail", "邮件", None),
    ("sharem_photos", P["gold_deep"], "picture", "Album", "相册", P["plum"]),
]


def build(pack):
    pack.png("image/sharem_bg.png", frame(), opaque=True)
    pack.png("image/sharem_close.png", round_button(64, P["magenta"], "cross", rim=5.0, glyph_scale=0.45))
    pack.png("image/sharem_logo_vip.png", badge(["Princess Prom", "Makeover"]))
    pack.png("image/sharem_logo_vip_cn.png", badge(["公主舞会大变身"]))
    for name, color, glyph, en, cn, tc in BUTTONS:
        for pressed in (False, True):
            sel = "_sel" if pressed else ""
            pack.png("image/%s%s.png" % (name, sel), pill(180, 60, color, en, glyph, tc, pressed=pressed))
            pack.png("image/%s%s_cn.png" % (name, sel), pill(180, 60, color, cn, glyph, tc, pressed=pressed))
