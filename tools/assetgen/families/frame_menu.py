"""Corner menu buttons (all 84 x 84 so the column is even) and the camera flash."""
from PIL import Image

from .. import style as S
from ._frame_ui import round_button

P = S.P
SIZE = 84

BUTTONS = [
    ("image/mmb_open.png", "gear"),
    ("image/mmb_close.png", "chevron_up"),
    ("image/mmb_music_on.png", "notes"),
    ("image/mmb_music_off.png", "notes_off"),
    ("image/mmb_camera.png", "camera"),
    ("image/mmb_home.png", "house"),
]


def build(pack):
    for rel, glyph in BUTTONS:
        pack.png(rel, round_button(SIZE, P["rose"], glyph, rim=5.0, accent=P["magenta"]))
    # The flash is plain uniform white, fully opaque: it is stretched over the whole screen.
    pack.png("image/mmb_cameraEffect.png", Image.new("RGBA", (64, 96), (255, 255, 255, 255)))
