#!/usr/bin/env python3
"""Draws the four 16 x 16 title-bar buttons of a wall window as 24-bit BMP
files: 363 fit (a framed square), 364 close (a cross), 365 maximise (one
window), 366 restore (two windows). Light glyphs on a blue button face.

usage: make_title_buttons.py OUTPUT_FOLDER
"""

import os
import struct
import sys

SIZE = 16
FACE = (92, 92, 150)
EDGE = (150, 150, 200)
INK = (250, 250, 250)


def blank():
    pixels = [[FACE] * SIZE for _ in range(SIZE)]
    for i in range(SIZE):
        pixels[0][i] = pixels[SIZE - 1][i] = pixels[i][0] = pixels[i][SIZE - 1] = EDGE
    return pixels


def frame(pixels, left, top, right, bottom, title=False):
    for x in range(left, right + 1):
        pixels[top][x] = pixels[bottom][x] = INK
        if title:
            pixels[top + 1][x] = INK
    for y in range(top, bottom + 1):
        pixels[y][left] = pixels[y][right] = INK


def fit():
    p = blank()
    frame(p, 3, 3, 12, 12)
    for y in range(6, 10):
        for x in range(6, 10):
            p[y][x] = INK
    return p


def close():
    p = blank()
    for i in range(4, 12):
        for d in (0, 1):
            p[i][i + d if i + d < 12 else i] = INK
            p[i][15 - i - d if 15 - i - d > 3 else 15 - i] = INK
    return p


def maximise():
    p = blank()
    frame(p, 3, 3, 12, 12, title=True)
    return p


def restore():
    p = blank()
    frame(p, 6, 3, 12, 9, title=True)
    for y in range(6, 13):
        for x in range(3, 10):
            p[y][x] = FACE
    frame(p, 3, 6, 9, 12, title=True)
    return p


def write_bmp(path, pixels):
    row_size = SIZE * 3
    image = b''
    for row in reversed(pixels):
        image += b''.join(struct.pack('<BBB', b, g, r) for (r, g, b) in row)
    header = struct.pack('<2sIHHI', b'BM', 54 + len(image), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, SIZE, SIZE, 1, 24, 0, len(image), 2835, 2835, 0, 0)
    with open(path, 'wb') as handle:
        handle.write(header + info + image)
    assert row_size % 4 == 0


def main(argv):
    if len(argv) != 2:
        sys.exit(__doc__)
    folder = argv[1]
    os.makedirs(folder, exist_ok=True)
    for number, draw in ((363, fit), (364, close), (365, maximise), (366, restore)):
        write_bmp(os.path.join(folder, 'title_%d.bmp' % number), draw())


if __name__ == '__main__':
    main(sys.argv)
