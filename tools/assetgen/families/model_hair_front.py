"""Hair: front styles 1-25 (line art and shaded clips), their drag thumbnails and
list icons. The drawing helpers are the back hair family's."""
from .. import art_hair as HR
from ..art_base import icon
from ..art_hairpics import gg_picture, clip_picture, thumbnail, thumb_colour


def build(pack):
    neutral_back = [HR.cap_back()]
    for n in range(1, 26):
        f = HR.front_style(n)
        pack.png("image/hr_front_gg_%d.png" % n, gg_picture(f, True))
        pack.png("image/hr_front_clip_%d.png" % n, clip_picture(f, True))
        th = thumbnail(neutral_back, f, thumb_colour(n + 5))
        pack.png("image/hr_front_%d.png" % n, th)
        pack.png("image/icn_hr_front_%d.png" % n, icon(th, 80, pad=4))
