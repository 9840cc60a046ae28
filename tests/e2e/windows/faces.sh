#!/bin/bash
# cdmenu.exe under wine64 draws the design's faces as the Linux cdmenu draws them:
# on a disc that keeps the default faces (MS Sans Serif 8 pt: the Install caption,
# the bar's game name in its default bold and the publisher's name in regular) and
# names Arial for a caption, the bar and the captions on a screenshot of each
# program, on the same display size, have the same pixels. Both draw MS Sans Serif
# unsmoothed from the same strikes, so it must match to the pixel; Arial is drawn
# smoothed, in Liberation Sans on both (the disc's copy), and may differ by the
# smoothing of the two renderers (Wine's GDI and Qt's FreeType engine), by a
# quarter of the range in a few pixels.
set -euo pipefail
. "$(dirname "$0")/../lib.sh"
. "$(dirname "$0")/winlib.sh"

linux_bin=${CDMENU_LINUX_BIN:?CDMENU_LINUX_BIN must name the folder of the Linux programs}
disc=$e2e_work/disc
mkdir -p "$disc"
cp "$win_bin/cdmenu.exe" "$linux_bin/cdmenu" "$disc/"
# The design's typefaces, as a disc carries them in linux/fonts (scripts/make-disc-bundle).
mkdir -p "$disc/linux/fonts"
for font in /usr/share/wine/fonts/ms_sans_serif.ttf /usr/share/fonts/truetype/liberation2/LiberationSans-*.ttf; do
  cp "$font" "$disc/linux/fonts/$(basename "$font" | tr '[:upper:]-' '[:lower:]_')"
done
# The Linux program finds Qt's plugins in the disc's private folder, as on a disc.
ln -s /usr/lib/x86_64-linux-gnu/qt6/plugins "$disc/linux/plugins"
cat > "$disc/Install.Ini" <<'INI'
[Install]
Left=200
Top=30
Width=100
Height=40
[Nfo]
Left=200
Top=100
Width=100
Height=40
Caption=Read Me
FontName=Arial
FontStyle=10
[GameName]
Caption=Durmask: The Lost Pass
[Editorname]
Caption=Northwind Interactive
INI
wine_disc "$disc"

# shot NAME: the menu window of the program started before, as NAME.png (the
# pointer away from the buttons).
shot() {
  local win wx wy
  win=$(wait_window MainForm 60)
  read -r wx wy < <(window_origin "$win")
  xdotool mousemove 5 5
  sleep 1
  screenshot "$e2e_work/screen.png"
  convert "$e2e_work/screen.png" -crop "509x479+$wx+$wy" +repage "$e2e_work/$1.png"
}

# region NAME WxH+X+Y: that part of NAME.png.
region() { convert "$e2e_work/$1.png" -crop "$2" +repage "$e2e_work/$1-part.png"; }

start_x 800x600
wine_start "$e2e_work/cdmenu.log" 'D:\cdmenu.exe'
shot windows
kill "$win_pid"
wine_cleanup
( cd "$disc" && exec "$disc/cdmenu" ) > "$e2e_work/linux.log" 2>&1 &
linux_pid=$!
on_exit "kill $linux_pid 2>/dev/null"
shot linux
kill "$linux_pid"

# The bar (both names) and the Install caption inside its bevel.
for part in "bar 509x17+0+462" "caption 98x38+201+31"; do
  read -r name geometry <<< "$part"
  region windows "$geometry"
  mv "$e2e_work/windows-part.png" "$e2e_work/windows-$name.png"
  region linux "$geometry"
  differ=$(compare -metric AE "$e2e_work/windows-$name.png" "$e2e_work/linux-part.png" null: 2>&1) || true
  echo "$name: $differ pixels differ"
  [ "$differ" = 0 ] || fail "the $name in MS Sans Serif: $differ pixels differ between cdmenu.exe and cdmenu"
done
# The Arial caption: no more than 20 of its 3724 pixels (half a percent) differ by
# more than a quarter of the range, the smoothing's leeway.
region windows 98x38+201+101
mv "$e2e_work/windows-part.png" "$e2e_work/windows-arial.png"
region linux 98x38+201+101
differ=$(compare -metric AE -fuzz 25% "$e2e_work/windows-arial.png" "$e2e_work/linux-part.png" null: 2>&1) || true
echo "Arial caption: $differ pixels differ by more than a quarter"
[ "$differ" -le 20 ] 2> /dev/null || fail "the Arial caption: $differ pixels differ between cdmenu.exe and cdmenu"
echo "e2e windows faces: cdmenu.exe draws the design's faces as cdmenu does"
