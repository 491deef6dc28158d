#!/usr/bin/env python3
"""Draws the matrix switch page's pictures as PNG files (RGBA) into this
folder: bars, row backgrounds, arrows (drawn pointing left; the buttons turn
them), the cell marks, the routing and attribute marks, the refresh button
and the signal icons. Their pixel sizes drive the page's layout.

usage: make_switch_images.py [OUTPUT_FOLDER]
"""

import os
import struct
import sys
import zlib


def png(width, height, pixel):
    rows = b''
    for y in range(height):
        rows += b'\0' + b''.join(struct.pack('BBBB', *pixel(x, y)) for x in range(width))

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xFFFFFFFF)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b''))


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def vertical(top, bottom, height):
    return lambda x, y: mix(top, bottom, y / max(1, height - 1)) + (255,)


CLEAR = (0, 0, 0, 0)


def arrow(colour, double):
    # A triangle pointing left in a 12 x 12 square; the to-the-end arrow has a bar at its tip.
    def pixel(x, y):
        cx = x + 0.5
        cy = y + 0.5
        half = (cx - 3.0) * 0.55
        if 3.0 <= cx <= 10.5 and abs(cy - 6.0) <= half:
            return colour + (255,)
        if double and 1.0 <= cx <= 2.5 and 2.0 <= cy <= 10.0:
            return colour + (255,)
        return CLEAR
    return pixel


def frame_square(size, fill, border):
    def pixel(x, y):
        if x in (0, size - 1) or y in (0, size - 1):
            return border + (255,)
        return fill + (255,)
    return pixel


def dot(size, colour):
    c = (size - 1) / 2.0
    r = size * 0.28

    def pixel(x, y):
        return colour + (255,) if (x - c) ** 2 + (y - c) ** 2 <= r * r else CLEAR
    return pixel


def corner(size, colour):
    # A small triangle in the lower right corner (a video attribute mark).
    def pixel(x, y):
        return colour + (255,) if x + y >= size * 1.45 else CLEAR
    return pixel


def refresh(colour):
    def pixel(x, y):
        d = ((x - 6.5) ** 2 + (y - 6.5) ** 2) ** 0.5
        if 3.5 <= d <= 5.5 and not (x > 7 and y < 6):
            return colour + (255,)
        if 8 <= x <= 12 and 1 <= y <= 5 and x - y >= 6:
            return colour + (255,)
        return CLEAR
    return pixel


def signal_icon(top, bottom, border):
    def pixel(x, y):
        if x in (0, 43) or y in (0, 17):
            return border + (255,)
        return mix(top, bottom, y / 17.0) + (255,)
    return pixel


def images():
    blue = (40, 80, 150)
    grey = (150, 150, 150)
    yield 480, 10, 30, vertical((226, 234, 250), (196, 212, 240), 30)      # head strip
    yield 484, 10, 18, vertical((245, 250, 255), (213, 220, 255), 18)      # bottom bar
    yield 504, 3, 20, lambda x, y: ((150, 170, 210, 255) if x == 1 else (235, 240, 250, 255))  # border, divider
    for base, colour in ((471, blue), (475, blue)):
        double = base == 475
        yield base, 12, 12, arrow(colour, double)                           # normal
        yield base + 1, 12, 12, arrow((30, 120, 220), double)               # hover
        yield base + 2, 12, 12, arrow((10, 40, 90), double)                 # pressed
        yield base + 3, 12, 12, arrow(grey, double)                         # disabled
    for image, size in ((481, 24), (482, 20), (483, 16)):                  # the zoom levels' cells
        yield image, size, size, frame_square(size, (243, 250, 245), (203, 210, 205))
    yield 468, 20, 20, dot(20, (40, 170, 60))      # routed
    yield 469, 20, 20, dot(20, (250, 160, 20))     # hot
    yield 470, 20, 20, dot(20, (170, 175, 185))    # not routed
    yield 576, 20, 20, corner(20, (220, 40, 40))   # video attribute 2 (also the source row's link mark)
    yield 579, 20, 20, corner(20, (40, 90, 220))   # video attribute 1
    yield 580, 20, 20, lambda x, y: CLEAR          # no attribute
    yield 503, 14, 14, refresh(blue)
    yield 466, 14, 14, refresh((30, 120, 220))
    yield 467, 14, 14, refresh((10, 40, 90))
    yield 397, 10, 30, vertical((236, 238, 242), (222, 225, 232), 30)      # row without signal
    yield 398, 10, 30, vertical((240, 246, 255), (220, 232, 250), 30)      # row with a signal
    yield 479, 10, 30, vertical((255, 246, 200), (250, 226, 140), 30)      # highlighted row
    yield 399, 44, 18, signal_icon((225, 225, 225), (200, 200, 200), (160, 160, 160))  # no signal
    yield 401, 44, 18, signal_icon((255, 255, 255), (225, 235, 250), (120, 150, 200))  # signal


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for image, width, height, pixel in images():
        with open(os.path.join(folder, 'switch_%d.png' % image), 'wb') as handle:
            handle.write(png(width, height, pixel))


if __name__ == '__main__':
    main()
