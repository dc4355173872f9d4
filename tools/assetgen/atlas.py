"""Atlas packing: frames from the generator into one texture plus a frame map.

Shelf packer (tallest first), a 2 px transparent gutter between frames so
linear filtering never bleeds. The frame map uses the engine's keys: "texture"
and "frames" -> {"rect": "{x,y,w,h}"} with y measured down from the top.
The packed container ("ZTX1") holds zlib-compressed RGBA8888 rows.
"""
import struct
import zlib

from PIL import Image

from . import plist

GUTTER = 2


def pack(images, max_w=1024, max_h=1024):
    """images: list of (name, PIL.Image). Returns (texture, {name: (x, y, w, h)})."""
    order = sorted(images, key=lambda it: (-it[1].size[1], -it[1].size[0], it[0]))
    widest = max(im.size[0] for _, im in images) + 2 * GUTTER
    width = 64
    while width < widest:
        width *= 2
    while True:
        rects, x, y, shelf_h, ok = {}, GUTTER, GUTTER, 0, True
        for name, im in order:
            w, h = im.size
            if x + w + GUTTER > width:
                x, y = GUTTER, y + shelf_h + GUTTER
                shelf_h = 0
            rects[name] = (x, y, w, h)
            x += w + GUTTER
            shelf_h = max(shelf_h, h)
        height = y + shelf_h + GUTTER
        if height <= width or width >= max_w:
            break
        width *= 2
    tex_h = 64
    while tex_h < height:
        tex_h *= 2
    if width > max_w or tex_h > max_h:
        raise ValueError("atlas does not fit %dx%d" % (max_w, max_h))
    tex = Image.new("RGBA", (width, tex_h), (0, 0, 0, 0))
    for name, im in images:
        x, y, w, h = rects[name]
        tex.paste(im, (x, y))
    return tex, rects


def frame_map(texture_name, rects):
    frames = {}
    for name in sorted(rects):
        x, y, w, h = rects[name]
        frames[name] = {"rect": "{%d,%d,%d,%d}" % (x, y, w, h), "rotated": False,
                        "trimOffset": "{0,0}", "untrimmedSize": "{%d,%d}" % (w, h)}
    return {"texture": texture_name, "frames": frames}


def write_frame_map(path, texture_name, rects):
    plist.write(path, frame_map(texture_name, rects))


def ztx1_bytes(img, premultiplied=True):
    """The packed texture container: 32-byte header + zlib stream of RGBA rows."""
    img = img.convert("RGBA")
    if premultiplied:
        img = img.convert("RGBa")
        raw = img.tobytes("raw", "RGBa")
    else:
        raw = img.tobytes("raw", "RGBA")
    w, h = img.size
    comp = zlib.compress(raw, 9)
    header = struct.pack("<4sHHIIIIII", b"ZTX1", 32, 1, w, h, 1 if premultiplied else 0,
                         len(raw), len(comp), zlib.crc32(raw) & 0xFFFFFFFF)
    assert len(header) == 32
    return header + comp
