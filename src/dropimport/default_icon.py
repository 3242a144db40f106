#!/usr/bin/env python3
# Draws the built-in default icon: a blank white page with a folded corner, 48 x 48 pixels,
# 8-bit RGBA, transparent around the page. Writes default_icon.png beside this script;
# the program embeds that file. Run again only to change the picture.
import os
import struct
import zlib

SIZE = 48
LEFT, RIGHT, TOP, BOTTOM = 9, 38, 4, 43  # the page's outline, inclusive
FOLD = 10  # side of the folded corner, top right

def inside(x, y):
    if not (LEFT <= x <= RIGHT and TOP <= y <= BOTTOM):
        return False
    return (x - (RIGHT - FOLD)) + (TOP + FOLD - y) <= FOLD  # cut off beyond the fold's diagonal

def pixel(x, y):
    if inside(x, y):
        edge = not (inside(x - 1, y) and inside(x + 1, y) and inside(x, y - 1) and inside(x, y + 1))
        in_fold = x > RIGHT - FOLD and y < TOP + FOLD and (x - (RIGHT - FOLD)) <= (y - TOP)
        fold_edge = in_fold and (x == RIGHT - FOLD + 1 or y == TOP + FOLD - 1 or (x - (RIGHT - FOLD)) == (y - TOP))
        if edge or fold_edge:
            return (150, 150, 150, 255)
        if in_fold:
            return (226, 226, 226, 255)
        return (255, 255, 255, 255)
    if inside(x - 1, y - 1):  # a soft shadow to the lower right
        return (0, 0, 0, 48)
    return (0, 0, 0, 0)

rows = b"".join(b"\x00" + bytes(c for x in range(SIZE) for c in pixel(x, y)) for y in range(SIZE))

def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)) +
       chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "default_icon.png"), "wb") as f:
    f.write(png)
