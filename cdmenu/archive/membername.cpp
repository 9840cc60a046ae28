#include "cdmenu/archive/membername.h"

#include <vector>

#include "cdmenu/archive/namereading.h"
#include "platform/text_encoding.h"

namespace unrar {
namespace {

// Well-formed UTF-8 with each byte that starts no valid sequence as U+FFFD.
std::string RepairedUtf8(std::string_view bytes) {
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
      for (std::size_t t = start + 2; t < stored.size(); ++t)
        if (stored[t] == '/' && ++slashes == 2) {
          start = t + 1;
          break;
        }
    }
    for (std::size_t t = start; t < stored.size() && (stored[t] == '/' || stored[t] == '.'); ++t)
      if (stored[t] == '/') start = t + 1;
    if (start == from) break;
    from = start;
  }
  std::string_view name = stored.substr(from);
  return name == ".." ? std::string() : std::string(name);
}

std::string MemberPath(std::string_view name) {
  std::vector<std::string_view> parts;
  const std::string written = NameAsWritten(name);
  std::string_view rest = written;
  while (!rest.empty()) {
    std::size_t cut = rest.find('/');
    std::string_view part = rest.substr(0, cut);
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    if (part == "..")
      parts.clear();
    else if (!part.empty() && part != ".")
      parts.push_back(part);
  }
  std::string path;
  for (std::string_view part : parts) (path.empty() ? path : path.append(1, '/')).append(part);
  return path;
}

MemberPlacer::MemberPlacer() : index_(platform::FolderIndex::Keep::WholeRun) {}

std::string MemberPlacer::Place(const std::string& hostFolder, std::string_view name, bool isFolder) {
  const std::string path = MemberPath(name);
  std::vector<std::string_view> parts;
  for (std::string_view rest = path; !rest.empty();) {
    std::size_t cut = rest.find('/');
    parts.push_back(rest.substr(0, cut));
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
  }
  return index_.Place(hostFolder, parts, isFolder);
}

}  // namespace unrar
