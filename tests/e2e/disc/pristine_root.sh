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
. "$CDMENU_SOURCE_DIR/tests/packaging/release.sh"

skip() {
  echo "SKIPPED: $*"
  exit 77
}
[ "$(id -u)" -eq 0 ] || skip "a pristine root needs root (debootstrap, chroot, mount)"
release_build "$e2e_work"

sample=$CDMENU_SOURCE_DIR/samples/disc
mkdir -p "$e2e_work/reference"
unrar x -idq -y "$sample/GAME.RAR" "$e2e_work/reference/" > /dev/null
read -r picture_width picture_height <<< "$(identify -format '%w %h' "$sample/background.jpg")"
image=$e2e_work/durmask.iso
"$CDMENU_SOURCE_DIR/scripts/make-disc-image" --programs "$release/bin" --label DURMASK --plain \
  "$sample" "$image" > /dev/null

# Mounts the image read-only on $1 (the kernel's driver, else FUSE); sets `how`.
mount_image() {
  if mount -t iso9660 -o ro,loop,map=normal "$image" "$1" 2> "$e2e_work/mount.log"; then
    how=kernel
  elif fuseiso -n "$image" "$1" -o ro 2>> "$e2e_work/mount.log"; then
    how=fuse
  else
    skip "neither the kernel nor FUSE can mount an ISO 9660 image here: $(tr '\n' ' ' < "$e2e_work/mount.log")"
  fi
}

# What one suite's walk set up, undone in order by suite_cleanup (also at exit).
cur_root= cur_disc= cur_how= cur_pids=()
suite_cleanup() {
  local pid
  for pid in "${cur_pids[@]}"; do kill "$pid" 2> /dev/null || true; done
  for pid in "${cur_pids[@]}"; do wait "$pid" 2> /dev/null || true; done
  cur_pids=()
  [ -n "$cur_root" ] || return 0
  rm -rf "$cur_root/tmp/cdmenu-test"
  if [ -n "$cur_how" ]; then
    if [ "$cur_how" = kernel ]; then umount "$cur_disc"; else fusermount -u "$cur_disc"; fi
  fi
  umount -R "$cur_root/dev" 2> /dev/null || true
  umount "$cur_root/proc" 2> /dev/null || true
  cur_root= cur_how=
}
on_exit suite_cleanup

# try_suite SUITE: the whole walk in a root of that Debian release.
try_suite() {
  local suite=$1 root disc mnt=/media/cdrom work=/tmp/cdmenu-test display package program
  root=$("$CDMENU_SOURCE_DIR/scripts/make-pristine-root" "$suite") || fail "$suite: no pristine root"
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
  mount_image "$disc"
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
  win=$(wait_window MainForm 60) || fail "$suite: no menu window: $(tail -5 "$e2e_work/menu-$suite.log")"
  read -r wx wy < <(window_origin "$win")
  eval "$(xdotool getwindowgeometry --shell "$win" | grep -E '^(WIDTH|HEIGHT)=')"
  [ "$WIDTH $HEIGHT" = "$picture_width $((picture_height + 17))" ] ||
    fail "$suite: the window is ${WIDTH}x$HEIGHT, not the picture's size and the bar"
  wait_pixel $((wx + WIDTH / 2)) $((wy + HEIGHT - 4)) 192,192,192  # the bar in the disc's clSilver
  screenshot "$e2e_work/menu-$suite.png"
  check_loaded_libraries "$pid" "$disc" "$suite"

  open_directory_dialog 84 163
  press_ok_and_answer_box
  diff -r "$e2e_work/reference" "$root$work/c" || fail "$suite: the game installed from the disc differs from unrar x"
  check_loaded_libraries "$pid" "$disc" "$suite"
  xdotool mousemove $((wx + 84)) $((wy + 265)) click 1
  wait_exit $pid 10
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
