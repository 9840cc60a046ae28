#!/bin/bash
# The sample disc on a computer that has none of the programs' libraries: a pristine
# Debian root (scripts/make-pristine-root: the minimal system, an X server, xauth, a
# font package and the libraries the host list leaves to the desktop; no Qt, no
# libjpeg, no UnRAR library). The plain ISO 9660 image (no execute permission, upper-
# case names) is mounted into the root, and inside it `sh autorun.sh` shows the menu
# on the root's own X server, the game installs into a temporary C: identical to
# `unrar x`, and the running menu maps no library from the root that the host list
# does not name. Run for Debian 12 and, when the archive serves it, the next release
# (CDMENU_PRISTINE_SUITES sets the list).
set -euo pipefail
. "$(dirname "$0")/../lib.sh"
. "$(dirname "$0")/disclib.sh"
[ "$(id -u)" -eq 0 ] || skip "a pristine root needs root (debootstrap, chroot, mount)"
disc_setup
image=$e2e_work/durmask.iso
"$CDMENU_SOURCE_DIR/scripts/make-disc-image" --programs "$release/bin" --label DURMASK --plain \
  "$sample" "$image" > /dev/null

# What one suite's walk set up, undone in order by suite_cleanup (also at exit).
cur_root= cur_disc= cur_how= cur_pids=() cur_lock=
suite_cleanup() {
  local pid
  for pid in "${cur_pids[@]}"; do kill "$pid" 2> /dev/null || true; done
  for pid in "${cur_pids[@]}"; do wait "$pid" 2> /dev/null || true; done
  cur_pids=()
  [ -n "$cur_root" ] || return 0
  rm -rf "$cur_root/tmp/cdmenu-test"
  [ -z "$cur_how" ] || unmount_disc "$cur_disc" "$cur_how"
  umount -R "$cur_root/dev" 2> /dev/null || true
  umount "$cur_root/proc" 2> /dev/null || true
  exec {cur_lock}>&-
  cur_root= cur_how=
}
on_exit suite_cleanup

# try_suite SUITE: the whole walk in a root of that Debian release.
try_suite() {
  local suite=$1 root disc mnt=/media/cdrom work=/tmp/cdmenu-test display package program
  root=$("$CDMENU_SOURCE_DIR/scripts/make-pristine-root" "$suite") || fail "$suite: no pristine root"
  # Other checkouts' suites use the same root: one walk at a time.
  exec {cur_lock}> "$root.in-use"
  flock "$cur_lock"
  for package in libqt6core6 libqt6core6t64 libjpeg62-turbo libunrar5; do
    chroot "$root" dpkg-query -W "$package" > /dev/null 2>&1 && fail "$suite: the pristine root has $package"
  done

  # The root's system folders, the disc, and a work folder (C: and the Wine-style
  # drive map) inside the root.
  cur_root=$root
  mkdir -p "$root/proc" "$root/dev" "$root$mnt"
  mount -t proc proc "$root/proc"
  mount --rbind /dev "$root/dev"
  mount --make-rslave "$root/dev"
  disc=$root$mnt
  cur_disc=$disc
  mount_image "$image" "$disc"
  cur_how=$how
  rm -rf "$root$work"
  mkdir -p "$root$work/prefix/dosdevices" "$root$work/c"
  ln -s ../../c "$root$work/prefix/dosdevices/c:"
  ln -s "$mnt" "$root$work/prefix/dosdevices/d:"
  printf 'WINE REGISTRY Version 2\n\n[Software\\\\Wine\\\\Drives] 1700000000\n"d:"="cdrom"\n' > "$root$work/prefix/system.reg"

  # The root's programs see only the root's environment.
  for program in cdmenu dxcheck; do
    chroot "$root" env -i HOME=/root PATH=/usr/bin:/bin LANG=C.UTF-8 /lib64/ld-linux-x86-64.so.2 "$mnt/$program" --version > "$e2e_work/version.log" 2>&1 ||
      fail "$suite: $program does not start from the disc: $(cat "$e2e_work/version.log")"
  done

  # The root's X server; the test's tools reach it through its abstract socket.
  rm -f "$e2e_work/display-$suite"
  chroot "$root" Xvfb -displayfd 6 -screen 0 800x600x24 -nolisten tcp \
    6> "$e2e_work/display-$suite" > "$e2e_work/xvfb-$suite.log" 2>&1 &
  cur_pids+=($!)
  for _ in $(seq 100); do [ -s "$e2e_work/display-$suite" ] && break; sleep 0.1; done
  [ -s "$e2e_work/display-$suite" ] || fail "$suite: the root's X server did not start: $(cat "$e2e_work/xvfb-$suite.log")"
  display=":$(head -1 "$e2e_work/display-$suite")"
  export DISPLAY=$display

  # Started as the process itself (chroot, env and sh hand it on with exec).
  chroot "$root" env -i HOME=/root PATH=/usr/bin:/bin LANG=C.UTF-8 DISPLAY="$display" WINEPREFIX=$work/prefix \
    QT_DEBUG_PLUGINS=1 sh "$mnt/autorun.sh" > "$e2e_work/menu-$suite.log" 2>&1 &
  pid=$!
  cur_pids=("$pid" "${cur_pids[@]}")
  walk_menu "$pid" "$disc" "$root$work/c" "$suite"
  check_plugin_log "$e2e_work/menu-$suite.log" "$mnt" "$suite" "$root"
  echo "pristine $suite root ($how mount): the disc's autorun.sh showed the menu, the game installed"
  suite_cleanup
}

# The next release is tried when the archive serves it.
suites=${CDMENU_PRISTINE_SUITES:-bookworm trixie}
for suite in $suites; do
  if [ "$suite" != bookworm ] && ! "$CDMENU_SOURCE_DIR/scripts/make-pristine-root" "$suite" > /dev/null 2> "$e2e_work/$suite.log"; then
    echo "NOTE: no $suite root (the archive may not serve it): $(tail -1 "$e2e_work/$suite.log")"
    continue
  fi
  try_suite "$suite"
done
