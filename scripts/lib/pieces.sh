# The cache of built pieces that scripts/build-windows and scripts/build-disc-base
# share (source it): each piece is built once from a Debian source package
# (apt-get source) into a folder of its own, named by the package's version and a
# stamp of its recipe and patches, so a change to either builds that piece anew.
#
# The script that sources it sets
#   pieces_cache    the cache folder (the pieces, their sources in src/, work/)
#   pieces_name     the name its log lines start with
#   pieces_build    the system the pieces are built for: linux or windows
#   package_of      an associative array: piece -> Debian source package
# and defines
#   recipe_PIECE SRC OUT   builds the unpacked source SRC and installs it into OUT
#   stamp_inputs PIECE     prints what else the piece's stamp covers (a compiler, a root)
#
# The files that patch PACKAGE's source are in scripts/patches/PACKAGE/ (beside this
# file's folder), one home for both systems. A patch folder's files are taken by the
# builds their first line names ("Builds: linux windows", or "// Builds: windows" in a
# C++ file); the lines after it say why. Of the files a build takes, every *.patch is
# applied in name order, the others are added by the recipe that names them, and
# every one counts in the stamp.

log() { echo "$pieces_name: $*" >&2; }

pieces_patches=$(cd "$(dirname "${BASH_SOURCE[0]}")/../patches" && pwd)

# The version of a Debian source package, as apt would fetch it today.
source_version() {
  apt-cache showsrc --only-source "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1
}

# patch_files PACKAGE: the files of PACKAGE's patch folder that this build takes.
patch_files() {
  local file
  for file in $(find "$pieces_patches/$1" -type f 2>/dev/null | LC_ALL=C sort); do
    head -1 "$file" | grep -qE "^(// |# )?Builds:( [a-z]+)* $pieces_build( |\$)" && echo "$file"
  done
  return 0
}

# The stamp of one piece: what stamp_inputs names, the recipe function and the
# package's patches and extra files.
stamp_of() {
  local piece=$1 package=$2
  {
    stamp_inputs "$piece"
    declare -f "recipe_$piece"
    # A patch counts from its first "--- " line: the words above it say why.
    local file
    for file in $(patch_files "$package"); do
      case $file in
        *.patch) sed -n '/^--- /,$p' "$file" ;;
        *) cat "$file" ;;
      esac
    done
  } | sha256sum | cut -c1-12
}

prefix_of() {
  local piece=$1 package=${package_of[$1]} version
  version=$(source_version "$package")
  [ -n "$version" ] || { log "apt knows no source package $package (run scripts/setup-deps)"; exit 1; }
  version=${version#*:}
  echo "$pieces_cache/$piece-${version%%[-+]*}-$(stamp_of "$piece" "$package")"
}

# pieces_ready PIECE...: true when every one of the pieces is built.
pieces_ready() {
  local piece
  for piece; do [ -f "$(prefix_of "$piece")/.complete" ] || return 1; done
}

# Unpacks the source package into a fresh folder and applies the patches.
unpack_source() {
  local package=$1 dest=$2 version
  version=$(source_version "$package")
  mkdir -p "$pieces_cache/src"
  local dsc
  dsc=$(ls "$pieces_cache/src/${package}_${version#*:}".dsc 2>/dev/null || true)
  if [ -z "$dsc" ]; then
    (cd "$pieces_cache/src" && apt-get source --download-only -qq "$package=$version") >&2
    dsc=$(ls "$pieces_cache/src/${package}_${version#*:}".dsc)
  fi
  rm -rf "$dest"
  dpkg-source --no-check -x "$dsc" "$dest" >/dev/null
  # dpkg-source leaves links to the original tarballs beside the folder.
  rm -f "$(dirname "$dest")"/*.orig.tar.*
  local p
  for p in $(patch_files "$package"); do
    [[ $p == *.patch ]] || continue
    log "$package: applying $(basename "$p")"
    patch -d "$dest" -p1 --quiet --no-backup-if-mismatch < "$p"
  done
}

# Builds one piece into its cache folder unless it is there. The build folder is kept
# until the piece is installed, so a build that was stopped goes on where it stopped.
build_piece() {
  local piece=$1 package=${package_of[$1]} out
  out=$(prefix_of "$piece")
  [ -f "$out/.complete" ] && return 0
  local work=$pieces_cache/work/$piece start=$SECONDS before=0
  local logfile=$work.log
  mkdir -p "$pieces_cache/work"
  # Another checkout may be building the same piece: wait for it, then look again.
  local lock
  exec {lock}> "$work.lock"
  flock "$lock"
  if [ -f "$out/.complete" ]; then
    exec {lock}>&-
    return 0
  fi
  # The build folder goes on only with the same version and stamp.
  if [ -f "$work/.unpacked" ] && [ "$(cat "$work/.stamp" 2>/dev/null)" = "$(basename "$out")" ]; then
    log "$piece: going on with the build of $package into $out"
    before=$(cat "$work/.seconds" 2>/dev/null || echo 0)
  else
    log "$piece: building $package into $out"
    unpack_source "$package" "$work"
    basename "$out" > "$work/.stamp"
    touch "$work/.unpacked"
    : > "$logfile"
  fi
  rm -rf "$out.partial"
  if ! "recipe_$piece" "$work" "$out.partial" >>"$logfile" 2>&1; then
    echo $((before + SECONDS - start)) > "$work/.seconds"
    tail -40 "$logfile" >&2
    log "$piece failed; the whole log: $logfile"
    exit 1
  fi
  cp "$logfile" "$out.partial/build.log"
  echo $((before + SECONDS - start)) > "$out.partial/build-seconds"
  touch "$out.partial/.complete"
  rm -rf "$out" && mv "$out.partial" "$out"
  rm -rf "$work" "$logfile"
  # Earlier builds of the same piece (other versions or stamps) are no longer used.
  local old
  for old in "$pieces_cache/$piece"-*; do
    [ "$old" = "$out" ] || rm -rf "$old"
  done
  log "$piece: built in $(cat "$out/build-seconds") s"
  exec {lock}>&-
}

# The UnRAR library for Linux, as Debian's libunrar5 builds it (the makefile's `lib`
# target with the compiler flags given), installed into OUT: lib/libunrar.so.5 (and
# the libunrar.so link), include/unrar/dll.hpp, share/doc/libunrar5/ (Debian's
# copyright, the licence). Run it where the library is to be built (a root's
# compiler and C library).
unrar_shared_library() {
  local src=$1 out=$2 cxxflags=$3 ldflags=$4 jobs=$5
  # The flags come through the environment, as Debian's build gives them: the
  # makefile adds its own (-fPIC, hidden symbols, -pthread) to them.
  CXXFLAGS=$cxxflags LDFLAGS=$ldflags make -C "$src" -j"$jobs" lib CXX=g++ AR=ar
  mkdir -p "$out/lib" "$out/include/unrar" "$out/share/doc/libunrar5"
  cp "$src/libunrar.so.5.0" "$out/lib/libunrar.so.5"
  ln -sf libunrar.so.5 "$out/lib/libunrar.so"
  cp "$src/dll.hpp" "$out/include/unrar/"
  cp "$src/debian/copyright" "$out/share/doc/libunrar5/copyright"
  cp "$src/license.txt" "$out/share/doc/libunrar5/license.txt"
}
