# Checks the disc tests share: what a disc image holds, and what its running menu
# takes from the computer. Source it after lib.sh (it reports through `fail`).

hostlist=$CDMENU_SOURCE_DIR/packaging/disc/host-libraries

# The file in folder $1 named $2 in any letter case (a plain disc shows lower case).
disc_file() {
  local entry
  for entry in "$1"/*; do
    [ "${entry##*/}" = "$2" ] && { echo "$entry"; return 0; }
  done
  for entry in "$1"/*; do
    [ "$(printf '%s' "${entry##*/}" | tr '[:upper:]' '[:lower:]')" = "$(printf '%s' "$2" | tr '[:upper:]' '[:lower:]')" ] &&
      { echo "$entry"; return 0; }
  done
  return 1
}

# check_disc_files DISC NAME: the programs and their private folder are on the disc
# under names a plain ISO 9660 disc keeps, and an autorun.inf, when there is one,
# names only files that are on the disc.
check_disc_files() {
  local disc=$1 name=$2 file inf line key value target folder part
  for file in cdmenu dxcheck libdsetup.so autorun.sh linux/lib/libqt6core_6.so linux/lib/libunrar_5.so \
    linux/lib/libjpeg_62.so linux/plugins/platforms/libqxcb.so linux/fonts/ms_sans_serif.ttf \
    linux/fonts/liberationsans_regular.ttf linux/licences/libunrar5.txt linux/licences/fonts_wine.txt; do
    [ -f "$disc/$file" ] || fail "$name: no $file on the disc"
  done
  while IFS= read -r -d '' file; do
    [[ "${file##*/}" =~ ^[a-z0-9_]+(\.[a-z0-9_]+)?$ ]] ||
      fail "$name: ${file#"$disc"/} is not a name a plain ISO 9660 disc keeps"
  done < <(find "$disc/linux" -print0)

  inf=$(disc_file "$disc" autorun.inf) || return 0
  while IFS= read -r line; do
    line=${line%$'\r'}
    key=$(printf '%s' "${line%%=*}" | tr '[:upper:]' '[:lower:]' | tr -d ' ')
    value=${line#*=}
    case $key in
      open | shellexecute) target=${value%% *} ;;
      icon) target=${value%%,*} ;;
      *) continue ;;
    esac
    target=${target//\"/}
    folder=$disc
    IFS='\' read -r -a parts <<< "$target"
    for part in "${parts[@]}"; do
      [ -n "$part" ] || continue
      folder=$(disc_file "$folder" "$part") || fail "$name: autorun.inf names $target ($key), which is not on the disc"
    done
  done < "$inf"
  return 0
}

# check_loaded_libraries PID DISC NAME: every library the process maps comes from
# the disc or is one the host list leaves on the computer, and Qt comes from the disc.
check_loaded_libraries() {
  local pid=$1 disc=$2 name=$3 file soname pattern ok from_disc=0
  local -a patterns
  mapfile -t patterns < <(sed -e 's/#.*//' "$hostlist" | awk 'NF { print $1 }')
  while read -r file; do
    [ -f "$file" ] && [ "$(head -c 4 "$file" | od -An -c | tr -d ' ')" = '177ELF' ] || continue
    if [[ "$file" == "$disc"/* ]]; then
      from_disc=$((from_disc + 1))
      continue
    fi
    soname=$(readelf -d "$file" 2> /dev/null | sed -n 's/.*(SONAME).*\[\(.*\)\]$/\1/p')
    soname=${soname:-${file##*/}}
    ok=0
    for pattern in "${patterns[@]}"; do
      # shellcheck disable=SC2053  # the entry is a pattern
      [[ $soname == $pattern ]] && { ok=1; break; }
    done
    [ $ok -eq 1 ] || fail "$name: the menu loads $file ($soname) from the computer, and the host list does not name it"
  done < <(awk '$6 ~ /^\// { print $6 }' "/proc/$pid/maps" | sort -u)
  grep -q "$disc/linux/lib/libqt6core_6.so" "/proc/$pid/maps" || fail "$name: the menu does not run on the disc's Qt"
  echo "$name: $from_disc libraries and plugins from the disc, the rest from the host list"
}

# check_plugin_log LOG DISC NAME [ROOT]: with QT_DEBUG_PLUGINS set, Qt loaded its
# plugins from the disc and looked for them nowhere else but in the program's folder
# as Qt sees it (the loader's folder when the disc gave no execute permission, where
# no plugin is). ROOT: the system the program ran in, when it ran in a chroot.
check_plugin_log() {
  local log=$1 disc=$2 name=$3 root=${4:-} path loader
  loader=$(dirname "$(readlink -f /lib64/ld-linux-x86-64.so.2)")
  while read -r path; do
    [[ "$path" == "$disc"/* ]] && continue
    [[ "$path" == "$loader"/* && ! -e "$root$path" ]] && continue
    fail "$name: Qt looked for plugins in $path, off the disc"
  done < <(sed -n 's/.*checking directory path "\(.*\)" \.\.\..*/\1/p' "$log")
  while read -r path; do
    [[ "$path" == "$disc"/* ]] || fail "$name: Qt loaded the plugin $path, off the disc"
  done < <(sed -n 's/.*"\(\/[^"]*\)" loaded library.*/\1/p' "$log")
  grep -q "$disc/linux/plugins/platforms/libqxcb.so\" loaded library" "$log" ||
    fail "$name: Qt did not load the disc's X11 platform plugin"
}
