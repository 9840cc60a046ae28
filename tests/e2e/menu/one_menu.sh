#!/bin/bash
# One menu per disc under Xvfb, with the user's runtime folder ($XDG_RUNTIME_DIR):
# the menu of disc A, then of disc B (its own menu, opened over A's at the same
# place); A's menu started again, by the installed cdmenu with the folder and by
# the disc's own cdmenu as its autostart does, ends at once with status 0 and
# brings A's menu to the front; Quit in A leaves B's; a menu killed leaves nothing
# that keeps the next start of its disc from opening. Which menu is in front is
# read from the colour of its bar on screen.
set -euo pipefail
. "$(dirname "$0")/../lib.sh"

make_prefix "c:$e2e_work/c"
export XDG_RUNTIME_DIR=$e2e_work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

# disc FOLDER COLOUR: a disc with its own cdmenu whose bar has that colour, and
# Quit at 200,100 (100 x 40).
disc() {
  mkdir -p "$1"
  cp "$CDMENU_BIN/cdmenu" "$1/cdmenu"
  printf '[BottomPanel]\r\nColor=%s\r\n[Quit]\r\nLeft=200\r\nTop=100\r\nWidth=100\r\nHeight=40\r\n' "$2" \
    > "$1/Install.Ini"
}
disc "$e2e_work/a" clRed
disc "$e2e_work/b" clBlue

# start PROGRAM [FOLDER]: sets pid.
start() {
  (cd "$e2e_work" && exec "$@") >> "$e2e_work/run.log" 2>&1 &
  pid=$!
  on_exit "kill $pid 2>/dev/null"
}
menus() { xdotool search --onlyvisible --name '^MainForm$' 2> /dev/null | wc -l; }
wait_menus() {
  for _ in $(seq 50); do
    [ "$(menus)" -eq "$1" ] && return 0
    sleep 0.2
  done
  fail "$(menus) menus on screen, expected $1"
}

start_x 800x600
bar_x=$(((800 - 509) / 2 + 254)) bar_y=$(((600 - 479) / 2 + 470))
start "$CDMENU_BIN/cdmenu" "$e2e_work/a"
a=$pid
wait_menus 1
wait_pixel $bar_x $bar_y 255,0,0
start "$CDMENU_BIN/cdmenu" "$e2e_work/b"
b=$pid
wait_menus 2
wait_pixel $bar_x $bar_y 0,0,255
echo "ok: disc B has a menu of its own, over A's"

for again in "$CDMENU_BIN/cdmenu $e2e_work/a" "$e2e_work/a/cdmenu"; do
  # shellcheck disable=SC2086
  start $again
  wait_exit "$pid" 10
  status=0
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "the second start of A ($again) ended with status $status"
  wait_pixel $bar_x $bar_y 255,0,0
  [ "$(menus)" -eq 2 ] || fail "$(menus) menus after the second start of A ($again)"
  kill -0 "$a" 2> /dev/null || fail "A's first menu has gone"
  # B to the front again for the next round: its own second start.
  start "$CDMENU_BIN/cdmenu" "$e2e_work/b"
  wait_exit "$pid" 10
  wait_pixel $bar_x $bar_y 0,0,255
  echo "ok: started again ($again), A's menu comes to the front and the second start ends with 0"
done

# Quit in A (in front once more) leaves B's menu.
start "$CDMENU_BIN/cdmenu" "$e2e_work/a"
wait_exit "$pid" 10
wait_pixel $bar_x $bar_y 255,0,0
xdotool mousemove $(((800 - 509) / 2 + 250)) $(((600 - 479) / 2 + 120)) click 1
wait_exit "$a" 10
wait_menus 1
wait_pixel $bar_x $bar_y 0,0,255
echo "ok: Quit in A leaves B's menu"

# B killed: its next start opens a menu, and a start after that comes to it.
kill -KILL "$b"
wait_exit "$b" 10
wait_menus 0
start "$CDMENU_BIN/cdmenu" "$e2e_work/b"
wait_menus 1
kill -0 "$pid" 2> /dev/null || fail "the start after a killed menu ended instead of opening one"
start "$CDMENU_BIN/cdmenu" "$e2e_work/b"
wait_exit "$pid" 10
wait_menus 1
echo "e2e one menu: one menu per disc, the second start brings it to the front"
