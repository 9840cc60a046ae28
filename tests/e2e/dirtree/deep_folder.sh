#!/bin/bash
# The real cdmenu under Xvfb: in the directory dialog a folder twelve levels below
# C:\ is reached with the real keys and chosen with the real pointer, read off
# the screen, and the archive is unpacked into it.
set -euo pipefail
. "$(dirname "$0")/../lib.sh"

disc="$e2e_work/disc" c="$e2e_work/c"
deep="$c/DEEP"
for level in $(seq 11); do deep="$deep/LEVEL$level"; done
mkdir -p "$deep"
make_prefix "c:$c" "d:$disc:cdrom"
make_install_disc "$disc"

start_cdmenu "$disc"
open_directory_dialog 250 50
# The tree sits at 16,94 in the dialog, 140 x 159.
tx=$((dx + 16)) ty=$((dy + 94))
shot="$e2e_work/tree.png"

# Prints "top height" of the selected row: the band of the selection colour
# (Fusion's highlight) inside the tree.
selected_row() {
  screenshot "$shot"
  convert "$shot" -crop "140x159+$tx+$ty" +repage -fuzz 3% -fill white +opaque 'rgb(48,140,198)' \
    -format '%@' info: | awk -F'[x+]' '$1 > 0 {print $4, $2}'
}

# Waits until the selected row's top is $1 (or any row when $1 is empty) and prints "top height".
wait_selected_row() {
  local row
  for _ in $(seq 50); do
    row=$(selected_row)
    if [ -n "$row" ] && { [ -z "$1" ] || [ "${row%% *}" = "$1" ]; }; then
      echo "$row"
      return 0
    fi
    sleep 0.1
  done
  fail "no selected row${1:+ at $1} in the tree (got \"$row\")"
}

# Waits until the tree looks the same three times in a row, 0.4 s apart: the keys
# and clicks sent so far have been handled (also a delayed scroll after a click).
wait_tree_still() {
  local last= same=0 now
  sleep 0.5
  for _ in $(seq 75); do
    screenshot "$shot"
    now=$(convert "$shot" -crop "140x159+$tx+$ty" +repage rgb:- | md5sum)
    if [ "$now" = "$last" ]; then
      same=$((same + 1))
      [ $same -ge 2 ] && return 0
    else
      same=0
    fi
    last=$now
    sleep 0.4
  done
  fail "the tree never came to rest"
}

# The drive C: is selected at the top; it shows in the highlight once Alt+D has
# given the tree the focus, and a click on its icon keeps it there.
xdotool key alt+d
read -r top height < <(wait_selected_row "")
xdotool mousemove $((tx + 2 + 19 + 8)) $((ty + top + height / 2)) click 1

# Down to LEVEL10, eleven levels below C:\, and open it.
for _ in $(seq 11); do xdotool key Right Down; done
xdotool key Right
wait_tree_still
read -r top height < <(wait_selected_row "")

# LEVEL11 is the row below; its folder icon (Fusion's folder blue) shows where its
# name starts, and the pointer clicks on it.
icon=$(convert "$shot" -crop "140x$height+$tx+$((ty + top + height))" +repage -fuzz 8% -fill white \
  +opaque 'rgb(0,100,200)' -format '%@' info: | awk -F'[x+]' '$1 > 0 {print $3 + $1 / 2}')
[ -n "$icon" ] || fail "the row below the selection shows no folder icon"
xdotool mousemove $((tx + icon)) $((ty + top + height + height / 2)) click 1
# The view brings the clicked row wholly into view after the double-click time.
wait_tree_still
read -r clicked _ < <(wait_selected_row "")

# The keys work at this depth too: up to LEVEL10 and back.
xdotool key Up
wait_selected_row $((clicked - height)) > /dev/null
xdotool key Down
wait_selected_row "$clicked" > /dev/null

# Enter in the tree presses OK: the archive is unpacked into LEVEL11.
xdotool key Return
answer_install_box
mkdir -p "$e2e_work/reference"
unrar x -idq -y "$disc/GAME.RAR" "$e2e_work/reference/" > /dev/null
diff -r "$e2e_work/reference" "$deep" || fail "LEVEL11 does not hold the unpacked archive"

xdotool mousemove $((wx + 250)) $((wy + 120)) click 1
wait_exit $pid 10
echo "e2e dirtree: a folder twelve levels deep reached by keys and pointer, archive unpacked there"
