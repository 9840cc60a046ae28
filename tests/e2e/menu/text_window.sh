#!/bin/bash
# The real cdmenu on a computer where nothing can show a text (no Notepad and no
# xdg-open on its PATH): a click on the Read Me button opens the text in a window
# of the menu's own, with the file's name as its title and the text drawn in it;
# Escape closes it, and the menu goes on.
set -euo pipefail
. "$(dirname "$0")/../lib.sh"

disc="$e2e_work/disc"
make_prefix "c:$e2e_work/c" "d:$disc:cdrom"
cp "$CDMENU_BIN/cdmenu" "$disc/cdmenu"
cat > "$disc/Install.Ini" <<'INI'
[Nfo]
Left=200
Top=30
Width=100
Height=40
Caption=Read Me
[Quit]
Left=200
Top=100
Width=100
Height=40
[Config]
Nfo=README.NFO
INI
printf 'R\xe4ksm\xf6rg\xe5s\r\n\r\n####################\r\n####################\r\n' > "$disc/README.NFO"
mkdir -p "$e2e_work/nothing"

start_cdmenu "$disc" PATH="$e2e_work/nothing"

xdotool mousemove $((wx + 250)) $((wy + 50)) click 1
text=$(wait_window README.NFO 15)
eval "$(xdotool getwindowgeometry --shell "$text" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
[ "$WIDTH" -gt 300 ] && [ "$HEIGHT" -gt 200 ] || fail "the text window is only ${WIDTH}x$HEIGHT"
# The text's rows of "#" are drawn: dark pixels in the window's upper left part.
screenshot "$e2e_work/text.png"
dark=$(convert "$e2e_work/text.png" -crop "$((WIDTH / 2))x$((HEIGHT / 3))+$X+$Y" -colorspace Gray -threshold 50% \
  -format '%[fx:int(w*h*(1-mean))]' info:)
[ "$dark" -gt 100 ] || fail "the text window shows no text ($dark dark pixels)"
# The pointer over the text window gives it the keys.
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
xdotool key Escape
wait_gone README.NFO "Escape did not close the text window"

xdotool mousemove $((wx + 250)) $((wy + 120)) click 1
wait_exit $pid 10
echo "e2e menu: with nothing to show a text, Read Me opens it in the menu's own window; Escape closes it"
