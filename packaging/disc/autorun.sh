#!/bin/sh
# Usage: autorun.sh  (no options: a desktop runs it after mounting the disc)
#
# Starts the menu of this disc. When the menu cannot start, says why in a window
# (the first of zenity, kdialog and xmessage the desktop has, else a notification
# over D-Bus) and on standard error, and exits with a status other than 0.
case ${1:-} in
  -h | --help) sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;;
  '') ;;
  -*) echo "autorun.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
  *) echo "autorun.sh: unexpected argument $1 (see --help)" >&2; exit 2 ;;
esac
# scripts/make-disc-image fills in what it knows of the disc's programs:
title=@TITLE@      # the disc's name, the windows' title
loader=@LOADER@    # the program loader the programs name
glibc=@GLIBC@      # the oldest C library they run on
cxx=@CXX@          # and the oldest C++ run-time
disc=$(cd "$(dirname "$0")" && pwd)

gvariant() { printf '"%s"' "$(printf '%s' "$1" | sed 's/[\\"]/\\&/g')"; }

# tell TEXT: the reason, in a window where the desktop can show one.
tell() {
  printf 'autorun.sh: %s\n' "$1" >&2
  if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    if command -v zenity > /dev/null 2>&1; then
      zenity --error --title="$title" --text="$1" 2> /dev/null
      return
    elif command -v kdialog > /dev/null 2>&1; then
      kdialog --title "$title" --error "$1" 2> /dev/null
      return
    elif [ -n "${DISPLAY:-}" ] && command -v xmessage > /dev/null 2>&1; then
      # xmessage does not wrap a long line: the text comes in lines of a box's width.
      printf '%s\n' "$1" | fold -s -w 60 | xmessage -title "$title" -center -buttons OK:0 -default OK -file - 2> /dev/null
      return
    fi
  fi
  if command -v gdbus > /dev/null 2>&1; then
    # gdbus reads each argument as a GVariant text: strings in quotes.
    gdbus call --session --dest org.freedesktop.Notifications --object-path /org/freedesktop/Notifications \
      --method org.freedesktop.Notifications.Notify -- "$(gvariant "$title")" 0 "'dialog-error'" \
      "$(gvariant "$title")" "$(gvariant "$1")" '[]' '{}' -1 > /dev/null 2>&1
  fi
}

# The menu: the disc's cdmenu (CDMENU on a disc with plain names), run through the
# loader when the disc gives it no execute permission (a disc without Rock Ridge
# mounted with a file mode that has none). Its mode bits tell, not `test -x`: root,
# and some FUSE drivers, answer yes for any file.
for menu in "$disc/cdmenu" "$disc/CDMENU"; do
  [ -f "$menu" ] && break
  menu=
done
[ -n "$menu" ] || { tell "This disc's menu program is missing ($disc has no cdmenu)."; exit 1; }

work=$(mktemp -d "${XDG_RUNTIME_DIR:-${TMPDIR:-/tmp}}/cdmenu-disc.XXXXXX") || {
  tell "The disc's menu cannot start: there is no private folder to start it from (XDG_RUNTIME_DIR)."
  exit 1
}
child=
trap 'rm -rf "$work"' EXIT
trap '[ -z "$child" ] || kill "$child" 2> /dev/null; exit 143' INT TERM HUP

# run PROGRAM: runs the menu on the disc, in the background so that a signal to this
# script reaches it too; its standard error is shown and kept in $work/errors. Sets
# status.
run() {
  ran=$1
  rm -f "$work/errors" "$work/pipe"
  mkfifo "$work/pipe"
  tee "$work/errors" < "$work/pipe" >&2 &
  case $(ls -lL "$1" | cut -c1-10) in
    *x* | *s*) "$1" "$disc" 2> "$work/pipe" & ;;
    *) "$loader" "$1" "$disc" 2> "$work/pipe" & ;;
  esac
  child=$!
  wait "$child"
  status=$?
  child=
  wait
}

run "$menu"
# A disc mounted noexec lets nothing of it be run or mapped as code: the programs
# run from a private copy (a folder only this user can reach), the disc stays the disc.
if [ $status -eq 126 ] || { [ $status -eq 127 ] && grep -q 'failed to map segment' "$work/errors"; }; then
  mkdir "$work/programs"
  for file in "$disc"/cdmenu "$disc"/CDMENU "$disc"/dxcheck "$disc"/DXCHECK "$disc"/libdsetup.so \
    "$disc"/LIBDSETUP.SO "$disc"/linux "$disc"/LINUX; do
    [ -e "$file" ] && cp -R "$file" "$work/programs/"
  done
  chmod -R u+w "$work/programs"
  chmod u+x "$work/programs/${menu##*/}"
  printf 'autorun.sh: the disc is mounted noexec: running its programs from %s\n' "$work/programs" >&2
  run "$work/programs/${menu##*/}"
fi
# 0: ended as it should; 2: the menu showed its own box.
[ $status -eq 0 ] || [ $status -eq 2 ] && exit $status

errors=$work/errors
lacks() { tell "This computer lacks a library the disc's menu needs: $1. Install it, then start the disc again."; }
# The library the loader names (by its path when a file is there but unusable).
missing=$(sed -n 's/.*error while loading shared libraries: \([^:]*\):.*/\1/p' "$errors" | head -1)
missing=${missing##*/}
if grep -q "version .GLIBC_[0-9.]*' not found" "$errors"; then
  tell "This computer's system is older than this disc supports (glibc $glibc or newer is needed)."
elif grep -q "version .\(GLIBCXX\|CXXABI\)_[0-9.]*' not found" "$errors"; then
  tell "This computer's system is older than this disc supports (the C++ run-time of $cxx or newer is needed)."
elif [ -n "$missing" ]; then
  lacks "$missing"
elif grep -q 'Could not load the Qt platform plugin\|cannot open a window\|could not connect to display' "$errors"; then
  # No window: the X11 platform plugin lacks a library, or there is no display.
  plugin=$(ls -d "${ran%/*}"/linux/plugins/platforms/libqxcb.so "${ran%/*}"/LINUX/PLUGINS/PLATFORMS/LIBQXCB.SO 2> /dev/null | head -1)
  missing=$("$loader" --list "$plugin" 2>&1 | sed -n -e 's/^[[:space:]]*\([^ ]*\) => not found$/\1/p' \
    -e 's/.*error while loading shared libraries: \([^:]*\):.*/\1/p' | head -1)
  missing=${missing##*/}
  if [ -n "$missing" ]; then
    lacks "$missing"
  else
    tell "The disc's menu cannot open a window: it needs an X11 display (on Wayland, XWayland)."
  fi
elif [ $status -eq 126 ] || [ $status -eq 127 ]; then
  tell "The disc's menu cannot be started on this computer: $(tail -1 "$errors")"
else
  tell "The disc's menu ended unexpectedly (status $status)."
fi
exit $status
