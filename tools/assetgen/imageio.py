"""Deterministic picture output: straight-alpha PNG and baseline JPEG.

Cairo keeps premultiplied BGRA in memory; Pillow un-premultiplies on the way
out. No ancillary chunks (no time, no text) are written, so the same drawing
always gives the same bytes.
"""
import os

import cairo
from PIL import Image


def surface_to_image(surface):
    surface.flush()
    w, h = surface.get_width(), surface.get_height()
    return Image.frombuffer("RGBA", (w, h), bytes(surface.get_data()), "raw",
                            "BGRa", surface.get_stride(), 1)


def image_to_surface(img):
    """Pillow RGBA image -> premultiplied cairo surface."""
    img = img.convert("RGBA")
    w, h = img.size
    stride = cairo.ImageSurface.format_stride_for_width(cairo.FORMAT_ARGB32, w)
    raw = img.tobytes("raw", "BGRa", stride)
    data = bytearray(raw)
    return cairo.ImageSurface.create_for_data(data, cairo.FORMAT_ARGB32, w, h, stride)


def _ensure_dir(path):
    d = os.path.dirname(path)
    if d:
        os.makedirs(d, exist_ok=True)


def save_png(img_or_surface, path, opaque=False):
    img = img_or_surface
    if isinstance(img, cairo.ImageSurface):
        img = surface_to_image(img)
    if opaque:
        img = img.convert("RGB")
    _ensure_dir(path)
    tmp = path + ".tmp"
    img.save(tmp, format="PNG", compress_level=6)
    os.replace(tmp, path)


def save_jpeg(img_or_surface, path, quality=90):
    img = img_or_surface
    if isinstance(img, cairo.ImageSurface):
        img = surface_to_image(img)
    img = img.convert("RGB")
    _ensure_dir(path)
    tmp = path + ".tmp"
    img.save(tmp, format="JPEG", quality=quality, optimize=False, progressive=False,
             subsampling=0)
    os.replace(tmp, path)
