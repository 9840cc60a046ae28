#!/bin/bash
# The README's package lines on a pristine Debian 12: in a copy of the pristine root
# (scripts/make-pristine-root bookworm, which stays as it is for the other tests),
# the Install section's block that installs the package runs as written, as root in
# the folder that holds the package made from the release build: it enables non-free
# and apt installs the package with what it needs. The player's "Y" to apt's
# question is apt's assume-yes setting. Then each program runs there, and disccheck
# checks the new disc's folder the package carries. apt's downloads are kept in
# ~/.cache/cdmenu/apt-archives/ for the next run.
set -euo pipefail
: "${CDMENU_SOURCE_DIR:?}"
[ "$(id -u)" -eq 0 ] || { echo "SKIPPED: a pristine root needs root (debootstrap, chroot)"; exit 77; }
. "$CDMENU_SOURCE_DIR/tests/packaging/release.sh"
work=$(mktemp -d)
copy=$work/root
mounted=()
cleanup() {
  local at
  for ((at = ${#mounted[@]} - 1; at >= 0; at--)); do umount -R "${mounted[$at]}" 2> /dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

release_build "$work"
(cd "$release" && cpack -G DEB -B "$work/out") > "$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; exit 1; }
deb=$(ls "$work"/out/cdmenu_*.deb)

# The README's block: the fenced one of the Install section that runs apt install.
awk '/^## / { inside = ($0 == "## Install") }
     inside && /^```sh$/ { block = ""; open = 1; next }
     inside && open && /^```$/ { open = 0; if (block ~ /\napt install \.\//) printf "%s", block; next }
     inside && open { block = block $0 "\n" }' "$CDMENU_SOURCE_DIR/README.md" > "$work/install.sh"
grep -q '^apt install \./' "$work/install.sh" || fail "the README's Install section has no block that runs apt install ./"
package_name=$(sed -n 's|^apt install \./\(.*\)$|\1|p' "$work/install.sh")
[ "$package_name" = "$(basename "$deb")" ] || fail "the README installs $package_name; the release build makes $(basename "$deb")"

# A copy of the pristine root, made while no other test walks in it (their mounts
# are inside it only then).
root=$("$CDMENU_SOURCE_DIR/scripts/make-pristine-root" bookworm) || fail "no pristine Debian 12 root"
(
  flock 9
  cp -a --one-file-system "$root" "$copy"
) 9> "$root.in-use"
chroot "$copy" dpkg-query -W cdmenu > /dev/null 2>&1 && fail "the pristine root has cdmenu"
mkdir -p "$copy/root/package" "$copy/etc/apt/apt.conf.d"
cp "$deb" "$work/install.sh" "$copy/root/package/"
echo 'APT::Get::Assume-Yes "true";' > "$copy/etc/apt/apt.conf.d/00player-says-yes"
echo 'Binary::apt::APT::Keep-Downloaded-Packages "true";' > "$copy/etc/apt/apt.conf.d/00keep-downloads"
cp /etc/resolv.conf "$copy/etc/resolv.conf" 2> /dev/null || true
mount -t proc proc "$copy/proc" && mounted+=("$copy/proc")
mount --rbind /dev "$copy/dev" && mount --make-rslave "$copy/dev" && mounted+=("$copy/dev")
cache=${CDMENU_CACHE_ROOT:-$HOME/.cache/cdmenu}/apt-archives/bookworm
mkdir -p "$cache/partial"
mount --bind "$cache" "$copy/var/cache/apt/archives" && mounted+=("$copy/var/cache/apt/archives")

in_root() { chroot "$copy" env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"; }
# One checkout's apt at a time in the shared download cache.
if ! (flock 9 && in_root sh -c 'cd /root/package && exec bash -e install.sh') 9> "$cache/../bookworm.lock" \
  > "$work/install.log" 2>&1; then
  cat "$work/install.log" >&2
  fail "the README's package lines fail on a pristine Debian 12"
fi
tail -3 "$work/install.log"

for program in cdmenu dxcheck disccheck make-disc-image; do
  version=$(in_root "$program" --version 2>&1) || fail "$program does not run after the install: $version"
  [[ $version =~ ^$program\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "$program --version says '$version'"
done
in_root dpkg-query -W -f='${Section}\n' cdmenu | grep -qx contrib/otherosfs || fail "the package's section is not contrib/otherosfs"
report=$(in_root disccheck /usr/share/cdmenu/new-disc 2>&1) || fail "disccheck of the new disc's folder: $report"
echo "pristine Debian 12: the README's lines install $(basename "$deb"); the programs run, disccheck checks clean"
