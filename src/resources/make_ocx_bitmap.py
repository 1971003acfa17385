#!/usr/bin/env python3
"""Draws the catalogue's built-in image: a raised 16x16 button face with
"OCX" on it, written as a 16-colour (4-bit) BMP.

Green (0, 255, 0) is the image list's transparent colour: the top and bottom
rows and the four corners of the button are green so they do not show.
The .bmp is kept in the repository so a build needs no Python; run this
only to change the picture:  python3 make_ocx_bitmap.py ocx.bmp
"""

import struct
import sys

# The 16 colours of the classic VGA palette, as (red, green, blue).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, NAVY, FACE, SHADOW, GREEN, WHITE = 0, 4, 7, 8, 10, 15

SIZE = 16

# Letters 3 pixels wide and 5 high; '#' is ink.
LETTERS = {
    "O": ["###", "#.#", "#.#", "#.#", "###"],
    "C": ["###", "#..", "#..", "#..", "###"],
    "X": ["#.#", "#.#", ".#.", "#.#", "#.#"],
}


def draw():
    """Returns the picture as rows of palette indices, top row first."""
    pixels = [[FACE] * SIZE for _ in range(SIZE)]
    top, bottom, left, right = 1, SIZE - 2, 0, SIZE - 1
    for x in range(SIZE):
        pixels[0][x] = GREEN
        pixels[SIZE - 1][x] = GREEN
    # Outline.
    for x in range(left, right + 1):
        pixels[top][x] = BLACK
        pixels[bottom][x] = BLACK
    for y in range(top, bottom + 1):
        pixels[y][left] = BLACK
        pixels[y][right] = BLACK
    # Highlight at the top and left, shadow at the bottom and right.
    for x in range(left + 1, right):
        pixels[top + 1][x] = WHITE
        pixels[bottom - 1][x] = SHADOW
    for y in range(top + 1, bottom):
        pixels[y][left + 1] = WHITE
        pixels[y][right - 1] = SHADOW
    pixels[bottom - 1][left + 1] = SHADOW
    pixels[top + 1][right - 1] = SHADOW
    # Rounded corners of the button.
    for y, x in ((top, left), (top, right), (bottom, left), (bottom, right)):
        pixels[y][x] = GREEN
    # "OCX": three letters and two gaps, centred.
    x0, y0 = 2, 6
    for n, letter in enumerate("OCX"):
        for dy, line in enumerate(LETTERS[letter]):
            for dx, ink in enumerate(line):
                if ink == "#":
                    pixels[y0 + dy][x0 + n * 4 + dx] = NAVY
    return pixels


def bmp_bytes(pixels):
    row_bytes = (SIZE * 4 + 31) // 32 * 4
    image = bytearray()
    for row in reversed(pixels):  # BMP rows run bottom to top
        packed = bytearray(row_bytes)
        for x in range(0, SIZE, 2):
            packed[x // 2] = (row[x] << 4) | row[x + 1]
        image += packed
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(image), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 4, 0, len(image), 2835, 2835, 16, 0)
    return header + info + palette + bytes(image)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "ocx.bmp"
    with open(out, "wb") as f:
        f.write(bmp_bytes(draw()))


if __name__ == "__main__":
    main()
