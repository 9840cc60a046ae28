#!/bin/bash
# The directory tree on an optical drive. Expanding D: (a folder and 20 files at
# its root, 100 ms for each call that reaches the drive, which keeps no names or
# attributes between calls) lists the root and the folder once each and asks
# nothing about the files, which the tree does not show; what remains are the
# kernel's looks at the folders on the way to each of the few calls. With the
# drive's directory reads hanging, the expansion gives up after 2 s: the dialog
# answers, Escape closes it, and Quit ends the program.
set -euo pipefail
here=$(dirname "$0")
. "$here/../lib.sh"
. "$here/drivelib.sh"

mkdir -p "$e2e_work/content/DATA/SOUND" "$src/Data/Sound"
echo data > "$e2e_work/content/DATA/SOUND/INTRO.WAV"
make_drive_disc "$src" -m0
for i in $(seq 18); do echo "file $i" > "$src/FILE$i.TXT"; done

# Lines of the drive's log from line $1 on that name a call and not its end.
calls_since() { tail -n +"$1" "$drive_log" | grep -v -e ' = ' -e ' stalls' || true; }

# Opens the directory dialog, selects D: (under C:) and expands it with Right;
# waits until the drive has been quiet for a second and a half. Sets `before`,
# the log's line count when Right was pressed.
expand_d() {
  open_directory_dialog 250 50
  xdotool mousemove $((dx + 40)) $((dy + 104)) click 1  # C:, the first node
  xdotool key Down
  sleep 1
  before=$(($(wc -l < "$drive_log") + 1))
  xdotool key Right
}

mount_disc_drive "$src" "$d" --call 100
make_prefix "c:$c" "d:$d:cdrom"
start_cdmenu_on "$d"
expand_d
lines=-1
until [ "$lines" = "$(wc -l < "$drive_log")" ]; do lines=$(wc -l < "$drive_log"); sleep 1.5; done
calls=$(calls_since "$before")
count=$(printf '%s\n' "$calls" | grep -c . || true)
echo "expanding D: made $count calls on the drive:"
printf '%s\n' "$calls" | awk '{print $2, $3}' | sort | uniq -c | sort -rn
xdotool key Escape
wait_gone "Choose Directory"
listings() { printf '%s\n' "$calls" | awk -v f="$1" '$2 == "readdir" && $3 == f' | wc -l; }
files=$(printf '%s\n' "$calls" | awk '$3 ~ /^\/(FILE|GAME|Install)/' | wc -l)
[ "$(listings /)" = 1 ] || fail "the root was listed $(listings /) times"
[ "$(listings /Data)" = 1 ] || fail "the folder was listed $(listings /Data) times"
[ "$files" = 0 ] || fail "$files calls about the files the tree does not show"
[ "$count" -le 40 ] || fail "$count calls for one expansion"
quit_menu

# Directory reads that never end.
fusermount -u -z "$d"
mount_disc_drive "$src" "$e2e_work/d2" --stall readdir:/ --stall readdir:/Data
make_prefix "c:$c" "d:$e2e_work/d2:cdrom"
start_cdmenu_on "$e2e_work/d2"
expand_d
start=$(now_ms)
xdotool key Escape
waited=$(ms_until_gone "Choose Directory" "$start" 10)
echo "with the listing hanging, Escape closed the dialog after $waited ms"
[ "$waited" -le 3000 ] || fail "the dialog answered Escape after $waited ms"
grep -q "readdir / stalls" "$drive_log" || fail "the listing did not reach the drive"
quit_menu
echo "e2e tree on a disc: $count calls to expand D:; a listing that hangs gives up in $waited ms and Quit ends the program"
