#!/bin/bash
# The real cdmenu and dxcheck on their command lines, without a display. --help
# and --version need none; a command line or disc folder that cannot be used ends
# with status 2 and its message, one that can with status 1 and one line that says
# no window can be opened, never with Qt's abort. disccheck tells its command line
# in the same words (its status for one that cannot be used is 3). dxcheck given a disc folder
# starts the game from that disc's Data folder, wherever it was started from.
set -euo pipefail
BIN=${CDMENU_BIN:?CDMENU_BIN must name the folder of the built programs}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
miss() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

disc=$work/disc
mkdir -p "$disc/Data" "$work/empty" "$work/c" "$work/media"
touch "$disc/INSTALL.INI"
nowindow="cannot open a window: no display can be opened$"

# program | arguments | status | stream the text goes to | what it says (extended regex)
rows=(
  "cdmenu|--help|0|out|^Usage: cdmenu \[DISC-FOLDER\]$"
  "cdmenu|-h|0|out|^Exit status: 0 when the menu or the choice of a disc is closed"
  "cdmenu|--version|0|out|^cdmenu [0-9]+\.[0-9]+\.[0-9]+$"
  "cdmenu|$disc --help|0|out|^Usage: cdmenu"
  "dxcheck|--help|0|out|^Usage: dxcheck \[DISC-FOLDER\]$"
  "dxcheck|--version|0|out|^dxcheck [0-9]+\.[0-9]+\.[0-9]+$"
  "cdmenu|$work/missing|2|err|^cdmenu: cannot open the disc folder '$work/missing': no such folder$"
  "cdmenu|$work/empty|2|err|^cdmenu: cannot open the disc folder '$work/empty': it holds no Install.Ini$"
  "cdmenu|$disc/INSTALL.INI|2|err|: not a folder$"
  "cdmenu|--bogus|2|err|^cdmenu: unknown option '--bogus'$"
  "cdmenu|$disc $work/empty|2|err|^cdmenu: one disc folder at most"
  "dxcheck|$work/missing|2|err|^dxcheck: cannot open the disc folder '$work/missing': no such folder$"
  "dxcheck|$work/empty|2|err|^dxcheck: cannot open the disc folder '$work/empty': it holds no Install.Ini$"
  "dxcheck|-x|2|err|^Try 'dxcheck --help' for more information.$"
  "dxcheck|--bogus|2|err|^dxcheck: unknown option '--bogus'$"
  "disccheck|--help|0|out|^Usage: disccheck \[OPTION\]\.\.\. \[DISC\]$"
  "disccheck|--version|0|out|^disccheck [0-9]+\.[0-9]+\.[0-9]+$"
  "disccheck|--bogus|3|err|^disccheck: unknown option '--bogus'$"
  "disccheck|-x|3|err|^Try 'disccheck --help' for more information.$"
  "cdmenu|-style fusion $work/missing|2|err|^cdmenu: cannot open the disc folder '$work/missing': no such folder$"
  "cdmenu|$disc|1|err|^cdmenu: $nowindow"
  "cdmenu|-platform xcb $disc|1|err|^cdmenu: $nowindow"
  "cdmenu||1|err|^cdmenu: $nowindow"
  "dxcheck|$disc|1|err|^dxcheck: $nowindow"
  "dxcheck||1|err|^dxcheck: $nowindow"
)
for row in "${rows[@]}"; do
  IFS='|' read -r program arguments status stream pattern <<< "$row"
  read -r -a args <<< "$arguments"
  got=0
  # No mounted disc and no drive map of the machine's own are looked at.
  (cd "$work/empty" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM WINEPREFIX="$work/noprefix" \
    HOME="$work/home" CDMENU_MOUNT_ROOTS="$work/media" timeout 30 "$BIN/$program" "${args[@]}") \
    > "$work/out" 2> "$work/err" || got=$?
  other=err
  [ "$stream" = err ] && other=out
  [ "$got" -eq "$status" ] || miss "$program $arguments: status $got, expected $status ($(head -3 "$work/err"))"
  grep -qE "$pattern" "$work/$stream" || miss "$program $arguments: std$stream has no line /$pattern/: $(cat "$work/$stream")"
  [ ! -s "$work/$other" ] || miss "$program $arguments: std$other is not empty: $(head -3 "$work/$other")"
  [ "$status" -ne 1 ] || [ "$(wc -l < "$work/err")" -eq 1 ] || miss "$program $arguments: more than one line: $(cat "$work/err")"
done

# A display that cannot be reached counts as none (an ssh session's stale DISPLAY).
got=0
env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:65000 timeout 30 "$BIN/cdmenu" "$disc" > "$work/out" 2> "$work/err" ||
  got=$?
[ "$got" -eq 1 ] && grep -qxE "cdmenu: $nowindow" "$work/err" && [ "$(wc -l < "$work/err")" -eq 1 ] ||
  miss "cdmenu $disc on an unreachable display: status $got: $(cat "$work/err")"

# dxcheck on a disc folder, started elsewhere: DirectX is new enough, so the game
# starts at once, in the disc's Data folder.
mkdir -p "$work/prefix/dosdevices"
ln -s "$work/c" "$work/prefix/dosdevices/c:"
ln -s "$disc" "$work/prefix/dosdevices/d:"
printf 'WINE REGISTRY Version 2\n\n[Software\\\\Wine\\\\Drives] 1700000000\n"d:"="cdrom"\n' > "$work/prefix/system.reg"
printf '\n[Software\\\\Microsoft\\\\DirectX] 1700000000\n"Version"="4.09.00.0904"\n' >> "$work/prefix/system.reg"
printf '#!/bin/sh\npwd > "%s/game.tmp" && mv "%s/game.tmp" "%s/game"\n' "$work" "$work" "$work" > "$disc/Data/Durmask.exe"
chmod +x "$disc/Data/Durmask.exe"
got=0
(cd "$work/empty" && WINEPREFIX=$work/prefix QT_QPA_PLATFORM=offscreen timeout 30 "$BIN/dxcheck" "$disc") \
  > "$work/out" 2>&1 || got=$?
[ "$got" -eq 0 ] || miss "dxcheck $disc: status $got ($(cat "$work/out"))"
for _ in $(seq 100); do [ -e "$work/game" ] && break; sleep 0.1; done
if [ -e "$work/game" ]; then
  [ "$(cat "$work/game")" = "$disc/Data" ] || miss "dxcheck $disc ran the game in $(cat "$work/game")"
else
  miss "dxcheck $disc did not start the game"
fi

[ "$failures" -eq 0 ] || { echo "programs: $failures row(s) failed" >&2; exit 1; }
echo "programs: ${#rows[@]} command lines without a display and a disc folder for dxcheck as expected"
