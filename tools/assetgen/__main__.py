"""Runs one family of the asset pack: ``python3 -m assetgen --family NAME --out DIR``.

``--list`` prints the family names (the build makes one command per family,
so an unchanged family is not redrawn). ``--deps`` prints one line per family,
``name:pattern,pattern:file.py,file.py`` with the authored inputs (globs
under ``assets/``) it reads and the generator's source files it runs (found
from the import statements). Each run writes the family's manifest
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


def module_files(roots):
    """The generator's own source files that the given ones import, directly or not, found by
    reading their import statements (nothing is run). Paths relative to the package folder."""
    found = set()
    todo = list(roots)
    while todo:
        rel = todo.pop()
        if rel in found:
            continue
        path = os.path.join(HERE, rel)
        if not os.path.isfile(path):
            continue
        found.add(rel)
        try:
            with open(path, encoding="utf-8") as f:
                tree = ast.parse(f.read(), path)
        except (OSError, SyntaxError):
            continue
        pkg = os.path.dirname(rel)  # "" for the package itself, "families" for a family
        for node in ast.walk(tree):
            if not isinstance(node, ast.ImportFrom) or node.level == 0:
                continue
            base = pkg
            for _ in range(node.level - 1):
                base = os.path.dirname(base)
            parts = node.module.split(".") if node.module else []
            target = os.path.join(base, *parts)
            candidates = [target + ".py", os.path.join(target, "__init__.py")]
            candidates += [os.path.join(target, a.name + ".py") for a in node.names]
            candidates += [os.path.join(target, a.name, "__init__.py") for a in node.names]
            for c in candidates:
                c = os.path.normpath(c).replace(os.sep, "/")
                if not c.startswith("..") and os.path.isfile(os.path.join(HERE, c)):
                    todo.append(c)
    return found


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
            sources = sorted(module_files(["families/%s.py" % name, "__main__.py"]))
            print("%s:%s:%s" % (name, ",".join(inputs), ",".join(sources)))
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
