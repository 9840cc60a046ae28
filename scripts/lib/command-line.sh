# shellcheck shell=bash
# The command line of a script, read as tools read theirs (source it). A script's
# header comment, from its first line "# Usage: NAME ..." to the first line that is
# no comment, is its help.
#
#   operands MIN MAX ARG...   for a script whose only option is --help: --help (or -h)
#                             shows the help; an option, or fewer than MIN or more
#                             than MAX arguments, is refused
#   show_help                 prints the help on standard output and exits 0
#   refuse ARG                says in one line on standard error that the script takes
#                             no option or argument ARG, and exits 2
#
# A script with options of its own reads them itself, calling show_help and refuse.

# The script's own file, where its help is read from: also once the script has
# changed its folder.
command_line_script=$(cd "$(dirname "$0")" && pwd)/${0##*/}

show_help() {
  local line
  {
    IFS= read -r line  # the #! line
    while IFS= read -r line && [[ $line == '#'* ]]; do
      line=${line#'#'}
      printf '%s\n' "${line#' '}"
    done
  } < "$command_line_script"
  exit 0
}

refuse() {
  case $1 in
    -?*) echo "${0##*/}: unknown option $1 (see --help)" >&2 ;;
    *) echo "${0##*/}: unexpected argument $1 (see --help)" >&2 ;;
  esac
  exit 2
}

operands() {
  local min=$1 max=$2 arg
  shift 2
  for arg; do
    case $arg in
      -h | --help) show_help ;;
      -?*) refuse "$arg" ;;
    esac
  done
  if [ $# -lt "$min" ]; then
    echo "${0##*/}: too few arguments ($# given, $min needed; see --help)" >&2
    exit 2
  fi
  [ $# -le "$max" ] || refuse "${@:max+1:1}"
}
