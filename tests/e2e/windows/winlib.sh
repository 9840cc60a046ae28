# Helpers of the Windows programs' end-to-end tests: the programs of the Windows
# build run under wine64 through scripts/windows/wine-run, in the build's Wine prefix,
# on the private display of lib.sh. Source it after lib.sh.
# shellcheck shell=bash

win_bin=${CDMENU_WINDOWS_BIN:?CDMENU_WINDOWS_BIN must name the folder of the Windows programs}
wine_run=$CDMENU_SOURCE_DIR/scripts/windows/wine-run
export WINEPREFIX=${CDMENU_WINEPREFIX:?CDMENU_WINEPREFIX must name the Wine prefix of the Windows build}
win_pids=()

# The prefix's programs end (the test's own, then Wine's session) before the display
# goes away; a session that will not end is stopped.
wine_cleanup() {
  local p
  for p in "${win_pids[@]}"; do kill "$p" 2> /dev/null || true; done
  timeout 30 wineserver -w || wineserver -k || true
  rm -f "$WINEPREFIX/dosdevices/d:"
}

# wine_disc FOLDER: the prefix made (the first test makes it) with FOLDER as its
# drive D:, the disc.
wine_disc() {
  "$wine_run" --init
  ln -sfn "$1" "$WINEPREFIX/dosdevices/d:"
  on_exit wine_cleanup
}

# wine_start LOG PROGRAM [ARGUMENT...]: starts a Windows program in D:\ (the disc's
# root folder), its output to LOG; sets win_pid.
wine_start() {
  local log=$1
  shift
  (cd "$WINEPREFIX/dosdevices/d:/" && exec "$wine_run" "$@") > "$log" 2>&1 &
  win_pid=$!
  win_pids+=("$win_pid")
}

# wine_reg ARGUMENT...: Windows' own reg.exe on the prefix's registry.
wine_reg() { "$wine_run" reg "$@" > /dev/null; }

# The names of the visible windows, one a line (what a failure shows).
windows_shown() { xdotool search --onlyvisible --name . getwindowname %@ 2> /dev/null || true; }

# answer NAME KEY...: puts the pointer over the window named NAME (without a window
# manager the X server gives the keys to the window under the pointer) and
# presses the keys.
answer() {
  local id x y
  id=$(wait_window "$1" 60)
  read -r x y < <(window_origin "$id")
  xdotool mousemove $((x + 20)) $((y + 20))
  sleep 0.3
  shift
  xdotool key "$@"
}
