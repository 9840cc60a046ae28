# The release build the package and the disc images are made from, as ./demo
# configures it (CDMENU_PACKAGE_BUILD: ./check builds it before the suite, so
# nothing is left to do; otherwise it is configured here). Source it under
# `set -euo pipefail`; `release_build LOG-FOLDER` builds the programs and sets
# `release` to the build folder.
release_build() {
  : "${CDMENU_PACKAGE_BUILD:?CDMENU_PACKAGE_BUILD must name the release build folder}"
  : "${CDMENU_SOURCE_DIR:?}"
  release=$CDMENU_PACKAGE_BUILD
  if [ ! -f "$release/CMakeCache.txt" ]; then
    cmake -S "$CDMENU_SOURCE_DIR" -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCDMENU_TESTS=OFF \
      > "$1/configure.log" 2>&1 || { cat "$1/configure.log" >&2; exit 1; }
  fi
  cmake --build "$release" -j2 --target programs > "$1/build.log" 2>&1 || { cat "$1/build.log" >&2; exit 1; }
}
