#!/bin/bash
# Without a Wine prefix the real cdmenu installs into a C: of its own under the
# XDG data folder: the home folder's own top level, which holds files of the same
# names as the archive's, stays exactly as it was.
set -euo pipefail
. "$(dirname "$0")/../lib.sh"

home="$e2e_work/home" disc="$e2e_work/disc"
mkdir -p "$home/.local/share" "$home/.cache" "$home/.config" "$home/DATA" "$disc"
printf 'my own notes\n' > "$home/README.TXT"
printf 'my own data\n' > "$home/DATA/LEVELS.DAT"
# The top level's names, and the user's files with their sizes and times.
snapshot() {
  (cd "$home" && ls -A && find README.TXT DATA -printf '%p %s %T@\n' | sort)
}
before=$(snapshot)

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

export HOME="$home"
unset WINEPREFIX XDG_DATA_HOME
start_cdmenu "$disc"
xdotool mousemove $((wx + 250)) $((wy + 50)) click 1

# The directory dialog proposes C:\; OK (165,93; 75 x 23) installs there.
dlg=$(wait_window "Choose Directory")
read -r dx dy < <(window_origin "$dlg")
xdotool mousemove $((dx + 200)) $((dy + 104)) click 1
box=$(wait_window Install 60)
read -r mx my < <(window_origin "$box")
xdotool mousemove $((mx + 20)) $((my + 20))
xdotool key Return

drive_c="$home/.local/share/cdmenu/drive_c"
mkdir -p "$e2e_work/reference"
unrar x -idq -y "$disc/GAME.RAR" "$e2e_work/reference/" > /dev/null
diff -r "$e2e_work/reference" "$drive_c" || fail "C: ($drive_c) does not hold the game"

after=$(snapshot)
[ "$before" = "$after" ] || fail "the home folder changed: $(diff <(echo "$before") <(echo "$after"))"

xdotool mousemove $((wx + 250)) $((wy + 120)) click 1
wait_exit $pid 10
echo "e2e install without a prefix: the game went to $drive_c, the home folder is untouched"
