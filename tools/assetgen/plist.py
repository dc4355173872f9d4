"""XML property-list writer with a stable layout (keys in the order given)."""
from xml.sax.saxutils import escape

HEADER = ('<?xml version="1.0" encoding="UTF-8"?>\n'
          '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
          '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
          '<plist version="1.0">\n')


def _fmt_real(v):
    s = repr(float(v))
    return s[:-2] if s.endswith(".0") else s


def _value(v, ind, out):
    pad = "\t" * ind
    if isinstance(v, bool):
        out.append(pad + ("<true/>" if v else "<false/>"))
    elif isinstance(v, int):
        out.append(pad + "<integer>%d</integer>" % v)
    elif isinstance(v, float):
        out.append(pad + "<real>%s</real>" % _fmt_real(v))
    elif isinstance(v, str):
        out.append(pad + "<string>%s</string>" % escape(v))
    elif isinstance(v, dict):
        out.append(pad + "<dict>")
        for k, sub in v.items():
            out.append(pad + "\t<key>%s</key>" % escape(str(k)))
            _value(sub, ind + 1, out)
        out.append(pad + "</dict>")
    elif isinstance(v, (list, tuple)):
        out.append(pad + "<array>")
        for sub in v:
            _value(sub, ind + 1, out)
        out.append(pad + "</array>")
    else:
        raise TypeError("cannot write %r to a plist" % (v,))


def dumps(root):
    out = []
    _value(root, 0, out)
    return HEADER + "\n".join(out) + "\n</plist>\n"


def write(path, root):
    import os
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path + ".tmp", "w", encoding="utf-8", newline="\n") as f:
        f.write(dumps(root))
    os.replace(path + ".tmp", path)
