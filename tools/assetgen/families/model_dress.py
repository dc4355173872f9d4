"""The 31 dresses: full-model pictures, half-model pictures, the parts behind the
body and their list icons."""
from .. import art_dress as D
from ..art_base import fu_box, half_frame, icon


def build(pack):
    for n in range(31):
        (cx, cy), (w, h) = D.BOXES[n]
        fr = fu_box(cx, cy, w, h)
        D.draw_dress(fr, n)
        pack.png("image/du_clothe_%d.png" % n, fr.cv)
        hf = half_frame()
        D.draw_dress(hf, n)
        pack.png("image/du_clothe_helf_%d.png" % n, hf.cv)
        pack.png("image/icn_du_clothe_%d.png" % n, icon(fr.cv, 80, pad=4))
        if n in D.BOTTOMS:
            bf = fu_box(168.5, 137, 300, 320) if n == 4 else fu_box(cx, cy, w, h)
            D.draw_dress(bf, n, part="bottom")
            pack.png("image/du_clothe_%d_bottom.png" % n, bf.cv)
