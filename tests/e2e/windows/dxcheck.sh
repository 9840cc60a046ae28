#!/bin/bash
# dxcheck.exe under wine64 on the sample disc, with a Windows game built by the same
# compiler as its Data\Durmask.exe. The DirectX version is the one the Wine prefix's
# registry records, read by the real call: as wineboot wrote it (DirectX 9) the game
# starts at once, in D:\Data; one build short of DirectX 5 (4.05.00.0154) the
# question comes, Escape does not answer it and N ends without the game; with no
# version recorded Yes runs the disc's DXSETUP.EXE (the sample's installs nothing),
# the failure is told and the game starts all the same.
set -euo pipefail
. "$(dirname "$0")/../lib.sh"
. "$(dirname "$0")/winlib.sh"

disc=$e2e_work/disc
cp -r "$CDMENU_SOURCE_DIR/samples/disc" "$disc"
cp "$win_bin/dxcheck.exe" "$disc/"
cp "${CDMENU_WINDOWS_GAME:?}" "$disc/Data/Durmask.exe"
wine_disc "$disc"
key='HKLM\Software\Microsoft\DirectX'
recorded=$(sed -n '/^\[Software\\\\Microsoft\\\\DirectX\]/,/^$/s/^"Version"="\(.*\)"$/\1/p' "$WINEPREFIX/system.reg")
[ -n "$recorded" ] || fail "wineboot recorded no DirectX version"
on_exit "wine_reg add '$key' /v Version /d '$recorded' /f"
game="Durmask in D:\\Data"

start_x 800x600

# launch: dxcheck.exe started in D:\, as the disc's root folder.
launch() { wine_start "$e2e_work/dxcheck.log" 'D:\dxcheck.exe'; }
finish() {
  local rc=0
  wait_exit "$win_pid" 30
  wait "$win_pid" || rc=$?
  [ "$rc" -eq 0 ] || { cat "$e2e_work/dxcheck.log" >&2; fail "dxcheck.exe ended with $rc"; }
}
# The game's window shows; a click in it ends the game.
play() {
  local id x y
  id=$(wait_window "$game" 30) || fail "no game window; the windows: $(windows_shown | tr '\n' '|')"
  read -r x y < <(window_origin "$id")
  xdotool mousemove $((x + 100)) $((y + 100)) click 1
  wait_gone "$game"
}

launch
finish
play
echo "ok: DirectX $recorded in the registry: the game starts at once in D:\\Data"

wine_reg add "$key" /v Version /d 4.05.00.0154 /f
launch
answer Velkaro Escape
sleep 1
kill -0 "$win_pid" 2> /dev/null || fail "Escape answered the question"
answer Velkaro n
finish
sleep 1
xdotool search --onlyvisible --name '^Durmask' > /dev/null 2>&1 && fail "the game started after N"
echo "ok: DirectX 4.05.00.0154: the question, N ends without the game"

wine_reg delete "$key" /v Version /f
launch
answer Velkaro Return
answer 'Installationsfel!' Return
finish
play
echo "ok: no DirectX recorded: Yes, the disc's setup fails, the failure is told, the game starts"

# Qt's own texts in the desktop's language, from Qt's catalogues beside the program
# (its own translations folder, where the programs point Qt) and from the disc's
# private folder (linux\translations): in Swedish the question's Yes is "&Ja",
# which J presses (in English J presses nothing and the question stays).
for folder in translations linux/translations; do
  mkdir -p "$disc/$folder"
  cp /usr/share/qt6/translations/qt_sv.qm "$disc/$folder/"
  wine_reg add "$key" /v Version /d 4.05.00.0154 /f
  LANG=sv_SE.UTF-8 launch
  answer Velkaro j
  answer 'Installationsfel!' Return
  finish
  play
  rm -r "${disc:?}/${folder%%/*}"
  echo "ok: Qt's catalogues in D:\\${folder//\//\\}: the question's Yes is Ja"
done
