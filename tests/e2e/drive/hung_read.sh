#!/bin/bash
# The install from a disc whose read hangs (a dying disc): Cancel hides the
# progress dialog at once, and Quit then ends the program, the stuck read left
# to itself; nothing says the game is installed.
set -euo pipefail
here=$(dirname "$0")
. "$here/../lib.sh"
. "$here/drivelib.sh"

make_movie_disc "$src" 4
mount_disc_drive "$src" "$d" --stall read:/GAME.RAR:2000000-2000001
make_prefix "c:$c" "d:$d:cdrom"
start_cdmenu_on "$d"

install_until_progress
for _ in $(seq 100); do grep -q "read /GAME.RAR .* stalls" "$drive_log" && break; sleep 0.1; done
grep -q "read /GAME.RAR .* stalls" "$drive_log" || fail "the read did not hang"
sleep 0.5
xdotool mousemove $((px + 125)) $((py + 104))
start=$(now_ms)
xdotool click 1  # Cancel
hidden=$(ms_until_gone Processing "$start")
echo "Cancel hid the dialog after $hidden ms with the read hanging"
[ "$hidden" -le 300 ] || fail "Cancel took $hidden ms"
start=$(now_ms)
quit_menu 10
echo "Quit ended the program after $(($(now_ms) - start)) ms"
grep -q "= EINTR" "$drive_log" || fail "the hanging read was not given up"
is_visible Install && fail "a box said the game is installed"
echo "e2e hung read: Cancel hides the dialog in $hidden ms; Quit ends the program"
