#!/bin/bash
# The real cdmenu started as the desktop's menu starts it, without a disc folder,
# under Xvfb: a menu on its own disc opens that disc whatever else is mounted; the
# installed menu opens the one mounted disc that holds Install.Ini at once, offers
# a list of several, and a folder chooser for none, whose Cancel ends it; a folder
# that cannot be used is told in a box. Which disc opened is read from the colour
# of its bar on screen.
set -euo pipefail
. "$(dirname "$0")/../lib.sh"

# Every letter is mapped, so no medium mounted on this machine takes one.
drives=("c:$e2e_work/c")
for letter in d e f g h i j k l m n o p q r s t u v w x y; do drives+=("$letter:$e2e_work/drives/$letter:hd"); done
make_prefix "${drives[@]}"
ln -sfn / "$WINEPREFIX/dosdevices/z:"
export CDMENU_MOUNT_ROOTS=$e2e_work/media

# disc FOLDER COLOUR: a disc whose bar has that colour.
disc() {
  mkdir -p "$1"
  printf '[BottomPanel]\r\nColor=%s\r\n' "$2" > "$1/Install.Ini"
}

# Starts the program $1 with the arguments after it; sets pid.
run() {
  (cd "$e2e_work" && exec "$@") > "$e2e_work/run.log" 2>&1 &
  pid=$!
  on_exit "kill $pid 2>/dev/null"
}

# The menu opened: its bar (the 17 pixels below the picture) has the colour $1.
expect_menu_with_bar() {
  local win wx wy
  win=$(wait_window MainForm)
  read -r wx wy < <(window_origin "$win")
  wait_pixel $((wx + 250)) $((wy + 470)) "$1"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

# Answers the window named $1 with the keys $3... and expects the program to end
# with the status $2.
answer_and_expect_exit() {
  local name=$1 status=$2 win x y got=0
  shift 2
  win=$(wait_window "$name")
  read -r x y < <(window_origin "$win")
  xdotool mousemove $((x + 20)) $((y + 20))  # the pointer over it gives it the keys
  xdotool key "$@"
  wait_exit "$pid" 10
  wait "$pid" || got=$?
  [ "$got" -eq "$status" ] || fail "$name: status $got, expected $status ($(cat "$e2e_work/run.log"))"
}

start_x 800x600
disc "$e2e_work/media/A" clRed

# A menu on its own disc keeps to that disc.
mkdir -p "$e2e_work/own"
cp "$CDMENU_BIN/cdmenu" "$e2e_work/own/cdmenu"
disc "$e2e_work/own" clLime
run "$e2e_work/own/cdmenu"
expect_menu_with_bar 0,255,0

# The installed menu (its folder holds no Install.Ini): the one mounted disc.
mkdir -p "$e2e_work/media/EMPTY"
run "$CDMENU_BIN/cdmenu"
expect_menu_with_bar 255,0,0

# Two: the list, in the order of their names; the second is chosen with the keys.
disc "$e2e_work/media/B" clBlue
run "$CDMENU_BIN/cdmenu"
win=$(wait_window Cdmenu)
read -r x y < <(window_origin "$win")
xdotool mousemove $((x + 20)) $((y + 20))
xdotool key Down Return
expect_menu_with_bar 0,0,255

# None: the folder chooser; Cancel (Escape) ends the program with status 0.
rm -r "$e2e_work/media/A" "$e2e_work/media/B"
run "$CDMENU_BIN/cdmenu"
answer_and_expect_exit "Choose the folder of a game disc" 0 Escape

# The desktop's own mount places (no CDMENU_MOUNT_ROOTS): a disc that udisks mounted
# under /run/media/$USER, as Fedora and Arch do, opens as one under /media/$USER
# does. Both places are file systems of a mount namespace of the menu's own, so
# this machine's discs stay out of it and nothing is left behind.
namespace=(unshare --mount --propagation private)
[ "$(id -u)" -eq 0 ] || namespace=(unshare --user --map-root-user --mount --propagation private)
if "${namespace[@]}" true 2> /dev/null; then
  # shellcheck disable=SC2016  # expanded by the shell in the namespace
  run "${namespace[@]}" sh -c '
    { [ ! -d /media ] || mount -t tmpfs media /media; } && mount -t tmpfs run /run &&
    mkdir -p /run/media/player/DURMASK &&
    printf "[BottomPanel]\r\nColor=clFuchsia\r\n" > /run/media/player/DURMASK/Install.Ini &&
    exec env -u CDMENU_MOUNT_ROOTS USER=player "$0"' "$CDMENU_BIN/cdmenu"
  expect_menu_with_bar 255,0,255
  places="the default mount places, "
else
  echo "SKIPPED: the default mount places: no mount namespace can be made here"
  places=
fi

# A folder without Install.Ini: the refusal on standard error and in a box.
run "$CDMENU_BIN/cdmenu" "$e2e_work/media/EMPTY"
answer_and_expect_exit Cdmenu 2 Return
grep -qx "cdmenu: cannot open the disc folder '$e2e_work/media/EMPTY': it holds no Install.Ini" "$e2e_work/run.log" ||
  fail "the refusal is not on standard error: $(cat "$e2e_work/run.log")"
echo "e2e find disc: own disc, one mounted, a list of two, the chooser's Cancel, ${places}a refused folder verified"
