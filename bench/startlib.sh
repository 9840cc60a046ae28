# What the start benchmarks share: the time from starting a program to its menu
# window on the screen (lib.sh's median gives their medians). Source it after
# tests/e2e/lib.sh, with DISPLAY set.
# shellcheck shell=bash

# Milliseconds from the start of the command to its menu window on the screen; the
# program is then ended and its window gone.
time_to_window() {
  local start pid elapsed
  start=$(date +%s%N)
  "$@" > /dev/null 2>&1 &
  pid=$!
  until xdotool search --onlyvisible --name '^MainForm$' > /dev/null 2>&1; do
    kill -0 $pid 2> /dev/null || { echo "$(basename "$0"): $* ended before its window showed" >&2; exit 1; }
    sleep 0.005
  done
  elapsed=$((($(date +%s%N) - start) / 1000000))
  kill $pid
  wait $pid 2> /dev/null || true
  while xdotool search --onlyvisible --name '^MainForm$' > /dev/null 2>&1; do sleep 0.01; done
  echo "$elapsed"
}
