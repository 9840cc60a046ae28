#!/bin/bash
# `cmake --install` of this build into a temporary prefix: the tree holds what a
# player's system needs, and it works wherever it lies (it is moved once).
set -euo pipefail
. "$(dirname "$0")/tree.sh"
: "${CDMENU_BUILD_DIR:?CDMENU_BUILD_DIR must name the build folder}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$CDMENU_BUILD_DIR" --prefix "$work/first" > "$work/install.log" ||
  { cat "$work/install.log" >&2; exit 1; }
mv "$work/first" "$work/moved"
check_tree "$work/moved"

[ "$failures" -eq 0 ] || { echo "install tree: $failures check(s) failed" >&2; exit 1; }
echo "install tree: complete, relocatable, no build path"
