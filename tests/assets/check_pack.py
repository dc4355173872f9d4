"""Pack check: the generated asset pack holds every file the game loads, in a form its
loaders accept.

  check_pack.py --pack <build>/assets --expected <folder of *.txt tables>

Two sources of names:
  * the tables in --expected: one name a line with the checks that file must pass (words
    below), collected from what the screens load. A line starting with a search folder
    ("image/...", "zh-cn/...") is an exact pack path, which must also be what the game's
    lookup finds for its bare name; any other line is a name as the game asks for it,
    found through the search order;
  * the families' manifests (<pack>/.manifest/*.txt): every file a family says it wrote.
Every file of either source is validated by its kind (pictures decode, plists parse,
atlas frames lie inside their texture, particle textures exist, armatures are consistent,
bitmap-font glyphs lie inside their page, MP3s decode and do not clip). Every failure is
listed; the exit status is 1 when there is any.

Checks in the tables:
  size=WxH  maxsize=WxH  opaque  uniform  clear-corners      pictures
  clear-rows=A-B                                             pixel rows A to B (from the top) transparent
  frames=a,b,...                                             atlas frame names present
  particle                                                   particle plist keys and texture
  armature=NAME loops=0,1 loopnames=act1 bones=a,b,...       armature file
  glyphs=CHARS                                               bitmap font holds these characters
  truetype chars=CHARS                                       TrueType / OpenType / collection file
  mono stereo rate=HZ shorter=S longer=S prompt              MP3 (decoded length in seconds;
                                                             prompt: no leading silence)
"""
import argparse
import concurrent.futures
import json
import os
import plistlib
import struct
import subprocess
import sys
import tempfile
import wave
import zlib

from PIL import Image

SEARCH = ["image", "datalist", "fonts", "particles"]


class Report:
    def __init__(self):
        self.failures = []

    def fail(self, rel, msg):
        self.failures.append("%s: %s" % (rel, msg))


# ---------------------------------------------------------------- lookup

def resolve(pack, name, chinese=False):
    """The game's lookup walk: each search folder in order, then the pack root."""
    folders = SEARCH + (["zh-cn"] if chinese else [])
    for f in folders:
        p = os.path.join(pack, f, name)
        if os.path.isfile(p):
            return os.path.relpath(p, pack).replace(os.sep, "/")
    p = os.path.join(pack, name)
    return name if os.path.isfile(p) else None


def bare_name(rel):
    """What the game asks for: pictures and data by bare name, sounds as "sound/..."."""
    if rel.startswith("zh-cn/"):
        rel = rel[len("zh-cn/"):]
    first = rel.split("/", 1)[0]
    return rel.split("/", 1)[1] if first in SEARCH else rel


# ---------------------------------------------------------------- pictures

def load_ztx1(path):
    with open(path, "rb") as f:
        raw = f.read()
    if len(raw) < 32 or raw[:4] != b"ZTX1":
        raise ValueError("not a ZTX1 container")
    magic, hsize, fmt, w, h, flags, usize, csize, crc = struct.unpack("<4sHHIIIIII", raw[:32])
    if hsize != 32 or fmt != 1:
        raise ValueError("header size %d / pixel format %d" % (hsize, fmt))
    if not (1 <= w <= 4096 and 1 <= h <= 4096) or usize != w * h * 4:
        raise ValueError("size %dx%d, %d bytes" % (w, h, usize))
    if len(raw) != 32 + csize:
        raise ValueError("compressed size %d but %d bytes follow the header" % (csize, len(raw) - 32))
    pixels = zlib.decompress(raw[32:])
    if len(pixels) != usize or (zlib.crc32(pixels) & 0xFFFFFFFF) != crc:
        raise ValueError("pixel data does not match its size or CRC")
    return Image.frombytes("RGBA", (w, h), pixels)


def load_picture(path):
    if path.endswith(".ccz"):
        return load_ztx1(path)
    with Image.open(path) as im:
        im.load()
        return im.copy()


def parse_wh(s):
    w, h = s.lower().split("x")
    return int(w), int(h)


def check_picture(rep, pack, rel, checks):
    try:
        im = load_picture(os.path.join(pack, rel))
    except Exception as e:  # any decoder error is a finding
        rep.fail(rel, "does not decode (%s)" % e)
        return None
    w, h = im.size
    if "size" in checks and (w, h) != parse_wh(checks["size"]):
        rep.fail(rel, "is %dx%d, expected %s" % (w, h, checks["size"]))
    if "maxsize" in checks:
        mw, mh = parse_wh(checks["maxsize"])
        if w > mw or h > mh:
            rep.fail(rel, "is %dx%d, larger than %s" % (w, h, checks["maxsize"]))
    rgba = im.convert("RGBA")
    alpha = rgba.getchannel("A")
    if "opaque" in checks and alpha.getextrema()[0] != 255:
        rep.fail(rel, "must be opaque but has alpha down to %d" % alpha.getextrema()[0])
    if "uniform" in checks:
        ext = rgba.getextrema()
        if any(lo != hi for lo, hi in ext):
            rep.fail(rel, "must be one uniform colour")
    if "clear-corners" in checks:
        for x, y in ((0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1)):
            if alpha.getpixel((x, y)) != 0:
                rep.fail(rel, "corner (%d, %d) is not transparent" % (x, y))
    if "clear-rows" in checks:
        a, b = (int(v) for v in checks["clear-rows"].split("-"))
        band = alpha.crop((0, max(0, a), w, min(h, b + 1)))
        if band.size[1] > 0 and band.getextrema()[1] != 0:
            bbox = band.getbbox()
            rep.fail(rel, "rows %d-%d must be transparent but row %d is not" % (a, b, a + bbox[1]))
    return im


def twin_of(rel):
    """The plain picture of a Chinese twin, by either naming rule ("x_cn.png", "x_cn_0.png")."""
    base, ext = os.path.splitext(rel)
    if base.endswith("_cn"):
        return base[:-3] + ext
    if "_cn_" in base:
        return base.replace("_cn_", "_", 1) + ext
    return None


# ---------------------------------------------------------------- plists

def read_plist(rep, pack, rel):
    try:
        with open(os.path.join(pack, rel), "rb") as f:
            return plistlib.load(f)
    except Exception as e:
        rep.fail(rel, "does not parse as a property list (%s)" % e)
        return None


def parse_rect(s):
    nums = s.strip("{}").replace("{", "").replace("}", "").split(",")
    return [float(n) for n in nums]


def check_atlas(rep, pack, rel, root, checks):
    folder = os.path.dirname(rel)
    tex_name = root.get("texture")
    frames = root.get("frames")
    if not isinstance(tex_name, str) or not isinstance(frames, dict):
        rep.fail(rel, "atlas needs a \"texture\" string and a \"frames\" dictionary")
        return
    tex_rel = resolve(pack, tex_name) if not os.path.isfile(os.path.join(pack, folder, tex_name)) \
        else os.path.join(folder, tex_name).replace(os.sep, "/")
    if tex_rel is None:
        rep.fail(rel, "texture %s not found" % tex_name)
        return
    try:
        tw, th = load_picture(os.path.join(pack, tex_rel)).size
    except Exception as e:
        rep.fail(rel, "texture %s does not decode (%s)" % (tex_name, e))
        return
    for name, fr in frames.items():
        try:
            x, y, w, h = parse_rect(fr["rect"])
        except Exception:
            rep.fail(rel, "frame %s has no readable \"rect\"" % name)
            continue
        if fr.get("rotated", False):
            w, h = h, w
        if x < 0 or y < 0 or w <= 0 or h <= 0 or x + w > tw or y + h > th:
            rep.fail(rel, "frame %s %s lies outside its %dx%d texture" % (name, fr["rect"], tw, th))
    for want in checks.get("frames", "").split(","):
        if want and want not in frames:
            rep.fail(rel, "frame %s missing" % want)


PARTICLE_NUMBERS = ["capacity", "life"]


def check_particle(rep, pack, rel, root):
    tex = root.get("texture")
    if not isinstance(tex, str) or not tex:
        rep.fail(rel, "particle plist without a \"texture\"")
    elif not os.path.isfile(os.path.join(pack, os.path.dirname(rel), tex)) and resolve(pack, tex) is None:
        rep.fail(rel, "particle texture %s not found" % tex)
    for key in PARTICLE_NUMBERS:
        v = root.get(key)
        try:
            ok = float(v) > 0
        except (TypeError, ValueError):
            ok = False
        if not ok:
            rep.fail(rel, "particle key %s must be a number above 0 (is %r)" % (key, v))
    if root.get("mode", "gravity") not in ("gravity", "radial"):
        rep.fail(rel, "unknown particle mode %r" % root.get("mode"))
    cap = root.get("capacity")
    if isinstance(cap, (int, float)) and not 1 <= cap <= 10000:
        rep.fail(rel, "capacity %r outside 1 .. 10000" % cap)


def check_tools_strip(rep, pack, rel, root):
    """A tools-strip file: the arrays the tools panel reads before it builds."""
    pages = root.get("pageNestInfos")
    if not isinstance(pages, list) or not pages:
        rep.fail(rel, "needs a non-empty \"pageNestInfos\" array")
        return
    for i, page in enumerate(pages):
        if not isinstance(page, dict):
            rep.fail(rel, "page %d is not a dictionary" % i)
            continue
        tools = page.get("toolFiles")
        centres = page.get("centerPointDistance")
        if not isinstance(tools, list) or not tools:
            rep.fail(rel, "page %d has no \"toolFiles\"" % i)
            continue
        if not isinstance(centres, list) or len(centres) < len(tools):
            rep.fail(rel, "page %d: \"centerPointDistance\" needs one entry per tool" % i)
        for t in tools:
            name = str(t)
            if not name.endswith(".png"):
                name += ".png"
            if resolve(pack, name) is None:
                rep.fail(rel, "tool picture %s not in the pack" % name)


# ---------------------------------------------------------------- armatures

def check_armature(rep, pack, rel, checks):
    try:
        with open(os.path.join(pack, rel), encoding="utf-8") as f:
            doc = json.load(f)
    except Exception as e:
        rep.fail(rel, "does not parse as JSON (%s)" % e)
        return
    folder = os.path.dirname(rel)
    frame_names = set()
    for atlas_name in doc.get("atlases", []):
        a_rel = os.path.join(folder, atlas_name).replace(os.sep, "/")
        if not os.path.isfile(os.path.join(pack, a_rel)):
            a_rel = resolve(pack, atlas_name)
        if a_rel is None:
            rep.fail(rel, "atlas %s not found" % atlas_name)
            continue
        root = read_plist(rep, pack, a_rel)
        if isinstance(root, dict) and isinstance(root.get("frames"), dict):
            frame_names.update(root["frames"])
    fps = doc.get("fps", 0)
    if not isinstance(fps, (int, float)) or fps <= 0:
        rep.fail(rel, "\"fps\" must be above 0")
    armatures = {a.get("name"): a for a in doc.get("armatures", []) if isinstance(a, dict)}
    want = checks.get("armature")
    if want and want not in armatures:
        rep.fail(rel, "armature %s missing (has %s)" % (want, ", ".join(map(str, armatures))))
    for name, arm in armatures.items():
        bones = []
        for b in arm.get("bones", []):
            parent = b.get("parent", "")
            if parent and parent not in bones:
                rep.fail(rel, "%s: bone %s comes before its parent %s" % (name, b.get("name"), parent))
            bones.append(b.get("name"))
            for d in b.get("displays", []):
                img = d.get("image")
                if img not in frame_names and resolve(pack, str(img)) is None:
                    rep.fail(rel, "%s: display %s of bone %s is neither an atlas frame nor a pack file"
                             % (name, img, b.get("name")))
        anims = arm.get("animations", [])
        for a in anims:
            length = a.get("frames")
            if not isinstance(length, int) or length <= 0:
                rep.fail(rel, "%s: animation %s needs a frame count" % (name, a.get("name")))
                continue
            for bone, keys in a.get("timelines", {}).items():
                if bone not in bones:
                    rep.fail(rel, "%s: animation %s moves unknown bone %s" % (name, a.get("name"), bone))
                frames = [k.get("frame") for k in keys]
                if any(not isinstance(f, int) or f < 0 or f > length for f in frames) or frames != sorted(frames):
                    rep.fail(rel, "%s: animation %s, bone %s: key frames must rise within 0 .. %d"
                             % (name, a.get("name"), bone, length))
        if name == want:
            for b in filter(None, checks.get("bones", "").split(",")):
                if b not in bones:
                    rep.fail(rel, "%s: bone %s missing" % (name, b))
            for idx in filter(None, checks.get("loops", "").split(",")):
                i = int(idx)
                if i >= len(anims):
                    rep.fail(rel, "%s: no animation at index %d" % (name, i))
                elif anims[i].get("loop") is not True:
                    rep.fail(rel, "%s: animation %d must loop" % (name, i))
            for an in filter(None, checks.get("loopnames", "").split(",")):
                found = [a for a in anims if a.get("name") == an]
                if not found:
                    rep.fail(rel, "%s: animation %s missing" % (name, an))
                elif found[0].get("loop") is not True:
                    rep.fail(rel, "%s: animation %s must loop" % (name, an))


# ---------------------------------------------------------------- fonts

def check_fnt(rep, pack, rel, checks):
    try:
        with open(os.path.join(pack, rel), encoding="utf-8") as f:
            lines = [ln.split("#", 1)[0].strip() for ln in f]
    except Exception as e:
        rep.fail(rel, "unreadable (%s)" % e)
        return
    lines = [ln for ln in lines if ln]
    if not lines or lines[0] != "glyphfont 1":
        rep.fail(rel, "first record must be \"glyphfont 1\"")
        return
    texture, line_h, glyphs = None, None, {}
    for ln in lines[1:]:
        parts = ln.split()
        if parts[0] == "texture" and len(parts) > 1:
            texture = parts[1]
        elif parts[0] == "metrics":
            fields = dict(p.split("=", 1) for p in parts[1:] if "=" in p)
            line_h = int(fields.get("line", "0"))
        elif parts[0] == "glyph" and len(parts) > 1:
            fields = dict(p.split("=", 1) for p in parts[2:] if "=" in p)
            try:
                glyphs[int(parts[1])] = {k: int(v) for k, v in fields.items()}
            except ValueError:
                rep.fail(rel, "unreadable glyph record %r" % ln)
    if texture is None or not line_h:
        rep.fail(rel, "needs \"texture\" and \"metrics line=\" records")
        return
    page_rel = os.path.join(os.path.dirname(rel), texture).replace(os.sep, "/")
    try:
        pw, ph = load_picture(os.path.join(pack, page_rel)).size
    except Exception as e:
        rep.fail(rel, "page %s does not decode (%s)" % (texture, e))
        return
    for cp, g in glyphs.items():
        if any(k not in g for k in ("x", "y", "w", "h", "adv")):
            rep.fail(rel, "glyph %d lacks x, y, w, h or adv" % cp)
            continue
        if g["x"] < 0 or g["y"] < 0 or g["x"] + g["w"] > pw or g["y"] + g["h"] > ph:
            rep.fail(rel, "glyph %d lies outside its %dx%d page" % (cp, pw, ph))
        if g["adv"] <= 0:
            rep.fail(rel, "glyph %d has no advance" % cp)
    for ch in checks.get("glyphs", ""):
        if ord(ch) not in glyphs:
            rep.fail(rel, "glyph %r missing" % ch)


def check_truetype(rep, pack, rel, checks):
    path = os.path.join(pack, rel)
    with open(path, "rb") as f:
        head = f.read(4)
    if head not in (b"\x00\x01\x00\x00", b"true", b"OTTO", b"ttcf"):
        rep.fail(rel, "is not a TrueType/OpenType file")
        return
    want = checks.get("chars", "")
    if not want:
        return
    from PIL import ImageFont
    try:
        font = ImageFont.truetype(path, 24)
    except OSError as e:
        rep.fail(rel, "FreeType cannot open it (%s)" % e)
        return
    # A character the font lacks renders as the font's "missing glyph" box.
    def ink(text):
        mask = font.getmask(text)
        return mask.size, bytes(mask)
    missing_box = ink("\U0010FFFD")
    absent = [ch for ch in want if ink(ch) == missing_box]
    if absent:
        rep.fail(rel, "lacks the characters %s" % "".join(absent))


# ---------------------------------------------------------------- sounds

# A sound that must start on the tap is above -40 dBFS within its first PROMPT seconds.
ONSET_LEVEL = 328
PROMPT = 0.01

# Decoded samples this close to full scale (-0.13 dBFS) mean the level was not kept under its
# ceiling: the sound clips, or will on a decoder with a little more overshoot.
CLIP_LEVEL = 32276


def decode_mp3(path):
    """Decodes with LAME; answers (seconds, channels, rate, clipped samples) or raises."""
    fd, wav = tempfile.mkstemp(suffix=".wav")
    os.close(fd)
    try:
        res = subprocess.run(["lame", "--decode", "--silent", path, wav], stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, check=False)
        if res.returncode != 0:
            raise ValueError("lame --decode failed: %s" % res.stderr.decode(errors="replace").strip())
        with wave.open(wav, "rb") as w:
            n, ch, rate = w.getnframes(), w.getnchannels(), w.getframerate()
            data = w.readframes(n)
        samples = struct.unpack("<%dh" % (len(data) // 2), data) if data else ()
        clipped = sum(1 for s in samples if abs(s) >= CLIP_LEVEL)
        onset = next((i // ch for i, s in enumerate(samples) if abs(s) >= ONSET_LEVEL), None)
        return n / float(rate), ch, rate, clipped, (None if onset is None else onset / float(rate))
    finally:
        os.remove(wav)


def check_mp3_result(rep, rel, checks, result):
    if isinstance(result, Exception):
        rep.fail(rel, "does not decode (%s)" % result)
        return
    dur, ch, rate, clipped, onset = result
    if "prompt" in checks and (onset is None or onset > PROMPT):
        rep.fail(rel, "starts late (first sound at %s s, expected within %s s)" % (onset, PROMPT))
    if dur <= 0.02:
        rep.fail(rel, "decodes to nothing (%.3f s)" % dur)
    if "mono" in checks and ch != 1:
        rep.fail(rel, "has %d channels, expected mono" % ch)
    if "stereo" in checks and ch != 2:
        rep.fail(rel, "has %d channels, expected stereo" % ch)
    if "rate" in checks and rate != int(checks["rate"]):
        rep.fail(rel, "is at %d Hz, expected %s" % (rate, checks["rate"]))
    if "shorter" in checks and dur >= float(checks["shorter"]):
        rep.fail(rel, "lasts %.2f s, must end before %s s" % (dur, checks["shorter"]))
    if "longer" in checks and dur <= float(checks["longer"]):
        rep.fail(rel, "lasts %.2f s, must last more than %s s" % (dur, checks["longer"]))
    if clipped > 0:
        rep.fail(rel, "clips (%d samples within 0.13 dB of full scale)" % clipped)


# ---------------------------------------------------------------- driver

def merge_checks(rep, rel, into, checks, where):
    """Adds the checks of one more table line for a file. A name listed by several tables
    (a file several screens load) must pass all their checks; two values for one word
    cannot both hold, so they are reported and the first is kept."""
    for k, v in checks.items():
        if k in into and into[k] != v:
            rep.fail(rel, "the tables disagree on %s: %s=%s and %s=%s (%s)" % (k, k, into[k], k, v, where))
        else:
            into[k] = v


def read_tables(folder, rep):
    """Every table line as (name, checks, "table.txt:line"), in file and line order."""
    lines = []
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".txt"):
            continue
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                line = line.split("#", 1)[0].strip() if not line.lstrip().startswith("#") else ""
                if not line:
                    continue
                parts = line.split()
                checks = {}
                for word in parts[1:]:
                    k, _, v = word.partition("=")
                    if k in checks and checks[k] != v:
                        rep.fail(parts[0], "%s given twice on one line (%s:%d)" % (k, name, number))
                    checks[k] = v
                lines.append((parts[0], checks, "%s:%d" % (name, number)))
    return lines


def read_manifests(pack, rep):
    owner = {}
    folder = os.path.join(pack, ".manifest")
    if not os.path.isdir(folder):
        rep.fail(".manifest", "no family manifests: the pack was not generated")
        return owner
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".txt"):
            continue
        family = name[:-4]
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            for rel in (ln.strip() for ln in f):
                if not rel:
                    continue
                if rel in owner:
                    rep.fail(rel, "written by two families (%s and %s)" % (owner[rel], family))
                owner[rel] = family
    return owner


def is_exact(key):
    """A pack path ("image/x.png", "zh-cn/sound/1.mp3") rather than a name the game asks for."""
    return key.split("/", 1)[0] in SEARCH + ["zh-cn"]


def run(pack, expected):
    rep = Report()
    table = {}
    absent = set()
    for key, checks, where in read_tables(expected, rep):
        if is_exact(key):
            merge_checks(rep, key, table.setdefault(key, {}), checks, where)
            continue
        # A bare name is found the way the game finds it; its checks apply to that file.
        found = resolve(pack, key)
        if found is None:
            if key not in absent:
                absent.add(key)
                rep.fail(key, "not found in the pack (searched %s and the root)" % ", ".join(SEARCH))
        else:
            merge_checks(rep, found, table.setdefault(found, {}), checks, where)
    owner = read_manifests(pack, rep)
    names = sorted(set(table) | set(owner))
    sizes = {}
    mp3s = []
    for rel in names:
        checks = table.get(rel, {})
        full = os.path.join(pack, rel)
        if not os.path.isfile(full):
            rep.fail(rel, "missing from the pack" + (" (listed by %s)" % owner[rel] if rel in owner else ""))
            continue
        # The game asks for a bare name: it must find this very file through the search order.
        chinese = rel.startswith("zh-cn/")
        if rel in table:
            found = resolve(pack, bare_name(rel), chinese)
            if found != rel:
                rep.fail(rel, "the name %s resolves to %s instead" % (bare_name(rel), found))
        ext = os.path.splitext(rel)[1].lower()
        if ext in (".png", ".jpg", ".jpeg", ".ccz"):
            im = check_picture(rep, pack, rel, checks)
            if im is not None:
                sizes[rel] = im.size
        elif ext == ".plist":
            root = read_plist(rep, pack, rel)
            if root is None:
                continue
            if isinstance(root, dict) and "frames" in root and "texture" in root:
                check_atlas(rep, pack, rel, root, checks)
            elif rel.startswith("particles/") or "particle" in checks:
                if isinstance(root, dict):
                    check_particle(rep, pack, rel, root)
                else:
                    rep.fail(rel, "particle plist root must be a dictionary")
            elif rel.endswith("TPS.plist"):
                if isinstance(root, dict):
                    check_tools_strip(rep, pack, rel, root)
                else:
                    rep.fail(rel, "tools-strip root must be a dictionary")
        elif ext == ".exportjson":
            check_armature(rep, pack, rel, checks)
        elif ext == ".fnt":
            check_fnt(rep, pack, rel, checks)
        elif ext in (".ttf", ".ttc", ".otf"):
            check_truetype(rep, pack, rel, checks)
        elif ext == ".mp3":
            mp3s.append((rel, checks))
    # Chinese twins have exactly the size of their plain picture.
    for rel, size in sizes.items():
        plain = twin_of(rel)
        if plain and plain in sizes and sizes[plain] != size:
            rep.fail(rel, "is %dx%d but its plain twin %s is %dx%d" % (size + (plain,) + sizes[plain]))
    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        futures = {pool.submit(decode_mp3, os.path.join(pack, rel)): (rel, checks) for rel, checks in mp3s}
        for fut in concurrent.futures.as_completed(futures):
            rel, checks = futures[fut]
            try:
                result = fut.result()
            except Exception as e:
                result = e
            check_mp3_result(rep, rel, checks, result)
    return rep, len(names)


def main(argv=None):
    ap = argparse.ArgumentParser()
    ap.add_argument("--pack", required=True)
    ap.add_argument("--expected", required=True)
    args = ap.parse_args(argv)
    rep, count = run(args.pack, args.expected)
    for line in sorted(rep.failures):
        print("FAIL " + line)
    print("%d files checked, %d problems" % (count, len(rep.failures)))
    return 1 if rep.failures else 0


if __name__ == "__main__":
    sys.exit(main())
