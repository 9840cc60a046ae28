#!/bin/bash
# cdmenu.exe on the sample disc under wine64: the 509 x 479 menu centred on the
# screen with the sample's picture decoded exactly as djpeg decodes it, the hover
# colours under the real pointer, the two texts in Notepad, the directory dialog's
# keys (Escape cancels, Enter presses OK, Alt+P, the Create question's Y and N, the
# error for a folder two levels deep), Ctrl+C in a box with a long path, two installs
# into the Wine prefix's C: that give what `unrar x` gives, and the menu's keys (Tab,
# Shift+Tab, Return, Up), which quit.
set -euo pipefail
. "$(dirname "$0")/../lib.sh"
. "$(dirname "$0")/winlib.sh"

disc=$e2e_work/disc
cp -r "$CDMENU_SOURCE_DIR/samples/disc" "$disc"
cp "$win_bin/cdmenu.exe" "$disc/"
wine_disc "$disc"
c=$WINEPREFIX/dosdevices/c:
mkdir -p "$e2e_work/reference"
unrar x -idq -y "$disc/GAME.RAR" "$e2e_work/reference/" > /dev/null
mapfile -t members < <(ls "$e2e_work/reference")
# What the installs write into C:, gone before and after.
clean_c() { for m in "${members[@]}" Durmask Games; do rm -rf "${c:?}/$m"; done; }
clean_c
on_exit clean_c

start_x 800x600
wine_start "$e2e_work/cdmenu.log" 'D:\cdmenu.exe'
win=$(wait_window MainForm 60)
read -r wx wy < <(window_origin "$win")
size=$(xdotool getwindowgeometry --shell "$win" | awk -F= '/^WIDTH=/{w=$2} /^HEIGHT=/{h=$2} END{print w "x" h}')
[ "$size" = 509x479 ] || fail "the menu window is $size, expected 509x479"
[ "$wx $wy" = "$(((800 - 509) / 2)) $(((600 - 479) / 2))" ] || fail "the menu window at $wx,$wy is not centred"

# The picture: the window's top 509 x 462 against djpeg's 256 colours (two passes,
# Floyd-Steinberg, integer DCT), every pixel but the four buttons and the credit label.
djpeg -bmp -colors 256 -outfile "$e2e_work/expected.bmp" "$disc/background.jpg"
expected_at() {
  convert "$e2e_work/expected.bmp" -format "%[fx:int(255*p{$1,$2}.r)],%[fx:int(255*p{$1,$2}.g)],%[fx:int(255*p{$1,$2}.b)]" info:
}
xdotool mousemove 5 5
wait_pixel $((wx + 300)) $((wy + 400)) "$(expected_at 300 400)" 20  # painted by now
screenshot "$e2e_work/screen.png"
mask=(-fill black -draw 'rectangle 24,150 143,175' -draw 'rectangle 24,184 143,209'
  -draw 'rectangle 24,218 143,243' -draw 'rectangle 24,252 143,277' -draw 'rectangle 430,0 508,15')
convert "$e2e_work/screen.png" -crop "509x462+$wx+$wy" +repage "${mask[@]}" "$e2e_work/shown.png"
convert "$e2e_work/expected.bmp" "${mask[@]}" "$e2e_work/expected.png"
differ=$(compare -metric AE "$e2e_work/shown.png" "$e2e_work/expected.png" null: 2>&1) || true
[ "$differ" = 0 ] || fail "$differ pixels of the picture differ from djpeg's"
wait_pixel $((wx + 254)) $((wy + 475)) 192,192,192  # the bar in the disc's clSilver

# Hover: Install (24,150, 120 x 26) turns from clBlack to clPurple under the pointer.
bx=$((wx + 28)) by=$((wy + 154))
wait_pixel $bx $by 0,0,0
xdotool mousemove $bx $by
wait_pixel $bx $by 128,0,128
xdotool mousemove 5 5
wait_pixel $bx $by 0,0,0

# Read Me and About open their texts in Windows' own Notepad, which Alt+F4 closes.
for button in "184 DURMASK.NFO" "218 FILE_ID.DIZ"; do
  read -r top file <<< "$button"
  xdotool mousemove $((wx + 84)) $((wy + top + 13)) click 1
  answer "$file - Notepad" alt+F4
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name ' - Notepad$' > /dev/null 2>&1 || break
    sleep 0.2
  done
  xdotool search --onlyvisible --name ' - Notepad$' > /dev/null 2>&1 && fail "Notepad stays after Alt+F4"
done
echo "ok: Read Me and About open DURMASK.NFO and FILE_ID.DIZ in Notepad"

open_dialog() {
  xdotool mousemove $((wx + 84)) $((wy + 163)) click 1
  answer "Choose Directory" "$@"
}
installed() {
  local folder=$1 m
  for m in "${members[@]}"; do
    diff -r "$e2e_work/reference/$m" "$folder/$m" || fail "$m installed into $folder differs from unrar x"
  done
}

# Escape cancels: nothing is installed.
open_dialog Escape
wait_gone "Choose Directory"
sleep 1
xdotool search --onlyvisible --name '^Processing$' > /dev/null 2>&1 && fail "Escape started the install"
for m in "${members[@]}"; do [ ! -e "$c/$m" ] || fail "Escape installed $m"; done

# The dialog opens on C:\; Enter presses OK and the game lands in the root of C:.
open_dialog Return
answer Install Return
wait_gone Install
wait_gone Processing
installed "$c"
echo "ok: Enter on C:\\ installs into the root of the Wine C: as unrar x unpacks"
clean_c

# Alt+P takes the keys back to the path edit from Cancel. A typed folder two levels
# below C:\ cannot be made (one level only): Y to the question gives the error and
# the dialog stays; N to the question keeps the dialog; Y for a folder one level
# down makes it and installs there.
open_dialog Tab Tab alt+p ctrl+a
xdotool type 'C:\Games\Durmask'
xdotool key Return
answer Directory y
answer Error Return
wait_gone Error
[ ! -e "$c/Games" ] || fail "a folder two levels deep was made"
answer "Choose Directory" ctrl+a
xdotool type 'C:\Durmask'
xdotool key Return
answer Directory n
wait_gone Directory
[ ! -e "$c/Durmask" ] || fail "N made the folder"
# A path too long for one line of the question wraps inside the box; Ctrl+C
# copies the question with the path as typed (Windows' copy of a box), without
# the invisible characters that let it wrap.
long='C:\Games\'$(printf 'Durmask%.0s' $(seq 20))
answer "Choose Directory" ctrl+a
xdotool type "$long"
xdotool key Return
answer Directory ctrl+c
sleep 0.5
copied=$(python3 -c 'import tkinter; r = tkinter.Tk(); r.withdraw(); print(r.clipboard_get(type="UTF8_STRING"))') ||
  fail "nothing to read on the clipboard after Ctrl+C in the question"
! grep -q $'\xe2\x80\x8b' <<< "$copied" || fail "Ctrl+C copied the path with its invisible break characters"
grep -qF "Directory $long doesn't exist. Create It ?" <<< "$copied" || fail "Ctrl+C copied: $copied"
xdotool key n
wait_gone Directory
answer "Choose Directory" ctrl+a
xdotool type 'C:\Durmask'
answer "Choose Directory" Return
answer Directory y
answer Install Return
wait_gone Install
wait_gone "Choose Directory"
installed "$c/Durmask"
echo "ok: Alt+P, the Create question's N and Y, the error two levels deep, Ctrl+C of a long path, the install into C:\\Durmask"

# The menu's keys, after a click on the menu away from its buttons. The last click
# on Install gave it the focus, without a cue: Tab moves the focus on to Read Me
# (24,184) and draws its cue (a white dot 3 pixels inside the black face), Shift+Tab
# takes it back to Install, Return opens the directory dialog, Escape closes it, and
# Up from Install goes round to Quit (24,252), whose Return ends the program.
kill -0 "$win_pid" || fail "cdmenu.exe ended after the installs"
xdotool mousemove $((wx + 300)) $((wy + 300)) click 1
cue_on() { wait_pixel $((wx + 27)) $((wy + $1 + 3)) "$2"; }
cue_on 150 0,0,0
xdotool key Tab
cue_on 184 255,255,255
cue_on 150 0,0,0
xdotool key shift+Tab
cue_on 150 255,255,255
xdotool key Return
answer "Choose Directory" Escape
wait_gone "Choose Directory"
xdotool mousemove $((wx + 300)) $((wy + 300))
cue_on 150 255,255,255  # the focus back on Install
xdotool key Up
cue_on 252 255,255,255
xdotool key Return
wait_exit "$win_pid" 20
echo "e2e cdmenu.exe under Wine: the sample's menu, picture, hover, dialog keys, installs and menu keys verified"
