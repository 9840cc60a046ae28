#!/bin/bash
# The menu and the install dialogs as a screen reader finds them: with the desktop's
# accessibility bus running (at-spi-bus-launcher in a session bus of the test's own,
# accessibility switched on as a screen reader switches it on), the trees read
# through AT-SPI hold the window named by the game, the four buttons as push buttons
# named by their captions as shown; their default action presses them: Install opens
# the directory dialog (the path edit and the folder tree named by their labels), its
# OK installs, the progress dialog names the archive and the file by their labels and
# its bar has a value, the closing box's OK closes it, and Quit ends the program.
# The disc's own menu (the release programs with the libraries a disc carries) reads
# the same.
set -euo pipefail
here=$(dirname "$0")
. "$here/../lib.sh"

atspi() { /usr/bin/python3 "$here/atspi.py" "$@"; }

# expect_in_tree WHAT LINE...: each line is in the program's accessible tree.
expect_in_tree() {
  local what=$1 tree line
  shift
  tree=$(atspi tree "$pid") || fail "cannot read the accessible tree of $what"
  for line in "$@"; do
    grep -qxF -- "$line" <<< "$(sed 's/^ *//' <<< "$tree")" || fail "$what: no \"$line\" in the tree:"$'\n'"$tree"
  done
}

start_x 800x600
dbus-daemon --session --nofork --nopidfile --print-address=1 > "$e2e_work/bus" 2> "$e2e_work/bus.log" &
on_exit "kill $!"
for _ in $(seq 50); do [ -s "$e2e_work/bus" ] && break; sleep 0.1; done
DBUS_SESSION_BUS_ADDRESS=$(head -1 "$e2e_work/bus")
[ -n "$DBUS_SESSION_BUS_ADDRESS" ] || fail "the session bus did not start: $(cat "$e2e_work/bus.log")"
export DBUS_SESSION_BUS_ADDRESS
/usr/libexec/at-spi-bus-launcher --launch-immediately > "$e2e_work/launcher.log" 2>&1 &
on_exit "kill $!"
a11y_bus() { gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus "$@"; }
for _ in $(seq 100); do a11y_bus --method org.a11y.Bus.GetAddress > /dev/null 2>&1 && break; sleep 0.1; done
a11y_bus --method org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled '<true>' > /dev/null ||
  fail "the accessibility bus did not start: $(cat "$e2e_work/launcher.log")"

disc="$e2e_work/disc" c="$e2e_work/c"
make_prefix "c:$c" "d:$disc:cdrom"
cp "$CDMENU_BIN/cdmenu" "$disc/cdmenu"
cp "$CDMENU_SOURCE_DIR/tests/data/rar/game.rar" "$disc/GAME.RAR"
cat > "$disc/Install.Ini" <<'INI'
[Install]
Caption=&Install
[Nfo]
Caption=Read &Me
[Diz]
Caption=&About && Credits
[Quit]
Caption=Quit
[GameName]
Caption=Durmask: The Lost Pass
[Config]
Rar=GAME.RAR
INI
start_cdmenu "$disc"
expect_menu() {
  expect_in_tree "$1" "frame 'Durmask: The Lost Pass'" \
    "push button 'Install' action=Press" "push button 'Read Me' action=Press" \
    "push button 'About & Credits' action=Press" "push button 'Quit' action=Press"
}
expect_menu "the menu"

atspi press "$pid" "push button" Install || fail "the default action of Install failed"
wait_window "Choose Directory" > /dev/null
expect_in_tree "the directory dialog" "dialog 'Choose Directory'" "text 'Path' action=SetFocus" "tree 'Directories'"

atspi press "$pid" "push button" OK
wait_window Install 60 > /dev/null
expect_in_tree "the progress dialog" "dialog 'Processing'" "label 'Archive:' description='GAME.RAR'"
tree=$(atspi tree "$pid")
grep -q "^ *label 'File:' description='[^']" <<< "$tree" || fail "the progress dialog names no file: $tree"
grep -Eq "^ *progress bar '' value=[0-9]+ " <<< "$tree" || fail "the progress bar has no value: $tree"
atspi press "$pid" "push button" OK
wait_gone Install "the closing box's OK did not close it"
[ -f "$c/README.TXT" ] || fail "OK in the directory dialog did not install"

atspi press "$pid" "push button" Quit
wait_exit "$pid" 10
echo "  the menu and the install dialogs read and pressed"

# The disc's own menu.
if [ -n "${CDMENU_PACKAGE_BUILD:-}" ]; then
  bundle="$e2e_work/bundle"
  "$CDMENU_SOURCE_DIR/scripts/make-disc-bundle" --programs "$CDMENU_PACKAGE_BUILD/bin" "$bundle" > /dev/null
  cp "$disc/Install.Ini" "$disc/GAME.RAR" "$bundle/"
  start_cdmenu "$bundle"
  expect_menu "the disc's menu"
  atspi press "$pid" "push button" Quit
  wait_exit "$pid" 10
  echo "  the disc's own menu read and quit"
fi
echo "e2e accessibility: the menu and the install dialogs read and pressed through AT-SPI"
