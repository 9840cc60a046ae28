#!/bin/bash
# Under a window manager (openbox), Alt+F4 on the menu window while an install runs
# acts as Quit does then: the run and its closing message finish with the menu in
# view, then the program ends.
set -euo pipefail
here=$(dirname "$0")
. "$here/../lib.sh"
. "$here/openbox.sh"

disc="$e2e_work/disc" c="$e2e_work/c"
make_prefix "c:$c" "d:$disc:cdrom"
cp "$CDMENU_BIN/cdmenu" "$disc/cdmenu"
# One large member, so that the run lasts a while.
mkdir -p "$e2e_work/tree"
head -c $((96 * 1024 * 1024)) /dev/zero > "$e2e_work/tree/BIG.DAT"
(cd "$e2e_work/tree" && rar a -m1 -idq "$disc/GAME.RAR" BIG.DAT)
cat > "$disc/Install.Ini" <<'INI'
[Install]
Left=200
Top=30
Width=100
Height=40
[Config]
Rar=GAME.RAR
INI

start_cdmenu_under_openbox "$disc"
open_directory_dialog 250 50
xdotool mousemove $((dx + 120)) $((dy + 70)) click 1
xdotool key Return  # OK on C:\

# As soon as the progress dialog shows, hold the program while the window manager
# takes the click on the menu and Alt+F4, so that the request lands during the run.
for _ in $(seq 600); do is_visible Processing && break; sleep 0.02; done
kill -STOP $pid
is_visible Processing || fail "no progress dialog"
xdotool mousemove $((wx + 400)) $((wy + 400)) click 1
xdotool key alt+F4
sleep 0.5
kill -CONT $pid

ok=$(wait_window Install 120)
is_visible MainForm || fail "the menu went before the closing message"
read -r bx by < <(window_origin "$ok")
xdotool mousemove $((bx + 10)) $((by + 10))
xdotool key Return
wait_exit $pid 20
[ "$(stat -c %s "$c/BIG.DAT")" = $((96 * 1024 * 1024)) ] || fail "the run did not finish"
echo "e2e close during install: the run finished in view, then the program ended"
