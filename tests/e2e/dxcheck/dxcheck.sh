#!/bin/bash
# dxcheck end to end: the real program under Xvfb, its message boxes answered with
# real keys, a temporary Wine prefix, a fake wine and fakes of the host's restart tools first on PATH and a
# fake game on the disc that record what ran.
set -euo pipefail
. "$(dirname "$0")/../lib.sh"

BIN=${CDMENU_BIN:?CDMENU_BIN must name the folder of the built programs}
run="$e2e_work/run"
rec="$run/records"
dxcheck_pid=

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
  rm -rf "$run" "$e2e_work/prefix"
  mkdir -p "$run/disc/Data" "$run/bin" "$rec"
  make_prefix "c:$run/c" "d:$run/disc:cdrom"
  if [ -n "$1" ]; then
    printf '\n[Software\\\\Microsoft\\\\DirectX] 1700000000\n"Version"="%s"\n' "$1" >> "$WINEPREFIX/system.reg"
  fi
  printf '#!/bin/sh\nprintf "%%s\\n" "$@" > "%s/wine"\npwd >> "%s/wine"\necho "$* WINEPREFIX=$WINEPREFIX" >> "%s/calls"\nexit %d\n' \
    "$rec" "$rec" "$rec" "$2" > "$run/bin/wine"
  # The host's own restart, shutdown and log-off tools: any call is a fault.
  for tool in systemctl shutdown reboot poweroff loginctl; do
    printf '#!/bin/sh\necho "$@" >> "%s/%s"\n' "$rec" "$tool" > "$run/bin/$tool"
    chmod +x "$run/bin/$tool"
  done
  printf '#!/bin/sh\npwd > "%s/game.tmp" && mv "%s/game.tmp" "%s/game"\n' "$rec" "$rec" "$rec" \
    > "$run/disc/Data/Durmask.exe"
  printf 'MZ' > "$run/disc/Data/DXSETUP.EXE"
  chmod +x "$run/bin/wine" "$run/disc/Data/Durmask.exe"
}

# Starts dxcheck from the disc's root folder (D:\).
launch() {
  (cd "$run/disc" && PATH="$run/bin:$PATH" exec "$BIN/dxcheck") > "$run/dxcheck.log" 2>&1 &
  dxcheck_pid=$!
}

finish() {
  local rc=0
  wait_exit "$dxcheck_pid" 30
  wait "$dxcheck_pid" || rc=$?
  [ "$rc" -eq 0 ] || { cat "$run/dxcheck.log" >&2; fail "dxcheck ended with $rc"; }
}

wait_file() {
  for _ in $(seq 300); do
    [ -e "$1" ] && return 0
    sleep 0.1
  done
  fail "$2"
}

on_exit '[ -n "$dxcheck_pid" ] && kill "$dxcheck_pid" 2>/dev/null'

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
wait_file "$rec/game" "the game did not start after a failed installation"
[ "$(cat "$rec/game")" = "$run/disc/Data" ] || fail "game ran in $(cat "$rec/game")"
[ "$(cat "$rec/wine")" = "$(printf '%s\n%s' "$run/disc/Data/DXSETUP.EXE" "$run/disc/Data")" ] ||
  fail "wine ran: $(cat "$rec/wine")"
echo "ok: failed installation starts the game"

# 2. An older DirectX; Enter says Yes; the setup succeeds; Escape does nothing in the
#    restart question and N says No: neither a restart nor the game.
prepare "4.04.00.0068" 0
launch
press "Velkaro" Return
press "Starta om?" Escape
sleep 1
kill -0 "$dxcheck_pid" 2>/dev/null || fail "Escape answered the restart question"
press "Starta om?" n
finish
[ -e "$rec/wine" ] || fail "the setup did not run"
sleep 1
[ ! -e "$rec/game" ] || fail "the game started after an installation"
[ ! -e "$rec/systemctl" ] || fail "a restart was asked for"
echo "ok: installation, no restart"

# 3. N says No to the question (Escape does nothing there): nothing is installed or
#    started.
prepare "4.05.00.0154" 0
launch
press "Velkaro" Escape
sleep 1
kill -0 "$dxcheck_pid" 2>/dev/null || fail "Escape answered the question"
press "Velkaro" n
finish
sleep 1
[ ! -e "$rec/wine" ] || fail "the setup ran after No"
[ ! -e "$rec/game" ] || fail "the game started after No"
echo "ok: No to the question"

# 4. DirectX 5 installed: no box at all, the game starts.
prepare "4.05.00.0155" 0
launch
finish
wait_file "$rec/game" "the game did not start"
echo "ok: recent DirectX starts the game"

# 5. Yes to the question and Yes to the restart: the Wine prefix restarts (its
#    wineboot ends the session and starts it again), the host is left alone, and
#    the game does not start.
prepare "4.04.00.0068" 0
launch
press "Velkaro" Return
press "Starta om?" Return
finish
for _ in $(seq 100); do
  [ "$(wc -l < "$rec/calls")" -ge 2 ] && break
  sleep 0.1
done
[ "$(sed -n 2p "$rec/calls")" = "wineboot --end-session WINEPREFIX=$WINEPREFIX" ] ||
  fail "the restart ran: $(cat "$rec/calls")"
sleep 1
for tool in systemctl shutdown reboot poweroff loginctl; do
  [ ! -e "$rec/$tool" ] || fail "$tool was asked: $(cat "$rec/$tool")"
done
[ ! -e "$rec/game" ] || fail "the game started after a restart"
echo "ok: Yes to the restart restarts the Wine prefix only"
