#!/usr/bin/env python3
"""Usage: make-icon.py

Draws the launcher's icon (a disc with a green tick) and writes dxcheck.ico.

Run from this folder: python3 make-icon.py. Needs nothing beyond Python 3.
The icon holds 16, 32 and 48 pixel pictures as 32-bit BMPs with alpha.
"""
import math
import os
import struct
import sys

SIZES = (16, 32, 48)
SAMPLES = 4  # per axis, for smooth edges


def disc_colour(x, y):
    """Colour of the unit-square point (x, y) or None where the icon is clear."""
    # The tick: two thick strokes in the lower right.
    def near_segment(ax, ay, bx, by, width):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        px, py = ax + t * dx, ay + t * dy
        return math.hypot(x - px, y - py) <= width

    if near_segment(0.50, 0.70, 0.64, 0.86, 0.075) or near_segment(0.64, 0.86, 0.93, 0.50, 0.075):
        return (40, 170, 60, 255)
    if near_segment(0.50, 0.70, 0.64, 0.86, 0.115) or near_segment(0.64, 0.86, 0.93, 0.50, 0.115):
        return (255, 255, 255, 255)
    cx, cy = 0.45, 0.45
    r = math.hypot(x - cx, y - cy)
    if r > 0.43 or r < 0.07:
        return None
    if r > 0.41 or r < 0.09:
        return (70, 70, 90, 255)
    if r < 0.14:
        return (200, 200, 210, 255)
    # A rainbow sheen across the silver surface, as on a real disc.
    angle = math.atan2(y - cy, x - cx)
    sheen = (math.cos(2 * angle) + 1) / 2
    base = 175 + int(50 * sheen)
    return (base - int(40 * (1 - sheen)), base - int(20 * sheen), min(255, base + 30), 255)


def render(size):
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = disc_colour((px + (sx + 0.5) / SAMPLES) / size, (py + (sy + 0.5) / SAMPLES) / size)
                    if c:
                        for i in range(3):
                            acc[i] += c[i] * c[3]
                        acc[3] += c[3]
            n = SAMPLES * SAMPLES
            alpha = acc[3] // n
            if acc[3]:
                row.append(tuple(acc[i] // acc[3] for i in range(3)) + (alpha,))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def bmp_entry(size):
    pixels = render(size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    data = bytearray()
    for row in reversed(pixels):  # bottom-up
        for r, g, b, a in row:
            data += bytes((b, g, r, a))
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(pixels):
        bits = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + bytes(data) + bytes(mask)


def main():
    images = [bmp_entry(s) for s in SIZES]
    out = struct.pack("<HHH", 0, 1, len(SIZES))
    offset = 6 + 16 * len(SIZES)
    for size, image in zip(SIZES, images):
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    for image in images:
        out += image
    with open("dxcheck.ico", "wb") as f:
        f.write(out)


if __name__ == "__main__":
    # --help prints the text above; the script takes no other argument.
    if sys.argv[1:2] in (["-h"], ["--help"]):
        sys.exit(print(__doc__, end=""))
    if len(sys.argv) > 1:
        kind = "unknown option" if sys.argv[1][:1] == "-" and sys.argv[1] != "-" else "unexpected argument"
        print(f"{os.path.basename(sys.argv[0])}: {kind} {sys.argv[1]} (see --help)", file=sys.stderr)
        sys.exit(2)
    main()
