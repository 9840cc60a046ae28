#!/bin/bash
# scripts/make-disc-image's autostart files, read back from the images it writes:
# autorun.sh always; with Windows programs beside the Linux ones, autorun.inf opening
# cdmenu.exe with the icon Install.Ini's [Icon] Icon names, read as the menu reads the
# file (any letter case, blanks and one pair of quotes left out, UTF-16 with its
# byte-order mark in either byte order, the first of two equal sections), or the
# menu's own icon when the named file is not on the disc; a disc folder's own
# autorun.inf kept; without Windows programs no autorun.inf. Stand-in Windows
# programs, built here with MinGW-w64; the licences come from the Windows toolchain
# (scripts/build-windows), so the test is skipped without it.
set -euo pipefail
: "${CDMENU_SOURCE_DIR:?}"
. "$CDMENU_SOURCE_DIR/tests/packaging/release.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
"$CDMENU_SOURCE_DIR/scripts/build-windows" --status ||
  { echo "SKIPPED: the Windows toolchain is not built (scripts/build-windows --toolchain)"; exit 77; }
release_build "$work"
"$CDMENU_SOURCE_DIR/scripts/make-disc-bundle" --programs "$release/bin" "$work/bundle" > /dev/null
mkdir -p "$work/windows"
printf 'int main(void) { return 0; }\n' > "$work/stand-in.c"
for program in cdmenu dxcheck; do x86_64-w64-mingw32-gcc -o "$work/windows/$program.exe" "$work/stand-in.c"; done

# The names in the root folder of image $1.
root_of() { xorriso -indev "$1" -ls / 2> /dev/null | sed "s/^'\\(.*\\)'\$/\\1/"; }
# The file named $2 in any letter case in the root folder of image $1, or nothing.
from_image() {
  local entry
  entry=$(root_of "$1" | grep -ix "$2" | head -1) || return 0
  xorriso -osirrox on -indev "$1" -extract "/$entry" "$work/extracted" > /dev/null 2>&1 && cat "$work/extracted"
  rm -f "$work/extracted"
}

# Rows: name | Install.Ini | extra files (path=text;...) | options | autorun.inf wanted
# (\r and \n written out; "-" for none).
rows=(
  'the disc icon|[Icon]\r\nIcon=disc.ico\r\n|disc.ico=ico|--windows|[autorun]\r\nopen=cdmenu.exe\r\nicon=disc.ico\r\n'
  'icon in a folder, any case, blanks and quotes|[ICON]\r\n  icon =  "Gfx\\Disc.ICO" \r\n|gfx/disc.ico=ico|--windows|[autorun]\r\nopen=cdmenu.exe\r\nicon=Gfx\\Disc.ICO\r\n'
  'UTF-16 Install.Ini|utf16:[Icon]\r\nIcon=disc.ico\r\n|disc.ico=ico|--windows|[autorun]\r\nopen=cdmenu.exe\r\nicon=disc.ico\r\n'
  'UTF-16 Install.Ini, big-endian|utf16be:[Icon]\r\nIcon=disc.ico\r\n|disc.ico=ico|--windows|[autorun]\r\nopen=cdmenu.exe\r\nicon=disc.ico\r\n'
  'the named icon is missing|[Icon]\r\nIcon=gone.ico\r\n||--windows|[autorun]\r\nopen=cdmenu.exe\r\nicon=cdmenu.exe,0\r\n'
  'no icon section|[Install]\r\nLeft=10\r\n|disc.ico=ico|--windows|[autorun]\r\nopen=cdmenu.exe\r\nicon=cdmenu.exe,0\r\n'
  'the first of two Icon sections|[Icon]\r\n[Install]\r\nLeft=1\r\n[Icon]\r\nIcon=disc.ico\r\n|disc.ico=ico|--windows|[autorun]\r\nopen=cdmenu.exe\r\nicon=cdmenu.exe,0\r\n'
  'the disc'"'"'s own autorun.inf|[Icon]\r\nIcon=disc.ico\r\n|disc.ico=ico;AUTORUN.INF=[autorun]\r\nopen=setup.exe\r\n|--windows|[autorun]\r\nopen=setup.exe\r\n'
  'no Windows programs|[Icon]\r\nIcon=disc.ico\r\n|disc.ico=ico|--no-windows|-'
)
for row in "${rows[@]}"; do
  IFS='|' read -r name ini extras option wanted <<< "$row"
  disc=$work/disc image=$work/disc.iso
  rm -rf "$disc" && mkdir -p "$disc"
  case $ini in
    utf16:*) printf '\xff\xfe' > "$disc/Install.Ini"; printf "${ini#utf16:}" | iconv -f UTF-8 -t UTF-16LE >> "$disc/Install.Ini" ;;
    utf16be:*) printf '\xfe\xff' > "$disc/Install.Ini"; printf "${ini#utf16be:}" | iconv -f UTF-8 -t UTF-16BE >> "$disc/Install.Ini" ;;
    *) printf "$ini" > "$disc/Install.Ini" ;;
  esac
  IFS=';' read -r -a files <<< "$extras"
  for file in "${files[@]}"; do
    mkdir -p "$disc/$(dirname "${file%%=*}")"
    printf "${file#*=}" > "$disc/${file%%=*}"
  done
  options=("$option")
  [ "$option" = --windows ] && options+=("$work/windows")
  "$CDMENU_SOURCE_DIR/scripts/make-disc-image" --bundle "$work/bundle" "${options[@]}" "$disc" "$image" > /dev/null 2>&1 ||
    fail "$name: make-disc-image failed"
  # autorun.sh starts the disc's cdmenu, which is on the image.
  grep -q '^for menu in "$disc/cdmenu" "$disc/CDMENU"; do$' <(from_image "$image" autorun.sh) ||
    fail "$name: autorun.sh does not start the disc's cdmenu"
  [ -n "$(from_image "$image" cdmenu | head -c 4)" ] || fail "$name: no cdmenu on the image"
  [ "$(root_of "$image" | grep -cix autorun.inf)" -le 1 ] || fail "$name: two autorun.inf on the image"
  got=$(from_image "$image" autorun.inf | od -An -c | tr -s ' \n' ' ')
  if [ "$wanted" = - ]; then
    [ -z "$got" ] || fail "$name: an autorun.inf on the image:$got"
    [ -z "$(from_image "$image" cdmenu.exe | head -c 2)" ] || fail "$name: cdmenu.exe on the image"
    continue
  fi
  [ "$got" = "$(printf "$wanted" | od -An -c | tr -s ' \n' ' ')" ] || fail "$name: autorun.inf is$got"
  for program in cdmenu.exe dxcheck.exe; do
    [ "$(from_image "$image" "$program" | head -c 2)" = MZ ] || fail "$name: no $program on the image"
  done
done
echo "make-disc-image: autorun.sh and autorun.inf as the disc's files say, in ${#rows[@]} cases"
