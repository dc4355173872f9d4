"""Runs one family of the asset pack: ``python3 -m assetgen --family NAME --out DIR``.

``--list`` prints the family names (the build makes one command per family,
so an unchanged family is not redrawn). ``--deps`` prints one line per family,
``name:pattern,pattern:helper.py,helper.py`` with the authored inputs (globs
under ``assets/``) it reads and the helper modules of families/ it imports. Each run writes the family's manifest
(``<out>/.manifest/<family>.txt``), removes the files an earlier run of the
same family wrote and this one did not, and, with ``--sheets DIR``, writes
its contact sheet.
"""
import argparse
import ast
import importlib
import os
import pkgutil
import sys

from . import families
from .pack import Pack

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))


def family_names():
    return sorted(m.name for m in pkgutil.iter_modules(families.__path__) if not m.name.startswith("_"))


def family_module(name):
    return importlib.import_module("assetgen.families." + name)


def helper_modules(name, seen=None):
    """The families' helper modules ("_" prefix) that a family imports, directly or through
    another helper, found by reading the import statements (nothing is run)."""
    seen = set() if seen is None else seen
    path = os.path.join(os.path.dirname(families.__file__), name + ".py")
    try:
        with open(path, encoding="utf-8") as f:
            tree = ast.parse(f.read(), path)
    except (OSError, SyntaxError):
        return seen
    for node in ast.walk(tree):
        found = []
        if isinstance(node, ast.ImportFrom) and node.level == 1:
            if node.module:
                found.append(node.module.split(".")[0])
            else:
                found.extend(a.name for a in node.names)
        for mod in found:
            if mod.startswith("_") and mod not in seen and \
                    os.path.isfile(os.path.join(os.path.dirname(path), mod + ".py")):
                seen.add(mod)
                helper_modules(mod, seen)
    return seen


def _read_manifest(path):
    try:
        with open(path, encoding="utf-8") as f:
            return [line.rstrip("\n") for line in f if line.strip()]
    except OSError:
        return []


def main(argv=None):
    ap = argparse.ArgumentParser(prog="assetgen")
    ap.add_argument("--family")
    ap.add_argument("--out")
    ap.add_argument("--sheets")
    ap.add_argument("--assets", default=DEFAULT_ASSETS, help="folder of hand-authored inputs")
    ap.add_argument("--list", action="store_true")
    ap.add_argument("--deps", action="store_true")
    args = ap.parse_args(argv)
    if args.list:
        print(";".join(family_names()))
        return 0
    if args.deps:
        for name in family_names():
            inputs = getattr(family_module(name), "INPUTS", ())
            helpers = sorted(m + ".py" for m in helper_modules(name))
            print("%s:%s:%s" % (name, ",".join(inputs), ",".join(helpers)))
        return 0
    if not args.family or not args.out:
        ap.error("--family and --out are needed")
    if args.family not in family_names():
        print("assetgen: unknown family %s" % args.family, file=sys.stderr)
        return 2
    module = family_module(args.family)
    pack = Pack(args.out, args.family, assets_root=args.assets, inputs=getattr(module, "INPUTS", ()))
    manifest = pack.path(".manifest/%s.txt" % args.family)
    before = _read_manifest(manifest)
    module.build(pack)
    # Files this family no longer makes must not linger in the pack, unless another family
    # has taken them over.
    now = set(pack.written)
    others = set()
    mdir = os.path.dirname(manifest)
    for other in os.listdir(mdir):
        if other.endswith(".txt") and other != args.family + ".txt":
            others.update(_read_manifest(os.path.join(mdir, other)))
    for rel in before:
        if rel not in now and rel not in others and ".." not in rel.split("/") and not os.path.isabs(rel):
            try:
                os.remove(os.path.join(args.out, rel))
            except OSError:
                pass
    tmp = manifest + ".tmp"
    with open(tmp, "w", encoding="utf-8", newline="\n") as f:
        f.write("".join(rel + "\n" for rel in pack.written))
    os.replace(tmp, manifest)
    if args.sheets:
        from . import sheets
        sheets.write_sheet(args.out, pack.written, os.path.join(args.sheets, args.family + ".png"),
                           args.family, previews=pack.previews)
    return 0


if __name__ == "__main__":
    sys.exit(main())
