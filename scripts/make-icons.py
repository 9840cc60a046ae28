#!/usr/bin/env python3
"""Usage: scripts/make-icons.py

Draws the programs' built-in icons and the sample disc's icon and cursors.

Everything is drawn here pixel by pixel and written as Windows .ico, .cur and .ani
files, so the results are ours and reproducible:
  cdmenu/resources/MAINICON.ico   32x32, 16 colours: a disc
  packaging/icons/cdmenu-N.png    the same disc drawn at the desktop's icon sizes
  samples/disc/disc.ico           32x32 and 16x16, 16 colours: the sample game's icon
  samples/disc/arrow.cur          a static cursor with its hotspot at the tip
  samples/disc/spinner.ani        an animated cursor of four frames
  packaging/disc/new-disc/        a new disc's disc.ico and arrow.cur, the same as the
                                  sample's (make-disc-image --new)
Run from the repository root: python3 scripts/make-icons.py
(dxcheck's icon has a script of its own, dxcheck/resources/make-icon.py.)
"""
import math
import struct
import os
import sys
import zlib

# --help prints the text above; the script takes no other argument.
if sys.argv[1:2] in (['-h'], ['--help']):
    sys.exit(print(__doc__, end=''))
if len(sys.argv) > 1:
    kind = 'unknown option' if sys.argv[1][:1] == '-' and sys.argv[1] != '-' else 'unexpected argument'
    print(f"{os.path.basename(sys.argv[0])}: {kind} {sys.argv[1]} (see --help)", file=sys.stderr)
    sys.exit(2)

# The 16 colours of the Windows VGA palette (r, g, b).
VGA = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
       (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
       (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]


def dib_4bit(pixels, size):
    """A 4-bit icon image: BITMAPINFOHEADER, palette, XOR rows, AND mask (bottom-up).
    pixels[y][x] is a palette index or None for transparent."""
    w = h = size
    header = struct.pack('<IiiHHIIiiII', 40, w, h * 2, 1, 4, 0, 0, 0, 0, 16, 0)
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in VGA)
    xor_stride = ((w * 4 + 31) // 32) * 4
    and_stride = ((w + 31) // 32) * 4
    xor = b''
    mask = b''
    for y in reversed(range(h)):
        row = bytearray(xor_stride)
        mrow = bytearray(and_stride)
        for x in range(w):
            p = pixels[y][x]
            idx = 0 if p is None else p
            row[x // 2] |= idx << (4 if x % 2 == 0 else 0)
            if p is None:
                mrow[x // 8] |= 0x80 >> (x % 8)
        xor += bytes(row)
        mask += bytes(mrow)
    return header + palette + xor + mask


def icon_file(images, kind=1, hotspots=None):
    """An .ico (kind 1) or .cur (kind 2) file of (size, dib) images."""
    out = struct.pack('<HHH', 0, kind, len(images))
    offset = 6 + 16 * len(images)
    body = b''
    for i, (size, dib) in enumerate(images):
        a, b = (1, 4) if kind == 1 else hotspots[i]
        out += struct.pack('<BBBBHHII', size % 256, size % 256, 16, 0, a, b, len(dib), offset + len(body))
        body += dib
    return out + body


def disc(size, check=False):
    c = (size - 1) / 2
    r = size / 2 - 0.5
    px = [[None] * size for _ in range(size)]
    for y in range(size):
        for x in range(size):
            d = math.hypot(x - c, y - c)
            if d <= r:
                angle = math.atan2(y - c, x - c)
                shade = 7 if d > r * 0.28 else 15
                if d > r - 1.2:
                    shade = 8
                elif d > r * 0.28 and (0.3 < angle < 0.9 or -2.8 < angle < -2.2):
                    shade = 14  # light on the disc
                if d < r * 0.12:
                    shade = None  # the hole
                px[y][x] = shade
    if check:
        for t in range(size // 2):
            x0 = size // 5 + t
            y0 = size // 2 + (t if t < size // 6 else size // 3 - t)
            for k in range(3):
                if 0 <= y0 + k < size and 0 <= x0 < size:
                    px[y0 + k][x0] = 2
    return px


def arrow(size=32):
    px = [[None] * size for _ in range(size)]
    for y in range(20):
        for x in range(y // 2 + 1 if y < 16 else 0):
            px[y][x] = 0 if x == 0 or x == y // 2 or y == 15 else 15
    for y in range(12, 20):
        for x in range(4, 7):
            if x - 4 + 12 <= y:
                px[y][x + (y - 12) // 3] = 0
    return px


def spinner_frame(step, size=32):
    c = (size - 1) / 2
    px = [[None] * size for _ in range(size)]
    for y in range(size):
        for x in range(size):
            d = math.hypot(x - c, y - c)
            if 8 <= d <= 13:
                quarter = int(((math.atan2(y - c, x - c) + math.pi) / (math.pi / 2))) % 4
                px[y][x] = 12 if quarter == step else 15
            elif 7 <= d < 8 or 13 < d <= 14:
                px[y][x] = 0
    return px


def riff_chunk(tag, data):
    pad = b'\0' if len(data) % 2 else b''
    return tag + struct.pack('<I', len(data)) + data + pad


def ani(frames, jiffies):
    anih = struct.pack('<IIIIIIIII', 36, len(frames), len(frames), 0, 0, 0, 0, jiffies, 1)
    fram = b'fram' + b''.join(riff_chunk(b'icon', f) for f in frames)
    body = b'ACON' + riff_chunk(b'anih', anih) + riff_chunk(b'LIST', fram)
    return b'RIFF' + struct.pack('<I', len(body)) + body


def png(pixels):
    """A PNG of palette-index pixels (None: transparent) as 8-bit RGBA rows."""
    size = len(pixels)
    raw = b''
    for row in pixels:
        raw += b'\0' + b''.join(bytes((0, 0, 0, 0)) if p is None else bytes(VGA[p] + (255,)) for p in row)

    def chunk(tag, data):
        return struct.pack('>I', len(data)) + tag + data + struct.pack('>I', zlib.crc32(tag + data))

    header = struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(raw, 9)) +
            chunk(b'IEND', b''))


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(data)


write('cdmenu/resources/MAINICON.ico', icon_file([(32, dib_4bit(disc(32), 32))]))
for size in (16, 22, 24, 32, 48, 64, 128, 256):
    write(f'packaging/icons/cdmenu-{size}.png', png(disc(size)))
for folder in ('samples/disc', 'packaging/disc/new-disc'):
    write(f'{folder}/disc.ico', icon_file([(32, dib_4bit(disc(32, check=True), 32)),
                                          (16, dib_4bit(disc(16), 16))]))
    write(f'{folder}/arrow.cur', icon_file([(32, dib_4bit(arrow(), 32))], kind=2, hotspots=[(0, 0)]))
frames = [icon_file([(32, dib_4bit(spinner_frame(s), 32))], kind=2, hotspots=[(15, 15)]) for s in range(4)]
write('samples/disc/spinner.ani', ani(frames, 8))
