#!/bin/bash
# dxcheck end to end: the real program under Xvfb, its message boxes answered with
# real keys, a temporary Wine prefix, a fake wine and systemctl first on PATH and a
# fake game on the disc that record what ran.
set -euo pipefail

BIN=${CDMENU_BIN:?CDMENU_BIN must name the folder of the built programs}
work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [ -d "$work/run/records" ] && ls "$work/run/records" >&2
  [ -f "$work/run/dxcheck.log" ] && cat "$work/run/dxcheck.log" >&2
  exit 1
}

start_x() {
  exec 5> "$work/display"
  Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || fail "Xvfb did not start"
  export DISPLAY=":$(head -1 "$work/display")"
}

# The window of a message box by its caption; fails after 30 seconds.
wait_window() {
  local id pattern
  pattern=$(printf '%s' "$1" | sed 's/[][\\.*^$?+(){}|]/\\&/g')  # the caption taken literally
  id=$(timeout 30 xdotool search --sync --onlyvisible --name "^$pattern\$" | head -1) || fail "no window \"$1\""
  echo "$id"
}

# Focuses the box with that caption and presses a key in it.
press() {
  local id
  id=$(wait_window "$1")
  xdotool windowfocus --sync "$id"
  xdotool key "$2"
}

# A fresh disc, prefix and record folder for one run; $1 is the DirectX version
# recorded in the registry ("" for none), $2 the fake setup's exit code.
prepare() {
  rm -rf "$work/run"
  mkdir -p "$work/run/c" "$work/run/disc/Data" "$work/run/prefix/dosdevices" "$work/run/bin" "$work/run/records"
  ln -s "$work/run/c" "$work/run/prefix/dosdevices/c:"
  ln -s "$work/run/disc" "$work/run/prefix/dosdevices/d:"
  {
    printf 'WINE REGISTRY Version 2\n\n[Software\\\\Wine\\\\Drives] 1700000000\n"d:"="cdrom"\n\n'
    if [ -n "$1" ]; then
      printf '[Software\\\\Microsoft\\\\DirectX] 1700000000\n"Version"="%s"\n' "$1"
    fi
  } > "$work/run/prefix/system.reg"
  local rec="$work/run/records"
  printf '#!/bin/sh\nprintf "%%s\\n" "$@" > "%s/wine"\npwd >> "%s/wine"\nexit %d\n' "$rec" "$rec" "$2" \
    > "$work/run/bin/wine"
  printf '#!/bin/sh\necho "$@" >> "%s/systemctl"\n' "$rec" > "$work/run/bin/systemctl"
  printf '#!/bin/sh\npwd > "%s/game.tmp" && mv "%s/game.tmp" "%s/game"\n' "$rec" "$rec" "$rec" \
    > "$work/run/disc/Data/Durmask.exe"
  printf 'MZ' > "$work/run/disc/Data/DXSETUP.EXE"
  chmod +x "$work/run/bin/wine" "$work/run/bin/systemctl" "$work/run/disc/Data/Durmask.exe"
}

# Starts dxcheck from the disc's root folder (D:\).
launch() {
  (cd "$work/run/disc" && WINEPREFIX="$work/run/prefix" PATH="$work/run/bin:$PATH" QT_QPA_PLATFORM=xcb \
     exec "$BIN/dxcheck") > "$work/run/dxcheck.log" 2>&1 &
  dxcheck_pid=$!
}

finish() {
  local rc=0
  timeout 30 tail --pid="$dxcheck_pid" -f /dev/null || fail "dxcheck did not end"
  wait "$dxcheck_pid" || rc=$?
  [ "$rc" -eq 0 ] || { cat "$work/run/dxcheck.log" >&2; fail "dxcheck ended with $rc"; }
}

wait_file() {
  for _ in $(seq 300); do
    [ -e "$1" ] && return 0
    sleep 0.1
  done
  fail "$2"
}

# The launcher is linked against the DirectX setup library, which lies next to it.
dynamic=$(readelf -d "$BIN/dxcheck")
grep -q 'NEEDED.*\[libdsetup\.so\]' <<< "$dynamic" || fail "dxcheck does not need libdsetup.so"
[ -e "$BIN/libdsetup.so" ] || fail "libdsetup.so is not next to dxcheck"

start_x

# 1. DirectX missing; Enter says Yes; the setup fails, Enter closes the message
#    and the game starts from D:\Data.
prepare "" 1
launch
# The boxes carry the launcher's own icon (a 48-pixel picture among its sizes).
icon=$(xprop -id "$(wait_window "Velkaro")" _NET_WM_ICON)
grep -q 'Icon (48 x 48)' <<< "$icon" || fail "the box has no icon"
press "Velkaro" Return
press "Installationsfel!" Return
finish
wait_file "$work/run/records/game" "the game did not start after a failed installation"
[ "$(cat "$work/run/records/game")" = "$work/run/disc/Data" ] || fail "game ran in $(cat "$work/run/records/game")"
[ "$(cat "$work/run/records/wine")" = "$(printf '%s\n%s' "$work/run/disc/Data/DXSETUP.EXE" "$work/run/disc/Data")" ] \
  || fail "wine ran: $(cat "$work/run/records/wine")"
echo "ok: failed installation starts the game"

# 2. An older DirectX; Enter says Yes; the setup succeeds and Escape says No to the
#    restart: neither a restart nor the game.
prepare "4.04.00.0068" 0
launch
press "Velkaro" Return
press "Starta om?" Escape
finish
[ -e "$work/run/records/wine" ] || fail "the setup did not run"
sleep 1
[ ! -e "$work/run/records/game" ] || fail "the game started after an installation"
[ ! -e "$work/run/records/systemctl" ] || fail "a restart was asked for"
echo "ok: installation, no restart"

# 3. Escape says No to the question: nothing is installed or started.
prepare "4.05.00.0154" 0
launch
press "Velkaro" Escape
finish
sleep 1
[ ! -e "$work/run/records/wine" ] || fail "the setup ran after No"
[ ! -e "$work/run/records/game" ] || fail "the game started after No"
echo "ok: No to the question"

# 4. DirectX 5 installed: no box at all, the game starts.
prepare "4.05.00.0155" 0
launch
finish
wait_file "$work/run/records/game" "the game did not start"
echo "ok: recent DirectX starts the game"
