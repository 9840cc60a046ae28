#!/bin/bash
# The tools a studio makes its disc with, short of the image: make-disc-image's new
# disc (--new), its archive from a game folder (--archive-from, --volume-size), the
# source archive of a tree (make-source-archive) as a git checkout with local
# changes and as a tree that is no git checkout. make-disc-image asks the checker's
# program (CDMENU_BUILD_DIR/bin) what Install.Ini names.
set -euo pipefail
: "${CDMENU_SOURCE_DIR:?}" "${CDMENU_BUILD_DIR:?}"
scripts=$CDMENU_SOURCE_DIR/scripts
programs=$CDMENU_BUILD_DIR/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
image_tool() { "$scripts/make-disc-image" --programs "$programs" "$@"; }
# expect STATUS TEXT COMMAND...: the command ends with STATUS and says TEXT on
# standard error (or, with status 0, on standard output).
expect() {
  local want=$1 text=$2 status=0
  shift 2
  "$@" > "$work/out" 2> "$work/err" || status=$?
  [ "$status" -eq "$want" ] || fail "$* ended with $status, not $want: $(cat "$work/out" "$work/err")"
  if [ "$want" -eq 0 ]; then grep -qF -- "$text" "$work/out"; else grep -qF -- "$text" "$work/err"; fi ||
    fail "$* did not say '$text': $(cat "$work/out" "$work/err")"
}

# A new disc: a folder of its own, which the checker finds no error in.
expect 0 "NEXT-STEPS.txt says what comes next" image_tool --new "$work/disc"
[ -x "$work/disc/Data/Durmask.exe" ] || fail "the new disc's Data/Durmask.exe cannot run"
"$programs/disccheck" "$work/disc" > "$work/report" || fail "the new disc does not check clean: $(cat "$work/report")"
expect 1 "is there already" image_tool --new "$work/disc"
mkdir "$work/empty"
expect 0 "a new disc to start from" image_tool --new "$work/empty"

# The archive from a game folder: everything in it (hidden files, empty folders,
# names rar could take for options or lists), as unrar x gives it back.
game=$work/game
mkdir -p "$game/Saves/empty" "$game/Music"
echo hidden > "$game/.config"
echo dash > "$game/-x"
echo at > "$game/@list"
printf 'R\xc3\xa4kna\n' > "$game/Music/Räkna.txt"
head -c 200000 /dev/urandom > "$game/Music/theme.bin"
unpacked() {
  rm -rf "$work/unpacked" && mkdir "$work/unpacked"
  unrar x -idq -y "$1" "$work/unpacked/" > /dev/null || fail "unrar x $1 failed"
  diff -r "$game" "$work/unpacked" > "$work/diff" || fail "unrar x $1 differs from the game folder: $(cat "$work/diff")"
}
expect 0 "GAME.RAR made from" image_tool --archive-from "$game" "$work/disc"
unpacked "$work/disc/GAME.RAR"
unrar lt "$work/disc/GAME.RAR" | grep -q 'Quick open' && fail "the archive has a quick-open record"
echo changed > "$game/Saves/slot1"
expect 0 "GAME.RAR made from" image_tool --archive-from "$game" "$work/disc"
unpacked "$work/disc/GAME.RAR"

# Where Install.Ini puts it, found as the programs find it: in a folder that does
# not exist yet, and in the letter case of one that does.
ini=$work/disc/Install.Ini
sed -i 's/^Rar=GAME.RAR$/Rar=Setup\\Files\\GAME.RAR/' "$ini"
mkdir "$work/disc/setup"
expect 0 "made from" image_tool --archive-from "$game" "$work/disc"
[ -f "$work/disc/setup/Files/GAME.RAR" ] || fail "the archive is not where the menu looks: $(find "$work/disc/setup")"

# A set of volumes: the first named as Install.Ini names it, the rest numbered
# with as many digits, a longer set left before made shorter.
sed -i 's/^Rar=.*$/Rar=Game.Part01.Rar/' "$ini"
echo left > "$work/disc/game.part04.rar"
expect 0 "3 volumes" image_tool --archive-from "$game" --volume-size 80k "$work/disc"
[ "$(cd "$work/disc" && ls | grep -i '\.part' | tr '\n' ' ')" = "Game.Part01.Rar Game.Part02.Rar Game.Part03.Rar " ] ||
  fail "the set's volumes are $(cd "$work/disc" && ls | grep -i '\.part' | tr '\n' ' ')"
unpacked "$work/disc/Game.Part01.Rar"
"$programs/disccheck" "$work/disc" > "$work/report" ||
  fail "the disc with its set does not check clean: $(cat "$work/report")"

# What cannot be made is said, and nothing is made.
expect 1 "name it so in Install.Ini" image_tool --archive-from "$game" --volume-size 80k "$work/empty"
expect 2 "--volume-size goes with --archive-from" image_tool --volume-size 80k "$work/disc" "$work/x.iso"
expect 2 "--volume-size takes a number of bytes" image_tool --archive-from "$game" --volume-size 80q "$work/disc"
expect 1 "no such folder" image_tool --archive-from "$work/nothing" "$work/disc"
expect 1 "would lie inside" image_tool --archive-from "$work/disc" "$work/disc"
sed -i 's/^Rar=.*$/Rar=/' "$ini"
expect 1 "Install.Ini names no archive" image_tool --archive-from "$game" "$work/disc"

# The source archive of a tree: a git checkout with local changes, then the same
# tree as no git checkout. The tree is a copy of make-source-archive, with the shell
# it sources, in a tree of its own.
tree=$work/tree
mkdir -p "$tree/scripts/lib" "$tree/src" "$tree/build/obj" "$tree/mybuild"
cp "$scripts/make-source-archive" "$tree/scripts/"
cp "$scripts/lib/command-line.sh" "$tree/scripts/lib/"
printf 'project(cdmenu VERSION 9.8.7 LANGUAGES CXX)\n' > "$tree/CMakeLists.txt"
printf 'build/\n*.log\n' > "$tree/.gitignore"
echo one > "$tree/src/one.cpp"
echo two > "$tree/src/two.cpp"
git -C "$tree" init -q && git -C "$tree" add -A &&
  git -C "$tree" -c user.name=t -c user.email=t@example.org commit -q -m tree
echo edited >> "$tree/src/one.cpp"
rm "$tree/src/two.cpp"
echo new > "$tree/src/three.cpp"
echo ignored > "$tree/run.log"
echo built > "$tree/build/obj/x.o"
echo built > "$tree/mybuild/y.o"
listing() { tar -tJf "$1" | grep -v '/$' | sort | tr '\n' ' '; }
"$tree/scripts/make-source-archive" --exclude "$tree/mybuild" "$work/src/cdmenu_9_8_7.txz"
want="cdmenu-9.8.7/.gitignore cdmenu-9.8.7/BUILT-FROM.txt cdmenu-9.8.7/CMakeLists.txt cdmenu-9.8.7/scripts/lib/command-line.sh cdmenu-9.8.7/scripts/make-source-archive cdmenu-9.8.7/src/one.cpp cdmenu-9.8.7/src/three.cpp "
[ "$(listing "$work/src/cdmenu_9_8_7.txz")" = "$want" ] || fail "the git tree's archive holds $(listing "$work/src/cdmenu_9_8_7.txz")"
[ "$(tar -xJOf "$work/src/cdmenu_9_8_7.txz" cdmenu-9.8.7/src/one.cpp)" = "$(printf 'one\nedited')" ] ||
  fail "the archive does not hold the changed file as changed"
built=$(tar -xJOf "$work/src/cdmenu_9_8_7.txz" cdmenu-9.8.7/BUILT-FROM.txt)
for line in "Git commit $(git -C "$tree" rev-parse HEAD)" 'with local changes' ' M src/one.cpp' ' D src/two.cpp' '?? src/three.cpp'; do
  grep -qF -- "$line" <<< "$built" || fail "BUILT-FROM.txt does not say '$line': $built"
done
# The same files give the same archive, left as it is; a change writes it anew, and
# an archive of another version beside it goes.
touch -d 2001-01-01 "$work/src/cdmenu_9_8_7.txz"
cp "$work/src/cdmenu_9_8_7.txz" "$work/first.txz"
echo old > "$work/src/cdmenu_1_0_0.txz"
"$tree/scripts/make-source-archive" --exclude "$tree/mybuild" "$work/src/cdmenu_9_8_7.txz"
[ "$(date -r "$work/src/cdmenu_9_8_7.txz" +%Y)" = 2001 ] || fail "the archive was written again with nothing changed"
[ ! -e "$work/src/cdmenu_1_0_0.txz" ] || fail "the other version's archive is still there"
echo again >> "$tree/src/one.cpp"
"$tree/scripts/make-source-archive" --exclude "$tree/mybuild" "$work/src/cdmenu_9_8_7.txz"
cmp -s "$work/first.txz" "$work/src/cdmenu_9_8_7.txz" && fail "a changed file left the archive as it was"
# No git checkout: every file but the build folders.
rm -rf "$tree/.git"
"$tree/scripts/make-source-archive" --exclude "$tree/mybuild" "$work/plain.txz"
want="cdmenu-9.8.7/.gitignore cdmenu-9.8.7/BUILT-FROM.txt cdmenu-9.8.7/CMakeLists.txt cdmenu-9.8.7/run.log cdmenu-9.8.7/scripts/lib/command-line.sh cdmenu-9.8.7/scripts/make-source-archive cdmenu-9.8.7/src/one.cpp cdmenu-9.8.7/src/three.cpp "
[ "$(listing "$work/plain.txz")" = "$want" ] || fail "the plain tree's archive holds $(listing "$work/plain.txz")"
tar -xJOf "$work/plain.txz" cdmenu-9.8.7/BUILT-FROM.txt | grep -q 'A tree that no git commit names' ||
  fail "BUILT-FROM.txt of a plain tree: $(tar -xJOf "$work/plain.txz" cdmenu-9.8.7/BUILT-FROM.txt)"
"$tree/scripts/make-source-archive" --exclude "$tree/mybuild" "$work/plain2.txz"
cmp -s "$work/plain.txz" "$work/plain2.txz" || fail "the same tree made two different archives"

echo "studio tools: a new disc, its archive and volumes, the source archive of a git and a plain tree"
