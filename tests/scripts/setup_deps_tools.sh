#!/bin/bash
# Every program the project's scripts and tests call comes from a package that
# scripts/setup-deps installs (or one apt installs with them), or from Debian's
# minimal system, so that ./check works on a machine that has nothing else. Commands
# are read from the shell scripts at the places a command stands (line start, after a
# pipe, `&&`, `||`, `;`, `$(`, `if`, `then`, `do`, `while`, `!`, `exec`, `timeout N`,
# variable assignments), from the C++ tests' and benchmarks' process starts and from
# CMake's find_program; each failing command is named with the file that calls it.
set -euo pipefail
: "${CDMENU_SOURCE_DIR:?}"
cd "$CDMENU_SOURCE_DIR"
failures=0
miss() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# What a fresh Debian gets: its minimal system (the required and essential packages,
# and apt, as debootstrap lays it out) and the packages setup-deps names, with
# everything apt installs for them, as apt resolves it on a system with nothing
# installed (its first choice of alternatives, no recommends).
mapfile -t listed < <(sed -n '/^packages=(/,/^)/p' scripts/setup-deps | sed -e '1d' -e '$d' -e 's/#.*//' | tr -s ' ' '\n' | grep .)
mapfile -t minimal < <(dpkg-query -W -f='${Package} ${Priority} ${Essential}\n' |
  awk '$2 == "required" || $3 == "yes" { print $1 }')
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
: > "$work/status"
apt-get -s -o Dir::State::status="$work/status" install --no-install-recommends apt "${minimal[@]}" "${listed[@]}" \
  > "$work/plan" 2>&1 || { cat "$work/plan" >&2; echo "apt cannot plan setup-deps' packages" >&2; exit 1; }
declare -A allowed=()
while read -r package; do
  allowed[${package%%:*}]=1
done < <(awk '$1 == "Inst" { print $2 }' "$work/plan")
[ ${#allowed[@]} -gt ${#listed[@]} ] || { echo "apt planned only ${#allowed[@]} packages" >&2; exit 1; }

# The shell scripts: the two commands, CI's, and every script with a shell's #! line
# or a .sh name in scripts/, fuzz/, tests/ and bench/.
scripts=(check demo .ci/run)
mapfile -t -O ${#scripts[@]} scripts < <(
  find scripts fuzz tests bench -type f \( -name '*.sh' -o -perm -u+x \) -print0 |
    xargs -0 grep -lE '^#!(/usr/bin/env |/bin/)(ba)?sh|^# shellcheck shell=' 2> /dev/null | sort)
scripts+=($(find tests bench -name '*.sh' | sort))

# Candidate command names of one script. A keyword before a command (`if`, `then`,
# `! `, ...) is taken off first, so that the command after it is read.
commands_of() {
  sed -e 's/#.*//' "$1" |
    sed -E 's/(^|[|;&(`]|\$\()[[:space:]]*((if|then|do|else|elif|while|until|exec|time|!)[[:space:]]+)+/\1 /g' |
    grep -oE '(^|[|;&(`]|\$\() *([A-Za-z_][A-Za-z0-9_]*=[^ ]* +)*(timeout +[0-9]+ +)?[A-Za-z][A-Za-z0-9_.+-]*' |
    sed -E 's/.*[ |;&(`]//; s/^\$\(//' | grep -E '^[A-Za-z][A-Za-z0-9_.+-]*$' | sort -u
}
# The programs a C++ test or benchmark starts by name, and those CMake looks for.
programs_of() {
  case $1 in
    *.cmake | CMakeLists.txt | */CMakeLists.txt) grep -oE 'find_program\( *[A-Za-z_]+ +[A-Za-z][A-Za-z0-9_.+-]*' "$1" | sed 's/.* //' ;;
    *) grep -oE '(\.start|Run|RunProcess|MustRun)\(\{? *"[A-Za-z][A-Za-z0-9_.+-]*"' "$1" | sed -E 's/.*"(.*)"/\1/' ;;
  esac | sort -u
}
sources=(CMakeLists.txt)
mapfile -t -O 1 sources < <(find cmake tests bench fuzz \( -name '*.cmake' -o -name CMakeLists.txt -o -name '*.cpp' -o -name '*.h' \) | sort)

# A fresh Debian's search path: nothing from /usr/local or a user's tools.
system_path=/usr/sbin:/usr/bin:/sbin:/bin
declare -A seen=() path_of=()
while read -r script command; do
  [ -n "${seen[$command]:-}" ] && continue
  # Functions the script or its helpers define are not programs.
  grep -qE "^ *$command *\(\)" "$script" tests/e2e/lib.sh tests/e2e/disc/disclib.sh tests/packaging/*.sh 2> /dev/null &&
    continue
  case $(type -t "$command" 2> /dev/null) in builtin | keyword | function | alias) continue ;; esac
  path=$(PATH=$system_path command -v "$command" 2> /dev/null) || {
    [ -n "$(type -P "$command")" ] && miss "$command ($script) is not installed in the system's folders"
    continue
  }
  seen[$command]=$script
  path_of[$command]=$(readlink -f "$path")
done < <(
  # (A file that names no program is no failure.)
  for script in "${scripts[@]}"; do
    [ -f "$script" ] || continue
    commands_of "$script" | sed "s|^|$script |" || true
  done
  for source in "${sources[@]}"; do programs_of "$source" | sed "s|^|$source |" || true; done
)

# The packages of all those files, asked in one query (a file installed as /bin/x
# is known to dpkg by that name, seen here as /usr/bin/x).
declare -A owner_of=()
queries=()
for path in "${path_of[@]}"; do queries+=("$path" "${path#/usr}"); done
while IFS= read -r line; do
  owner_of[${line#*: }]=${line%%: *}
done < <(dpkg-query -S "${queries[@]}" 2> /dev/null | grep -v '^diversion')

for command in "${!seen[@]}"; do
  path=${path_of[$command]}
  owner=${owner_of[$path]:-${owner_of[${path#/usr}]:-}}
  [ -n "$owner" ] || { miss "$command (${seen[$command]}) is $path, which no package installs"; continue; }
  ok=0
  for package in ${owner//,/ }; do
    [ -n "${allowed[${package%%:*}]:-}" ] && ok=1
  done
  [ $ok -eq 1 ] || miss "$command (${seen[$command]}) comes from $owner, which scripts/setup-deps does not install"
done

[ "$failures" -eq 0 ] || { echo "setup-deps: $failures program(s) missing from its list" >&2; exit 1; }
echo "setup-deps installs every one of the ${#seen[@]} programs the scripts and tests call"
