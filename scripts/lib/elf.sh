# What an ELF file needs of the computer's C library and C++ run-time (source it).

# version_needs FILE: the symbol versions FILE needs of other libraries, one a line
# (GLIBC_2.34, GLIBCXX_3.4.30, ...): its version needs section, not the versions it
# defines itself.
version_needs() {
  readelf -V --wide "$1" 2> /dev/null | awk '
    /^Version needs section/ { needs = 1; next }
    /^Version (definition|symbols) section/ { needs = 0 }
    needs && /Name:/ { for (i = 1; i < NF; i++) if ($i == "Name:") print $(i + 1) }' | sort -u
}

# highest_version PREFIX: of the versions on standard input (version_needs's lines,
# of one file or several), the highest PREFIX_x.y (the number alone), or nothing.
highest_version() {
  sed -n "s/^${1}_\([0-9.]*\)\$/\1/p" | sort -uV | tail -1
}
