# What the disc drive tests share: a disc folder served by tests/tools/disc-drive
# as drive D:, the menu started on it, and timings read off the screen. Source it
# after lib.sh.

src=$e2e_work/src d=$e2e_work/d c=$e2e_work/c

# mount_disc_drive FOLDER MOUNTPOINT [OPTION]...: serves FOLDER read-only at
# MOUNTPOINT as an optical drive reads it (tests/tools/disc-drive, whose --help
# gives the options) until the test ends. Every call is logged to $drive_log.
# Skips the test (status 77) where FUSE cannot mount.
drive_log=$e2e_work/drive.log
mount_disc_drive() {
  local folder=$1 mountpoint=$2 pid
  shift 2
  mkdir -p "$mountpoint"
  rm -f "$e2e_work/drive.ready"
  "$CDMENU_SOURCE_DIR/tests/tools/disc-drive" --log "$drive_log" --ready "$e2e_work/drive.ready" "$@" \
    "$folder" "$mountpoint" 2>> "$e2e_work/drive.err" &
  pid=$!
  disown $pid
  # A call that waits for ever keeps the drive from ending on its own.
  on_exit "fusermount -u -z '$mountpoint' 2>/dev/null; kill -KILL $pid 2>/dev/null"
  for _ in $(seq 100); do
    [ -s "$e2e_work/drive.ready" ] && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "SKIPPED: FUSE cannot mount here: $(tr '\n' ' ' < "$e2e_work/drive.err")"
  exit 77
}

# Milliseconds of a monotonic clock.
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# make_drive_disc FOLDER [RAR-ARGS...]: FOLDER as a disc with the install tests'
# Install.Ini and GAME.RAR made by `rar a` with RAR-ARGS from the folder
# $e2e_work/content (which the caller fills).
make_drive_disc() {
  local folder=$1
  shift
  mkdir -p "$folder"
  (cd "$e2e_work/content" && rar a -idq "$@" "$folder/GAME.RAR" DATA > /dev/null)
  write_install_ini "$folder"
}

# make_movie_disc FOLDER MB: a disc whose archive stores one incompressible
# member of MB megabytes, DATA/MOVIE.BIN.
make_movie_disc() {
  mkdir -p "$e2e_work/content/DATA"
  head -c $(($2 << 20)) /dev/urandom > "$e2e_work/content/DATA/MOVIE.BIN"
  make_drive_disc "$1" -m0
}

# start_cdmenu_on DISC: the release cdmenu on the disc folder DISC (a mounted
# disc, as the desktop's menu entry opens one) on an 800x600 display (started
# with the first menu). Sets pid, win, wx and wy as start_cdmenu does.
start_cdmenu_on() {
  [ -n "$e2e_xvfb_pid" ] || start_x 800x600
  ( cd "$e2e_work" && exec "$CDMENU_BIN/cdmenu" "$1" ) > "$e2e_work/cdmenu.log" 2>&1 &
  pid=$!
  disown $pid
  on_exit "kill -KILL $pid 2>/dev/null"
  win=$(wait_window MainForm)
  read -r wx wy < <(window_origin "$win")
}

# Clicks Install until the directory dialog comes (a run that is still ending
# ignores the click) and presses OK on C:\; sets prog (the progress dialog) and
# px, py (its corner).
install_until_progress() {
  local deadline=$((SECONDS + ${1:-30}))
  until is_visible "Choose Directory"; do
    [ $SECONDS -ge $deadline ] && fail "Install brings no directory dialog"
    xdotool mousemove $((wx + 250)) $((wy + 50)) click 1
    sleep 0.5
  done
  wait_directory_dialog
  xdotool mousemove $((dx + 200)) $((dy + 104)) click 1
  prog=$(wait_window Processing 60)
  read -r px py < <(window_origin "$prog")
}

# Clicks Quit and waits for the program to end.
quit_menu() {
  xdotool mousemove $((wx + 250)) $((wy + 120)) click 1
  wait_exit "$pid" "${1:-10}"
}

# Waits until no window is named $1; prints the milliseconds since $2 (now_ms).
ms_until_gone() {
  local deadline=$((SECONDS + ${3:-30}))
  while is_visible "$1"; do
    [ $SECONDS -ge $deadline ] && fail "the window \"$1\" is still up"
  done
  echo $(($(now_ms) - $2))
}

# Reads of byte ranges of $2 in the drive's log $1 that ended, one "OFFSET SIZE" a line.
drive_reads() { awk -v f="$2" '$2 == "read" && $3 == f && $6 == "=" {print $4, $5}' "$1"; }
