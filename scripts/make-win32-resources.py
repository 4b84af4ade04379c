#!/usr/bin/env python3
"""Turns the SVG drawings of resources/ into the icon and bitmaps the Windows resource script
names (resources/win32/). Their output is committed, so a build needs neither tool; run this
again after changing a drawing. Needs rsvg-convert (librsvg2-bin) and ImageMagick's convert."""
import pathlib
import struct
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent / "resources"
OUT = ROOT / "win32"
GLYPHS = ["glyph-open", "glyph-exit", "glyph-extract", "glyph-about", "glyph-help"]
# A glyph is drawn for 96 DPI (16 pixels, the file without a size) and each quarter step up to
# three times that; the program resamples the nearest larger one for any other scale.
GLYPH_SIZES = [16, 20, 24, 28, 32, 40, 48]
# The icon's sizes: the small and the large icon at 96, 120, 144 and 192 DPI.
ICON_SIZES = [64, 48, 40, 32, 24, 20, 16]


def rgba(svg, size):
    """The drawing at size x size as rows of RGBA bytes, top row first."""
    png = subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), str(svg)],
                         check=True, capture_output=True).stdout
    raw = subprocess.run(["convert", "png:-", "-depth", "8", "rgba:-"], input=png,
                         check=True, capture_output=True).stdout
    assert len(raw) == size * size * 4, svg
    return [raw[y * size * 4:(y + 1) * size * 4] for y in range(size)]


def bgra_bottom_up(rows):
    out = bytearray()
    for row in reversed(rows):
        for x in range(0, len(row), 4):
            r, g, b, a = row[x:x + 4]
            out += bytes((b, g, r, a))
    return bytes(out)


def info_header(width, height, bits, image_size):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, image_size, 2835, 2835, 0, 0)


def bitmap(rows):
    """A 32-bit bitmap file; the fourth byte of each pixel keeps the drawing's coverage."""
    size = len(rows)
    pixels = bgra_bottom_up(rows)
    header = info_header(size, size, 32, len(pixels))
    offset = 14 + len(header)
    return struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset) + header + pixels


def icon_image(rows):
    size = len(rows)
    pixels = bgra_bottom_up(rows)
    stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        line = bytearray(stride)
        for x in range(size):
            if row[x * 4 + 3] < 128:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line
    return info_header(size, size * 2, 32, len(pixels) + len(mask)) + pixels + bytes(mask)


def icon(images):
    entries = bytearray()
    data = bytearray()
    offset = 6 + 16 * len(images)
    for rows in images:
        image = icon_image(rows)
        size = len(rows)
        entries += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), offset + len(data))
        data += image
    return struct.pack("<HHH", 0, 1, len(images)) + bytes(entries) + bytes(data)


def main():
    OUT.mkdir(exist_ok=True)
    for name in GLYPHS:
        for size in GLYPH_SIZES:
            stem = name if size == GLYPH_SIZES[0] else f"{name}-{size}"
            (OUT / f"{stem}.bmp").write_bytes(bitmap(rgba(ROOT / f"{name}.svg", size)))
    (OUT / "vostrel.ico").write_bytes(icon([rgba(ROOT / "vostrel.svg", size) for size in ICON_SIZES]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
