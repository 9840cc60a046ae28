#!/usr/bin/env bash
# Usage: tests/data/jpeg/make-fixtures.sh
#
# Makes the JPEG fixtures of the picture control's tests from small synthetic
# pictures (ImageMagick draws them, cjpeg encodes them). The outputs are
# committed; run this again only to change them.
set -euo pipefail
. "$(dirname "$0")/../../../scripts/lib/command-line.sh"
operands 0 0 "$@"
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Source pictures: a colourful pattern with hard edges and gradients, odd sizes.
convert -size 37x23 -seed 7 plasma:red-blue -fill yellow -draw "circle 18,11 24,11" \
  -depth 8 "$tmp/colour.ppm"
convert "$tmp/colour.ppm" -colorspace Gray -depth 8 "$tmp/grey.pgm"
convert -size 1x1 xc:'#3a7fc1' -depth 8 "$tmp/one.ppm"
convert -size 7x3 -seed 3 plasma:green-purple -depth 8 "$tmp/seven.ppm"
convert -size 8x479 gradient:navy-orange -depth 8 "$tmp/tall.ppm"
convert -size 640x400 -seed 11 plasma:teal-gold -depth 8 "$tmp/wide.ppm"
convert -size 509x462 gradient:skyblue-darkgreen -depth 8 "$tmp/design.ppm"

cjpeg -quality 85 -outfile rgb.jpg "$tmp/colour.ppm"
cjpeg -quality 85 -outfile grey.jpg "$tmp/grey.pgm"
cjpeg -quality 85 -progressive -outfile progressive.jpg "$tmp/colour.ppm"
cjpeg -quality 85 -arithmetic -outfile arithmetic.jpg "$tmp/colour.ppm"
cjpeg -quality 85 -restart 1B -outfile restart.jpg "$tmp/colour.ppm"
cjpeg -quality 85 -sample 1x1 -outfile s444.jpg "$tmp/colour.ppm"
cjpeg -quality 85 -sample 2x1 -outfile s422.jpg "$tmp/colour.ppm"
cjpeg -quality 90 -outfile one.jpg "$tmp/one.ppm"
cjpeg -quality 90 -outfile seven.jpg "$tmp/seven.ppm"
cjpeg -quality 75 -outfile tall.jpg "$tmp/tall.ppm"
cjpeg -quality 75 -outfile wide.jpg "$tmp/wide.ppm"
cjpeg -quality 50 -outfile design.jpg "$tmp/design.ppm"
convert "$tmp/colour.ppm" -colorspace CMYK -quality 85 cmyk.jpg

python3 - <<'PY'
import struct

def jfif_density(src, dst, unit, x, y):
    data = bytearray(open(src, 'rb').read())
    assert data[6:11] == b'JFIF\0'
    data[13] = unit
    data[14:18] = struct.pack('>HH', x, y)
    open(dst, 'wb').write(data)

jfif_density('rgb.jpg', 'density0.jpg', 0, 1, 1)
jfif_density('rgb.jpg', 'density1.jpg', 1, 300, 150)
jfif_density('rgb.jpg', 'density2.jpg', 2, 28, 28)
# Different X and Y densities: each resolution field comes from its own.
jfif_density('rgb.jpg', 'density2xy.jpg', 2, 28, 59)

rgb = open('rgb.jpg', 'rb').read()
# Comments right after SOI: one of 60000 bytes, and length fields of 0 and 1
# (which count less than their own two bytes and so skip nothing more).
def com(payload):
    return b'\xff\xfe' + struct.pack('>H', len(payload) + 2) + payload
open('comments.jpg', 'wb').write(rgb[:2] + com(bytes(range(256)) * 234 + b'x' * 96) + com(b'hello') + rgb[2:])
open('comment-len0.jpg', 'wb').write(rgb[:2] + b'\xff\xfe\x00\x00' + rgb[2:])
open('comment-len1.jpg', 'wb').write(rgb[:2] + b'\xff\xfe\x00\x01' + rgb[2:])
# A comment whose length runs past the end of the data.
open('comment-past-end.jpg', 'wb').write(rgb[:2] + b'\xff\xfe\xff\xff' + b'abc')

# Failures.
open('truncated.jpg', 'wb').write(rgb[:len(rgb) * 2 // 3])
open('not-jpeg.jpg', 'wb').write(b'\x89PNG\r\n\x1a\n' + b'\0' * 32)
open('no-image.jpg', 'wb').write(b'\xff\xd8\xff\xd9')

# A baseline header that claims 60000 x 60000 pixels over a tiny picture.
data = bytearray(rgb)
sof = data.find(b'\xff\xc0')
assert sof > 0
data[sof + 5:sof + 9] = struct.pack('>HH', 60000, 60000)
open('huge-header.jpg', 'wb').write(data)
PY
echo "fixtures written to $(pwd)"

# budget-stream.jpg is not made here: it is an input the fuzzer found (a 4119 x 65317
# picture whose BMP stream and two-pass buffers together exceeded the decode budget),
# kept byte for byte as a regression fixture.
