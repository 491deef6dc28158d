#!/usr/bin/env python3
"""Draws the pictures of the wall dialogs: bitmaps 373 (a screen) and 374
(the selected screen), 32 x 32, 24-bit BMP, for the layout illustration;
icon 375 (a closed padlock), 16 x 16, 32-bit, for the locked windows in the
window list of the window properties dialog (its unlocked windows show icon
324 of the scene pictures).

usage: make_wall_dialog_images.py OUTPUT_FOLDER
"""

import os
import struct
import sys


def bmp24(path, pixels):
    h = len(pixels)
    w = len(pixels[0])
    row = (w * 3 + 3) & ~3
    data = b''
    for y in range(h - 1, -1, -1):
        line = b''.join(struct.pack('<BBB', b, g, r) for (r, g, b) in pixels[y])
        data += line + b'\0' * (row - w * 3)
    header = struct.pack('<2sIHHI', b'BM', 54 + len(data), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, 'wb') as f:
        f.write(header + info + data)


def ico32(path, pixels):
    h = len(pixels)
    w = len(pixels[0])
    xor = b''
    for y in range(h - 1, -1, -1):
        xor += b''.join(struct.pack('<BBBB', b, g, r, a) for (r, g, b, a) in pixels[y])
    mask_row = ((w + 31) // 32) * 4
    mask = b''
    for y in range(h - 1, -1, -1):
        bits = 0
        line = bytearray(mask_row)
        for x in range(w):
            if pixels[y][x][3] == 0:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(line)
    info = struct.pack('<IiiHHIIiiII', 40, w, h * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = info + xor + mask
    header = struct.pack('<HHH', 0, 1, 1)
    entry = struct.pack('<BBBBHHII', w, h, 0, 0, 1, 32, len(image), 6 + 16)
    with open(path, 'wb') as f:
        f.write(header + entry + image)


def screen(selected):
    back = (255, 255, 255)
    frame = (60, 90, 150) if not selected else (30, 110, 60)
    face = (120, 170, 230) if not selected else (120, 210, 120)
    p = [[back] * 32 for _ in range(32)]
    for y in range(3, 24):
        for x in range(2, 30):
            edge = y in (3, 23) or x in (2, 29)
            p[y][x] = frame if edge else face
    for y in range(24, 28):
        for x in range(14, 18):
            p[y][x] = frame
    for x in range(9, 23):
        p[28][x] = frame
    # a highlight across the face
    for i in range(6, 20):
        if 4 + i // 2 < 23:
            p[4 + (i - 6) // 2][i] = (235, 245, 255)
    return p


def padlock(closed):
    clear = (0, 0, 0, 0)
    body = (200, 150, 40, 255)
    edge = (120, 80, 10, 255)
    shackle = (90, 90, 100, 255)
    p = [[clear] * 16 for _ in range(16)]
    for y in range(7, 15):
        for x in range(3, 13):
            p[y][x] = edge if y in (7, 14) or x in (3, 12) else body
    p[10][7] = p[10][8] = p[11][7] = p[11][8] = edge
    left = 5
    right = 10
    top = 2
    for x in range(left, right + 1):
        p[top][x] = shackle
    for y in range(top, 7):
        p[y][right] = shackle
        if closed or y >= 5:
            p[y][left] = shackle
    if not closed:
        # the open shackle stands lifted on its right leg only
        for y in range(top, 5):
            p[y][left] = clear
    return p


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    bmp24(os.path.join(out, 'screen_373.bmp'), screen(False))
    bmp24(os.path.join(out, 'screen_374.bmp'), screen(True))
    ico32(os.path.join(out, 'locked_375.ico'), padlock(True))


if __name__ == '__main__':
    main()
