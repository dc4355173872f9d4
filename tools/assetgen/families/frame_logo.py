"""The opening splash "ls_logo.jpg": night sky, stars, the tiara-on-heart emblem.

The bottom 260 px stay dark and plain: the white health notice is drawn there.
"""
import random

from .. import style as S

P = S.P
W, H = 768, 1152
NOTICE_BAND = 260  # from the bottom edge


def emblem(cv, cx, cy):
    ctx = cv.ctx
    S.soft_glow(ctx, cx, cy, 230, 200, S.lighter(P["rose"], 0.3), 0.35)
    # Rose heart with a white rim.
    heart_w = 290
    S.shape(cv, lambda c: S.heart(c, cx, cy + 30, heart_w + 16), P["white"], outline=S.lighter(P["rose"], 0.4),
            outline_w=2.0)
    S.shape(cv, lambda c: S.heart(c, cx, cy + 30, heart_w), P["rose"], outline=P["rose_dark"], outline_w=3.0,
            shadow=False)
    S.gloss_band(ctx, lambda c: S.heart(c, cx, cy + 30, heart_w), cy - 90, cy + 10, 0.45)
    # Gold tiara resting on the heart's top.
    S.gold_tiara(cv, cx, cy - 88, 220, 108)
    for (dx, dy, r) in ((-165, -150, 24), (168, -70, 19), (130, 140, 15)):
        S.fill(ctx, lambda c, dx=dx, dy=dy, r=r: S.sparkle(c, cx + dx, cy + dy, r), P["white"], 0.95)
        S.soft_glow(ctx, cx + dx, cy + dy, r * 1.6, r * 1.6, P["white"], 0.35)


def build(pack):
    cv = S.Canvas(W, H)
    ctx = cv.ctx
    ctx.set_source(S.vgrad(0, H, [(0, P["violet"]), (0.55, S.mix(P["violet"], P["night"], 0.6)),
                                  (1, P["night"])]))
    ctx.paint()
    S.stars_field(cv, random.Random(3101), 110, 20, H - NOTICE_BAND - 40, rmax=2.4)
    emblem(cv, W / 2, H - 680)
    pack.jpeg("image/ls_logo.jpg", cv, quality=92)
