#!/usr/bin/env python3
"""Draws the program's small pictures (the image collection) into resources/pictures, its
icons into resources/Icons, and the button strips of its toolbars into resources/pictures/toolbars.

Run again after a change; the output is committed. Pictures are opaque (no alpha): the codec
drops an alpha channel over black, so each picture carries its own light background. An icon file
holds one PNG picture per size.
"""
import math
import os
import re
import struct
import sys
import zlib

BACKGROUND = (240, 240, 240)

# A 5 x 7 font of the letters the labels use; '#' marks a set pixel.
FONT = {
    'A': ".###.#...##...#######...##...##...#", 'B': "####.#...#####.#...##...##...#####.",
    'C': ".###.#...##....#....#....#...#.###.", 'D': "####.#...##...##...##...##...#####.",
    'E': "######....####.#....#....#....#####", 'F': "######....####.#....#....#....#....",
    'G': ".###.#...##....#.####...##...#.###.", 'H': "#...##...#######...##...##...##...#",
    'I': ".###...#....#....#....#....#...###.", 'K': "#...##..#.###..#.#..#..#.#...##...#",
    'L': "#....#....#....#....#....#....#####", 'M': "#...###.###.#.##...##...##...##...#",
    'N': "#...###..##.#.##..###...##...##...#", 'O': ".###.#...##...##...##...##...#.###.",
    'P': "####.#...##...#####.#....#....#....", 'Q': ".###.#...##...##...##.#.##..#..##.#",
    'R': "####.#...##...#####.#.#..#..#.#...#", 'S': ".#####....#.....###.....#....#####.",
    'T': "#####..#....#....#....#....#....#..", 'U': "#...##...##...##...##...##...#.###.",
    'V': "#...##...##...##...##...#.#.#...#..", 'X': "#...##...#.#.#...#...#.#.#...##...#",
    'Y': "#...##...#.#.#...#....#....#....#..", 'Z': "#####....#...#...#...#...#....#####",
    '0': ".###.#...##..###.#.###..##...#.###.", '1': "..#...##....#....#....#....#...###.",
    '2': ".###.#...#....#...#...#...#...#####", '3': ".###.#...#....#..##.....##...#.###.",
    '4': "...#...##..#.#.#..#.#####...#....#.", '5': "######....####.....#....##...#.###.",
    '6': ".###.#....#....####.#...##...#.###.", '7': "#####....#...#...#...#....#....#...",
    '8': ".###.#...##...#.###.#...##...#.###.", '9': ".###.#...##...#.####....#....#.###.",
    '-': "..............." + ".###." + "...............",
    'W': "#...##...##...##.#.##.#.###.###...#", ' ': "." * 35, '?': ".###.#...#....#...#...#.........#..",
    'J': "..###...#....#....#....##...#.###..",
}


class Picture:
    def __init__(self, width, height, color=BACKGROUND):
        self.width = width
        self.height = height
        self.rows = [[color] * width for _ in range(height)]

    def set(self, x, y, color):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.rows[y][x] = color

    def rect(self, x0, y0, x1, y1, color):
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                self.rows[y][x] = color

    def frame(self, x0, y0, x1, y1, color, width=1):
        self.rect(x0, y0, x1, y0 + width, color)
        self.rect(x0, y1 - width, x1, y1, color)
        self.rect(x0, y0, x0 + width, y1, color)
        self.rect(x1 - width, y0, x1, y1, color)

    def ball(self, cx, cy, radius, color):
        """A shaded sphere lit from the upper left, its edge smoothed against the background."""
        for y in range(self.height):
            for x in range(self.width):
                dx, dy = x + 0.5 - cx, y + 0.5 - cy
                distance = math.hypot(dx, dy)
                cover = max(0.0, min(1.0, radius - distance + 0.5))
                if cover <= 0:
                    continue
                light = math.hypot(dx + radius * 0.35, dy + radius * 0.35) / (radius * 1.6)
                shade = max(0.0, 1.0 - light)
                lit = [min(255, int(c * (0.55 + 0.45 * (1 - light)) + 255 * shade ** 3 * 0.8)) for c in color]
                under = self.rows[y][x]
                if under == MASK:
                    # The toolbars' see-through colour blends with nothing: the edge is cut.
                    if cover >= 0.5:
                        self.rows[y][x] = tuple(lit)
                    continue
                self.rows[y][x] = tuple(int(l * cover + u * (1 - cover)) for l, u in zip(lit, under))

    def line(self, x0, y0, x1, y1, color, width=1):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            x = round(x0 + (x1 - x0) * i / steps)
            y = round(y0 + (y1 - y0) * i / steps)
            self.rect(x - width // 2, y - width // 2, x - width // 2 + width, y - width // 2 + width, color)

    def text(self, x, y, string, color, scale=1):
        for char in string.upper():
            glyph = FONT[char]
            for row in range(7):
                for column in range(5):
                    if glyph[row * 5 + column] == '#':
                        self.rect(x + column * scale, y + row * scale, x + (column + 1) * scale,
                                  y + (row + 1) * scale, color)
            x += 6 * scale

    def text_width(self, string, scale=1):
        return len(string) * 6 * scale - scale

    def centred_text(self, y, string, color, scale=1, x0=0, x1=None):
        x1 = self.width if x1 is None else x1
        self.text(x0 + (x1 - x0 - self.text_width(string, scale)) // 2, y, string, color, scale)

    def png(self):
        raw = b"".join(b"\0" + bytes(c for pixel in row for c in pixel) for row in self.rows)

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
                chunk(b"IEND", b""))

    def bmp(self):
        row_bytes = (self.width * 3 + 3) & ~3
        pixels = b"".join(bytes(c for pixel in row for c in reversed(pixel)).ljust(row_bytes, b"\0")
                          for row in reversed(self.rows))
        header = struct.pack("<IiiHHIIiiII", 40, self.width, self.height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
        return b"BM" + struct.pack("<IHHI", 14 + 40 + len(pixels), 0, 0, 54) + header + pixels


def head(laser):
    picture = Picture(64, 48)
    picture.rect(14, 4, 50, 26, (90, 96, 110))
    picture.frame(14, 4, 50, 26, (40, 44, 52))
    picture.rect(28, 26, 36, 34, (150, 150, 160))
    picture.line(30, 34, 32, 40, (60, 60, 60), 2)
    picture.rect(6, 42, 58, 46, (120, 100, 70))
    if laser:
        picture.line(22, 10, 31, 38, (230, 20, 20), 2)
        picture.line(33, 38, 44, 12, (230, 60, 60), 1)
    return picture


def ball(size, color):
    picture = Picture(size, size)
    picture.ball(size / 2, size / 2, size / 2 - 1, color)
    return picture


def board(title, found, color=(20, 110, 60)):
    """A hardware-detection card: a circuit board with its name, and a tick or a cross."""
    picture = Picture(300, 100, (32, 36, 48))
    picture.rect(10, 12, 190, 88, color if found else (70, 74, 82))
    picture.frame(10, 12, 190, 88, (200, 200, 200))
    for x in range(30, 180, 24):
        picture.rect(x, 40, x + 14, 60, (30, 30, 30))
    for x in range(14, 188, 8):
        picture.rect(x, 84, x + 4, 92, (210, 180, 60))
    picture.centred_text(20, title, (235, 235, 235), 2, 10, 190)
    if found:
        picture.line(215, 50, 235, 72, (60, 210, 90), 7)
        picture.line(235, 72, 275, 26, (60, 210, 90), 7)
    else:
        picture.line(220, 28, 270, 76, (230, 50, 50), 7)
        picture.line(270, 28, 220, 76, (230, 50, 50), 7)
    return picture


def system():
    picture = Picture(604, 300, (32, 36, 48))
    picture.rect(60, 40, 544, 230, (60, 66, 80))
    picture.frame(60, 40, 544, 230, (150, 160, 180), 3)
    picture.rect(270, 230, 334, 262, (90, 96, 110))
    picture.rect(200, 262, 404, 276, (90, 96, 110))
    picture.centred_text(110, "SPM SYSTEM", (235, 235, 235), 5)
    return picture


def title():
    picture = Picture(906, 60, (32, 36, 48))
    picture.centred_text(16, "HARDWARE DETECTION", (235, 235, 235), 4)
    return picture


def text_panel():
    picture = Picture(906, 120, (32, 36, 48))
    picture.frame(0, 0, 906, 120, (90, 100, 120), 2)
    picture.rect(676, 25, 868, 85, (60, 110, 200))
    picture.frame(676, 25, 868, 85, (200, 210, 230), 2)
    picture.centred_text(41, "OK", (255, 255, 255), 4, 676, 868)
    return picture


def clapperboard():
    picture = Picture(32, 32)
    picture.rect(3, 12, 29, 29, (30, 30, 30))
    picture.rect(5, 16, 27, 27, (70, 70, 70))
    for i, x in enumerate(range(3, 29, 6)):
        picture.line(x, 11, x + 4, 5, (240, 240, 240) if i % 2 else (30, 30, 30), 3)
    picture.line(3, 10, 28, 3, (30, 30, 30), 1)
    return picture


def help_icon():
    picture = Picture(24, 24)
    picture.ball(12, 12, 11, (40, 100, 220))
    picture.text(7, 5, "?", (255, 255, 255), 2)
    return picture


def program_icon(size):
    """The program's icon: a probe tip over a row of atoms, on a dark blue ground."""
    picture = Picture(size, size, (24, 44, 96))
    unit = size / 16
    radius = 2.1 * unit
    for i in range(4):
        picture.ball(unit * (2 + 4 * i), size - 2.6 * unit, radius, (240, 150, 40))
    apex_y = round(size - 5.6 * unit)
    top = round(1.5 * unit)
    for y in range(top, apex_y + 1):
        half = (apex_y - y) / (apex_y - top) * 4.2 * unit
        picture.rect(round(size / 2 - half), y, round(size / 2 + half) + 1, y + 1, (205, 210, 222))
    picture.rect(round(size / 2 - 4.2 * unit), top, round(size / 2 + 4.2 * unit) + 1, top + max(1, round(unit)),
                 (150, 158, 176))
    picture.line(size // 2, apex_y + 1, size // 2, round(size - 4.6 * unit), (120, 230, 255), max(1, round(unit)))
    return picture


def icon_file(pictures):
    """An icon file of the pictures, each kept as PNG."""
    images = [picture.png() for picture in pictures]
    offset = 6 + 16 * len(images)
    directory = struct.pack("<HHH", 0, 1, len(images))
    for picture, image in zip(pictures, images):
        directory += struct.pack("<BBBBHHII", picture.width % 256, picture.height % 256, 0, 0, 1, 24, len(image),
                                 offset)
        offset += len(image)
    return directory + b"".join(images)


AXIS_INK = (20, 30, 60)
AXIS_MARK = (200, 40, 40)


def ticks_icon(size, inwards):
    """An axis along the bottom with its ticks pointing into the plot (up) or out of it (down)."""
    picture = Picture(size, size, (255, 255, 255))
    unit = size // 16
    axis_y = size // 2 + 2 * unit
    picture.rect(unit, axis_y, size - unit, axis_y + unit, AXIS_INK)
    for i in range(4):
        x = 2 * unit + i * 4 * unit
        if inwards:
            picture.rect(x, axis_y - 5 * unit, x + unit, axis_y, AXIS_MARK)
        else:
            picture.rect(x, axis_y + unit, x + unit, axis_y + 6 * unit, AXIS_MARK)
    return picture


def notation_icon(size, scientific):
    """A number as the axis writes it: "1E3" in scientific notation, "1.5" in decimal."""
    picture = Picture(size, size, (255, 255, 255))
    scale = max(1, size // 16)
    top = (size - 7 * scale) // 2
    if scientific:
        picture.text(0, top, "E", AXIS_INK, scale)
        picture.rect(6 * scale, top, 6 * scale + 5 * scale, top + 7 * scale, (255, 255, 255))
        picture.text(6 * scale, top - 2 * scale, "3", AXIS_MARK, scale)
    else:
        picture.text(0, top, "1", AXIS_INK, scale)
        picture.rect(6 * scale, top + 6 * scale, 7 * scale, top + 7 * scale, AXIS_MARK)
        picture.text(9 * scale, top, "5", AXIS_INK, scale)
    return picture


def scale_type_icon(size, logarithmic):
    """An axis with its ticks spaced evenly (linear) or crowding towards each decade (log10)."""
    picture = Picture(size, size, (255, 255, 255))
    unit = size // 16
    axis_y = size - 4 * unit
    picture.rect(unit, axis_y, size - unit, axis_y + unit, AXIS_INK)
    span = size - 3 * unit
    if logarithmic:
        places = [math.log10(k) / 2 for k in (1, 2, 4, 10, 20, 40, 100)]
    else:
        places = [i / 4 for i in range(5)]
    for place in places:
        x = unit + round(place * (span - unit))
        picture.rect(x, axis_y - 3 * unit, x + unit, axis_y, AXIS_MARK)
    for i in range(span):
        t = i / max(1, span - 1)
        y = axis_y - 5 * unit - round((math.log10(1 + 99 * t) / 2 if logarithmic else t) * (axis_y - 7 * unit))
        picture.rect(unit + i, y, unit + i + unit, y + unit, AXIS_INK)
    return picture


SMALL_TWO = "###" "..#" "###" "#.." "###"


def text_script_icon(size, superscript):
    """A capital letter with a small "2" raised beside it (superscript) or lowered (subscript)."""
    picture = Picture(size, size, (255, 255, 255))
    scale = max(1, size // 16)
    letter_y = (7 if superscript else 2) * scale
    picture.text(scale, letter_y, "X", AXIS_INK, scale)
    digit_x = 8 * scale
    digit_y = (1 if superscript else 10) * scale
    for row in range(5):
        for column in range(3):
            if SMALL_TWO[row * 3 + column] == '#':
                picture.rect(digit_x + column * scale, digit_y + row * scale, digit_x + (column + 1) * scale,
                             digit_y + (row + 1) * scale, AXIS_MARK)
    return picture


def move_icon(size, dx, dy, corner=False):
    """The scale bar's moves: an arrow along (dx, dy), a dot for the centre, or for a corner the
    image's outline with the bar in that corner."""
    picture = Picture(size, size, (255, 255, 255))
    unit = size / 16
    width = max(1, size // 12)
    if corner:
        margin = round(2 * unit)
        picture.frame(margin, margin, size - margin, size - margin, AXIS_INK, width)
        bar_width, bar_height = round(6 * unit), max(2, round(2 * unit))
        inset = margin + width + round(unit)
        x0 = inset if dx < 0 else size - inset - bar_width
        y0 = inset if dy < 0 else size - inset - bar_height
        picture.rect(x0, y0, x0 + bar_width, y0 + bar_height, AXIS_MARK)
        return picture
    centre = size / 2
    if dx == 0 and dy == 0:
        radius = 3 * unit
        for y in range(size):
            for x in range(size):
                if math.hypot(x + 0.5 - centre, y + 0.5 - centre) <= radius:
                    picture.set(x, y, AXIS_MARK)
        return picture
    length = math.hypot(dx, dy)
    ux, uy = dx / length, dy / length
    tip = (centre + 6 * unit * ux, centre + 6 * unit * uy)
    tail = (centre - 6 * unit * ux, centre - 6 * unit * uy)
    head = 5 * unit
    base = (tip[0] - head * ux, tip[1] - head * uy)
    picture.line(round(tail[0]), round(tail[1]), round(base[0]), round(base[1]), AXIS_INK, width)
    corners = [tip, (base[0] - head * 0.6 * uy, base[1] + head * 0.6 * ux),
               (base[0] + head * 0.6 * uy, base[1] - head * 0.6 * ux)]

    def inside(px, py):
        signs = []
        for i in range(3):
            (ax, ay), (bx, by) = corners[i], corners[(i + 1) % 3]
            signs.append((bx - ax) * (py - ay) - (by - ay) * (px - ax))
        return all(v >= 0 for v in signs) or all(v <= 0 for v in signs)

    for y in range(size):
        for x in range(size):
            if inside(x + 0.5, y + 0.5):
                picture.set(x, y, AXIS_INK)
    return picture


def bulb_icon(size):
    """A lit bulb over its screw base: the XY merge's search for the partner channel."""
    picture = Picture(size, size, (255, 255, 255))
    unit = size / 16
    picture.ball(size / 2, 6 * unit, 5 * unit, (250, 210, 40))
    for i, y in enumerate(range(round(11 * unit), round(15 * unit))):
        shade = METAL if (i // max(1, round(unit))) % 2 == 0 else (150, 156, 170)
        picture.rect(round(5.5 * unit), y, round(10.5 * unit), y + 1, shade)
    return picture


def text_symbol_icon(size):
    """A Greek capital omega, for the Symbol font's characters."""
    picture = Picture(size, size, (255, 255, 255))
    unit = size / 16
    cx, cy, radius = size / 2, size * 0.45, size * 0.3
    width = max(1, size // 12)
    steps = 64
    # The omega's open ring, from its left foot round the top to its right foot.
    for i in range(steps + 1):
        angle = math.radians(235 - i * 290 / steps)
        x = round(cx + radius * math.cos(angle))
        y = round(cy - radius * math.sin(angle))
        picture.rect(x - width // 2, y - width // 2, x - width // 2 + width, y - width // 2 + width, AXIS_INK)
    foot_y = round(cy + radius * math.sin(math.radians(55))) + width
    left = round(cx - radius * math.cos(math.radians(55)))
    right = round(cx + radius * math.cos(math.radians(55)))
    picture.rect(round(2 * unit), foot_y, left + width, foot_y + width, AXIS_INK)
    picture.rect(right, foot_y, round(14 * unit), foot_y + width, AXIS_INK)
    return picture


def profile_icon(size, active):
    """A profile's curve over its axes: drawn in the profile's colour while it is the active one,
    in grey otherwise."""
    picture = Picture(size, size, (255, 255, 255))
    unit = max(1, size // 16)
    picture.rect(2 * unit, size - 3 * unit, size - unit, size - 2 * unit, AXIS_INK)
    picture.rect(2 * unit, unit, 3 * unit, size - 2 * unit, AXIS_INK)
    ink = (40, 200, 80) if active else (150, 150, 150)
    previous = None
    for i in range(4 * unit, size - 2 * unit + 1):
        t = (i - 4 * unit) / max(1, size - 6 * unit)
        y = round(size - 6 * unit - (size - 9 * unit) * (0.5 + 0.45 * math.sin(2 * math.pi * 1.5 * t)))
        if previous:
            picture.line(previous[0], previous[1], i, y, ink, max(1, unit + unit // 2))
        previous = (i, y)
    return picture


RED, GREEN, YELLOW = (220, 30, 30), (30, 180, 40), (230, 200, 20)


def save_icon(size, body, mark):
    """The scan bar's Save button: a disk in the saving mode's colour, with a red dot while the
    images go to disk and a grey bar across it while the scan is stopped."""
    picture = Picture(size, size)
    unit = max(1, size // 16)
    picture.rect(2 * unit, 2 * unit, size - 2 * unit, size - 2 * unit, body)
    picture.rect(4 * unit, 2 * unit, size - 4 * unit, 7 * unit, (245, 245, 245))
    picture.rect(5 * unit, 10 * unit, size - 5 * unit, size - 2 * unit, (170, 170, 180))
    if mark == "saving":
        picture.ball(size - 4 * unit, size - 4 * unit, 3 * unit, RED)
    elif mark == "stopped":
        picture.rect(unit, 7 * unit, size - unit, 9 * unit, (110, 110, 110))
    return picture


def suggest_icon(size):
    """Heuristic Open's suggestion buttons: a wand whose star guesses a field."""
    picture = Picture(size, size, (255, 255, 255))
    unit = max(1, size // 16)
    picture.line(3 * unit, size - 3 * unit, size - 7 * unit, 7 * unit, (90, 60, 30), 2 * unit)
    cx, cy, arm = size - 5 * unit, 5 * unit, 4 * unit
    star = (230, 180, 20)
    picture.line(cx - arm, cy, cx + arm, cy, star, unit)
    picture.line(cx, cy - arm, cx, cy + arm, star, unit)
    picture.line(cx - arm + unit, cy - arm + unit, cx + arm - unit, cy + arm - unit, star, unit)
    picture.line(cx - arm + unit, cy + arm - unit, cx + arm - unit, cy - arm + unit, star, unit)
    return picture


def load_icon(size):
    """Heuristic Open's Load button: an open folder."""
    picture = Picture(size, size, (255, 255, 255))
    unit = max(1, size // 16)
    picture.rect(unit, 3 * unit, 7 * unit, 5 * unit, (200, 150, 40))
    picture.rect(unit, 5 * unit, size - unit, size - 2 * unit, (235, 190, 70))
    picture.frame(unit, 5 * unit, size - unit, size - 2 * unit, (150, 105, 20), unit)
    picture.rect(3 * unit, 8 * unit, size - unit, size - 2 * unit, (250, 215, 110))
    return picture


def remove_icon(size):
    """The Remove buttons (the lithography settings bar, Heuristic Open's configurations): a red cross."""
    picture = Picture(size, size)
    unit = max(1, size // 16)
    picture.line(4 * unit, 4 * unit, size - 4 * unit, size - 4 * unit, RED, 2 * unit)
    picture.line(size - 4 * unit, 4 * unit, 4 * unit, size - 4 * unit, RED, 2 * unit)
    return picture


def rotate_icon(size, clockwise, cancel):
    """The inertial panel's rotation buttons: a three-quarter circle with its arrow point turning
    clockwise or counter-clockwise; while the rotation runs a red bar across it says the click
    stops it."""
    picture = Picture(size, size)
    unit = max(1, size // 16)
    ink = (40, 100, 190)
    centre, radius = size / 2, 5 * unit
    # The arc leaves a quarter open at the top, where the arrow point sits on its end.
    start, end = -45.0, 225.0
    steps = 12 * size
    for i in range(steps + 1):
        angle = math.radians(start + (end - start) * i / steps)
        x = centre + radius * math.cos(angle)
        y = centre + radius * math.sin(angle)
        picture.rect(round(x - unit), round(y - unit), round(x + unit), round(y + unit), ink)
    # Screen y grows downwards: the arc runs from the upper right (-45) clockwise round to the
    # upper left (225); the point goes at the end the motion runs to.
    angle = math.radians(start if not clockwise else end)
    tip_x = centre + radius * math.cos(angle)
    tip_y = centre + radius * math.sin(angle)
    head = 3 * unit
    for k in range(head + 1):
        half = head - k
        x = round(tip_x + (k if clockwise else -k))
        picture.rect(x, round(tip_y - half), x + 1, round(tip_y + half + 1), ink)
    if cancel:
        picture.line(3 * unit, size - 3 * unit, size - 3 * unit, 3 * unit, RED, 2 * unit)
    return picture


def oscillation_icon(size, on):
    """The FZ page's oscillation button: a cantilever's oscillation in green while it goes on during
    the curves, grey and struck through while it is off."""
    picture = Picture(size, size, (255, 255, 255))
    unit = max(1, size // 16)
    ink = (30, 170, 60) if on else (150, 150, 150)
    previous = None
    for i in range(2 * unit, size - 2 * unit + 1):
        t = (i - 2 * unit) / max(1, size - 4 * unit)
        y = round(size / 2 - (size / 2 - 3 * unit) * math.sin(2 * math.pi * 2 * t))
        if previous:
            picture.line(previous[0], previous[1], i, y, ink, max(1, unit + unit // 2))
        previous = (i, y)
    if not on:
        picture.line(2 * unit, size - 2 * unit, size - 2 * unit, 2 * unit, RED, 2 * unit)
    return picture


def calibrate_icon(size):
    """The force calibration's Calibrate button: a force curve, flat out of contact and sloping in
    contact, with the slope's triangle that gives the calibration."""
    picture = Picture(size, size, (255, 255, 255))
    unit = max(1, size // 16)
    picture.rect(2 * unit, size - 3 * unit, size - unit, size - 2 * unit, AXIS_INK)
    picture.rect(2 * unit, unit, 3 * unit, size - 2 * unit, AXIS_INK)
    knee = (8 * unit, 10 * unit)
    picture.line(4 * unit, knee[1], knee[0], knee[1], (40, 100, 190), unit + unit // 2)
    picture.line(knee[0], knee[1], 14 * unit, 3 * unit, (40, 100, 190), unit + unit // 2)
    # The slope's run and rise below and right of the contact line.
    picture.rect(10 * unit, 8 * unit, 14 * unit, 8 * unit + unit, AXIS_MARK)
    picture.rect(14 * unit - unit, 3 * unit, 14 * unit, 8 * unit + unit, AXIS_MARK)
    return picture


def chain_icon(size, linked):
    """The feedback bar's P and I link: two chain links, closed while P and I keep their ratio and
    drawn apart while they are free."""
    picture = Picture(size, size)
    unit = max(1, size // 16)
    ink = (60, 60, 70)
    gap = 0 if linked else 2 * unit
    picture.frame(unit, 5 * unit, 9 * unit - gap, 11 * unit, ink, unit)
    picture.frame(7 * unit + gap, 5 * unit, size - unit, 11 * unit, ink, unit)
    if not linked:
        picture.line(8 * unit, 2 * unit, 8 * unit, 4 * unit, RED, unit)
        picture.line(8 * unit, 12 * unit, 8 * unit, 14 * unit, RED, unit)
    return picture


def arrow_icon(picture, unit, y, x_from, x_to, colour):
    """A horizontal arrow from x_from to x_to (its point at x_to), two units thick."""
    step = 1 if x_to > x_from else -1
    head = 4 * unit
    picture.line(x_from, y, x_to - step * head, y, colour, 2 * unit)
    centre = y + unit
    for k in range(head + 1):
        x = x_to - step * k
        picture.rect(x, centre - k, x + 1, centre + k, colour)


def direction_icon(size, direction, colour):
    """The viewer settings' scan directions: a line scanned forward (right), backward (left) or
    both ways, over the trace of a line."""
    picture = Picture(size, size)
    unit = max(1, size // 16)
    if direction in ("forward", "both"):
        arrow_icon(picture, unit, 5 * unit if direction == "both" else 8 * unit, 2 * unit, size - 3 * unit, colour)
    if direction in ("backward", "both"):
        arrow_icon(picture, unit, 11 * unit if direction == "both" else 8 * unit, size - 3 * unit, 2 * unit, colour)
    return picture


def autoscale_icon(size):
    """Auto scale: a trace between two bars that close in on its lowest and highest points."""
    picture = Picture(size, size)
    unit = max(1, size // 16)
    previous = None
    for i in range(2 * unit, size - 2 * unit + 1):
        t = (i - 2 * unit) / max(1, size - 4 * unit)
        y = round(size / 2 - 4 * unit * math.sin(2 * math.pi * t))
        if previous:
            picture.line(previous[0], previous[1], i, y, (40, 100, 190), unit + unit // 2)
        previous = (i, y)
    picture.rect(unit, 3 * unit, size - unit, 3 * unit + unit, AXIS_MARK)
    picture.rect(unit, size - 4 * unit, size - unit, size - 3 * unit, AXIS_MARK)
    return picture


def drift_icon(size, active):
    """The scan bar's drift correction: a target that the feature drifts off, with the arrow that
    brings it back; green while a correction runs, grey otherwise."""
    picture = Picture(size, size)
    unit = max(1, size // 16)
    ink = (30, 150, 60) if active else (140, 140, 150)
    cx, cy = 7 * unit, 9 * unit
    picture.frame(cx - 4 * unit, cy - 4 * unit, cx + 5 * unit, cy + 5 * unit, ink, unit)
    picture.rect(cx, cy - 6 * unit, cx + unit, cy + 7 * unit, ink)
    picture.rect(cx - 6 * unit, cy, cx + 7 * unit, cy + unit, ink)
    picture.ball(size - 4 * unit, 3 * unit, 2 * unit, (220, 120, 30) if active else (170, 170, 170))
    return picture


def bolt(picture, unit, colour):
    """A lightning bolt from the upper right to the lower left."""
    points = [(11, 1), (5, 8), (9, 8), (4, 15)]
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        picture.line(x0 * unit, y0 * unit, x1 * unit, y1 * unit, colour, 2 * unit)


def high_voltage_icon(size, on):
    """The scan bar's HV button: a bolt, yellow on red while the high-voltage bias is on, grey on
    the button's face while it is off."""
    picture = Picture(size, size, (200, 40, 30) if on else BACKGROUND)
    unit = max(1, size // 16)
    bolt(picture, unit, (250, 220, 40) if on else (130, 130, 140))
    return picture


def z_offset_icon(size, hardware):
    """The Z-offset mode: the offset's up and down arrow beside a screen (the software's offset),
    and a circuit board below it when the control unit's hardware offset takes part."""
    picture = Picture(size, size)
    unit = max(1, size // 16)
    picture.rect(2 * unit, 2 * unit, 3 * unit, 14 * unit, INK_DARK)
    for k in range(3 * unit):
        picture.rect(2 * unit - k + unit // 2, 2 * unit + k, 3 * unit + k, 2 * unit + k + 1, INK_DARK)
        picture.rect(2 * unit - k + unit // 2, 14 * unit - k - 1, 3 * unit + k, 14 * unit - k, INK_DARK)
    picture.rect(7 * unit, 2 * unit, 15 * unit, 8 * unit, (60, 120, 200))
    picture.frame(7 * unit, 2 * unit, 15 * unit, 8 * unit, INK_DARK, unit)
    picture.rect(10 * unit, 8 * unit, 12 * unit, 9 * unit, INK_DARK)
    if hardware:
        picture.rect(7 * unit, 10 * unit, 15 * unit, 15 * unit, (30, 130, 60))
        for x in (8, 10, 12):
            picture.rect(x * unit, 11 * unit, (x + 1) * unit, 14 * unit, (230, 200, 90))
    return picture


INK_DARK = (20, 30, 60)


# The wizard's head step: the two kinds of head, what was changed on it and its scanners; a chosen
# head sits on a light green ground in a green frame, a change not made is drawn in grey.
CHOSEN_GROUND = (214, 240, 214)
METAL = (90, 96, 110)
SAMPLE_GOLD = (200, 160, 40)
GREY = (170, 170, 170)


def chosen_ground(size, chosen):
    picture = Picture(size, size, CHOSEN_GROUND if chosen else BACKGROUND)
    if chosen:
        picture.frame(0, 0, size, size, GREEN, max(1, size // 24))
    return picture


def afm_icon(size, chosen):
    """A cantilever with its tip over the sample, the laser reflected off its back into the
    photodiode."""
    picture = chosen_ground(size, chosen)
    unit = size // 16
    picture.rect(2 * unit, 13 * unit, 14 * unit, 15 * unit, SAMPLE_GOLD)
    picture.rect(1 * unit, 8 * unit, 4 * unit, 10 * unit, METAL)
    picture.line(4 * unit, 9 * unit, 10 * unit, 9 * unit, METAL, unit)
    for i in range(3 * unit):
        picture.line(10 * unit - i // 2 - unit, 9 * unit + i, 10 * unit + i // 2 - unit, 9 * unit + i, METAL)
    picture.line(4 * unit, 2 * unit, 9 * unit, 9 * unit - unit, RED, unit)
    picture.line(9 * unit, 9 * unit - unit, 13 * unit, 3 * unit, RED, unit)
    picture.rect(12 * unit, 1 * unit, 15 * unit, 3 * unit, (40, 44, 52))
    return picture


def stm_icon(size, chosen):
    """A sharp wire tip over the sample with the tunnelling current between them."""
    picture = chosen_ground(size, chosen)
    unit = size // 16
    picture.rect(2 * unit, 13 * unit, 14 * unit, 15 * unit, SAMPLE_GOLD)
    picture.rect(7 * unit, 1 * unit, 9 * unit, 5 * unit, METAL)
    for i in range(6 * unit):
        half = max(0, (6 * unit - i) // 6)
        picture.line(8 * unit - half, 5 * unit + i, 8 * unit + half, 5 * unit + i, METAL)
    for y in range(11 * unit + unit // 2, 13 * unit, max(1, unit // 2) * 2):
        picture.rect(8 * unit - unit // 2, y, 8 * unit + unit // 2, y + max(1, unit // 2), (230, 200, 20))
    return picture


def changed_mark(picture, size, changed):
    if changed:
        unit = size // 16
        picture.ball(size - 3 * unit, 3 * unit, 2.5 * unit, GREEN)


def tip_icon(size, changed):
    """The tip, in colour with a green mark when it was changed, grey when not."""
    picture = Picture(size, size)
    unit = size // 16
    ink = METAL if changed else GREY
    picture.rect(4 * unit, 2 * unit, 12 * unit, 5 * unit, ink)
    for i in range(9 * unit):
        half = (9 * unit - i) * 4 // 9
        picture.line(8 * unit - half, 5 * unit + i, 8 * unit + half, 5 * unit + i, ink)
    changed_mark(picture, size, changed)
    return picture


def sample_icon(size, changed):
    """The sample on its holder, in colour with a green mark when it was changed, grey when not."""
    picture = Picture(size, size)
    unit = size // 16
    picture.rect(2 * unit, 11 * unit, 14 * unit, 14 * unit, METAL if changed else GREY)
    picture.rect(4 * unit, 8 * unit, 12 * unit, 11 * unit, SAMPLE_GOLD if changed else (200, 200, 200))
    changed_mark(picture, size, changed)
    return picture


def piezo_icon(size, length, fast=False, sensor=False):
    """A tube scanner: long (PDL) or short (PDC), with speed lines for the fast ones and the
    position sensor of the closed-loop one."""
    picture = Picture(size, size)
    unit = size // 16
    top = 14 * unit - length * unit
    picture.rect(5 * unit, top, 11 * unit, 14 * unit, (215, 215, 225))
    picture.frame(5 * unit, top, 11 * unit, 14 * unit, (60, 60, 70), max(1, unit // 2))
    for y in range(top + 2 * unit, 14 * unit - unit, 3 * unit):
        picture.rect(5 * unit, y, 11 * unit, y + max(1, unit // 2), (190, 120, 40))
    picture.rect(3 * unit, 14 * unit, 13 * unit, 15 * unit, METAL)
    if fast:
        for y in (top + unit, top + 3 * unit, top + 5 * unit):
            picture.line(12 * unit, y, 15 * unit, y, RED, max(1, unit // 2))
    if sensor:
        picture.rect(12 * unit, 6 * unit, 15 * unit, 10 * unit, (40, 44, 52))
        picture.ball(13.5 * unit, 8 * unit, unit, GREEN)
    return picture


LASER_RED = (230, 30, 30)
CHIP = (60, 66, 80)


def beam_on_chip(picture, unit, x0, y, length):
    """The chip at the left and its beam to the right."""
    picture.rect(x0, y - 2 * unit, x0 + 4 * unit, y + 2 * unit, CHIP)
    picture.rect(x0 + 4 * unit, y - unit // 2, x0 + 4 * unit + length, y + unit // 2 + 1, METAL)


def laser_step_icon(size, step):
    """The five steps of the laser's alignment: the holder mounted, the spot moved along the chip,
    the spot on the beam's end, the reflection onto the photodiode, the largest sum."""
    picture = Picture(size, size)
    unit = max(1, size // 16)
    if step == 1:
        picture.rect(2 * unit, 9 * unit, 14 * unit, 13 * unit, (150, 150, 160))
        beam_on_chip(picture, unit, 3 * unit, 8 * unit, 7 * unit)
        picture.line(8 * unit, 2 * unit, 8 * unit, 6 * unit, GREEN, unit)
        picture.line(6 * unit, 4 * unit, 8 * unit, 6 * unit, GREEN, unit)
        picture.line(10 * unit, 4 * unit, 8 * unit, 6 * unit, GREEN, unit)
    elif step == 2:
        beam_on_chip(picture, unit, 2 * unit, 9 * unit, 8 * unit)
        picture.ball(4 * unit, 9 * unit, 1.5 * unit, LASER_RED)
        picture.line(6 * unit, 4 * unit, 12 * unit, 4 * unit, LASER_RED, unit)
        picture.line(10 * unit, 2 * unit, 12 * unit, 4 * unit, LASER_RED, unit)
        picture.line(10 * unit, 6 * unit, 12 * unit, 4 * unit, LASER_RED, unit)
    elif step == 3:
        beam_on_chip(picture, unit, 2 * unit, 9 * unit, 9 * unit)
        picture.ball(14 * unit, 9 * unit, 1.5 * unit, LASER_RED)
        picture.line(14 * unit, 2 * unit, 14 * unit, 7 * unit, LASER_RED, max(1, unit // 2))
    elif step == 4:
        beam_on_chip(picture, unit, 1 * unit, 12 * unit, 6 * unit)
        picture.line(4 * unit, 2 * unit, 10 * unit, 12 * unit, LASER_RED, max(1, unit // 2))
        picture.line(10 * unit, 12 * unit, 13 * unit, 6 * unit, LASER_RED, max(1, unit // 2))
        picture.rect(11 * unit, 1 * unit, 16 * unit, 6 * unit, (40, 44, 52))
        picture.rect(13 * unit + unit // 2, 1 * unit, 13 * unit + unit // 2 + 1, 6 * unit, (150, 150, 160))
        picture.rect(11 * unit, 3 * unit + unit // 2, 16 * unit, 3 * unit + unit // 2 + 1, (150, 150, 160))
        picture.ball(13 * unit + unit // 2, 3 * unit + unit // 2, unit, LASER_RED)
    else:
        picture.frame(6 * unit, 1 * unit, 10 * unit, 15 * unit, (60, 60, 70), max(1, unit // 2))
        picture.rect(6 * unit + 1, 3 * unit, 10 * unit - 1, 15 * unit - 1, (0, 0, 240))
        picture.line(11 * unit, 4 * unit, 14 * unit, 4 * unit, GREEN, unit)
        picture.line(12 * unit, 2 * unit, 14 * unit, 4 * unit, GREEN, unit)
        picture.line(12 * unit, 6 * unit, 14 * unit, 4 * unit, GREEN, unit)
    return picture


def sample_step_icon(size, step):
    """The three steps of mounting an STM: the sample on its holder with the bias wire, the tip in
    its holder, the head on the base with the tip well away from the sample."""
    picture = Picture(size, size)
    unit = max(1, size // 16)
    if step == 1:
        picture.rect(2 * unit, 11 * unit, 14 * unit, 14 * unit, METAL)
        picture.rect(4 * unit, 8 * unit, 12 * unit, 11 * unit, SAMPLE_GOLD)
        picture.line(12 * unit, 9 * unit, 15 * unit, 3 * unit, LASER_RED, unit)
    elif step == 2:
        picture.rect(4 * unit, 2 * unit, 12 * unit, 6 * unit, (150, 150, 160))
        picture.rect(7 * unit, 6 * unit, 9 * unit, 10 * unit, METAL)
        for i in range(4 * unit):
            half = (4 * unit - i) // 4
            picture.line(8 * unit - half, 10 * unit + i, 8 * unit + half, 10 * unit + i, METAL)
    else:
        picture.rect(2 * unit, 13 * unit, 14 * unit, 15 * unit, METAL)
        picture.rect(5 * unit, 11 * unit, 11 * unit, 13 * unit, SAMPLE_GOLD)
        picture.rect(3 * unit, 1 * unit, 13 * unit, 5 * unit, CHIP)
        picture.rect(7 * unit, 5 * unit, 9 * unit, 7 * unit, METAL)
        picture.line(8 * unit, 7 * unit + 1, 8 * unit, 10 * unit, GREEN, max(1, unit // 2))
    return picture


CURVE_BLUE = (40, 100, 190)
AXIS = (90, 90, 100)


def resonance_curve(picture, unit, peak_x, top):
    """A resonance peak over the frequency axis: a Lorentzian whose top stands at (peak_x, top)."""
    base = 14 * unit
    picture.line(unit, base, 15 * unit, base, AXIS, max(1, unit // 2))
    picture.line(unit, 2 * unit, unit, base, AXIS, max(1, unit // 2))
    previous = None
    for x in range(unit + 1, 15 * unit):
        detuning = (x - peak_x) / (1.5 * unit)
        y = round(base - (base - top) / (1.0 + detuning * detuning))
        if previous is not None:
            picture.line(previous[0], previous[1], x, y, CURVE_BLUE, max(1, unit // 2))
        previous = (x, y)


def dynamic_step_icon(size, step):
    """The three steps of the cantilever's tune: the lever shaken, its resonance peak found, the
    set point just below the peak."""
    picture = Picture(size, size)
    unit = max(1, size // 16)
    if step == 1:
        beam_on_chip(picture, unit, 1 * unit, 8 * unit, 7 * unit)
        for radius in (2, 4):
            for i in range(-radius * unit, radius * unit + 1):
                height = round(math.sqrt(max(0, (radius * unit) ** 2 - i * i)))
                picture.set(12 * unit + height // 2, 8 * unit + i, GREEN)
        picture.line(11 * unit, 4 * unit, 13 * unit, 4 * unit, GREEN, max(1, unit // 2))
        picture.line(11 * unit, 12 * unit, 13 * unit, 12 * unit, GREEN, max(1, unit // 2))
    elif step == 2:
        resonance_curve(picture, unit, 8 * unit, 3 * unit)
        picture.ball(8 * unit, 3 * unit, 1.2 * unit, LASER_RED)
    else:
        resonance_curve(picture, unit, 8 * unit, 3 * unit)
        for x in range(2 * unit, 15 * unit, 2 * unit):
            picture.line(x, 5 * unit, x + unit, 5 * unit, GREEN, max(1, unit // 2))
    return picture


def tip_over(picture, unit, gap):
    """An AFM lever's tip gap units above the sample."""
    surface = 13 * unit
    picture.rect(1 * unit, surface, 15 * unit, 15 * unit, SAMPLE_GOLD)
    apex = surface - gap
    picture.rect(2 * unit, apex - 5 * unit, 10 * unit, apex - 4 * unit, METAL)
    for i in range(4 * unit):
        half = (4 * unit - i) // 3
        picture.line(8 * unit - half, apex - 4 * unit + i, 8 * unit + half, apex - 4 * unit + i, METAL)
    return apex


def approach_step_icon(size, step):
    """The three steps of the approach: the motor lowers the tip, it stops as the tip meets the
    surface, the Z piezo rests in the middle of its range."""
    picture = Picture(size, size)
    unit = max(1, size // 16)
    if step == 1:
        tip_over(picture, unit, 5 * unit)
        picture.line(13 * unit, 2 * unit, 13 * unit, 9 * unit, GREEN, unit)
        picture.line(11 * unit, 7 * unit, 13 * unit, 9 * unit, GREEN, unit)
        picture.line(15 * unit, 7 * unit, 13 * unit, 9 * unit, GREEN, unit)
    elif step == 2:
        apex = tip_over(picture, unit, unit)
        for dx in (-3, 3):
            picture.line(8 * unit + dx * unit // 2, apex, 8 * unit + dx * unit, apex - 2 * unit, (230, 200, 20),
                         max(1, unit // 2))
        picture.rect(12 * unit, 2 * unit, 15 * unit, 5 * unit, LASER_RED)
    else:
        picture.frame(6 * unit, 1 * unit, 10 * unit, 15 * unit, (60, 60, 70), max(1, unit // 2))
        picture.rect(6 * unit + 1, 8 * unit, 10 * unit - 1, 15 * unit - 1, CURVE_BLUE)
        picture.line(3 * unit, 8 * unit, 13 * unit, 8 * unit, GREEN, max(1, unit // 2))
    return picture


def topography_step_icon(size, step):
    """The three parameters of the first image: the scanned square of the sample, the lines
    scanned each second, the set point that keeps the tip on the surface."""
    picture = Picture(size, size)
    unit = max(1, size // 16)
    if step == 1:
        picture.rect(1 * unit, 1 * unit, 15 * unit, 15 * unit, SAMPLE_GOLD)
        picture.frame(4 * unit, 4 * unit, 12 * unit, 12 * unit, CURVE_BLUE, max(1, unit // 2))
    elif step == 2:
        for row in range(4):
            y = 3 * unit + row * 3 * unit
            picture.line(2 * unit, y, 14 * unit, y, CURVE_BLUE, max(1, unit // 2))
            if row < 3:
                picture.line(14 * unit, y, 2 * unit, y + 3 * unit, (150, 170, 210), max(1, unit // 2))
    else:
        def surface(x):
            return round(13 * unit + 1.2 * unit * math.sin(x / (1.5 * unit)))

        # The tip's path keeps its height over the surface, the tip on it.
        for x in range(1 * unit, 15 * unit):
            picture.rect(x, surface(x), x + 1, 15 * unit, SAMPLE_GOLD)
            picture.line(x, surface(x) - 2 * unit, x + 1, surface(x + 1) - 2 * unit, GREEN, max(1, unit // 2))
        apex = surface(8 * unit) - 2 * unit
        picture.rect(7 * unit, apex - 9 * unit, 9 * unit, apex - 5 * unit, METAL)
        for i in range(5 * unit):
            half = max(0, (5 * unit - i) // 5)
            picture.line(8 * unit - half, apex - 5 * unit + i, 8 * unit + half, apex - 5 * unit + i, METAL)
    return picture

def force_curve_points(size, unit, lift):
    """A force curve's approach over the icon: flat until the contact, then rising; lift moves it
    up by whole units."""
    contact = 9 * unit
    points = []
    for x in range(2 * unit, size - 2 * unit + 1):
        y = size - 4 * unit - lift * unit
        if x > contact:
            y -= round((x - contact) * 1.4)
        points.append((x, max(unit, y)))
    return points


def draw_points(picture, points, colour, width):
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        picture.line(x0, y0, x1, y1, colour, width)


def curve_saving_icon(size, kind):
    """The curve views' saving choices: every curve (three force curves), their average (one bold
    curve over faint ones), all curves as an image (a curve a line) and the curves with the main
    channel's image."""
    picture = Picture(size, size, (255, 255, 255))
    unit = max(1, size // 16)
    if kind == "curves":
        for lift, colour in ((0, CURVE_BLUE), (2, (200, 60, 40)), (4, (40, 150, 60))):
            draw_points(picture, force_curve_points(size, unit, lift), colour, unit)
    elif kind == "average":
        for lift in (0, 4):
            draw_points(picture, force_curve_points(size, unit, lift), (170, 180, 200), unit)
        draw_points(picture, force_curve_points(size, unit, 2), CURVE_BLUE, 2 * unit)
    elif kind == "image":
        rows = 6
        for row in range(rows):
            shade = 60 + row * 30
            y0 = 2 * unit + row * (size - 4 * unit) // rows
            y1 = 2 * unit + (row + 1) * (size - 4 * unit) // rows
            for x in range(2 * unit, size - 2 * unit):
                ramp = (x - 2 * unit) / max(1, size - 4 * unit)
                picture.rect(x, y0, x + 1, y1, (min(255, shade + round(80 * ramp)), shade // 2 + 40, 40))
        picture.frame(2 * unit, 2 * unit, size - 2 * unit, size - 2 * unit, AXIS_INK, unit)
    else:
        picture.rect(unit, unit, 9 * unit, 9 * unit, SAMPLE_GOLD)
        picture.frame(unit, unit, 9 * unit, 9 * unit, AXIS_INK, unit)
        draw_points(picture, force_curve_points(size, unit, 0), CURVE_BLUE, unit + unit // 2)
    return picture


# File name, resource id, sizes, builder.
ICONS = [
    ("ZoltMain.ico", 252, (16, 32, 48), program_icon),
    ("TicksPlacementIn.ico", 8700, (16, 32), lambda size: ticks_icon(size, True)),
    ("TicksPlacementOut.ico", 8701, (16, 32), lambda size: ticks_icon(size, False)),
    ("NotationScientific.ico", 8702, (16, 32), lambda size: notation_icon(size, True)),
    ("NotationDecimal.ico", 8703, (16, 32), lambda size: notation_icon(size, False)),
    ("ScaleTypeLinear.ico", 8704, (16, 32), lambda size: scale_type_icon(size, False)),
    ("ScaleTypeLog10.ico", 8705, (16, 32), lambda size: scale_type_icon(size, True)),
    ("CurveProfileActive.ico", 107, (16, 32), lambda size: profile_icon(size, True)),
    ("CurveProfileInactive.ico", 109, (16, 32), lambda size: profile_icon(size, False)),
    ("SemaphoreRed.ico", 8720, (16, 32), lambda size: ball(size, RED)),
    ("SemaphoreYellow.ico", 8721, (16, 32), lambda size: ball(size, YELLOW)),
    ("SemaphoreGreen.ico", 8722, (16, 32), lambda size: ball(size, GREEN)),
    ("Remove.ico", 8730, (16, 32), remove_icon),
    # The scan bar's Save button: one image, continuous and secure saving, each off and on, and the
    # stopped scan.
    ("SaveOne.ico", 188, (16, 32), lambda size: save_icon(size, (40, 70, 150), "")),
    ("SaveOneSaving.ico", 190, (16, 32), lambda size: save_icon(size, (40, 70, 150), "saving")),
    ("SaveContinuous.ico", 192, (16, 32), lambda size: save_icon(size, (30, 130, 60), "")),
    ("SaveContinuousSaving.ico", 191, (16, 32), lambda size: save_icon(size, (30, 130, 60), "saving")),
    ("SaveSecure.ico", 281, (16, 32), lambda size: save_icon(size, (150, 90, 20), "")),
    ("SaveSecureSaving.ico", 282, (16, 32), lambda size: save_icon(size, (150, 90, 20), "saving")),
    ("SaveStopped.ico", 343, (16, 32), lambda size: save_icon(size, (120, 120, 130), "stopped")),
    ("HeuristicSuggest.ico", 8740, (16, 32), suggest_icon),
    ("HeuristicLoad.ico", 8741, (16, 32), load_icon),
    ("OscillationOn.ico", 13146, (16, 32), lambda size: oscillation_icon(size, True)),
    ("OscillationOff.ico", 13147, (16, 32), lambda size: oscillation_icon(size, False)),
    ("ChainLinked.ico", 680, (16, 32), lambda size: chain_icon(size, True)),
    ("ChainFree.ico", 681, (16, 32), lambda size: chain_icon(size, False)),
    ("Calibrate.ico", 13601, (16, 32), calibrate_icon),
    # The inertial panel's rotation buttons, at rest and while they rotate.
    ("RotateClockwise.ico", 26400, (16, 32), lambda size: rotate_icon(size, True, False)),
    ("RotateClockwiseCancel.ico", 26401, (16, 32), lambda size: rotate_icon(size, True, True)),
    ("RotateCounterClockwise.ico", 26402, (16, 32), lambda size: rotate_icon(size, False, False)),
    ("RotateCounterClockwiseCancel.ico", 26403, (16, 32), lambda size: rotate_icon(size, False, True)),
    # The text properties' subscript, superscript and symbol buttons.
    ("TextSub.ico", 16610, (16, 32), lambda size: text_script_icon(size, False)),
    ("TextSuper.ico", 16611, (16, 32), lambda size: text_script_icon(size, True)),
    ("TextSymbol.ico", 16612, (16, 32), text_symbol_icon),
    # The scale bar's moves: one step each way, the centre, and the four corners.
    ("MoveUp.ico", 28900, (16, 32), lambda size: move_icon(size, 0, -1)),
    ("MoveDown.ico", 28901, (16, 32), lambda size: move_icon(size, 0, 1)),
    ("MoveLeft.ico", 28902, (16, 32), lambda size: move_icon(size, -1, 0)),
    ("MoveRight.ico", 28903, (16, 32), lambda size: move_icon(size, 1, 0)),
    ("MoveUpLeft.ico", 28904, (16, 32), lambda size: move_icon(size, -1, -1)),
    ("MoveUpRight.ico", 28905, (16, 32), lambda size: move_icon(size, 1, -1)),
    ("MoveDownLeft.ico", 28906, (16, 32), lambda size: move_icon(size, -1, 1)),
    ("MoveDownRight.ico", 28907, (16, 32), lambda size: move_icon(size, 1, 1)),
    ("MoveTopUpLeft.ico", 28908, (16, 32), lambda size: move_icon(size, -1, -1, True)),
    ("MoveTopUpRight.ico", 28909, (16, 32), lambda size: move_icon(size, 1, -1, True)),
    ("MoveTopDownLeft.ico", 28910, (16, 32), lambda size: move_icon(size, -1, 1, True)),
    ("MoveTopDownRight.ico", 28911, (16, 32), lambda size: move_icon(size, 1, 1, True)),
    ("MoveCenter.ico", 28912, (16, 32), lambda size: move_icon(size, 0, 0)),
    # The XY merge's search buttons.
    ("Bulb.ico", 28913, (16, 32), bulb_icon),
    # The scan bar's state buttons and the viewer settings' auto scale and directions (channel 1
    # blue, channel 2 red).
    ("DriftCorrectionOn.ico", 756, (16, 32), lambda size: drift_icon(size, True)),
    ("DriftCorrectionOff.ico", 149, (16, 32), lambda size: drift_icon(size, False)),
    ("HighVoltageOn.ico", 477, (16, 32), lambda size: high_voltage_icon(size, True)),
    ("HighVoltageOff.ico", 478, (16, 32), lambda size: high_voltage_icon(size, False)),
    ("ZOffsetSoftware.ico", 480, (16, 32), lambda size: z_offset_icon(size, False)),
    ("ZOffsetHardware.ico", 479, (16, 32), lambda size: z_offset_icon(size, True)),
    ("ViewAutoScale.ico", 16250, (16, 32), autoscale_icon),
    ("ViewForward.ico", 16251, (16, 32), lambda size: direction_icon(size, "forward", (40, 100, 190))),
    ("ViewBackward.ico", 16252, (16, 32), lambda size: direction_icon(size, "backward", (40, 100, 190))),
    ("ViewForBack.ico", 16253, (16, 32), lambda size: direction_icon(size, "both", (40, 100, 190))),
    ("ViewForward2.ico", 16254, (16, 32), lambda size: direction_icon(size, "forward", (200, 50, 40))),
    ("ViewBackward2.ico", 16255, (16, 32), lambda size: direction_icon(size, "backward", (200, 50, 40))),
    ("ViewForBack2.ico", 16256, (16, 32), lambda size: direction_icon(size, "both", (200, 50, 40))),
    # The wizard's head step.
    ("WizardAFM.ico", 15630, (48,), lambda size: afm_icon(size, False)),
    ("WizardAFMChosen.ico", 15631, (48,), lambda size: afm_icon(size, True)),
    ("WizardSTM.ico", 15632, (48,), lambda size: stm_icon(size, False)),
    ("WizardSTMChosen.ico", 15633, (48,), lambda size: stm_icon(size, True)),
    ("WizardTipChanged.ico", 15634, (48,), lambda size: tip_icon(size, True)),
    ("WizardTipKept.ico", 15635, (48,), lambda size: tip_icon(size, False)),
    ("WizardSampleChanged.ico", 15636, (48,), lambda size: sample_icon(size, True)),
    ("WizardSampleKept.ico", 15637, (48,), lambda size: sample_icon(size, False)),
    ("WizardPiezoPDL.ico", 15034, (48,), lambda size: piezo_icon(size, 11)),
    ("WizardPiezoPDLFast.ico", 15035, (48,), lambda size: piezo_icon(size, 11, fast=True)),
    ("WizardPiezoPDC.ico", 15036, (48,), lambda size: piezo_icon(size, 7)),
    ("WizardPiezoPDCFast.ico", 15037, (48,), lambda size: piezo_icon(size, 7, fast=True)),
    ("WizardPiezoCLScan.ico", 15038, (48,), lambda size: piezo_icon(size, 9, sensor=True)),
    ("WizardLaserStep1.ico", 15639, (32,), lambda size: laser_step_icon(size, 1)),
    ("WizardLaserStep2.ico", 15640, (32,), lambda size: laser_step_icon(size, 2)),
    ("WizardLaserStep3.ico", 15641, (32,), lambda size: laser_step_icon(size, 3)),
    ("WizardLaserStep4.ico", 15642, (32,), lambda size: laser_step_icon(size, 4)),
    ("WizardLaserStep5.ico", 15643, (32,), lambda size: laser_step_icon(size, 5)),
    ("WizardSampleStep1.ico", 15644, (32,), lambda size: sample_step_icon(size, 1)),
    ("WizardSampleStep2.ico", 15645, (32,), lambda size: sample_step_icon(size, 2)),
    ("WizardSampleStep3.ico", 15646, (32,), lambda size: sample_step_icon(size, 3)),
    ("WizardDynamicStep1.ico", 17620, (32,), lambda size: dynamic_step_icon(size, 1)),
    ("WizardDynamicStep2.ico", 17621, (32,), lambda size: dynamic_step_icon(size, 2)),
    ("WizardDynamicStep3.ico", 17622, (32,), lambda size: dynamic_step_icon(size, 3)),
    ("WizardApproachStep1.ico", 17623, (32,), lambda size: approach_step_icon(size, 1)),
    ("WizardApproachStep2.ico", 17624, (32,), lambda size: approach_step_icon(size, 2)),
    ("WizardApproachStep3.ico", 17625, (32,), lambda size: approach_step_icon(size, 3)),
    ("WizardTopographyStep1.ico", 17626, (32,), lambda size: topography_step_icon(size, 1)),
    ("WizardTopographyStep2.ico", 17627, (32,), lambda size: topography_step_icon(size, 2)),
    ("WizardTopographyStep3.ico", 17628, (32,), lambda size: topography_step_icon(size, 3)),
    # The curve views' saving choices, each view's four check boxes.
    ("CurveSaveCurves.ico", 30100, (16, 32), lambda size: curve_saving_icon(size, "curves")),
    ("CurveSaveAverage.ico", 30101, (16, 32), lambda size: curve_saving_icon(size, "average")),
    ("CurveSaveImage.ico", 30102, (16, 32), lambda size: curve_saving_icon(size, "image")),
    ("CurveSaveWithImage.ico", 30103, (16, 32), lambda size: curve_saving_icon(size, "with image")),
]

# The mouse cursors over an image's profiles, 32 x 32: white shapes with a black edge on a clear
# ground. Each is drawn as a mask of the shape's pixels; the edge is every clear pixel that
# touches the shape.
CURSOR_SIZE = 32


def cursor_mask_to_rgba(mask):
    """Rows of RGBA pixels: the shape white, its edge black, the rest clear."""
    size = CURSOR_SIZE
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            if mask[y][x]:
                row.append((255, 255, 255, 255))
            elif any(0 <= x + dx < size and 0 <= y + dy < size and mask[y + dy][x + dx]
                     for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
                row.append((0, 0, 0, 255))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def new_mask():
    return [[False] * CURSOR_SIZE for _ in range(CURSOR_SIZE)]


def mask_rect(mask, x0, y0, x1, y1):
    for y in range(max(0, y0), min(CURSOR_SIZE, y1)):
        for x in range(max(0, x0), min(CURSOR_SIZE, x1)):
            mask[y][x] = True


def mask_ring(mask, cx, cy, radius, width):
    for y in range(CURSOR_SIZE):
        for x in range(CURSOR_SIZE):
            if radius - width <= math.hypot(x - cx, y - cy) <= radius:
                mask[y][x] = True


def mask_hand(mask, x0, y0, finger_lengths):
    """A hand seen from its back: four fingers of the lengths over a palm, the thumb to the left;
    the palm's top left corner at (x0, y0)."""
    for i, length in enumerate(finger_lengths):
        mask_rect(mask, x0 + 1 + 3 * i, y0 - length, x0 + 3 + 3 * i, y0 + 1)
    mask_rect(mask, x0, y0, x0 + 13, y0 + 8)
    mask_rect(mask, x0 + 2, y0 + 8, x0 + 11, y0 + 11)
    for step in range(5):
        mask_rect(mask, x0 - 1 - step, y0 + 4 - step, x0 + 1 - step, y0 + 6 - step)


def hand_opened_cursor():
    """Over a profile not yet selected: an open hand; it takes the profile at the palm."""
    mask = new_mask()
    mask_hand(mask, 10, 12, (7, 9, 8, 6))
    return mask


def move_cross_cursor():
    """Over a selected line's segment: the four-way arrows that move the whole line."""
    mask = new_mask()
    centre = CURSOR_SIZE // 2
    mask_rect(mask, 4, centre - 1, CURSOR_SIZE - 4, centre + 2)
    mask_rect(mask, centre - 1, 4, centre + 2, CURSOR_SIZE - 4)
    for i in range(5):
        mask_rect(mask, 2 + i, centre - i, 3 + i, centre + i + 1)
        mask_rect(mask, CURSOR_SIZE - 3 - i, centre - i, CURSOR_SIZE - 2 - i, centre + i + 1)
        mask_rect(mask, centre - i, 2 + i, centre + i + 1, 3 + i)
        mask_rect(mask, centre - i, CURSOR_SIZE - 3 - i, centre + i + 1, CURSOR_SIZE - 2 - i)
    return mask


def grabbing_hand(mask):
    """The hand closed on what it holds, below and right of the hot spot."""
    mask_hand(mask, 15, 17, (2, 3, 3, 2))


def hand_circle_cursor():
    """Over a vertex, while dragging or turning: the closed hand and a ring about the point taken."""
    mask = new_mask()
    grabbing_hand(mask)
    mask_ring(mask, 8, 8, 5.5, 2)
    return mask


def hand_cross_cursor():
    """Over a measuring marker: the closed hand and a small cross on the marker."""
    mask = new_mask()
    grabbing_hand(mask)
    mask_rect(mask, 3, 7, 14, 10)
    mask_rect(mask, 7, 3, 10, 14)
    return mask


def rgba_png(rows):
    raw = b"".join(b"\0" + bytes(c for pixel in row for c in pixel) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def cursor_file(mask, hot_spot):
    """A cursor file of one PNG picture; the directory entry keeps the hot spot."""
    image = rgba_png(cursor_mask_to_rgba(mask))
    directory = struct.pack("<HHH", 0, 2, 1)
    directory += struct.pack("<BBBBHHII", CURSOR_SIZE, CURSOR_SIZE, 0, 0, hot_spot[0], hot_spot[1], len(image),
                             6 + 16)
    return directory + image


# File name, resource id, hot spot, builder.
CURSORS = [
    ("HandOpened.cur", 14900, (16, 15), hand_opened_cursor),
    ("MoveCross.cur", 14901, (16, 16), move_cross_cursor),
    ("HandCircle.cur", 14902, (8, 8), hand_circle_cursor),
    ("HandCross.cur", 14903, (8, 8), hand_cross_cursor),
]

# The gamepad help's pictures: the pad on magenta, which the help windows take as transparent.
def gamepad(name):
    picture = Picture(794, 386, (255, 0, 255))
    body = (44, 50, 66)
    picture.rect(150, 40, 644, 300, body)
    picture.ball(230, 260, 110, body)
    picture.ball(564, 260, 110, body)
    picture.frame(150, 40, 644, 300, (120, 130, 150), 2)
    picture.ball(260, 150, 40, (70, 80, 100))
    picture.rect(250, 120, 270, 180, (150, 160, 180))
    picture.rect(230, 140, 290, 160, (150, 160, 180))
    picture.ball(320, 250, 34, (90, 100, 120))
    picture.ball(474, 250, 34, (90, 100, 120))
    for x, y in ((540, 120), (580, 150), (540, 180), (500, 150)):
        picture.ball(x, y, 16, (200, 80, 60))
    picture.centred_text(60, name, (235, 235, 235), 2)
    return picture


def help_bubble():
    picture = Picture(343, 114, (255, 0, 255))
    picture.rect(4, 4, 339, 110, (40, 60, 110))
    picture.frame(4, 4, 339, 110, (200, 210, 230), 2)
    picture.frame(302, 6, 319, 23, (230, 230, 230), 1)
    picture.line(305, 9, 316, 20, (230, 230, 230))
    picture.line(316, 9, 305, 20, (230, 230, 230))
    return picture


def dotted(picture, x0, x1, y, color):
    for x in range(x0, x1, 2):
        picture.set(x, y, color)


def position_z_tooltip():
    """The position window's Z bar in its three states: the scanner's range with the band of the
    last data's Z and the converter's window as two dotted lines, on white when safe, on yellow
    when the offset lies outside the valid range and on red when the data reach the range's top."""
    picture = Picture(192, 112, (255, 255, 255))
    states = [("SAFE", (255, 255, 255), 40, 62, 30, 82),
              ("INCORRECT", (255, 255, 200), 16, 34, 4, 46),
              ("DANGER", (252, 150, 150), 1, 30, 8, 70)]
    for i, (label, ground, band_top, band_bottom, window_top, window_bottom) in enumerate(states):
        x0 = 12 + i * 62
        picture.rect(x0, 4, x0 + 44, 94, ground)
        picture.frame(x0, 4, x0 + 44, 94, INK)
        picture.rect(x0 + 1, 4 + band_top, x0 + 43, 4 + band_bottom, (0, 70, 255))
        for y in (window_top, window_bottom):
            dotted(picture, x0 + 1, x0 + 43, 4 + y, (0, 0, 0))
        picture.centred_text(100, label, INK, 1, x0 - 9, x0 + 53)
    return picture


def etching_fibre(picture, tip):
    """An optical fibre hanging into the etchant, its end tapered when it is etched."""
    picture.rect(0, 40, 64, 64, (150, 190, 230))
    picture.rect(0, 40, 64, 41, (60, 110, 170))
    picture.rect(28, 0, 36, 44, (200, 205, 215))
    picture.frame(28, 0, 36, 44, INK)
    for row in range(tip):
        picture.rect(29 + row // 2, 44 + row, 35 - row // 2, 45 + row, (200, 205, 215))
        picture.set(28 + row // 2, 44 + row, INK)
        picture.set(35 - row // 2, 44 + row, INK)


def etching_picture(state):
    """The fibre etching's four states: idle, the etching opening the fibre (light going down),
    closing it (light coming back up) and the light found at its end."""
    picture = Picture(64, 64, (245, 245, 245))
    light = (250, 200, 30)
    etching_fibre(picture, 8 if state == "found" else 4)
    if state in ("open", "close"):
        for y in range(4, 36, 8):
            picture.rect(31, y, 33, y + 4, light)
        head = (36, 30) if state == "open" else (4, 10)
        direction = 1 if state == "open" else -1
        for row in range(4):
            y = head[0] + direction * row if state == "open" else head[0] + row
            half = 3 - row if state == "open" else row
            picture.rect(32 - half - 1, y, 32 + half + 1, y + 1, light)
    if state == "found":
        for radius in (9, 6, 3):
            level = 255 - radius * 12
            for y in range(52 - radius, 52 + radius + 1):
                for x in range(32 - radius, 32 + radius + 1):
                    if (x - 32) ** 2 + (y - 52) ** 2 <= radius * radius:
                        picture.set(x, y, (255, level, 60 + 10 * (9 - radius)))
    return picture


def photodiode_laser(on):
    """The photodiode window's laser: a diode can that, while on, sends a red beam to the right."""
    picture = Picture(30, 14)
    metal = (70, 74, 86) if on else (150, 150, 156)
    picture.rect(1, 2, 11, 12, metal)
    picture.rect(2, 3, 10, 5, tuple(min(255, c + 60) for c in metal))
    picture.rect(11, 4, 14, 10, tuple(max(0, c - 30) for c in metal))
    if on:
        picture.rect(14, 5, 30, 9, (255, 150, 150))
        picture.rect(14, 6, 30, 8, (230, 20, 20))
    return picture


# File name, resource id, builder; in the collection's slot order.
PICTURES = [
    ("head.bmp", 427, lambda: head(False)),
    ("head-laser.bmp", 428, lambda: head(True)),
    ("red-ball-16.png", 726, lambda: ball(16, RED)),
    ("red-ball-20.png", 290, lambda: ball(20, RED)),
    ("red-ball-32.png", 727, lambda: ball(32, RED)),
    ("green-ball-16.png", 728, lambda: ball(16, GREEN)),
    ("green-ball-20.png", 248, lambda: ball(20, GREEN)),
    ("green-ball-32.png", 247, lambda: ball(32, GREEN)),
    ("yellow-ball-16.png", 429, lambda: ball(16, YELLOW)),
    ("yellow-ball-20.png", 291, lambda: ball(20, YELLOW)),
    ("yellow-ball-32.png", 430, lambda: ball(32, YELLOW)),
    ("hd-system.png", 310, system),
    ("hd-title.png", 308, title),
    ("hd-text.png", 309, text_panel),
    ("hd-dsp6x-found.png", 311, lambda: board("M6701", True)),
    ("hd-dsp-notfound.png", 312, lambda: board("DSP", False)),
    ("hd-dsp6713-found.png", 313, lambda: board("M6713", True)),
    ("hd-dsp6678-found.png", 330, lambda: board("C6678", True)),
    ("hd-tessarel-found.png", 314, lambda: board("TESSAREL", True, (40, 70, 150))),
    ("hd-tessarel-notfound.png", 315, lambda: board("TESSAREL", False)),
    ("hd-dynamicboard.png", 317, lambda: board("DYNAMIC", True, (120, 70, 30))),
    ("hd-dynamic2boards.png", 318, lambda: board("2 DYNAMIC", True, (120, 70, 30))),
    ("hd-dynamicboard-notfound.png", 319, lambda: board("DYNAMIC", False)),
    ("hd-lockin.png", 829, lambda: board("LOCK-IN", True, (110, 40, 120))),
    ("hd-lockin2.png", 830, lambda: board("2 LOCK-IN", True, (110, 40, 120))),
    ("hd-lockin0.png", 798, lambda: board("LOCK-IN", False)),
    ("hd-vaxi.png", 455, lambda: board("AMPLIQ", True, (40, 70, 150))),
    ("clapperboard.png", 452, clapperboard),
    ("help-24.png", 405, help_icon),
    ("gamepad-wingman.bmp", 10902, lambda: gamepad("WINGMAN")),
    ("gamepad-rumblepad.bmp", 10903, lambda: gamepad("RUMBLEPAD")),
    ("help-bubble.bmp", 10904, help_bubble),
    ("position-z-tooltip.bmp", 15230, position_z_tooltip),
    ("etching-idle.bmp", 15231, lambda: etching_picture("idle")),
    ("etching-open.bmp", 15232, lambda: etching_picture("open")),
    ("etching-close.bmp", 15233, lambda: etching_picture("close")),
    ("etching-found.bmp", 15234, lambda: etching_picture("found")),
    ("photodiode-laser-off.bmp", 28700, lambda: photodiode_laser(False)),
    ("photodiode-laser-on.bmp", 28701, lambda: photodiode_laser(True)),
]


# Toolbar buttons: 16 x 16 pictures on magenta, the colour the toolbars take as transparent.
BUTTON = 16
MASK = (255, 0, 255)
INK = (30, 36, 52)
TILE_COLOURS = [(40, 100, 190), (30, 140, 90), (170, 80, 40), (120, 60, 150), (20, 130, 150), (150, 50, 80),
                (90, 110, 40), (60, 70, 160)]


def button():
    return Picture(BUTTON, BUTTON, MASK)


def draw_tip(picture, centre, top, bottom):
    """A probe tip: grey rows narrowing from `top` to a point just above `bottom`."""
    for y in range(top, bottom):
        half = (bottom - y) // 2
        picture.rect(centre - half, y, centre + half + 1, y + 1, (150, 150, 160))


def tile(text, colour):
    """A rounded coloured square with up to two letters of the command's name."""
    picture = button()
    picture.rect(1, 2, 15, 14, colour)
    picture.rect(2, 1, 14, 15, colour)
    dark = tuple(c // 2 for c in colour)
    picture.rect(2, 14, 14, 15, dark)
    picture.rect(14, 2, 15, 14, dark)
    picture.centred_text(4, text, (255, 255, 255))
    return picture


def folder():
    picture = button()
    picture.rect(1, 3, 7, 5, (200, 150, 40))
    picture.rect(1, 5, 15, 14, (235, 190, 70))
    picture.frame(1, 5, 15, 14, (150, 105, 20))
    return picture


def disk():
    picture = button()
    picture.rect(2, 2, 14, 14, (40, 70, 150))
    picture.rect(4, 2, 12, 7, (245, 245, 245))
    picture.rect(5, 10, 11, 14, (170, 170, 180))
    picture.rect(9, 11, 10, 13, (40, 70, 150))
    return picture


def printer():
    picture = button()
    picture.rect(4, 1, 12, 6, (250, 250, 250))
    picture.frame(4, 1, 12, 6, INK)
    picture.rect(1, 6, 15, 12, (120, 124, 136))
    picture.frame(1, 6, 15, 12, INK)
    picture.rect(4, 10, 12, 15, (250, 250, 250))
    picture.frame(4, 10, 12, 15, INK)
    picture.rect(12, 7, 14, 8, (60, 200, 80))
    return picture


def copy_pages():
    picture = button()
    for x, y in ((1, 1), (6, 5)):
        picture.rect(x, y, x + 9, y + 10, (250, 250, 250))
        picture.frame(x, y, x + 9, y + 10, INK)
        for line in range(y + 3, y + 9, 2):
            picture.rect(x + 2, line, x + 7, line + 1, (120, 130, 150))
    return picture


def top_view():
    """The image seen from above: a block of palette colours."""
    picture = button()
    shades = [(60, 20, 10), (150, 60, 20), (230, 150, 50), (255, 230, 150)]
    for row in range(3):
        for column in range(3):
            picture.rect(2 + column * 4, 2 + row * 4, 6 + column * 4, 6 + row * 4, shades[(row + column) % 4])
    picture.frame(1, 1, 15, 15, INK)
    return picture


def surface_3d():
    """A surface in perspective: lines that rise in a bump towards the middle."""
    picture = button()
    for i in range(4):
        y = 13 - i * 2
        previous = None
        for x in range(1 + i, 15 - (3 - i)):
            bump = round(4 * math.exp(-((x - 8) ** 2) / 6.0))
            point = (x, y - bump)
            if previous:
                picture.line(previous[0], previous[1], point[0], point[1], (200 - i * 30, 80 + i * 40, 40))
            previous = point
    return picture


def profile_line():
    picture = button()
    picture.rect(1, 1, 15, 15, (120, 90, 60))
    picture.rect(1, 8, 15, 15, (180, 130, 70))
    picture.line(2, 13, 13, 2, (240, 30, 30), 2)
    picture.rect(1, 12, 4, 15, (255, 255, 255))
    picture.rect(12, 1, 15, 4, (255, 255, 255))
    return picture


def magnifier():
    picture = button()
    for y in range(BUTTON):
        for x in range(BUTTON):
            distance = math.hypot(x + 0.5 - 6.5, y + 0.5 - 6.5)
            if distance <= 4.0:
                picture.set(x, y, (200, 225, 250))
            elif distance <= 5.6:
                picture.set(x, y, INK)
    picture.line(10, 10, 14, 14, (120, 80, 40), 3)
    return picture


def angle():
    picture = button()
    picture.line(2, 13, 14, 13, INK, 2)
    picture.line(2, 13, 11, 3, INK, 2)
    for step in range(12):
        t = step / 11 * 0.84
        picture.set(round(2 + 7 * math.cos(t)), round(13 - 7 * math.sin(t)), (220, 40, 40))
    return picture


def crosshair():
    picture = button()
    picture.line(8, 1, 8, 15, INK)
    picture.line(1, 8, 15, 8, INK)
    picture.frame(6, 6, 11, 11, (220, 40, 40))
    return picture


def ruler():
    picture = button()
    picture.line(2, 8, 14, 8, INK)
    for x in (1, 14):
        picture.rect(x, 4, x + 1, 13, (220, 40, 40))
    picture.line(2, 8, 4, 6, INK)
    picture.line(2, 8, 4, 10, INK)
    picture.line(13, 8, 11, 6, INK)
    picture.line(13, 8, 11, 10, INK)
    return picture


def plane(curved=False):
    picture = button()
    for x in range(1, 15):
        lift = round(((x - 8) / 7.0) ** 2 * 5) if curved else round((x - 1) * 0.5)
        picture.rect(x, 9 - lift, x + 1, 14 - lift // 2, (90, 150, 210))
        picture.set(x, 9 - lift, INK)
    return picture


def wave(smooth):
    picture = button()
    previous = None
    for x in range(1, 15):
        y = 8 - 4 * math.sin((x - 1) / 13 * 2 * math.pi)
        if not smooth:
            y += 2 if x % 2 else -2
        point = (x, round(y))
        if previous:
            picture.line(previous[0], previous[1], point[0], point[1], (30, 110, 200))
        previous = point
    return picture


def mirror(horizontal):
    picture = button()
    for i in range(6):
        if horizontal:
            picture.rect(1 + i, 7 - i, 2 + i, 9 + i, (40, 100, 190))
            picture.rect(14 - i, 7 - i, 15 - i, 9 + i, (200, 210, 230))
        else:
            picture.rect(7 - i, 1 + i, 9 + i, 2 + i, (40, 100, 190))
            picture.rect(7 - i, 14 - i, 9 + i, 15 - i, (200, 210, 230))
    if horizontal:
        picture.rect(7, 0, 9, 16, INK)
    else:
        picture.rect(0, 7, 16, 9, INK)
    return picture


def turn(clockwise):
    """A quarter turn: an arc and its arrowhead."""
    picture = button()
    for step in range(20):
        t = math.pi * (0.5 + 1.2 * step / 19)
        x = round(8 + 5 * math.cos(t))
        picture.rect(x, round(8 - 5 * math.sin(t)), x + 2, round(8 - 5 * math.sin(t)) + 2, (40, 100, 190))
    head_x = 8 if clockwise else 5
    picture.line(head_x, 1, head_x + 3, 3, INK, 2)
    picture.line(head_x, 5, head_x + 3, 3, INK, 2)
    if not clockwise:
        picture.rows = [list(reversed(row)) for row in picture.rows]
    return picture


def triangle(points, colour):
    """Fills the triangle of the three points."""
    picture = button()
    (x0, y0), (x1, y1), (x2, y2) = points
    for y in range(BUTTON):
        for x in range(BUTTON):
            px, py = x + 0.5, y + 0.5
            d0 = (x1 - x0) * (py - y0) - (y1 - y0) * (px - x0)
            d1 = (x2 - x1) * (py - y1) - (y2 - y1) * (px - x1)
            d2 = (x0 - x2) * (py - y2) - (y0 - y2) * (px - x2)
            if (d0 >= 0 and d1 >= 0 and d2 >= 0) or (d0 <= 0 and d1 <= 0 and d2 <= 0):
                picture.set(x, y, colour)
    return picture


def play(colour=(30, 150, 60)):
    return triangle(((4, 2), (13, 8), (4, 14)), colour)


def backwards():
    return triangle(((12, 2), (3, 8), (12, 14)), (40, 100, 190))


def forwards():
    return triangle(((4, 2), (13, 8), (4, 14)), (40, 100, 190))


def first_frame():
    picture = triangle(((13, 2), (5, 8), (13, 14)), (40, 100, 190))
    picture.rect(2, 2, 4, 14, (40, 100, 190))
    return picture


def restart():
    picture = play()
    picture.rect(1, 2, 3, 14, (30, 150, 60))
    return picture


def pause():
    picture = button()
    picture.rect(3, 2, 7, 14, (40, 100, 190))
    picture.rect(9, 2, 13, 14, (40, 100, 190))
    return picture


def stop():
    picture = button()
    picture.rect(3, 3, 13, 13, (200, 40, 40))
    return picture


def loop():
    picture = button()
    for y in range(BUTTON):
        for x in range(BUTTON):
            if 3.8 <= math.hypot(x + 0.5 - 8, y + 0.5 - 8) <= 5.8 and not (x > 8 and y < 6):
                picture.set(x, y, (40, 100, 190))
    picture.line(9, 1, 12, 3, INK, 2)
    picture.line(9, 6, 12, 3, INK, 2)
    return picture


def approach():
    picture = button()
    draw_tip(picture, 8, 2, 10)
    picture.rect(1, 13, 15, 15, (120, 100, 70))
    picture.line(8, 10, 8, 12, (220, 40, 40))
    return picture


def step(into):
    picture = button()
    if into:
        picture.line(8, 1, 8, 11, (40, 100, 190), 2)
        picture.line(4, 8, 8, 12, INK, 2)
        picture.line(12, 8, 8, 12, INK, 2)
    else:
        for t in range(16):
            a = math.pi * t / 15
            picture.rect(round(8 - 5 * math.cos(a)), round(9 - 5 * math.sin(a)), round(8 - 5 * math.cos(a)) + 2,
                         round(9 - 5 * math.sin(a)) + 2, (40, 100, 190))
        picture.line(10, 9, 13, 12, INK, 2)
        picture.line(16, 9, 13, 12, INK, 2)
    picture.rect(2, 14, 14, 15, INK)
    return picture


def ball_letter(letter, colour):
    picture = button()
    picture.ball(8, 8, 7.5, colour)
    picture.text(6, 4, letter, (255, 255, 255))
    return picture


def grid():
    picture = button()
    for i in range(1, 16, 4):
        picture.rect(i, 1, i + 1, 15, (120, 130, 150))
        picture.rect(1, i, 15, i + 1, (120, 130, 150))
    return picture


def windows(cascade):
    picture = button()
    places = ((1, 1), (4, 4), (7, 7)) if cascade else ((1, 1),)
    size = 8 if cascade else 14
    for x, y in places:
        picture.rect(x, y, x + size, y + size, (250, 250, 250))
        picture.frame(x, y, x + size, y + size, INK)
        picture.rect(x, y, x + size, y + 2, (40, 100, 190))
    return picture


def browser():
    """A folder with an image in front of it."""
    picture = folder()
    picture.rect(6, 7, 15, 15, (250, 250, 250))
    picture.frame(6, 7, 15, 15, INK)
    picture.rect(8, 9, 13, 13, (230, 150, 50))
    picture.rect(8, 11, 13, 13, (150, 60, 20))
    return picture


def cantilever(picture, top, tip_end):
    """A lever two pixels thick from its top row, its tip narrowing down to the row before tip_end."""
    picture.rect(1, top, 12, top + 2, (120, 124, 136))
    for y in range(top + 2, tip_end):
        half = (tip_end - y) // 2
        picture.rect(10 - half, y, 11 + half, y + 1, (90, 96, 110))


def probe():
    """The acquisition: a cantilever with its tip over a row of atoms."""
    picture = button()
    cantilever(picture, 3, 10)
    for x in (2, 6, 10, 14):
        picture.ball(x, 13, 1.9, (240, 150, 40))
    return picture


def indentation():
    """Nanoindentation: a cantilever's tip pressed into a soft surface, which gives under it."""
    picture = button()
    cantilever(picture, 1, 9)
    for x in range(1, 16):
        dip = max(0, 3 - abs(x - 10))
        picture.rect(x, 10 + dip, x + 1, 15, (110, 180, 90))
        picture.set(x, 10 + dip, INK)
    return picture


def force_calibration():
    """The force calibration: a cantilever over its force curve, flat, then rising in contact."""
    picture = button()
    cantilever(picture, 1, 7)
    picture.line(1, 13, 7, 13, (40, 100, 190), 2)
    picture.line(7, 13, 13, 8, (40, 100, 190), 2)
    return picture


def head_button(second):
    """A microscope head on its base; the second head's carries a 2."""
    picture = button()
    picture.rect(2, 1, 14, 8, (90, 96, 110))
    picture.frame(2, 1, 14, 8, INK)
    picture.rect(7, 8, 10, 11, (150, 150, 160))
    picture.rect(1, 13, 15, 15, (120, 100, 70))
    if second:
        picture.text(6, 1, "2", (255, 255, 255))
    return picture


def piezo_tube():
    """A scanner: a piezo tube between its electrodes, with the arrows of its motion."""
    picture = button()
    picture.rect(5, 2, 11, 13, (230, 200, 120))
    picture.frame(5, 2, 11, 13, INK)
    picture.rect(4, 13, 12, 15, INK)
    picture.line(1, 7, 3, 7, (220, 40, 40))
    picture.line(13, 7, 15, 7, (220, 40, 40))
    return picture


def lever_button():
    """The cantilevers: a lever with its tip."""
    picture = button()
    picture.rect(1, 2, 5, 9, (90, 96, 110))
    cantilever(picture, 5, 13)
    return picture


def fringes():
    """The interferometer: fringes of light and dark."""
    picture = button()
    for x in range(1, 15):
        level = round(120 + 110 * math.cos(x * math.pi / 2.5))
        picture.rect(x, 2, x + 1, 14, (level, level // 3, level // 3))
    picture.frame(1, 2, 15, 14, INK)
    return picture


def pen():
    """The lithography: a stylus drawing a line."""
    picture = button()
    picture.line(2, 14, 9, 14, (220, 40, 40))
    for i in range(8):
        picture.rect(5 + i, 10 - i, 8 + i, 12 - i, (40, 100, 190))
    picture.rect(3, 12, 5, 14, INK)
    return picture


def toolbar_list(edit):
    """Two toolbars, or one with a pencil for its editing."""
    picture = button()
    for y in ((2, 9) if not edit else (4,)):
        picture.rect(1, y, 15, y + 5, (200, 205, 215))
        picture.frame(1, y, 15, y + 5, INK)
        for x in (3, 7, 11):
            picture.rect(x, y + 2, x + 2, y + 3, (40, 100, 190))
    if edit:
        for i in range(5):
            picture.rect(8 + i, 14 - i, 10 + i, 15 - i, (230, 150, 50))
    return picture


def wizard_save(continuous, saving):
    """The wizard's Save (one disk) or Save All (two), with a red light while it saves."""
    picture = button()
    if continuous:
        picture.rect(5, 0, 15, 10, (40, 70, 150))
        picture.rect(7, 0, 13, 4, (245, 245, 245))
        picture.frame(5, 0, 15, 10, INK)
    picture.rect(1, 5, 11, 15, (40, 70, 150))
    picture.rect(3, 5, 9, 9, (245, 245, 245))
    picture.rect(4, 11, 8, 15, (170, 170, 180))
    picture.frame(1, 5, 11, 15, INK)
    if saving:
        picture.rect(11, 11, 16, 16, (220, 30, 30))
    return picture


def position_move():
    """Move the scan area: a square with arrows to the four sides."""
    picture = button()
    picture.frame(5, 5, 11, 11, (0, 70, 255))
    for x0, y0, x1, y1 in ((8, 0, 8, 4), (8, 12, 8, 15), (0, 8, 4, 8), (12, 8, 15, 8)):
        picture.line(x0, y0, x1, y1, INK)
    for x, y in ((7, 1), (9, 1), (7, 14), (9, 14), (1, 7), (1, 9), (14, 7), (14, 9)):
        picture.set(x, y, INK)
    return picture


def position_resize():
    """Resize the scan area: a small square and a larger one with a diagonal arrow."""
    picture = button()
    picture.frame(1, 5, 11, 15, (0, 70, 255))
    picture.frame(1, 10, 6, 15, (0, 70, 255))
    picture.line(6, 10, 14, 2, INK)
    picture.rect(10, 1, 15, 2, INK)
    picture.rect(14, 1, 15, 6, INK)
    return picture


def position_rotate():
    """Turn the scan area: a tilted square under a turning arrow."""
    picture = button()
    corners = [(8, 4), (13, 9), (8, 14), (3, 9)]
    for k in range(4):
        picture.line(*corners[k], *corners[(k + 1) % 4], (0, 70, 255))
    for x in range(3, 13):
        picture.set(x, 2 if 5 <= x <= 10 else 3, INK)
    picture.rect(11, 1, 14, 2, INK)
    picture.rect(13, 1, 14, 5, INK)
    return picture


def background_image(discard):
    """The finished images under the scan area: a landscape picture; crossed out to discard it."""
    picture = button()
    picture.rect(1, 2, 15, 14, (150, 200, 240))
    for x in range(1, 15):
        top = 8 + abs(x - 6) // 2 if x < 10 else 7 + abs(x - 12)
        picture.rect(x, top, x + 1, 14, (60, 140, 70))
    picture.rect(10, 4, 13, 7, (250, 210, 40))
    picture.frame(1, 2, 15, 14, INK)
    if discard:
        picture.line(2, 2, 14, 14, (220, 30, 30), 2)
        picture.line(14, 2, 2, 14, (220, 30, 30), 2)
    return picture


# The live windows' bars: the general screen's and the channels viewers'.
IMAGE_GROUND = (230, 150, 50)
IMAGE_DARK = (150, 60, 20)


def live_image(picture, x0, y0, x1, y1):
    """A small image being acquired: warm bands inside a dark frame."""
    picture.rect(x0, y0, x1, y1, IMAGE_GROUND)
    for y in range(y0 + 1, y1, 3):
        picture.rect(x0, y, x1, y + 1, IMAGE_DARK)
    picture.frame(x0, y0, x1, y1, INK)


def scan_line():
    """Pick the scan line: an image with an arrow at its left edge pointing at one of its lines."""
    picture = button()
    live_image(picture, 5, 1, 15, 15)
    picture.rect(5, 7, 15, 9, (40, 100, 190))
    picture.line(0, 8, 3, 8, (40, 100, 190), 2)
    picture.rect(3, 6, 4, 11, (40, 100, 190))
    return picture


def scan_direction():
    """Reverse the slow direction: the arrows up and down beside an image."""
    picture = button()
    live_image(picture, 7, 1, 15, 15)
    for x0, tip, step in ((1, 1, 1), (4, 14, -1)):
        picture.rect(x0 + 1, min(tip, tip + step * 12), x0 + 2, max(tip, tip + step * 12) + 1, (40, 100, 190))
        for k in range(3):
            picture.rect(x0 + 1 - k, tip + step * k, x0 + 2 + k, tip + step * k + 1, (40, 100, 190))
    return picture


def viewer(number):
    """A channels viewer: a window of four small images, with its number."""
    picture = button()
    picture.rect(0, 1, 16, 15, (250, 250, 250))
    picture.frame(0, 1, 16, 15, INK)
    picture.rect(0, 1, 16, 3, (40, 100, 190))
    for x, y in ((2, 4), (9, 4), (2, 9), (9, 9)):
        picture.rect(x, y, x + 5, y + 4, IMAGE_GROUND)
    picture.rect(9, 9, 16, 16, (40, 100, 190))
    picture.text(10, 9, str(number), (255, 255, 255))
    return picture


def repaint():
    """Repaint the window: an image under a turning arrow."""
    picture = button()
    live_image(picture, 1, 5, 11, 15)
    for x in range(6, 14):
        picture.set(x, 1 if 8 <= x <= 11 else 2, (30, 140, 90))
    picture.rect(13, 2, 14, 7, (30, 140, 90))
    picture.rect(11, 5, 16, 6, (30, 140, 90))
    return picture


def sierra(crossed):
    """Stop and Go of the scan: the scan's saw tooth, struck through in red while it is paused."""
    picture = button()
    for x in range(0, 16):
        y = 12 - (x % 8) * 10 // 7
        picture.rect(x, y, x + 1, y + 2, (40, 100, 190))
    if crossed:
        picture.line(1, 1, 14, 14, (220, 30, 30), 2)
        picture.line(14, 1, 1, 14, (220, 30, 30), 2)
    return picture


def settings_3d():
    """The 3D picture's settings: the surface with a slider under it."""
    picture = surface_3d()
    picture.rect(1, 14, 15, 15, INK)
    picture.rect(9, 12, 11, 16, (40, 100, 190))
    return picture


POINT_INK = (30, 140, 90)


def points(places, number=False):
    """Acquisition points as green dots on an image; with their order numbered."""
    picture = button()
    live_image(picture, 0, 0, 16, 16)
    for x, y in places:
        picture.rect(x - 1, y - 1, x + 2, y + 2, POINT_INK)
        picture.frame(x - 1, y - 1, x + 2, y + 2, (255, 255, 255))
    if number:
        picture.rect(8, 8, 16, 16, (250, 250, 250))
        picture.text(10, 9, "1", INK)
    return picture


def add_mark(picture):
    """A plus in the upper right corner: something is added."""
    picture.rect(10, 0, 16, 6, (250, 250, 250))
    picture.rect(12, 0, 14, 6, (40, 100, 190))
    picture.rect(10, 2, 16, 4, (40, 100, 190))
    return picture


def remove_points():
    picture = points(((3, 4), (8, 8), (12, 12)))
    picture.line(2, 2, 13, 13, (220, 30, 30), 2)
    picture.line(13, 2, 2, 13, (220, 30, 30), 2)
    return picture


def reset_images():
    """Clear the acquired images: an empty image with an eraser."""
    picture = button()
    picture.rect(1, 1, 13, 13, (250, 250, 250))
    picture.frame(1, 1, 13, 13, INK)
    for i in range(5):
        picture.rect(7 + i, 13 - i, 11 + i, 15 - i, (230, 120, 150))
    return picture


def views(count, horizontal=None):
    """The number of views of a channels viewer as a grid of cells; the layouts as rows of cells
    filled in row by row or column by column."""
    picture = button()
    if horizontal is not None:
        cells = [(x, y) for y in range(2) for x in range(3)] if horizontal else \
            [(x, y) for x in range(3) for y in range(2)]
        for k, (x, y) in enumerate(cells):
            shade = 90 + k * 30
            picture.rect(1 + x * 5, 3 + y * 6, 5 + x * 5, 8 + y * 6, (shade, shade, 230))
        return picture
    columns = {1: 1, 2: 2, 3: 3, 4: 2, 6: 3, 8: 4, 9: 3, 12: 4, 15: 5, 16: 4}[count]
    rows = (count + columns - 1) // columns
    width, height = 15 // columns, 15 // rows
    for k in range(count):
        x, y = k % columns, k // columns
        picture.rect(1 + x * width, 1 + y * height, x * width + width, y * height + height, IMAGE_GROUND)
        picture.set(1 + x * width, 1 + y * height, IMAGE_DARK)
    return picture


CURVE_INK = (30, 110, 200)
PAGE = (250, 250, 250)


def plot(values, colour=CURVE_INK, axes=True, picture=None):
    """A small plot of a curve: its axes and the line through the values (0 at the bottom, 1 at
    the top), spread over the button's width; drawn over another plot when one is given."""
    picture = picture or button()
    if axes:
        picture.rect(1, 1, 2, 15, INK)
        picture.rect(1, 14, 15, 15, INK)
    previous = None
    for i, value in enumerate(values):
        point = (3 + round(i * 11 / (len(values) - 1)), 12 - round(value * 10))
        if previous:
            picture.line(previous[0], previous[1], point[0], point[1], colour)
        previous = point
    return picture


def samples(function, count=12):
    return [function(i / (count - 1)) for i in range(count)]


def divided(picture):
    """The sign of a division in the upper right corner: the quantity is normalised."""
    picture.rect(10, 3, 15, 4, INK)
    picture.rect(12, 1, 13, 2, INK)
    picture.rect(12, 5, 13, 6, INK)


def curve_derivative(normalized):
    """A curve's derivative: a peak drawn over the step it comes from (divided by the curve when
    normalised, shown by a fraction bar)."""
    picture = plot(samples(lambda t: 1 / (1 + math.exp(-12 * (t - 0.5))) * 0.6), (170, 170, 190))
    plot(samples(lambda t: math.exp(-((t - 0.5) ** 2) / 0.01)), (220, 40, 40), False, picture)
    if normalized:
        divided(picture)
    return picture


def curve_logarithm():
    picture = plot(samples(lambda t: math.log(1 + 30 * t) / math.log(31)))
    return picture


def curve_reset():
    """Back to the curve as read: its plot under a turning arrow."""
    picture = plot(samples(lambda t: 0.4 + 0.3 * math.sin(t * 6)))
    for x in range(6, 14):
        picture.set(x, 1 if 8 <= x <= 11 else 2, (30, 140, 90))
    picture.rect(13, 2, 14, 7, (30, 140, 90))
    picture.rect(11, 5, 16, 6, (30, 140, 90))
    return picture


def pens():
    """Drawing settings: lines of three colours and widths."""
    picture = button()
    for k, (colour, width) in enumerate((((220, 40, 40), 1), ((30, 140, 90), 2), (CURVE_INK, 3))):
        y = 3 + k * 5
        picture.line(2, y + 2, 13, y, colour, width)
    return picture


def information():
    """The information: a white i on a blue ball."""
    picture = button()
    picture.ball(8, 8, 7.5, (40, 100, 220))
    picture.rect(7, 3, 9, 5, (255, 255, 255))
    picture.rect(7, 6, 9, 12, (255, 255, 255))
    picture.rect(6, 11, 10, 12, (255, 255, 255))
    return picture


def palette_bar():
    """The palette: a colour bar from dark to light with a pointer."""
    picture = button()
    shades = [(20, 10, 5), (80, 30, 10), (150, 60, 20), (200, 110, 40), (230, 150, 50), (245, 200, 110),
              (255, 235, 180)]
    for k, shade in enumerate(shades):
        picture.rect(2, 14 - 2 * (k + 1), 8, 14 - 2 * k, shade)
    picture.frame(1, 0, 9, 15, INK)
    for k in range(3):
        picture.rect(10 + k, 7 - k, 11 + k, 8 + k, (40, 100, 190))
    return picture


def z_scale():
    """The Z scale: a palette bar with its two limits as arrows."""
    picture = button()
    for y in range(2, 14):
        level = 40 + (13 - y) * 17
        picture.rect(5, y, 10, y + 1, (level, level * 2 // 3, level // 3))
    picture.frame(4, 1, 11, 15, INK)
    for y in (3, 12):
        picture.line(12, y, 15, y, (220, 40, 40))
        picture.line(1, y, 3, y, (220, 40, 40))
    return picture


def auto_z_scale():
    """The automatic Z scale: the Z scale with its limits drawn in to the heights shown."""
    picture = z_scale()
    for y in (3, 12):
        picture.rect(12, y - 1, 16, y + 2, BACKGROUND)
    for y, step in ((5, 1), (10, -1)):
        picture.line(12, y, 15, y, (40, 160, 60))
        picture.line(13, y - step, 13, y - 3 * step, (40, 160, 60))
    return picture


def reverse_heights():
    """Reversed heights: a profile and its mirror image upside down."""
    picture = button()
    for x in range(1, 15):
        height = round(3 * math.sin(x / 14 * 2 * math.pi))
        picture.rect(x, 7 - height - 1, x + 1, 7 - height, (40, 100, 190))
        picture.rect(x, 9 + height, x + 1, 10 + height, (220, 40, 40))
    picture.rect(1, 8, 15, 9, (170, 170, 190))
    return picture


def image_derivative():
    """The derivative of an image: a step lit at its edge."""
    picture = button()
    picture.rect(1, 1, 8, 15, (150, 60, 20))
    picture.rect(8, 1, 15, 15, (230, 150, 50))
    picture.rect(7, 1, 9, 15, (255, 250, 220))
    picture.frame(1, 1, 15, 15, INK)
    return picture


def results_list():
    """The compilation results: lines of text, one marked in red."""
    picture = button()
    picture.rect(1, 1, 15, 15, PAGE)
    picture.frame(1, 1, 15, 15, INK)
    for k, y in enumerate(range(4, 13, 3)):
        picture.rect(3, y, 13 - 3 * (k % 2), y + 1, (220, 40, 40) if k == 1 else (120, 130, 150))
    return picture


def new_page():
    """A new, empty page with its corner folded."""
    picture = button()
    picture.rect(3, 1, 13, 15, PAGE)
    picture.frame(3, 1, 13, 15, INK)
    for k in range(4):
        picture.rect(9 + k, 1, 13, 2 + k, MASK)
    picture.line(9, 1, 13, 5, INK)
    return picture


def save_as():
    """Save as: the disk with a pencil."""
    picture = disk()
    for i in range(5):
        picture.rect(9 + i, 15 - i, 11 + i, 16 - i, (230, 150, 50))
    return picture


def font_letter():
    """The font: a large A."""
    picture = button()
    picture.text(3, 1, "A", INK, 2)
    return picture


def rescale():
    """Rescale: a small frame and a larger one, with the arrow between their corners."""
    picture = button()
    picture.frame(1, 7, 9, 15, (120, 130, 150))
    picture.frame(1, 1, 15, 15, INK)
    picture.line(6, 10, 12, 4, (40, 100, 190), 2)
    picture.rect(9, 3, 13, 5, (40, 100, 190))
    picture.rect(11, 3, 13, 7, (40, 100, 190))
    return picture


def invert():
    """Invert: a half-filled square, its halves swapped by a double arrow."""
    picture = button()
    picture.rect(1, 1, 8, 15, INK)
    picture.rect(8, 1, 15, 15, PAGE)
    picture.frame(1, 1, 15, 15, INK)
    picture.line(4, 8, 12, 8, (220, 40, 40), 2)
    return picture


PLOT_INK = (40, 100, 190)


def plot_figure(kind):
    """The Plot tools: the figure each one draws on the design, in the design's pen colour."""
    picture = button()
    if kind == 'dot':
        picture.ball(8, 8, 4, PLOT_INK)
    elif kind == 'line':
        picture.line(2, 13, 13, 2, PLOT_INK, 2)
        picture.rect(1, 12, 4, 15, INK)
        picture.rect(12, 1, 15, 4, INK)
    elif kind == 'multiline':
        corners = ((2, 13), (5, 3), (10, 11), (14, 2))
        for (x0, y0), (x1, y1) in zip(corners, corners[1:]):
            picture.line(x0, y0, x1, y1, PLOT_INK, 2)
        for x, y in corners:
            picture.rect(x - 1, y - 1, x + 1, y + 1, INK)
    elif kind == 'text':
        picture.text(2, 4, "AB", PLOT_INK)
        picture.rect(1, 13, 15, 14, INK)
    elif kind == 'polygons':
        for radius in (7, 3.5):
            corners = [(round(7.5 + radius * math.cos(math.pi * (i / 3 - 0.5))),
                        round(7.5 + radius * math.sin(math.pi * (i / 3 - 0.5)))) for i in range(7)]
            for (x0, y0), (x1, y1) in zip(corners, corners[1:]):
                picture.line(x0, y0, x1, y1, PLOT_INK)
    else:
        for y in range(3, 15, 3):
            picture.line(2, y, 13, y, PLOT_INK)
    return picture


def rotate_half():
    """A half turn: an arc over the top with its arrowhead."""
    picture = button()
    for step in range(24):
        t = math.pi * step / 23
        x = round(8 + 5 * math.cos(t))
        picture.rect(x, round(9 - 5 * math.sin(t)), x + 2, round(9 - 5 * math.sin(t)) + 2, (40, 100, 190))
    picture.line(1, 8, 4, 12, INK, 2)
    picture.line(7, 8, 4, 12, INK, 2)
    return picture


def default_view():
    """The default view: the top view and the 3D surface side by side."""
    picture = button()
    flat = top_view()
    surface = surface_3d()
    for y in range(BUTTON):
        for x in range(8):
            picture.rows[y][x] = flat.rows[y][x * 2]
            picture.rows[y][8 + x] = surface.rows[y][x * 2]
    return picture


def export_group():
    """Export: a page with an arrow leaving it."""
    picture = button()
    picture.rect(1, 1, 10, 15, PAGE)
    picture.frame(1, 1, 10, 15, INK)
    picture.line(5, 8, 14, 8, (30, 140, 90), 2)
    picture.line(11, 5, 14, 8, (30, 140, 90), 2)
    picture.line(11, 11, 14, 8, (30, 140, 90), 2)
    return picture


def scale_bar():
    """The scale bar: a bar with its end ticks under an image."""
    picture = button()
    live_image(picture, 0, 0, 16, 11)
    picture.rect(0, 11, 16, 16, PAGE)
    picture.rect(2, 13, 14, 14, INK)
    picture.rect(2, 11, 3, 15, INK)
    picture.rect(13, 11, 14, 15, INK)
    return picture


def contours():
    """Contour lines: rings of heights around a hill."""
    picture = button()
    for y in range(BUTTON):
        for x in range(BUTTON):
            distance = math.hypot((x + 0.5 - 8) * 1.2, y + 0.5 - 8)
            if abs(distance - round(distance / 2.6) * 2.6) < 0.5 and distance < 8:
                picture.set(x, y, (30, 140, 90) if distance < 4 else (150, 60, 20))
    return picture


def layers():
    """Graphic layers: sheets stacked over one another."""
    picture = button()
    for k, colour in enumerate(((120, 130, 150), (40, 100, 190), (230, 150, 50))):
        y = 9 - k * 3
        for i in range(7):
            picture.rect(1 + k + i, y + i // 2, 9 + k + i, y + i // 2 + 1, colour)
    return picture


def add_parameter():
    """A parameter layer added: a text label over an image, with the plus."""
    picture = button()
    live_image(picture, 0, 0, 16, 16)
    picture.rect(1, 9, 11, 15, PAGE)
    picture.frame(1, 9, 11, 15, INK)
    picture.rect(3, 11, 9, 12, INK)
    return add_mark(picture)


def spectrum_2d():
    """The 2D FFT: a bright centre with its lattice spots on black."""
    picture = button()
    picture.rect(1, 1, 15, 15, (10, 10, 20))
    for x, y, size in ((7, 7, 2), (3, 4, 1), (11, 4, 1), (3, 11, 1), (11, 11, 1), (7, 2, 1), (7, 13, 1)):
        picture.rect(x, y, x + size, y + size, (255, 250, 200))
    return picture


def self_correlation():
    """The self-correlation: a bright peak in the middle fading into rings."""
    picture = button()
    for y in range(1, 15):
        for x in range(1, 15):
            distance = math.hypot(x + 0.5 - 8, y + 0.5 - 8)
            level = int(255 * math.exp(-distance / 2.5) * (0.6 + 0.4 * math.cos(distance * 1.6)))
            picture.set(x, y, (level, level, min(255, level + 40)))
    return picture


def radial_average():
    """The radial average: rays from the centre with the circle they average over."""
    picture = button()
    for k in range(8):
        t = k * math.pi / 4
        picture.line(8, 8, round(8 + 6 * math.cos(t)), round(8 + 6 * math.sin(t)), (120, 130, 150))
    for step in range(40):
        t = step * 2 * math.pi / 40
        picture.set(round(8 + 4 * math.cos(t)), round(8 + 4 * math.sin(t)), (220, 40, 40))
    return picture


def roughness():
    """Roughness: a jagged surface line with its mean line."""
    picture = button()
    values = (6, 3, 8, 4, 10, 5, 7, 2, 9, 4, 7, 5, 8, 6)
    for x in range(1, 14):
        picture.line(x, 3 + values[x - 1], x + 1, 3 + values[x], (150, 60, 20))
    picture.rect(1, 9, 15, 10, (40, 100, 190))
    return picture


def bearing():
    """The bearing plot: the falling curve of the fraction of the surface above each height."""
    return plot(samples(lambda t: 1 - 1 / (1 + math.exp(-10 * (t - 0.5)))), (150, 60, 20))


def flooding():
    """Flooding: hills with water up to a level between them."""
    picture = button()
    for x in range(1, 15):
        height = round(5 + 4 * math.sin(x / 14 * 3 * math.pi))
        picture.rect(x, 14 - height, x + 1, 15, (150, 60, 20))
    for y in range(9, 15):
        for x in range(1, 15):
            if picture.rows[y][x] == MASK:
                picture.set(x, y, (60, 140, 230))
    return picture


def lattice():
    """The lattice: atoms in rows with the two vectors from one of them."""
    picture = button()
    for row in range(3):
        for column in range(3):
            x, y = 2 + column * 5 + (row % 2) * 2, 2 + row * 5
            picture.rect(x, y, x + 2, y + 2, (150, 60, 20))
    picture.line(3, 3, 8, 3, (220, 40, 40))
    picture.line(3, 3, 5, 8, (30, 140, 90))
    return picture


def flatten():
    """Flatten: a tilted line made level under an arrow."""
    picture = button()
    picture.line(1, 4, 14, 1, (170, 170, 190))
    picture.rect(1, 12, 15, 14, (40, 100, 190))
    picture.line(8, 4, 8, 10, INK)
    picture.line(6, 8, 8, 10, INK)
    picture.line(10, 8, 8, 10, INK)
    return picture


def duplicate():
    """Duplicate: two copies of an image, one over the other."""
    picture = button()
    live_image(picture, 1, 1, 10, 10)
    live_image(picture, 6, 6, 15, 15)
    return picture


def redimension():
    """Redimension: an image with the arrows that change its size."""
    picture = button()
    live_image(picture, 3, 3, 13, 13)
    picture.line(0, 1, 3, 1, INK)
    picture.line(0, 1, 0, 4, INK)
    picture.line(12, 15, 15, 15, INK)
    picture.line(15, 12, 15, 15, INK)
    return picture


def recalibrate():
    """Recalibrate: an image under a ruler."""
    picture = button()
    live_image(picture, 0, 5, 16, 16)
    picture.rect(0, 0, 16, 4, (240, 220, 120))
    picture.frame(0, 0, 16, 4, INK)
    for x in range(2, 16, 3):
        picture.rect(x, 0, x + 1, 2, INK)
    return picture


def cosine():
    """The cosine window: the bell that brings the edges of an image to zero."""
    return plot(samples(lambda t: 0.5 - 0.5 * math.cos(2 * math.pi * t), 14), (150, 60, 20))


def frames_to_images(every):
    """A movie's frame (or all its frames) taken out as images: film frames and an arrow."""
    picture = button()
    picture.rect(0, 1, 8, 15, INK)
    for y in range(2, 15, 3):
        picture.rect(1, y, 2, y + 1, PAGE)
        picture.rect(6, y, 7, y + 1, PAGE)
    picture.rect(2, 3 if every else 5, 6, 7 if every else 10, IMAGE_GROUND)
    if every:
        picture.rect(2, 9, 6, 13, IMAGE_GROUND)
    picture.line(9, 8, 14, 8, (30, 140, 90), 2)
    picture.line(12, 5, 15, 8, (30, 140, 90), 2)
    picture.line(12, 11, 15, 8, (30, 140, 90), 2)
    return picture


def average_frame():
    """The average frame: frames stacked into one, with the bar of an average."""
    picture = button()
    for k in range(3):
        live_image(picture, 1 + k * 2, 1 + k * 2, 10 + k * 2, 10 + k * 2)
    picture.rect(2, 14, 10, 15, (220, 40, 40))
    return picture


def fit_offset():
    """Fit offset: a level line moved down to zero."""
    picture = button()
    picture.rect(1, 3, 15, 4, (170, 170, 190))
    picture.rect(1, 12, 15, 14, (40, 100, 190))
    picture.line(8, 5, 8, 10, INK)
    picture.line(6, 8, 8, 10, INK)
    picture.line(10, 8, 8, 10, INK)
    return picture


def camera(symbol):
    """The optical microscope's camera, with the symbol of the command in its corner."""
    picture = button()
    picture.rect(1, 4, 12, 13, (90, 96, 110))
    picture.frame(1, 4, 12, 13, INK)
    picture.rect(12, 6, 15, 11, (90, 96, 110))
    picture.rect(4, 6, 9, 11, (150, 200, 240))
    picture.rect(2, 2, 6, 4, (90, 96, 110))
    if symbol == 'record':
        picture.rect(10, 0, 15, 5, (220, 30, 30))
    return picture


def snapshot():
    """A snapshot: the camera's flash over a picture."""
    picture = button()
    live_image(picture, 1, 5, 15, 15)
    picture.rect(5, 1, 11, 4, (90, 96, 110))
    picture.rect(7, 2, 9, 3, (255, 250, 200))
    return picture


def wizard_hat():
    """The wizard: a blue pointed hat with stars."""
    picture = triangle(((8, 0), (2, 13), (14, 13)), (40, 70, 180))
    picture.rect(0, 13, 16, 15, (40, 70, 180))
    for x, y in ((7, 5), (9, 9), (5, 10)):
        picture.set(x, y, (255, 230, 80))
    return picture


def curve_window(kind):
    """A curve acquisition: the curve the kind takes (force-distance, current-distance, current-
    voltage, distance-voltage, any) in a plot."""
    shapes = {
        'FZ': lambda t: 0.15 if t < 0.5 else 0.15 + (t - 0.5) * 1.6,
        'IZ': lambda t: math.exp(-5 * t),
        'IV': lambda t: 0.5 + 0.45 * math.tanh(4 * (t - 0.5)) + 0.2 * (t - 0.5),
        'ZV': lambda t: 0.2 + 0.6 * t,
        'GC': lambda t: 0.5 + 0.35 * math.sin(2 * math.pi * t),
    }
    return plot(samples(shapes[kind]))


def force_clamp():
    """The force clamp: a force held on steps of time."""
    picture = button()
    picture.rect(1, 1, 2, 15, INK)
    picture.rect(1, 14, 15, 15, INK)
    for x0, x1, y in ((3, 7, 10), (7, 11, 5), (11, 15, 8)):
        picture.rect(x0, y, x1, y + 1, (220, 40, 40))
    picture.rect(7, 5, 8, 11, (220, 40, 40))
    picture.rect(11, 5, 12, 9, (220, 40, 40))
    return picture


def selection(kind):
    """Choosing on a map: a point, a rectangle, or several rectangles, over an image."""
    picture = button()
    live_image(picture, 0, 0, 16, 16)
    marks = {'point': ((6, 6, 10, 10),), 'area': ((3, 3, 13, 12),), 'areas': ((1, 2, 8, 8), (8, 9, 15, 15))}[kind]
    for x0, y0, x1, y1 in marks:
        picture.frame(x0, y0, x1, y1, (40, 100, 190), 2)
    return picture


def image_to_curve():
    """An image made into a curve: an image and a curve beside it, with the arrow between."""
    picture = button()
    live_image(picture, 0, 0, 7, 16)
    picture.line(8, 12, 11, 5, CURVE_INK)
    picture.line(11, 5, 15, 10, CURVE_INK)
    return picture


def extract_image(of_curves=False):
    """An image taken out of a data set of curves: a stack of maps with one pulled out."""
    picture = button()
    for k in range(3):
        picture.rect(1 + k * 2, 1 + k * 2, 9 + k * 2, 9 + k * 2, (120, 130, 150) if k < 2 else IMAGE_GROUND)
        picture.frame(1 + k * 2, 1 + k * 2, 9 + k * 2, 9 + k * 2, INK)
    live_image(picture, 8, 8, 16, 16)
    return picture


def replace_topography(undo):
    """The topography replaced by another image (or given back): two images and a turning arrow."""
    picture = button()
    live_image(picture, 0, 0, 9, 9)
    picture.rect(7, 7, 16, 16, (90, 150, 210))
    picture.frame(7, 7, 16, 16, INK)
    picture.line(10, 2, 14, 2, (30, 140, 90) if not undo else (220, 40, 40), 2)
    picture.line(14, 2, 14, 5, (30, 140, 90) if not undo else (220, 40, 40), 2)
    return picture


def cits_quantity(quantity):
    """What the map shows: the current, its derivative, or the normalised derivative, as the
    curve it comes from."""
    shapes = {
        'current': lambda t: 0.5 + 0.45 * math.tanh(4 * (t - 0.5)),
        'didv': lambda t: math.exp(-((t - 0.5) ** 2) / 0.02) * 0.9,
        'didviv': lambda t: 0.3 + 0.6 * math.exp(-((t - 0.5) ** 2) / 0.05),
    }
    picture = plot(samples(shapes[quantity]), (150, 60, 20))
    if quantity == 'didviv':
        divided(picture)
    return picture


def colour_scale(gaussian):
    """The map's colour scale from its extremes, or from its spread about the mean (a bell)."""
    picture = palette_bar()
    if gaussian:
        for y in range(1, 15):
            width = round(4 * math.exp(-((y - 7.5) ** 2) / 10))
            picture.rect(10, y, 10 + width + 1, y + 1, (220, 40, 40))
    return picture


def expanded():
    """Expanded: the four corners pulled outwards."""
    picture = button()
    live_image(picture, 4, 4, 12, 12)
    for x, y, dx, dy in ((0, 0, 1, 1), (15, 0, -1, 1), (0, 15, 1, -1), (15, 15, -1, -1)):
        picture.line(x, y, x + 3 * dx, y, INK)
        picture.line(x, y, x, y + 3 * dy, INK)
    return picture


def subtract_offset():
    """The I-V offset taken away: the curve moved down to pass through zero."""
    picture = plot(samples(lambda t: 0.75 + 0.2 * math.tanh(4 * (t - 0.5))), (170, 170, 190))
    plot(samples(lambda t: 0.5 + 0.2 * math.tanh(4 * (t - 0.5))), (220, 40, 40), False, picture)
    return picture


def reverse_curves():
    """The I-V curves reversed: a curve and its mirror image."""
    picture = plot(samples(lambda t: 0.5 + 0.4 * math.tanh(4 * (t - 0.5))), CURVE_INK)
    plot(samples(lambda t: 0.5 - 0.4 * math.tanh(4 * (t - 0.5))), (220, 40, 40), False, picture)
    return picture


def laser_button():
    """Adjust the laser: a red beam onto a lever and off it."""
    picture = button()
    picture.rect(1, 9, 10, 11, (90, 96, 110))
    picture.line(2, 1, 7, 9, (230, 30, 30))
    picture.line(7, 9, 13, 2, (230, 30, 30))
    picture.rect(12, 1, 15, 4, (90, 96, 110))
    return picture


def photodiode_button():
    """The photodiode: its four quadrants with the light spot on them."""
    picture = button()
    for x0, y0 in ((1, 1), (9, 1), (1, 9), (9, 9)):
        picture.rect(x0, y0, x0 + 6, y0 + 6, (40, 70, 150))
    picture.ball(8, 8, 3.5, (230, 40, 40))
    return picture


def dynamic_button():
    """The dynamic mode: a lever oscillating over the surface."""
    picture = button()
    for k, y in enumerate((4, 7, 10)):
        picture.line(1, 6, 14, y, (90, 96, 110) if k == 1 else (170, 170, 190))
    picture.rect(1, 13, 15, 15, (120, 100, 70))
    return picture


def head_and_sample():
    """The STM head over its sample."""
    picture = head_button(False)
    picture.rect(4, 11, 12, 13, IMAGE_GROUND)
    return picture


def colour_settings():
    """Colour settings: three colour drops."""
    picture = button()
    for (x, y), colour in zip(((5, 5), (11, 5), (8, 11)), ((220, 40, 40), (30, 140, 90), (40, 100, 220))):
        picture.ball(x, y, 3.8, colour)
    return picture


def draw_configuration(finish):
    """The drawing configuration started (a pen over a page) or finished (with a tick)."""
    picture = new_page()
    if finish:
        picture.line(5, 9, 7, 12, (30, 140, 90), 2)
        picture.line(7, 12, 12, 5, (30, 140, 90), 2)
    else:
        for i in range(6):
            picture.rect(6 + i, 12 - i, 8 + i, 14 - i, (40, 100, 190))
    return picture


def settings_gear():
    """The settings: a gear."""
    picture = button()
    for y in range(BUTTON):
        for x in range(BUTTON):
            dx, dy = x + 0.5 - 8, y + 0.5 - 8
            radius = math.hypot(dx, dy)
            teeth = 6 if math.cos(8 * math.atan2(dy, dx)) > 0 else 4.8
            if 2 <= radius <= teeth:
                picture.set(x, y, (110, 116, 130))
    return picture


def design_window():
    """The design: figures drawn on a page."""
    picture = button()
    picture.rect(1, 1, 15, 15, PAGE)
    picture.frame(1, 1, 15, 15, INK)
    picture.frame(3, 3, 9, 9, (220, 40, 40))
    picture.line(6, 13, 13, 6, (40, 100, 190))
    return picture


def source_code():
    """The source code: indented lines of text."""
    picture = button()
    picture.rect(1, 1, 15, 15, PAGE)
    picture.frame(1, 1, 15, 15, INK)
    for y, (x0, x1) in zip(range(3, 14, 2), ((3, 10), (5, 13), (5, 11), (7, 13), (5, 9), (3, 7))):
        picture.rect(x0, y, x1, y + 1, (40, 100, 190))
    return picture


def apply_tick():
    """Apply: a green tick."""
    picture = button()
    picture.line(2, 8, 6, 12, (30, 140, 90), 3)
    picture.line(6, 12, 14, 3, (30, 140, 90), 3)
    return picture


def debug_bug():
    """Debug: a small beetle."""
    picture = button()
    picture.ball(8, 9, 5, (150, 60, 20))
    picture.rect(7, 4, 9, 15, INK)
    for y in (7, 10, 13):
        picture.line(1, y - 1, 3, y, INK)
        picture.line(13, y, 15, y - 1, INK)
    return picture


def compile_gear():
    """Compile: the source lines turned into a gear's work."""
    picture = source_code()
    picture.rect(9, 9, 16, 16, MASK)
    gear = settings_gear()
    for y in range(8, 16):
        for x in range(8, 16):
            if gear.rows[(y - 8) * 2][(x - 8) * 2] != MASK:
                picture.set(x, y, (110, 116, 130))
    return picture


def manipulation(kind):
    """The nanomanipulation: a hand-held tip (active), the tip applying a move (apply), a tip
    following the path (on move), or its settings."""
    picture = button()
    if kind == 'settings':
        return settings_gear()
    picture.rect(1, 13, 15, 15, (120, 100, 70))
    picture.rect(6, 1, 10, 6, (150, 150, 160))
    draw_tip(picture, 8, 6, 11)
    if kind == 'active':
        picture.rect(11, 1, 16, 6, (30, 140, 90))
    elif kind == 'apply':
        picture.line(9, 11, 15, 11, (220, 40, 40))
        picture.line(13, 9, 15, 11, (220, 40, 40))
    else:
        picture.line(1, 11, 7, 11, (40, 100, 190))
        picture.line(9, 11, 15, 8, (40, 100, 190))
    return picture


def isovalue():
    """The iso value: a surface through a cloud at the chosen level, with its slider."""
    picture = button()
    picture.ball(8, 7, 6, (90, 150, 210))
    picture.rect(1, 14, 15, 15, INK)
    picture.rect(5, 12, 7, 16, (220, 40, 40))
    return picture


def stm_type_image():
    """An STM-type image from the density of states: a surface and the image it gives."""
    picture = button()
    picture.ball(5, 5, 4.5, (90, 150, 210))
    live_image(picture, 7, 7, 16, 16)
    return picture


def centre_data():
    """Centre the data: a box with its centre marked and the cloud moved into it."""
    picture = button()
    picture.frame(1, 1, 15, 15, INK)
    picture.ball(8, 8, 4, (90, 150, 210))
    picture.line(8, 2, 8, 14, (220, 40, 40))
    picture.line(2, 8, 14, 8, (220, 40, 40))
    return picture


def litho_curves(kind):
    """The lithography curves taken out as windows of curves: one, all, all in one window, lines
    joined, an image, or the curves attached to an image."""
    picture = button()
    if kind == 'image':
        live_image(picture, 1, 1, 15, 15)
        picture.line(2, 12, 13, 3, (220, 40, 40))
        return picture
    if kind == 'attach':
        live_image(picture, 0, 0, 16, 16)
        picture.line(2, 12, 6, 6, (255, 255, 255), 2)
        picture.line(6, 6, 13, 10, (255, 255, 255), 2)
        return add_mark(picture)
    count = {'one': 1, 'all': 3, 'in_one': 3, 'join': 2}[kind]
    for k in range(count):
        y = 2 + k * 5 if kind != 'in_one' else 3
        if kind == 'in_one':
            picture.rect(1, 1, 15, 15, PAGE)
            picture.frame(1, 1, 15, 15, INK)
            picture.line(2, 12 - k * 3, 13, 6 - k * 2, ((220, 40, 40), (30, 140, 90), CURVE_INK)[k])
        elif kind == 'join':
            picture.line(1 + k * 7, 10 - k * 4, 7 + k * 7, 6 - k * 4, ((220, 40, 40), CURVE_INK)[k], 2)
        else:
            picture.rect(1, y, 15, y + 4, PAGE)
            picture.frame(1, y, 15, y + 4, INK)
            picture.line(3, y + 2, 12, y + 1, CURVE_INK)
    return picture


def ramp_image(forward_image, forward_ramp):
    """A spectroscopy map of one image direction and one ramp direction: the image's arrow above
    the ramp's."""
    picture = button()
    live_image(picture, 0, 0, 16, 8)
    tip_x = 14 if forward_image else 1
    picture.line(2, 4, 13, 4, (255, 255, 255))
    picture.line(tip_x, 4, tip_x + (-2 if forward_image else 2), 2, (255, 255, 255))
    picture.line(tip_x, 4, tip_x + (-2 if forward_image else 2), 6, (255, 255, 255))
    start, end = (2, 13) if forward_ramp else (13, 2)
    picture.line(start, 14, end, 10, (220, 40, 40))
    return picture


def subtract_line_means():
    """The mean of each line taken away: a striped image made even."""
    picture = button()
    for y in range(1, 15):
        shade = 120 + (40 if y % 4 < 2 else -40)
        picture.rect(1, y, 8, y + 1, (shade, shade // 2, 20))
        picture.rect(8, y, 15, y + 1, IMAGE_GROUND)
    picture.frame(1, 1, 15, 15, INK)
    return picture


def webcam(kind):
    """The camera window's commands: its size back, its aspect ratio, the video source, format,
    display, device, compression and settings."""
    if kind == 'settings':
        return settings_gear()
    picture = camera(None)
    if kind == 'size':
        picture.frame(0, 0, 16, 16, (40, 100, 190))
    elif kind == 'aspect':
        picture.rect(12, 12, 16, 16, (40, 100, 190))
    elif kind in ('source', 'format', 'display', 'device', 'compression'):
        mark = {'source': (220, 40, 40), 'format': (30, 140, 90), 'display': (40, 100, 190),
                'device': (150, 60, 20), 'compression': (120, 60, 150)}[kind]
        picture.rect(11, 11, 16, 16, mark)
    return picture


def auto_show():
    """Show by itself: the zoom preview's magnifier with a play mark."""
    picture = magnifier()
    picture.rect(11, 0, 16, 5, MASK)
    for k in range(3):
        picture.rect(12, k, 13 + k, 5 - k, (30, 150, 60))
    return picture


def panel(draw):
    """A panel of the acquisition face: a small window whose face carries the panel's emblem."""
    picture = button()
    picture.rect(0, 1, 16, 15, PAGE)
    picture.frame(0, 1, 16, 15, INK)
    picture.rect(0, 1, 16, 3, (40, 100, 190))
    draw(picture)
    return picture


def draw_sliders(picture):
    for k, x in enumerate((3, 7, 11)):
        picture.rect(x, 4, x + 1, 14, (120, 130, 150))
        picture.rect(x - 1, 11 - k * 3, x + 2, 13 - k * 3, (220, 40, 40))


def draw_loop(picture, label=None, colour=(30, 140, 90)):
    """A feedback loop: a box with the arrow back from its output to its input."""
    picture.rect(5, 6, 11, 10, colour)
    picture.line(2, 8, 5, 8, INK)
    picture.line(11, 8, 14, 8, INK)
    picture.line(13, 8, 13, 12, INK)
    picture.line(3, 12, 13, 12, INK)
    picture.line(3, 8, 3, 12, INK)
    if label:
        picture.text(6, 4, label, (255, 255, 255))


def draw_numbers(picture):
    picture.text(2, 5, "12", INK)
    picture.rect(2, 13, 14, 14, (120, 130, 150))


def draw_tip_safe(picture):
    draw_tip(picture, 8, 4, 10)
    picture.rect(2, 12, 14, 14, (30, 140, 90))


def draw_fan(picture):
    for k in range(4):
        t = k * math.pi / 2
        for r in range(1, 5):
            picture.set(round(8 + r * math.cos(t + r * 0.3)), round(9 + r * math.sin(t + r * 0.3)), (40, 100, 190))
    picture.rect(7, 8, 9, 10, INK)


def draw_connector(picture):
    picture.ball(8, 9, 4, (200, 170, 60))
    picture.rect(7, 8, 9, 10, INK)


def draw_calibrator(picture):
    picture.rect(3, 5, 13, 10, (40, 40, 50))
    picture.text(4, 4, "V", (60, 220, 90))
    picture.rect(3, 11, 13, 13, (120, 130, 150))


def draw_thermometer(picture, cold=False):
    picture.rect(7, 4, 9, 11, (250, 250, 250))
    picture.frame(6, 4, 10, 12, INK)
    picture.rect(7, 8, 9, 12, (40, 100, 220) if cold else (220, 40, 40))
    picture.ball(8, 12, 2.2, (40, 100, 220) if cold else (220, 40, 40))


def draw_snom(picture):
    picture.line(8, 4, 8, 10, (150, 150, 160), 2)
    picture.line(8, 10, 8, 12, (230, 30, 30))
    picture.rect(2, 12, 14, 14, (120, 100, 70))


def draw_gains(picture):
    for k in range(3):
        picture.rect(3 + k * 4, 13 - (k + 1) * 3, 6 + k * 4, 14, (40, 100, 190))


def draw_inputs(picture):
    for y in (5, 8, 11):
        picture.line(2, y, 8, y, INK)
        picture.rect(8, y - 1, 11, y + 2, (30, 140, 90))
    picture.line(11, 8, 14, 8, INK)


def draw_offsets(picture, digital=False):
    draw_gains(picture)
    picture.rect(2, 6, 14, 7, (220, 40, 40))
    if digital:
        picture.text(9, 7, "1", INK)


def draw_lock_in(picture, second=False):
    for x in range(1, 15):
        picture.set(x, round(8 - 3 * math.sin(x * 0.9)), (40, 100, 190))
    if second:
        picture.text(9, 7, "2", INK)


def draw_environment(picture):
    picture.ball(6, 9, 3, (240, 200, 40))
    picture.line(10, 5, 10, 12, (40, 100, 220))
    picture.ball(10, 12, 2, (40, 100, 220))


def draw_efm(picture):
    picture.line(8, 4, 8, 9, (150, 150, 160), 2)
    for x in (4, 8, 12):
        picture.line(x, 10, x - 1, 13, (240, 200, 40))
    picture.rect(2, 13, 14, 14, (120, 100, 70))


def draw_comment(picture):
    for y in (5, 8, 11):
        picture.rect(2, y, 14 - (y % 3) * 2, y + 1, (120, 130, 150))


def draw_plane(picture):
    picture.line(2, 12, 14, 6, (90, 150, 210), 2)
    picture.line(2, 12, 5, 5, (90, 150, 210))


def draw_fast(picture):
    for k in range(3):
        picture.line(2 + k * 4, 5, 5 + k * 4, 9, (220, 40, 40), 2)
        picture.line(5 + k * 4, 9, 2 + k * 4, 13, (220, 40, 40), 2)


def draw_external(picture):
    picture.rect(2, 6, 8, 12, IMAGE_GROUND)
    picture.line(9, 9, 14, 9, (30, 140, 90), 2)
    picture.line(12, 7, 14, 9, (30, 140, 90))
    picture.line(12, 11, 14, 9, (30, 140, 90))


def draw_piezoresponse(picture):
    picture.rect(3, 9, 13, 13, (230, 200, 120))
    picture.line(5, 8, 5, 4, (220, 40, 40))
    picture.line(11, 4, 11, 8, (40, 100, 220))


def draw_saw(picture, colour=(40, 100, 190)):
    for x in range(1, 15):
        picture.set(x, 12 - (x % 5) * 2, colour)


def draw_remote(picture):
    for r in (2, 4, 6):
        for step in range(12):
            t = math.pi * (0.25 + 0.5 * step / 11)
            picture.set(round(8 + r * math.cos(t)), round(13 - r * math.sin(t)), (40, 100, 190))
    picture.rect(7, 12, 9, 14, INK)


def draw_high_voltage(picture):
    picture.line(9, 4, 6, 9, (240, 180, 20), 2)
    picture.line(6, 9, 10, 9, (240, 180, 20), 2)
    picture.line(10, 9, 7, 14, (240, 180, 20), 2)


def draw_hand_tip(picture):
    draw_tip(picture, 8, 4, 10)
    picture.line(2, 12, 14, 12, (40, 100, 190))
    picture.line(12, 10, 14, 12, (40, 100, 190))


def draw_manipulation_window(picture):
    """The manipulation window: the tip over a ramp curve it records."""
    draw_tip(picture, 5, 4, 8)
    picture.line(2, 13, 8, 13, (40, 100, 190))
    picture.line(8, 13, 13, 8, (40, 100, 190))
    picture.line(13, 8, 14, 8, (40, 100, 190))


def draw_film(picture):
    picture.rect(2, 4, 14, 14, INK)
    for x in range(3, 14, 3):
        picture.rect(x, 5, x + 1, 6, PAGE)
        picture.rect(x, 12, x + 1, 13, PAGE)
    picture.rect(4, 7, 12, 11, IMAGE_GROUND)


def draw_impedance(picture):
    for k in range(5):
        picture.line(2 + k * 2, 9 + (2 if k % 2 else -2), 4 + k * 2, 9 + (-2 if k % 2 else 2), INK)
    picture.line(12, 9, 14, 9, INK)


def draw_retrace(picture):
    picture.line(2, 7, 13, 7, (40, 100, 190))
    picture.line(11, 5, 13, 7, (40, 100, 190))
    picture.line(3, 11, 14, 11, (220, 40, 40))
    picture.line(3, 11, 5, 13, (220, 40, 40))


def draw_jumping(picture):
    for k in range(3):
        x = 2 + k * 5
        picture.line(x, 13, x + 2, 6, (40, 100, 190))
        picture.line(x + 2, 6, x + 4, 13, (40, 100, 190))


def draw_spectroscopy_grid(picture, curves=False):
    for x in range(3, 14, 4):
        for y in range(5, 14, 4):
            picture.rect(x, y, x + 2, y + 2, (150, 60, 20))
    if curves:
        picture.line(2, 13, 14, 5, (40, 100, 190))


def draw_non_linear(picture):
    for x in range(2, 14):
        picture.set(x, round(13 - 8 * ((x - 2) / 11) ** 2), (220, 40, 40))
    picture.line(2, 13, 13, 5, (170, 170, 190))


def draw_scan_options(picture):
    live_image(picture, 3, 5, 13, 13)


def draw_control(picture):
    picture.ball(8, 9, 4.5, (110, 116, 130))
    picture.line(8, 9, 10, 6, (255, 255, 255))


PANEL_PICTURES = {
    'ID_SCANNING_GENERAL_SETTINGS': draw_scan_options, 'ID_CONTROL': draw_control,
    'ID_CONTROLLER': draw_loop, 'ID_2nd_CONTROLLER': lambda p: draw_loop(p, "2", (150, 60, 20)),
    'ID_DIALOG_FEEDBACK_XY': lambda p: draw_loop(p, None, (40, 100, 190)),
    'ID_DIALOG_FEEDBACK_Z_SCANNER': lambda p: draw_loop(p, None, (120, 60, 150)),
    'ID_VALUES': draw_numbers, 'ID_TIP_SAFE_DLG': draw_tip_safe, 'ID_FAN_CONTROL_DLG': draw_fan,
    'ID_VIEW_TESSAREL_REAR_BNC': draw_connector, 'ID_CAL9500': draw_calibrator,
    'ID_MINICHILLER': lambda p: draw_thermometer(p, True), 'ID_ZOLT_SOLUTIONS_TM': draw_thermometer,
    'ID_VIEW_THERMO_VOLTAGE': lambda p: (draw_thermometer(p), p.text(10, 6, "V", INK)),
    'ID_ACQUISITION_SNOM_SETTINGS': draw_snom, 'ID_IV_VARIABLE_GAINS_DLG': draw_gains,
    'ID_DIALOG_INPUT_CHANNELS': draw_inputs, 'ID_DIALOG_INPUT_GAINS_AND_OFFSETS': draw_offsets,
    'ID_VIEW_DIGITAL_GAINS_AND_OFFSETS': lambda p: draw_offsets(p, True),
    'ID_DYNAMIC_SETTINGS': draw_lock_in, 'ID_DYNAMIC_SETTINGS_2': lambda p: draw_lock_in(p, True),
    'ID_DYNAMIC_SMALL': draw_lock_in, 'ID_DYNAMIC_SMALL_2': lambda p: draw_lock_in(p, True),
    'ID_ENVIRONMENT': draw_environment, 'ID_VIEW_EFM': draw_efm, 'ID_ACQUISITION_COMMENTS': draw_comment,
    'ID_PLANE_SCAN': draw_plane, 'ID_VIEW_FASTSTMSETTINGS': draw_fast, 'ID_EXTERNAL_SCAN_DLG': draw_external,
    'ID_PIEZORESPONSE': draw_piezoresponse, 'ID_FAST_ACQ_MODE_DLG': lambda p: draw_saw(p, (220, 40, 40)),
    'ID_REMOTE_CONTROL_DLG': draw_remote, 'ID_DIALOG_HIGH_VOLTAGE_FILTERS': draw_high_voltage,
    'ID_NANOMANIPULATOR': draw_hand_tip, 'ID_BUTTON_MANIPULATION': draw_manipulation_window,
    'ID_MOVIE_ACQUISITION': draw_film, 'ID_DYNAMIC_SETTINGS_IM': draw_impedance,
    'ID_SCANNING_RETRACE': draw_retrace, 'ID_SCANNING_JUMPING': draw_jumping,
    'ID_SCANNING_CITS_SETTINGS': draw_spectroscopy_grid,
    'ID_SCANNING_SPECTROSCOPY_IMAGING_SETTINGS': lambda p: draw_spectroscopy_grid(p, True),
    'ID_NON_LINEAR_SETTINGS': draw_non_linear, 'ID_DIALOG_SCANNING_GAINS': draw_gains,
}


# Pictures a toolbar button takes in place of its own: the wizard's save buttons, idle and saving.
BUTTON_IMAGES = [
    ("wizard-save.bmp", 390, lambda: wizard_save(False, False)),
    ("wizard-saving.bmp", 389, lambda: wizard_save(False, True)),
    ("wizard-save-cont.bmp", 283, lambda: wizard_save(True, False)),
    ("wizard-saving-cont.bmp", 284, lambda: wizard_save(True, True)),
    ("sierra.bmp", 16257, lambda: shadowed(sierra(False))),
    ("sierra-paused.bmp", 16258, lambda: shadowed(sierra(True))),
]


BUTTON_PICTURES = {
    'ID_ACQUISITION_GOBACK': browser, 'ID_DATA_ADQUISITION': probe, 'ID_LITHOGRAPHY': pen,
    'ID_TOOLBAR_LIST': lambda: toolbar_list(False), 'ID_VIEW_EDIT_TOOLBAR': lambda: toolbar_list(True),
    'ID_FILE_OPEN': folder, 'ID_LITHO_FILE_LOAD': folder, 'ID_LITHO_CONFIG_OPEN': folder,
    'ID_MANIPULATION_SAVE': disk,
    'ID_BUTTON_WIZARD_SAVE': lambda: wizard_save(False, False),
    'ID_BUTTON_WIZARD_SAVE_ALL': lambda: wizard_save(True, False),
    'ID_FILE_SAVE_AS': disk, 'ID_CURVE_SAVE_AS': disk, 'ID_FILE_SAVEMOVIEAS': disk, 'ID_LITHO_FILE_SAVE': disk,
    'ID_LITHO_CONFIG_SAVE': disk,
    'ID_SELECTFILE': disk,
    'ID_FILE_PRINT': printer, 'ID_EDIT_COPYTOCLIPBOARD': copy_pages,
    'ID_DISPLAY_TOPVIEW': top_view, 'ID_DISPLAY_3D': surface_3d,
    'ID_PROCESS_PROFILE': profile_line, 'ID_MOVIE_PROCESS_PROFILE': profile_line,
    'ID_PROCESS_ZOOM': magnifier, 'ID_CURVE_ZOOM': magnifier, 'ID_MOVIE_PROCESS_ZOOM': magnifier,
    'ID_PROCESS_SPECTROSCOPY_ZOOM': magnifier,
    'ID_FILTER_ROTATEANGLE': angle, 'ID_CURVE_MEASUREPOINT': crosshair, 'ID_CURVE_MEASURELINE': ruler,
    'ID_CURVE_FZ_NANOINDENTATION': indentation,
    'ID_FILTER_PLANE': plane, 'ID_PROCESS_FITPLANE': plane, 'ID_FILTER_FIT2ND': lambda: plane(True),
    'ID_FILTER_SMOOTH': lambda: wave(True), 'ID_CURVE_SHOW_NORMAL': lambda: wave(True),
    'ID_STM_PROCESS_REMOVE_LINES': lambda: wave(False),
    'ID_FILTER_HORIZONTAL_MIRROR': lambda: mirror(True), 'ID_FILTER_VERTICAL_MIRROR': lambda: mirror(False),
    'ID_FILTER_ROTATE90': lambda: turn(True), 'ID_FILTER_ROTATE_NEGATIVE_90': lambda: turn(False),
    'ID_DISPLAY_CONTINUOUS': play, 'ID_DISPLAY_FRAMEBYFRAME': pause, 'ID_DISPLAY_LOOP': loop,
    'ID_DISPLAY_FIRSTFRAME': first_frame, 'ID_DISPLAY_FRAMEDOWN': backwards, 'ID_DISPLAY_FRAMEUP': forwards,
    'ID_ACQUISITION_START': play, 'ID_ACQUISITION_FINISH': stop, 'ID_APPROACH': approach,
    'ID_RUN_GO': play, 'ID_RUN_PAUSE': pause, 'ID_RUN_RESTART': restart,
    'ID_RUN_STEP_OVER': lambda: step(False), 'ID_RUN_STEP_INTO': lambda: step(True),
    'ID_HELP_FINDER': lambda: ball_letter('?', (40, 100, 220)), 'ID_APP_ABOUT': lambda: ball_letter('I', (40, 100, 220)),
    'ID_LITHO_VIEW_GRID': grid, 'ID_WINDOW_CASCADE': lambda: windows(True),
    'ID_STM_WINDOW_REAL_SIZE': lambda: windows(False),
    'ID_CHANNEL_ZOOM': magnifier, 'ID_CHANNEL_MEASURE': ruler, 'ID_CHANNEL_CENTER': crosshair,
    'ID_POINTS_LAYER_LOAD': folder, 'ID_POINTS_LAYER_SAVE': disk,
    'ID_CHANNELS_SCAN_LINE': scan_line, 'ID_CHANNELS_SCAN_LINE_DIRECTION': scan_direction,
    'ID_CHANNELS_SHOW_CHN_VIEWER1': lambda: viewer(1), 'ID_CHANNELS_SHOW_CHN_VIEWER2': lambda: viewer(2),
    'ID_CHANNELS_REPAINT_VIEW': repaint, 'ID_CHANNEL_STOP_GO': lambda: sierra(False),
    'ID_BUTTON_GSV_3D': surface_3d, 'ID_BUTTON_GSV_3D_SETTINGS': settings_3d,
    'ID_POINTS_LAYER_SHOW': lambda: points(((3, 4), (8, 8), (12, 12))),
    'ID_POINTS_LAYER_SHOW_ORDER': lambda: points(((3, 4), (12, 3)), True),
    'ID_POINTS_LAYER_ADD_POINT': lambda: add_mark(points(((5, 10),))),
    'ID_POINTS_LAYER_ADD_LINE': lambda: add_mark(points(((2, 13), (5, 10), (8, 7)))),
    'ID_POINTS_LAYER_ADD_GRID': lambda: add_mark(points(((3, 8), (8, 8), (3, 13), (8, 13)))),
    'ID_POINTS_LAYER_REMOVE_POINTS': remove_points, 'ID_CHANNELS_RESET_IMAGES': reset_images,
    'ID_CHANNELS_LAYOUT_HORIZONTAL': lambda: views(6, True), 'ID_CHANNELS_LAYOUT_VERTICAL': lambda: views(6, False),
    'ID_ADQUISITION_FORCE_CALI': force_calibration,
    'ID_ACQUISITION_SELECTHEAD': lambda: head_button(False),
    'ID_BUTTON_SECOND_HEAD_SETTINGS': lambda: head_button(True),
    'ID_DIALOG_PIEZO_SETTINGS': piezo_tube, 'ID_ACQUISITION_LEVER_SETTINGS': lever_button,
    'ID_ACQUISITION_INTERFEROMETER_CALIBRATION': fringes,
    'ID_POSITION_MOVE': position_move, 'ID_POSITION_RESIZE': position_resize,
    'ID_POSITION_ROTATE': position_rotate,
    'ID_POSITION_TOGGLE_BACKGROUND_IMAGE': lambda: background_image(False),
    'ID_POSITION_DISCARD_BACKGROUND_IMAGE': lambda: background_image(True),
    'ID_CURVE_SHOW_DERIVATE': lambda: curve_derivative(False),
    'ID_CURVE_SHOW_DERIVATE_NORMALIZE': lambda: curve_derivative(True),
    'ID_CURVE_SHOW_LOGARITHM': curve_logarithm, 'ID_CURVE_RESET': curve_reset, 'ID_CURVE_DRAWINGSETTINGS': pens,
    'ID_CURVE_DISPLAY_INFO': information, 'ID_DISPLAY_INFO': information, 'ID_GROUP_INFO': information,
    'ID_SCREEN_LUT_SETTING': palette_bar, 'ID_SCREEN_Z_SCALE_CONTROL': z_scale,
    'ID_FILTER_REVERSE': reverse_heights, 'ID_PROCESS_FILTER_REVERSEZ': reverse_heights,
    'ID_FILTER_DERIVATIVE': image_derivative, 'ID_VIEW_COMPILATION_RESULTS_WINDOW': results_list,
    'ID_DISPLAY_3DSETTINGS': settings_3d, 'ID_GROUP_DISPLAY_3DSETTINGS': settings_3d,
    'ID_GROUP_DISPLAY_2D': top_view, 'ID_GROUP_DISPLAY_3D': surface_3d, 'ID_GROUP_DISPLAY_DEFAULT_2D_3D': default_view,
    'ID_GROUP_EXPORT': export_group, 'ID_LITHO_FILE_NEW': new_page, 'ID_LITHO_FILE_SAVE_AS': save_as,
    'ID_LITHO_CONFIG_SAVE_AS': save_as, 'ID_FONT': font_letter, 'ID_VIEW_LITHO_RESCALE': rescale,
    'ID_LITHO_TRANSFORM_ROTATE': lambda: turn(True), 'ID_LITHO_TRANSFORM_INVERT': invert,
    'ID_FILTER_ROTATE180': rotate_half, 'ID_DISPLAY_SCALEBAR': scale_bar, 'ID_DISPLAY_CONTOUR_PLOT': contours,
    'ID_DISPLAY_LAYERS': layers, 'ID_ADD_PARAM_LAYER': add_parameter, 'ID_MOVIE_PARAM_LAYER': add_parameter,
    'ID_SCREEN_AUTO_Z_SCALE_CONTROL': auto_z_scale,
    'ID_FILTER_2DFFT': spectrum_2d, 'ID_MOVIE_PROCESS_FFT': spectrum_2d, 'ID_FILTER_SELFCORR2D': self_correlation,
    'ID_FILTER_RADIAL_AVERAGE': radial_average, 'ID_PROCESS_ROUGHNESS': roughness,
    'ID_STM_PROCESS_BEARING_PLOT': bearing, 'ID_PROCESS_FLOODING': flooding, 'ID_PROCESS_LATTICE': lattice,
    'ID_FILTER_FIT2ND_GLOBAL': lambda: plane(True), 'ID_PROCESS_FITPLANE_GLOBAL': plane, 'ID_FILTER_FLATTEN': flatten,
    'ID_FILTER_COSIN': cosine, 'ID_FILTER_DUPLICATE': duplicate, 'ID_PROCESS_FILTER_DUPLICATE': duplicate,
    'ID_PROCESS_FILTER_REDIMENSION': redimension, 'ID_FILTER_REDIMENSION': redimension,
    'ID_FILTER_RECALIBRATE_IMAGE': recalibrate, 'ID_PROCESS_FITOFFSET': fit_offset,
    'ID_PROCESS_CONVERTFRAMETOSPMIMAGE': lambda: frames_to_images(False),
    'ID_PROCESS_CONVERTALLFRAMESTOSPMIMAGES': lambda: frames_to_images(True),
    'ID_MOVIE_PROCESS_AVERAGE_FRAME': average_frame,
    'ID_WEBCAM_START': play, 'ID_WEBCAM_PAUSE': pause, 'ID_WEBCAM_STOP': stop,
    'ID_WEBCAM_RECORD': lambda: camera('record'), 'ID_BUTTON_WEBCAM': lambda: camera(None),
    'ID_BUTTON_WIZARD_WEBCAM': lambda: camera(None),
    'ID_BUTTON_WEBCAM_SAVE_PICTURE': snapshot,
    'ID_BUTTON_START_WIZARD': wizard_hat, 'ID_BUTTON_WIZARD_HEAD': lambda: head_button(False),
    'ID_BUTTON_WIZARD_APPROACH': approach, 'ID_BUTTON_WIZARD_TOPO': surface_3d,
    'ID_VIEW_FZ': lambda: curve_window('FZ'), 'ID_VIEW_IZ': lambda: curve_window('IZ'),
    'ID_VIEW_IV': lambda: curve_window('IV'), 'ID_VIEW_ZV': lambda: curve_window('ZV'),
    'ID_VIEW_GC': lambda: curve_window('GC'), 'ID_VIEW_FORCE_CLAMP': force_clamp,
    'ID_VIEWER_SETTINGS': lambda: viewer(1), 'ID_ACQUISITION_INTERFEROMETER_SETTINGS': fringes,
    'ID_LITHO_DLG': pen, 'ID_ZOOM_PREVIEW': magnifier, 'ID_DIALOG_DRIFT_CORRECTION_SETTINGS': crosshair,
    'ID_PROCESS_IMAGE_TO_CURVE': image_to_curve,
    'ID_SPECTROSCOPY_IMAGING_PROCESS_PLOT_POINT': lambda: selection('point'),
    'ID_SPECTROSCOPY_IMAGING_PROCESS_PLOT_AREA': lambda: selection('area'),
    'ID_SPECTROSCOPY_IMAGING_PROCESS_PLOT_MULTIPLE_AREA': lambda: selection('areas'),
    'ID_BUTTON_MOVIE_FROM_SPECTROSCOPY': lambda: frames_to_images(True),
    'ID_SPECTROSCOPY_IMAGING_EXTRACT_IMAGE': extract_image,
    'ID_SPECTROSCOPY_IMAGING_REPLACE_TOPO_IMAGE': lambda: replace_topography(False),
    'ID_PROCESS_SPECTROSCOPY_RESET_TOPO_IMAGE': lambda: replace_topography(True),
    'ID_CITS_DISPLAY_CURRENT': lambda: cits_quantity('current'), 'ID_CITS_DISPLAY_DIDV': lambda: cits_quantity('didv'),
    'ID_CITS_DISPLAY_DIDVIV': lambda: cits_quantity('didviv'),
    'ID_CITS_DISPLAY_MAXMINSCALE': lambda: colour_scale(False),
    'ID_CITS_DISPLAY_GAUSSIANSCALE': lambda: colour_scale(True),
    'ID_CITS_DISPLAY_EXPANDED': expanded, 'ID_SPECTROSCOPY_IMAGING_ACQUISITION_EXPANDED': expanded,
    'ID_CITS_FILTER_SMOOTH_CURRENT': lambda: wave(True), 'ID_CITS_FILTER_SUBTRACT_IV_OFFSET': subtract_offset,
    'ID_CITS_FILTER_REVERSE_IV_CURVES': reverse_curves,
    'ID_BUTTON_WIZARD_LASER': laser_button, 'ID_BUTTON_WIZARD_PHOTODIODE': photodiode_button,
    'ID_BUTTON_WIZARD_DYNAMIC': dynamic_button, 'ID_BUTTON_WIZARD_STM_HEAD_SAMPLE': head_and_sample,
    'ID_VIEW_COLOR_SETTINGS': colour_settings, 'ID_START_DRAW_CONF': lambda: draw_configuration(False),
    'ID_FINISH_DRAW_CONF': lambda: draw_configuration(True), 'ID_VIEW_SETTINGS': settings_gear,
    'ID_VIEW_DESIGN_WINDOW': design_window, 'ID_VIEW_CODE_WINDOW': source_code,
    'ID_LITHO_CODE_APPLY': apply_tick, 'ID_LITHO_DEBUG': debug_bug, 'ID_LITHO_CONFIG_COMPILE': compile_gear,
    'ID_MANIPULATION_ACTIVE': lambda: manipulation('active'), 'ID_MANIPULATION_APPLY': lambda: manipulation('apply'),
    'ID_MANIPULATION_MODIFY_ON_MOVE': lambda: manipulation('move'),
    'ID_MANIPULATION_SETTINGS': lambda: manipulation('settings'),
    'ID_DISPLAY_CHANGE_ISOVALUE': isovalue, 'ID_PROCESS_FILTER_CREATE_STM_TYPE_IMAGE': stm_type_image,
    'ID_PROCESS_FILTER_CENTER_LDOS_DATA': centre_data,
    'ID_PROCESS_EXTRACT_CURVE': lambda: litho_curves('one'), 'ID_PROCESS_EXTRACT_ALL_CURVES': lambda: litho_curves('all'),
    'ID_PROCESS_EXTRACT_ALL_CURVES_TO_ONE_VIEW': lambda: litho_curves('in_one'),
    'ID_PROCESS_EXTRACT_OVERLAP_LITHO_CURVES': lambda: litho_curves('join'),
    'ID_LITHO_CURVES_EXTRACT_IMAGESTM': lambda: litho_curves('image'),
    'ID_PROCESS_ADD_CURVE': lambda: litho_curves('attach'),
    'ID_SPECTROSCOPY_IMAGING_ACQUISITION_FILTER_TOPO_PLANE': plane,
    'ID_SPECTROSCOPY_IMAGING_ACQUISITION_FILTER_INPUT_CHANNEL_OFFSET': subtract_line_means,
    'ID_SPECTROSCOPY_ADQ_FORWARD_RAMP_FORWARD': lambda: ramp_image(True, True),
    'ID_SPECTROSCOPY_ADQ_FORWARD_RAMP_BACKWARD': lambda: ramp_image(True, False),
    'ID_SPECTROSCOPY_ADQ_BACKWARD_RAMP_FORWARD': lambda: ramp_image(False, True),
    'ID_SPECTROSCOPY_ADQ_BACKWARD_RAMP_BACKWARD': lambda: ramp_image(False, False),
    'ID_SPECTROSCOPY_REPAINT': repaint,
    'ID_WEBCAM_RESET_SIZE': lambda: webcam('size'), 'ID_WEBCAM_KEEP_ASPECT_RATIO': lambda: webcam('aspect'),
    'ID_WEBCAM_VIDEO_SOURCE': lambda: webcam('source'), 'ID_WEBCAM_VIDEO_FORMAT': lambda: webcam('format'),
    'ID_WEBCAM_VIDEO_DISPLAY': lambda: webcam('display'), 'ID_WEBCAM_DX_CONFIGURATION': lambda: webcam('device'),
    'ID_WEBCAM_VIDEO_COMPRESSION': lambda: webcam('compression'),
    'ID_WEBCAM_VIDEO_ADVANCED_SETTINGS': lambda: webcam('settings'),
    'ID_ZOOM_PREVIEW_AUTO_SHOW': auto_show,
    'ID_PLOT_DOT': lambda: plot_figure('dot'), 'ID_PLOT_LINE': lambda: plot_figure('line'),
    'ID_PLOT_MULTILINE': lambda: plot_figure('multiline'), 'ID_PLOT_TEXT': lambda: plot_figure('text'),
    'ID_PLOT_CIRCLES': lambda: plot_figure('polygons'), 'ID_PLOT_STRIPE': lambda: plot_figure('stripe'),
}
BUTTON_PICTURES.update({command: (lambda draw=draw: lambda: panel(draw))() for command, draw in PANEL_PICTURES.items()})
BUTTON_PICTURES.update({'ID_CHANNELS_NUMBER_OF_CHANNELS_%d' % n: (lambda n=n: lambda: views(n))()
                        for n in (1, 2, 3, 4, 6, 8, 9, 12, 15, 16)})


def initials(name):
    """Two letters for a tile: the first of the first two words, or the first two of one word."""
    words = [''.join(c for c in word.upper() if c in FONT and c != ' ') for word in re.split(r'[\s/()-]+', name)]
    words = [word for word in words if word]
    if not words:
        return '?'
    if len(words) == 1:
        return words[0][:2]
    return words[0][0] + words[1][0]


def shadowed(picture):
    """A grey shadow below and right of what is drawn, as lit from the upper left."""
    drawn = [[pixel != MASK for pixel in row] for row in picture.rows]
    for y in range(1, BUTTON):
        for x in range(1, BUTTON):
            if not drawn[y][x] and drawn[y - 1][x - 1]:
                picture.rows[y][x] = (150, 150, 160)
    return picture


def button_picture(command, name):
    build = BUTTON_PICTURES.get(command)
    if build:
        return shadowed(build())
    return tile(initials(name), TILE_COLOURS[zlib.crc32(command.encode()) % len(TILE_COLOURS)])


def read_toolbars(root):
    """The toolbars of shell/ToolBarButtons.h: (resource name, command names in order, separators
    as None), and the command names with their short names from shell/ToolBarResources.cpp."""
    with open(os.path.join(root, "shell", "ToolBarButtons.h")) as source:
        text = source.read()
    arrays = {name: [None if item == 'SEP' else item for item in re.findall(r'\w+', body)]
              for name, body in re.findall(r'constexpr unsigned (\w+)\[\] = \{([^}]*)\}', text)}
    table = text[text.index('TOOLBAR_BUTTONS[]'):]
    toolbars = [(resource, arrays[array]) for resource, array in
                re.findall(r'\{(IDR_\w+), toolbar_buttons::(\w+)\}', table)]
    with open(os.path.join(root, "shell", "ToolBarResources.cpp")) as source:
        names = dict(re.findall(r'\{(ID_\w+),\s+"[^"\\]*\\n([^"]*)"\}', source.read()))
    return toolbars, names


def resource_values(root):
    with open(os.path.join(root, "resources", "Resource.h")) as source:
        return dict(re.findall(r'^#define (\w+)\s+(\d+)', source.read(), re.M))


def toolbar_strip(commands, names):
    """The pictures of the buttons side by side, separators left out."""
    buttons = [button_picture(command, names[command]) for command in commands if command]
    strip = Picture(BUTTON * len(buttons), BUTTON, MASK)
    for i, picture in enumerate(buttons):
        for y in range(BUTTON):
            strip.rows[y][i * BUTTON:(i + 1) * BUTTON] = picture.rows[y]
    return strip


def write_toolbars(root):
    folder_path = os.path.join(root, "resources", "pictures", "toolbars")
    os.makedirs(folder_path, exist_ok=True)
    for name in os.listdir(folder_path):
        os.remove(os.path.join(folder_path, name))
    toolbars, names = read_toolbars(root)
    values = resource_values(root)
    for resource, commands in toolbars:
        with open(os.path.join(folder_path, "toolbar-%s.bmp" % values[resource]), "wb") as output:
            output.write(toolbar_strip(commands, names).bmp())


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "pictures")
    os.makedirs(folder, exist_ok=True)
    for name, _, build in PICTURES:
        picture = build()
        data = picture.bmp() if name.endswith(".bmp") else picture.png()
        with open(os.path.join(folder, name), "wb") as output:
            output.write(data)
    icons = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "Icons")
    for name, _, sizes, build in ICONS:
        with open(os.path.join(icons, name), "wb") as output:
            output.write(icon_file([build(size) for size in sizes]))
    for name, _, hot_spot, build in CURSORS:
        with open(os.path.join(icons, name), "wb") as output:
            output.write(cursor_file(build(), hot_spot))
    for name, _, build in BUTTON_IMAGES:
        with open(os.path.join(folder, name), "wb") as output:
            output.write(build().bmp())
    write_toolbars(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    return 0


if __name__ == "__main__":
    sys.exit(main())
