#!/usr/bin/env bash
# Usage: fuzz/make-seeds.sh
#
# Builds the seed corpora of the fuzz targets from small valid files: the sample
# disc, the picture fixtures, and a few hand-written profiles.
set -euo pipefail
. "$(dirname "$0")/../scripts/lib/command-line.sh"
operands 0 0 "$@"
cd "$(dirname "$0")"
rm -rf seeds && mkdir -p seeds/profile seeds/cursor seeds/jpeg seeds/membername
cp ../samples/disc/Install.Ini seeds/profile/sample.ini
printf '[Nfo]\n Top = 40 \nLeft=$10\n[nfo]\nTop=1\n;c\n[Config]\nDiz="a b.txt"\n' > seeds/profile/rules.ini
printf '\xef\xbb\xbf[Quit]\r\nCaption=Caf\xc3\xa9\r\nColor=clRed\r\n' > seeds/profile/utf8.ini
printf '[Quit]\nCaption=Caf\xe9\nFontStyle=266\n' > seeds/profile/cp1252.ini
printf '\xff\xfe[\0Q\0u\0i\0t\0]\0\r\0\n\0C\0o\0l\0o\0r\0=\0\xac\x20\r\0\n\0' > seeds/profile/utf16.ini
cp ../samples/disc/arrow.cur ../samples/disc/spinner.ani ../samples/disc/disc.ico seeds/cursor/
# One byte of options (0: the window's) before each small picture.
for f in one seven grey progressive restart arithmetic rgb s422; do
  for o in 0 1 2 3; do
    { printf "\\x0$o"; cat "../tests/data/jpeg/$f.jpg"; } > "seeds/jpeg/$f-$o"
  done
done
# Member names: one byte of flags (1 host DOS/Windows, 2 stored as Unicode,
# 4 a folder), then the name as the library gives it ("/" between folders).
printf '\x01DATA/SOUND/INTRO.WAV' > seeds/membername/plain
printf '\x01\x8fsa/\x84rlig \x94l.txt' > seeds/membername/oem
printf '\x01\xc5sa/\xe4rlig \xf6l.txt' > seeds/membername/ansi
printf '\x00../../../LINK/x' > seeds/membername/climbing
printf '\x02//server/share/data/SOUND/x' > seeds/membername/rooted
printf '\x05STRASSE/..\xc0\xaf../' > seeds/membername/folder
