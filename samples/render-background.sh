#!/usr/bin/env bash
# Usage: samples/render-background.sh
#
# Renders the sample disc's background picture, samples/disc/background.jpg:
# 509 x 462 pixels, the size the menu window is designed for. A night scene with
# a moon, stars, two mountain ranges and the game's title, drawn with ImageMagick.
# The menu buttons lie over the upper left corner, so that part stays calm.
set -euo pipefail
. "$(dirname "$0")/../scripts/lib/command-line.sh"
operands 0 0 "$@"
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
W=509
H=462
FONT=/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf

# Sky: deep blue at the top to a dusky violet above the horizon.
convert -size ${W}x${H} gradient:'#050a1e'-'#4a2350' "$tmp/sky.png"

# Stars: sparse random points, a few of them larger and softly glowing.
convert -size ${W}x${H} xc:gray0 -seed 42 +noise Random -colorspace Gray \
  -threshold 99.6% "$tmp/stars.png"
convert -size ${W}x${H} xc:gray0 -seed 7 +noise Random -colorspace Gray \
  -threshold 99.93% -morphology Dilate Disk:1 -blur 0x1.2 "$tmp/bigstars.png"
convert "$tmp/stars.png" "$tmp/bigstars.png" -compose Lighten -composite \
  -fill black -draw "rectangle 0,300 $W,$H" "$tmp/starfield.png"

# Moon with a halo.
convert -size ${W}x${H} xc:none -fill '#fff6d8' -draw "circle 395,105 395,141" \
  \( +clone -background '#ffe9a8' -shadow 90x22+0+0 \) +swap \
  -background none -layers merge +repage -crop ${W}x${H}+0+0 +repage "$tmp/moon.png"

# Far range (misty violet) and near range (almost black), with a lit rim.
convert -size ${W}x${H} xc:none -fill '#3b2456' -draw "polygon \
  0,330 40,300 85,318 130,270 170,296 215,250 262,292 300,276 345,236 392,284 \
  430,262 470,290 509,268 509,462 0,462" -blur 0x0.6 "$tmp/far.png"
convert -size ${W}x${H} xc:none -fill '#0b0612' -stroke '#7a4b8c' -strokewidth 1.5 \
  -draw "polygon 0,388 55,352 98,372 150,326 196,360 240,342 290,380 336,338 \
  380,364 428,330 470,356 509,340 509,462 0,462" "$tmp/near.png"

# Title with a warm glow, right of the button column.
convert -size ${W}x${H} xc:none -font "$FONT" -pointsize 52 -fill '#f3c36b' \
  -stroke '#5a2d0c' -strokewidth 1 -gravity North -annotate +70+175 'DURMASK' \
  \( +clone -background '#ff9a2e' -shadow 80x6+0+0 \) +swap \
  -background none -layers merge +repage -crop ${W}x${H}+0+0 +repage "$tmp/title.png"
convert -size ${W}x${H} xc:none -font "$FONT" -pointsize 14 -fill '#d9c7e6' \
  -gravity North -annotate +70+238 'T H E   L O S T   P A S S' "$tmp/subtitle.png"

convert "$tmp/sky.png" \
  "$tmp/starfield.png" -compose Screen -composite \
  "$tmp/moon.png" -compose Over -composite \
  "$tmp/far.png" -composite \
  "$tmp/near.png" -composite \
  "$tmp/title.png" -composite \
  "$tmp/subtitle.png" -composite \
  -sampling-factor 2x2 -quality 88 -strip disc/background.jpg
echo "wrote $(pwd)/disc/background.jpg"
