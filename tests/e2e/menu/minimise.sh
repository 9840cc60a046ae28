#!/bin/bash
# Under a window manager that offers a minimise box on the install dialogs and the
# message boxes all the same (openbox does), minimising one never leaves the player
# without a window: it comes back at once with the menu, and takes the keys again.
set -euo pipefail
here=$(dirname "$0")
. "$here/../lib.sh"
. "$here/openbox.sh"

disc="$e2e_work/disc" c="$e2e_work/c"
make_prefix "c:$c" "d:$disc:cdrom"
make_install_disc "$disc"

# minimise_and_see_it_back <window> <its name>: iconifies the window as the window
# manager's minimise box does, then waits until it and the menu show again.
minimise_and_see_it_back() {
  xdotool windowminimize "$1"
  local deadline=$((SECONDS + 10))
  until is_visible "$2" && is_visible MainForm; do
    [ $SECONDS -ge $deadline ] &&
      fail "after minimising the $2 window: it shows: $(is_visible "$2" && echo yes || echo no)," \
        "the menu shows: $(is_visible MainForm && echo yes || echo no)"
    sleep 0.2
  done
  # Keys typed now go to the window that came back.
  sleep 0.5
  echo "  $2: back at once, with the menu"
}

start_cdmenu_under_openbox "$disc"
open_directory_dialog 250 50
minimise_and_see_it_back "$dlg" "Choose Directory"
xdotool key ctrl+a
xdotool type 'C:\NEWDIR'
xdotool key Return
box=$(wait_window Directory)
minimise_and_see_it_back "$box" Directory
is_visible "Choose Directory" || fail "the directory dialog went with the box"
xdotool key Return  # Yes, the default button
ok=$(wait_window Install 60)
minimise_and_see_it_back "$ok" Install
xdotool key Return
wait_gone Install "Enter did not close the box that ends the run"
[ -d "$c/NEWDIR/DATA" ] || fail "nothing was installed into C:\\NEWDIR"

xdotool mousemove $((wx + 250)) $((wy + 120)) click 1
wait_exit $pid 10
echo "e2e minimise: the dialog and the boxes come back at once with the menu"
