"""Chinese voice twins ("zh-cn/sound/1.mp3" ... "zh-cn/sound/49.mp3"), found first on Chinese devices."""
from . import _voices


def build(pack):
    _voices.build_lines(pack, chinese=True)
