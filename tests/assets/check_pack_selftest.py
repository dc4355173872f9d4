"""The pack check must catch damaged packs: each case builds a small pack with one fault
and expects the check to name it; a clean pack must pass."""
import json
import math
import os
import struct
import subprocess
import sys
import tempfile
import unittest
import wave
import zlib

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_pack  # noqa: E402

PLIST_HEAD = ('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n')


def atlas_plist(texture, frames):
    body = "".join("<key>%s</key><dict><key>rect</key><string>{%d,%d,%d,%d}</string></dict>" % ((n,) + r)
                   for n, r in frames.items())
    return PLIST_HEAD + "<dict><key>texture</key><string>%s</string><key>frames</key><dict>%s</dict></dict></plist>\n" % (
        texture, body)


def mp3(seconds, amplitude, rate=22050, lead=0.0):
    """A sine tone as MP3, after `lead` seconds of silence."""
    n = int(seconds * rate)
    lead_n = int(lead * rate)
    pcm = struct.pack("<%dh" % n, *(0 if i < lead_n else
                                    max(-32767, min(32767, int(amplitude * 32767 * math.sin(2 * math.pi * 440 * i / rate))))
                                    for i in range(n)))
    with tempfile.TemporaryDirectory() as d:
        src, out = os.path.join(d, "in.wav"), os.path.join(d, "out.mp3")
        with wave.open(src, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(rate)
            w.writeframes(pcm)
        subprocess.run(["lame", "-m", "m", "-b", "64", "--silent", src, out], check=True)
        with open(out, "rb") as f:
            return f.read()


def armature(loop):
    return json.dumps({"format": 1, "fps": 24, "atlases": ["a.plist"], "armatures": [{
        "name": "badge", "bones": [{"name": "b", "parent": "", "displays": [{"image": "f.png"}]}],
        "animations": [{"name": "idle", "frames": 24, "loop": loop,
                        "timelines": {"b": [{"frame": 0}, {"frame": 12, "y": 3}]}}]}]})


class PackCase:
    def __init__(self, root):
        self.root = root
        self.lines = []
        self.manifest = []

    def put(self, rel, content, checks=""):
        full = os.path.join(self.root, rel)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        if isinstance(content, Image.Image):
            content.save(full)
        else:
            with open(full, "wb" if isinstance(content, bytes) else "w") as f:
                f.write(content)
        self.manifest.append(rel)
        if checks is not None:
            self.lines.append("%s %s" % (rel, checks))

    def expect(self, rel, checks):
        self.lines.append("%s %s" % (rel, checks))

    def run(self):
        exp = os.path.join(self.root, "_expected")
        os.makedirs(exp, exist_ok=True)
        with open(os.path.join(exp, "t.txt"), "w") as f:
            f.write("\n".join(self.lines) + "\n")
        man = os.path.join(self.root, ".manifest")
        os.makedirs(man, exist_ok=True)
        with open(os.path.join(man, "fam.txt"), "w") as f:
            f.write("\n".join(self.manifest) + "\n")
        rep, _ = check_pack.run(self.root, exp)
        return rep.failures


def rgba(w, h, a=255):
    return Image.new("RGBA", (w, h), (200, 100, 150, a))


def good_pack(p):
    p.put("image/a.png", rgba(20, 10), "size=20x10")
    p.put("image/a_cn.png", rgba(20, 10), "size=20x10")
    p.put("image/f.png", rgba(8, 8), None)
    p.put("image/a.plist", atlas_plist("f.png", {"f.png": (0, 0, 8, 8)}), "frames=f.png")
    p.put("image/badge.ExportJson", armature(True), "armature=badge loops=0 bones=b")
    p.put("fonts/n.png", rgba(64, 32), None)
    p.put("fonts/n.fnt", "glyphfont 1\ntexture n.png\nmetrics line=30\nglyph 48 x=0 y=0 w=20 h=26 ox=0 oy=2 adv=20\n",
          "glyphs=0")
    p.put("sound/ok.mp3", mp3(0.3, 0.5), "mono rate=22050 shorter=1 prompt")


# (what the case breaks, the change applied to a good pack, words the report must contain)
CASES = [
    ("missing file", lambda p: p.expect("image/gone.png", "size=4x4"), "image/gone.png: missing"),
    ("wrong size", lambda p: p.put("image/b.png", rgba(21, 10), "size=20x10"), "is 21x10, expected 20x10"),
    ("twin size differs", lambda p: p.put("image/c_cn.png", rgba(5, 5), "") or p.put("image/c.png", rgba(6, 5), ""),
     "plain twin image/c.png"),
    ("not opaque", lambda p: p.put("image/o.png", rgba(4, 4, 254), "opaque"), "must be opaque"),
    ("corner not clear", lambda p: p.put("image/t.png", rgba(4, 4), "clear-corners"), "is not transparent"),
    ("rows not clear", lambda p: p.put("image/r.png", rgba(4, 6), "clear-rows=3-5"), "rows 3-5 must be transparent"),
    ("corrupt png", lambda p: p.put("image/bad.png", b"\x89PNG\r\n\x1a\nrubbish", ""), "does not decode"),
    ("frame outside texture", lambda p: p.put("image/z.plist", atlas_plist("f.png", {"g": (4, 4, 8, 8)}), ""),
     "lies outside its 8x8 texture"),
    ("frame name missing", lambda p: p.put("image/y.plist", atlas_plist("f.png", {"g": (0, 0, 2, 2)}), "frames=h"),
     "frame h missing"),
    ("broken plist", lambda p: p.put("datalist/x.plist", PLIST_HEAD + "<dict><key>a</key></plist>", ""),
     "does not parse"),
    ("particle texture missing", lambda p: p.put("particles/p.plist", PLIST_HEAD +
                                                 "<dict><key>texture</key><string>none.png</string><key>capacity</key>"
                                                 "<integer>5</integer><key>life</key><real>1</real></dict></plist>", ""),
     "particle texture none.png not found"),
    ("armature does not loop", lambda p: p.put("image/badge2.ExportJson", armature(False), "armature=badge loops=0"),
     "animation 0 must loop"),
    ("glyph missing", lambda p: p.put("fonts/m.fnt", "glyphfont 1\ntexture n.png\nmetrics line=30\n", "glyphs=X"),
     "glyph 'X' missing"),
    ("glyph outside page", lambda p: p.put("fonts/k.fnt", "glyphfont 1\ntexture n.png\nmetrics line=30\n"
                                           "glyph 49 x=60 y=0 w=20 h=26 adv=20\n", ""), "outside its 64x32 page"),
    ("clipping sound", lambda p: p.put("sound/loud.mp3", mp3(0.3, 10.0), ""), "clips"),
    ("sound too long", lambda p: p.put("sound/long.mp3", mp3(1.2, 0.5), "shorter=1"), "must end before 1 s"),
    ("sound starts late", lambda p: p.put("sound/late.mp3", mp3(0.3, 0.5, lead=0.1), "prompt"), "starts late"),
    ("not an mp3", lambda p: p.put("sound/junk.mp3", b"not audio at all" * 20, ""), "does not decode"),
    ("name the game asks for is absent", lambda p: p.expect("nothing.png", ""), "nothing.png: not found in the pack"),
    ("name shadowed by another folder", lambda p: p.put("particles/a.png", rgba(2, 2), None),
     "resolves to image/a.png"),
]


class PackCheckTest(unittest.TestCase):
    def test_clean_pack_passes(self):
        with tempfile.TemporaryDirectory() as d:
            p = PackCase(d)
            good_pack(p)
            self.assertEqual(p.run(), [])

    def test_each_fault_is_reported(self):
        for what, damage, words in CASES:
            with self.subTest(what):
                with tempfile.TemporaryDirectory() as d:
                    p = PackCase(d)
                    good_pack(p)
                    if what == "name shadowed by another folder":
                        # The plain name now exists in an earlier folder than the listed one.
                        p.put("particles/s.png", rgba(2, 2), "")
                        p.put("image/s.png", rgba(2, 2), None)
                        words = "resolves to image/s.png"
                    else:
                        damage(p)
                    failures = p.run()
                    self.assertTrue(any(words in f for f in failures),
                                    "%s: expected a report containing %r, got %r" % (what, words, failures))

    def test_two_families_writing_one_file(self):
        with tempfile.TemporaryDirectory() as d:
            p = PackCase(d)
            good_pack(p)
            p.run()
            with open(os.path.join(d, ".manifest", "other.txt"), "w") as f:
                f.write("image/a.png\n")
            rep, _ = check_pack.run(d, os.path.join(d, "_expected"))
            self.assertTrue(any("written by two families" in f for f in rep.failures), rep.failures)

    def test_name_in_several_tables(self):
        # A file several screens load is listed by several tables: every table's checks
        # apply, whichever table comes last, and two values for one check are reported.
        cases = [
            ("later table without checks", "image/a.png size=20x10\n", "a.png\n", []),
            ("later table with a wrong size", "a.png\n", "a.png size=21x10\n", ["is 20x10, expected 21x10"]),
            ("tables disagree", "a.png size=20x10\n", "image/a.png size=21x10\n", ["the tables disagree on size"]),
            ("earlier check kept", "a.png size=30x30\n", "a.png\n", ["is 20x10, expected 30x30"]),
        ]
        for what, first, second, words in cases:
            with self.subTest(what):
                with tempfile.TemporaryDirectory() as d:
                    p = PackCase(d)
                    good_pack(p)
                    p.run()
                    exp = os.path.join(d, "_expected")
                    for name, text in (("t.txt", first), ("u.txt", second)):
                        with open(os.path.join(exp, name), "w") as f:
                            f.write(text)
                    rep, _ = check_pack.run(d, exp)
                    for w in words:
                        self.assertTrue(any(w in f for f in rep.failures), "%s: no %r in %r" % (what, w, rep.failures))
                    if not words:
                        self.assertEqual(rep.failures, [])

    def test_ztx1_container(self):
        with tempfile.TemporaryDirectory() as d:
            raw = bytes(range(16)) * 4  # 4 x 4 RGBA
            comp = zlib.compress(raw)
            good = struct.pack("<4sHHIIIIII", b"ZTX1", 32, 1, 4, 4, 1, len(raw), len(comp),
                               zlib.crc32(raw) & 0xFFFFFFFF) + comp
            bad_crc = good[:28] + struct.pack("<I", 1) + good[32:]
            for name, blob, ok in (("good.ccz", good, True), ("crc.ccz", bad_crc, False),
                                   ("short.ccz", good[:-3], False)):
                with self.subTest(name):
                    p = PackCase(d)
                    p.put("image/" + name, blob, "size=4x4")
                    failures = [f for f in p.run() if name in f]
                    self.assertEqual(not failures, ok, failures)


if __name__ == "__main__":
    unittest.main()
