#!/bin/bash
# The sample disc on a computer that has none of the programs' libraries: a pristine
# Debian root (scripts/make-pristine-root: the minimal system, an X server, xauth, a
# font package, xmessage and the libraries the host list leaves to the desktop; no
# Qt, no libjpeg, no UnRAR library). The plain ISO 9660 image (no execute
# permission, upper-case names) is mounted into the root, and inside it `sh
# autorun.sh` shows the menu on the root's own X server, the game installs into a
# temporary C: identical to `unrar x`, and the running menu maps no library from the
# root that the host list does not name; the folder tree lists names in the order the
# installed program lists them, in the C and the Swedish locale. The same walk from
# the image mounted noexec runs the programs from a private copy. Where the menu
# cannot start, autorun.sh says why in a window within 10 seconds and exits with a
# status other than 0: a library the computer lacks (hidden by a mount), none the X11
# platform plugin needs, no display (no window then, the reason on standard error),
# and in Debian 11 a disc of this computer's programs, which need a newer C library.
# Run for Debian 11, 12 and, when the archive serves it, the next release
# (CDMENU_PRISTINE_SUITES sets the list); Debian 11 walks the disc only with the
# programs scripts/build-disc-base built.
set -euo pipefail
. "$(dirname "$0")/../lib.sh"
. "$(dirname "$0")/disclib.sh"
[ "$(id -u)" -eq 0 ] || skip "a pristine root needs root (debootstrap, chroot, mount)"
disc_setup
image=$e2e_work/durmask.iso host_image=$e2e_work/host.iso
"$CDMENU_SOURCE_DIR/scripts/make-disc-image" --bundle "$bundle" --label DURMASK --plain \
  "$sample" "$image" > /dev/null
"$CDMENU_SOURCE_DIR/scripts/make-disc-image" --programs "$release/bin" --label DURMASK --plain \
  "$sample" "$host_image" > /dev/null

# What one suite's walk set up, undone in order by suite_cleanup (also at exit).
cur_root= cur_disc= cur_how= cur_pids=() cur_lock=
# unmount_current_disc: the disc of the current suite, if mounted.
unmount_current_disc() {
  [ -n "$cur_how" ] || return 0
  unmount_disc "$cur_disc" "$cur_how"
  cur_how=
}
suite_cleanup() {
  local pid
  for pid in "${cur_pids[@]}"; do kill "$pid" 2> /dev/null || true; done
  for pid in "${cur_pids[@]}"; do wait "$pid" 2> /dev/null || true; done
  cur_pids=()
  [ -n "$cur_root" ] || return 0
  unmount_current_disc
  rm -rf "$cur_root/tmp/cdmenu-test" "$cur_root/run/user/0"
  umount -R "$cur_root/dev" 2> /dev/null || true
  umount "$cur_root/proc" 2> /dev/null || true
  exec {cur_lock}>&-
  cur_root=
}
on_exit suite_cleanup

mnt=/media/cdrom work=/tmp/cdmenu-test runtime=/run/user/0

# mount_disc IMAGE [OPTION]: the image as the current root's disc.
mount_disc() {
  unmount_current_disc
  mount_image "$1" "$cur_disc" "${2:-}"
  cur_how=$how
}

# autorun LOG [VAR=VALUE...]: the disc's autorun.sh started in the root as a desktop
# starts it, with the root's environment alone (and VAR=VALUE...); a library named
# by `hide` (a soname) seems broken to it: an empty file is mounted over it, for
# this process alone. Sets pid (autorun.sh: chroot, env and sh hand it on with exec).
hide=
autorun() {
  local log=$1 lib=
  shift
  local -a run=(chroot "$cur_root" env -i HOME=/root PATH=/usr/bin:/bin LANG=C.UTF-8 DISPLAY="$DISPLAY"
    WINEPREFIX=$work/prefix XDG_RUNTIME_DIR=$runtime "$@" sh "$mnt/autorun.sh")
  if [ -n "$hide" ]; then
    for lib in "$cur_root"/{usr/,}lib/x86_64-linux-gnu/"$hide"; do [ -e "$lib" ] && break; done
    lib=$(readlink -f "$lib")
    [[ $lib == "$cur_root"/* ]] || fail "no $hide in the root"
    : > "$e2e_work/empty"
    run=(unshare -m sh -c 'mount --bind "$1" "$2" && shift 2 && exec "$@"' sh "$e2e_work/empty" "$lib" "${run[@]}")
  fi
  "${run[@]}" > "$log" 2>&1 &
  pid=$!
  cur_pids=("$pid" "${cur_pids[@]}")
}

# refused SUITE NAME WINDOW REASON [VAR=VALUE...]: autorun.sh cannot start the menu
# (set up by the caller) and says REASON (a grep pattern) on standard error; with
# WINDOW=1 it also shows it in a window of the disc's name within 10 seconds, which
# Enter closes. It ends with a status other than 0.
refused() {
  local suite=$1 name=$2 window=$3 reason=$4 log status=0 box bx by
  shift 4
  log=$e2e_work/refused-$suite-$name.log
  autorun "$log" "$@"
  if [ "$window" -eq 1 ]; then
    box=$(wait_window DURMASK 10) || fail "$suite, $name: no window says why within 10 s: $(cat "$log")"
    read -r bx by < <(window_origin "$box")
    xdotool mousemove $((bx + 10)) $((by + 10))
    xdotool key Return
  fi
  wait_exit "$pid" 10
  wait "$pid" || status=$?
  [ "$status" -ne 0 ] || fail "$suite, $name: autorun.sh ended with status 0: $(cat "$log")"
  grep -q "^autorun.sh: .*$reason" "$log" || fail "$suite, $name: autorun.sh did not say '$reason': $(cat "$log")"
  echo "pristine $suite root, $name: $(grep '^autorun.sh: ' "$log" | tail -1) (status $status)"
}

# tree_shot OUT.png: with the menu of window $win up, the directory dialog shows C:\'s
# folders (Alt+D, then Right opens the selected drive); OUT.png is the part of the
# tree that holds their names. The dialog is closed again.
tree_shot() {
  local out=$1 before=$e2e_work/tree-before.png
  open_directory_dialog 84 163
  # The tree at 16,94 (140 x 159): its rows below the first, right of the folder icons.
  local crop=80x140+$((dx + 72))+$((dy + 112))
  screenshot "$e2e_work/shot.png"
  convert "$e2e_work/shot.png" -crop "$crop" +repage "$before"
  xdotool key alt+d Right
  for _ in $(seq 50); do
    screenshot "$e2e_work/shot.png"
    convert "$e2e_work/shot.png" -crop "$crop" +repage "$out"
    [ "$(compare -metric AE "$before" "$out" null: 2>&1 || true)" != 0 ] && break
    sleep 0.1
  done
  sleep 0.5
  screenshot "$e2e_work/shot.png"
  convert "$e2e_work/shot.png" -crop "$crop" +repage "$out"
  xdotool key Escape
  wait_gone "Choose Directory"
}

# The names the tree sorts, and the installed program's tree for them in each
# locale: the reference for the disc's.
tree_names=(Zeta alpha Beta Ärlig ärta Öga Åka)
tree_locales=(C.UTF-8 sv_SE.UTF-8)
tree_reference() {
  local locale=$1 c=$e2e_work/tree-c
  [ -f "$e2e_work/tree-$locale.png" ] && return 0
  rm -rf "$c" && mkdir -p "$c" && (cd "$c" && mkdir "${tree_names[@]}")
  local WINEPREFIX=$e2e_work/tree-prefix
  rm -rf "$WINEPREFIX" && mkdir -p "$WINEPREFIX/dosdevices"
  ln -s "$c" "$WINEPREFIX/dosdevices/c:"
  ln -s "$sample" "$WINEPREFIX/dosdevices/d:"
  printf 'WINE REGISTRY Version 2\n\n[Software\\\\Wine\\\\Drives] 1700000000\n"d:"="cdrom"\n' > "$WINEPREFIX/system.reg"
  WINEPREFIX=$WINEPREFIX LANG=$locale "$release/bin/cdmenu" "$sample" > "$e2e_work/tree-$locale.log" 2>&1 &
  local ref=$!
  win=$(wait_window MainForm 30)
  read -r wx wy < <(window_origin "$win")
  tree_shot "$e2e_work/tree-$locale.png"
  kill "$ref"
  wait "$ref" || true
}

# check_tree SUITE: the disc's menu in the root lists C:\'s folders as the installed
# program does, in each locale, and never says it has no collator.
check_tree() {
  local suite=$1 locale c=$cur_root$work/tree-c shot
  rm -rf "$c" && mkdir -p "$c" && (cd "$c" && mkdir "${tree_names[@]}")
  for locale in "${tree_locales[@]}"; do
    tree_reference "$locale"
    autorun "$e2e_work/tree-$suite-$locale.log" LANG="$locale" WINEPREFIX=$work/tree-prefix
    win=$(wait_window MainForm 60) || fail "$suite: no menu window in $locale"
    read -r wx wy < <(window_origin "$win")
    shot=$e2e_work/tree-$suite-$locale.png
    tree_shot "$shot"
    kill "$pid"
    wait "$pid" || true
    [ "$(compare -metric AE "$e2e_work/tree-$locale.png" "$shot" null: 2>&1 || true)" = 0 ] ||
      fail "$suite: in $locale the disc's tree lists ${tree_names[*]} otherwise than the installed program ($shot, $e2e_work/tree-$locale.png)"
  done
  ! grep -h 'Could not create collator' "$e2e_work/tree-$suite"-*.log "$e2e_work/tree"-*.UTF-8.log ||
    fail "$suite: a program had no collator"
  echo "pristine $suite root: the tree lists ${tree_names[*]} as the installed program does in ${tree_locales[*]}"
}

# try_suite SUITE: the walks in a root of that Debian release.
try_suite() {
  local suite=$1 root display package program programs
  root=$("$CDMENU_SOURCE_DIR/scripts/make-pristine-root" "$suite") || fail "$suite: no pristine root"
  # Other checkouts' suites use the same root: one walk at a time.
  exec {cur_lock}> "$root.in-use"
  flock "$cur_lock"
  for package in libqt6core6 libqt6core6t64 libjpeg62-turbo libunrar5; do
    chroot "$root" dpkg-query -W "$package" > /dev/null 2>&1 && fail "$suite: the pristine root has $package"
  done

  # The root's system folders, the disc, a work folder (C: and the Wine-style drive
  # map, another for the tree's folders) and the user's private folder inside the root.
  cur_root=$root cur_disc=$root$mnt
  mkdir -p "$root/proc" "$root/dev" "$root$mnt"
  mount -t proc proc "$root/proc"
  mount --rbind /dev "$root/dev"
  mount --make-rslave "$root/dev"
  rm -rf "$root$work" "$root$runtime"
  mkdir -p -m 700 "$root$runtime"
  local prefix
  for prefix in prefix tree-prefix; do
    mkdir -p "$root$work/$prefix/dosdevices"
    printf 'WINE REGISTRY Version 2\n\n[Software\\\\Wine\\\\Drives] 1700000000\n"d:"="cdrom"\n' > "$root$work/$prefix/system.reg"
    ln -s "$mnt" "$root$work/$prefix/dosdevices/d:"
  done
  mkdir -p "$root$work/c" "$root$work/tree-c"
  ln -s ../../c "$root$work/prefix/dosdevices/c:"
  ln -s ../../tree-c "$root$work/tree-prefix/dosdevices/c:"

  # The root's X server; the test's tools reach it through its abstract socket.
  rm -f "$e2e_work/display-$suite"
  chroot "$root" Xvfb -displayfd 6 -screen 0 800x600x24 -nolisten tcp \
    6> "$e2e_work/display-$suite" > "$e2e_work/xvfb-$suite.log" 2>&1 &
  cur_pids+=($!)
  for _ in $(seq 100); do [ -s "$e2e_work/display-$suite" ] && break; sleep 0.1; done
  [ -s "$e2e_work/display-$suite" ] || fail "$suite: the root's X server did not start: $(cat "$e2e_work/xvfb-$suite.log")"
  display=":$(head -1 "$e2e_work/display-$suite")"
  export DISPLAY=$display

  if [ "$suite" = bullseye ]; then
    # This computer's programs need a newer C library than Debian 11's.
    mount_disc "$host_image"
    refused "$suite" "a disc of this computer's programs" 1 \
      "older than this disc supports (glibc [0-9.]* or newer is needed)"
    if [ "$base" -eq 0 ]; then
      echo "NOTE: the disc base is not built (scripts/build-disc-base): the disc is not walked in the $suite root"
      suite_cleanup
      return 0
    fi
  fi

  mount_disc "$image"
  # The root's programs see only the root's environment.
  for program in cdmenu dxcheck; do
    chroot "$root" env -i HOME=/root PATH=/usr/bin:/bin LANG=C.UTF-8 /lib64/ld-linux-x86-64.so.2 "$mnt/$program" --version > "$e2e_work/version.log" 2>&1 ||
      fail "$suite: $program does not start from the disc: $(cat "$e2e_work/version.log")"
  done
  autorun "$e2e_work/menu-$suite.log" QT_DEBUG_PLUGINS=1
  walk_menu "$pid" "$cur_disc" "$root$work/c" "$suite"
  check_plugin_log "$e2e_work/menu-$suite.log" "$mnt" "$suite" "$root"
  echo "pristine $suite root ($how mount): the disc's autorun.sh showed the menu, the game installed"
  check_tree "$suite"

  # Where the menu cannot start.
  hide=libglib-2.0.so.0 refused "$suite" "libglib-2.0 broken" 1 "lacks a library the disc's menu needs: libglib-2.0.so.0\."
  hide=libX11-xcb.so.1 refused "$suite" "libX11-xcb broken" 1 "lacks a library the disc's menu needs: libX11-xcb.so.1\."
  refused "$suite" "no display" 0 "cannot open a window: it needs an X11 display" DISPLAY=

  # Mounted noexec: the programs run from a private copy, the disc stays the disc.
  mount_disc "$image" noexec
  rm -rf "${root:?}$work/c" && mkdir "$root$work/c"
  autorun "$e2e_work/noexec-$suite.log"
  wait_window MainForm 60 > /dev/null || fail "$suite, noexec: no menu window: $(cat "$e2e_work/noexec-$suite.log")"
  programs=$(ls -d "$root$runtime"/cdmenu-disc.*/programs) || fail "$suite, noexec: no private copy in $runtime"
  walk_menu "$pid" "$cur_disc" "$root$work/c" "$suite, noexec" "$programs"
  [ -z "$(ls "$root$runtime")" ] || fail "$suite, noexec: autorun.sh left $(ls "$root$runtime") in $runtime"
  echo "pristine $suite root (noexec $how mount): the menu ran from a private copy, the game installed"
  suite_cleanup
}

# The next release is tried when the archive serves it.
suites=${CDMENU_PRISTINE_SUITES:-bullseye bookworm trixie}
for suite in $suites; do
  if [ "$suite" = trixie ] && ! "$CDMENU_SOURCE_DIR/scripts/make-pristine-root" "$suite" > /dev/null 2> "$e2e_work/$suite.log"; then
    echo "NOTE: no $suite root (the archive may not serve it): $(tail -1 "$e2e_work/$suite.log")"
    continue
  fi
  try_suite "$suite"
done
