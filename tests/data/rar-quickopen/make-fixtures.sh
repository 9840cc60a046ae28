#!/usr/bin/env bash
# Usage: tests/data/rar-quickopen/make-fixtures.sh
#
# Makes RAR 5 archives with rar's default quick-open record holding some of their
# member headers and not others (it keeps those of members packed to more than
# 4 KB), the case where the UnRAR library moves back and forth in the record
# between members. Needs `rar` (Debian non-free) and python3. The archives are
# committed; run this again only to change them.
#
#   mixed.rar         16 members in two folders, of 500 and of 4,600 bytes
#   solid.rar         the same, solid (-s)
#   set.partN.rar     the same in volumes of 20 KB (-v20k)
set -euo pipefail
. "$(dirname "$0")/../../../scripts/lib/command-line.sh"
operands 0 0 "$@"
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$work" <<'PY'
import os, random, sys
rnd = random.Random(31)
for i in range(16):
    folder = os.path.join(sys.argv[1], "DATA", "AB"[i % 2])
    os.makedirs(folder, exist_ok=True)
    size = 4600 if i % 4 in (1, 2) else 500
    with open(os.path.join(folder, "F%02d.BIN" % i), "wb") as f:
        f.write(bytes(rnd.getrandbits(8) for _ in range(size)))
PY
rm -f "$here"/*.rar
(cd "$work" && rar a -r -idq "$here/mixed.rar" DATA)
(cd "$work" && rar a -r -s -idq "$here/solid.rar" DATA)
(cd "$work" && rar a -r -v20k -idq "$here/set.rar" DATA)
ls -l "$here"/*.rar
