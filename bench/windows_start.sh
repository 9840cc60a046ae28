#!/bin/bash
# Usage: bench/windows_start.sh [RUNS]
#
# The Windows menu's start under wine64 against the Linux program's: the time from
# starting the program to its menu window on the screen, on the sample disc, in
# medians of RUNS (default 9) interleaved runs on a private X display. Needs
# build/release and build/windows.
#
# Three kinds of start, one of each a round: the Linux cdmenu (the release build);
# cdmenu.exe (stripped, as on a disc) when no Wine session runs, so Wine starts its
# own first (its server, services and desktop process), as for the first Windows
# program after a player logs in; and cdmenu.exe in a running session (its server
# kept), as for a program started after others. Warm file caches for all.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
. "$source_dir/scripts/lib/command-line.sh"
operands 0 1 "$@"
runs=${1:-9}
# lib.sh reads the command line of a test script, which takes no arguments.
set --
export CDMENU_SOURCE_DIR=$source_dir
. "$source_dir/tests/e2e/lib.sh"
. "$source_dir/bench/startlib.sh"
release=$source_dir/build/release/bin
windows=${CDMENU_WINDOWS_BUILD:-$source_dir/build/windows}/bin
[ -x "$release/cdmenu" ] || { echo "windows_start: build the release programs first (./demo)" >&2; exit 1; }
[ -f "$windows/cdmenu.exe" ] || { echo "windows_start: build the Windows programs first (scripts/build-windows)" >&2; exit 1; }

disc=$e2e_work/disc
cp -r "$source_dir/samples/disc" "$disc"
x86_64-w64-mingw32-strip -o "$disc/cdmenu.exe" "$windows/cdmenu.exe"
export CDMENU_WINEPREFIX=$e2e_work/wine
wine_run=$source_dir/scripts/windows/wine-run
"$wine_run" --init
ln -sfn "$disc" "$CDMENU_WINEPREFIX/dosdevices/d:"
on_exit "WINEPREFIX='$CDMENU_WINEPREFIX' wineserver -k 2> /dev/null"
start_x 800x600
make_prefix "c:$e2e_work/c" "d:$disc:cdrom"  # the Linux program's drive map
cd "$disc"

# Ends the Wine session: its programs and its server.
no_session() { WINEPREFIX=$CDMENU_WINEPREFIX wineserver -k 2> /dev/null || true; WINEPREFIX=$CDMENU_WINEPREFIX wineserver -w; }

linux=() cold=() warm=()
time_to_window "$release/cdmenu" "$disc" > /dev/null  # warm-up runs fill the caches
time_to_window "$wine_run" 'D:\cdmenu.exe' > /dev/null
for _ in $(seq "$runs"); do
  linux+=("$(time_to_window "$release/cdmenu" "$disc")")
  no_session
  cold+=("$(time_to_window "$wine_run" 'D:\cdmenu.exe')")
  no_session
  WINEPREFIX=$CDMENU_WINEPREFIX wineserver -p
  time_to_window "$wine_run" 'D:\cdmenu.exe' > /dev/null  # starts the session the next run finds
  warm+=("$(time_to_window "$wine_run" 'D:\cdmenu.exe')")
  no_session
done
l=$(printf '%s\n' "${linux[@]}" | median)
c=$(printf '%s\n' "${cold[@]}" | median)
w=$(printf '%s\n' "${warm[@]}" | median)
echo "Linux cdmenu:                         ${linux[*]} ms, median $l ms"
echo "cdmenu.exe, Wine starting its session: ${cold[*]} ms, median $c ms"
echo "cdmenu.exe in a running Wine session:  ${warm[*]} ms, median $w ms"
awk -v l="$l" -v c="$c" -v w="$w" 'BEGIN { printf "Wine / Linux: %.2fx starting the session, %.2fx in a running one\n", c / l, w / l }'
