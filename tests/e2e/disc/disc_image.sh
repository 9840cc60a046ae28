#!/bin/bash
# Disc images of the sample disc, made by scripts/make-disc-image from the release
# programs (what a disc carries) and mounted read-only as a player's system mounts a
# disc: by the kernel through a loop device, or through FUSE where the kernel has no
# ISO 9660 driver. From each the menu is started by the disc's autorun.sh, as a
# desktop starts it after mounting, runs on the libraries and Qt plugins of the disc,
# shows the disc's picture and bar, and installs the game into a temporary C:.
# Two images: Joliet and Rock Ridge, and plain ISO 9660 (upper-case names, no
# execute permission), which the menu reads through its case-insensitive lookup.
# Where the Windows programs are built (scripts/build-windows) the first image
# carries them too, and the command its autorun.inf opens shows the menu under
# wine64 from the mounted image; the plain image is made without them. Both
# images' autostart files are checked against what is on them.
set -euo pipefail
. "$(dirname "$0")/../lib.sh"
. "$(dirname "$0")/disclib.sh"
[ "$(id -u)" -eq 0 ] || skip "mounting a disc image needs root"
disc_setup

# True when the file's mode lets it run (`test -x` says yes to root for any file).
executable() {
  case $(ls -lL "$1" | cut -c1-10) in *x*) return 0 ;; *) return 1 ;; esac
}

# The ELF files of the disc search no absolute folder and name no build folder.
check_binaries() {
  local file entry entries dynamic
  while IFS= read -r -d '' file; do
    is_elf "$file" || continue
    dynamic=$(readelf -d "$file")
    # An empty entry is the current folder to the loader.
    IFS=: read -r -a entries < <(sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]$/\2:/p' <<< "$dynamic") || true
    for entry in "${entries[@]}"; do
      [[ "$entry" == '$ORIGIN'* ]] || fail "${file#"$1"/} on the disc searches '$entry'"
    done
    grep -qF "$CDMENU_SOURCE_DIR" <<< "$dynamic" && fail "${file#"$1"/} on the disc names $CDMENU_SOURCE_DIR"
  done < <(find "$1" -maxdepth 1 -type f -print0; find "$1/linux" -type f -name '*.so' -print0)
  return 0
}

# windows_menu DISC NAME: what autorun.inf opens, started as Windows starts it: in
# the disc's root folder, the disc as drive D: of a Wine prefix of its own. The
# sample's menu shows, the picture's size and the bar.
windows_menu() {
  local disc=$1 name=$2 wine_pid
  export CDMENU_WINEPREFIX=$e2e_work/wine
  "$CDMENU_SOURCE_DIR/scripts/windows/wine-run" --init
  ln -sfn "$disc" "$CDMENU_WINEPREFIX/dosdevices/d:"
  (cd "$disc" && exec "$CDMENU_SOURCE_DIR/scripts/windows/wine-run" "D:\\$autorun_open") > "$e2e_work/$name-wine.log" 2>&1 &
  wine_pid=$!
  on_exit "kill $wine_pid 2>/dev/null; WINEPREFIX='$CDMENU_WINEPREFIX' timeout 30 wineserver -w"
  win=$(wait_window MainForm 60) || fail "$name: no menu window under Wine"
  eval "$(xdotool getwindowgeometry --shell "$win" | grep -E '^(WIDTH|HEIGHT)=')"
  [ "$WIDTH $HEIGHT" = "$picture_width $((picture_height + 17))" ] ||
    fail "$name: the Windows menu is ${WIDTH}x$HEIGHT, not the picture's size and the bar"
  kill "$wine_pid"
  WINEPREFIX=$CDMENU_WINEPREFIX timeout 30 wineserver -w
  echo "disc image $name: autorun.inf's $autorun_open shows the menu under Wine"
}

# notified DISC NAME: with no display, autorun.sh tells why the menu cannot start in a
# desktop notification over D-Bus (a stand-in service on a session bus of its own).
notified() {
  local disc=$1 name=$2 status=0
  DISPLAY= dbus-run-session -- sh -c '
    /usr/bin/python3 "$1" > "$2" &
    timeout 10 gdbus wait --session org.freedesktop.Notifications
    sh "$3/autorun.sh"' sh "$CDMENU_SOURCE_DIR/tests/e2e/disc/notifications.py" "$e2e_work/notified" "$disc" \
    > "$e2e_work/$name-notified.log" 2>&1 || status=$?
  [ "$status" -ne 0 ] || fail "$name: autorun.sh without a display ended with status 0"
  grep -q "^The disc's menu cannot open a window: it needs an X11 display" "$e2e_work/notified" ||
    fail "$name: no notification says why the menu cannot start: $(cat "$e2e_work/notified" "$e2e_work/$name-notified.log")"
  echo "disc image $name: without a display autorun.sh said why in a notification: $(tail -1 "$e2e_work/notified")"
}

# run_disc NAME WINDOWS [make-disc-image options]: makes, mounts and uses one image;
# WINDOWS=1 when it carries the Windows programs.
run_disc() {
  local name=$1 windows=$2 image=$e2e_work/$1.iso disc=$e2e_work/mnt-$1 c=$e2e_work/c-$1 offers
  shift 2
  "$CDMENU_SOURCE_DIR/scripts/make-disc-image" --bundle "$bundle" --label DURMASK "$@" \
    "$sample" "$image" > /dev/null
  offers=$(xorriso -indev "$image" -toc 2>&1 | sed -n 's/^ISO offers *: *//p')
  if [ "$name" = joliet-rock-ridge ]; then
    [ "$offers" = "Rock_Ridge Joliet" ] || fail "$name: the image offers '$offers'"
  else
    [ "$offers" = Only_ECMA_119 ] || fail "$name: the image offers '$offers'"
  fi

  mount_image "$image" "$disc"
  on_exit "unmount_disc '$disc' $how"
  touch "$disc/probe" 2> /dev/null && fail "$name: the disc is writable"
  check_disc_files "$disc" "$name"
  check_autostart "$disc" "$name" "$windows"
  check_binaries "$disc"
  [ "$base" -eq 0 ] || check_floor "$disc" "$name"
  if [ "$name" = joliet-rock-ridge ]; then
    [ -f "$disc/Install.Ini" ] || fail "$name: Install.Ini lost its name"
    # Rock Ridge's permissions show where the kernel reads them (fuseiso has none).
    if [ "$how" = kernel ]; then
      for file in cdmenu dxcheck autorun.sh; do executable "$disc/$file" || fail "$name: $file is not executable"; done
    fi
  else
    [ -f "$disc/install.ini" ] || fail "$name: no install.ini ($(ls "$disc" | tr '\n' ' '))"
  fi

  # The disc as drive D: (a CD-ROM), an empty C:, and the menu as a desktop starts
  # it: autorun.sh run in the disc's root folder.
  rm -rf "$e2e_work/prefix"
  make_prefix "c:$c" "d:$disc:cdrom"
  (cd "$disc" && if executable autorun.sh; then exec ./autorun.sh; else exec sh autorun.sh; fi) \
    > "$e2e_work/$name.log" 2>&1 &
  pid=$!
  on_exit "kill $pid 2>/dev/null"
  walk_menu "$pid" "$disc" "$c" "$name"
  check_plugin_log "$e2e_work/$name.log" "$disc" "$name"
  echo "disc image $name ($how mount): menu started by autorun.sh, game installed"
  notified "$disc" "$name"
  [ "$windows" -eq 0 ] || windows_menu "$disc" "$name"
}

start_x 800x600
# Qt says where it looks for plugins and which it loads.
export QT_DEBUG_PLUGINS=1
windows_bin=${CDMENU_WINDOWS_BUILD:-$CDMENU_SOURCE_DIR/build/windows}/bin
if [ -f "$windows_bin/cdmenu.exe" ] && [ -f "$windows_bin/dxcheck.exe" ]; then
  run_disc joliet-rock-ridge 1 --windows "$windows_bin"
else
  echo "no Windows programs built (scripts/build-windows): the images carry the Linux programs only"
  run_disc joliet-rock-ridge 0
fi
run_disc plain 0 --plain --no-windows
