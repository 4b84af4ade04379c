#!/usr/bin/env python3
"""Writes a small PAK archive laid out as a game's would be, for screenshots and install checks.

    scripts/sample-pak.py OUT.pak
"""
import sys
from pathlib import Path

sys.dont_write_bytecode = True  # nothing of ours is left in the checkout
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "fuzz"))
from make_seeds import archive  # noqa: E402

FILES = [
    ("progs/player.mdl", b"\x01" * 3000),
    ("progs/rocket.mdl", b"\x02" * 1200),
    ("maps/start.bsp", b"\x03" * 90000),
    ("maps/keep.bsp", b"\x04" * 70000),
    ("sound/doors/creak.wav", b"RIFF" + b"\x00" * 2000),
    ("gfx/palette.lmp", bytes(range(256)) * 3),
    ("gfx/conchars.lmp", b"\x05" * 16384),
    ("textures/wall_brick.wal", b"\x06" * 4096),
    ("readme.txt", b"A sample archive made by Vostrel's packaging checks.\n"),
]

if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip())
    Path(sys.argv[1]).write_bytes(archive(FILES))
