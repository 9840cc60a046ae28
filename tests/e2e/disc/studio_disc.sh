#!/bin/bash
# A studio's own disc, made with make-disc-image's --new and --archive-from alone
# from a game folder (subfolders, an empty one, a hidden file, a Windows-1252
# name): the checker finds no error in the folder, the image is made from the
# release programs (with the Windows programs where they are built) and passes the
# checker as a whole, and mounted read-only as a player's system mounts it, the
# menu started by its autorun.sh installs the game into a temporary C: exactly as
# `unrar x` unpacks the image's archive, which is the game folder.
set -euo pipefail
. "$(dirname "$0")/../lib.sh"
. "$(dirname "$0")/disclib.sh"
[ "$(id -u)" -eq 0 ] || skip "mounting a disc image needs root"
disc_setup
tools=(--programs "$release/bin")
disc=$e2e_work/studio game=$e2e_work/game image=$e2e_work/studio.iso

"$CDMENU_SOURCE_DIR/scripts/make-disc-image" "${tools[@]}" --new "$disc" > /dev/null
cp -r "$e2e_work/reference" "$game"
mkdir -p "$game/SAVES/EMPTY"
echo "settings" > "$game/.settings"
printf 'h\xc3\xb6gsta po\xc3\xa4ng\n' > "$game/Po$(printf '\xc3\xa4')ng.txt"
"$CDMENU_SOURCE_DIR/scripts/make-disc-image" "${tools[@]}" --archive-from "$game" "$disc" > /dev/null
"$release/bin/disccheck" "$disc" > "$e2e_work/folder.txt" || fail "the new disc folder does not check clean: $(cat "$e2e_work/folder.txt")"

windows=()
windows_bin=${CDMENU_WINDOWS_BUILD:-$CDMENU_SOURCE_DIR/build/windows}/bin
[ -f "$windows_bin/cdmenu.exe" ] || windows=(--no-windows)
"$CDMENU_SOURCE_DIR/scripts/make-disc-image" "${tools[@]}" "${windows[@]}" --label STUDIO "$disc" "$image" > /dev/null
"$release/bin/disccheck" "$image" > "$e2e_work/image.txt" || fail "the studio's image does not check clean: $(cat "$e2e_work/image.txt")"
grep -q 'find every library they load' "$e2e_work/image.txt" || fail "the image's Linux programs: $(cat "$e2e_work/image.txt")"

mount_image "$image" "$e2e_work/mnt"
mnt=$e2e_work/mnt
on_exit "unmount_disc '$mnt' $how"
# What Install must put on the player's disk: the image's archive as unrar x unpacks it.
rm -rf "$e2e_work/reference" && mkdir "$e2e_work/reference"
unrar x -idq -y "$mnt/GAME.RAR" "$e2e_work/reference/" > /dev/null
diff -r "$game" "$e2e_work/reference" || fail "unrar x of the image's archive is not the game folder"
read -r picture_width picture_height <<< "$(identify -format '%w %h' "$mnt/background.jpg")"

start_x 800x600
c=$e2e_work/c
make_prefix "c:$c" "d:$mnt:cdrom"
(cd "$mnt" && exec ./autorun.sh) > "$e2e_work/studio.log" 2>&1 &
pid=$!
on_exit "kill $pid 2>/dev/null"
walk_menu "$pid" "$mnt" "$c" studio
echo "studio disc ($how mount): --new and --archive-from alone, checked clean, installed as unrar x unpacks it"
