# shellcheck shell=bash
# Debian's source packages as our builds take them, sourced by the scripts that
# build from them (scripts/build-windows, scripts/build-unrar): the version apt
# would fetch, the source unpacked with our patches, and the text of those
# patches that goes into a build's stamp.
#
# Our patches to outside sources have one home, scripts/patches/<source package>/,
# whichever system's build takes them. The first line of each file names those
# builds ("Builds: linux windows", or "// Builds: windows" in a C++ file); the
# lines after it say why. A *.patch is applied with patch -p1 when the source is
# unpacked; any other file is added by the build's recipe, which names it.

patches_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../patches" && pwd)

# source_version PACKAGE: the version of a Debian source package, as apt would
# fetch it today.
source_version() {
  apt-cache showsrc --only-source "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1
}

# patch_files BUILD PACKAGE: the files of PACKAGE's patch folder that BUILD
# (linux or windows) takes, in a fixed order.
patch_files() {
  local build=$1 package=$2 file
  local LC_ALL=C
  for file in "$patches_root/$package"/*; do
    [ -f "$file" ] || continue
    head -1 "$file" | grep -qE "^(// |# )?Builds:( [a-z]+)* $build( |\$)" && echo "$file"
  done
  return 0
}

# patches_text BUILD PACKAGE: what of those files counts for a build's stamp: a
# patch from its first "--- " line (the words above it say why), any other file
# whole.
patches_text() {
  local file
  for file in $(patch_files "$1" "$2"); do
    case $file in
      *.patch) sed -n '/^--- /,$p' "$file" ;;
      *) cat "$file" ;;
    esac
  done
}

# unpack_source BUILD PACKAGE DEST DOWNLOADS: the source package apt would fetch
# (downloaded once into the folder DOWNLOADS) unpacked into a fresh folder DEST,
# with the patches BUILD takes applied. Says what it applies on standard error.
unpack_source() {
  local build=$1 package=$2 dest=$3 downloads=$4 version dsc patch
  version=$(source_version "$package")
  [ -n "$version" ] || { echo "apt knows no source package $package (run scripts/setup-deps)" >&2; return 1; }
  mkdir -p "$downloads"
  dsc=$(ls "$downloads/${package}_${version#*:}".dsc 2>/dev/null || true)
  if [ -z "$dsc" ]; then
    (cd "$downloads" && apt-get source --download-only -qq "$package=$version") >&2
    dsc=$(ls "$downloads/${package}_${version#*:}".dsc)
  fi
  rm -rf "$dest"
  dpkg-source --no-check -x "$dsc" "$dest" >/dev/null
  # dpkg-source leaves links to the original tarballs beside the folder.
  rm -f "$(dirname "$dest")"/*.orig.tar.*
  for patch in $(patch_files "$build" "$package"); do
    case $patch in *.patch) ;; *) continue ;; esac
    echo "$(basename "$0"): $package: applying $(basename "$patch")" >&2
    patch -d "$dest" -p1 --quiet --no-backup-if-mismatch < "$patch"
  done
}
