# Helpers for end-to-end tests: a private Xvfb display, windows found by name,
# the real pointer and keys through xdotool, screenshots read back with ImageMagick.
# Source it from a test script that runs under `set -euo pipefail`.

# A test script takes no options: --help prints its opening comment.
case "${1:-}" in
--help)
  echo "Usage: $(basename "$0")  (no options; ctest runs it with CDMENU_BIN and CDMENU_SOURCE_DIR set)"
  sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"
  exit 0
  ;;
"") ;;
*) echo "$(basename "$0"): unknown option: $1" >&2; exit 2 ;;
esac

e2e_work=$(mktemp -d)
e2e_xvfb_pid=
e2e_cleanup_hooks=()

e2e_cleanup() {
  local i
  # Last registered first: a program started from a mounted folder stops before the
  # folder is unmounted.
  for ((i = ${#e2e_cleanup_hooks[@]} - 1; i >= 0; i--)); do eval "${e2e_cleanup_hooks[i]}" || true; done
  [ -n "$e2e_xvfb_pid" ] && kill "$e2e_xvfb_pid" 2>/dev/null || true
  rm -rf "$e2e_work"
}
trap e2e_cleanup EXIT
# A test stopped from outside (ctest's timeout) still unmounts and stops what it started.
trap 'exit 143' TERM
trap 'exit 130' INT

# Runs a command at exit (before the display goes away; the last registered first).
on_exit() { e2e_cleanup_hooks+=("$1"); }

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Starts Xvfb on a free display of the given size (default 1024x768) and exports DISPLAY.
# $2, when given, is the display's X resources, as xrdb leaves them ("Xft.dpi:<TAB>192").
start_x() {
  local size=${1:-1024x768} resources=${2:-}
  exec 5> "$e2e_work/display"
  # Resources last only while the server keeps its state between clients.
  Xvfb -displayfd 5 ${resources:+-noreset} -screen 0 "${size}x24" -nolisten tcp > "$e2e_work/xvfb.log" 2>&1 &
  e2e_xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$e2e_work/display" ] && break
    sleep 0.1
  done
  [ -s "$e2e_work/display" ] || fail "Xvfb did not start"
  export DISPLAY=":$(head -1 "$e2e_work/display")"
  export QT_QPA_PLATFORM=xcb
  [ -z "$resources" ] || xprop -root -format RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$resources"
}

# Prints the id of the first visible window whose name is exactly $1; fails after $2
# seconds (default 30).
wait_window() {
  local pattern id
  pattern=$(printf '%s' "$1" | sed 's/[][\\.*^$?+(){}|]/\\&/g')
  id=$(timeout "${2:-30}" xdotool search --sync --onlyvisible --name "^$pattern\$" | head -1) ||
    fail "no window \"$1\""
  echo "$id"
}

# Prints "x y" of a window's top-left corner on the screen.
window_origin() {
  xdotool getwindowgeometry --shell "$1" | awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END{print x, y}'
}

# Saves a screenshot of the whole screen as PNG at $1.
screenshot() { import -window root "png:$1"; }

# Prints "r,g,b" of the screen pixel at x=$1 y=$2 as the screen shows it now: the
# pixel's bytes alone, without a screenshot written and read back, fast enough to
# time a repaint with.
pixel_at() { import -window root -crop "1x1+$1+$2" -depth 8 rgb:- | od -An -tu1 | awk '{print $1 "," $2 "," $3}'; }

# Waits until the pixel at x=$1 y=$2 is $3 ("r,g,b"), for at most $4 seconds (default 10).
wait_pixel() {
  local deadline=$((SECONDS + ${4:-10})) got
  while true; do
    got=$(pixel_at "$1" "$2")
    [ "$got" = "$3" ] && return 0
    [ $SECONDS -ge $deadline ] && fail "pixel at $1,$2 is $got, expected $3"
    sleep 0.2
  done
}

# The median of the numbers on standard input, one a line.
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Waits for process $1 to end, for at most $2 seconds (default 10).
wait_exit() {
  local deadline=$((SECONDS + ${2:-10}))
  while kill -0 "$1" 2>/dev/null; do
    [ $SECONDS -ge $deadline ] && fail "process $1 still runs"
    sleep 0.1
  done
}

# A Wine-style prefix under the work folder: make_prefix <letter>:<folder>[:<type>] ...
# exports WINEPREFIX.
make_prefix() {
  local prefix="$e2e_work/prefix" drive letter folder type
  mkdir -p "$prefix/dosdevices"
  printf 'WINE REGISTRY Version 2\n\n[Software\\\\Wine\\\\Drives] 1700000000\n' > "$prefix/system.reg"
  for drive in "$@"; do
    IFS=: read -r letter folder type <<< "$drive"
    mkdir -p "$folder"
    # Relative, as Wine links c: to ../drive_c.
    ln -sfnr "$folder" "$prefix/dosdevices/$letter:"
    [ -n "$type" ] && printf '"%s:"="%s"\n' "$letter" "$type" >> "$prefix/system.reg"
  done
  export WINEPREFIX="$prefix"
}

# start_cdmenu FOLDER [VAR=VALUE...]: starts the cdmenu in FOLDER, with the
# variables given in its environment, and waits for its window; on the test's
# display, or on a fresh 800x600 one when none runs yet. Sets pid (the program),
# win (its window) and wx, wy (the window's corner).
start_cdmenu() {
  local folder=$1
  shift
  [ -n "$e2e_xvfb_pid" ] || start_x 800x600
  ( cd "$e2e_work" && exec env "$@" "$folder/cdmenu" ) > "$e2e_work/cdmenu.log" 2>&1 &
  pid=$!
  on_exit "kill $pid 2>/dev/null"
  win=$(wait_window MainForm)
  read -r wx wy < <(window_origin "$win")
}

# Lays out the install disc the install tests share in folder $1: the cdmenu, the
# test game as GAME.RAR, and the Install.Ini of write_install_ini.
make_install_disc() {
  mkdir -p "$1"
  cp "$CDMENU_BIN/cdmenu" "$1/cdmenu"
  cp "$CDMENU_SOURCE_DIR/tests/data/rar/game.rar" "$1/GAME.RAR"
  write_install_ini "$1"
}

# Writes the install tests' Install.Ini into folder $1: Install at 200,30 and Quit
# at 200,100 (100 x 40 each), the archive GAME.RAR.
write_install_ini() {
  cat > "$1/Install.Ini" <<'INI'
[Install]
Left=200
Top=30
Width=100
Height=40
[Quit]
Left=200
Top=100
Width=100
Height=40
[Config]
Rar=GAME.RAR
INI
}

# Clicks the menu's Install at $1,$2 (in the window) and waits for the directory
# dialog, as wait_directory_dialog does.
open_directory_dialog() {
  xdotool mousemove $((wx + $1)) $((wy + $2)) click 1
  wait_directory_dialog
}

# Waits for the directory dialog. Sets dlg (its window) and dx, dy (its corner).
wait_directory_dialog() {
  dlg=$(wait_window "Choose Directory")
  read -r dx dy < <(window_origin "$dlg")
}

# Clicks OK in the directory dialog (165,93; 75 x 23) and answers the box that
# ends the run (see answer_install_box).
press_ok_and_answer_box() {
  xdotool mousemove $((dx + 200)) $((dy + 104)) click 1
  answer_install_box "$@"
}

# Waits up to $1 seconds (60 by default) for the box that ends an install run,
# answers it with Enter, and waits until it has gone.
answer_install_box() { answer_box Install "${1:-60}" "the box that ends the run is still up"; }

# answer_box NAME [SECS] [WHY]: waits up to SECS seconds (60 by default) for the
# box named NAME, answers it with Enter, and waits until it has gone, else fails
# with WHY (see wait_gone).
answer_box() {
  local box bx by
  box=$(wait_window "$1" "${2:-60}")
  read -r bx by < <(window_origin "$box")
  # The pointer over the box gives it the keys.
  xdotool mousemove $((bx + 20)) $((by + 20))
  xdotool key Return
  wait_gone "$1" "${3:-}"
}

# wait_gone NAME [WHY]: waits up to 10 seconds until no visible window is named
# NAME, else fails with WHY (by default, that the window is still up).
wait_gone() {
  local pattern
  pattern=$(printf '%s' "$1" | sed 's/[][\\.*^$?+(){}|]/\\&/g')
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name "^$pattern\$" > /dev/null 2>&1 || return 0
    sleep 0.2
  done
  fail "${2:-the window \"$1\" is still up}"
}

# Whether a window is mapped and visible now.
is_visible() { xdotool search --onlyvisible --name "^$1\$" > /dev/null 2>&1; }
