# Checks the disc tests share: what a disc image holds, and what its running menu
# takes from the computer. Source it after lib.sh (it reports through `fail`).

hostlist=$CDMENU_SOURCE_DIR/packaging/disc/host-libraries
sample=$CDMENU_SOURCE_DIR/samples/disc

skip() {
  echo "SKIPPED: $*"
  exit 77
}

# Whether file $1 is an ELF file (by its first four bytes).
is_elf() { [ "$(head -c 4 "$1" | od -An -c | tr -d ' ')" = '177ELF' ]; }

# disc_setup: the release programs built (`release`), the sample game unpacked by
# `unrar x` into $e2e_work/reference, and the sample picture's size. `bundle` is
# the programs a disc carries: those scripts/build-disc-base built on Debian 11
# when they are built (base=1), else the release programs, laid out by
# make-disc-bundle in $e2e_work/bundle (base=0), with a note that such a disc needs
# this computer's C library.
disc_setup() {
  . "$CDMENU_SOURCE_DIR/tests/packaging/release.sh"
  release_build "$e2e_work"
  local base_build=${CDMENU_DISC_BASE_BUILD:-$CDMENU_SOURCE_DIR/build/disc-base}
  if [ -f "$base_build/bundle/cdmenu" ]; then
    base=1 bundle=$base_build/bundle
    echo "the discs carry the programs built on Debian 11 ($bundle)"
  else
    base=0 bundle=$e2e_work/bundle
    "$CDMENU_SOURCE_DIR/scripts/make-disc-bundle" --programs "$release/bin" "$bundle"
    echo "NOTE: the disc base is not built (scripts/build-disc-base): the discs carry this computer's release programs"
  fi
  mkdir -p "$e2e_work/reference"
  unrar x -idq -y "$sample/GAME.RAR" "$e2e_work/reference/" > /dev/null
  read -r picture_width picture_height <<< "$(identify -format '%w %h' "$sample/background.jpg")"
}

# mount_image IMAGE FOLDER [OPTION]: mounts read-only (and with OPTION, such as
# noexec), by the kernel through a loop device or through FUSE where the kernel has
# no ISO 9660 driver; sets `how` (kernel, fuse). Both show plain ISO 9660 names in
# lower case (map=normal).
mount_image() {
  mkdir -p "$2"
  if mount -t iso9660 -o "ro,loop,map=normal${3:+,$3}" "$1" "$2" 2> "$e2e_work/mount.log"; then
    how=kernel
  elif fuseiso -n "$1" "$2" -o "ro${3:+,$3}" 2>> "$e2e_work/mount.log"; then
    how=fuse
  else
    skip "neither the kernel nor FUSE can mount an ISO 9660 image here: $(tr '\n' ' ' < "$e2e_work/mount.log")"
  fi
}

# unmount_disc FOLDER HOW: stops what still uses the disc mounted on FOLDER (the
# menu, what it started, Wine), then unmounts it as mount_image mounted it (HOW:
# kernel, fuse), so that neither the mount nor fuseiso outlives a test, passed or
# failed. A mount that stays busy all the same is detached (lazily).
unmount_disc() {
  local folder=$1 how=$2 signal
  mountpoint -q "$folder" || return 0
  for signal in TERM KILL; do
    fuser -s -M -m "$folder" 2> /dev/null || break
    fuser -s -k "-$signal" -M -m "$folder" 2> /dev/null || true
    for _ in $(seq 50); do
      fuser -s -M -m "$folder" 2> /dev/null || break
      sleep 0.1
    done
  done
  for _ in $(seq 20); do
    if [ "$how" = kernel ]; then umount "$folder"; else fusermount -u "$folder"; fi 2> /dev/null && return 0
    sleep 0.2
  done
  echo "NOTE: $folder stays busy; detached" >&2
  if [ "$how" = kernel ]; then umount -l "$folder"; else fusermount -u -z "$folder"; fi
}

# walk_menu PID DISC C NAME [PROGRAMS]: the menu that PID (autorun.sh) started from
# DISC shows the sample's picture and bar, runs on the libraries in PROGRAMS (the
# disc's folder unless named), installs the game into C (the folder of drive C:) as
# `unrar x` unpacks it, and quits.
walk_menu() {
  local pid=$1 disc=$2 c=$3 name=$4 programs=${5:-$2} menu
  win=$(wait_window MainForm 60) || fail "$name: no menu window"
  menu=$(xdotool getwindowpid "$win")
  read -r wx wy < <(window_origin "$win")
  eval "$(xdotool getwindowgeometry --shell "$win" | grep -E '^(WIDTH|HEIGHT)=')"
  [ "$WIDTH $HEIGHT" = "$picture_width $((picture_height + 17))" ] ||
    fail "$name: the window is ${WIDTH}x$HEIGHT, not the picture's size and the bar"
  wait_pixel $((wx + WIDTH / 2)) $((wy + HEIGHT - 4)) 192,192,192  # the bar in the disc's clSilver
  check_loaded_libraries "$menu" "$programs" "$name"
  # Install (24,150, 120x26), OK in the directory dialog on C:\, Enter on the
  # closing message.
  open_directory_dialog 84 163
  press_ok_and_answer_box
  diff -r "$e2e_work/reference" "$c" || fail "$name: the game installed from the disc differs from unrar x"
  check_loaded_libraries "$menu" "$programs" "$name"
  # Quit (24,252).
  xdotool mousemove $((wx + 84)) $((wy + 265)) click 1
  wait_exit "$pid" 10
}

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

# build_id FILE: the build ID of an ELF file, which renaming keeps.
build_id() { readelf -n "$1" | sed -n 's/.*Build ID: //p'; }

# check_disc_files DISC NAME: the programs and their private folder are on the disc
# under names a plain ISO 9660 disc keeps, with the UnRAR library built with our
# patches, never the computer's libunrar5: the release programs' that
# scripts/build-unrar builds, or the disc base's (known by their build IDs, which
# the disc's renamed copy keeps).
check_disc_files() {
  local disc=$1 name=$2 file
  for file in cdmenu dxcheck libdsetup.so autorun.sh linux/lib/libqt6core_6.so linux/lib/libunrar_5.so \
    linux/lib/libjpeg_62.so linux/plugins/platforms/libqxcb.so linux/fonts/ms_sans_serif.ttf \
    linux/fonts/liberationsans_regular.ttf linux/licences/libunrar5.txt linux/licences/fonts_wine.txt; do
    [ -f "$disc/$file" ] || fail "$name: no $file on the disc"
  done
  local unrar
  unrar=$(build_id "$disc/linux/lib/libunrar_5.so")
  [ "$unrar" != "$(build_id /usr/lib/x86_64-linux-gnu/libunrar.so.5)" ] ||
    fail "$name: linux/lib/libunrar_5.so is the computer's libunrar5, not the library built with our patches"
  [ "${base:-0}" = 1 ] || [ "$unrar" = "$(build_id "$("$CDMENU_SOURCE_DIR/scripts/build-unrar")/lib/libunrar.so.5")" ] ||
    fail "$name: linux/lib/libunrar_5.so is not the UnRAR library scripts/build-unrar builds"
  while IFS= read -r -d '' file; do
    [[ "${file##*/}" =~ ^[a-z0-9_]+(\.[a-z0-9_]+)?$ ]] ||
      fail "$name: ${file#"$disc"/} is not a name a plain ISO 9660 disc keeps"
  done < <(find "$disc/linux" "$disc/windows" -print0 2> /dev/null)
  return 0
}

# check_autostart DISC NAME WINDOWS: both autostart files against what is on the
# disc. autorun.sh starts a cdmenu of the disc, an ELF program, through a loader the
# computer has. WINDOWS=1: cdmenu.exe and dxcheck.exe are there, x86-64 Windows
# programs that import only DLLs Windows itself has (the DLLs Wine carries, and
# Windows' API sets), with no DLL on the disc; autorun.inf opens cdmenu.exe and
# shows the disc's own icon (Install.Ini's, the same bytes as the sample's); and
# windows/ says where the sources are and carries the licences; sets autorun_open.
# WINDOWS=0: no autorun.inf and no Windows program.
check_autostart() {
  autorun_open=
  local disc=$1 name=$2 windows=$3 sh file menu found=0 loader inf line key value icon= program dll
  sh=$(disc_file "$disc" autorun.sh) || fail "$name: no autorun.sh"
  for menu in $(sed -n 's/^for menu in \(.*\); do$/\1/p' "$sh" | tr -d '"'); do
    file=$(disc_file "$disc" "${menu#\$disc/}") || continue
    is_elf "$file" || fail "$name: autorun.sh starts ${file##*/}, not a program"
    found=1
  done
  [ $found -eq 1 ] || fail "$name: autorun.sh names no cdmenu that is on the disc"
  loader=$(sed -n "s/^loader='\(\/[^']*\)'.*/\1/p" "$sh")
  [ -n "$loader" ] && [ -x "$loader" ] || fail "$name: autorun.sh's loader '$loader' is not on this computer"

  if [ "$windows" -eq 0 ]; then
    disc_file "$disc" autorun.inf > /dev/null && fail "$name: an autorun.inf without the Windows programs"
    for file in cdmenu.exe dxcheck.exe windows; do
      disc_file "$disc" "$file" > /dev/null && fail "$name: $file on a disc made without the Windows programs"
    done
    return 0
  fi
  for program in cdmenu.exe dxcheck.exe; do
    file=$(disc_file "$disc" "$program") || fail "$name: no $program on the disc"
    x86_64-w64-mingw32-objdump -f "$file" | grep -q 'file format pei-x86-64' || fail "$name: $program is no x86-64 Windows program"
    while read -r dll; do
      dll=$(printf '%s' "$dll" | tr '[:upper:]' '[:lower:]')
      [[ $dll == api-ms-win-* ]] || [ -f "/usr/lib/x86_64-linux-gnu/wine/x86_64-windows/$dll" ] ||
        fail "$name: $program needs $dll, which Windows does not have"
    done < <(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^[[:space:]]*DLL Name: //p')
  done
  [ -z "$(find "$disc" -maxdepth 1 -iname '*.dll')" ] || fail "$name: DLLs on the disc: $(find "$disc" -maxdepth 1 -iname '*.dll')"
  inf=$(disc_file "$disc" autorun.inf) || fail "$name: no autorun.inf beside the Windows programs"
  while IFS= read -r line; do
    line=${line%$'\r'}
    key=$(printf '%s' "${line%%=*}" | tr '[:upper:]' '[:lower:]' | tr -d ' ')
    value=${line#*=}
    case $key in
      open) autorun_open=$value ;;
      icon) icon=$value ;;
    esac
  done < "$inf"
  [ "$autorun_open" = cdmenu.exe ] || fail "$name: autorun.inf opens '$autorun_open'"
  file=$(disc_file "$disc" "$icon") || fail "$name: autorun.inf's icon $icon is not on the disc"
  cmp -s "$file" "$sample/disc.ico" || fail "$name: autorun.inf's icon $icon is not the disc's own icon"
  for file in readme.txt licences/cdmenu.txt licences/lgpl_3.txt licences/gpl_3.txt licences/qt.txt \
    licences/libjpeg_turbo.txt licences/unrar.txt; do
    [ -f "$disc/windows/$file" ] || fail "$name: no windows/$file on the disc"
  done
  grep -q 'Source: Debian.s source package qt6-base [0-9]' "$disc/windows/readme.txt" ||
    fail "$name: windows/readme.txt does not say where Qt's source is"
  grep -q 'UnRAR' "$disc/windows/licences/unrar.txt" || fail "$name: windows/licences/unrar.txt is not the UnRAR licence"
}

# check_loaded_libraries PID DISC NAME: every library the process maps comes from
# the disc or is one the host list leaves on the computer, and Qt comes from the disc.
check_loaded_libraries() {
  local pid=$1 disc=$2 name=$3 file soname pattern ok from_disc=0
  local -a patterns
  mapfile -t patterns < <(sed -e 's/#.*//' "$hostlist" | awk 'NF { print $1 }')
  while read -r file; do
    [ -f "$file" ] && is_elf "$file" || continue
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

# check_floor DISC NAME: no ELF file on the disc needs a symbol version above what
# the oldest system a disc serves has (Debian 11: glibc 2.31, the C++ run-time of
# GCC 10); the failure names each file and version.
check_floor() {
  local disc=$1 name=$2 file version prefix limit
  local -A floor=([GLIBC]=2.31 [GLIBCXX]=3.4.28 [CXXABI]=1.3.12)
  local -a above=()
  . "$CDMENU_SOURCE_DIR/scripts/lib/elf.sh"
  while IFS= read -r -d '' file; do
    is_elf "$file" || continue
    while read -r version; do
      prefix=${version%%_*}
      limit=${floor[$prefix]:-}
      [ -n "$limit" ] || continue
      [ "$(printf '%s\n' "${version#*_}" "$limit" | sort -V | tail -1)" = "$limit" ] ||
        above+=("${file#"$disc"/} needs $version")
    done < <(version_needs "$file")
  done < <(find "$disc" -type f -print0)
  [ ${#above[@]} -eq 0 ] ||
    fail "$name: above glibc 2.31, GLIBCXX_3.4.28 and CXXABI_1.3.12: $(printf '%s; ' "${above[@]}")"
  echo "$name: no file on the disc needs more than glibc 2.31, GLIBCXX_3.4.28 and CXXABI_1.3.12"
}
