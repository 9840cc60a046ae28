#!/usr/bin/env bash
# Usage: tests/data/cursor/make-fixtures.sh
#
# Makes the cursor fixtures of the platform tests. The outputs are committed; run
# this again only to change them.
set -euo pipefail
. "$(dirname "$0")/../../../scripts/lib/command-line.sh"
operands 0 0 "$@"
cd "$(dirname "$0")"

python3 - <<'PY'
import struct

def chunk(tag, body):
    return tag + struct.pack('<I', len(body)) + body + (b'\0' if len(body) & 1 else b'')

def cursor(colour, hotspot, size=16):
    """A one-image .cur file: a 32-bit square of one colour, opaque."""
    b, g, r = colour
    pixels = bytes([b, g, r, 255]) * (size * size)
    mask = b'\0' * (4 * size)  # 1 bit per pixel, rows padded to 32 bits; 0 = opaque
    info = struct.pack('<IiiHHIIiiII', 40, size, 2 * size, 1, 32, 0, len(pixels) + len(mask),
                       0, 0, 0, 0)
    image = info + pixels + mask
    directory = struct.pack('<HHH', 0, 2, 1)
    entry = struct.pack('<BBBBHHII', size, size, 0, 0, hotspot[0], hotspot[1], len(image), 6 + 16)
    return directory + entry + image

def ani(frames, rates, sequence, default_rate):
    steps = len(sequence) if sequence else len(frames)
    flags = 1 | (2 if sequence else 0)  # frames are icons; a sequence chunk is present
    header = struct.pack('<9I', 36, len(frames), steps, 0, 0, 0, 0, default_rate, flags)
    body = b'ACON' + chunk(b'anih', header)
    if rates:
        body += chunk(b'rate', struct.pack('<%dI' % len(rates), *rates))
    if sequence:
        body += chunk(b'seq ', struct.pack('<%dI' % len(sequence), *sequence))
    body += chunk(b'LIST', b'fram' + b''.join(chunk(b'icon', f) for f in frames))
    return b'RIFF' + struct.pack('<I', len(body)) + body

# Three frames shown in the order 0 2 1 2 0, each step with its own rate (in
# 1/60 s), none of them the header's default of 8.
frames = [cursor((0, 0, 255), (3, 5)), cursor((0, 255, 0), (3, 5)), cursor((255, 0, 0), (3, 5))]
open('steps.ani', 'wb').write(ani(frames, rates=[4, 10, 6, 20, 2], sequence=[0, 2, 1, 2, 0],
                                  default_rate=8))
PY
echo "fixtures written to $(pwd)"
