#!/bin/bash
# Usage: bench/disc_start.sh [RUNS]
#
# The menu's start from a mounted disc against the installed package's start: the
# time from starting the program to its window on the screen, in medians of RUNS
# (default 9) interleaved runs on a private X display. Needs root or FUSE to mount.
#
# The disc is the sample disc's plain ISO 9660 image (the programs run through the
# loader, on the disc's own libraries); the package is the .deb made from the same
# release build, unpacked, running on the system's Qt against the same mounted disc.
# Warm caches both: every run but the first reads from memory. Where the kernel has
# no ISO 9660 driver the image is mounted with FUSE, and the disc's files on a
# kernel file system are timed too.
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
release=$source_dir/build/release
[ -x "$release/bin/cdmenu" ] || { echo "disc_start: build the release programs first (./demo)" >&2; exit 1; }

"$source_dir/scripts/make-disc-image" --programs "$release/bin" --label DURMASK --plain \
  "$source_dir/samples/disc" "$e2e_work/durmask.iso" > /dev/null
(cd "$release" && cpack -G DEB -B "$e2e_work/deb") > "$e2e_work/cpack.log" 2>&1 || { cat "$e2e_work/cpack.log" >&2; exit 1; }
dpkg-deb -x "$e2e_work"/deb/cdmenu_*.deb "$e2e_work/package"
disc=$e2e_work/disc
mkdir -p "$disc"
copy=
if mount -t iso9660 -o ro,loop,map=normal "$e2e_work/durmask.iso" "$disc" 2> /dev/null; then
  on_exit "umount '$disc'"
else
  # FUSE keeps what it read in the page cache, as the kernel's ISO 9660 driver does,
  # but each page a program maps from it costs a round trip to fuseiso. The disc's
  # files copied to a kernel file system (modes as on the disc) stand in for the
  # kernel's driver, which a player's desktop mounts discs with.
  fuseiso -n "$e2e_work/durmask.iso" "$disc" -o ro,kernel_cache
  on_exit "fusermount -u '$disc'"
  copy=$e2e_work/copy
  cp -r "$disc" "$copy"
  chmod -R u+w "$copy"  # for the clean-up; still no execute permission, as on the disc
fi
start_x 800x600
make_prefix "c:$e2e_work/c" "d:$disc:cdrom"

disc_times=() package_times=() copy_times=()
time_to_window sh "$disc/autorun.sh" > /dev/null  # the warm-up runs fill the caches
time_to_window "$e2e_work/package/usr/bin/cdmenu" "$disc" > /dev/null
[ -z "$copy" ] || time_to_window sh "$copy/autorun.sh" > /dev/null
for _ in $(seq "$runs"); do
  disc_times+=("$(time_to_window sh "$disc/autorun.sh")")
  package_times+=("$(time_to_window "$e2e_work/package/usr/bin/cdmenu" "$disc")")
  [ -z "$copy" ] || copy_times+=("$(time_to_window sh "$copy/autorun.sh")")
done
disc_median=$(printf '%s\n' "${disc_times[@]}" | median)
package_median=$(printf '%s\n' "${package_times[@]}" | median)
echo "from the disc (sh autorun.sh, the disc's libraries): ${disc_times[*]} ms, median $disc_median ms"
echo "installed package (the system's Qt):                 ${package_times[*]} ms, median $package_median ms"
awk -v d="$disc_median" -v p="$package_median" 'BEGIN { printf "disc / package: %.2fx\n", d / p }'
if [ -n "$copy" ]; then
  copy_median=$(printf '%s\n' "${copy_times[@]}" | median)
  echo "the disc's files on a kernel file system (no ISO 9660 driver here, the disc is a FUSE mount):"
  echo "                                                     ${copy_times[*]} ms, median $copy_median ms"
  awk -v d="$copy_median" -v p="$package_median" 'BEGIN { printf "those files / package: %.2fx\n", d / p }'
fi
size=$(du -s --apparent-size --block-size=1 "$disc/linux" | cut -f1)
awk -v s="$size" 'BEGIN { printf "the disc'"'"'s linux folder: %.1f MB\n", s / 1000000 }'
