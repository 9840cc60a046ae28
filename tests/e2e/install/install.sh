#!/bin/bash
# The real cdmenu under Xvfb installs an archive: click Install, accept C:\ in the
# directory dialog, let the extraction run, answer the success box, and compare
# what landed in C: with what `unrar x` makes of the same archive.
set -euo pipefail
. "$(dirname "$0")/../lib.sh"

disc="$e2e_work/disc" c="$e2e_work/c"
make_prefix "c:$c" "d:$disc:cdrom"
cp "$CDMENU_BIN/cdmenu" "$disc/cdmenu"
cp "$CDMENU_SOURCE_DIR/tests/data/rar/game.rar" "$disc/GAME.RAR"
cat > "$disc/Install.Ini" <<'INI'
[Install]
Left=200
Top=30
Width=100
Height=40
[Quit]
Left=200
Top=100
Width=100
Height=40
[Config]
Rar=GAME.RAR
INI

start_cdmenu "$disc"
xdotool mousemove $((wx + 250)) $((wy + 50)) click 1

# The directory dialog opens on C:\; its OK button sits at 165,93 (75 x 23).
dlg=$(wait_window "Choose Directory")
read -r dx dy < <(window_origin "$dlg")
xdotool mousemove $((dx + 200)) $((dy + 104)) click 1

# The success box ends the run: the pointer over it gives it the keys.
box=$(wait_window Install 60)
read -r mx my < <(window_origin "$box")
xdotool mousemove $((mx + 20)) $((my + 20))
xdotool key Return
for _ in $(seq 50); do
  xdotool search --onlyvisible --name '^Install$' > /dev/null 2>&1 || break
  sleep 0.2
done
xdotool search --onlyvisible --name '^Install$' > /dev/null 2>&1 && fail "the success box is still up"
xdotool search --onlyvisible --name '^Processing$' > /dev/null 2>&1 && fail "the progress dialog outlived the run"

mkdir -p "$e2e_work/reference"
unrar x -idq -y "$disc/GAME.RAR" "$e2e_work/reference/" > /dev/null
diff -r "$e2e_work/reference" "$c" || fail "the installed tree differs from unrar x"

# The menu is still there and quits as usual.
kill -0 $pid || fail "cdmenu ended after the install"
xdotool mousemove $((wx + 250)) $((wy + 120)) click 1
wait_exit $pid 10
echo "e2e install: archive unpacked into C:\\ as unrar x unpacks it"
