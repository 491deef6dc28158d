#!/usr/bin/env python3
"""Draws the main window's pictures: the ribbon and tree icons (ICO files
with 16 and 32 pixel images, 32-bit with alpha) and the strips of the
ribbon categories, panels, outlook panes and tool bars (24-bit BMP files,
magenta where nothing is drawn). One style throughout: a rounded tile in
the colour of its group with a white glyph on it.

usage: make_mainframe_images.py OUTPUT_FOLDER
"""

import math
import os
import struct
import sys

SUPER = 3  # samples per pixel along each axis

# ---- Shapes in a 32-unit square ----------------------------------------------


def rect(x0, y0, x1, y1):
    return ('rect', (x0, y0, x1, y1), lambda x, y: x0 <= x < x1 and y0 <= y < y1)


def circle(cx, cy, r):
    return ('bbox', (cx - r, cy - r, cx + r, cy + r),
            lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r)


def ring(cx, cy, r0, r1, start=0.0, end=360.0):
    def inside(x, y):
        d = (x - cx) ** 2 + (y - cy) ** 2
        if not r0 * r0 <= d <= r1 * r1:
            return False
        a = math.degrees(math.atan2(cy - y, x - cx)) % 360.0
        return start <= a <= end if start <= end else (a >= start or a <= end)
    return ('bbox', (cx - r1, cy - r1, cx + r1, cy + r1), inside)


def poly(*points):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]

    def inside(x, y):
        hit = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit
    return ('bbox', (min(xs), min(ys), max(xs), max(ys)), inside)


def line(x0, y0, x1, y1, width=2.5):
    dx, dy = x1 - x0, y1 - y0
    length = math.hypot(dx, dy) or 1.0
    nx, ny = -dy / length * width / 2, dx / length * width / 2
    return poly((x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny))


def rounded(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x < x1 and y0 <= y < y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return ('bbox', (x0, y0, x1, y1), inside)


# A 3 x 5 digit font, for the numbered tool-bar buttons.
DIGITS = {
    '0': ['111', '101', '101', '101', '111'], '1': ['010', '110', '010', '010', '111'],
    '2': ['111', '001', '111', '100', '111'], '3': ['111', '001', '111', '001', '111'],
    '4': ['101', '101', '111', '001', '001'], '5': ['111', '100', '111', '001', '111'],
    '6': ['111', '100', '111', '101', '111'], '7': ['111', '001', '010', '010', '010'],
    '8': ['111', '101', '111', '101', '111'], '9': ['111', '101', '111', '001', '111'],
}


def digits(text, x, y, cell):
    shapes = []
    for ch in text:
        for row, bits in enumerate(DIGITS[ch]):
            for col, bit in enumerate(bits):
                if bit == '1':
                    shapes.append(rect(x + col * cell, y + row * cell, x + (col + 1) * cell, y + (row + 1) * cell))
        x += 4 * cell
    return shapes


# ---- Glyphs ------------------------------------------------------------------------

def g_monitor():
    return [rounded(6, 8, 26, 21, 1.5), ('cut', rect(8, 10, 24, 19)), rect(14, 21, 18, 24), rect(11, 24, 21, 26)]


def g_plus():
    return [rect(14, 8, 18, 24), rect(8, 14, 24, 18)]


def g_cross():
    return [line(9, 9, 23, 23, 4), line(23, 9, 9, 23, 4)]


def g_clear():
    return [rounded(7, 9, 25, 23, 2), ('cut', rect(9, 11, 23, 21)), line(11, 13, 21, 19, 2.5), line(21, 13, 11, 19, 2.5)]


def g_lock():
    return [ring(16, 13, 4, 7, 0, 180), rect(9, 12.5, 12, 15), rect(20, 12.5, 23, 15),
            rounded(8, 15, 24, 26, 2), ('cut', circle(16, 19.5, 2)), ('cut', rect(15, 20, 17, 24))]


def g_arrow(up=True, bar=False):
    shapes = []
    if up:
        shapes += [poly((16, 7), (25, 17), (19.5, 17), (19.5, 25), (12.5, 25), (12.5, 17), (7, 17))]
        if bar:
            shapes = [rect(7, 5, 25, 8)] + [poly((16, 9), (25, 18), (19.5, 18), (19.5, 26), (12.5, 26), (12.5, 18), (7, 18))]
    else:
        shapes += [poly((16, 25), (25, 15), (19.5, 15), (19.5, 7), (12.5, 7), (12.5, 15), (7, 15))]
        if bar:
            shapes = [rect(7, 24, 25, 27)] + [poly((16, 23), (25, 14), (19.5, 14), (19.5, 6), (12.5, 6), (12.5, 14), (7, 14))]
    return shapes


def g_gear():
    shapes = [circle(16, 16, 8)]
    for k in range(8):
        a = math.radians(k * 45)
        shapes.append(line(16 + 6 * math.cos(a), 16 + 6 * math.sin(a), 16 + 11 * math.cos(a), 16 + 11 * math.sin(a), 3.5))
    shapes.append(('cut', circle(16, 16, 3.5)))
    return shapes


def g_snap(kind):
    shapes = []
    if kind in ('grid', 'both'):
        for v in (8, 16, 24):
            shapes.append(rect(v - 0.75, 6, v + 0.75, 26))
            shapes.append(rect(6, v - 0.75, 26, v + 0.75))
    if kind in ('window', 'both'):
        shapes += [rect(9, 9, 20, 18), ('cut', rect(11, 11, 18, 16)), rect(14, 14, 25, 23)]
    return shapes


def g_folder():
    return [poly((6, 9), (13, 9), (15, 11), (26, 11), (26, 24), (6, 24)), ('cut', rect(8, 14, 24, 22))]


def g_disk():
    return [rounded(7, 7, 25, 25, 1.5), ('cut', rect(11, 7, 21, 13)), rect(17, 8, 19, 12), ('cut', rect(10, 17, 22, 25))]


def g_refresh():
    return [ring(16, 16, 6, 9, 30, 330), poly((22, 6), (27, 14), (18.5, 13.5))]


def g_clock():
    return [ring(16, 16, 8, 10.5), rect(15, 9, 17, 17), rect(15, 15, 22, 17)]


def g_loop():
    return [ring(16, 16, 6, 9, 200, 340), ring(16, 16, 6, 9, 20, 160),
            poly((25, 12), (27, 18), (21, 17)), poly((7, 20), (5, 14), (11, 15))]


def g_pencil():
    return [poly((20, 7), (25, 12), (12, 25), (7, 25), (7, 20)), ('cut', line(18, 10, 22, 14, 1))]


def g_load():
    return [rect(14, 6, 18, 15), poly((9, 14), (23, 14), (16, 21)), rect(7, 22, 25, 26)]


def g_eye():
    return [poly((5, 16), (11, 10), (21, 10), (27, 16), (21, 22), (11, 22)), ('cut', circle(16, 16, 4.5)), circle(16, 16, 2.5)]


def g_sync():
    return g_monitor() + [('cut', rect(10, 12, 22, 17)), poly((12, 13), (17, 13), (17, 11), (21, 14.5), (17, 18), (17, 16), (12, 16))]


def g_camera():
    return [rounded(5, 11, 21, 23, 2), poly((21, 15), (27, 11), (27, 23), (21, 19))]


def g_power(on=True):
    shapes = [ring(16, 17, 6, 9, 120, 60), rect(14.5, 5, 17.5, 17)]
    if not on:
        shapes.append(line(7, 25, 25, 7, 2.5))
    return shapes


def g_info():
    return [circle(16, 9, 2.5), rect(14, 13, 18, 25), rect(12, 13, 14, 15), rect(12, 23, 20, 25)]


def g_exit():
    return [rect(7, 6, 17, 26), ('cut', rect(9, 8, 15, 24)), rect(13, 14.5, 22, 17.5), poly((21, 11), (27, 16), (21, 21))]


def g_plug():
    return [rect(11, 5, 13, 11), rect(19, 5, 21, 11), rounded(8, 10, 24, 19, 2), poly((12, 19), (20, 19), (17, 23), (15, 23)), rect(15, 22, 17, 27)]


def g_backup(restore=False):
    shapes = [rounded(7, 14, 25, 26, 1.5), ('cut', rect(9, 19, 23, 24))]
    if restore:
        shapes += [rect(14, 5, 18, 12), poly((10, 9), (22, 9), (16, 3.5))]
    else:
        shapes += [rect(14, 4, 18, 10), poly((10, 9), (22, 9), (16, 14.5))]
    return shapes


def g_user():
    return [circle(16, 11, 5), poly((6, 26), (8, 19), (12, 17), (20, 17), (24, 19), (26, 26))]


def g_list():
    shapes = []
    for y in (8, 14.5, 21):
        shapes += [rect(7, y, 10, y + 3), rect(12, y, 25, y + 3)]
    return shapes


def g_layout():
    return [rect(6, 7, 26, 25), ('cut', rect(8, 9, 15, 15)), ('cut', rect(17, 9, 24, 15)),
            ('cut', rect(8, 17, 15, 23)), ('cut', rect(17, 17, 24, 23))]


def g_wall():
    return [rect(5, 8, 27, 24), ('cut', rect(7, 10, 15.5, 15.5)), ('cut', rect(16.5, 10, 25, 15.5)),
            ('cut', rect(7, 16.5, 15.5, 22)), ('cut', rect(16.5, 16.5, 25, 22)), rect(14, 24, 18, 27)]


def g_resolution():
    return g_monitor() + [('cut', rect(8, 10, 24, 19)), line(10, 17, 22, 12, 1.5), poly((22, 10), (24, 13), (20, 13))]


def g_map(cancel=False):
    shapes = [rect(5, 8, 12, 13), rect(5, 19, 12, 24), rect(20, 8, 27, 13), rect(20, 19, 27, 24),
              line(12, 10.5, 20, 21.5, 2), line(12, 21.5, 20, 10.5, 2)]
    if cancel:
        shapes.append(('cut', rect(14, 13, 18, 19)))
    return shapes


def g_input():
    return [rect(17, 7, 26, 25), ('cut', rect(19, 9, 24, 23)), rect(5, 14.5, 14, 17.5), poly((13, 11), (19, 16), (13, 21))]


def g_crop():
    return [rect(9, 5, 12, 23), rect(9, 20, 27, 23), rect(5, 9, 23, 12), rect(20, 9, 23, 27)]


def g_logo():
    return [poly((16, 5), (19, 13), (27, 13), (21, 18), (23, 26), (16, 21), (9, 26), (11, 18), (5, 13), (13, 13))]


def g_area(cancel=False):
    shapes = [rect(6, 6, 26, 26), ('cut', rect(8, 8, 24, 24)), rect(11, 11, 21, 21)]
    if cancel:
        shapes += [('cut', rect(13, 13, 19, 19)), line(8, 24, 24, 8, 2.5)]
    return shapes


def g_test():
    shapes = []
    for k, x in enumerate(range(6, 26, 4)):
        shapes.append(rect(x, 8 + (k % 2) * 2, x + 3, 24))
    return shapes


def g_reset():
    return [ring(16, 16, 6, 9, 60, 390 - 60), poly((5, 8), (13, 8), (9, 14))]


def g_card():
    return [rect(5, 9, 27, 23), ('cut', rect(7, 11, 25, 21)), rect(9, 13, 16, 19), rect(18, 13, 23, 15), rect(18, 17, 23, 19), rect(8, 23, 24, 26)]


def g_3d():
    return [poly((16, 5), (26, 10), (26, 22), (16, 27), (6, 22), (6, 10)), ('cut', poly((16, 8), (23, 11.5), (16, 15), (9, 11.5))),
            ('cut', line(16, 16, 16, 25, 1.2)), ('cut', line(8, 13, 15, 16.5, 1.2)), ('cut', line(24, 13, 17, 16.5, 1.2))]


def g_network():
    return [circle(16, 8, 3.5), circle(8, 24, 3.5), circle(24, 24, 3.5), line(16, 8, 8, 24, 2), line(16, 8, 24, 24, 2), line(8, 24, 24, 24, 2)]


def g_echo():
    return g_monitor() + [('cut', rect(8, 10, 24, 19)), rect(10, 12, 15, 17), rect(17, 12, 22, 17)]


def g_scene():
    return [rect(6, 8, 26, 24), ('cut', rect(8, 10, 24, 22)), poly((9, 21), (14, 14), (18, 19), (20, 16), (23, 21)), circle(20, 13, 1.8)]


def g_blend():
    # Two overlapping screens: the edge blending of neighbouring projectors.
    return [rect(4, 9, 19, 23), ('cut', rect(6, 11, 17, 21)), rect(13, 9, 28, 23), ('cut', rect(15, 11, 26, 21)),
            rect(15, 11, 17, 21)]


def g_switch_user():
    return g_user() + [('cut', rect(18, 17, 30, 30)), poly((19, 22), (24, 18), (24, 20.5), (29, 20.5), (29, 23.5),
                                                           (24, 23.5), (24, 26))]


def g_matrix():
    # A crossbar: three inputs, three outputs, crossing lines.
    return [rect(4, 7, 9, 11), rect(4, 14, 9, 18), rect(4, 21, 9, 25), rect(23, 7, 28, 11), rect(23, 14, 28, 18),
            rect(23, 21, 28, 25), line(9, 9, 23, 23, 1.8), line(9, 16, 23, 9, 1.8), line(9, 23, 23, 16, 1.8)]


def g_question():
    return [ring(16, 12, 3, 6, 300, 180), rect(14.5, 15, 17.5, 20), circle(16, 24, 2)]


# ---- What is drawn --------------------------------------------------------------

BLUE, GREEN, ORANGE, RED, TEAL, PURPLE, GREY, SLATE = (
    (52, 112, 196), (58, 150, 74), (222, 128, 34), (200, 58, 52),
    (32, 142, 150), (124, 82, 176), (120, 124, 132), (70, 86, 110))
WALL_COLOURS = [(52, 112, 196), (58, 150, 74), (222, 128, 34), (200, 58, 52), (124, 82, 176), (32, 142, 150)]

ICONS = {
    # Ribbon, main page
    635: (TEAL, g_plug), 645: (BLUE, g_plus), 631: (BLUE, g_cross), 637: (BLUE, g_clear), 641: (BLUE, g_lock),
    650: (GREEN, lambda: g_arrow(True, True)), 649: (GREEN, lambda: g_arrow(False, True)),
    638: (GREEN, lambda: g_arrow(True)), 644: (GREEN, lambda: g_arrow(False)), 639: (GREEN, g_gear),
    628: (GREEN, lambda: g_snap('window')), 630: (GREEN, lambda: g_snap('grid')), 629: (GREEN, lambda: g_snap('both')),
    626: (ORANGE, g_folder), 622: (ORANGE, g_disk), 640: (ORANGE, g_refresh), 627: (ORANGE, g_clock),
    636: (ORANGE, g_loop), 624: (ORANGE, g_pencil), 634: (ORANGE, g_load),
    648: (PURPLE, g_eye), 642: (PURPLE, g_sync), 633: (PURPLE, g_echo), 623: (PURPLE, g_gear),
    632: (SLATE, g_info), 643: (RED, g_exit), 651: (TEAL, g_matrix),
    # Configuration
    606: (TEAL, g_layout), 607: (TEAL, g_wall), 612: (TEAL, g_resolution), 613: (TEAL, g_map),
    621: (TEAL, lambda: g_map(True)),
    615: (BLUE, g_input), 614: (BLUE, g_crop), 616: (BLUE, g_logo), 609: (BLUE, g_area),
    608: (BLUE, lambda: g_area(True)), 618: (BLUE, g_test), 611: (RED, g_reset), 620: (PURPLE, g_card),
    605: (PURPLE, g_network), 604: (PURPLE, g_3d), 617: (BLUE, g_refresh), 652: (TEAL, g_blend),
    654: (GREEN, lambda: g_power(True)),
    # Management
    595: (SLATE, g_backup), 597: (SLATE, lambda: g_backup(True)), 598: (SLATE, g_user), 599: (GREEN, g_gear),
    600: (GREEN, lambda: g_power(True)), 601: (RED, lambda: g_power(False)), 602: (PURPLE, g_camera),
    603: (SLATE, g_list), 653: (SLATE, g_switch_user),
    # Trees and the quick-scene bar
    369: (BLUE, g_input), 368: (GREY, g_question), 371: (GREY, g_monitor),
    428: (WALL_COLOURS[0], g_monitor), 429: (WALL_COLOURS[1], g_monitor), 430: (WALL_COLOURS[2], g_monitor),
    431: (WALL_COLOURS[3], g_monitor), 432: (WALL_COLOURS[4], g_monitor), 433: (WALL_COLOURS[5], g_monitor),
    434: (GREY, g_monitor), 625: (ORANGE, g_scene),
}

# Strips: (file id, picture size, pictures).
PANEL_PICTURES = [(GREY, g_list), (TEAL, g_plug), (ORANGE, g_scene), (BLUE, g_layout), (GREEN, g_gear),
                  (SLATE, g_info), (RED, g_exit), (BLUE, g_area)]
MAIN_PICTURES = [(GREY, g_list)] * 22
for index, picture in {9: (ORANGE, g_disk), 10: (ORANGE, g_folder), 13: (TEAL, g_plug), 17: (RED, g_exit),
                       3: (GREEN, g_gear), 4: (GREEN, lambda: g_power(True)), 5: (RED, lambda: g_power(False)),
                       15: (BLUE, lambda: g_area(True)), 21: (BLUE, g_area)}.items():
    MAIN_PICTURES[index] = picture
CONFIG_PICTURES = list(MAIN_PICTURES)
CONFIG_PICTURES[17] = (PURPLE, g_3d)
MANAGE_PICTURES = [(SLATE, g_backup), (SLATE, lambda: g_backup(True)), (SLATE, g_user), (GREEN, g_gear),
                   (GREEN, lambda: g_power(True)), (RED, lambda: g_power(False))]
PAGE_PICTURES = [(BLUE, g_input), (TEAL, g_monitor)]


def scene_button(n, hot):
    return ((255, 170, 60) if hot else ORANGE, lambda: [rect(5, 5, 27, 27), ('cut', rect(7, 7, 25, 25))] + digits(str(n), 16 - (4 * len(str(n)) - 1) * 1.5, 9, 3) if n < 10 else
            [rect(5, 5, 27, 27), ('cut', rect(7, 7, 25, 25))] + digits(str(n), 9.5, 11, 2))


def wall_button(n, hot):
    return ((90, 150, 235) if hot else BLUE, lambda: [rect(4, 6, 28, 22), ('cut', rect(6, 8, 26, 20)), rect(14, 22, 18, 25), rect(9, 25, 23, 27)] + digits(str(n), 13, 9.5, 2))


def wall_switch_button(hot):
    return ((120, 200, 130) if hot else GREEN, lambda: [rect(4, 6, 28, 22), ('cut', rect(6, 8, 26, 20)), rect(14, 22, 18, 25),
                                                         rect(9, 25, 23, 27), rect(9, 11, 15, 17), ('cut', rect(10.5, 12.5, 13.5, 15.5)),
                                                         rect(17, 11, 23, 17)])


STRIPS = [
    (311, 16, PANEL_PICTURES), (313, 16, MAIN_PICTURES), (312, 32, MAIN_PICTURES),
    (587, 32, CONFIG_PICTURES), (594, 32, MANAGE_PICTURES),
    (188, 24, PAGE_PICTURES), (189, 24, PAGE_PICTURES), (190, 16, PAGE_PICTURES), (191, 16, PAGE_PICTURES),
    (112, 32, [(BLUE, g_wall)]),
    (130, 32, [scene_button(n, False) for n in range(1, 11)]), (493, 32, [scene_button(n, True) for n in range(1, 11)]),
    (422, 32, [wall_button(n, False) for n in range(1, 7)] + [wall_switch_button(False)]),
    (423, 32, [wall_button(n, True) for n in range(1, 7)] + [wall_switch_button(True)]),
]

# ---- Rendering ------------------------------------------------------------------


def coverage(shapes, size):
    """Glyph coverage (0..1) per pixel of a size x size picture."""
    n = size * SUPER
    scale = 32.0 / n
    hits = [[False] * n for _ in range(n)]
    for shape in shapes:
        cut = shape[0] == 'cut'
        kind, box, inside = shape[1] if cut else shape
        x0, y0, x1, y1 = box
        for sy in range(max(0, int(y0 / scale) - 1), min(n, int(y1 / scale) + 2)):
            y = (sy + 0.5) * scale
            row = hits[sy]
            for sx in range(max(0, int(x0 / scale) - 1), min(n, int(x1 / scale) + 2)):
                if inside((sx + 0.5) * scale, y):
                    row[sx] = not cut
    out = []
    for py in range(size):
        line_ = []
        for px in range(size):
            count = 0
            for sy in range(py * SUPER, (py + 1) * SUPER):
                row = hits[sy]
                for sx in range(px * SUPER, (px + 1) * SUPER):
                    count += row[sx]
            line_.append(count / (SUPER * SUPER))
        out.append(line_)
    return out


def render(colour, glyph, size):
    """RGBA rows: the tile in its colour (lighter at the top) and the white glyph."""
    tile = coverage([rounded(1, 1, 31, 31, 5)], size)
    mark = coverage(glyph(), size)
    rows = []
    for y in range(size):
        shade = 1.25 - 0.4 * y / size
        base = tuple(min(255, int(c * shade)) for c in colour)
        row = []
        for x in range(size):
            m = mark[y][x]
            rgb = tuple(int(b * (1 - m) + 255 * m) for b in base)
            row.append(rgb + (int(255 * tile[y][x]),))
        rows.append(row)
    return rows


def write_ico(path, pictures):
    images = []
    for rows in pictures:
        size = len(rows)
        pixels = b''.join(bytes((r[2], r[1], r[0], r[3])) for row in reversed(rows) for r in row)
        mask_stride = ((size + 31) // 32) * 4
        mask = bytearray()
        for row in reversed(rows):
            bits = bytearray(mask_stride)
            for x, r in enumerate(row):
                if r[3] == 0:
                    bits[x // 8] |= 0x80 >> (x % 8)
            mask += bits
        header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
        images.append((size, header + pixels + bytes(mask)))
    data = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, blob in images:
        data += struct.pack('<BBBBHHII', size % 256, size % 256, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
    for _, blob in images:
        data += blob
    with open(path, 'wb') as handle:
        handle.write(data)


def write_bmp(path, pictures, size):
    """24-bit strip; transparent pixels magenta, edges blended on light grey."""
    width, height = size * len(pictures), size
    stride = (width * 3 + 3) & ~3
    canvas = bytearray()
    for y in reversed(range(height)):
        row = bytearray()
        for rows in pictures:
            for r in rows[y]:
                a = r[3] / 255.0
                if a < 0.35:
                    row += bytes((255, 0, 255))
                else:
                    row += bytes(int(c * a + 236 * (1 - a)) for c in (r[2], r[1], r[0]))
        row += bytes(stride - len(row))
        canvas += row
    header = struct.pack('<2sIHHI', b'BM', 54 + len(canvas), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(canvas), 2835, 2835, 0, 0)
    with open(path, 'wb') as handle:
        handle.write(header + info + canvas)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for icon_id, (colour, glyph) in sorted(ICONS.items()):
        write_ico(os.path.join(folder, 'icon_%d.ico' % icon_id), [render(colour, glyph, 32), render(colour, glyph, 16)])
    for bitmap_id, size, pictures in STRIPS:
        write_bmp(os.path.join(folder, 'bitmap_%d.bmp' % bitmap_id),
                  [render(colour, glyph, size) for colour, glyph in pictures], size)


if __name__ == '__main__':
    main()
