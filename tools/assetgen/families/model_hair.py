"""Hair: each princess's own back and front hair and back styles 1-12
(line art and shaded clips), the drag thumbnails and the list icons."""
from .. import art_hair as HR
from ..art_base import icon
from ..art_hairpics import gg_picture, clip_picture, thumbnail, thumb_colour, own_symbol


def build(pack):
    for k in range(4):
        b, f = HR.own_back(k), HR.own_front(k)
        pack.png("image/hr_model_bak_gg_%d.png" % k, gg_picture(b, False))
        pack.png("image/hr_model_bak_clip_%d.png" % k, clip_picture(b, False))
        pack.png("image/hr_model_front_gg_%d.png" % k, gg_picture(f, True))
        pack.png("image/hr_model_front_clip_%d.png" % k, clip_picture(f, True))
    neutral_front = [HR.front_cap(), HR.bangs("pixie")]
    sym = own_symbol()
    pack.png("image/hr_bak_0.png", sym)
    pack.png("image/hr_front_0.png", sym)
    pack.png("image/icn_hr_bak_0.png", icon(sym, 80, pad=4))
    pack.png("image/icn_hr_front_0.png", icon(sym, 80, pad=4))
    for n in range(1, 13):
        b = HR.back_style(n)
        pack.png("image/hr_bak_gg_%d.png" % n, gg_picture(b, False))
        pack.png("image/hr_bak_clip_%d.png" % n, clip_picture(b, False))
        th = thumbnail(b, neutral_front, thumb_colour(n))
        pack.png("image/hr_bak_%d.png" % n, th)
        pack.png("image/icn_hr_bak_%d.png" % n, icon(th, 80, pad=4))
