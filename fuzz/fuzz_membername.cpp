// Archive member names through the whole name rule the installer applies: the
// stored bytes decoded (host DOS/Windows or not, stored as Unicode or not), the
// shortening of climbing and rooted names, and the placing below the install
// folder that reuses entries of another letter case and removes links. The
// first byte gives the host, the Unicode flag and whether the member is a
// folder; the rest is the stored name. The result must be valid UTF-8 below the
// folder, with no "." or ".." and no link on its way.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "cdmenu/archive/membername.h"
#include "platform/text_encoding.h"

namespace {

namespace fs = std::filesystem;

// An install folder with entries to be found in other letter cases, and a link.
const fs::path& Folder() {
  static const fs::path folder = [] {
    std::string pattern = (fs::temp_directory_path() / "fuzz-membername-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    fs::path root = pattern;
    fs::create_directories(root / "install" / "Data" / "Sound");
    fs::create_directories(root / "install" / "\u00e5sa");
    fs::create_directories(root / "install" / "Stra\u00dfe");
    std::ofstream(root / "install" / "readme.txt") << "x";
    fs::create_directories(root / "outside");
    return root / "install";
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const fs::path& folder = Folder();
  std::error_code error;
  if (!fs::is_symlink(fs::symlink_status(folder / "Link", error)))
    fs::create_directory_symlink(folder.parent_path() / "outside", folder / "Link", error);

  const bool fromWindows = data[0] & 1, unicode = data[0] & 2, isFolder = data[0] & 4;
  std::string_view stored(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string name = unrar::DecodeMemberName(stored, fromWindows, unicode);
  if (!platform::IsValidUtf8(name)) __builtin_trap();

  unrar::MemberPlacer placer;
  const std::string placed = placer.Place(folder.string(), name, isFolder);
  const std::string root = folder.string();
  if (placed != root && placed.rfind(root + "/", 0) != 0) __builtin_trap();
  std::string_view below = std::string_view(placed).substr(root.size());
  if (!platform::IsValidUtf8(below)) __builtin_trap();
  fs::path walked = folder;
  for (const fs::path& part : fs::path(std::string(below)).relative_path()) {
    if (part.empty() || part == "." || part == "..") __builtin_trap();
    walked /= part;
    if (fs::is_symlink(fs::symlink_status(walked, error))) __builtin_trap();
  }
  return 0;
}
