#pragma once
// Where an archive member lands on the host: its stored name decoded to UTF-8 as
// written, shortened the way the UnRAR library shortens names that climb
// or start at a root, and placed below the install folder the way Windows places
// it (an existing entry whose name differs only in letter case is reused). Links
// standing on the way are removed (by the platform), so nothing is written
// through them and nothing lands outside the folder. Paths here are host paths.
#include <string>
#include <string_view>

#include "platform/folderindex.h"

namespace unrar {

// UTF-8 text of a stored member name. `unicode`: the archive stored the name as
// Unicode (RAR 5, or RAR 4 with its Unicode name); the bytes are then UTF-8 and
// anything malformed becomes U+FFFD. Otherwise the name is in a code page: kept
// when it is valid UTF-8 (archives made on Unix), else decoded: from a DOS or
// Windows host in the code page it reads best in (namereading.h), the OEM code
// page 850 the archiver stores by default unless Windows-1252 reads clearly more
// like a name people write; from other hosts with Windows-1252. The result is
// always valid UTF-8; '/' and '.' are never produced by decoding.
std::string DecodeMemberName(std::string_view stored, bool fromWindows, bool unicode);

// The name below the install folder that the library writes a member under: what
// follows the last "/../", then without a leading "//server/share/" and leading
// runs of dots and slashes ("../", "./", "/"); a lone ".." is nothing.
std::string NameAsWritten(std::string_view stored);

// The path below the install folder that a member (decoded, '/'-separated, as
// stored) is written under, '/'-separated: NameAsWritten() without empty and "."
// components, a ".." cutting everything before it. Empty for the folder itself.
std::string MemberPath(std::string_view name);

// Places the members of one run below install folders. Each component of a
// member's path reuses an existing entry of exactly that name, else the one whose
// name equals it ignoring letter case, else keeps the name asked for; links met
// on the way are removed (platform::FolderIndex::Place). Every folder is read at
// most once in the run and what the run makes is noted, so placing a member
// costs the same however many came before it.
class MemberPlacer {
public:
  MemberPlacer();
  // The host path for the member `name` (decoded, '/'-separated, as stored) below
  // `hostFolder`: the folder itself followed by the member's components, never
  // "." or "..". `isFolder`: the member is a folder entry.
  std::string Place(const std::string& hostFolder, std::string_view name, bool isFolder);
  // What placing has cost so far, in the folder index's own measures.
  platform::FolderIndex::Work DoneWork() const { return index_.DoneWork(); }

private:
  platform::FolderIndex index_;
};

}  // namespace unrar
