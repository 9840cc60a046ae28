#!/bin/bash
# Usage: bench/disc_start.sh [RUNS [SUITE...]]
#
# The menu's start from a mounted disc against the installed package's start: the
# time from starting the program to its window on the screen, in medians of RUNS
# (default 9) interleaved runs on a private X display. Needs root or FUSE to mount.
#
# The disc is the sample disc's plain ISO 9660 image (the programs run through the
# loader, on the disc's own libraries: those scripts/build-disc-base built when it
# has, else the release build's); the package is the .deb made from the release
# build, unpacked, running on the system's Qt against the same mounted disc. Each
# SUITE (bullseye, bookworm, ...) also times the disc's start inside that pristine
# root (scripts/make-pristine-root; needs root), on the same display.
# Warm caches both: every run but the first reads from memory. Where the kernel has
# no ISO 9660 driver the image is mounted with FUSE, and the disc's files on a
# kernel file system are timed too.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
. "$source_dir/scripts/lib/command-line.sh"
operands 0 99 "$@"
runs=${1:-9}
[ $# -eq 0 ] || shift
suites=("$@")
# lib.sh reads the command line of a test script, which takes no arguments.
set --
export CDMENU_SOURCE_DIR=$source_dir
. "$source_dir/tests/e2e/lib.sh"
. "$source_dir/bench/startlib.sh"
release=$source_dir/build/release
[ -x "$release/bin/cdmenu" ] || { echo "disc_start: build the release programs first (./demo)" >&2; exit 1; }

base=${CDMENU_DISC_BASE_BUILD:-$source_dir/build/disc-base}
if [ -f "$base/bundle/cdmenu" ]; then programs=(--base "$base"); else programs=(--programs "$release/bin"); fi
"$source_dir/scripts/make-disc-image" "${programs[@]}" --label DURMASK --plain \
  "$source_dir/samples/disc" "$e2e_work/durmask.iso"
(cd "$release" && cpack -G DEB -B "$e2e_work/deb") > "$e2e_work/cpack.log" 2>&1 || { cat "$e2e_work/cpack.log" >&2; exit 1; }
dpkg-deb -x "$e2e_work"/deb/cdmenu_*.deb "$e2e_work/package"
# mount_iso IMAGE FOLDER: the image mounted read-only on FOLDER until the script
# ends, by the kernel's ISO 9660 driver where there is one, else with fuseiso;
# iso_fuse is 1 after a fuseiso mount, else empty. Stops the script when neither
# mounts it: the runs would time an empty folder.
mount_iso() {
  if mount -t iso9660 -o ro,loop,map=normal "$1" "$2" 2> /dev/null; then
    on_exit "umount '$2'"
    iso_fuse=
  elif fuseiso -n "$1" "$2" -o ro,kernel_cache; then
    on_exit "fusermount -u '$2'"
    iso_fuse=1
  else
    echo "disc_start: cannot mount $1 on $2" >&2
    exit 1
  fi
}
disc=$e2e_work/disc
mkdir -p "$disc"
copy=
mount_iso "$e2e_work/durmask.iso" "$disc"
if [ -n "$iso_fuse" ]; then
  # FUSE keeps what it read in the page cache, as the kernel's ISO 9660 driver does,
  # but each page a program maps from it costs a round trip to fuseiso. The disc's
  # files copied to a kernel file system (modes as on the disc) stand in for the
  # kernel's driver, which a player's desktop mounts discs with.
  copy=$e2e_work/copy
  cp -r "$disc" "$copy"
  chmod -R u+w "$copy"  # for the clean-up; still no execute permission, as on the disc
fi
start_x 800x600
make_prefix "c:$e2e_work/c" "d:$disc:cdrom"

# Each suite's root, with the image mounted in it at /media/cdrom and a drive map of
# its own; in_root SUITE runs the disc's autorun.sh there, with the root's
# environment alone.
declare -A root_of=()
for suite in "${suites[@]}"; do
  r=$("$source_dir/scripts/make-pristine-root" "$suite")
  root_of[$suite]=$r
  mkdir -p "$r/proc" "$r/media/cdrom" "$r/tmp/disc-start/prefix/dosdevices" "$r/tmp/disc-start/c"
  mount -t proc proc "$r/proc" && on_exit "umount '$r/proc'"
  mount --rbind /dev "$r/dev" && mount --make-rslave "$r/dev" && on_exit "umount -R '$r/dev'"
  mount_iso "$e2e_work/durmask.iso" "$r/media/cdrom"
  on_exit "rm -rf '$r/tmp/disc-start'"
  ln -sfn ../../c "$r/tmp/disc-start/prefix/dosdevices/c:"
  ln -sfn /media/cdrom "$r/tmp/disc-start/prefix/dosdevices/d:"
  printf 'WINE REGISTRY Version 2\n\n[Software\\\\Wine\\\\Drives] 1700000000\n"d:"="cdrom"\n' > "$r/tmp/disc-start/prefix/system.reg"
done
in_root() {
  exec chroot "${root_of[$1]}" env -i HOME=/root PATH=/usr/bin:/bin LANG=C.UTF-8 DISPLAY="$DISPLAY" \
    WINEPREFIX=/tmp/disc-start/prefix sh /media/cdrom/autorun.sh
}
declare -A root_times=()

disc_times=() package_times=() copy_times=()
time_to_window sh "$disc/autorun.sh" > /dev/null  # the warm-up runs fill the caches
time_to_window "$e2e_work/package/usr/bin/cdmenu" "$disc" > /dev/null
[ -z "$copy" ] || time_to_window sh "$copy/autorun.sh" > /dev/null
for suite in "${suites[@]}"; do time_to_window in_root "$suite" > /dev/null; done
for _ in $(seq "$runs"); do
  disc_times+=("$(time_to_window sh "$disc/autorun.sh")")
  package_times+=("$(time_to_window "$e2e_work/package/usr/bin/cdmenu" "$disc")")
  [ -z "$copy" ] || copy_times+=("$(time_to_window sh "$copy/autorun.sh")")
  for suite in "${suites[@]}"; do root_times[$suite]+="$(time_to_window in_root "$suite") "; done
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
for suite in "${suites[@]}"; do
  root_median=$(printf '%s\n' ${root_times[$suite]} | median)
  printf 'from the disc in a pristine %s root:%*s%s ms, median %s ms\n' "$suite" $((18 - ${#suite})) '' "${root_times[$suite]% }" "$root_median"
  awk -v d="$root_median" -v p="$package_median" -v s="$suite" 'BEGIN { printf "%s root / package: %.2fx\n", s, d / p }'
done
size=$(du -s --apparent-size --block-size=1 "$disc/linux" | cut -f1)
awk -v s="$size" 'BEGIN { printf "the disc'"'"'s linux folder: %.1f MB\n", s / 1000000 }'
