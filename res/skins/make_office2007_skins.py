#!/usr/bin/env python3
"""Draws the skin of the four Office 2007 looks (blue, black, silver, aqua):
the pictures the ribbon theme, its frame and its small paint managers draw
from (PNG, each part's states stacked from the top, magenta transparent
unless the picture carries alpha), one colour table per look, and the
resource script skins.rc that names them all. A picture that comes out the
same in every look is written once (OFFICE2007_<part>), one that differs
once per look (<LOOK>_<part>); each look's colour table maps every part
name to its picture (section "Images"). Run it to regenerate; the output
is committed beside it.
    make_office2007_skins.py [RES_FOLDER]"""
import math
import struct
import sys
import zlib
from pathlib import Path

MAGENTA = (255, 0, 255)
LOOKS = ("BLUE", "BLACK", "SILVER", "AQUA")

# ---------------------------------------------------------------- pictures


class Pic:
    """A picture of w x h pixels, (r, g, b, a) each; starts transparent."""

    def __init__(self, w, h, fill=None, alpha=False):
        self.w, self.h, self.alpha = w, h, alpha
        c = fill if fill is not None else (MAGENTA if not alpha else (0, 0, 0))
        a = 255 if (fill is not None or not alpha) else 0
        self.px = [[(c[0], c[1], c[2], a) for _ in range(w)] for _ in range(h)]

    def put(self, x, y, c, a=255):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = (c[0], c[1], c[2], a)

    def blend(self, x, y, c, f):
        """Mixes colour c into (x, y) by the fraction f (0..1)."""
        if not (0 <= x < self.w and 0 <= y < self.h) or f <= 0:
            return
        r, g, b, a = self.px[y][x]
        if self.alpha:
            na = a / 255 + f * (1 - a / 255)
            if na <= 0:
                return
            mix = lambda s, d: round((s * f + d * (a / 255) * (1 - f)) / na)
            self.px[y][x] = (mix(c[0], r), mix(c[1], g), mix(c[2], b), round(na * 255))
        else:
            if (r, g, b) == MAGENTA:
                if f >= 0.5:
                    self.px[y][x] = (c[0], c[1], c[2], 255)
                return
            self.px[y][x] = (round(c[0] * f + r * (1 - f)), round(c[1] * f + g * (1 - f)),
                             round(c[2] * f + b * (1 - f)), 255)

    def paste(self, other, x0, y0):
        for y in range(other.h):
            for x in range(other.w):
                self.put(x0 + x, y0 + y, other.px[y][x][:3], other.px[y][x][3])


def opaque(pic, background):
    """The picture with its transparent pixels in a background colour: for
    parts the themes draw without a transparent colour."""
    for y in range(pic.h):
        for x in range(pic.w):
            if pic.px[y][x][:3] == MAGENTA:
                pic.put(x, y, background)
    return pic


def stack(states):
    """States of equal size stacked from the top."""
    w, h = states[0].w, states[0].h
    out = Pic(w, h * len(states), alpha=states[0].alpha)
    for i, s in enumerate(states):
        assert (s.w, s.h) == (w, h)
        out.paste(s, 0, i * h)
    return out


def mix(a, b, f):
    return tuple(round(a[i] * (1 - f) + b[i] * f) for i in range(3))


def lighter(c, f):
    return mix(c, (255, 255, 255), f)


def darker(c, f):
    return mix(c, (0, 0, 0), f)


def inside_round(x, y, w, h, r, corners="tl tr bl br"):
    """Whether (x, y) lies inside a w x h rectangle with the given corners
    rounded by r (a coarse, pixel-centre test)."""
    for name, cx, cy in (("tl", r, r), ("tr", w - 1 - r, r), ("bl", r, h - 1 - r), ("br", w - 1 - r, h - 1 - r)):
        if name not in corners:
            continue
        if ((x < cx and name[1] == "l") or (x > cx and name[1] == "r")) and \
           ((y < cy and name[0] == "t") or (y > cy and name[0] == "b")):
            if (x - cx) ** 2 + (y - cy) ** 2 > (r + 0.3) ** 2:
                return False
    return True


def panel(w, h, top, bottom, border=None, r=2, corners="tl tr bl br", inner=None, split=None, bottom2=None,
          open_side=""):
    """A rounded panel: vertical gradient top -> bottom (or top -> bottom,
    bottom2 -> ... split at split), an outer border and an optional light
    inner line; outside the corners stays transparent. open_side: sides
    ("t", "b", "l", "r") without border, for parts that join their neighbours."""
    p = Pic(w, h)
    for y in range(h):
        if split is None:
            c = mix(top, bottom, y / max(1, h - 1))
        elif y < split:
            c = mix(top, bottom, y / max(1, split - 1))
        else:
            c = mix(bottom2[0], bottom2[1], (y - split) / max(1, h - split - 1))
        for x in range(w):
            if inside_round(x, y, w, h, r, corners):
                p.put(x, y, c)
    if border is not None:
        for y in range(h):
            for x in range(w):
                if not inside_round(x, y, w, h, r, corners):
                    continue
                edge = ((x == 0 and "l" not in open_side) or (x == w - 1 and "r" not in open_side) or
                        (y == 0 and "t" not in open_side) or (y == h - 1 and "b" not in open_side) or
                        not inside_round(x - 1, y, w, h, r, corners) or not inside_round(x + 1, y, w, h, r, corners)
                        or not inside_round(x, y - 1, w, h, r, corners) or not inside_round(x, y + 1, w, h, r, corners))
                if edge:
                    p.put(x, y, border)
        if inner is not None:
            for y in range(1, h - 1):
                for x in range(1, w - 1):
                    if p.px[y][x][:3] == border or not inside_round(x, y, w, h, r, corners):
                        continue
                    near = any(p.px[y + dy][x + dx][:3] == border for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                    if near:
                        p.blend(x, y, inner, 0.7)
    return p


def empty(w, h):
    return Pic(w, h)


def solid(w, h, c):
    return Pic(w, h, fill=c)


def vgrad(w, h, top, bottom):
    p = Pic(w, h)
    for y in range(h):
        c = mix(top, bottom, y / max(1, h - 1))
        for x in range(w):
            p.put(x, y, c)
    return p


def hgrad(w, h, left, right):
    p = Pic(w, h)
    for x in range(w):
        c = mix(left, right, x / max(1, w - 1))
        for y in range(h):
            p.put(x, y, c)
    return p


def glyph(pic, rows, x0, y0, c):
    """Draws a glyph given as strings ('#' set) at (x0, y0)."""
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch == "#":
                pic.put(x0 + x, y0 + y, c)


def centred_glyph(w, h, rows, c, base=None):
    p = base if base is not None else empty(w, h)
    if not rows:
        return p
    gw, gh = max(len(r) for r in rows), len(rows)
    glyph(p, rows, (w - gw) // 2, (h - gh) // 2, c)
    return p


ARROW_DOWN = ["#####", " ### ", "  #  "]
ARROW_UP = list(reversed(ARROW_DOWN))
ARROW_RIGHT = ["#  ", "## ", "###", "## ", "#  "]
ARROW_LEFT = ["  #", " ##", "###", " ##", "  #"]
SMALL_DOWN = ["###", " # "]
SMALL_UP = [" # ", "###"]
SMALL_LEFT = [" #", "##", " #"]
SMALL_RIGHT = ["# ", "##", "# "]
CHECK = ["      #", "     ##", "#   ## ", "## ##  ", " ###   ", "  #    "]
DOT = [" ### ", "#####", "#####", "#####", " ### "]

# ---------------------------------------------------------------- palettes

# The button states every look shares: warm highlights as the frame's own
# Office 2007 palette draws them.
HOT = ((255, 251, 224), (255, 231, 161), (255, 215, 110), (219, 164, 72))  # top, middle, bottom, border
PRESSED = ((250, 206, 150), (251, 167, 94), (253, 183, 110), (168, 120, 60))
CHECKED = ((255, 226, 170), (253, 211, 140), (255, 198, 108), (194, 138, 48))
CHECKED_HOT = ((255, 213, 140), (250, 184, 90), (255, 186, 80), (168, 120, 60))

PALETTES = {
    "BLUE": dict(
        face=(191, 219, 255), caption_top=(227, 236, 250), caption_bottom=(191, 219, 255),
        caption_text=(62, 106, 170), title_text=(105, 112, 121), caption_inactive_text=(120, 136, 160),
        row_text=(21, 66, 139), selected_text=(21, 66, 139), border=(101, 147, 207), frame_edge=(59, 90, 130),
        groups_top=(219, 232, 246), groups_bottom=(199, 224, 255), groups_border=(141, 178, 227),
        group_top=(222, 236, 252), group_bottom=(200, 224, 255), group_border=(170, 197, 234),
        cap_top=(194, 216, 241), cap_bottom=(176, 206, 240), cap_text=(21, 66, 139),
        tab_top=(250, 252, 255), tab_border=(141, 178, 227), accent=(64, 110, 180), accent_light=(154, 196, 244),
        bar_top=(227, 239, 255), bar_bottom=(175, 210, 255), bar_border=(111, 157, 217), glyph=(21, 66, 139),
        status_light=(213, 228, 242), status_dark=(184, 206, 234), workspace=(163, 194, 245),
        text=(21, 66, 139), menu_gripper=(233, 238, 238), popup_face=(250, 250, 250)),
    "BLACK": dict(
        face=(83, 83, 83), caption_top=(96, 96, 96), caption_bottom=(60, 60, 60),
        caption_text=(255, 255, 255), title_text=(200, 208, 220), caption_inactive_text=(170, 170, 170),
        row_text=(255, 255, 255), selected_text=(0, 0, 0), border=(40, 40, 40), frame_edge=(20, 20, 20),
        groups_top=(226, 226, 226), groups_bottom=(196, 196, 196), groups_border=(120, 120, 120),
        group_top=(236, 236, 236), group_bottom=(208, 208, 208), group_border=(150, 150, 150),
        cap_top=(108, 108, 108), cap_bottom=(80, 80, 80), cap_text=(255, 255, 255),
        tab_top=(250, 250, 250), tab_border=(120, 120, 120), accent=(50, 50, 50), accent_light=(150, 150, 150),
        bar_top=(242, 242, 242), bar_bottom=(200, 200, 200), bar_border=(110, 110, 110), glyph=(30, 30, 30),
        status_light=(90, 90, 90), status_dark=(62, 62, 62), workspace=(116, 116, 116),
        text=(0, 0, 0), menu_gripper=(233, 233, 233), popup_face=(250, 250, 250)),
    "SILVER": dict(
        face=(208, 212, 221), caption_top=(242, 243, 246), caption_bottom=(208, 212, 221),
        caption_text=(53, 58, 66), title_text=(110, 115, 125), caption_inactive_text=(140, 145, 155),
        row_text=(56, 62, 72), selected_text=(56, 62, 72), border=(140, 147, 158), frame_edge=(100, 106, 116),
        groups_top=(240, 241, 244), groups_bottom=(218, 221, 227), groups_border=(164, 169, 177),
        group_top=(246, 247, 249), group_bottom=(224, 227, 232), group_border=(184, 189, 197),
        cap_top=(213, 216, 221), cap_bottom=(196, 200, 208), cap_text=(56, 62, 72),
        tab_top=(252, 252, 253), tab_border=(164, 169, 177), accent=(110, 118, 132), accent_light=(200, 205, 214),
        bar_top=(246, 247, 248), bar_bottom=(205, 209, 216), bar_border=(150, 156, 166), glyph=(60, 66, 76),
        status_light=(233, 235, 238), status_dark=(210, 214, 220), workspace=(196, 200, 206),
        text=(56, 62, 72), menu_gripper=(237, 238, 240), popup_face=(250, 250, 250)),
    "AQUA": dict(
        face=(190, 206, 226), caption_top=(232, 239, 247), caption_bottom=(190, 206, 226),
        caption_text=(40, 62, 92), title_text=(95, 110, 130), caption_inactive_text=(125, 140, 160),
        row_text=(52, 74, 104), selected_text=(52, 74, 104), border=(112, 138, 172), frame_edge=(80, 100, 130),
        groups_top=(232, 239, 247), groups_bottom=(208, 221, 236), groups_border=(140, 160, 190),
        group_top=(238, 244, 250), group_bottom=(212, 225, 240), group_border=(166, 186, 212),
        cap_top=(196, 212, 232), cap_bottom=(178, 198, 222), cap_text=(52, 74, 104),
        tab_top=(250, 252, 254), tab_border=(140, 160, 190), accent=(58, 120, 150), accent_light=(150, 205, 225),
        bar_top=(236, 242, 249), bar_bottom=(186, 204, 226), bar_border=(126, 150, 182), glyph=(40, 62, 92),
        status_light=(222, 231, 242), status_dark=(196, 212, 230), workspace=(170, 190, 214),
        text=(52, 74, 104), menu_gripper=(235, 240, 245), popup_face=(250, 250, 250)),
}

# The seven colours of contextual tabs (1 blue .. 7 orange).
CONTEXT_COLOURS = {
    "BLUE": (120, 160, 230), "YELLOW": (240, 200, 70), "GREEN": (130, 190, 90), "RED": (220, 100, 100),
    "PURPLE": (170, 120, 210), "CYAN": (90, 190, 210), "ORANGE": (240, 150, 70),
}

# ---------------------------------------------------------------- states


def state_face(kind, w, h, r=2, corners="tl tr bl br", open_side=""):
    """A button face of a shared state kind."""
    if kind is None:
        return empty(w, h)
    top, mid, bottom, border = kind
    return panel(w, h, top, mid, border, r, corners, inner=(255, 255, 255), split=h * 2 // 5,
                 bottom2=(mid, bottom), open_side=open_side)


def light_hot(w, h, r=2, corners="tl tr bl br", open_side=""):
    """The half of a split button that is not under the pointer."""
    return panel(w, h, (255, 252, 236), (255, 240, 200), (230, 200, 140), r, corners, open_side=open_side)


def disabled_face(w, h, P, r=2, corners="tl tr bl br"):
    return panel(w, h, lighter(P["group_top"], 0.5), lighter(P["group_bottom"], 0.5), P["group_border"], r, corners)


def rest_face(w, h, P, r=2, corners="tl tr bl br", open_side=""):
    """A grouped button at rest: a light bar face."""
    return panel(w, h, (255, 255, 255), P["group_bottom"], P["group_border"], r, corners, open_side=open_side)


# ---------------------------------------------------------------- the parts


def ribbon_parts(P):
    parts = {}
    # Tabs: 0 none, 1 hot, 2 hot pressed, 3 selected, 4 selected hot, 5 selected focused.
    w, h = 24, 24
    sel = lambda border: panel(w, h, P["tab_top"], P["groups_top"], border, 3, "tl tr", inner=(255, 255, 255),
                               open_side="b")
    hot_tab = panel(w, h, lighter(P["face"], 0.45), lighter(P["face"], 0.15), lighter(P["tab_border"], 0.3), 3,
                    "tl tr", open_side="b")
    parts["RIBBONTAB"] = stack([empty(w, h), hot_tab, panel(w, h, lighter(P["face"], 0.3), P["face"],
                                P["tab_border"], 3, "tl tr", open_side="b"),
                                sel(P["tab_border"]), sel(HOT[3]), sel(HOT[3])])
    parts["RIBBONTABSEPARATOR"] = vgrad(1, 22, lighter(P["face"], 0.2), darker(P["face"], 0.25))
    parts["RIBBONGROUPS"] = panel(20, 60, P["groups_top"], P["groups_bottom"], P["groups_border"], 3,
                                  inner=(255, 255, 255))
    parts["RIBBONGROUPPOPUPBACKGROUND"] = parts["RIBBONGROUPS"]
    client = lambda hot: panel(16, 40, lighter(P["group_top"], 0.4 if hot else 0.2), P["group_bottom"],
                               P["group_border"], 3, "tl tr", inner=(255, 255, 255), open_side="b")
    parts["RIBBONGROUPCLIENT"] = stack([client(False), client(True)])
    caption = lambda hot: panel(16, 18, lighter(P["cap_top"], 0.25 if hot else 0), P["cap_bottom"],
                                P["group_border"], 3, "bl br")
    parts["RIBBONGROUPCAPTION"] = stack([caption(False), caption(True)])
    sep = empty(3, 40)
    for y in range(3, 37):
        sep.put(0, y, darker(P["groups_top"], 0.18))
        sep.put(1, y, (255, 255, 255))
    parts["RIBBONGROUPSEPARATOR"] = sep
    gb = lambda kind: panel(24, 24, *kind, 3, inner=(255, 255, 255))
    parts["RIBBONGROUPBUTTON"] = stack([
        panel(24, 24, P["group_top"], P["cap_bottom"], P["group_border"], 3, inner=(255, 255, 255)),
        panel(24, 24, HOT[0], HOT[2], HOT[3], 3, inner=(255, 255, 255)),
        panel(24, 24, PRESSED[0], PRESSED[2], PRESSED[3], 3)])
    parts["RIBBONGROUPBUTTONICON"] = panel(32, 32, (255, 255, 255), P["group_bottom"], P["group_border"], 4,
                                           inner=(255, 255, 255))
    parts["RIBBONGROUPQUICKACCESS"] = stack([empty(22, 22), state_face(HOT, 22, 22), state_face(PRESSED, 22, 22)])
    # The option (dialog launcher) button, 15 x 14: a corner and an arrow.
    launcher = ["####   ", "#      ", "#  #   ", "#   # #", "     ##", "   ####"]
    opts = []
    for kind, c in ((None, P["cap_text"]), (HOT, P["glyph"]), (PRESSED, P["glyph"]), (None, (160, 160, 160))):
        s = state_face(kind, 15, 14) if kind else empty(15, 14)
        opts.append(centred_glyph(15, 14, launcher, c, s))
    parts["RIBBONOPTIONBUTTON"] = stack(opts)
    qa = panel(40, 26, lighter(P["face"], 0.35), P["face"], darker(P["face"], 0.2), 10, inner=(255, 255, 255))
    parts["RIBBONQUICKACCESSAREA"] = qa
    parts["RIBBONQUICKACCESSAREADWM"] = panel(40, 26, (230, 236, 244), (205, 215, 230), (150, 160, 175), 10)
    parts["RIBBONQUICKACCESSFRAME"] = panel(12, 26, P["bar_top"], P["bar_bottom"], P["bar_border"], 2)
    customize = [" ### ", "     ", "#####", " ### ", "  #  "]
    qab = []
    for kind, c in ((None, P["glyph"]), (HOT, P["glyph"]), (PRESSED, P["glyph"]), (CHECKED, P["glyph"]),
                    (None, (150, 150, 150))):
        qab.append(centred_glyph(13, 22, customize, c, state_face(kind, 13, 22)))
    parts["RIBBONQUICKACCESSBUTTON"] = stack(qab)
    chevron = ["# #  ", " # # ", "  # #", " # # ", "# #  "]
    parts["RIBBONQUICKACCESSMORE"] = stack([centred_glyph(13, 22, chevron, P["glyph"], state_face(k, 13, 22))
                                            for k in (None, HOT, PRESSED, CHECKED)])
    for side, rows, corners in (("LEFT", ARROW_LEFT, "tl bl"), ("RIGHT", ARROW_RIGHT, "tr br")):
        parts["RIBBONGROUPSSCROLL" + side] = stack([
            panel(12, 24, P["group_top"], P["group_bottom"], P["group_border"], 3, corners, inner=(255, 255, 255)),
            panel(12, 24, HOT[0], HOT[2], HOT[3], 3, corners),
            panel(12, 24, PRESSED[0], PRESSED[2], PRESSED[3], 3, corners)])
        parts["RIBBONGROUPSSCROLL" + side + "GLYPH"] = stack([centred_glyph(5, 7, rows, P["glyph"])] * 3)
    # The system menu: a header band, a white middle, a footer band for the buttons.
    menu = Pic(64, 100, fill=P["face"])
    for y in range(100):
        c = mix(lighter(P["face"], 0.4), P["face"], y / 99)
        for x in range(64):
            menu.put(x, y, c)
    for y in range(18, 70):
        for x in range(6, 58):
            menu.put(x, y, (255, 255, 255))
    for x in range(64):
        menu.put(x, 0, P["border"]); menu.put(x, 99, P["border"])
    for y in range(100):
        menu.put(0, y, P["border"]); menu.put(63, y, P["border"])
    parts["RIBBONSYSTEMMENU"] = menu
    parts["RIBBONSYSTEMMENUBUTTON"] = stack([rest_face(22, 22, P), state_face(HOT, 22, 22)])
    parts["RIBBONTABBACKGROUNDDWM"] = vgrad(24, 24, (0, 0, 0), P["face"])
    sep = empty(3, 16)
    for y in range(16):
        sep.put(1, y, darker(P["caption_bottom"], 0.25))
        sep.put(2, y, lighter(P["caption_bottom"], 0.5))
    parts["SYSTEMICONSEPARATOR"] = sep
    # The file tab: 7 states (normal, hot, popped, popped hot, keyboard, disabled, spare).
    fb = lambda top, bottom: panel(56, 24, top, bottom, darker(P["accent"], 0.3), 3, "tl tr",
                                   inner=lighter(P["accent"], 0.5), open_side="b")
    a, al = P["accent"], P["accent_light"]
    parts["FILEBUTTON"] = stack([fb(mix(a, al, 0.45), a), fb(mix(a, al, 0.7), mix(a, al, 0.2)),
                                 fb(darker(a, 0.1), darker(a, 0.3)), fb(a, darker(a, 0.2)),
                                 fb(mix(a, al, 0.7), mix(a, al, 0.2)), fb((170, 170, 170), (140, 140, 140)),
                                 fb(mix(a, al, 0.45), a)])
    parts["FRAMESYSTEMBUTTON"] = system_button(40, P)
    parts["FRAMESYSTEMBUTTON52"] = system_button(52, P)
    return parts


def system_button(d, P):
    """The round button in the frame's corner: 3 states (normal, hot,
    popped) of a d x d glossy disc, with alpha."""
    states = []
    base = P["accent"]
    for kind in range(3):
        ring = {0: base, 1: (235, 160, 60), 2: (200, 110, 40)}[kind]
        body = {0: base, 1: lighter(base, 0.2), 2: darker(base, 0.2)}[kind]
        p = Pic(d, d, alpha=True)
        c = (d - 1) / 2
        R = d / 2 - 0.5
        for y in range(d):
            for x in range(d):
                dist = math.hypot(x - c, y - c)
                cover = max(0.0, min(1.0, R - dist + 0.5))
                if cover <= 0:
                    continue
                t = y / (d - 1)
                col = mix(lighter(body, 0.35), body, min(1, t * 1.8)) if t < 0.5 else \
                    mix(darker(body, 0.15), lighter(body, 0.45), (t - 0.5) * 2)
                if dist > R - 2.2:
                    col = mix(col, darker(ring, 0.25), 0.8)
                elif dist > R - 3.2:
                    col = mix(col, lighter(ring, 0.6), 0.6)
                # The gloss over the upper half.
                if y < c and math.hypot((x - c) * 0.9, (y - c * 0.55) * 1.4) < R * 0.78:
                    col = mix(col, (255, 255, 255), 0.35 * (1 - y / c))
                p.put(x, y, col, round(255 * cover))
        states.append(p)
    return stack(states)


def context_parts():
    """The contextual tabs' parts, one set per context colour; the same in
    every look."""
    parts = {}
    for name, c in CONTEXT_COLOURS.items():
        light, pale = lighter(c, 0.6), lighter(c, 0.85)
        tab = lambda border, top: panel(24, 24, top, pale, border, 3, "tl tr", inner=(255, 255, 255), open_side="b")
        parts["CONTEXTTAB" + name] = stack([empty(24, 24), tab(c, lighter(c, 0.75)), tab(c, lighter(c, 0.7)),
                                            tab(c, (255, 255, 255)), tab(HOT[3], (255, 255, 255))])
        parts["CONTEXTTAB%sBACKGROUND" % name] = vgrad(12, 24, lighter(c, 0.9), light)
        parts["CONTEXTTAB%sHEADER" % name] = panel(12, 24, light, lighter(c, 0.35), c, 2, "tl tr", open_side="b")
        parts["CONTEXTTAB%sCLIENT" % name] = panel(20, 60, pale, lighter(c, 0.7), c, 3, inner=(255, 255, 255))
        parts["CONTEXTTAB%sGROUPPOPUPBACKGROUND" % name] = parts["CONTEXTTAB%sCLIENT" % name]
        parts["CONTEXTTAB%sGROUPBUTTON" % name] = stack([
            panel(24, 24, pale, light, c, 3, inner=(255, 255, 255)),
            panel(24, 24, HOT[0], HOT[2], HOT[3], 3), panel(24, 24, PRESSED[0], PRESSED[2], PRESSED[3], 3)])
        gc = lambda hot: panel(16, 60, lighter(c, 0.92 if hot else 0.88), lighter(c, 0.75), lighter(c, 0.3), 3,
                               split=42, bottom2=(lighter(c, 0.55), lighter(c, 0.45)), inner=(255, 255, 255))
        parts["CONTEXTTAB%sGROUPCLIENT" % name] = stack([gc(False), gc(True)])
    neutral = (150, 160, 175)
    gclient = lambda hot: panel(16, 40, lighter(neutral, 0.9 if hot else 0.85), lighter(neutral, 0.7), neutral, 3,
                                "tl tr", open_side="b")
    parts["CONTEXTTABGROUPCLIENT"] = stack([gclient(False), gclient(True)])
    gcap = lambda hot: panel(16, 18, lighter(neutral, 0.55 if hot else 0.5), lighter(neutral, 0.4), neutral, 3, "bl br")
    parts["CONTEXTTABGROUPCAPTION"] = stack([gcap(False), gcap(True)])
    parts["CONTEXTTABSEPARATOR"] = solid(1, 24, (150, 150, 150))
    return parts


def frame_parts(P):
    parts = {}
    H = 30
    edge = P["frame_edge"]

    def top(w, corners, inactive):
        t, b = P["caption_top"], P["caption_bottom"]
        if inactive:
            t, b = mix(t, (235, 235, 235), 0.4), mix(b, (225, 225, 225), 0.4)
        return panel(w, H, t, b, darker(edge, 0.1) if not inactive else mix(edge, (200, 200, 200), 0.4), 5,
                     corners, inner=lighter(t, 0.5), open_side="b" + ("" if corners else "lr"))
    parts["FRAMETOPLEFT"] = stack([top(10, "tl", False), top(10, "tl", True)])
    parts["FRAMETOPRIGHT"] = stack([top(10, "tr", False), top(10, "tr", True)])
    parts["FRAMETOPCENTER"] = stack([top(4, "", False), top(4, "", True)])
    for side, corners in (("LEFT", "bl"), ("RIGHT", "br")):
        states = []
        for inactive in (False, True):
            c = P["caption_bottom"] if not inactive else mix(P["caption_bottom"], (225, 225, 225), 0.4)
            states.append(panel(8, 8, c, darker(c, 0.05), edge, 4, corners, open_side="t"))
        parts["FRAMEBOTTOM" + side] = stack(states)
    parts["STATUSBARLIGHT"] = vgrad(4, 22, lighter(P["status_light"], 0.3), P["status_light"])
    parts["STATUSBARDARK"] = vgrad(4, 22, lighter(P["status_dark"], 0.3), P["status_dark"])
    parts["STATUSBARDEVIDER"] = hgrad(6, 22, P["status_light"], P["status_dark"])
    sep = Pic(2, 22)
    for y in range(2, 20):
        sep.put(0, y, darker(P["status_light"], 0.2)); sep.put(1, y, (255, 255, 255))
    parts["STATUSBARSEPARATOR"] = sep
    grip = Pic(12, 12)
    for row in range(3):
        for i in range(row + 1):
            x, y = 9 - i * 4, 9 - (2 - row) * 4
            if x < 0 or y < 0:
                continue
            glyph(grip, ["##", "##"], x + 1, y + 1, (255, 255, 255))
            glyph(grip, ["##", "##"], x, y, darker(P["status_dark"], 0.35))
    parts["STATUSBARGRIPPER"] = grip
    sw = []
    for kind in (None, HOT, PRESSED, CHECKED, CHECKED_HOT, None):
        st = Pic(76, 18)
        for i, corners in enumerate(("tl bl", "", "tr br", "tl tr bl br")):
            st.paste(state_face(kind, 19, 18, 2, corners) if kind else empty(19, 18), i * 19, 0)
        sw.append(st)
    parts["STATUSBARSWITCHES"] = stack(sw)
    # Caption buttons: hot and pressed backgrounds, close in red.
    parts["FRAMECAPTIONBUTTON"] = stack([state_face(HOT, 16, 16, 3), state_face(PRESSED, 16, 16, 3)])
    for kind in ("MINIMIZE", "MAXIMIZE", "RESTORE"):
        parts["FRAMECAPTION%sBUTTON" % kind] = parts["FRAMECAPTIONBUTTON"]
    parts["FRAMECAPTIONCLOSEBUTTON"] = stack([
        panel(16, 16, (250, 160, 140), (220, 80, 60), (160, 50, 40), 3, inner=(255, 220, 210)),
        panel(16, 16, (220, 100, 80), (180, 50, 30), (130, 40, 30), 3)])
    for size, g in ((13, 9), (17, 11), (23, 13)):
        for kind in ("CLOSE", "MINIMIZE", "MAXIMIZE", "RESTORE"):
            states = []
            for st in range(5):
                c = P["glyph"] if st in (0, 4) else (40, 40, 40)
                if kind == "CLOSE" and st in (1, 2):
                    c = (255, 255, 255)
                if st == 3:
                    c = mix(P["glyph"], (200, 200, 200), 0.6)
                states.append(caption_glyph(kind, g, c))
            parts["FRAMECAPTION%s%d" % (kind, size)] = stack(states)
    return parts


def caption_glyph(kind, g, c):
    p = Pic(g, g)
    if kind == "CLOSE":
        for i in range(g):
            for d in (0, 1):
                p.put(i, i + d - (1 if i == g - 1 else 0) * d, c)
                p.put(g - 1 - i, i + d - (1 if i == g - 1 else 0) * d, c)
    elif kind == "MINIMIZE":
        for x in range(1, g - 1):
            p.put(x, g - 2, c); p.put(x, g - 3, c)
    elif kind == "MAXIMIZE":
        for x in range(g):
            p.put(x, 0, c); p.put(x, 1, c); p.put(x, g - 1, c)
        for y in range(g):
            p.put(0, y, c); p.put(g - 1, y, c)
    else:
        s = g * 2 // 3
        o = g - s
        for x in range(o, g):
            p.put(x, 0, c); p.put(x, 1, c)
        for y in range(s):
            p.put(g - 1, y, c)
        for x in range(0, s):
            p.put(x, o, c); p.put(x, o + 1, c); p.put(x, g - 1, c)
        for y in range(o, g):
            p.put(0, y, c); p.put(s - 1, y, c)
    return p


def bar_parts(P):
    parts = {}
    sq = lambda kind, w, h: panel(w, h, kind[0], kind[1], kind[3], 0, "", inner=(255, 255, 255), split=h * 2 // 5,
                                  bottom2=(kind[1], kind[2]))
    # Tool-bar button faces without a transparent colour: 0 hot, 1 pressed, 2 checked or popped, 3 checked hot.
    for h in (22, 50):
        parts["TOOLBARBUTTONS%d" % h] = stack([sq(k, 22, h) for k in (HOT, PRESSED, CHECKED, CHECKED_HOT)])
    for n, h in (("22", 22), ("54", 54)):
        parts["MENUSELECTEDITEM" + n] = opaque(state_face(HOT, 22, h, 2), P["popup_face"])
        parts["MENUSELECTEDDISABLEDITEM" + n] = opaque(
            panel(22, h, (250, 250, 250), (236, 236, 236), (190, 190, 190), 2), P["popup_face"])
    parts["MENUCHECKEDITEM"] = opaque(stack([state_face(CHECKED, 20, 20, 2),
                                             panel(20, 20, (245, 245, 245), (230, 230, 230), (190, 190, 190), 2)]),
                                      P["popup_face"])
    mark = lambda rows, c: centred_glyph(16, 16, rows, c)
    parts["MENUCHECKEDITEMMARK"] = stack([mark(CHECK, (40, 40, 40)), mark(CHECK, (160, 160, 160)),
                                          mark(DOT, (40, 40, 40)), mark(DOT, (160, 160, 160))])
    parts["MENUPOPUPGLYPH"] = stack([centred_glyph(4, 7, ["#", "##", "###", "####", "###", "##", "#"], (40, 40, 40)),
                                     centred_glyph(4, 7, ["#", "##", "###", "####", "###", "##", "#"],
                                                   (160, 160, 160))])
    parts["MENUSPLITITEM"] = stack([empty(20, 36), state_face(HOT, 20, 36), light_hot(20, 36)])
    parts["MENUSPLITDROPDOWN"] = stack([empty(20, 36), light_hot(20, 36), state_face(HOT, 20, 36)])
    # Split buttons: button part 6 states, popup part 5 (see the theme's table).
    for h in (22, 50):
        parts["TOOLBARBUTTONSSPLIT%d" % h] = stack([
            state_face(HOT, 20, h), state_face(PRESSED, 20, h), state_face(CHECKED, 20, h),
            state_face(CHECKED_HOT, 20, h), light_hot(20, h), light_hot(20, h)])
        parts["TOOLBARBUTTONSSPLITDROPDOWN%d" % h] = stack([
            state_face(HOT, 14, h), state_face(PRESSED, 14, h), state_face(PRESSED, 14, h),
            state_face(CHECKED, 14, h), light_hot(14, h)])
    # Buttons joined into a bar inside a ribbon group: 0 rest, 1 hot, 2 pressed, 3 checked, 4 checked hot.
    for name, corners, opened in (("SINGLE", "tl tr bl br", ""), ("LEFT", "tl bl", "r"), ("RIGHT", "tr br", ""),
                                  ("CENTER", "", "")):
        parts["TOOLBARBUTTONSSPECIAL" + name] = stack(
            [rest_face(12, 22, P, 3, corners)] +
            [state_face(k, 12, 22, 3, corners) for k in (HOT, PRESSED, CHECKED, CHECKED_HOT)])
    for name, corners, width, kinds in (
            ("SPLITLEFT", "tl bl", 16, (HOT, PRESSED, CHECKED, CHECKED_HOT, "light", "light")),
            ("SPLITCENTER", "", 16, (HOT, PRESSED, CHECKED, CHECKED_HOT, "light", "light")),
            ("SPLITDROPDOWNRIGHT", "tr br", 12, (HOT, PRESSED, PRESSED, CHECKED, "light")),
            ("SPLITDROPDOWNCENTER", "", 12, (HOT, PRESSED, PRESSED, CHECKED, "light"))):
        states = [rest_face(width, 22, P, 3, corners)]
        for k in kinds:
            states.append(light_hot(width, 22, 3, corners) if k == "light" else state_face(k, width, 22, 3, corners))
        parts["TOOLBARBUTTONSSPECIAL" + name] = stack(states)
    parts["TOOLBARBUTTONSCOMBODROPDOWN"] = stack([
        panel(14, 20, (255, 255, 255), P["group_bottom"], P["group_border"], 0, ""), light_hot(14, 20, 0, ""),
        state_face(HOT, 14, 20, 0, ""), state_face(PRESSED, 14, 20, 0, ""),
        panel(14, 20, (245, 245, 245), (235, 235, 235), (200, 200, 200), 0, "")])
    # Spin buttons: up 0 normal 1 hot 2 pressed... 4 disabled; down 5..9 the same.
    spin = []
    for half in range(2):
        for k in ("rest", HOT, "light", PRESSED, "off"):
            if k == "rest":
                spin.append(panel(17, 10, (255, 255, 255), P["group_bottom"], P["group_border"], 0, ""))
            elif k == "light":
                spin.append(light_hot(17, 10, 0, ""))
            elif k == "off":
                spin.append(panel(17, 10, (245, 245, 245), (235, 235, 235), (200, 200, 200), 0, ""))
            else:
                spin.append(state_face(k, 17, 10, 0, ""))
    # Order by the theme's numbers: up 0 normal, 1 selected, 2 hot, 3 pressed, 4 disabled.
    parts["TOOLBARBUTTONSPINARROWSVERTICAL"] = stack(spin)
    for name, size, (up, down, left, right) in (
            ("CONTROLGALLERYSCROLLARROWGLYPHS", 9, (ARROW_UP, ARROW_DOWN, ARROW_LEFT, ARROW_RIGHT)),
            ("TOOLBARBUTTONSPINARROWGLYPHS", 5, (SMALL_UP, SMALL_DOWN, SMALL_LEFT, SMALL_RIGHT))):
        cells = []
        for rows in (up, down, left, right):
            for c in (P["glyph"], (20, 20, 20), (0, 0, 0), (165, 165, 165)):
                cells.append(centred_glyph(size, size, rows, c))
        parts[name] = stack(cells)
    dark = []
    for rows in (ARROW_UP, ARROW_DOWN, ARROW_LEFT, ARROW_RIGHT):
        for c in ((235, 235, 235), (255, 255, 255), (255, 255, 255), (120, 120, 120)):
            dark.append(centred_glyph(9, 9, rows, c))
    parts["CONTROLGALLERYSCROLLARROWGLYPHSDARK"] = stack(dark)
    parts["TOOLBARBUTTONDROPDOWNGLYPH"] = stack([centred_glyph(5, 4, ["#####", " ### ", "  # "], c) for c in
                                                 (P["glyph"], (20, 20, 20), (20, 20, 20), (165, 165, 165))])
    parts["POPUPBARFRAME"] = panel(12, 12, P["popup_face"], P["popup_face"], (134, 134, 134), 0, "")
    parts["MOREPOPUPBARFRAME"] = panel(12, 12, P["bar_top"], P["bar_bottom"], P["bar_border"], 0, "")
    parts["TOOLBARFACEHORIZONTAL"] = opaque(panel(12, 26, P["bar_top"], P["bar_bottom"], P["bar_border"], 3,
                                                  inner=(255, 255, 255)), P["face"])
    parts["TOOLBARFACEVERTICAL"] = opaque(panel(26, 12, P["bar_top"], P["bar_bottom"], P["bar_border"], 3,
                                                inner=(255, 255, 255)), P["face"])
    exp = lambda top, bottom, w, h, corners: panel(w, h, top, bottom, darker(bottom, 0.2), 3, corners)
    parts["TOOLBAREXPANDBUTTONHORIZONTAL"] = stack([
        exp(lighter(P["accent_light"], 0.3), P["accent_light"], 12, 26, "tr br"),
        exp(HOT[0], HOT[2], 12, 26, "tr br"), exp(PRESSED[0], PRESSED[2], 12, 26, "tr br")])
    parts["TOOLBAREXPANDBUTTONVERTICAL"] = stack([
        exp(lighter(P["accent_light"], 0.3), P["accent_light"], 26, 12, "bl br"),
        exp(HOT[0], HOT[2], 26, 12, "bl br"), exp(PRESSED[0], PRESSED[2], 26, 12, "bl br")])
    box = lambda face, border, c, rows: centred_glyph(13, 13, rows, c, panel(13, 13, face[0], face[1], border, 0, "",
                                                                             inner=(255, 255, 255)))
    cb_faces = (((244, 244, 244), (255, 255, 255)), (HOT[0], HOT[1]), (PRESSED[0], PRESSED[1]),
                ((240, 240, 240), (240, 240, 240)))
    cb = []
    for rows in ([], ["      ", "     #", "#   ##", "## ## ", " ###  ", "  #   "], ["#####", "#####", "#####"]):
        for i, face in enumerate(cb_faces):
            border = (170, 170, 170) if i == 3 else (100, 110, 120)
            cb.append(box(face, border, (160, 160, 160) if i == 3 else (30, 70, 140), rows))
    parts["TOOLBARBUTTONCHECKBOX"] = stack(cb)
    rb = []
    for rows in ([], [" ### ", "#####", "#####", "#####", " ### "]):
        for i, face in enumerate(cb_faces):
            p = Pic(13, 13)
            border = (170, 170, 170) if i == 3 else (100, 110, 120)
            for y in range(13):
                for x in range(13):
                    d = math.hypot(x - 6, y - 6)
                    if d <= 6.3:
                        p.put(x, y, border if d > 5.3 else mix(face[0], face[1], y / 12))
            rb.append(centred_glyph(13, 13, rows, (160, 160, 160) if i == 3 else (30, 70, 140), p))
    parts["TOOLBARBUTTONRADIOBUTTON"] = opaque(stack(rb), P["group_top"])
    parts["POPUPBARRESIZEGRIPPERFACE"] = panel(8, 8, (240, 240, 240), (225, 225, 225), (200, 200, 200), 0, "")
    dots = Pic(8, 8)
    for x, y in ((5, 1), (3, 3), (5, 3), (1, 5), (3, 5), (5, 5)):
        glyph(dots, ["#"], x + 1, y + 1, (255, 255, 255))
        glyph(dots, ["#"], x, y, (120, 120, 120))
    parts["POPUPBARRESIZEGRIPPERWIDTH"] = dots
    hdots = Pic(11, 4)
    for x in (1, 4, 7):
        glyph(hdots, ["#"], x + 1, 2, (255, 255, 255))
        glyph(hdots, ["#"], x, 1, (120, 120, 120))
    parts["POPUPBARRESIZEGRIPPERHEIGHT"] = hdots
    parts["TOOLTIPFRAME"] = panel(8, 8, (255, 255, 255), (228, 229, 240), (118, 118, 118), 2)
    ws = vgrad(8, 40, lighter(P["workspace"], 0.25), P["workspace"])
    parts["WORKSPACETOPLEFT"] = ws
    return parts


def gallery_parts(P):
    parts = {}
    gal = lambda h: stack([panel(15, h, (255, 255, 255), P["group_bottom"], P["group_border"], 0, ""),
                           light_hot(15, h, 0, ""), state_face(HOT, 15, h, 0, ""), state_face(PRESSED, 15, h, 0, ""),
                           panel(15, h, (245, 245, 245), (235, 235, 235), (200, 200, 200), 0, "")])
    for name, rows in (("UP", ARROW_UP), ("DOWN", ARROW_DOWN), ("POPUP", ["#####", "     ", "#####", " ### ", "  #  "])):
        states = gal(16)
        out = stack([centred_glyph(15, 16, rows, (165, 165, 165) if i == 4 else P["glyph"],
                                   cut(states, i, 16)) for i in range(5)])
        parts["CONTROLGALLERY" + name] = out
    for look, face, border in (("LIGHT", (244, 246, 249), (200, 205, 212)), ("DARK", (90, 90, 90), (60, 60, 60))):
        parts["CONTROLGALLERYSCROLLVERTICAL" + look] = stack([hgrad(17, 16, face, lighter(face, 0.4)),
                                                               hgrad(17, 16, darker(face, 0.1), face)])
        parts["CONTROLGALLERYSCROLLHORIZONTAL" + look] = stack([vgrad(16, 17, face, lighter(face, 0.4)),
                                                                 vgrad(16, 17, darker(face, 0.1), face)])
        arrows = lambda: stack([panel(17, 17, face, face, face, 0, ""), light_hot(17, 17),
                                state_face(HOT, 17, 17), state_face(PRESSED, 17, 17)])
        parts["CONTROLGALLERYSCROLLARROWSVERTICAL" + look] = arrows()
        parts["CONTROLGALLERYSCROLLARROWSHORIZONTAL" + look] = arrows()
    thumb = lambda base: stack([panel(17, 17, lighter(base, 0.5), base, darker(base, 0.3), 2, inner=(255, 255, 255)),
                                state_face(HOT, 17, 17), state_face(PRESSED, 17, 17)])
    parts["CONTROLGALLERYSCROLLTHUMBVERTICAL"] = thumb(P["group_bottom"])
    parts["CONTROLGALLERYSCROLLTHUMBHORIZONTAL"] = thumb(P["group_bottom"])
    parts["CONTROLGALLERYSCROLLTHUMBVERTICALDARK"] = thumb((150, 150, 150))
    parts["CONTROLGALLERYSCROLLTHUMBHORIZONTALDARK"] = thumb((150, 150, 150))
    for name, rows in (("VERTICAL", ["      ", "######", "      ", "######", "      ", "######"]),
                       ("HORIZONTAL", ["# # # ", "# # # ", "# # # ", "# # # ", "# # # ", "# # # "])):
        parts["CONTROLGALLERYSCROLLTHUMBGRIPPER" + name] = stack([centred_glyph(8, 8, rows, darker(P["group_border"], 0.3))
                                                                   for _ in range(3)])
    parts["SLIDERTRACK"] = stack([vgrad(8, 3, darker(P["status_dark"], 0.3), lighter(P["status_light"], 0.4))])
    parts["SLIDERTICK"] = solid(1, 7, darker(P["status_dark"], 0.35))
    for name, rows in (("UP", ["#####"]), ("DOWN", ["  #  ", "  #  ", "#####", "  #  ", "  #  "])):
        parts["SLIDER" + name] = stack([centred_glyph(16, 16, rows, P["glyph"], base) for base in
                                        (panel(16, 16, lighter(P["status_light"], 0.5), P["status_light"],
                                               darker(P["status_dark"], 0.2), 7),
                                         state_face(HOT, 16, 16, 7), state_face(PRESSED, 16, 16, 7))])
    parts["SLIDERTHUMB"] = stack([panel(11, 16, (255, 255, 255), P["group_bottom"], darker(P["group_border"], 0.3), 2),
                                  state_face(HOT, 11, 16, 2), state_face(PRESSED, 11, 16, 2)])
    parts["PROGRESSTRACK"] = panel(12, 12, (235, 235, 235), (250, 250, 250), (150, 150, 150), 2)
    chunk = Pic(16, 8)
    for y in range(8):
        for x in range(16):
            base = mix((120, 220, 90), (40, 160, 40), y / 7)
            chunk.put(x, y, base if x < 12 else mix(base, (235, 235, 235), (x - 11) / 5))
    parts["PROGRESSCHUNK"] = chunk
    return parts


def backstage_parts(P):
    """The backstage view: its top edge, the menu column's face with the
    column's right edge, a command under the pointer (0 normal, 1 pressed,
    2 disabled), a tab (0 under the pointer, 1 active, 2 active under the
    pointer, 3 disabled) and the notch of the active tab towards its page.
    The active tab carries white text: its face is the look's accent."""
    parts = {}
    parts["BACKSTAGETOPBORDER"] = vgrad(8, 2, P["accent"], darker(P["accent"], 0.15))
    column = hgrad(132, 8, lighter(P["accent_light"], 0.7), lighter(P["accent_light"], 0.5))
    for y in range(column.h):
        column.put(column.w - 1, y, P["groups_border"])
    parts["BACKSTAGEMENUBACKGROUND"] = column
    w, h = 24, 24
    parts["BACKSTAGEMENUCOMMAND"] = stack([state_face(HOT, w, h), state_face(PRESSED, w, h),
                                           disabled_face(w, h, P)])
    active = lambda top, bottom: panel(w, h, top, bottom, darker(P["accent"], 0.25), 0, "")
    parts["BACKSTAGEMENUPAGE"] = stack([state_face(HOT, w, h), active(lighter(P["accent"], 0.1), P["accent"]),
                                        active(P["accent"], darker(P["accent"], 0.15)), disabled_face(w, h, P)])
    notch = ["      #", "     ##", "    ###", "   ####", "  #####", " ######", "#######",
             " ######", "  #####", "   ####", "    ###", "     ##", "      #"]
    parts["BACKSTAGEMENUPAGEGLYPH"] = centred_glyph(7, 13, notch, (255, 255, 255))
    return parts


def cut(pic, state, h):
    p = Pic(pic.w, h)
    for y in range(h):
        for x in range(pic.w):
            p.px[y][x] = pic.px[state * h + y][x]
    return p


def all_parts(look):
    P = PALETTES[look]
    parts = {}
    for make in (ribbon_parts, frame_parts, bar_parts, gallery_parts, backstage_parts):
        parts.update(make(P))
    parts.update(context_parts())
    return parts

# ---------------------------------------------------------------- colours


def rgb(c):
    return "%d %d %d" % c


def colour_table(look):
    P = PALETTES[look]
    face, text = P["face"], P["text"]
    white, black = (255, 255, 255), (0, 0, 0)
    sections = {
        "Global": {"PremultiplyImages": "1"},
        "Ribbon": {
            "RibbonFace": rgb(face), "RibbonInactiveFace": rgb(mix(face, (230, 230, 230), 0.4)),
            "GroupCaptionText": rgb(P["cap_text"]), "GroupClientText": rgb(text),
            "TabNormalText": rgb(P["row_text"]), "TabHighlightText": rgb(P["row_text"]),
            "TabSelectedText": rgb(P["selected_text"]), "FileButtonText": rgb(white),
            "FileButtonImageCount": "7", "FileButtonMargin": "0 0 0 0", "GroupSpacing": "2",
            "MinimizedFrameEdgeHighLight": rgb(white), "MinimizedFrameEdgeShadow": rgb(P["groups_border"]),
            "RecentFileListEdgeHighLight": rgb(white), "RecentFileListEdgeShadow": rgb((197, 197, 197)),
            "RecentFileListBackground": rgb((250, 250, 250)),
            "RibbonText": rgb(text), "RibbonGrayText": rgb((141, 141, 141)),
            "ControlEditNormal": rgb((255, 255, 255)), "ControlEditSelected": rgb((255, 255, 255)),
            "MenuPopupSeparator": rgb((197, 197, 197)), "MenuPopupGripperShadow": rgb((197, 197, 197)),
            "MenuPopupText": rgb(black), "MenuPopupGripper": rgb(P["menu_gripper"]),
            "MenuPopupExpandedGripperLight": rgb((240, 240, 240)), "MenuPopupExpandedGripperDark": rgb((225, 225, 225)),
            "ControlHighlightText": rgb(black), "BackstageMenuTextColor": rgb(text),
        },
        "Window": {
            "WindowFrame": rgb(P["border"]), "ButtonFace": rgb(P["groups_top"]),
            "BorderActive0": rgb(P["frame_edge"]), "BorderActive1": rgb(lighter(P["caption_bottom"], 0.3)),
            "BorderActive2": rgb(P["caption_bottom"]), "BorderActive3": rgb(darker(P["caption_bottom"], 0.05)),
            "BorderInactive0": rgb(mix(P["frame_edge"], (200, 200, 200), 0.4)),
            "BorderInactive1": rgb(mix(lighter(P["caption_bottom"], 0.3), (225, 225, 225), 0.4)),
            "BorderInactive2": rgb(mix(P["caption_bottom"], (225, 225, 225), 0.4)),
            "BorderInactive3": rgb(mix(P["caption_bottom"], (225, 225, 225), 0.4)),
            "CaptionTextActive": rgb(P["caption_text"]), "CaptionTextActiveTitle": rgb(P["title_text"]),
            "CaptionTextInActive": rgb(P["caption_inactive_text"]), "FlatFrame": "0",
            "HighlightSelected": rgb(HOT[1]), "HighlightSelectedBorder": rgb(HOT[3]),
            "HighlightPressed": rgb(PRESSED[1]), "HighlightPressedBorder": rgb(PRESSED[3]),
            "HighlightChecked": rgb(CHECKED[1]), "HighlightCheckedBorder": rgb(CHECKED[3]),
            "HighlightSelectedLight": rgb(HOT[0]), "HighlightSelectedDark": rgb(HOT[2]),
            "HighlightCheckedLight": rgb(CHECKED[0]), "HighlightCheckedDark": rgb(CHECKED[2]),
            "HighlightPressedLight": rgb(PRESSED[0]), "HighlightPressedDark": rgb(PRESSED[2]),
            "TooltipLight": rgb((255, 255, 255)), "TooltipDark": rgb((228, 229, 240)),
            "TooltipBorder": rgb((118, 118, 118)),
        },
        "Toolbar": {
            "DockBarFace": rgb(face), "ToolbarFace": rgb(P["bar_top"]),
            "ToolbarFaceLight": rgb(P["bar_top"]), "ToolbarFaceDark": rgb(P["bar_bottom"]),
            "ToolbarFaceShadow": rgb(P["bar_border"]), "ToolbarGripper": rgb(darker(P["bar_border"], 0.1)),
            "ToolbarSeparator": rgb(P["bar_border"]),
            "ControlToolbarExpandLight": rgb(lighter(P["accent_light"], 0.3)),
            "ControlToolbarExpandDark": rgb(P["accent_light"]),
            "ControlHighlightPopupedLight": rgb(PRESSED[0]), "ControlHighlightPopupedDark": rgb(PRESSED[2]),
            "MenuPopupGripperLight": rgb(P["menu_gripper"]), "MenuPopupGripperDark": rgb(P["menu_gripper"]),
            "MenuPopupExpandedGripperLight": rgb((240, 240, 240)), "MenuPopupExpandedGripperDark": rgb((225, 225, 225)),
            "MenuPopupTearOffGripper": rgb(P["groups_top"]), "MenuBarText": rgb(text),
            "MenuPopupBorder": rgb((134, 134, 134)), "FloatingBarGripper": rgb(P["accent"]),
            "FloatingBarGripperText": rgb(white), "FloatingBarBorder": rgb(P["border"]),
            "ControlDisabledIcon": rgb((180, 180, 180)), "ControlDisabledIconLight": rgb((240, 240, 240)),
            "ControlDisabledIconDark": rgb((160, 160, 160)), "ControlLabel": rgb((235, 238, 242)),
            "ControlEditBorder": rgb(P["group_border"]), "ControlEditDisabledBorder": rgb((200, 200, 200)),
            "ControlGallerySelected": rgb((255, 255, 255)), "ControlGalleryNormal": rgb((250, 251, 253)),
            "ControlGalleryBorder": rgb(P["group_border"]),
        },
        "StatusBar": {
            "StatusBarText": rgb(P["row_text"]), "StatusBarTextGray": rgb((141, 141, 141)),
            "StatusBarShadow": rgb(P["border"]),
            "StatusBarFaceTopLight": rgb(lighter(P["status_light"], 0.3)), "StatusBarFaceTopDark": rgb(P["status_light"]),
            "StatusBarFaceBottomLight": rgb(P["status_light"]), "StatusBarFaceBottomDark": rgb(P["status_dark"]),
        },
        "Workspace": {
            "AppWorkspace": rgb(P["workspace"]), "WorkspaceClientTop": rgb(P["workspace"]),
            "WorkspaceClientMiddle": rgb(darker(P["workspace"], 0.05)),
            "WorkspaceClientBottom": rgb(darker(P["workspace"], 0.12)),
        },
        "MessageBar": {
            "MessageBar": rgb(face), "MessageBarLight": rgb((255, 255, 247)), "MessageBarDark": rgb((255, 242, 200)),
            "MessageBarFrame": rgb((220, 190, 120)), "MessageBarText": rgb(black),
        },
    }
    return sections

# ---------------------------------------------------------------- output


def png(pic):
    """PNG bytes: RGB for magenta-keyed pictures, RGBA for alpha ones."""
    rows = bytearray()
    for row in pic.px:
        rows.append(0)
        for r, g, b, a in row:
            rows.extend((r, g, b, a) if pic.alpha else (r, g, b))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", pic.w, pic.h, 8, 6 if pic.alpha else 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) +
            chunk(b"IEND", b""))


def main():
    res = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent
    out = res / "skins"
    out.mkdir(exist_ok=True)
    for old in out.glob("*.png"):
        old.unlink()
    drawn = {look: {name: png(p) for name, p in all_parts(look).items()} for look in LOOKS}
    names = sorted(drawn[LOOKS[0]])
    resources = {}  # resource name -> bytes
    mapping = {look: {} for look in LOOKS}
    for name in names:
        variants = {}
        for look in LOOKS:
            variants.setdefault(drawn[look][name], []).append(look)
        for data, looks in variants.items():
            # Never the bare part name: a module that copies the program's
            # resources must not find these under another skin's names.
            resource = "%s_%s" % ("OFFICE2007" if len(variants) == 1 else looks[0], name)
            resources[resource] = data
            for look in looks:
                mapping[look][name] = resource
    lines = ["// skins.rc: the skin of the four Office 2007 looks, drawn by",
             "// skins/make_office2007_skins.py (do not edit: run the script).",
             "", "LANGUAGE LANG_NEUTRAL, SUBLANG_NEUTRAL"]
    for look in LOOKS:
        table = colour_table(look)
        table["Images"] = mapping[look]
        text = "; The %s Office 2007 look's colours (section, key = red green blue) and the\r\n" % look.lower()
        text += "; the picture of each part.\r\n"
        for section, values in table.items():
            text += "[%s]\r\n" % section
            for key in sorted(values):
                text += "%s=%s\r\n" % (key, values[key])
        ini = "office2007%s.ini" % look.lower()
        (out / ini).write_bytes(text.encode("ascii"))
        lines.append('OFFICE2007%s_INI TEXTFILE "skins/%s"' % (look, ini))
    for resource in sorted(resources):
        # "Special" buttons are the accented ones; their files say so.
        file = resource.lower().replace("special", "accent") + ".png"
        (out / file).write_bytes(resources[resource])
        lines.append('%s PNG "skins/%s"' % (resource, file))
    (res / "skins.rc").write_text("\n".join(lines) + "\n")
    total = sum(len(d) for d in resources.values())
    print("%d pictures, %d bytes" % (len(resources), total))


if __name__ == "__main__":
    main()
