#!/usr/bin/env python3
"""Draws the chassis picture's bitmaps: the chassis front panels by height
and the card face plates by model, in the folders "board_image" (horizontal
chassis, cards lying) and "vertical_board_image" (vertical chassis, cards
standing). 24-bit BMP files, drawn at the sizes the picture shows them
(chassis at the window's client size, cards at the size of one slot).

usage: make_board_images.py OUTPUT_FOLDER
"""

import os
import struct
import sys

# ---- A tiny canvas -----------------------------------------------------------


class Canvas:
    def __init__(self, width, height, colour):
        self.width, self.height = width, height
        self.pixels = [[colour] * width for _ in range(height)]

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(self.height, y1)):
            row = self.pixels[y]
            for x in range(max(0, x0), min(self.width, x1)):
                row[x] = colour

    def frame(self, x0, y0, x1, y1, light, dark):
        self.rect(x0, y0, x1, y0 + 1, light)
        self.rect(x0, y0, x0 + 1, y1, light)
        self.rect(x0, y1 - 1, x1, y1, dark)
        self.rect(x1 - 1, y0, x1, y1, dark)

    def disc(self, cx, cy, r, colour):
        for y in range(cy - r, cy + r + 1):
            for x in range(cx - r, cx + r + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r + r and 0 <= x < self.width and 0 <= y < self.height:
                    self.pixels[y][x] = colour

    def text(self, x, y, text, colour, scale=1):
        for ch in text.upper():
            glyph = FONT.get(ch, FONT[' '])
            for gy, line in enumerate(glyph):
                for gx, bit in enumerate(line):
                    if bit == '#':
                        self.rect(x + gx * scale, y + gy * scale, x + (gx + 1) * scale, y + (gy + 1) * scale, colour)
            x += 4 * scale

    def rotated(self):
        """The canvas turned a quarter to the left (a lying card stands up)."""
        turned = Canvas(self.height, self.width, (0, 0, 0))
        for y in range(self.height):
            for x in range(self.width):
                turned.pixels[self.width - 1 - x][y] = self.pixels[y][x]
        return turned

    def save(self, path):
        stride = (self.width * 3 + 3) & ~3
        data = bytearray()
        for row in reversed(self.pixels):
            line = bytearray()
            for r, g, b in row:
                line += bytes((b, g, r))
            line += b'\0' * (stride - len(line))
            data += line
        header = struct.pack('<2sIHHI', b'BM', 54 + len(data), 0, 0, 54)
        info = struct.pack('<IiiHHIIiiII', 40, self.width, self.height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
        with open(path, 'wb') as handle:
            handle.write(header + info + data)


FONT_ROWS = {
    'A': ".#. #.# ### #.# #.#", 'B': "##. #.# ##. #.# ##.", 'C': ".## #.. #.. #.. .##", 'D': "##. #.# #.# #.# ##.",
    'E': "### #.. ##. #.. ###", 'F': "### #.. ##. #.. #..", 'G': ".## #.. #.# #.# .##", 'H': "#.# #.# ### #.# #.#",
    'I': "### .#. .#. .#. ###", 'J': "..# ..# ..# #.# .#.", 'K': "#.# #.# ##. #.# #.#", 'L': "#.. #.. #.. #.. ###",
    'M': "#.# ### ### #.# #.#", 'N': "##. #.# #.# #.# #.#", 'O': ".#. #.# #.# #.# .#.", 'P': "##. #.# ##. #.. #..",
    'Q': ".#. #.# #.# ##. .##", 'R': "##. #.# ##. #.# #.#", 'S': ".## #.. .#. ..# ##.", 'T': "### .#. .#. .#. .#.",
    'U': "#.# #.# #.# #.# ###", 'V': "#.# #.# #.# #.# .#.", 'W': "#.# #.# ### ### #.#", 'X': "#.# #.# .#. #.# #.#",
    'Y': "#.# #.# .#. .#. .#.", 'Z': "### ..# .#. #.. ###", '0': "### #.# #.# #.# ###", '1': ".#. ##. .#. .#. ###",
    '2': "##. ..# .#. #.. ###", '3': "##. ..# .#. ..# ##.", '4': "#.# #.# ### ..# ..#", '5': "### #.. ##. ..# ##.",
    '6': ".## #.. ### #.# ###", '7': "### ..# .#. .#. .#.", '8': "### #.# ### #.# ###", '9': "### #.# ### ..# ##.",
    ' ': "... ... ... ... ...", '-': "... ... ### ... ...", '.': "... ... ... ... .#.", '/': "..# ..# .#. #.. #..",
}
FONT = {ch: rows.split() for ch, rows in FONT_ROWS.items()}

# ---- Colours -----------------------------------------------------------------

METAL = (58, 62, 68)
METAL_LIGHT = (104, 110, 118)
METAL_DARK = (28, 30, 34)
BAY = (20, 22, 26)
SCREW = (150, 154, 160)
LABEL = (228, 230, 232)

# ---- Chassis -----------------------------------------------------------------

# file, client size (the window of that chassis height less its frame) and
# the slot bay's insets (left, top, right, bottom) as the picture places it.
CHASSIS = [
    ('1.5U.bmp', 675, 74, (85, 10, 65, 10)),
    ('2U.bmp', 676, 114, (85, 10, 65, 10)),
    ('3U.bmp', 676, 148, (80, 5, 50, 5)),
    ('8U.bmp', 660, 450, (57, 58, 57, 175)),
    ('12U.bmp', 648, 687, (35, 3, 35, 130)),
    ('18U.bmp', 641, 761, (35, 3, 35, 120)),
    ('26U.bmp', 638, 761, (35, 3, 35, 85)),
]


def draw_chassis(width, height, insets, units, vertical):
    c = Canvas(width, height, METAL)
    c.frame(0, 0, width, height, METAL_LIGHT, METAL_DARK)
    left, top, right, bottom = insets
    # Rack ears with their mounting holes.
    ear = min(18, left // 2)
    for x0 in (0, width - ear):
        c.rect(x0, 0, x0 + ear, height, METAL_DARK)
        c.frame(x0, 0, x0 + ear, height, METAL_LIGHT, METAL_DARK)
        holes = max(1, height // 45)
        for i in range(holes):
            c.disc(x0 + ear // 2, (2 * i + 1) * height // (2 * holes), 3, BAY)
    # The bay the cards sit in, with guide rails.
    c.rect(left, top, width - right, height - bottom, BAY)
    c.frame(left - 1, top - 1, width - right + 1, height - bottom + 1, METAL_DARK, METAL_LIGHT)
    # Power and run lamps, the name plate.
    lamp_x = ear + 10
    if lamp_x + 20 < left:
        c.disc(lamp_x, top + 8, 3, (60, 200, 90))
        c.disc(lamp_x + 12, top + 8, 3, (230, 170, 40))
        c.text(lamp_x - 4, top + 16, 'PWR', LABEL)
    scale = 2 if height > 200 else 1
    name = 'ORVANTA %sU' % units
    if height - bottom + 6 + 5 * scale < height - 2 and bottom >= 20:
        c.text(left + 8, height - bottom + 8, name, LABEL, scale)
        # Fans and vents below the bay of a tall chassis.
        vent_top = height - bottom + 20 * scale
        for x in range(left + 8, width - right - 8, 10):
            c.rect(x, vent_top, x + 5, height - 10, METAL_DARK)
    else:
        c.text(width - right + 4, height // 2 - 2, '%sU' % units, LABEL)
    return c


# ---- Cards -------------------------------------------------------------------

# file -> (plate colour, label, connectors); a connector kind draws its shape.
CARDS = {
    '4k Geometry correction output Card.bmp': ((36, 70, 52), '4K GEO OUT', ['hdmi'] * 2),
    'SYS_Control_Card.bmp': ((86, 90, 96), 'SYSTEM', ['rj45', 'rj45', 'usb', 'db9']),
    'DVI-M input Card.bmp': ((40, 56, 90), 'DVI-M IN', ['dvi'] * 2),
    'HDMI input Card.bmp': ((40, 56, 90), 'HDMI IN', ['hdmi'] * 4),
    'SDI input Card.bmp': ((40, 56, 90), 'SDI IN', ['bnc'] * 4),
    'DVI input Card.bmp': ((40, 56, 90), 'DVI IN', ['dvi'] * 4),
    'HDbaseT input Card.bmp': ((40, 56, 90), 'HDBT IN', ['rj45'] * 4),
    'IP input Card.bmp': ((40, 56, 90), 'IP IN', ['rj45', 'rj45']),
    'Displayport 4K30 input Card.bmp': ((40, 56, 90), 'DP 4K30 IN', ['dp'] * 2),
    'DP Duallink DVI input Card.bmp': ((40, 56, 90), 'DP DVI IN', ['dp', 'dvi']),
    'HDMI 4K30 input Card.bmp': ((40, 56, 90), 'HDMI 4K30', ['hdmi'] * 2),
    '8K 4K60 input Card.bmp': ((52, 48, 96), '8K 4K60 IN', ['dp', 'hdmi', 'hdmi']),
    'HDbaseT HDMI 4K input Card.bmp': ((40, 56, 90), 'HDBT 4K IN', ['rj45', 'hdmi']),
    '4K60 input Card.bmp': ((52, 48, 96), '4K60 IN', ['hdmi', 'dp']),
    'DP HDMI 4K input Card.bmp': ((40, 56, 90), 'DP HDMI 4K', ['dp', 'hdmi']),
    'CVBS input Card.bmp': ((40, 56, 90), 'CVBS IN', ['bnc'] * 4),
    'DVI output Card.bmp': ((36, 70, 52), 'DVI OUT', ['dvi'] * 4),
    'HDMI output Card.bmp': ((36, 70, 52), 'HDMI OUT', ['hdmi'] * 4),
    'SDI output Card.bmp': ((36, 70, 52), 'SDI OUT', ['bnc'] * 4),
    'Edge blending output card.bmp': ((36, 70, 52), 'BLEND OUT', ['hdmi'] * 4),
    'HDMI output Card Enhanced.bmp': ((30, 84, 60), 'HDMI OUT E', ['hdmi'] * 4),
    'HDMI 4K output Card.bmp': ((30, 84, 60), 'HDMI 4K OUT', ['hdmi'] * 2),
    'HDbaseT output Card.bmp': ((36, 70, 52), 'HDBT OUT', ['rj45'] * 4),
    'DVI output Card Enhanced.bmp': ((30, 84, 60), 'DVI OUT E', ['dvi'] * 4),
    'IP Preview Card.bmp': ((80, 50, 90), 'IP PREVIEW', ['rj45', 'rj45']),
    '3D SYNC Card.bmp': ((30, 80, 86), '3D SYNC', ['bnc', 'bnc']),
    'Audio_input output Card.bmp': ((92, 70, 40), 'AUDIO I/O', ['jack'] * 4),
}

CARD_WIDTH, CARD_HEIGHT = 264, 26


def draw_connector(c, kind, x, cy):
    """Draws one connector centred on row cy from column x; returns its width."""
    if kind == 'hdmi':
        c.rect(x, cy - 4, x + 16, cy + 4, (20, 20, 20))
        c.rect(x + 2, cy - 2, x + 14, cy + 2, (190, 170, 90))
        return 16
    if kind == 'dvi':
        c.rect(x, cy - 5, x + 28, cy + 5, (236, 236, 230))
        for px in range(x + 4, x + 24, 3):
            c.rect(px, cy - 2, px + 1, cy + 2, (60, 60, 60))
        return 28
    if kind == 'dp':
        c.rect(x, cy - 4, x + 15, cy + 4, (20, 20, 20))
        c.rect(x + 2, cy - 2, x + 12, cy + 2, (170, 170, 170))
        return 15
    if kind == 'rj45':
        c.rect(x, cy - 6, x + 13, cy + 6, (200, 200, 196))
        c.rect(x + 2, cy - 4, x + 11, cy + 4, (30, 30, 30))
        c.rect(x + 1, cy - 6, x + 3, cy - 4, (60, 200, 90))
        return 13
    if kind == 'usb':
        c.rect(x, cy - 3, x + 12, cy + 3, (170, 170, 170))
        c.rect(x + 2, cy - 1, x + 10, cy + 1, (30, 60, 150))
        return 12
    if kind == 'db9':
        c.rect(x, cy - 5, x + 22, cy + 5, (170, 170, 170))
        c.rect(x + 3, cy - 3, x + 19, cy + 3, (30, 30, 30))
        return 22
    if kind in ('bnc', 'jack'):
        outer = (196, 196, 200) if kind == 'bnc' else (40, 40, 40)
        c.disc(x + 6, cy, 6, outer)
        c.disc(x + 6, cy, 2, (30, 30, 30) if kind == 'bnc' else (200, 120, 40))
        return 13
    return 0


def draw_card(plate, label, connectors):
    c = Canvas(CARD_WIDTH, CARD_HEIGHT, plate)
    light = tuple(min(255, v + 50) for v in plate)
    dark = tuple(max(0, v - 30) for v in plate)
    c.frame(0, 0, CARD_WIDTH, CARD_HEIGHT, light, dark)
    cy = CARD_HEIGHT // 2
    for x in (6, CARD_WIDTH - 7):
        c.disc(x, cy, 3, SCREW)
        c.rect(x - 2, cy, x + 3, cy + 1, (70, 70, 70))
    c.text(14, cy - 2, label, LABEL)
    c.disc(14 + 4 * len(label) + 6, cy, 2, (60, 210, 90))
    x = CARD_WIDTH - 16
    for kind in reversed(connectors):
        width = draw_connector(c, kind, 0, -100)  # measure only
        x -= width
        draw_connector(c, kind, x, cy)
        x -= 6
    return c


def draw_blank():
    c = Canvas(CARD_WIDTH, CARD_HEIGHT, (46, 48, 52))
    c.frame(0, 0, CARD_WIDTH, CARD_HEIGHT, (90, 92, 96), (24, 26, 28))
    cy = CARD_HEIGHT // 2
    for x in (6, CARD_WIDTH - 7):
        c.disc(x, cy, 3, SCREW)
    return c


def main(argv):
    if len(argv) != 2:
        sys.exit(__doc__)
    out = argv[1]
    for vertical in (False, True):
        folder = os.path.join(out, 'vertical_board_image' if vertical else 'board_image')
        os.makedirs(folder, exist_ok=True)
        for name, width, height, insets in CHASSIS:
            draw_chassis(width, height, insets, name[:-5], vertical).save(os.path.join(folder, name))
        cards = dict((name, draw_card(*look)) for name, look in CARDS.items())
        cards['blank_input.bmp'] = draw_blank()
        for name, canvas in cards.items():
            (canvas.rotated() if vertical else canvas).save(os.path.join(folder, name))


if __name__ == '__main__':
    main(sys.argv)
