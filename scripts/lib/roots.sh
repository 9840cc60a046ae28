# Debian roots made with debootstrap, shared by scripts/make-pristine-root (the
# computers a disc is tried on) and scripts/build-disc-base (the system the disc's
# programs are built on). Source it.

# debian_root SUITE TARGET STAMP LOG PACKAGE...: makes TARGET, debootstrap's
# minimal system of SUITE with PACKAGE... installed, unless TARGET was made with the
# same STAMP; prints nothing. A PACKAGE written ?NAME is installed where the suite
# has it (a library an older or newer release does without). The root is made in
# TARGET.partial and moved into place whole. Needs root and Debian's archive
# (CDMENU_MIRROR sets another mirror). Other checkouts may make or use the same root
# meanwhile: one makes it at a time, and a root is replaced only while no walk of the
# disc tests holds it (their lock is TARGET.in-use).
debian_root() {
  mkdir -p "$(dirname "$2")"
  ( flock 9 && make_debian_root "$@" ) 9> "$2.lock"
}

make_debian_root() {
  local suite=$1 target=$2 stamp=$3 log=$4 mirror=${CDMENU_MIRROR:-http://deb.debian.org/debian}
  shift 4
  if [ -f "$target/.cdmenu-root" ] && [ "$(cat "$target/.cdmenu-root")" = "$stamp" ]; then
    return 0
  fi
  command -v debootstrap > /dev/null || { echo "debootstrap is missing: run scripts/setup-deps" >&2; return 1; }
  local work=$target.partial
  mkdir -p "$(dirname "$target")"
  rm -rf "$work"
  echo "making a $suite root in $target (log: $log)" >&2
  debootstrap --variant=minbase "$suite" "$work" "$mirror" > "$log" 2>&1 ||
    { tail -20 "$log" >&2; echo "debootstrap of $suite failed" >&2; return 1; }
  cp /etc/resolv.conf "$work/etc/resolv.conf" 2> /dev/null || true
  # The mount is private to the installing process, and goes with it.
  unshare --mount --propagation private -- sh -c '
    root=$1 && shift &&
    mount -t proc proc "$root/proc" &&
    chroot "$root" apt-get update &&
    for package; do
      shift
      case $package in
        \?*) package=${package#?}
          chroot "$root" apt-cache showpkg "$package" 2> /dev/null | grep -q "^Package: " ||
            { echo "$package: not in this release, left out"; continue; } ;;
      esac
      set -- "$@" "$package"
    done &&
    DEBIAN_FRONTEND=noninteractive chroot "$root" apt-get install -y --no-install-recommends "$@" &&
    chroot "$root" apt-get clean' sh "$work" "$@" >> "$log" 2>&1 ||
    { tail -20 "$log" >&2; echo "installing into the $suite root failed" >&2; return 1; }
  echo "$stamp" > "$work/.cdmenu-root"
  ( flock 8 && rm -rf "$target" && mv "$work" "$target" ) 8> "$target.in-use"
}
