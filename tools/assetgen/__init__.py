"""Asset pack generator for the princess makeover game.

Every picture, sound, font and atlas of the pack is produced here from code
(cairo for pictures, a small numpy synthesiser plus LAME for sounds, espeak-ng
for voice lines). Run it with ``python3 -m assetgen --family NAME``; the build
runs one family per command so unchanged families are not redrawn.
"""
