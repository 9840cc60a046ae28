#!/bin/bash
# Every program the project's scripts and tests call comes from a package that
# scripts/setup-deps installs (or one those depend on), or from Debian's minimal
# system, so that ./check works on a machine that has nothing else. Commands are
# read from the shell scripts at the places a command stands (line start, after a
# pipe, `&&`, `||`, `;`, `$(`, `then`, `do`, `exec`, `timeout N`, variable
# assignments); each failing command is named with the script that calls it.
set -euo pipefail
: "${CDMENU_SOURCE_DIR:?}"
cd "$CDMENU_SOURCE_DIR"
failures=0
miss() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The packages setup-deps names, and every package they depend on.
mapfile -t listed < <(sed -n '/^packages=(/,/^)/p' scripts/setup-deps | sed -e '1d' -e '$d' -e 's/#.*//' | tr -s ' ' '\n' | grep .)
declare -A allowed=()
while read -r package; do
  allowed[${package%%:*}]=1
done < <(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks --no-replaces \
  --no-enhances "${listed[@]}" 2> /dev/null | sed -n 's/^\([a-z0-9][^ ]*\)$/\1/p; s/^ *\(Pre\)\{0,1\}Depends: \([^< ]*\)$/\2/p')
# Debian's minimal system: its essential and required packages.
while read -r package priority essential; do
  [ "$essential" = yes ] || [ "$priority" = required ] && allowed[$package]=1
done < <(dpkg-query -W -f='${Package} ${Priority} ${Essential}\n')

# The shell scripts: the two commands, CI's, and every script with a shell's #! line
# or a .sh name in scripts/, fuzz/, tests/ and bench/.
scripts=(check demo .ci/run)
mapfile -t -O ${#scripts[@]} scripts < <(
  find scripts fuzz tests bench -type f \( -name '*.sh' -o -perm -u+x \) -print0 |
    xargs -0 grep -lE '^#!(/usr/bin/env |/bin/)(ba)?sh|^# shellcheck shell=' 2> /dev/null | sort)
scripts+=($(find tests bench -name '*.sh' | sort))

# Candidate command names of one script.
commands_of() {
  sed -e 's/#.*//' "$1" |
    grep -oE '(^|[|;&(`]|\$\(|\b(then|do|else|exec|!)) *([A-Za-z_][A-Za-z0-9_]*=[^ ]* +)*(timeout +[0-9]+ +)?[A-Za-z][A-Za-z0-9_.+-]*' |
    sed -E 's/.*[ |;&(`!]//; s/^\$\(//; s/^(then|do|else|exec)$//' | grep -E '^[A-Za-z][A-Za-z0-9_.+-]*$' | sort -u
}

# A fresh Debian's search path: nothing from /usr/local or a user's tools.
system_path=/usr/sbin:/usr/bin:/sbin:/bin
declare -A seen=() path_of=()
for script in "${scripts[@]}"; do
  [ -f "$script" ] || continue
  while read -r command; do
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
  done < <(commands_of "$script")
done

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
