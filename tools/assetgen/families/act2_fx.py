"""The particle pictures of the selection, hub, ball, contest, results and grading effects."""
from .. import art2_fx as FX


def build(pack):
    for name, fn in FX.TEXTURES:
        pack.png("particles/" + name, fn())
