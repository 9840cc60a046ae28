#pragma once
// What a disc's programs are, read from their bytes: a Linux program or library
// (ELF: its machine, the libraries it loads and where it looks for them) and a
// Windows program (PE: its machine). Each reader takes the file's bytes and gives
// nothing for bytes that are not such a file or are cut short.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace disccheck {

struct ElfFile {
  bool x86_64 = false;               // a 64-bit little-endian file for x86-64
  std::string interpreter;           // the program loader it names; empty for a library
  std::string soname;                // DT_SONAME; empty when it has none
  std::vector<std::string> needed;   // DT_NEEDED, in order
  std::vector<std::string> runpath;  // DT_RUNPATH (else DT_RPATH), split at ':'
};
std::optional<ElfFile> ReadElf(std::span<const char> bytes);

struct PeFile {
  bool x86_64 = false;  // the COFF header's machine is AMD64
};
std::optional<PeFile> ReadPe(std::span<const char> bytes);

// A shell pattern ("*" for any run of characters, "?" for one) that matches the
// whole of `name`.
bool MatchesPattern(std::string_view pattern, std::string_view name);

} // namespace disccheck
