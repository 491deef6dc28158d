#!/usr/bin/env python3
"""Draws the pictures of the account dialogs as 24-bit BMP files:

- the user administration buttons, 16 x 16 on magenta (the transparent
  colour of the picture buttons): 384 add (a green plus), 383 edit (a
  pencil), 385 save (a disk), 382 delete (a red cross);
- 389, the backup dialog's picture, 32 x 32 on a light blue tile: a stack of
  disks with a green arrow into it;
- 316, the login dialog's backdrop, 320 x 180, stretched over its client
  area: a light blue sky darkening downwards, the faint outline of a video
  wall of 3 x 2 screens on the right, and a teal band along the bottom. The
  corners are plain sky, so the labels drawn on the left stay readable.

usage: make_user_pictures.py OUTPUT_FOLDER
"""

import os
import struct
import sys

MAGENTA = (255, 0, 255)


def canvas(size, colour):
    return [[colour] * size for _ in range(size)]


def fill(p, left, top, right, bottom, colour):
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            p[y][x] = colour


def outline(p, left, top, right, bottom, colour):
    for x in range(left, right + 1):
        p[top][x] = p[bottom][x] = colour
    for y in range(top, bottom + 1):
        p[y][left] = p[y][right] = colour


def add():
    p = canvas(16, MAGENTA)
    edge, face = (0, 100, 0), (40, 170, 40)
    fill(p, 6, 2, 9, 13, edge)
    fill(p, 2, 6, 13, 9, edge)
    fill(p, 7, 3, 8, 12, face)
    fill(p, 3, 7, 12, 8, face)
    return p


def edit():
    p = canvas(16, MAGENTA)
    body, edge, tip, lead = (240, 190, 40), (150, 100, 0), (235, 205, 160), (40, 40, 40)
    # A pencil from the top right down to the bottom left.
    for i in range(3, 12):
        x, y = 15 - i, i - 1
        for d in (-1, 0, 1):
            p[y][x + d] = body
        p[y][x + 2] = edge
        p[y + 1][x - 1] = edge
    p[0][13] = p[0][14] = p[1][14] = (220, 120, 140)  # the eraser
    for x, y in ((3, 11), (2, 12), (3, 12), (2, 13)):
        p[y][x] = tip
    p[14][1] = p[13][1] = p[14][2] = lead
    return p


def save():
    p = canvas(16, MAGENTA)
    body, edge, label, shutter = (40, 80, 170), (10, 30, 90), (250, 250, 250), (170, 170, 180)
    fill(p, 1, 1, 14, 14, body)
    outline(p, 1, 1, 14, 14, edge)
    fill(p, 3, 2, 12, 7, label)
    fill(p, 4, 10, 11, 13, shutter)
    fill(p, 9, 11, 10, 12, edge)
    return p


def delete():
    p = canvas(16, MAGENTA)
    edge, face = (130, 0, 0), (215, 40, 40)
    for i in range(2, 14):
        for d in (-1, 0, 1):
            for x in (i + d, 15 - i + d):
                if 1 <= x <= 14:
                    p[i][x] = edge
    for i in range(3, 13):
        p[i][i] = p[i][15 - i] = face
    return p


def backup():
    tile, border = (205, 225, 245), (90, 130, 180)
    p = canvas(32, tile)
    outline(p, 0, 0, 31, 31, border)
    disk, rim, light = (70, 110, 170), (30, 60, 110), (150, 185, 225)
    # Three stacked disks, the drive of the backup set.
    for top in (12, 18, 24):
        fill(p, 5, top, 22, top + 4, disk)
        outline(p, 5, top, 22, top + 4, rim)
        fill(p, 7, top + 1, 20, top + 1, light)
    # A green arrow coming down into the stack.
    arrow, dark = (40, 160, 60), (10, 90, 30)
    fill(p, 24, 3, 27, 14, arrow)
    for row in range(0, 5):
        fill(p, 21 + row, 15 + row, 30 - row, 15 + row, arrow)
    outline(p, 23, 2, 28, 2, dark)
    return p


LOGIN_WIDTH, LOGIN_HEIGHT = 320, 180


def login_sky(y):
    top, bottom = (226, 237, 250), (188, 212, 236)
    t = y / (LOGIN_HEIGHT - 1)
    return tuple(int(a + (b - a) * t) for a, b in zip(top, bottom))


def login_backdrop():
    p = [[login_sky(y)] * LOGIN_WIDTH for y in range(LOGIN_HEIGHT)]
    p = [list(row) for row in p]
    # The video wall: 3 x 2 screens, each a slightly deeper blue with a
    # lighter frame, well inside the picture.
    frame, face = (170, 198, 230), (205, 222, 242)
    for row in range(2):
        for col in range(3):
            left, top = 150 + col * 50, 30 + row * 40
            fill(p, left, top, left + 46, top + 36, face)
            outline(p, left, top, left + 46, top + 36, frame)
    # The stand under the wall.
    fill(p, 222, 110, 228, 124, frame)
    fill(p, 200, 124, 250, 127, frame)
    # A teal band along the bottom, clear of the corners.
    fill(p, 12, LOGIN_HEIGHT - 10, LOGIN_WIDTH - 13, LOGIN_HEIGHT - 8, (60, 160, 170))
    return p


def write_bmp(path, pixels):
    width, height = len(pixels[0]), len(pixels)
    row = b''
    image = b''
    for line in reversed(pixels):
        row = b''.join(struct.pack('<BBB', b, g, r) for (r, g, b) in line)
        row += b'\0' * ((4 - len(row) % 4) % 4)
        image += row
    header = struct.pack('<2sIHHI', b'BM', 54 + len(image), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(image), 2835, 2835, 0, 0)
    with open(path, 'wb') as handle:
        handle.write(header + info + image)


def main(argv):
    if len(argv) != 2:
        sys.exit(__doc__)
    folder = argv[1]
    os.makedirs(folder, exist_ok=True)
    for number, draw in ((384, add), (383, edit), (385, save), (382, delete), (389, backup), (316, login_backdrop)):
        write_bmp(os.path.join(folder, 'user_%d.bmp' % number), draw())


if __name__ == '__main__':
    main(sys.argv)
