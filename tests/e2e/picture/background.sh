#!/bin/bash
# The real cdmenu under Xvfb with a background picture: the window takes the
# picture's size plus the bar, and shows the picture decoded to 256 colours
# exactly as djpeg decodes it with the same settings.
set -euo pipefail
. "$(dirname "$0")/../lib.sh"

disc="$e2e_work/disc"
make_prefix "c:$e2e_work/c" "d:$disc:cdrom"
cp "$CDMENU_BIN/cdmenu" "$disc/cdmenu"
cp "$CDMENU_SOURCE_DIR/tests/data/jpeg/wide.jpg" "$disc/back.jpg"   # 640 x 400
cat > "$disc/Install.Ini" <<'INI'
[Quit]
Left=10
Top=10
Width=60
Height=20
[BackgroundImage]
Image=back.jpg
INI
# The reference: 256 colours, two passes, Floyd-Steinberg, integer DCT.
djpeg -bmp -colors 256 -outfile "$e2e_work/expected.bmp" "$disc/back.jpg"

start_cdmenu "$disc"
size=$(xdotool getwindowgeometry --shell "$win" | awk -F= '/^WIDTH=/{w=$2} /^HEIGHT=/{h=$2} END{print w "x" h}')
[ "$size" = 640x417 ] || fail "window is $size, expected 640x417"
[ "$wx" = $(( (800 - 640) / 2 )) ] && [ "$wy" = $(( (600 - 417) / 2 )) ] || fail "window at $wx,$wy is not centred"

# Points of the picture clear of the button, the credit label and the bar.
expected_at() {
  convert "$e2e_work/expected.bmp" -format "%[fx:int(255*p{$1,$2}.r)],%[fx:int(255*p{$1,$2}.g)],%[fx:int(255*p{$1,$2}.b)]" info:
}
wait_pixel $((wx + 320)) $((wy + 200)) "$(expected_at 320 200)"   # painted by now
screenshot "$e2e_work/screen.png"
for point in "100 300" "600 60" "639 399" "0 399"; do
  read -r x y <<< "$point"
  want=$(expected_at "$x" "$y")
  sx=$((wx + x)) sy=$((wy + y))
  got=$(convert "$e2e_work/screen.png" -format "%[fx:int(255*p{$sx,$sy}.r)],%[fx:int(255*p{$sx,$sy}.g)],%[fx:int(255*p{$sx,$sy}.b)]" info:)
  [ "$got" = "$want" ] || fail "picture pixel $x,$y is $got on screen, expected $want"
done
echo "e2e background picture: window size and picture pixels verified"
