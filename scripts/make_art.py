#!/usr/bin/env python3
"""Draws the program's pictures into resources/.

The ten 16 x 16 command pictures and the view windows' icon are pixel art,
drawn here shape by shape and written as PNG with the standard library alone,
so every pixel is the one intended. Each is drawn a second time at twice the
size (NAME@2x.png, which Qt picks for a screen of scale 2): the shapes are
sampled anew at 32 pixels, with one-pixel rims, rather than blown up. The two
minus signs and the four crosses carry small letters under the sign that
tell them apart: the order of A and B, and a k for the two products by a
number. The 300 x 300 about logo is drawn with ImageMagick (convert), which
needs the Liberation fonts.

The application icon has one source, an SVG written here with its letter as a
path (no font), from which rsvg-convert renders the hicolor PNGs; the 64-pixel
one is also the window icon (an alias in resources/kvilon.qrc).

    scripts/make_art.py             writes all of the above
    scripts/make_art.py --icons     writes the application icon only
                                    (resources/desktop/icons/hicolor/)
    scripts/make_art.py --commands  writes the command pictures and the view
                                    icon only (resources/icons/)

scripts/setup.sh --art installs what this script runs.
"""

import os
import struct
import subprocess
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ICONS = os.path.join(ROOT, "resources", "icons")
IMAGES = os.path.join(ROOT, "resources", "images")
HICOLOR = os.path.join(ROOT, "resources", "desktop", "icons", "hicolor")
APP_ID = "io.github.kvilon.Kvilon"
APP_ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)

CLEAR = (0, 0, 0, 0)


def rgb(hex_text):
    v = int(hex_text.lstrip("#"), 16)
    return (v >> 16 & 255, v >> 8 & 255, v & 255, 255)


class Canvas:
    """A square picture drawn in units of the 16-pixel design; scale 2 makes
    each unit two pixels."""

    def __init__(self, units=16, scale=1):
        self.scale = scale
        self.size = units * scale
        self.px = [[CLEAR] * self.size for _ in range(self.size)]

    def put(self, x, y, colour):
        """Paints the design pixel (x, y): scale x scale pixels."""
        for py in range(y * self.scale, (y + 1) * self.scale):
            for px in range(x * self.scale, (x + 1) * self.scale):
                if 0 <= px < self.size and 0 <= py < self.size:
                    self.px[py][px] = colour

    def shape(self, inside, fill, outline=None):
        """Fills every pixel whose centre lies inside; rims it with outline."""
        k = self.scale
        mask = [[inside((x + 0.5) / k, (y + 0.5) / k) for x in range(self.size)]
                for y in range(self.size)]
        for y in range(self.size):
            for x in range(self.size):
                if not mask[y][x]:
                    continue
                edge = False
                for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                    nx, ny = x + dx, y + dy
                    if not (0 <= nx < self.size and 0 <= ny < self.size) or not mask[ny][nx]:
                        edge = True
                self.px[y][x] = outline if (edge and outline) else fill

    def write_png(self, path):
        raw = b"".join(b"\x00" + b"".join(bytes(p) for p in row) for row in self.px)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        header = struct.pack(">IIBBBBB", self.size, self.size, 8, 6, 0, 0, 0)
        png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
               chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
        with open(path, "wb") as f:
            f.write(png)


def box(x0, y0, x1, y1):
    """Pixels x0..x1, y0..y1 inclusive."""
    return lambda x, y: x0 <= x < x1 + 1 and y0 <= y < y1 + 1


def polygon(points):
    def inside(x, y):
        hit = False
        n = len(points)
        for i in range(n):
            (xa, ya), (xb, yb) = points[i], points[(i + 1) % n]
            if (ya > y) != (yb > y) and x < xa + (y - ya) * (xb - xa) / (yb - ya):
                hit = not hit
        return hit
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


INK = rgb("#303030")
WHITE = rgb("#ffffff")
GREY = rgb("#b8b8b8")
LINE = rgb("#7fa7e0")


def new_sheet(scale=1):
    c = Canvas(scale=scale)
    c.shape(polygon([(3, 1), (10.5, 1), (14, 4.5), (14, 15), (3, 15)]), WHITE, INK)
    c.shape(polygon([(10, 1), (14, 5), (10, 5)]), GREY, INK)
    for y in (7, 9, 11, 13):
        for x in range(5, 12):
            c.put(x, y, LINE)
    return c


def open_folder(scale=1):
    c = Canvas(scale=scale)
    yellow, deep, brown = rgb("#f4c542"), rgb("#e0a41c"), rgb("#7a5410")
    c.shape(union(box(1, 3, 6, 4), box(1, 4, 12, 14)), yellow, brown)
    c.shape(box(4, 1, 11, 10), WHITE, INK)
    for y in (3, 5, 7):
        for x in range(6, 10):
            c.put(x, y, LINE)
    c.shape(polygon([(4, 8), (16, 8), (13, 15), (1, 15)]), deep, brown)
    return c


def plus(scale=1):
    c = Canvas(scale=scale)
    c.shape(union(box(6, 2, 9, 13), box(2, 6, 13, 9)), rgb("#2fb344"), rgb("#16692a"))
    return c


# Letters of three by five design pixels, for the marks under the signs.
LETTERS = {
    "A": [".#.", "#.#", "###", "#.#", "#.#"],
    "B": ["##.", "#.#", "##.", "#.#", "##."],
    "k": ["#..", "#.#", "##.", "#.#", "#.#"],
}


def mark(c, text):
    """The letters of text, centred along the bottom rows 11 to 15."""
    width = 4 * len(text) - 1
    left = (16 - width) // 2
    for i, letter in enumerate(text):
        for row, line in enumerate(LETTERS[letter]):
            for col, dot in enumerate(line):
                if dot == "#":
                    c.put(left + 4 * i + col, 11 + row, INK)


def minus(order, scale=1):
    """The minus sign over the order of its operands ("AB" is A - B)."""
    c = Canvas(scale=scale)
    c.shape(box(2, 4, 13, 7), rgb("#e5483a"), rgb("#8c1d14"))
    mark(c, order)
    return c


def cross(operands, scale=1):
    """The multiplication cross over its operands ("kA" is k * A)."""
    c = Canvas(scale=scale)
    inside_box = box(3, 0, 12, 9)
    c.shape(lambda x, y: inside_box(x, y) and (abs(x - 3 - y) < 1.9 or abs(x + y - 13) < 1.9),
            rgb("#3a6fd8"), rgb("#173a80"))
    mark(c, operands)
    return c


def matrix_and_column(scale=1):
    c = Canvas(scale=scale)
    red, dark = rgb("#e0443a"), rgb("#7c1710")
    c.shape(box(1, 3, 9, 12), red, dark)
    light = rgb("#f3a29b")
    for i in (4, 7):
        for j in range(4, 12):
            c.put(i, j, light)
    for j in (6, 9):
        for i in range(2, 9):
            c.put(i, j, light)
    c.shape(box(11, 1, 14, 14), rgb("#3a6fd8"), rgb("#173a80"))
    return c


def view_window(scale=1):
    c = Canvas(scale=scale)
    c.shape(box(0, 1, 15, 14), WHITE, INK)
    c.shape(box(1, 2, 14, 4), rgb("#3a6fd8"))
    for y in (7, 10, 13):
        for x in (3, 4, 7, 8, 11, 12):
            if y < 14:
                c.put(x, y - 1, rgb("#404040"))
    for y in range(6, 13):
        c.put(1, y, INK)
        c.put(14, y, INK)
    c.put(2, 6, INK)
    c.put(2, 12, INK)
    c.put(13, 6, INK)
    c.put(13, 12, INK)
    return c


COMMANDS = [
    ("00_new", new_sheet),
    ("01_open", open_folder),
    ("02_plus", plus),
    ("03_minus", lambda scale=1: minus("AB", scale)),
    ("04_minus", lambda scale=1: minus("BA", scale)),
    ("05_cross", lambda scale=1: cross("kA", scale)),
    ("06_cross", lambda scale=1: cross("kB", scale)),
    ("07_cross", lambda scale=1: cross("AB", scale)),
    ("08_cross", lambda scale=1: cross("BA", scale)),
    ("09_system", matrix_and_column),
    ("view", view_window),
]


def font(name):
    for folder in ("/usr/share/fonts/truetype/liberation2", "/usr/share/fonts/truetype/liberation"):
        path = os.path.join(folder, name)
        if os.path.exists(path):
            return path
    sys.exit("make_art: font %s not found (install fonts-liberation)" % name)


def bracket(tip, spine, top, bottom):
    """A square bracket as three strokes (polyline would close and fill)."""
    return "line %g,%g %g,%g line %g,%g %g,%g line %g,%g %g,%g" % (
        tip, top, spine, top, spine, top, spine, bottom, spine, bottom, tip, bottom)


# The application icon on a 64-unit grid: a blue tile, a matrix's square
# brackets and a bold K between them. The strokes are 4 units wide and their
# edges fall on multiples of 4, so that at 16 pixels each is one whole pixel
# rather than two blurred halves.
APP_ICON_SVG = """<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
  <title>Kvilon</title>
  <rect x="1" y="1" width="62" height="62" rx="12" ry="12"
        fill="#1f4fa8" stroke="#0f2a5c" stroke-width="2"/>
  <g fill="none" stroke="#ffffff" stroke-width="4" stroke-linecap="butt" stroke-linejoin="miter">
    <polyline points="24,14 14,14 14,50 24,50"/>
    <polyline points="40,14 50,14 50,50 40,50"/>
  </g>
  <path fill="#ffd54a" d="M %s Z"/>
</svg>
"""

# The K as an outline, so that no renderer needs a font: stem, arm, leg.
LETTER_K = [(20, 20), (28, 20), (28, 30), (35.5, 20), (44, 20), (35, 31),
            (44, 44), (35.5, 44), (30, 35.5), (28, 38), (28, 44), (20, 44)]


def app_icon_svg():
    return APP_ICON_SVG % " L ".join("%g,%g" % p for p in LETTER_K)


def app_icons():
    scalable = os.path.join(HICOLOR, "scalable", "apps")
    os.makedirs(scalable, exist_ok=True)
    svg = os.path.join(scalable, APP_ID + ".svg")
    with open(svg, "w", encoding="utf-8") as f:
        f.write(app_icon_svg())
    for size in APP_ICON_SIZES:
        folder = os.path.join(HICOLOR, "%dx%d" % (size, size), "apps")
        os.makedirs(folder, exist_ok=True)
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o",
                        os.path.join(folder, APP_ID + ".png"), svg], check=True)


def logo(path):
    bold = font("LiberationSans-Bold.ttf")
    mono = font("LiberationMono-Bold.ttf")
    subprocess.run([
        "convert", "-size", "300x300", "gradient:#183f8f-#0f8f8a",
        "-fill", "none", "-stroke", "#ffffff", "-strokewidth", "7",
        "-draw", bracket(78, 52, 40, 190),
        "-draw", bracket(222, 248, 40, 190),
        "-stroke", "none", "-fill", "#ffffff", "-font", mono, "-pointsize", "38",
        "-annotate", "+96+92", "2 -1",
        "-annotate", "+96+136", "0  3",
        "-fill", "#ffd54a", "-annotate", "+96+180", "7  5",
        "-font", bold, "-pointsize", "54", "-fill", "#ffffff", "-gravity", "south",
        "-annotate", "+0+40", "Kvilon",
        "-pointsize", "22", "-fill", "#ffd54a", "-annotate", "+0+16", "2.0",
        "-strip", "-quality", "90", "-sampling-factor", "4:2:0", path], check=True)


def command_pictures():
    os.makedirs(ICONS, exist_ok=True)
    for name, draw in COMMANDS:
        draw().write_png(os.path.join(ICONS, name + ".png"))
        draw(scale=2).write_png(os.path.join(ICONS, name + "@2x.png"))


def main():
    if sys.argv[1:] == ["--commands"]:
        command_pictures()
        return
    app_icons()
    if sys.argv[1:] == ["--icons"]:
        return
    command_pictures()
    os.makedirs(IMAGES, exist_ok=True)
    logo(os.path.join(IMAGES, "logo.jpg"))


if __name__ == "__main__":
    main()
