#!/usr/bin/env bash
# Usage: tests/data/rar-locked/make-fixtures.sh
#
# Makes password-protected RAR 5 archives for the tests that an install never asks
# for a password and says why it stops. Needs `rar` (Debian non-free). The
# archives are committed; run this again only to change them.
#
#   locked-data.rar      members encrypted (rar -p), headers readable
#   locked-headers.rar   headers encrypted too (rar -hp)
set -euo pipefail
. "$(dirname "$0")/../../../scripts/lib/command-line.sh"
operands 0 0 "$@"
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/DATA"
printf 'Welcome to the game.\r\n' > "$work/README.TXT"
printf 'a locked member\r\n' > "$work/DATA/SECRET.TXT"
rm -f "$here"/*.rar
(cd "$work" && rar a -idq -ma5 -tsm- -tsc- -tsa- -psesame "$here/locked-data.rar" README.TXT DATA)
(cd "$work" && rar a -idq -ma5 -tsm- -tsc- -tsa- -hpsesame "$here/locked-headers.rar" README.TXT DATA)
ls -l "$here"/*.rar
