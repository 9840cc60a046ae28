# Checks that the install test and the package test share: an installed tree's
# files, the dynamic sections of its binaries, and its programs running from
# where they lie. Source it under `set -euo pipefail`; each failing row is
# reported by `miss` and counted in `failures`, and the checks go on.

failures=0
miss() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# offered_for_windows_discs ROOT ENTRY: a desktop that mounts a disc with Windows
# software (shared-mime-info's x-content/win32-software) offers the menu. In a data
# folder with shared-mime-info's types and this entry alone, set up as a package's
# triggers do, gio names the entry as the type's application (the entry counts
# only where its program is on PATH).
offered_for_windows_discs() {
  local data answer
  data=$(mktemp -d)
  mkdir -p "$data/share/mime/packages" "$data/share/applications" "$data/home" "$data/config"
  cp /usr/share/mime/packages/freedesktop.org.xml "$data/share/mime/packages/"
  cp "$2" "$data/share/applications/"
  update-mime-database "$data/share/mime"
  update-desktop-database "$data/share/applications"
  answer=$(env -i PATH="$1/bin:/usr/bin:/bin" LC_ALL=C.UTF-8 HOME="$data/home" XDG_DATA_HOME="$data/home" \
    XDG_DATA_DIRS="$data/share" XDG_CONFIG_HOME="$data/config" XDG_CONFIG_DIRS="$data/config" \
    gio mime x-content/win32-software 2>&1) || true
  grep -q '^Default application for .x-content/win32-software.: cdmenu.desktop$' <<< "$answer" ||
    miss "x-content/win32-software is not offered to cdmenu.desktop: $answer"
  rm -rf "$data"
}

# studio_disc ROOT: a studio's disc made with the tree's programs and tools alone,
# no source tree beside them: a new disc, its archive made from a folder, its image
# (the Linux programs, the tree's source archive on it), which disccheck checks
# clean, with the Linux programs finding their libraries and a note that Windows
# players see no menu.
studio_disc() {
  local root=$1 work report
  work=$(mktemp -d)
  mkdir -p "$work/game/Saves" "$work/home"
  echo "the game's files" > "$work/game/Saves/readme.txt"
  if ! (cd "$work" && export HOME=$work/home &&
    "$root/bin/make-disc-image" --new disc && "$root/bin/make-disc-image" --archive-from game disc &&
    "$root/bin/make-disc-image" --label STUDIO disc disc.iso) > "$work/log" 2>&1; then
    miss "make-disc-image of the tree could not make a disc: $(cat "$work/log")"
  else
    report=$("$root/bin/disccheck" "$work/disc.iso" 2>&1) || miss "the studio's disc does not check clean: $report"
    grep -q 'find every library they load' <<< "$report" || miss "the studio's disc's Linux programs: $report"
    grep -q 'Windows players see no menu' <<< "$report" || miss "no note that Windows players see no menu: $report"
    xorriso -osirrox on -indev "$work/disc.iso" -extract /source "$work/source" > /dev/null 2>&1 || true
    cmp -s "$work/source/$(basename "$root"/share/cdmenu/source/cdmenu_*.txz)" "$root"/share/cdmenu/source/cdmenu_*.txz ||
      miss "the studio's disc does not carry the tree's source archive"
  fi
  rm -rf "$work"
}

# check_tree ROOT: ROOT is the installation prefix, the folder with bin/ and share/.
check_tree() {
  local root=$1 file size program dynamic entry entries
  local expected=(bin/cdmenu bin/dxcheck bin/disccheck bin/make-disc-image share/applications/cdmenu.desktop
    share/cdmenu/make-disc-bundle share/cdmenu/host-libraries share/cdmenu/autorun.sh share/cdmenu/elf.sh
    share/cdmenu/command-line.sh
    share/cdmenu/new-disc/Install.Ini
    share/cdmenu/new-disc/Data/Durmask.exe share/metainfo/org.example.cdmenu.metainfo.xml)
  for size in 16 22 24 32 48 64 128 256; do expected+=("share/icons/hicolor/${size}x$size/apps/cdmenu.png"); done
  for file in "${expected[@]}"; do
    [ -f "$root/$file" ] || miss "$file is not in the tree"
  done

  for size in 16 22 24 32 48 64 128 256; do
    file=$root/share/icons/hicolor/${size}x$size/apps/cdmenu.png
    [ -f "$file" ] && ! file -b "$file" | grep -q "^PNG image data, $size x $size," &&
      miss "the ${size}x$size icon is $(file -b "$file")"
  done

  # Every program: a man page that renders without warnings, its --version, and
  # the page's footer with that version and a date.
  for file in "$root"/bin/*; do
    program=$(basename "$file")
    local version footer=""
    version=$("$file" --version 2>&1) || miss "$program --version failed: $version"
    [[ "$version" =~ ^$program\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || miss "$program --version says '$version'"
    if [ -f "$root/share/man/man1/$program.1.gz" ]; then
      local warnings
      warnings=$(zcat "$root/share/man/man1/$program.1.gz" | LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z 2>&1)
      [ -z "$warnings" ] || miss "$program.1: $warnings"
      footer=$(zcat "$root/share/man/man1/$program.1.gz" | sed -n '1s/^\.TH [^ ]* 1 //p')
      [[ "$footer" =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}\ (.*)$ &&
         "${BASH_REMATCH[1]}" == "\"cdmenu ${version#"$program "}\" \"User Commands\"" ]] ||
        miss "$program.1's footer is '$footer', not a date and \"cdmenu ${version#"$program "}\""
    else
      miss "$program has no man page"
    fi
  done

  # The launcher loads its setup library from the tree, through a relative path.
  local library
  library=$(ldd "$root/bin/dxcheck" | awk '$1 == "libdsetup.so" { print $3 }')
  [[ "$library" == "$root"/* ]] || miss "dxcheck loads libdsetup.so from '${library:-nowhere}'"

  # No binary records an absolute search path, or the folders it was built in.
  while IFS= read -r -d '' file; do
    readelf -h "$file" > /dev/null 2>&1 || continue
    dynamic=$(readelf -d "$file")
    # An empty entry is the current folder to the loader.
    IFS=: read -r -a entries < <(sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]$/\2:/p' <<< "$dynamic") || true
    for entry in "${entries[@]}"; do
      [[ "$entry" == '$ORIGIN'* ]] || miss "${file#"$root"/} searches '$entry'"
    done
    for folder in "${CDMENU_SOURCE_DIR:-}" "${CDMENU_BUILD_DIR:-}"; do
      [ -n "$folder" ] && grep -qF "$folder" <<< "$dynamic" && miss "${file#"$root"/} names $folder"
    done
  done < <(find "$root" -type f -print0)

  [ -n "$(ls "$root"/share/cdmenu/source/cdmenu_*.txz 2> /dev/null)" ] || miss "the tree carries no source archive"
  local problems
  problems=$(appstreamcli validate --no-net "$root/share/metainfo/org.example.cdmenu.metainfo.xml" 2>&1) ||
    miss "the AppStream metadata is not valid: $problems"
  studio_disc "$root"

  # The desktop entry is valid and names the installed program and icon.
  file=$root/share/applications/cdmenu.desktop
  if [ -f "$file" ]; then
    problems=$(desktop-file-validate "$file" 2>&1) || miss "cdmenu.desktop: $problems"
    program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$file")
    [ -x "$root/bin/$program" ] || miss "cdmenu.desktop runs '$program', which is not in bin/"
    [ "$(sed -n 's/^Icon=//p' "$file")" = cdmenu ] || miss "cdmenu.desktop shows another icon than cdmenu"
    offered_for_windows_discs "$root" "$file"
  fi
  return 0
}
