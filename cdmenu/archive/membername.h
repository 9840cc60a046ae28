#pragma once
// Where an archive member lands on the host: its stored name decoded to UTF-8 as
// Windows shows it, shortened the way the UnRAR library shortens names that climb
// or start at a root, and placed below the install folder the way Windows places
// it (an existing entry whose name differs only in letter case is reused). Links
// standing on the way are removed, so nothing is written through them and
// nothing lands outside the folder. Paths here are host paths.
#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

namespace unrar {

// UTF-8 text of a stored member name. `unicode`: the archive stored the name as
// Unicode (RAR 5, or RAR 4 with its Unicode name); the bytes are then UTF-8 and
// anything malformed becomes U+FFFD. Otherwise the name is in a code page: kept
// when it is valid UTF-8 (archives made on Unix), else decoded as Windows shows
// it: from a DOS or Windows host with the OEM code page 850, or with Windows-1252
// where that gives more letters (names written in the ANSI code page); from other
// hosts with Windows-1252. The result is always valid UTF-8; '/' and '.' are never
// produced by decoding.
std::string DecodeMemberName(std::string_view stored, bool fromWindows, bool unicode);

// The name below the install folder that the library writes a member under: what
// follows the last "/../", then without a leading "//server/share/" and leading
// runs of dots and slashes ("../", "./", "/"); a lone ".." is nothing.
std::string NameAsWritten(std::string_view stored);

// Places members below install folders, one run at a time. Each component of a
// member's path reuses an existing entry of exactly that name, else the one whose
// name equals it ignoring letter case, else keeps the name asked for. Symbolic
// links met on the way are removed, so the member and its folders land as plain
// entries in their place. Folders are read once and remembered as they were (a
// few at a time), plus the folders the run makes; files the run writes are not
// remembered, so memory does not grow with the number of members.
class MemberPlacer {
public:
  // The host path for the member `name` (decoded, '/'-separated, as stored) below
  // `hostFolder`: the folder itself followed by the member's components, never
  // "." or "..". `isFolder`: the member is a folder entry.
  std::string Place(const std::string& hostFolder, std::string_view name, bool isFolder);

private:
  struct Listing {
    std::string folder;
    std::unordered_map<std::string, std::string> names;  // folded -> stored
  };
  // The remembered listing of `folder`, read now if it is not remembered.
  Listing& ListingOf(const std::string& folder);

  static constexpr std::size_t kFolders = 32;
  std::list<Listing> listings_;  // most recently used first
  std::string lastFolderKey_;    // the last member's folder: install folder and components
  std::string lastFolder_;       // and where it was placed
};

}  // namespace unrar
