#!/usr/bin/env bash
# Makes the archives the disc checker tests lay out on broken discs. Needs `rar`
# (Debian non-free). The archives are committed; run this again only to change them.
#
#   encrypted.rar          one member encrypted with a password (-p)
#   encrypted-headers.rar  the member headers encrypted as well (-hp)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/DATA"
printf 'The level data.\r\n' > "$work/DATA/LEVEL.DAT"
rm -f "$here"/*.rar
(cd "$work" && rar a -r -m3 -ma5 -idq -psecret "$here/encrypted.rar" DATA)
(cd "$work" && rar a -r -m3 -ma5 -idq -hpsecret "$here/encrypted-headers.rar" DATA)
ls -l "$here"
