#!/bin/bash
# The design on a screen that scales, as a desktop sets one up: Xft.dpi in the X
# resources (120, 144, 192: 1.25, 1.5 and 2), QT_SCALE_FACTOR=2, or Xft.dpi 192 with
# GTK's GDK_SCALE=2 beside it. On a screenshot of the real program, in each: the
# menu window and the directory dialog have the design's sizes times the scale,
# and texts in the default face (MS Sans Serif: a menu caption, the bar's bold game
# name, the dialog's prompt) are as wide as at 1x times the scale, within 15%, with
# no gap inside a word wider than two pixels times the scale (letters drawn at 1x
# size over scaled advances leave gaps of three to five).
#
# With CDMENU_SHOTS set to a folder, the screenshots of the menu and the dialog are
# kept there, one pair for each configuration.
set -euo pipefail
. "$(dirname "$0")/../lib.sh"

disc="$e2e_work/disc"
make_prefix "c:$e2e_work/c" "d:$disc:cdrom"
make_install_disc "$disc"
cat >> "$disc/Install.Ini" <<'INI'
[GameName]
Caption=Durmask: The Lost Pass
INI

# ink_columns SHOT WxH+X+Y: one character for each column of the region, 1 where it
# holds a dark pixel.
ink_columns() {
  convert "$1" -crop "$2" +repage -colorspace gray -threshold 50% -negate -filter box -resize 'x1!' \
    -threshold 0 -compress none pbm:- | tail -n +3 | tr -d ' \n' | tr 01 10
}

# measure NAME SHOT WxH+X+Y SPACES: prints "NAME WIDTH GAP": the width from the
# first to the last dark column, and the widest gap between letters (the SPACES
# widest gaps are the spaces between words).
measure() {
  local columns
  columns=$(ink_columns "$2" "$3")
  awk -v name="$1" -v spaces="$4" -v c="$columns" 'BEGIN {
    first = index(c, "1"); last = 0
    for (i = length(c); i > 0; i--) if (substr(c, i, 1) == "1") { last = i; break }
    if (!first) { print name, 0, 0; exit }
    n = 0; run = 0
    for (i = first; i <= last; i++) {
      if (substr(c, i, 1) == "0") run++
      else if (run) { gaps[++n] = run; run = 0 }
    }
    # The widest gap once the spaces between words are taken out.
    for (s = 0; s <= spaces; s++) {
      widest = 0; at = 0
      for (i = 1; i <= n; i++) if (gaps[i] > widest) { widest = gaps[i]; at = i }
      if (s < spaces && at) gaps[at] = 0
    }
    print name, last - first + 1, widest
  }'
}

# run_config LABEL SCALE XFT_DPI [VAR=VALUE...]: the menu and the dialog on a fresh
# 4K screen; appends "LABEL SCALE NAME WIDTH GAP" lines to $results.
run_config() {
  local label=$1 scale=$2 dpi=$3
  shift 3
  start_x 3840x2160 "$(printf 'Xft.dpi:\t%s' "$dpi")"
  start_cdmenu "$disc" "$@"
  local w h
  read -r w h < <(xdotool getwindowgeometry --shell "$win" | awk -F= '/^WIDTH=/{w=$2} /^HEIGHT=/{h=$2} END{print w, h}')
  check_size "$label: the menu" "$w" "$h" 509 479 "$scale"
  # The pointer away from the buttons, so that none is hovered.
  xdotool mousemove $((wx + 5)) $((wy + 5))
  sleep 0.5
  local shot="$e2e_work/menu-$label.png"
  screenshot "$shot"
  # The Install caption inside the button (200, 30; 100 x 40), the game name in the
  # left half of the bar (from 465 to 478).
  px() { awk -v v="$1" -v s="$scale" 'BEGIN { printf "%d", v * s + 0.5 }'; }
  {
    echo "$label $scale $(measure caption "$shot" "$(px 96)x$(px 36)+$((wx + $(px 202)))+$((wy + $(px 32)))" 0)"
    echo "$label $scale $(measure gamename "$shot" "$(px 250)x$(px 13)+$((wx + $(px 1)))+$((wy + $(px 465)))" 3)"
  } >> "$results"

  open_directory_dialog "$(px 250)" "$(px 50)"
  read -r w h < <(xdotool getwindowgeometry --shell "$dlg" | awk -F= '/^WIDTH=/{w=$2} /^HEIGHT=/{h=$2} END{print w, h}')
  check_size "$label: the directory dialog" "$w" "$h" 250 266 "$scale"
  sleep 0.5
  local dshot="$e2e_work/dialog-$label.png"
  screenshot "$dshot"
  # The prompt's row (Label1: 19, 10; 13 high), across the dialog.
  echo "$label $scale $(measure prompt "$dshot" "$(px 250)x$(px 13)+$dx+$((dy + $(px 10)))" 5)" >> "$results"
  if [ -n "${CDMENU_SHOTS:-}" ]; then
    mkdir -p "$CDMENU_SHOTS"
    convert "$shot" -crop "$(px 509)x$(px 479)+$wx+$wy" +repage "$CDMENU_SHOTS/menu-$label.png"
    convert "$dshot" -crop "$(px 250)x$(px 266)+$dx+$dy" +repage "$CDMENU_SHOTS/dialog-$label.png"
  fi
  kill "$pid"
  wait_exit "$pid" 10
  kill "$e2e_xvfb_pid"
  e2e_xvfb_pid=
}

# check_size WHAT WIDTH HEIGHT DESIGN_WIDTH DESIGN_HEIGHT SCALE: the design's size
# times the scale, to the pixel.
check_size() {
  awk -v w="$2" -v h="$3" -v dw="$4" -v dh="$5" -v s="$6" \
    'BEGIN { exit !(w - dw * s <= 1 && dw * s - w <= 1 && h - dh * s <= 1 && dh * s - h <= 1) }' ||
    fail "$1 is $2 x $3, not $4 x $5 times $6"
}

results="$e2e_work/results"
: > "$results"
run_config 1x 1 96
run_config 1.25x 1.25 120
run_config 1.5x 1.5 144
run_config 2x 2 192
run_config 2x-qt-scale-factor 2 96 QT_SCALE_FACTOR=2
run_config 2x-gdk-scale 2 192 GDK_SCALE=2 GDK_DPI_SCALE=0.5

echo "configuration scale text ink-width widest-gap"
cat "$results"
# Each text against its width at 1x.
awk '
  $1 == "1x" { base[$3] = $4 }
  { rows[NR] = $0 }
  END {
    bad = 0
    for (i = 1; i <= NR; i++) {
      split(rows[i], f, " ")
      label = f[1]; s = f[2]; name = f[3]; width = f[4]; gap = f[5]
      if (!base[name]) { print "FAIL: " name " shows no ink at 1x"; bad = 1; continue }
      ratio = width / (s * base[name])
      if (ratio < 0.85 || ratio > 1.15) { printf "FAIL: %s at %s: %d pixels wide, %.2f times %s x its 1x width\n", name, label, width, ratio, s; bad = 1 }
      if (gap > 2 * s) { printf "FAIL: %s at %s: a gap of %d pixels inside a word\n", name, label, gap; bad = 1 }
    }
    exit bad
  }' "$results" >&2 || fail "the default face does not scale with the screen"
echo "e2e hidpi: the default face's texts scale with the screen at 1.25, 1.5 and 2"
