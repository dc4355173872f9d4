"""English voice lines of the sound catalogue ("sound/1.mp3" ... "sound/49.mp3")."""
from . import _voices


def build(pack):
    _voices.build_lines(pack, chinese=False)
