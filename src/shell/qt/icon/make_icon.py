#!/usr/bin/env python3
"""Draws the window icon, songhuo.xpm: 32 x 32 pixels in the 16 colours of
the standard Windows palette, a navy capital B on a silver square with a
bevelled edge (white above and left, grey and black below and right).

Run it again after changing the picture:  python3 make_icon.py > songhuo.xpm
"""

SIZE = 32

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


def main():
    lines = [f"{SIZE} {SIZE} {len(PALETTE)} 1"]
    lines += [f"{char} c {colour}" for char, colour in PALETTE]
    lines += ["".join(pixel(x, y) for x in range(SIZE)) for y in range(SIZE)]
    body = ",\n".join(f'"{line}"' for line in lines)
    print(f"/* XPM */\n/* The window icon of 送货明细; drawn by make_icon.py. */\n"
          f"static const char *songhuo[] = {{\n{body}\n}};")


if __name__ == "__main__":
    main()
