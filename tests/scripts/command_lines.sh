#!/bin/bash
# The project's scripts read their command line as tools do. --help prints "Usage:
# NAME ..." first on standard output, nothing on standard error, and exits 0; an
# option the script does not know is refused in one line on standard error that names
# it, nothing on standard output, exit status 2. Neither does any work: each script
# runs from the root of a copy of the source tree, with its home, caches and temporary
# folder empty beside it, and may start only what a script's first lines use (bash,
# python3, dirname, sed, nproc): a file made, changed or removed there, or another
# program started, fails the row. A script of the tree without a row fails too.
set -euo pipefail
: "${CDMENU_SOURCE_DIR:?}"

# One row per script a developer or CI calls, by its path from the source tree's root.
scripts=(
  ./demo
  ./check
  .ci/run
  scripts/setup-deps
  scripts/build-windows
  scripts/build-unrar
  scripts/check-windows
  scripts/windows/wine-run
  scripts/make-disc-image
  scripts/make-disc-bundle
  scripts/make-source-archive
  packaging/disc/make-new-disc-files
  scripts/make-pristine-root
  scripts/build-disc-base
  packaging/disc/autorun.sh
  scripts/make-name-reading-table
  scripts/make-icons.py
  dxcheck/resources/make-icon.py
  samples/render-background.sh
  fuzz/run
  fuzz/long
  fuzz/make-seeds.sh
  bench/disc_start.sh
  bench/windows_start.sh
  tests/tools/disc-drive
  tests/data/cursor/make-fixtures.sh
  tests/data/jpeg/make-fixtures.sh
  tests/data/rar/make-fixtures.sh
  tests/data/rar-cut/make-fixtures.sh
  tests/data/rar-hostile/make-fixtures.sh
  tests/data/rar-locked/make-fixtures.sh
  tests/data/rar-quickopen/make-fixtures.sh
  tests/data/rar4/make-fixtures.sh
)
bogus=--no-such-option

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Every file with a #! line is a script that needs a row, but the tests' own (which
# ctest runs) and the stand-ins for a game's programs of the sample disc and of the
# new disc make-disc-image --new copies.
declare -A listed=()
for script in "${scripts[@]}"; do listed[${script#./}]=1; done
cd "$CDMENU_SOURCE_DIR"
while IFS= read -r -d '' file; do
  file=${file#./}
  head -c 2 "$file" | grep -q "^#!" || continue
  case $file in tests/data/*) ;; tests/* | samples/disc/* | packaging/disc/new-disc/*) continue ;; esac
  [ -n "${listed[$file]:-}" ] || fail "$file has no row in ${BASH_SOURCE[0]##*/}"
done < <(find . \( -path ./build -o -path ./out -o -name .git \) -prune -o -type f -print0)

# The copy, and what the scripts may start.
w=$work/w
mkdir -p "$w/src" "$w/home" "$w/tmp" "$w/bin" "$work/logs"
for entry in * .[!.]*; do
  case $entry in build | out | .git) ;; *) cp -a "$entry" "$w/src/" ;; esac
done
for tool in bash python3 dirname sed nproc; do
  ln -s "$(PATH=/usr/sbin:/usr/bin:/sbin:/bin command -v "$tool")" "$w/bin/$tool"
done
snapshot() { find "$w" -printf '%y %m %s %T@ %p %l\n' | sort; }

# run ROW ARG [FOLDER]: runs the script with ARG from the copy's root (or its FOLDER),
# its outputs in logs/out and logs/err, its status in $status; what it made, changed
# or removed is a failure of the row.
run() {
  local before after
  before=$(snapshot)
  status=0
  (cd "$w/src/${3:-.}" && exec timeout 60 env -i PATH="$w/bin" HOME="$w/home" TMPDIR="$w/tmp" LANG=C.UTF-8 \
    CDMENU_CACHE="$w/cache" CDMENU_ROOTS="$w/roots" XDG_CACHE_HOME="$w/home/.cache" \
    CDMENU_WINDOWS_BUILD="$w/windows" CDMENU_WINEPREFIX="$w/wineprefix" "$1" "$2") \
    < /dev/null > "$work/logs/out" 2> "$work/logs/err" || status=$?
  after=$(snapshot)
  [ "$before" = "$after" ] ||
    fail "$1 $2 changed files: $(diff <(echo "$before") <(echo "$after") | grep '^[<>]' | head -5 | tr '\n' ' ')"
}

for script in "${scripts[@]}"; do
  run "$script" --help
  name=${script##*/}
  first=$(head -1 "$work/logs/out")
  [ $status -eq 0 ] || fail "$script --help exits $status"
  [ ! -s "$work/logs/err" ] || fail "$script --help writes to standard error: $(head -3 "$work/logs/err")"
  [[ $first =~ ^Usage:\ ([^ ]*/)?"$name"( |$) ]] || fail "$script --help starts '$first', not 'Usage: $name'"
  # The same from the script's own folder: a script that changes its folder still
  # finds its help.
  cp "$work/logs/out" "$work/logs/help"
  run "./$name" --help "$(dirname "$script")"
  [ $status -eq 0 ] && cmp -s "$work/logs/out" "$work/logs/help" ||
    fail "$script --help from its own folder exits $status or says otherwise: $(head -2 "$work/logs/err")"

  run "$script" "$bogus"
  [ $status -eq 2 ] || fail "$script $bogus exits $status"
  [ ! -s "$work/logs/out" ] || fail "$script $bogus writes to standard output: $(head -3 "$work/logs/out")"
  [ "$(wc -l < "$work/logs/err")" -eq 1 ] && grep -q -e "$bogus" "$work/logs/err" ||
    fail "$script $bogus does not say so in one line: $(head -3 "$work/logs/err")"
done

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "${#scripts[@]} scripts answer --help and refuse $bogus, doing nothing else"
