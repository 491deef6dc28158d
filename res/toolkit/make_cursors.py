#!/usr/bin/env python3
"""Draws the toolkit's cursors (drag, drag-copy, no-drop, hand, the two split
bars) as 32x32 monochrome .cur files. Run it to regenerate them; the .cur
files are committed beside it."""
import struct
import sys
from pathlib import Path

SIZE = 32

def canvas():
    return [[None] * SIZE for _ in range(SIZE)]  # None transparent, 0 black, 1 white

def put(c, x, y, v):
    if 0 <= x < SIZE and 0 <= y < SIZE:
        c[y][x] = v

def outlined(c, pixels):
    """Pixels in white with a black outline."""
    for x, y in pixels:
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                if c[y + dy][x + dx] is None if 0 <= x + dx < SIZE and 0 <= y + dy < SIZE else False:
                    put(c, x + dx, y + dy, 0)
    for x, y in pixels:
        put(c, x, y, 1)

def arrow(c):
    pts = []
    for y in range(16):
        for x in range(0, min(y, 10) + 1):
            if y < 11 or x < 3 or (y - 11) <= x <= (y - 11) + 2:
                pts.append((x + 1, y + 1))
    outlined(c, pts)

def box(c, x0, y0, w, h):
    for x in range(x0, x0 + w):
        put(c, x, y0, 0); put(c, x, y0 + h - 1, 0)
    for y in range(y0, y0 + h):
        put(c, x0, y, 0); put(c, x0 + w - 1, y, 0)
    for y in range(y0 + 1, y0 + h - 1):
        for x in range(x0 + 1, x0 + w - 1):
            put(c, x, y, 1)

def plus(c, x0, y0):
    for i in range(-3, 4):
        put(c, x0 + i, y0, 0); put(c, x0, y0 + i, 0)

def no_drop(c):
    cx, cy, r = 15, 15, 10
    pts = []
    for y in range(SIZE):
        for x in range(SIZE):
            d2 = (x - cx) ** 2 + (y - cy) ** 2
            on_ring = (r - 2) ** 2 <= d2 <= r ** 2
            on_bar = abs((x - cx) - (y - cy)) <= 1 and d2 <= r ** 2
            if on_ring or on_bar:
                pts.append((x, y))
    outlined(c, pts)

def split(c, vertical_bar):
    pts = []
    for i in range(6, 26):
        for w in (15, 16):
            pts.append((w, i) if vertical_bar else (i, w))
    for k in range(5):
        for j in range(-k, k + 1):
            a, b = 14 - 6 + k, 15 + j
            pts += [(a, b), (31 - a, b)] if vertical_bar else [(b, a), (b, 31 - a)]
    outlined(c, pts)

def hand(c):
    pts = []
    for y in range(2, 14):
        for x in (8, 9, 10):
            pts.append((x, y))
    for y in range(10, 26):
        for x in range(6, 20):
            if y > 12 or x in (8, 9, 10, 12, 13, 15, 16, 18, 19):
                pts.append((x, y))
    outlined(c, pts)

def write_cur(path, c, hotspot):
    xor_rows, and_rows = [], []
    for y in range(SIZE - 1, -1, -1):  # bottom-up
        xor_bits = and_bits = 0
        for x in range(SIZE):
            v = c[y][x]
            bit = 1 << (31 - x)
            if v is None:
                and_bits |= bit
            elif v == 1:
                xor_bits |= bit
        xor_rows.append(struct.pack(">I", xor_bits))
        and_rows.append(struct.pack(">I", and_bits))
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 1, 0, 0, 0, 0, 2, 0)
    palette = struct.pack("<II", 0x000000, 0xFFFFFF)
    image = header + palette + b"".join(xor_rows) + b"".join(and_rows)
    directory = struct.pack("<HHH", 0, 2, 1) + struct.pack("<BBBBHHII", SIZE, SIZE, 2, 0, hotspot[0], hotspot[1],
                                                          len(image), 22)
    Path(path).write_bytes(directory + image)

def main(folder):
    out = Path(folder)
    c = canvas(); arrow(c); box(c, 14, 18, 12, 9); write_cur(out / "drag_move.cur", c, (1, 1))
    c = canvas(); arrow(c); box(c, 14, 18, 12, 9); plus(c, 20, 22); write_cur(out / "drag_copy.cur", c, (1, 1))
    c = canvas(); no_drop(c); write_cur(out / "no_drop.cur", c, (15, 15))
    c = canvas(); hand(c); write_cur(out / "hand.cur", c, (9, 2))
    c = canvas(); split(c, True); write_cur(out / "split_horz.cur", c, (15, 15))
    c = canvas(); split(c, False); write_cur(out / "split_vert.cur", c, (15, 15))

if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).parent)
