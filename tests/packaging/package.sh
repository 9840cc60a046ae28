#!/bin/bash
# The Debian package from a release build: `cpack -G DEB` makes it, its
# dependencies are computed (not listed by hand), apt can install it from the
# archive, its programs run from the unpacked tree, and lintian finds nothing
# Debian would refuse.
set -euo pipefail
. "$(dirname "$0")/tree.sh"
. "$(dirname "$0")/release.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
release_build "$work"
build=$release
export CDMENU_BUILD_DIR=$build
(cd "$build" && cpack -G DEB -B "$work/out") > "$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; exit 1; }
debs=("$work"/out/cdmenu_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { ls -l "$work/out" >&2; echo "FAIL: no single cdmenu_*.deb" >&2; exit 1; }
deb=${debs[0]}
info=$(dpkg-deb --info "$deb")
echo "$info"
field() { dpkg-deb --field "$deb" "$1"; }

[ "$(field Package)" = cdmenu ] || miss "Package is '$(field Package)'"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || miss "Architecture is '$(field Architecture)'"
[[ "$deb" == */cdmenu_"$(field Version)"_"$(field Architecture)".deb ]] || miss "the file is named $(basename "$deb")"
# The libraries the programs link against, each found by dpkg-shlibdeps, and the
# packages of the design's typefaces.
depends=$(field Depends)
for package in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libjpeg62-turbo libunrar5 fonts-wine fonts-liberation2; do
  [[ ", $depends," == *", $package "* || ", $depends," == *", $package,"* ]] || miss "Depends lacks $package: $depends"
done
while read -r mode owner _; do
  [ "$owner" = root/root ] || miss "a file belongs to $owner"
done < <(dpkg-deb --contents "$deb")

dpkg-deb -x "$deb" "$work/root"
check_tree "$work/root/usr"

# lintian: no error and no warning; with every tag shown, no hardening tag (the
# programs are built with the flags dpkg-buildflags gives).
lintian --pedantic --display-info "$deb" > "$work/lintian.log" 2>&1 || true
echo "lintian:"
sed 's/^/  /' "$work/lintian.log"
while IFS= read -r line; do
  case $line in
    E:* | W:*) miss "lintian: $line" ;;
    *hardening-*) miss "lintian: $line" ;;
  esac
done < "$work/lintian.log"
# The licence and the changelog where Debian looks for them.
for file in usr/share/doc/cdmenu/copyright usr/share/doc/cdmenu/changelog.gz; do
  [ -f "$work/root/$file" ] || miss "the package has no $file"
done
# The copyright names the licence of every library the programs link beyond the
# C and C++ run-time (by its package's name, whatever the release's soname version).
for package in $(printf '%s\n' "$depends" | tr ',' '\n' | awk '{ print $1 }'); do
  case $package in libc6 | libgcc-s1 | libstdc++6) continue ;; lib*) ;; *) continue ;; esac
  base=$(printf '%s' "${package%t64}" | sed 's/[0-9]*$//')
  grep -qwE -- "$base[0-9]*" "$work/root/usr/share/doc/cdmenu/copyright" 2> /dev/null ||
    miss "the copyright does not name $package, which the programs link"
done
[ -z "$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -E 'postinst|postrm')" ] ||
  miss "the package runs maintainer scripts: $(dpkg-deb --ctrl-tarfile "$deb" | tar -t | tr '\n' ' ')"

# Every dependency can be had from the configured archive (non-free included).
apt-get install --simulate "$deb" > "$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; miss "apt cannot install the package"; }

[ "$failures" -eq 0 ] || { echo "package: $failures check(s) failed" >&2; exit 1; }
echo "package: $(basename "$deb"), Depends: $depends"
