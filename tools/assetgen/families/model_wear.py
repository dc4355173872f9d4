"""Worn items: shoes, head pieces, earrings, necklaces, hand and arm accessories and
the hair flowers, with their list icons."""
from .. import art_wear as W
from ..art_base import icon, fu_box


def build(pack):
    for n in range(12):
        fr = W.shoe_frame()
        W.draw_shoes(fr, n)
        pack.png("image/du_shoe_%d.png" % n, fr.cv)
        pack.png("image/icn_du_shoe_%d.png" % n, icon(W.shoe_side(n), 80, pad=6))
    for n in range(1, 16):
        fr = W.hat_frame()
        W.draw_hat(fr, n)
        pack.png("image/du_hat_%d.png" % n, fr.cv)
        pack.png("image/icn_du_hat_%d.png" % n, icon(fr.cv, 80, pad=5))
    for n in range(1, 13):
        fr = W.earring_frame()
        W.draw_earrings(fr, n)
        pack.png("image/du_earring_%d.png" % n, fr.cv)
        # the icon shows one earring of the pair, large
        one = fr.cv.image().crop((0, 0, 210, 160))
        pack.png("image/icn_du_earring_%d.png" % n, icon(one, 80, pad=8, upscale=3))
        fr = W.necklace_frame()
        W.draw_necklace(fr, n)
        pack.png("image/du_necklace_%d.png" % n, fr.cv)
        pack.png("image/icn_du_necklace_%d.png" % n, icon(fr.cv, 80, pad=5))
    for n in range(1, 18):
        fr = W.diamond_frame(n)
        W.draw_diamond(fr, n)
        pack.png("image/du_diamond_%d.png" % n, fr.cv)
        pack.png("image/icn_du_diamond_%d.png" % n, icon(fr.cv, 80, pad=5))
    fr = fu_box(271, 429, 160, 240)
    W.draw_diamond(fr, 16, part="bottom")
    pack.png("image/du_diamond_16_bottom.png", fr.cv)
    for n in range(12):
        cv = W.draw_flower(n)
        pack.png("image/hr_flower_%d.png" % n, cv)
        pack.png("image/icn_hr_flower_%d.png" % n, icon(cv, 80, pad=6))
    from .. import art_preview as PV
    for k, (dress, hat, ear, neck) in enumerate(((6, 1, 4, 2), (24, 5, 1, 1), (3, 10, 9, 11), (25, 12, 5, 5))):
        pack.preview("princess %d: hat %d, earrings %d, necklace %d (half model, 1/2)" % (k, hat, ear, neck),
                     PV.wearing(k, dress, hat, ear, neck))
