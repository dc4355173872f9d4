"""Where a family writes its files.

A family module (``families/<name>.py``) defines ``build(pack)`` and writes
every file through the pack, so the driver knows what each family produced
(for the manifest, the pack check and the contact sheet).

Hand-authored inputs live in the repository's ``assets/`` folder. A family
names the ones it reads in a module-level ``INPUTS`` list (paths or glob
patterns relative to ``assets/``); the build makes the family depend on
exactly those files, and the pack refuses to read an undeclared one, so an
edit always re-runs the family that uses it.
"""
import fnmatch
import os
import shutil

from . import atlas, imageio, plist


class Pack:
    def __init__(self, root, family, assets_root=None, inputs=()):
        self.root = root
        self.family = family
        self.assets_root = assets_root
        self.inputs = tuple(inputs)
        self.written = []  # relative paths, in writing order
        self.previews = []  # (label, PIL image): extra tiles for the contact sheet only

    def path(self, rel):
        if os.path.isabs(rel) or ".." in rel.split("/"):
            raise ValueError("pack paths are relative and stay inside the pack: %r" % rel)
        full = os.path.join(self.root, rel)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        return full

    def _record(self, rel):
        if rel in self.written:
            raise ValueError("%s: %s written twice" % (self.family, rel))
        self.written.append(rel)

    def png(self, rel, canvas_or_image, opaque=False):
        """Straight-alpha PNG from a style.Canvas, a cairo surface or a Pillow image."""
        src = getattr(canvas_or_image, "surface", canvas_or_image)
        imageio.save_png(src, self.path(rel), opaque=opaque)
        self._record(rel)

    def jpeg(self, rel, canvas_or_image, quality=90):
        src = getattr(canvas_or_image, "surface", canvas_or_image)
        imageio.save_jpeg(src, self.path(rel), quality=quality)
        self._record(rel)

    def plist(self, rel, root):
        plist.write(self.path(rel), root)
        self._record(rel)

    def data(self, rel, content):
        """Any other file: bytes or text."""
        full = self.path(rel)
        mode = "wb" if isinstance(content, (bytes, bytearray)) else "w"
        tmp = full + ".tmp"
        with open(tmp, mode, **({} if mode == "wb" else {"encoding": "utf-8", "newline": "\n"})) as f:
            f.write(content)
        os.replace(tmp, full)
        self._record(rel)

    def copy(self, rel, source):
        """Copies an authored or system file into the pack under the name the game asks for."""
        full = self.path(rel)
        tmp = full + ".tmp"
        shutil.copyfile(source, tmp)
        os.replace(tmp, full)
        self._record(rel)

    # ------------------------------------------------------------ authored inputs

    def authored_path(self, rel):
        """Absolute path of a hand-authored file under assets/ that the family declared."""
        if not any(fnmatch.fnmatchcase(rel, pat) for pat in self.inputs):
            raise ValueError("%s reads assets/%s without listing it in INPUTS" % (self.family, rel))
        if self.assets_root is None:
            raise ValueError("no assets folder given")
        full = os.path.join(self.assets_root, rel)
        if not os.path.isfile(full):
            raise FileNotFoundError("authored file missing: assets/%s" % rel)
        return full

    def authored(self, rel, dest=None):
        """Copies assets/<rel> into the pack at dest (default: the same relative path)."""
        self.copy(dest or rel, self.authored_path(rel))

    def authored_files(self, pattern):
        """The declared authored files matching a glob pattern, sorted (relative to assets/)."""
        if self.assets_root is None:
            return []
        found = []
        for dirpath, _, files in os.walk(self.assets_root):
            for name in files:
                rel = os.path.relpath(os.path.join(dirpath, name), self.assets_root).replace(os.sep, "/")
                if fnmatch.fnmatchcase(rel, pattern) and any(fnmatch.fnmatchcase(rel, p) for p in self.inputs):
                    found.append(rel)
        return sorted(found)

    # ------------------------------------------------------------ atlases

    def atlas(self, texture_rel, plist_rel, frames, packed=False, max_w=2048, max_h=2048):
        """Packs frames [(name, PIL image or Canvas)] into one texture plus its frame map.

        packed=True writes the compressed container (premultiplied flag set)
        instead of a PNG. The frame map names the texture by its bare file name.
        Returns {frame name: (x, y, w, h)}."""
        images = [(name, im.image() if hasattr(im, "image") else im) for name, im in frames]
        tex, rects = atlas.pack(images, max_w, max_h)
        if packed:
            self.data(texture_rel, atlas.ztx1_bytes(tex, premultiplied=True))
        else:
            self.png(texture_rel, tex)
        self.plist(plist_rel, atlas.frame_map(os.path.basename(texture_rel), rects))
        return rects

    # ------------------------------------------------------------ contact sheet

    def preview(self, label, image):
        """An extra tile for the family's contact sheet (a font sample, a waveform)."""
        self.previews.append((label, image.image() if hasattr(image, "image") else image))
