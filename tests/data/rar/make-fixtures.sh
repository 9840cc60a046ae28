#!/usr/bin/env bash
# Usage: tests/data/rar/make-fixtures.sh
#
# Makes the RAR5 archives the installer tests unpack. Needs `rar` (Debian non-free)
# and python3. The archives are committed; run this again only to change them.
#
#   game.rar          compressed: nested folders, an empty file, an empty folder,
#                     a member of a few MB
#   stored.rar        the same small members, stored (-m0), no big member
#   set.partN.rar     a volume set (-v100k): a small member, then an
#                     incompressible one spread over all volumes
#   members.partN.rar a volume set whose three volumes each hold one whole
#                     member, so that each volume switch lies between members
#   empty.rar         an archive without members
#   names.rar         a member whose name is not ASCII (UTF-8 on the host)
# It also makes the sample disc's archive, samples/disc/GAME.RAR.
set -euo pipefail
. "$(dirname "$0")/../../../scripts/lib/command-line.sh"
operands 0 0 "$@"
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'PY'
import os, random, sys
root = sys.argv[1]
rnd = random.Random(1998)
def write(rel, data):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
# small tree
write("tree/README.TXT", b"Welcome to the game.\r\n" * 40)
write("tree/DATA/SOUND/INTRO.WAV", bytes(rnd.getrandbits(8) for _ in range(20000)))
write("tree/DATA/EMPTY.TXT", b"")
os.makedirs(os.path.join(root, "tree/DATA/EMPTYDIR"))
# a few MB that compress well but not to nothing
words = [b"level", b"map", b"sprite", b"sound", b"wall", b"door", b"monster", b"key"]
lines = []
size = 0
while size < 3 * 1024 * 1024:
    line = b" ".join(rnd.choice(words) for _ in range(12)) + b" %d\r\n" % rnd.getrandbits(8)
    lines.append(line)
    size += len(line)
write("big/DATA/LEVELS.DAT", b"".join(lines)[: 3 * 1024 * 1024])
# volume set content
write("set/DATA/MOVIE.BIN", bytes(rnd.getrandbits(8) for _ in range(300000)))
write("set/DATA/ZLAST.TXT", b"after the volume switch\r\n" * 10)
# one whole member a volume
write("members/DATA/FIRST.BIN", bytes(rnd.getrandbits(8) for _ in range(50000)))
write("members/DATA/SECOND.BIN", bytes(rnd.getrandbits(8) for _ in range(50000)))
write("members/DATA/LAST.TXT", b"in the last volume\r\n" * 10)
PY

cp -r "$work/big/DATA" "$work/tree/" 2>/dev/null || true
# DATA/LEVELS.DAT joins the compressed archive only
rm -f "$here"/*.rar
(cd "$work/tree" && rar a -r -m3 -ma5 -idq -tsm- -tsc- -tsa- "$here/game.rar" README.TXT DATA)
rm "$work/tree/DATA/LEVELS.DAT"
(cd "$work/tree" && rar a -r -m0 -ma5 -idq "$here/stored.rar" README.TXT DATA)
(cd "$work/set" && rar a -r -m0 -ma5 -idq -v100k "$here/set.rar" DATA)
# Each stored member with its header and the volume's own blocks fills one volume.
(cd "$work/members" && rar a -m0 -ma5 -idq -qo- -tsm- -tsc- -tsa- -v50080b "$here/members.rar" \
  DATA/FIRST.BIN DATA/SECOND.BIN DATA/LAST.TXT)
for part in 1:DATA/FIRST.BIN 2:DATA/SECOND.BIN 3:DATA/LAST.TXT; do
  [ "$(unrar lb "$here/members.part${part%%:*}.rar")" = "${part#*:}" ] ||
    { echo "members.part${part%%:*}.rar does not hold ${part#*:} alone" >&2; exit 1; }
done
mkdir -p "$work/names/DATA"
printf 'Grüße\r\n' > "$work/names/DATA/Ändring Ü.txt"
(cd "$work/names" && rar a -r -m3 -ma5 -idq "$here/names.rar" DATA)
# an archive without members (rar will not write one): signature, main header and
# end-of-archive header of the RAR5 format, written by hand
python3 - "$here/empty.rar" <<'PY'
import sys, zlib
def block(body):
    size = bytes([len(body)])
    return zlib.crc32(size + body).to_bytes(4, "little") + size + body
with open(sys.argv[1], "wb") as f:
    f.write(b"Rar!\x1a\x07\x01\x00" + block(b"\x01\x00\x00") + block(b"\x05\x00\x00"))
PY

# The sample disc's game: a few small files and one bigger member, so the
# progress bar has something to show.
sample=$work/sample
mkdir -p "$sample/DATA/SOUND" "$sample/DATA/LEVELS" "$sample/SAVES"
printf 'Durmask: The Lost Pass\r\nStart the game with DURMASK.EXE.\r\n' > "$sample/README.TXT"
for n in 1 2 3; do
  for i in $(seq 2000); do printf 'row %d of level %d: wall wall door floor floor key\r\n' "$i" "$n"; done \
    > "$sample/DATA/LEVELS/LEVEL$n.MAP"
done
python3 -c 'import random,sys; r=random.Random(7); sys.stdout.buffer.write(bytes(r.getrandbits(4) for _ in range(300000)))' \
  > "$sample/DATA/SOUND/INTRO.WAV"
rm -f "$here/../../../samples/disc/GAME.RAR"
(cd "$sample" && rar a -r -m3 -ma5 -idq "$here/../../../samples/disc/GAME.RAR" README.TXT DATA SAVES)
ls -l "$here" "$here/../../../samples/disc/GAME.RAR"
