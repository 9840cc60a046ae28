#!/bin/bash
# The install from a damaged disc, the drive reading exactly what the programs ask.
# One unreadable byte in a member header that the library never reads (it takes
# the headers from the archive's quick-open record): the install succeeds with
# the tree `unrar x` makes, having read no more of the archive than `unrar x`
# reads, but for a few reads at its start and its end (the cut check's two, and
# the library reading up to the end-of-archive block, where `unrar x` stops
# before), and its files are flushed to the disk before the success box. A really cut archive still says so; with the tray open,
# Install says it cannot find the archive, and Quit works.
set -euo pipefail
here=$(dirname "$0")
. "$here/../lib.sh"
. "$here/drivelib.sh"

# 300 files of 40 KB, as rar writes them by default (with the quick-open record).
mkdir -p "$e2e_work/content/DATA"
for i in $(seq 300); do head -c 40960 /dev/urandom > "$e2e_work/content/DATA/F$i.DAT"; done
make_drive_disc "$src" -m1
header=$(grep -obUa "DATA/F150.DAT" "$src/GAME.RAR" | head -1 | cut -d: -f1)
bad="/GAME.RAR:$((header + 3))-$((header + 4))"
mkdir -p "$e2e_work/reference"
unrar x -idq -y "$src/GAME.RAR" "$e2e_work/reference/" > /dev/null

# unrar x from the same damaged disc: All OK, and how many reads it takes.
mount_disc_drive "$src" "$e2e_work/d0" --direct --eio "$bad"
mkdir -p "$e2e_work/unrar"
unrar x -idq -y "$e2e_work/d0/GAME.RAR" "$e2e_work/unrar/" > /dev/null || fail "unrar x failed on the disc"
drive_reads "$drive_log" /GAME.RAR | sort > "$e2e_work/unrar.reads"
unrar_reads=$(wc -l < "$e2e_work/unrar.reads")
fusermount -u -z "$e2e_work/d0"
: > "$drive_log"

mount_disc_drive "$src" "$d" --direct --eio "$bad" --eject-file "$e2e_work/tray"
make_prefix "c:$c" "d:$d:cdrom"
start_cdmenu_on "$d"
strace -f -qq -e trace=syncfs -o "$e2e_work/syncfs.log" -p "$pid" &
tracer=$!
on_exit "kill $tracer 2>/dev/null"
sleep 1
install_until_progress
box=$(wait_window Install 120)
grep -q 'syncfs(.*= 0' "$e2e_work/syncfs.log" || fail "no sync of the target before the success box"
answer_box Install
kill $tracer
diff -r "$e2e_work/reference" "$c" > /dev/null || fail "the installed tree differs from unrar x"
drive_reads "$drive_log" /GAME.RAR | sort > "$e2e_work/our.reads"
our_reads=$(wc -l < "$e2e_work/our.reads")
echo "reads of the archive: the install $our_reads, unrar x $unrar_reads"
size=$(stat -c %s "$src/GAME.RAR")
extra=$(comm -13 "$e2e_work/unrar.reads" "$e2e_work/our.reads")
echo "beyond unrar x's reads (offset, size):" $extra
printf '%s\n' "$extra" | awk -v end=$((size - 32768)) 'NF && $1 >= 4096 && $1 < end {bad = 1} END {exit bad}' ||
  fail "the install read the archive's middle beyond unrar x's reads"
[ "$(printf '%s\n' "$extra" | grep -c .)" -le 6 ] || fail "the install read the archive $our_reads times, unrar x $unrar_reads"
grep -q "read /GAME.RAR .* = EIO" "$drive_log" && fail "the install read the bad sector"

# A really cut archive, on the same disc (the menu reads Install.Ini anew).
cp "$CDMENU_SOURCE_DIR/tests/data/rar-cut/cut-end.rar" "$src/CUT.RAR"
sed -i 's/^Rar=.*/Rar=CUT.RAR/' "$src/Install.Ini"
fusermount -u -z "$d"
kill "$pid"
wait_exit "$pid"
mount_disc_drive "$src" "$e2e_work/d2" --eject-file "$e2e_work/tray"
make_prefix "c:$c" "d:$e2e_work/d2:cdrom"
start_cdmenu_on "$e2e_work/d2"
rm -rf "$c"/*
install_until_progress
answer_box Error  # "Unexpected end of archive"
is_visible Install && fail "the cut archive was reported as installed"

# The tray opens: the archive is not to be found, and the menu still quits.
touch "$e2e_work/tray"
open_directory_dialog 250 50
xdotool mousemove $((dx + 200)) $((dy + 104)) click 1
answer_box Error  # "Can't find file to extract."
quit_menu
echo "e2e damaged disc: a bad sector the library never reads leaves the install whole ($our_reads reads, unrar x $unrar_reads), synced before the box; a cut archive says so; an open tray stops Install"
