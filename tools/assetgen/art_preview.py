"""Contact-sheet previews: a princess put together from her layers, the way the
model stacks them, to check at a glance that hair, face, dress and shoes register."""
import numpy as np
from PIL import Image

from . import art_figure as FG
from . import art_hair as HR
from . import art_dress as D
from . import art_makeup as M
from . import art_wear as W
from .art_base import Frame, A, FU_Y0, paint
from .style import circle


def frame(full):
    if full:
        # full model, with room for the hair above the head
        return Frame(380, 880, 1.0 / A, -20 * A, 840 * A - FU_Y0)
    return Frame(946, 1160, 1.0, 0, 1160)


def _img(fr):
    return fr.cv.image()


def _tint(img, col):
    a = np.asarray(img, dtype=np.float32).copy()
    for i in range(3):
        a[..., i] *= col[i]
    return Image.fromarray(a.clip(0, 255).astype(np.uint8), "RGBA")


def princess(k, full=True, dress=0, back=None, front=None, shoe=0, shrink=True):
    layers = []
    b = HR.own_back(k) if back is None else HR.back_style(back)
    f = HR.own_front(k) if front is None else HR.front_style(front)
    if full and dress in D.BOTTOMS and dress != 4:
        fr = frame(full)
        D.draw_dress(fr, dress, part="bottom")
        layers.append(_img(fr))
    fr = frame(full)
    HR.render_clip(b, fr)
    layers.append(_tint(_img(fr), FG.HAIR[k]))
    fr = frame(full)
    HR.render_lines(b, fr)
    layers.append(_img(fr))
    fr = frame(full)
    FG.draw_body(fr, k)
    layers.append(_img(fr))
    # her own lips and shape-0 brows in her default colours, irises and lids
    fr = frame(full)
    paint(fr.ctx, M.lip_path, FG.LIP[k])
    M.lip_top(fr)
    for side in (0, 1):
        paint(fr.ctx, M.brow_path(0, side), FG.BROW[k])
    for ex, ey in FG.EYES:
        paint(fr.ctx, lambda c, ex=ex, ey=ey: circle(c, ex, ey - 3, 22), FG.IRIS[k])
        paint(fr.ctx, lambda c, ex=ex, ey=ey: circle(c, ex, ey - 3, 8.5), (0.08, 0.05, 0.1))
        paint(fr.ctx, lambda c, ex=ex, ey=ey: circle(c, ex - 7, ey + 5, 4.5), (1, 1, 1))
    layers.append(_img(fr))
    if full:
        fr = frame(full)
        W.draw_shoes(fr, shoe)
        layers.append(_img(fr))
        if dress == 4:
            fr = frame(full)
            D.draw_dress(fr, 4, part="bottom")
            layers.append(_img(fr))
    fr = frame(full)
    D.draw_dress(fr, dress)
    layers.append(_img(fr))
    fr = frame(full)
    HR.render_clip(f, fr)
    layers.append(_tint(_img(fr), FG.HAIR[k]))
    fr = frame(full)
    HR.render_lines(f, fr)
    layers.append(_img(fr))
    out = Image.new("RGBA", layers[0].size, (0, 0, 0, 0))
    for im in layers:
        out.alpha_composite(im)
    if not full and shrink:
        out = out.resize((out.size[0] // 2, out.size[1] // 2), Image.LANCZOS)
    return out


def wearing(k, dress, hat, earring, necklace):
    """Half model wearing a dress, a head piece, earrings and a necklace (half size)."""
    big = princess(k, False, dress, shrink=False)
    for fn, arg in ((W.draw_necklace, necklace), (W.draw_earrings, earring), (W.draw_hat, hat)):
        fr = frame(False)
        fn(fr, arg)
        big.alpha_composite(fr.cv.image())
    return big.resize((473, 580), Image.LANCZOS)
