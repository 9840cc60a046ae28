#!/bin/bash
# The install from a 1x drive (150 KB/s, 100 ms a seek), where the library reads
# up to a MiB at a time: the progress dialog repaints what another window
# uncovered within 0.3 s, and Cancel hides it within 0.3 s (the median of three
# runs); the menu meanwhile takes the next Install once the run has stopped.
set -euo pipefail
here=$(dirname "$0")
. "$here/../lib.sh"
. "$here/drivelib.sh"

# One member of 4 MB: half a minute at 1x.
make_movie_disc "$src" 4
mount_disc_drive "$src" "$d" --speed 1x --seek 100
make_prefix "c:$c" "d:$d:cdrom"
start_cdmenu_on "$d"

latencies=()
for round in 1 2 3; do
  install_until_progress
  sleep 1.5  # the library is inside a read of the disc
  if [ "$round" = 1 ]; then
    # A window over the dialog's top right corner, then gone: the dialog paints
    # the uncovered part again.
    x=$((px + 200)) y=$((py + 5))
    before=$(pixel_at "$x" "$y")
    xmessage -geometry "80x40+$((px + 170))+$py" -bg black cover > /dev/null 2>&1 &
    cover=$!
    on_exit "kill $cover 2>/dev/null"
    for _ in $(seq 100); do [ "$(pixel_at "$x" "$y")" != "$before" ] && break; sleep 0.05; done
    [ "$(pixel_at "$x" "$y")" != "$before" ] || fail "the cover did not show"
    start=$(now_ms)
    kill $cover
    until [ "$(pixel_at "$x" "$y")" = "$before" ]; do
      [ $(($(now_ms) - start)) -gt 30000 ] && fail "the dialog did not repaint within 30 s"
    done
    repaint=$(($(now_ms) - start))
    echo "the dialog repainted $repaint ms after the cover went"
  fi
  # Cancel; the time runs from the click itself.
  xdotool mousemove $((px + 125)) $((py + 104))
  sleep 0.2
  start=$(now_ms)
  xdotool click 1
  latencies+=("$(ms_until_gone Processing "$start")")
  echo "round $round: Cancel hid the dialog after ${latencies[-1]} ms"
done
kill -0 "$pid" || fail "cdmenu ended"
m=$(printf '%s\n' "${latencies[@]}" | median)
[ "$repaint" -le 300 ] || fail "the dialog took $repaint ms to repaint (more than 300 ms)"
[ "$m" -le 300 ] || fail "Cancel took a median of $m ms (more than 300 ms)"
echo "e2e slow disc: the dialog repaints in $repaint ms; Cancel hides it in a median of $m ms (${latencies[*]})"
