#!/usr/bin/env python3
"""Draws the editor's save picture into resources/icons/.

The editor's "Открыть" button shows the toolbar's open picture; its
"Сохранить" button a floppy disk, drawn here with the pixel-art helpers of
make_art.py so that both share one look.

    scripts/make_editor_art.py   writes resources/icons/10_save.png
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import make_art  # noqa: E402
from make_art import Canvas, box, rgb  # noqa: E402


def floppy():
    c = Canvas()
    blue, deep = rgb("#3d6cc4"), rgb("#1c3470")
    c.shape(box(1, 1, 14, 14), blue, deep)
    c.put(14, 1, make_art.CLEAR)  # the cut corner
    c.shape(box(4, 1, 11, 5), make_art.GREY, make_art.INK)
    c.shape(box(8, 2, 9, 4), deep)
    c.shape(box(3, 8, 12, 14), make_art.WHITE, make_art.INK)
    for y in (10, 12):
        for x in range(5, 11):
            c.put(x, y, make_art.LINE)
    return c


def main():
    floppy().write_png(os.path.join(make_art.ICONS, "10_save.png"))


if __name__ == "__main__":
    main()
