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

# As start_cdmenu, under openbox on a fresh 800x600 display.
start_cdmenu_under_openbox() {
  start_x 800x600
  start_openbox
  start_cdmenu "$1"
  # A menu the test stopped (kill -STOP) goes on at exit, and so ends.
  on_exit "kill -CONT $pid 2>/dev/null"
}
