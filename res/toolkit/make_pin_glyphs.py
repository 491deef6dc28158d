#!/usr/bin/env python3
"""Draws the toolkit's pin glyphs of a pinable recent-file entry (16x16
each, side by side: pinned first, a pin standing with its needle down; not
pinned second, the same pin lying with its needle to the left) as a 24-bit
bitmap whose magenta is transparent. Run it to regenerate pin_glyphs.bmp;
the bitmap is committed beside it."""
import struct
from pathlib import Path

C = 16
W, H = 2 * C, C
MASK = (255, 0, 255)
INK = (64, 64, 64)
FACE = (224, 224, 224)

# The pinned glyph: head, body, flange and needle, seen from the side.
pinned = [[MASK] * C for _ in range(C)]

def put(x, y, colour):
    pinned[y][x] = colour

for x in range(5, 11):
    put(x, 2, INK)
for y in range(3, 8):
    put(6, y, INK)
    put(9, y, INK)
    put(7, y, FACE)
    put(8, y, FACE)
for x in range(4, 12):
    put(x, 8, INK)
for y in range(9, 14):
    put(7, y, INK)

# Not pinned: the same pin turned a quarter clockwise, lying on its side.
lying = [[MASK] * C for _ in range(C)]
for y in range(C):
    for x in range(C):
        lying[x][C - 1 - y] = pinned[y][x]

pixels = [pinned[y] + lying[y] for y in range(H)]
row = W * 3
pad = (4 - row % 4) % 4
data = bytearray()
for y in reversed(range(H)):
    for r, g, b in pixels[y]:
        data += bytes((b, g, r))
    data += b"\0" * pad
header = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(data), 2835, 2835, 0, 0)
file_header = struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(data), 0, 0, 14 + len(header))
Path(__file__).with_name("pin_glyphs.bmp").write_bytes(file_header + header + data)
