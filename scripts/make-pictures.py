#!/usr/bin/env python3
"""Draws the program's small pictures (the image collection) into resources/pictures, and its
icons into resources/Icons.

Run again after a change; the output is committed. Pictures are opaque (no alpha): the codec
drops an alpha channel over black, so each picture carries its own light background. An icon file
holds one PNG picture per size.
"""
import math
import os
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
]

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
]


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
    return 0


if __name__ == "__main__":
    sys.exit(main())
