# Sourced after ../lib.sh by the tests that need a window manager: openbox, with its
# stock configuration (Alt+F4 closes the focused window).

# Starts openbox on the display and waits until it manages windows.
start_openbox() {
  XDG_CONFIG_HOME="$e2e_work/xdg" openbox > "$e2e_work/openbox.log" 2>&1 &
  local wm=$!
  on_exit "kill $wm 2>/dev/null"
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  fail "openbox did not start"
}

# As start_cdmenu, under openbox.
start_cdmenu_under_openbox() {
  start_x 800x600
  start_openbox
  ( cd "$e2e_work" && exec "$1/cdmenu" ) > "$e2e_work/cdmenu.log" 2>&1 &
  pid=$!
  on_exit "kill $pid 2>/dev/null; kill -CONT $pid 2>/dev/null"
  win=$(wait_window MainForm)
  read -r wx wy < <(window_origin "$win")
}
