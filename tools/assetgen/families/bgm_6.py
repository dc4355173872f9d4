"""Background music loop "sound/BGM_6.mp3" (see _music.py for the track)."""
from . import _music


def build(pack):
    _music.build_track(pack, 6)
