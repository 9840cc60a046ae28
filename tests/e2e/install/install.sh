#!/bin/bash
# The real cdmenu under Xvfb installs an archive: click Install, accept C:\ in the
# directory dialog, let the extraction run, answer the success box, and compare
# what landed in C: with what `unrar x` makes of the same archive.
set -euo pipefail
. "$(dirname "$0")/../lib.sh"

disc="$e2e_work/disc" c="$e2e_work/c"
make_prefix "c:$c" "d:$disc:cdrom"
make_install_disc "$disc"

start_cdmenu "$disc"
# The directory dialog opens on C:\; OK installs there, the success box ends the run.
open_directory_dialog 250 50
press_ok_and_answer_box
xdotool search --onlyvisible --name '^Processing$' > /dev/null 2>&1 && fail "the progress dialog outlived the run"

mkdir -p "$e2e_work/reference"
unrar x -idq -y "$disc/GAME.RAR" "$e2e_work/reference/" > /dev/null
diff -r "$e2e_work/reference" "$c" || fail "the installed tree differs from unrar x"

# The menu is still there and quits as usual.
kill -0 $pid || fail "cdmenu ended after the install"
xdotool mousemove $((wx + 250)) $((wy + 120)) click 1
wait_exit $pid 10
echo "e2e install: archive unpacked into C:\\ as unrar x unpacks it"
