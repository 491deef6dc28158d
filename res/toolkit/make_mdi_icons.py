#!/usr/bin/env python3
"""Draws the toolkit's system-command icons (restore, minimise, maximise,
close; 16x16 each, side by side) as a 24-bit bitmap whose magenta is
transparent. Run it to regenerate mdi_icons.bmp; the bitmap is committed
beside it."""
import struct
from pathlib import Path

W, H = 64, 16
MASK = (255, 0, 255)
INK = (0, 0, 0)

pixels = [[MASK] * W for _ in range(H)]

def put(x, y):
    if 0 <= x < W and 0 <= y < H:
        pixels[y][x] = INK

def frame(x0, y0, w, h, title=2):
    """A window outline with a thick title edge."""
    for x in range(x0, x0 + w):
        for t in range(title):
            put(x, y0 + t)
        put(x, y0 + h - 1)
    for y in range(y0, y0 + h):
        put(x0, y)
        put(x0 + w - 1, y)

# Restore: two overlapping windows.
frame(5, 2, 9, 8)
for y in range(6, 14):
    for x in range(2, 11):
        pixels[y][x] = MASK
frame(2, 6, 9, 8)
# Minimise: a bar at the bottom.
for x in range(16 + 4, 16 + 11):
    put(x, 12)
    put(x, 13)
# Maximise: one window filling the cell.
frame(32 + 2, 2, 12, 11)
# Close: a cross two pixels thick.
for i in range(9):
    for d in (0, 1):
        put(48 + 3 + i + d, 3 + i)
        put(48 + 12 - i + d, 3 + i)

row = W * 3
pad = (4 - row % 4) % 4
data = bytearray()
for y in reversed(range(H)):
    for r, g, b in pixels[y]:
        data += bytes((b, g, r))
    data += b"\0" * pad
header = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(data), 2835, 2835, 0, 0)
file_header = struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(data), 0, 0, 14 + len(header))
Path(__file__).with_name("mdi_icons.bmp").write_bytes(file_header + header + data)
