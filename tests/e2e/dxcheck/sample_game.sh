#!/bin/bash
# The sample disc's game started by the real dxcheck, as the README shows it
# (`dxcheck samples/disc`), under Xvfb: once with DirectX 5 recorded in the Wine
# prefix (no question), once without DirectX (Yes to the question; the sample's
# setup installs nothing, so the failed installation is reported and the game
# starts all the same). The game is played to its end with real keys.
set -euo pipefail
. "$(dirname "$0")/../lib.sh"

BIN=${CDMENU_BIN:?CDMENU_BIN must name the folder of the built programs}
disc=$CDMENU_SOURCE_DIR/samples/disc
title="Durmask: The Lost Pass"
# The way from the start to the pass through the sample's mountains.
way="Right Right Right Right Right Right Up Up Up Up Left Left Up Up Right Right Up Up Left Left Left Left Down Down Left Left Up Up Up"

press() {
  local id
  id=$(wait_window "$1")
  xdotool windowfocus --sync "$id"
  xdotool key "$2"
}

# Starts dxcheck on the sample disc with $1 as the recorded DirectX version ("" for
# none).
launch() {
  rm -rf "$e2e_work/prefix"
  make_prefix "c:$e2e_work/c" "d:$disc:cdrom"
  if [ -n "$1" ]; then
    printf '\n[Software\\\\Microsoft\\\\DirectX] 1700000000\n"Version"="%s"\n' "$1" >> "$WINEPREFIX/system.reg"
  fi
  "$BIN/dxcheck" "$disc" > "$e2e_work/dxcheck.log" 2>&1 &
  dxcheck_pid=$!
  on_exit "kill $dxcheck_pid 2>/dev/null"
}

# Plays the game to the pass and leaves it.
play() {
  local id
  id=$(wait_window "$title" 60)
  xdotool windowfocus --sync "$id"
  for key in $way; do xdotool key "$key"; done
  id=$(wait_window "$title - the pass is found" 10)
  xdotool windowfocus --sync "$id"
  xdotool key Escape
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "^Durmask" > /dev/null 2>&1 || return 0
    sleep 0.1
  done
  fail "the game's window stays after Escape"
}

start_x 800x600

launch "4.05.00.0155"
wait_exit "$dxcheck_pid" 30
play
echo "ok: with DirectX 5 the sample's game starts at once and is played to the pass"

launch ""
press "Velkaro" Return
press "Installationsfel!" Return
wait_exit "$dxcheck_pid" 30
play
echo "ok: without DirectX the sample's setup fails, the failure is told and the game starts"
