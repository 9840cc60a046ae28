#!/bin/bash
# Enter in the directory dialog presses the push button that has the focus, as in
# Windows dialogs: with the real keys, Tab, Tab, Enter (and keypad Enter) on Cancel
# cancels and nothing is installed; Enter in the tree presses OK and the archive
# is installed.
set -euo pipefail
. "$(dirname "$0")/../lib.sh"

disc="$e2e_work/disc" c="$e2e_work/c"
make_prefix "c:$c" "d:$disc:cdrom"
cp "$CDMENU_BIN/cdmenu" "$disc/cdmenu"
cp "$CDMENU_SOURCE_DIR/tests/data/rar/stored.rar" "$disc/GAME.RAR"
printf '[Install]\r\nLeft=200\r\nTop=30\r\nWidth=100\r\nHeight=40\r\n[Config]\r\nRar=GAME.RAR\r\n' > "$disc/Install.Ini"

start_cdmenu "$disc"

# Opens the directory dialog and puts the pointer on its label at the top, so the
# keys go to it; the path edit has the focus.
open_dialog() {
  open_directory_dialog 250 50
  xdotool mousemove $((dx + 30)) $((dy + 15))
  sleep 0.5
}

for keys in "Tab Tab Return" "Tab Tab KP_Enter"; do
  open_dialog
  xdotool key $keys
  wait_gone "Choose Directory"
  sleep 1
  xdotool search --onlyvisible --name '^Processing$' > /dev/null 2>&1 && fail "$keys on Cancel started the install"
  [ -z "$(ls -A "$c")" ] || fail "$keys on Cancel installed: $(ls "$c")"
done

# In the tree (the fourth stop of the tab order) Enter still presses OK.
open_dialog
xdotool key Tab Tab Tab Return
box=$(wait_window Install 60)
read -r mx my < <(window_origin "$box")
xdotool mousemove $((mx + 20)) $((my + 20))
xdotool key Return
wait_gone Install
[ -f "$c/README.TXT" ] || fail "Enter in the tree did not install"
echo "e2e focused button: Enter pressed Cancel when it had the focus, OK from the tree"
