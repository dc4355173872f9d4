"""Contact sheets: every picture of a family on a checkerboard with its name.

Pictures keep their real size up to TILE_MAX; larger ones are shown at a whole
fraction (1/2, 1/3 ...) so proportions stay honest, and the label says so.
Packed textures (the "ZTX1" container) are decoded and shown like PNGs.
"""
import os
import struct
import zlib

import cairo
from PIL import Image

from . import imageio, style

SHEET_W = 1560
TILE_MAX = 400
PAD = 14
LABEL_H = 34
CHECK = 8
PICTURE_EXT = (".png", ".jpg", ".jpeg", ".ccz")


def load_picture(path):
    if path.endswith(".ccz"):
        with open(path, "rb") as f:
            raw = f.read()
        if raw[:4] != b"ZTX1":
            return None
        _, hsize, fmt, w, h, flags, usize, csize, crc = struct.unpack("<4sHHIIIIII", raw[:32])
        pixels = zlib.decompress(raw[hsize:hsize + csize])
        img = Image.frombytes("RGBa" if flags & 1 else "RGBA", (w, h), pixels)
        return img.convert("RGBA")
    img = Image.open(path)
    img.load()
    return img.convert("RGBA")


def checkerboard(w, h):
    board = Image.new("RGBA", (w, h), (236, 236, 240, 255))
    dark = Image.new("RGBA", (CHECK, CHECK), (206, 206, 214, 255))
    for y in range(0, h, CHECK):
        for x in range((y // CHECK) % 2 * CHECK, w, 2 * CHECK):
            board.paste(dark, (x, y))
    return board


def _tile(label, img):
    w, h = img.size
    div = 1
    while w / div > TILE_MAX or h / div > TILE_MAX:
        div += 1
    tw, th = max(1, w // div), max(1, h // div)
    shown = img if div == 1 else img.resize((tw, th), Image.LANCZOS)
    board = checkerboard(tw, th)
    board.alpha_composite(shown)
    caption = "%s  %dx%d%s" % (label, w, h, "" if div == 1 else "  (1/%d)" % div)
    return board, caption


def _layout(tiles):
    x, y, row_h = PAD, PAD, 0
    placed = []
    for board, caption in tiles:
        tw = max(board.size[0], min(360, 7 * len(caption)))
        th = board.size[1] + LABEL_H
        if x > PAD and x + tw + PAD > SHEET_W:
            x, y = PAD, y + row_h + PAD
            row_h = 0
        placed.append((x, y, tw, board, caption))
        x += tw + PAD
        row_h = max(row_h, th)
    return placed, y + row_h + PAD


def write_sheet(pack_root, written, sheet_path, family, previews=()):
    tiles = []
    for rel in written:
        if not rel.lower().endswith(PICTURE_EXT):
            continue
        img = load_picture(os.path.join(pack_root, rel))
        if img is not None:
            tiles.append(_tile(rel.split("/", 1)[-1] if rel.startswith("image/") else rel, img))
    for label, img in previews:
        tiles.append(_tile(label, img.convert("RGBA")))
    if not tiles:
        if os.path.exists(sheet_path):
            os.remove(sheet_path)
        return None
    header = 56
    placed, height = _layout(tiles)
    cv = style.Canvas(SHEET_W, height + header, background=(1, 1, 1))
    ctx = cv.ctx
    style.text(cv, "%s  (%d pictures)" % (family, len(tiles)), PAD, header / 2, 26,
               fill_=style.P["plum"], anchor="left")
    for x, y, tw, board, caption in placed:
        cv.paste(board, x, y + header)
        ctx.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_NORMAL)
        ctx.set_font_size(12)
        ctx.set_source_rgb(0.2, 0.15, 0.25)
        ctx.move_to(x, y + header + board.size[1] + 16)
        ctx.show_text(caption)
    os.makedirs(os.path.dirname(sheet_path) or ".", exist_ok=True)
    imageio.save_png(cv.surface, sheet_path, opaque=True)
    return sheet_path
