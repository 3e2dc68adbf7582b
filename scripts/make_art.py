#!/usr/bin/env python3
"""Draws the program's pictures into resources/.

The ten 16 x 16 command pictures and the window icon are pixel art, drawn
here shape by shape and written as PNG with the standard library alone, so
every pixel is the one intended. The application icon and the 300 x 300 about
logo are drawn with ImageMagick (convert), which needs the Liberation fonts.

    scripts/make_art.py          writes resources/icons/*.png, resources/images/logo.jpg
"""

import os
import struct
import subprocess
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ICONS = os.path.join(ROOT, "resources", "icons")
IMAGES = os.path.join(ROOT, "resources", "images")

CLEAR = (0, 0, 0, 0)


def rgb(hex_text):
    v = int(hex_text.lstrip("#"), 16)
    return (v >> 16 & 255, v >> 8 & 255, v & 255, 255)


class Canvas:
    def __init__(self, size=16):
        self.size = size
        self.px = [[CLEAR] * size for _ in range(size)]

    def put(self, x, y, colour):
        if 0 <= x < self.size and 0 <= y < self.size:
            self.px[y][x] = colour

    def shape(self, inside, fill, outline=None):
        """Fills every pixel whose centre lies inside; rims it with outline."""
        mask = [[inside(x + 0.5, y + 0.5) for x in range(self.size)] for y in range(self.size)]
        for y in range(self.size):
            for x in range(self.size):
                if not mask[y][x]:
                    continue
                edge = False
                for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                    nx, ny = x + dx, y + dy
                    if not (0 <= nx < self.size and 0 <= ny < self.size) or not mask[ny][nx]:
                        edge = True
                self.put(x, y, outline if (edge and outline) else fill)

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


def new_sheet():
    c = Canvas()
    c.shape(polygon([(3, 1), (10.5, 1), (14, 4.5), (14, 15), (3, 15)]), WHITE, INK)
    c.shape(polygon([(10, 1), (14, 5), (10, 5)]), GREY, INK)
    for y in (7, 9, 11, 13):
        for x in range(5, 12):
            c.put(x, y, LINE)
    return c


def open_folder():
    c = Canvas()
    yellow, deep, brown = rgb("#f4c542"), rgb("#e0a41c"), rgb("#7a5410")
    c.shape(union(box(1, 3, 6, 4), box(1, 4, 12, 14)), yellow, brown)
    c.shape(box(4, 1, 11, 10), WHITE, INK)
    for y in (3, 5, 7):
        for x in range(6, 10):
            c.put(x, y, LINE)
    c.shape(polygon([(4, 8), (16, 8), (13, 15), (1, 15)]), deep, brown)
    return c


def plus():
    c = Canvas()
    c.shape(union(box(6, 2, 9, 13), box(2, 6, 13, 9)), rgb("#2fb344"), rgb("#16692a"))
    return c


def minus():
    c = Canvas()
    c.shape(box(2, 6, 13, 9), rgb("#e5483a"), rgb("#8c1d14"))
    return c


def cross():
    c = Canvas()
    inside_box = box(2, 2, 13, 13)
    c.shape(lambda x, y: inside_box(x, y) and (abs(x - y) < 2.2 or abs(x + y - 16) < 2.2),
            rgb("#3a6fd8"), rgb("#173a80"))
    return c


def matrix_and_column():
    c = Canvas()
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


def view_window():
    c = Canvas()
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
    ("00_new.png", new_sheet),
    ("01_open.png", open_folder),
    ("02_plus.png", plus),
    ("03_minus.png", minus),
    ("04_minus.png", minus),
    ("05_cross.png", cross),
    ("06_cross.png", cross),
    ("07_cross.png", cross),
    ("08_cross.png", cross),
    ("09_system.png", matrix_and_column),
]


def convert(*args):
    # No dates in the files, so that a rerun changes nothing.
    subprocess.run(["convert", *args[:-1], "-define", "png:exclude-chunks=date,time",
                    "-strip", args[-1]], check=True)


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


def app_icon(path, size):
    s = size / 64.0
    bold = font("LiberationSans-Bold.ttf")
    convert("-size", "%dx%d" % (size, size), "xc:none",
            "-fill", "#1f4fa8", "-stroke", "#0f2a5c", "-strokewidth", str(max(1, 2 * s)),
            "-draw", "roundrectangle %g,%g %g,%g %g,%g" % (2 * s, 2 * s, 61 * s, 61 * s, 12 * s, 12 * s),
            "-stroke", "white", "-strokewidth", str(4 * s), "-fill", "none",
            "-draw", bracket(22 * s, 13 * s, 12 * s, 52 * s),
            "-draw", bracket(42 * s, 51 * s, 12 * s, 52 * s),
            "-stroke", "none", "-fill", "#ffd54a", "-font", bold, "-pointsize", str(34 * s),
            "-gravity", "center", "-annotate", "+0+%g" % (1 * s), "K",
            path)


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


def main():
    os.makedirs(ICONS, exist_ok=True)
    os.makedirs(IMAGES, exist_ok=True)
    for name, draw in COMMANDS:
        draw().write_png(os.path.join(ICONS, name))
    view_window().write_png(os.path.join(ICONS, "view.png"))
    app_icon(os.path.join(ICONS, "kvilon.png"), 64)
    logo(os.path.join(IMAGES, "logo.jpg"))


if __name__ == "__main__":
    main()
