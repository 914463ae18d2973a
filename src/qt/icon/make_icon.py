#!/usr/bin/env python3
"""Draws the program's icon: a navy capital B on a silver square with a
bevelled edge (white above and left, grey and black below and right), drawn
on 32 x 32 pixels in the 16 colours of the standard Windows palette.

The window icon, songhuo.xpm, is that drawing as it is. The icons of the
desktop's theme, songhuo-<size>.png, show the same drawing at 16 to 256
pixels: each pixel takes the colours of the part of the 32-pixel drawing it
covers, so the multiples of 32 stay sharp and the smaller sizes are smoothed.

The Windows program's icon resource, songhuo.ico, holds the same drawing at
16 to 48 pixels as 32-bit bitmaps and at 256 pixels as PNG, the way Windows
keeps icons; it is made while building the Windows program.

Run it again after changing the picture:
    python3 make_icon.py > songhuo.xpm
    python3 make_icon.py --png .
    python3 make_icon.py --ico songhuo.ico
"""

import os
import struct
import sys
import zlib

SIZE = 32
# The sizes of the hicolor theme that menus and launchers ask for.
PNG_SIZES = [16, 22, 24, 32, 48, 64, 128, 256]
# The sizes Windows asks for: title bar, taskbar, desktop, Explorer's views.
ICO_SIZES = [16, 24, 32, 48, 256]

# The 16-colour palette, one XPM character each.
PALETTE = [
    ("k", "#000000"), ("r", "#800000"), ("g", "#008000"), ("o", "#808000"),
    ("n", "#000080"), ("p", "#800080"), ("t", "#008080"), ("s", "#C0C0C0"),
    ("d", "#808080"), ("R", "#FF0000"), ("G", "#00FF00"), ("Y", "#FFFF00"),
    ("B", "#0000FF"), ("M", "#FF00FF"), ("C", "#00FFFF"), ("w", "#FFFFFF"),
]

LETTER = """\
XXXXXXXXXX....
XXXXXXXXXXXX..
XXXXXXXXXXXXX.
XXXX.....XXXX.
XXXX.....XXXX.
XXXX.....XXXX.
XXXX.....XXXX.
XXXX....XXXX..
XXXXXXXXXXX...
XXXXXXXXXXXX..
XXXXXXXXXXXXX.
XXXX......XXXX
XXXX......XXXX
XXXX......XXXX
XXXX......XXXX
XXXX......XXXX
XXXX.....XXXXX
XXXXXXXXXXXXXX
XXXXXXXXXXXXX.
XXXXXXXXXXX...""".splitlines()


def pixel(x, y):
    last = SIZE - 1
    # The bevel: two pixels of light above and left, shade below and right.
    if x == last or y == last:
        return "k"
    if x == last - 1 or y == last - 1:
        return "d"
    if x <= 1 or y <= 1:
        return "w"
    left, top = (SIZE - len(LETTER[0])) // 2, (SIZE - len(LETTER)) // 2
    row, col = y - top, x - left
    if 0 <= row < len(LETTER) and 0 <= col < len(LETTER[0]) and LETTER[row][col] == "X":
        return "n"
    return "s"


def xpm():
    lines = [f"{SIZE} {SIZE} {len(PALETTE)} 1"]
    lines += [f"{char} c {colour}" for char, colour in PALETTE]
    lines += ["".join(pixel(x, y) for x in range(SIZE)) for y in range(SIZE)]
    body = ",\n".join(f'"{line}"' for line in lines)
    return (f"/* XPM */\n/* The window icon of 送货明细; drawn by make_icon.py. */\n"
            f"static const char *songhuo[] = {{\n{body}\n}};\n")


def rgb(char):
    colour = dict(PALETTE)[char]
    return tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5))


def overlaps(index, size):
    """The pixels of the 32-pixel drawing under pixel index of a row of
    size pixels, each with the share of it that lies there."""
    start, end = index * SIZE / size, (index + 1) * SIZE / size
    cells = []
    cell = int(start)
    while cell < end and cell < SIZE:
        share = min(end, cell + 1) - max(start, cell)
        if share > 1e-9:
            cells.append((cell, share))
        cell += 1
    return cells


def scaled(size):
    """Rows of (r, g, b) at size x size pixels."""
    colours = [[rgb(pixel(x, y)) for x in range(SIZE)] for y in range(SIZE)]
    area = (SIZE / size) ** 2
    rows = []
    for j in range(size):
        row = []
        for i in range(size):
            total = [0.0, 0.0, 0.0]
            for y, ys in overlaps(j, size):
                for x, xs in overlaps(i, size):
                    for c in range(3):
                        total[c] += colours[y][x][c] * xs * ys
            row.append(tuple(round(t / area) for t in total))
        rows.append(row)
    return rows


def png(size):
    """The drawing at size x size pixels as the bytes of a PNG file (8-bit
    RGB, no time stamp: the same drawing gives the same bytes)."""
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in scaled(size))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def dib(size):
    """The drawing at size x size pixels as an icon's bitmap: a header of
    twice the height (the colours, then the mask), 32-bit BGRA rows bottom
    up, then an all-clear 1-bit mask, its rows padded to 32 bits."""
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colours = b"".join(bytes((b, g, r, 255)) for row in reversed(scaled(size)) for (r, g, b) in row)
    mask = bytes(((size + 31) // 32) * 4 * size)
    return header + colours + mask


def ico():
    """The icon file: its directory, then each image, PNG at 256 pixels."""
    images = [png(size) if size == 256 else dib(size) for size in ICO_SIZES]
    offset = 6 + 16 * len(images)
    entries = b""
    for size, image in zip(ICO_SIZES, images):
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return struct.pack("<HHH", 0, 1, len(images)) + entries + b"".join(images)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--png":
        for size in PNG_SIZES:
            with open(os.path.join(sys.argv[2], f"songhuo-{size}.png"), "wb") as out:
                out.write(png(size))
    elif len(sys.argv) == 3 and sys.argv[1] == "--ico":
        with open(sys.argv[2], "wb") as out:
            out.write(ico())
    elif len(sys.argv) == 1:
        sys.stdout.write(xpm())
    else:
        sys.exit("usage: make_icon.py > songhuo.xpm  |  make_icon.py --png FOLDER  |  make_icon.py --ico FILE")


if __name__ == "__main__":
    main()
