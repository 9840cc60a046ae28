#!/bin/bash
# scripts/make-disc-image's autostart files, read back from the images it writes:
# autorun.sh always; with Windows programs beside the Linux ones, autorun.inf opening
# cdmenu.exe with the icon Install.Ini's [Icon] Icon names, found as the programs find
# it (any letter case, also beyond ASCII, blanks and one pair of quotes left out,
# Windows-1252 or UTF-16 with its byte-order mark in either byte order, the first of two equal sections)
# and written in Windows-1252 (UTF-16 for a name that has no place there), or the
# menu's own icon when the named file is not on the disc; a disc folder's own
# autorun.inf kept; without Windows programs no autorun.inf. Every image carries our
# licence and the programs' source (the release build's archive, and the Windows
# programs' own when their tree differs) with the readmes that name it and the
# makers' offer. Stand-in Windows programs, built here with MinGW-w64; the licences
# come from the Windows toolchain (scripts/build-windows), so the test is skipped
# without it.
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
# Stand-ins built from this tree (the release build's source archive beside them),
# and from another tree.
mkdir -p "$work/same/windows" "$work/same/source" "$work/other/source" "$work/tree/cdmenu-1.0.0"
printf 'int main(void) { return 0; }\n' > "$work/stand-in.c"
for program in cdmenu dxcheck; do x86_64-w64-mingw32-gcc -o "$work/same/windows/$program.exe" "$work/stand-in.c"; done
cp -r "$work/same/windows" "$work/other/"
source=$(ls "$release"/source/cdmenu_*.txz)
cp "$source" "$work/same/source/"
printf 'cdmenu 1.0.0: the source tree its programs were built from.\n\nAnother tree.\n' > "$work/tree/cdmenu-1.0.0/BUILT-FROM.txt"
tar -cJf "$work/other/source/${source##*/}" -C "$work/tree" cdmenu-1.0.0
offer='Northwind Interactive, Box 12, Umeå'

# The names in the root folder of image $1.
root_of() { xorriso -indev "$1" -ls / 2> /dev/null | sed "s/^'\\(.*\\)'\$/\\1/"; }
# The file named $2 (in any letter case in the root folder) of image $1, or nothing.
# Each call extracts into a folder of its own: read through <(...), a call can still
# be cleaning up when the next one starts (grep -q stops reading at its match).
from_image() {
  local entry=$2 folder
  case $2 in */*) ;; *) entry=$(root_of "$1" | grep -ix "$2" | head -1) || return 0 ;; esac
  folder=$(mktemp -d -p "$work")
  xorriso -osirrox on -indev "$1" -extract "/$entry" "$folder/file" > /dev/null 2>&1 && cat "$folder/file"
  rm -rf "$folder"
}

# Rows: name | Install.Ini | extra files (path=text;...) | options | autorun.inf wanted
# (\r, \n and \xNN written out; "-" for none). Options: --windows (from this tree),
# --windows-other (from another), --no-windows, --source-offer.
rows=(
  'the disc icon|[Icon]\r\nIcon=disc.ico\r\n|disc.ico=ico|--windows|[autorun]\r\nopen=cdmenu.exe\r\nicon=disc.ico\r\n'
  'a Windows-1252 name|[Icon]\r\nIcon=Art\\\xc4pple.ico\r\n|Art/Äpple.ico=ico|--windows --source-offer|[autorun]\r\nopen=cdmenu.exe\r\nicon=Art\\\xc4pple.ico\r\n'
  'letter case beyond ASCII|[Icon]\r\nIcon=ART\\\xc4PPLE.ICO\r\n|art/äpple.ico=ico|--windows-other|[autorun]\r\nopen=cdmenu.exe\r\nicon=art\\\xe4pple.ico\r\n'
  'a name Windows-1252 lacks|[Icon]\r\nIcon=\xce\xa9.ico\r\n|Ω.ico=ico|--windows|\xff\xfe[\0a\0u\0t\0o\0r\0u\0n\0]\0\r\0\n\0o\0p\0e\0n\0=\0c\0d\0m\0e\0n\0u\0.\0e\0x\0e\0\r\0\n\0i\0c\0o\0n\0=\0\xa9\x03.\0i\0c\0o\0\r\0\n\0'
  'icon in a folder, any case, blanks and quotes|[ICON]\r\n  icon =  "Gfx\\Disc.ICO" \r\n|gfx/disc.ico=ico|--windows|[autorun]\r\nopen=cdmenu.exe\r\nicon=gfx\\disc.ico\r\n'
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
  options=()
  windows=0 other=0 offered=0
  for word in $option; do
    case $word in
      --windows) options+=(--windows "$work/same/windows"); windows=1 ;;
      --windows-other) options+=(--windows "$work/other/windows"); windows=1 other=1 ;;
      --source-offer) options+=(--source-offer "$offer"); offered=1 ;;
      *) options+=("$word") ;;
    esac
  done
  "$CDMENU_SOURCE_DIR/scripts/make-disc-image" --bundle "$work/bundle" "${options[@]}" "$disc" "$image" > /dev/null 2>&1 ||
    fail "$name: make-disc-image failed"
  # autorun.sh starts the disc's cdmenu, which is on the image.
  grep -q '^for menu in "$disc/cdmenu" "$disc/CDMENU"; do$' <(from_image "$image" autorun.sh) ||
    fail "$name: autorun.sh does not start the disc's cdmenu"
  [ -n "$(from_image "$image" cdmenu | head -c 4)" ] || fail "$name: no cdmenu on the image"
  [ "$(root_of "$image" | grep -cix autorun.inf)" -le 1 ] || fail "$name: two autorun.inf on the image"
  # Our licence and the programs' source, on every image.
  cmp -s <(from_image "$image" source/"${source##*/}") "$source" || fail "$name: the image does not carry ${source##*/}"
  grep -q "^${source##*/} holds the source of cdmenu" <(from_image "$image" source/readme.txt) ||
    fail "$name: source/readme.txt does not name the source archive"
  grep -q 'Permission is hereby granted' <(from_image "$image" linux/licences/cdmenu.txt) ||
    fail "$name: linux/licences/cdmenu.txt is not our licence"
  grep -q 'Their source is on this disc' <(from_image "$image" linux/readme.txt) || fail "$name: no linux/readme.txt"
  grep -qE '^  qt6-base +[0-9]' <(from_image "$image" linux/readme.txt) ||
    fail "$name: linux/readme.txt does not name Qt's source package"
  if [ $offered -eq 1 ]; then
    for file in source/readme.txt windows/readme.txt; do
      LC_ALL=C grep -q "offer the source: $(printf '%s' "$offer" | iconv -t WINDOWS-1252)" <(from_image "$image" $file | tr -d '\r' | tr '\n' ' ') ||
        fail "$name: $file does not carry the makers' offer"
    done
  fi
  if [ $windows -eq 1 ]; then
    grep -q 'Permission is hereby granted' <(from_image "$image" windows/licences/cdmenu.txt) ||
      fail "$name: windows/licences/cdmenu.txt is not our licence"
    windows_source=source\\${source##*/}
    if [ $other -eq 1 ]; then
      windows_source=source\\$(basename "$source" .txz)_windows.txz
      cmp -s <(from_image "$image" "source/$(basename "$source" .txz)_windows.txz") "$work/other/source/${source##*/}" ||
        fail "$name: the Windows programs' own source is not on the image"
    fi
    grep -qF "$windows_source" <(from_image "$image" windows/readme.txt) ||
      fail "$name: windows/readme.txt does not name $windows_source"
  fi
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
echo "make-disc-image: autorun.sh and autorun.inf as the disc's files say, our licence and source, in ${#rows[@]} cases"
