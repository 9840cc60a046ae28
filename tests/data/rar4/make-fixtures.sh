#!/usr/bin/env bash
# Usage: tests/data/rar4/make-fixtures.sh
#
# Makes the RAR 4 archives the installer tests unpack. `rar` no longer writes this
# format, so every archive is written here block by block (marker, main header,
# stored file headers with their data, end-of-archive block) with valid CRCs.
# Needs python3 only. The archives are committed; run this again only to change them.
#
#   names-oem-dos.rar    names in the OEM code page (850), host DOS, as RAR 2.x
#                        wrote them: no end-of-archive block
#   names-oem-win.rar    the same names, host Windows, as RAR 3.x wrote them
#   names-ansi-dos.rar   names in the ANSI code page (Windows-1252), host DOS
#   names-ansi-win.rar   the same, host Windows
#   names-unix.rar       a UTF-8 name and a Latin-1 name from a Unix host
#   names-ansi-words.rar words whose Windows-1252 bytes are letters in code page 850
#                        too (Café, Œuvre, räkna, Façade, Æble, Preis€), host Windows
#   whole.rar            three members and the end-of-archive block
#   cut-end.rar          whole.rar without its end-of-archive block
#   cut-member.rar       whole.rar cut after its first member
#   cut-header.rar       whole.rar cut inside the header of its second member
#   cut-data.rar         whole.rar cut inside the data of its last member
#   set.part1.rar, set.part2.rar
#                        a volume set: a member, then one split over both volumes
#   cut-set.part1.rar, cut-set.part2.rar
#                        the same set with its last volume cut before its end block
set -euo pipefail
. "$(dirname "$0")/../../../scripts/lib/command-line.sh"
operands 0 0 "$@"
here=$(cd "$(dirname "$0")" && pwd)
rm -f "$here"/*.rar
python3 - "$here" <<'PY'
import os, sys, zlib

out = sys.argv[1]
DOS, WIN32, UNIX = 0, 2, 3
TIME = (18 << 25) | (6 << 21) | (1 << 16) | (12 << 11)  # 1998-06-01 12:00:00, DOS format

def crc16(body):
    return (zlib.crc32(body) & 0xFFFF).to_bytes(2, "little")

def block(htype, flags, fields=b""):
    body = bytes([htype]) + flags.to_bytes(2, "little") + (7 + len(fields)).to_bytes(2, "little") + fields
    return crc16(body) + body

def main(flags=0):
    return block(0x73, flags, b"\0" * 6)

def member(name, data=b"", host=WIN32, version=29, directory=False, split=0, total=None, crc=None):
    """A stored member. name: bytes as stored; split: 1 before, 2 after (bit flags)."""
    flags = 0x8000 | split | (0xE0 if directory else 0)
    attr = 0x10 if directory else 0x20
    unpacked = len(data) if total is None else total
    fields = (len(data).to_bytes(4, "little") + unpacked.to_bytes(4, "little") + bytes([host])
              + (zlib.crc32(data) if crc is None else crc).to_bytes(4, "little") + TIME.to_bytes(4, "little")
              + bytes([version, 0x30]) + len(name).to_bytes(2, "little") + attr.to_bytes(4, "little") + name)
    return block(0x74, flags, fields) + data

def end(next_volume=False):
    return block(0x7B, 0x4000 | (1 if next_volume else 0))

MARK = b"Rar!\x1a\x07\x00"

def write(file, *parts):
    with open(os.path.join(out, file), "wb") as f:
        f.write(b"".join(parts))

# Names: a folder, a file below it, one with a sign that is no letter, one plain.
# Each reads as "Åsa", "Åsa/ärlig öl.txt", "Café öl ½.txt".
OEM = {"dir": b"\x8fsa", "file": b"\x8fsa\\\x84rlig \x94l.txt", "half": b"Caf\x82 \x94l \xab.txt"}
ANSI = {"dir": b"\xc5sa", "file": b"\xc5sa\\\xe4rlig \xf6l.txt", "half": b"Caf\xe9 \xf6l \xbd.txt"}
def names(file, table, host, version, with_end):
    write(file, MARK, main(),
          member(table["dir"], host=host, version=version, directory=True),
          member(table["file"], "\u00c5sa \u00e4rlig \u00f6l\r\n".encode("utf-8"), host=host, version=version),
          member(table["half"], b"half\r\n", host=host, version=version),
          member(b"DATA\\SOUND\\INTRO.WAV", b"RIFF" + bytes(range(256)), host=host, version=version),
          end() if with_end else b"")
names("names-oem-dos.rar", OEM, DOS, 20, False)
names("names-oem-win.rar", OEM, WIN32, 29, True)
names("names-ansi-dos.rar", ANSI, DOS, 20, False)
names("names-ansi-win.rar", ANSI, WIN32, 29, True)
write("names-unix.rar", MARK, main(),
      member("Grüße.txt".encode("utf-8"), b"utf-8\n", host=UNIX),
      member(b"Gr\xfc\xdfe-latin1.txt", b"latin-1\n", host=UNIX), end())

ANSI_WORDS = [b"Caf\xe9.txt", b"\x8cuvre.txt", b"r\xe4kna.txt", b"Fa\xe7ade.txt", b"\xc6ble.txt", b"Preis\x80.txt"]
write("names-ansi-words.rar", MARK, main(), *[member(w, b"word\r\n") for w in ANSI_WORDS], end())

# Whole and cut single archives.
first = member(b"README.TXT", b"Welcome to the game.\r\n" * 40)
second = member(b"DATA\\LEVELS.DAT", bytes((i * 7) & 0xFF for i in range(30000)))
third = member(b"DATA\\ZLAST.TXT", b"the last member\r\n" * 10)
head = MARK + main()
write("whole.rar", head, first, second, third, end())
write("cut-end.rar", head, first, second, third)
write("cut-member.rar", head, first)
write("cut-header.rar", head, first, second[:20])
write("cut-data.rar", head, first, second, third[:-30])

# A volume set (new numbering): MOVIE.BIN is split over both volumes.
movie = bytes((i * 31 + 7) & 0xFF for i in range(50000))
one, two = movie[:20000], movie[20000:]
VOLUME, FIRST, NEW_NAMES = 0x0001, 0x0100, 0x0010
part1 = (MARK + main(VOLUME | FIRST | NEW_NAMES) + member(b"DATA\\SMALL.TXT", b"before the split\r\n")
         + member(b"DATA\\MOVIE.BIN", one, split=2, total=len(movie), crc=zlib.crc32(one)) + end(True))
part2 = (MARK + main(VOLUME | NEW_NAMES)
         + member(b"DATA\\MOVIE.BIN", two, split=1, total=len(movie), crc=zlib.crc32(movie))
         + member(b"DATA\\ZLAST.TXT", b"after the volume switch\r\n" * 10))
write("set.part1.rar", part1)
write("set.part2.rar", part2, end())
write("cut-set.part1.rar", part1)
write("cut-set.part2.rar", part2)
PY
ls -l "$here"/*.rar
