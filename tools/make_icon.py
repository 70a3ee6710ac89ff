#!/usr/bin/env python3
"""Draws the program's icon, res/mainicon.ico: one 48x48 image, 24 bits per pixel.

A page with lines of text on a blue ground, and a red arrow for the translation.
Run it again only to change the picture; its output is kept in the repository.
"""
import struct
import sys

SIZE = 48


def pixel(x, y):
    # y counts from the top here; the bitmap stores rows from the bottom.
    blue, page, ink, red = (160, 90, 30), (250, 250, 245), (70, 70, 70), (40, 40, 210)
    if 8 <= x <= 33 and 5 <= y <= 42:
        if 12 <= x <= 29 and y in (11, 12, 17, 18, 23, 24, 29, 30, 35, 36):
            return ink
        return page
    if 30 <= y <= 40 and 28 <= x <= 44 and abs(y - 35) <= (44 - x) // 2 + (2 if x < 36 else 0):
        return red
    return blue


def main(path):
    rows = []
    for y in reversed(range(SIZE)):
        row = b"".join(bytes(pixel(x, y)) for x in range(SIZE))
        rows.append(row)  # 48 * 3 bytes: already a multiple of 4
    xor = b"".join(rows)
    mask = bytes(SIZE * 8)  # 1 bit per pixel, rows padded to 32 bits: all opaque
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 24, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = header + xor + mask
    icon = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 24, len(image), 22)
    with open(path, "wb") as out:
        out.write(icon + image)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "res/mainicon.ico")
