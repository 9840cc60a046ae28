#!/bin/bash
# The real cdmenu on a disc folder under Xvfb: the real pointer over a button changes
# its colour on screen, and a click on Quit ends the program.
set -euo pipefail
. "$(dirname "$0")/../lib.sh"

disc="$e2e_work/disc"
make_prefix "c:$e2e_work/c" "d:$disc:cdrom"
cp "$CDMENU_BIN/cdmenu" "$disc/cdmenu"
cat > "$disc/Install.Ini" <<'INI'
[Install]
Left=200
Top=30
Width=100
Height=40
Color=clWhite
MouseColor=clRed
[Quit]
Left=200
Top=100
Width=100
Height=40
Color=clLime
MouseColor=clBlue
INI

start_cdmenu "$disc"
[ "$wx" = $(( (800 - 509) / 2 )) ] && [ "$wy" = $(( (600 - 479) / 2 )) ] || fail "window at $wx,$wy is not centred"

# A point inside the Install button, clear of its caption.
bx=$((wx + 205)) by=$((wy + 35))
xdotool mousemove $((wx + 300)) $((wy + 300))
wait_pixel $bx $by 255,255,255
xdotool mousemove $bx $by
wait_pixel $bx $by 255,0,0
xdotool mousemove $((wx + 300)) $((wy + 300))
wait_pixel $bx $by 255,255,255

qx=$((wx + 205)) qy=$((wy + 105))
wait_pixel $qx $qy 0,255,0
xdotool mousemove $qx $qy
wait_pixel $qx $qy 0,0,255
xdotool click 1
wait_exit $pid 10
echo "e2e menu: hover colours and Quit verified"
