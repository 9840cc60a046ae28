#!/bin/bash
# Under a window manager (openbox) the install dialogs and the message boxes are fixed
# dialogs that stay above the menu: transient for it (or for the dialog that asked),
# fixed in size, neither minimise, maximise nor resize asked for, a close box only
# where closing is allowed. A Yes/No box ignores Escape and Alt+F4; an OK box still
# closes with Escape.
set -euo pipefail
here=$(dirname "$0")
. "$here/../lib.sh"
. "$here/openbox.sh"

disc="$e2e_work/disc" c="$e2e_work/c"
make_prefix "c:$c" "d:$disc:cdrom"
make_install_disc "$disc"

# check_dialog <window> <name> <transient-for window> <closable: yes|no>
check_dialog() {
  local id=$1 name=$2 owner=$3 closable=$4 props motif flags functions decorations
  props=$(xprop -id "$id" WM_TRANSIENT_FOR WM_NORMAL_HINTS _MOTIF_WM_HINTS _NET_WM_ALLOWED_ACTIONS)
  grep -q "WM_TRANSIENT_FOR(WINDOW): window id # $(printf '0x%x' "$owner")\$" <<< "$props" ||
    fail "$name is not transient for window $owner: $props"
  local min max
  min=$(sed -n 's/.*program specified minimum size: //p' <<< "$props")
  max=$(sed -n 's/.*program specified maximum size: //p' <<< "$props")
  [ -n "$min" ] && [ "$min" = "$max" ] || fail "$name is not of fixed size: $props"
  # _MOTIF_WM_HINTS: flags (1 functions, 2 decorations), functions, decorations.
  motif=$(sed -n 's/^_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = //p' <<< "$props" | tr -d ' ')
  IFS=, read -r flags functions decorations _ <<< "$motif"
  [ -n "$flags" ] || fail "$name has no window manager hints"
  if (( flags & 1 )); then
    (( functions & 0x18 )) && fail "$name asks for minimise or maximise: $motif"
    if [ "$closable" = yes ]; then (( functions & 0x20 )) || fail "$name has no close: $motif"
    else (( functions & 0x20 )) && fail "$name asks for a close box: $motif"; fi
  elif [ "$closable" = no ]; then
    fail "$name leaves its functions, close included, to the window manager: $motif"
  fi
  if (( flags & 2 )); then
    (( decorations & 0x60 )) && fail "$name asks for minimise or maximise boxes: $motif"
  fi
  # What the window manager made of it.
  grep -Eq '_NET_WM_ACTION_(MAXIMIZE|RESIZE)' <<< "$props" && fail "$name can be maximised or resized: $props"
  echo "  $name: fixed dialog, transient for $owner, close box: $closable"
}

start_cdmenu_under_openbox "$disc"
open_directory_dialog 250 50
check_dialog "$dlg" "directory dialog" "$win" yes

# A folder that does not exist yet: the Yes/No question.
read -r dx dy < <(window_origin "$dlg")
xdotool mousemove $((dx + 100)) $((dy + 60)) click 1
xdotool key ctrl+a
xdotool type 'C:\NEWDIR'
xdotool key Return
box=$(wait_window Directory)
check_dialog "$box" "Yes/No box" "$dlg" no
read -r bx by < <(window_origin "$box")
xdotool mousemove $((bx + 10)) $((by + 10))
for keys in Escape alt+F4; do
  xdotool key $keys
  sleep 1
  is_visible Directory || fail "$keys ended the Yes/No box"
done
xdotool key Return  # Yes, the default button

# The success box comes while the progress dialog is still up.
ok=$(wait_window Install 60)
check_dialog "$ok" "OK box" "$win" yes
check_dialog "$(wait_window Processing 1)" "progress dialog" "$win" yes
read -r bx by < <(window_origin "$ok")
xdotool mousemove $((bx + 10)) $((by + 10))
xdotool key Escape
wait_gone Install "Escape did not close the OK box"
[ -d "$c/NEWDIR/DATA" ] || fail "nothing was installed into C:\\NEWDIR"

xdotool mousemove $((wx + 250)) $((wy + 120)) click 1
wait_exit $pid 10
echo "e2e dialog hints: install dialogs and message boxes are fixed dialogs above the menu"
