"""List icons for the nail and wing variants: each drawn from the nail hand's and the
wing's own pictures (the shapes, patterns, false nails, tattoos, rings, wrist
ornaments and wing styles), reduced onto an 80 x 80 icon."""
import numpy as np
from PIL import Image

from .. import art2_wing as WG
from ..art_base import icon
from . import act2_nails as N


def img(x):
    if hasattr(x, "image"):
        return x.image()
    return x.convert("RGBA")


def middle_nail(picture, grid):
    """The middle finger's nail of a five-nail picture."""
    (nx, ny) = N.FINGERS[2][0]
    px, py = N.to_px(grid, nx, ny)
    return img(picture).crop((int(px - 62), int(max(0, py - 64)), int(px + 62), int(py + 70)))


def wing_icon(n):
    lines = img(WG.line_art(n))
    out = Image.new("RGBA", lines.size, (0, 0, 0, 0))
    for which in (0, 1):
        m = img(WG.mask_picture(n, which))
        if m.size != lines.size:
            continue
        a = np.asarray(m, dtype=np.float32)
        t = np.zeros_like(a)
        for i, v in enumerate((174, 170, 255)):
            t[..., i] = a[..., i] * v / 255.0
        t[..., 3] = a[..., 3]
        out.alpha_composite(Image.fromarray(t.astype(np.uint8), "RGBA"))
    out.alpha_composite(lines)
    return out


def build(pack):
    for k, shp in enumerate(N.SHAPES):
        pack.png("image/icn_nail_sharp%d.png" % k, icon(middle_nail(N.draw_sharp(shp), N.AREA), 80, pad=6))
    nail_alpha = np.asarray(middle_nail(N.draw_sharp(N.SHAPES[0]), N.AREA))[..., 3].astype(np.uint16)
    for k in range(1, 9):
        pat = np.asarray(middle_nail(N.draw_pattern(k), N.AREA)).copy()
        pat[..., 3] = (pat[..., 3].astype(np.uint16) * nail_alpha // 255).astype(np.uint8)
        pack.png("image/icn_nail_pic_%d.png" % k, icon(Image.fromarray(pat, "RGBA"), 80, pad=6))
        pack.png("image/icn_nail_tattoo_%d.png" % k, icon(N.draw_tattoo(k), 80, pad=6))
    for k in range(1, 7):
        pack.png("image/icn_nail_magic%d.png" % k, icon(middle_nail(N.draw_magic(k), N.MAGIC), 80, pad=6))
        pack.png("image/icn_nail_bct_%d.png" % k, icon(N.draw_bct(k), 80, pad=5))
    for k in range(10):
        pack.png("image/icn_nail_ring_%d.png" % k, icon(N.draw_ring(k), 80, pad=7))
    for n in range(1, 17):
        pack.png("image/icn_dn_wing_gg_%d.png" % n, icon(wing_icon(n), 80, pad=5))
