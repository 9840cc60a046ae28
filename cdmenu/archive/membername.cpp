/*
 * Turns the stored bytes of a member name into UTF-8 text, and such text into a path below an
 * install folder. MemberPath and MemberPlacer::Place both run NameAsWritten and then Components,
 * so they start from the same parts. Only the placer holds state, its folder index.
 */
#include "cdmenu/archive/membername.h"

#include <vector>

#include "cdmenu/archive/namereading.h"
#include "platform/text_encoding.h"

namespace unrar {
namespace {

// Well-formed UTF-8 with each byte that starts no valid sequence as U+FFFD.
std::string RepairedUtf8(std::string_view bytes) {
  // Bytes "a", FF, FE, "b" give "a", U+FFFD, U+FFFD, "b": a pass with no valid prefix still drops
  // one byte, so the loop advances.
  std::string text;
  while (!bytes.empty()) {
    std::size_t valid = platform::MeasureUtf8(bytes).validBytes;
    text.append(bytes.substr(0, valid));
    if (valid == bytes.size()) break;
    platform::AppendUtf8(text, 0xFFFD);
    bytes.remove_prefix(valid + 1);
  }
  return text;
}

}  // namespace

std::string DecodeMemberName(std::string_view stored, bool fromWindows, bool unicode) {
  stored = stored.substr(0, stored.find('\0'));
  // Tested before the flag, so valid UTF-8 is kept whatever the archive declared.
  if (platform::IsValidUtf8(stored)) return std::string(stored);
  if (unicode) return RepairedUtf8(stored);
  return platform::CodePageToUtf8(stored, fromWindows ? LikelyCodePage(stored) : platform::CodePage::Windows1252);
}

std::string NameAsWritten(std::string_view stored) {
  std::size_t climb = stored.rfind("/../");
  std::size_t from = climb == std::string_view::npos ? 0 : climb + 4;
  for (;;) {
    std::size_t start = from;
    if (stored.substr(start, 2) == "//") {
      int slashes = 0;
      // For "//server/share/x" start lands on "x"; "//server/x" has too few slashes, so only its
      // leading ones go below.
      for (std::size_t t = start + 2; t < stored.size(); ++t)
        if (stored[t] == '/' && ++slashes == 2) {
          start = t + 1;
          break;
        }
    }
    // Only a slash moves start, so ".././.cfg" keeps the dot of ".cfg".
    for (std::size_t t = start; t < stored.size() && (stored[t] == '/' || stored[t] == '.'); ++t)
      if (stored[t] == '/') start = t + 1;
    if (start == from) break;
    from = start;
  }
  std::string_view name = stored.substr(from);
  return name == ".." ? std::string() : std::string(name);
}

namespace {

// The components of a name as the library writes it (NameAsWritten), without
// empty and "." ones, a ".." cutting everything before it.
std::vector<std::string_view> Components(std::string_view written) {
  // These views point into the caller's text, which must outlive them.
  std::vector<std::string_view> parts;
  parts.reserve(8);
  while (!written.empty()) {
    std::size_t cut = written.find('/');
    std::string_view part = written.substr(0, cut);
    written = cut == std::string_view::npos ? std::string_view() : written.substr(cut + 1);
    // A final ".." has no slash after it and gets past NameAsWritten; "a/.." becomes empty here.
    if (part == "..")
      parts.clear();
    else if (!part.empty() && part != ".")
      parts.push_back(part);
  }
  return parts;
}

}  // namespace

std::string MemberPath(std::string_view name) {
  const std::string written = NameAsWritten(name);
  std::string path;
  for (std::string_view part : Components(written)) (path.empty() ? path : path.append(1, '/')).append(part);
  return path;
}

MemberPlacer::MemberPlacer() : index_(platform::FolderIndex::Keep::WholeRun) {}

std::string MemberPlacer::Place(const std::string& hostFolder, std::string_view name, bool isFolder) {
  const std::string written = NameAsWritten(name);
  return index_.Place(hostFolder, Components(written), isFolder);
}

}  // namespace unrar
