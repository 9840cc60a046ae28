#!/bin/bash
# The menu with keys alone, under openbox, with the real keys. On the sample disc the
# window looks as it does without keys until the first Tab, which draws the focus cue
# on Install and changes nothing else; Return opens the directory dialog, Return
# installs into C:\, Return closes the closing box, and the focus is back on Install
# (three Tabs on, Return quits). On a disc whose captions mark letters, Alt+I opens
# the dialog and Escape closes it (the focus back on Install), I alone opens it and
# installs, and Q quits.
set -euo pipefail
here=$(dirname "$0")
. "$here/../lib.sh"
. "$here/openbox.sh"

c="$e2e_work/c"
mkdir -p "$e2e_work/reference"
unrar x -idq -y "$CDMENU_SOURCE_DIR/samples/disc/GAME.RAR" "$e2e_work/reference/" > /dev/null

# Starts the cdmenu on disc folder $1 (drive D:), as start_cdmenu does.
open_menu() {
  make_prefix "c:$c" "d:$1:cdrom"
  start_cdmenu "$1"
}

differing() { compare -metric AE "$1" "$2" null: 2>&1 || true; }

# Saves the screen as $1 once two screenshots in a row are the same.
settled_screenshot() {
  screenshot "$1"
  for _ in $(seq 50); do
    sleep 0.2
    screenshot "$e2e_work/again.png"
    [ "$(differing "$1" "$e2e_work/again.png")" = 0 ] && return 0
    mv "$e2e_work/again.png" "$1"
  done
  fail "the screen does not settle"
}

# Waits until the screen differs from the screenshot $1, then saves it as $2.
wait_change() {
  for _ in $(seq 50); do
    screenshot "$2"
    [ "$(differing "$1" "$2")" != 0 ] && return 0
    sleep 0.2
  done
  fail "the screen did not change"
}

# Waits until the screen is the screenshot $1 again, else fails with $2.
wait_same() {
  for _ in $(seq 50); do
    screenshot "$e2e_work/now.png"
    [ "$(differing "$1" "$e2e_work/now.png")" = 0 ] && return 0
    sleep 0.2
  done
  fail "$2"
}

# install_with_keys KEY: KEY opens the directory dialog, Return there installs into
# C:\ (OK is the default button), Return closes the closing box.
install_with_keys() {
  xdotool key "$1"
  wait_window "Choose Directory" > /dev/null
  xdotool key Return
  wait_window Install 60 > /dev/null
  xdotool key Return
  wait_gone Install "Return did not close the closing box"
  wait_gone Processing "the progress dialog outlived the run"
  diff -r "$e2e_work/reference" "$c" > /dev/null || fail "$1, Return: the game is not installed as unrar x unpacks it"
  rm -rf "${c:?}"/*
}

start_x 800x600
start_openbox
xdotool mousemove 0 0

# --- The sample disc.
disc="$e2e_work/sample"
cp -r "$CDMENU_SOURCE_DIR/samples/disc" "$disc"
cp "$CDMENU_BIN/cdmenu" "$disc/cdmenu"
open_menu "$disc"
settled_screenshot "$e2e_work/start.png"

# The cue on Install (24,150, 120 x 26): every other pixel of the rectangle 3 pixels
# inside it, and nothing else on the screen changes.
xdotool key Tab
wait_change "$e2e_work/start.png" "$e2e_work/tab.png"
changed=$(convert "$e2e_work/start.png" "$e2e_work/tab.png" -compose difference -composite -threshold 0 \
  -format '%@' info:)
cue="114x20+$((wx + 27))+$((wy + 153))"
[ "$changed" = "$cue" ] || fail "Tab changed $changed, not the focus cue $cue"
dots=$(awk 'BEGIN { for (y = 0; y < 20; y++) for (x = 0; x < 114; x++)
  if ((x == 0 || x == 113 || y == 0 || y == 19) && (x + y) % 2 == 0) n++; print n }')
count=$(differing "$e2e_work/start.png" "$e2e_work/tab.png")
[ "$count" = "$dots" ] || fail "the focus cue has $count pixels, not $dots"

install_with_keys Return
# The focus came back to Install: the screen is as it was after the Tab.
wait_same "$e2e_work/tab.png" "after the install the focus cue is not back on Install"
xdotool key Tab Tab Tab Return
wait_exit "$pid" 10
echo "  sample disc: installed and quit with Tab and Return alone"

# --- Captions that mark letters.
disc="$e2e_work/marked"
mkdir -p "$disc"
cp "$CDMENU_BIN/cdmenu" "$disc/cdmenu"
cp "$CDMENU_SOURCE_DIR/samples/disc/GAME.RAR" "$disc/GAME.RAR"
cat > "$disc/Install.Ini" <<'INI'
[Install]
Caption=&Install
Width=100
[Nfo]
Caption=Read &Me
Width=100
[Diz]
Caption=&About && Credits
Width=100
[Quit]
Caption=&Quit
Width=100
[Config]
Rar=GAME.RAR
INI
open_menu "$disc"
# Install (10,10; white): a dot of its cue 3 pixels inside, not drawn before a key.
wait_pixel $((wx + 13)) $((wy + 13)) 255,255,255
xdotool key alt+i
wait_window "Choose Directory" > /dev/null
xdotool key Escape
wait_gone "Choose Directory" "Escape did not close the directory dialog"
wait_pixel $((wx + 13)) $((wy + 13)) 0,0,0  # the focus back on Install, with its cue
[ -z "$(ls -A "$c")" ] || fail "the cancelled dialog installed: $(ls "$c")"
install_with_keys i
xdotool key q
wait_exit "$pid" 10
echo "  marked captions: Alt+I and I opened the dialog, the game installed, Q quit"
echo "e2e menu keys: installed and quit with keys alone"
