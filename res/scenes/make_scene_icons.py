#!/usr/bin/env python3
"""Draws the nine scene icons (16 x 16 and 32 x 32, 32-bit) as .ico files:
a coloured screen with a window layout in it, one colour and layout per icon.
Run once; the icons are kept in the source tree.

usage: make_scene_icons.py FOLDER
"""
import os
import struct
import sys

COLOURS = [(0x2e, 0x7d, 0xd2), (0x43, 0xa0, 0x47), (0xe5, 0x39, 0x35), (0xfb, 0x8c, 0x00), (0x8e, 0x24, 0xaa),
           (0x00, 0x89, 0x7b), (0x6d, 0x4c, 0x41), (0x54, 0x6e, 0x7a), (0xc0, 0xca, 0x33)]
# Window layouts in a unit square: (left, top, right, bottom).
LAYOUTS = [
    [(0, 0, 1, 1)],
    [(0, 0, .5, 1), (.5, 0, 1, 1)],
    [(0, 0, 1, .5), (0, .5, 1, 1)],
    [(0, 0, .5, .5), (.5, 0, 1, .5), (0, .5, .5, 1), (.5, .5, 1, 1)],
    [(0, 0, 1, 1), (.55, .55, .95, .95)],
    [(0, 0, .66, 1), (.66, 0, 1, .5), (.66, .5, 1, 1)],
    [(0, 0, 1, .33), (0, .33, 1, .66), (0, .66, 1, 1)],
    [(0, 0, .33, 1), (.33, 0, .66, 1), (.66, 0, 1, 1)],
    [(.1, .1, .6, .6), (.4, .4, .9, .9)],
]


def image(size, colour, layout):
    border = (0x30, 0x30, 0x30)
    pixels = [[(0, 0, 0, 0)] * size for _ in range(size)]
    inner = size - 2
    for y in range(1, size - 1):
        for x in range(1, size - 1):
            pixels[y][x] = (0xf4, 0xf4, 0xf4, 255)
    for left, top, right, bottom in layout:
        x0, y0 = 1 + int(left * inner), 1 + int(top * inner)
        x1, y1 = 1 + int(right * inner) - 1, 1 + int(bottom * inner) - 1
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                edge = x in (x0, x1) or y in (y0, y1)
                pixels[y][x] = (*(border if edge else colour), 255)
    for i in range(size):
        for x, y in ((i, 0), (i, size - 1), (0, i), (size - 1, i)):
            pixels[y][x] = (*border, 255)
    rows = b''
    for y in reversed(range(size)):
        rows += b''.join(struct.pack('BBBB', b, g, r, a) for r, g, b, a in pixels[y])
    mask_stride = ((size + 31) // 32) * 4
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, len(rows) + mask_stride * size, 0, 0, 0, 0)
    return header + rows + bytes(mask_stride * size)


def icon(colour, layout):
    images = [image(size, colour, layout) for size in (16, 32)]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip((16, 32), images):
        out += struct.pack('<BBBBHHII', size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b''.join(images)


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for i, (colour, layout) in enumerate(zip(COLOURS, LAYOUTS)):
        with open(os.path.join(folder, 'scene%d.ico' % (i + 1)), 'wb') as handle:
            handle.write(icon(colour, layout))


if __name__ == '__main__':
    main()
