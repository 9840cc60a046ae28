#!/usr/bin/env bash
# Usage: tests/data/rar-cut/make-fixtures.sh
#
# Makes RAR 5 archives cut short, from the whole ones in ../rar, for the tests
# that an archive that lost its end never reports success. (The RAR 4 ones are
# written whole and cut in ../rar4.) Needs python3 only. The archives are
# committed; run this again only to change them.
#
#   cut-end.rar          stored.rar without its end-of-archive block
#   cut-member.rar       stored.rar cut after its first member
#   cut-header.rar       stored.rar cut inside the header of its second member
#   cut-set.partN.rar    set.partN.rar, the last volume without its end block
set -euo pipefail
. "$(dirname "$0")/../../../scripts/lib/command-line.sh"
operands 0 0 "$@"
here=$(cd "$(dirname "$0")" && pwd)
rm -f "$here"/*.rar
python3 - "$here" "$here/../rar" <<'PY'
import os, sys

out, whole = sys.argv[1], sys.argv[2]

def vint(b, at):
    value, shift = 0, 0
    while True:
        byte = b[at]
        at += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if not byte & 0x80:
            return value, at

def blocks(b):
    """(start, end, type) of each block after the 8-byte signature."""
    at, found = 8, []
    while at < len(b):
        size, header = vint(b, at + 4)
        end = header + size
        htype, p = vint(b, header)
        flags, p = vint(b, p)
        if flags & 1:
            _, p = vint(b, p)
        data = vint(b, p)[0] if flags & 2 else 0
        found.append((at, end + data, htype))
        at = end + data
    return found

def read(name):
    with open(os.path.join(whole, name), "rb") as f:
        return f.read()

def write(name, data):
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)

stored = read("stored.rar")
files = [(s, e) for s, e, t in blocks(stored) if t == 2]
end = [s for s, e, t in blocks(stored) if t == 5][0]
write("cut-end.rar", stored[:end])
write("cut-member.rar", stored[:files[0][1]])
write("cut-header.rar", stored[:files[1][0] + 6])
for n in (1, 2):
    write("cut-set.part%d.rar" % n, read("set.part%d.rar" % n))
last = read("set.part3.rar")
write("cut-set.part3.rar", last[:[s for s, e, t in blocks(last) if t == 5][0]])
PY
ls -l "$here"/*.rar
