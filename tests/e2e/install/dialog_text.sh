#!/bin/bash
# The directory dialog shows its prompt whole, inside the dialog, on a screenshot of
# the real program: once with the design fonts as this computer has them (Wine's
# MS Sans Serif from fonts-wine, which lies outside the font configuration: the
# program loads it itself, and draws the prompt pixel for pixel as where the font
# configuration itself offers the face), once with DejaVu Sans alone, as on a
# fresh Debian (where the prompt once ran past the dialog's edge: "...installatio"):
# from a disc folder that carries DejaVu Sans as its private font, on a computer
# whose font configuration offers none, so the prompt shows only if the program
# loads the disc's fonts.
set -euo pipefail
. "$(dirname "$0")/../lib.sh"

# Prints the prompt's ink as "width height left top" within its row of the dialog
# (the design's Label1 lies at 19, 10, 201 pixels wide, 13 high): the box around
# its dark pixels on the screenshot, whose row it keeps as $1.png.
prompt_ink() {
  local shot="$e2e_work/dialog.png"
  screenshot "$shot"
  convert "$shot" -crop "250x13+$dx+$((dy + 10))" +repage -colorspace gray -threshold 50% "$e2e_work/$1.png"
  convert "$e2e_work/$1.png" -format '%@\n' info: | tr 'x+' '  '
}

# Opens the directory dialog of the menu in $1 and checks its prompt; $2 names the
# run, $3 the picture of the prompt's row.
check_prompt() {
  start_cdmenu "$1"
  open_directory_dialog 250 50
  sleep 0.5
  local width height left top
  read -r width height left top < <(prompt_ink "$3")
  echo "$2: the prompt's ink is $width pixels wide from x=$left (height $height)"
  # It begins at the label's left edge and ends before the label's right edge, short
  # of the dialog's.
  [ "$left" -ge 19 ] && [ "$left" -le 21 ] || fail "$2: the prompt starts at x=$left, not at the label's left edge 19"
  [ $((left + width)) -le $((19 + 201)) ] ||
    fail "$2: the prompt runs to x=$((left + width)), past its label's right edge (220) toward the dialog's (250)"
  # Its last letters are there: the text ends in a full stop, so the ink of its two
  # rightmost columns lies on the baseline alone (a cut "installatio" ends in an o).
  local stop
  stop=$(convert "$e2e_work/dialog.png" -crop "2x13+$((dx + left + width - 2))+$((dy + 10))" +repage \
    -colorspace gray -threshold 50% -format '%@' info:)
  [ "${stop##*+}" -ge $((top + height - 3)) ] ||
    fail "$2: the prompt's last ink ($stop in its row) is no full stop: its end is cut"
  kill "$pid"
  wait_exit "$pid" 10
  kill "$e2e_xvfb_pid"
  e2e_xvfb_pid=
}

# use_font_configuration NAME [FONT...]: a font configuration that lists the fonts
# given alone.
use_font_configuration() {
  local folder=$e2e_work/fontconfig-$1
  shift
  mkdir -p "$folder/fonts"
  [ $# -eq 0 ] || cp "$@" "$folder/fonts/"
  cat > "$folder/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>$folder/fonts</dir>
  <cachedir>$folder/cache</cachedir>
</fontconfig>
CONF
  export FONTCONFIG_FILE=$folder/fonts.conf
}

disc="$e2e_work/disc"
make_prefix "c:$e2e_work/c" "d:$disc:cdrom"
make_install_disc "$disc"
dejavu=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
use_font_configuration listed /usr/share/wine/fonts/ms_sans_serif.ttf "$dejavu"
check_prompt "$disc" "MS Sans Serif in the font configuration" listed
use_font_configuration fresh "$dejavu"
check_prompt "$disc" "design fonts" design
differ=$(compare -metric AE "$e2e_work/listed.png" "$e2e_work/design.png" null: 2>&1 || true)
[ "${differ%% *}" = 0 ] || fail "the prompt is not drawn in the computer's MS Sans Serif: the program did not load it"

# The same disc with a private folder (Qt's own plugins linked in) whose font is
# DejaVu Sans, on a font configuration that lists an empty folder.
mkdir -p "$disc/linux/fonts"
ln -s /usr/lib/x86_64-linux-gnu/qt6/plugins "$disc/linux/plugins"
cp "$dejavu" "$disc/linux/fonts/dejavusans.ttf"
use_font_configuration none
check_prompt "$disc" "DejaVu Sans alone" dejavu
# Another face drew each: the computer's MS Sans Serif first, then the disc's DejaVu Sans.
differ=$(compare -metric AE "$e2e_work/design.png" "$e2e_work/dejavu.png" null: 2>&1 || true)
[ "${differ%% *}" != 0 ] || fail "the prompt looks the same in both runs: the disc's font was not drawn"
echo "e2e dialog text: the prompt shows whole inside the dialog in both faces"
