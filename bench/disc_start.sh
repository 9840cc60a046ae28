#!/bin/bash
# The menu's start from a mounted disc against the installed package's start: the
# time from starting the program to its window on the screen, in medians of
# interleaved runs on a private X display.
#
#   bench/disc_start.sh [RUNS]        (default 9; needs root or FUSE to mount)
#
# The disc is the sample disc's plain ISO 9660 image (the programs run through the
# loader, on the disc's own libraries); the package is the .deb made from the same
# release build, unpacked, running on the system's Qt against the same mounted disc.
# Warm caches both: every run but the first reads from memory.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
export CDMENU_SOURCE_DIR=$source_dir
. "$source_dir/tests/e2e/lib.sh"
runs=${1:-9}
release=$source_dir/build/release
[ -x "$release/bin/cdmenu" ] || { echo "disc_start: build the release programs first (./demo)" >&2; exit 1; }

"$source_dir/scripts/make-disc-image" --programs "$release/bin" --label DURMASK --plain \
  "$source_dir/samples/disc" "$e2e_work/durmask.iso" > /dev/null
(cd "$release" && cpack -G DEB -B "$e2e_work/deb") > "$e2e_work/cpack.log" 2>&1 || { cat "$e2e_work/cpack.log" >&2; exit 1; }
dpkg-deb -x "$e2e_work"/deb/cdmenu_*.deb "$e2e_work/package"
disc=$e2e_work/disc
mkdir -p "$disc"
if mount -t iso9660 -o ro,loop,map=normal "$e2e_work/durmask.iso" "$disc" 2> /dev/null; then
  on_exit "umount '$disc'"
else
  # FUSE keeps what it read in the page cache, as the kernel's ISO 9660 driver does.
  fuseiso -n "$e2e_work/durmask.iso" "$disc" -o ro,kernel_cache
  on_exit "fusermount -u '$disc'"
fi
start_x 800x600
make_prefix "c:$e2e_work/c" "d:$disc:cdrom"

# Milliseconds from the start of the command to its menu window on the screen.
time_to_window() {
  local start pid elapsed
  start=$(date +%s%N)
  "$@" > /dev/null 2>&1 &
  pid=$!
  until xdotool search --onlyvisible --name '^MainForm$' > /dev/null 2>&1; do
    kill -0 $pid 2> /dev/null || { echo "disc_start: $* ended before its window showed" >&2; exit 1; }
    sleep 0.005
  done
  elapsed=$((($(date +%s%N) - start) / 1000000))
  kill $pid
  wait $pid 2> /dev/null || true
  while xdotool search --onlyvisible --name '^MainForm$' > /dev/null 2>&1; do sleep 0.01; done
  echo "$elapsed"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

disc_times=() package_times=()
time_to_window sh "$disc/autorun.sh" > /dev/null  # both warm-up runs fill the caches
time_to_window "$e2e_work/package/usr/bin/cdmenu" "$disc" > /dev/null
for _ in $(seq "$runs"); do
  disc_times+=("$(time_to_window sh "$disc/autorun.sh")")
  package_times+=("$(time_to_window "$e2e_work/package/usr/bin/cdmenu" "$disc")")
done
disc_median=$(printf '%s\n' "${disc_times[@]}" | median)
package_median=$(printf '%s\n' "${package_times[@]}" | median)
echo "from the disc (sh autorun.sh, the disc's libraries): ${disc_times[*]} ms, median $disc_median ms"
echo "installed package (the system's Qt):                 ${package_times[*]} ms, median $package_median ms"
awk -v d="$disc_median" -v p="$package_median" 'BEGIN { printf "disc / package: %.2fx\n", d / p }'
size=$(du -s --apparent-size --block-size=1 "$disc/linux" | cut -f1)
awk -v s="$size" 'BEGIN { printf "the disc'"'"'s linux folder: %.1f MB\n", s / 1000000 }'
