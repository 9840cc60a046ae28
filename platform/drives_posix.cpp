// Drive map from a Wine prefix (dosdevices/ links, drive types in system.reg), or,
// without a prefix, from the user's home folder, "/" and the mounted media.
#include "platform/drives.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <utility>

#include "platform/casefold.h"
#include "platform/discs.h"
#include "platform/drivemap_internal.h"
#include "platform/hostfiles_internal.h"
#include "platform/registry.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

std::mutex mapMutex;
std::shared_ptr<const DriveMap> currentMap;
std::string currentKey;

int LetterIndex(char letter) {
  if (letter >= 'a' && letter <= 'z') return letter - 'a';
  if (letter >= 'A' && letter <= 'Z') return letter - 'A';
  return -1;
}

// C: without a Wine prefix: $XDG_DATA_HOME/cdmenu/drive_c (by default
// ~/.local/share/cdmenu/drive_c), made when the map is first read. Never the
// home folder itself, where an install would overwrite the user's own files.
std::string OwnDriveC() {
  std::string data;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/') {
    data = x;
  } else {
    const char* h = std::getenv("HOME");
    data = std::string(h && *h ? h : "/root") + "/.local/share";
  }
  std::string folder = data + "/cdmenu/drive_c";
  std::error_code ec;
  fs::create_directories(folder, ec);
  return folder;
}

std::string PrefixFolderFromEnvironment() {
  if (const char* p = std::getenv("WINEPREFIX"); p && *p) return p;
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.wine";
  return {};
}

unsigned TypeFromWineName(const std::string& name) {
  if (name == "cdrom") return DRIVE_CDROM;
  if (name == "floppy") return DRIVE_REMOVABLE;
  if (name == "network") return DRIVE_REMOTE;
  if (name == "ramdisk") return DRIVE_RAMDISK;
  return DRIVE_FIXED;  // "hd" and anything Wine does not know
}

// The drive types Wine keeps in system.reg: key Software\Wine\Drives, "d:"="cdrom".
void ReadDriveTypes(const fs::path& registry, DriveMap& map) {
  auto bytes = ReadWholeHostFile(registry.string());
  if (!bytes) return;
  for (const auto& [name, type] : RegistryStrings(std::string_view(bytes->data(), bytes->size()),
                                                  "Software\\Wine\\Drives")) {
    int index = name.size() == 2 && name[1] == ':' ? LetterIndex(name[0]) : -1;
    if (index >= 0 && !map.folders[index].empty()) map.types[index] = TypeFromWineName(AsciiLower(type));
  }
}

// /proc/mounts writes blanks and other special bytes in names as \ooo.
std::string UnescapeMountField(std::string_view field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    auto octal = [&](size_t at) { return at < field.size() && field[at] >= '0' && field[at] <= '7'; };
    if (field[i] == '\\' && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
      out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

bool SameDevice(const std::string& a, const std::string& b) {
  if (a == b) return true;
  std::error_code ec;
  return fs::exists(a, ec) && fs::exists(b, ec) && fs::equivalent(a, b, ec);
}

// Puts the mounted media on the map. A medium mounted on a drive's folder keeps
// that drive; one whose device a raw-device link ("d::") names takes that letter
// unless the letter has a folder of its own; any other takes the next free letter
// from D:.
void AddMountedMedia(DriveMap& map, const std::vector<MountedMedium>& media,
                     const std::array<std::string, 26>& deviceOfLetter) {
  for (const MountedMedium& medium : media) {
    if (std::find(map.folders.begin(), map.folders.end(), medium.folder) != map.folders.end()) continue;
    int letter = -1;
    for (int i = 0; i < 26 && letter < 0; ++i)
      if (!deviceOfLetter[i].empty() && map.folders[i].empty() && SameDevice(deviceOfLetter[i], medium.device))
        letter = i;
    for (int i = 3; i < 26 && letter < 0; ++i)
      if (map.folders[i].empty() && deviceOfLetter[i].empty()) letter = i;
    if (letter < 0) return;
    map.folders[letter] = medium.folder;
    map.types[letter] = medium.type;
  }
}

// A drive on a folder of the host, as a hard disk (until system.reg says otherwise).
void MapFixedDrive(DriveMap& map, int index, std::string folder) {
  map.folders[index] = std::move(folder);
  map.types[index] = DRIVE_FIXED;
}

DriveMap ReadPrefix(const fs::path& prefix, std::string_view procMounts) {
  DriveMap map;
  map.prefix = prefix.string();
  std::array<std::string, 26> deviceOfLetter;
  std::error_code ec;
  fs::path devices = prefix / "dosdevices";
  for (const auto& entry : fs::directory_iterator(devices, ec)) {
    std::string name = entry.path().filename().string();
    bool drive = name.size() == 2 && name[1] == ':';
    bool device = name.size() == 3 && name[1] == ':' && name[2] == ':';  // "d::": the drive's raw device
    int index = drive || device ? LetterIndex(name[0]) : -1;
    if (index < 0 || !entry.is_symlink(ec)) continue;
    fs::path target = fs::read_symlink(entry.path(), ec);
    if (ec) continue;
    if (target.is_relative()) target = devices / target;
    std::string folder = target.lexically_normal().string();
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (device) {
      deviceOfLetter[index] = folder;
      continue;
    }
    MapFixedDrive(map, index, std::move(folder));
  }
  ReadDriveTypes(prefix / "system.reg", map);
  AddMountedMedia(map, MountedMedia(procMounts), deviceOfLetter);
  return map;
}

// Without a prefix: C: a folder of our own, Z: root, and the mounted media from D: on.
DriveMap ReadHostMounts(std::string_view procMounts) {
  DriveMap map;
  MapFixedDrive(map, 2, OwnDriveC());
  MapFixedDrive(map, 25, "/");
  AddMountedMedia(map, MountedMedia(procMounts), {});
  return map;
}

} // namespace

std::vector<MountedMedium> MountedMedia(std::string_view procMounts) {
  std::vector<MountedMedium> media;
  for (size_t pos = 0; pos < procMounts.size();) {
    size_t end = procMounts.find('\n', pos);
    if (end == std::string_view::npos) end = procMounts.size();
    std::string_view line = procMounts.substr(pos, end - pos);
    pos = end + 1;
    std::string_view fields[3];
    for (auto& field : fields) {
      while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
      size_t cut = std::min(line.find(' '), line.size());
      field = line.substr(0, cut);
      line.remove_prefix(cut);
    }
    const std::string folder = UnescapeMountField(fields[1]);
    const std::string_view type = fields[2];
    const bool desktopMedia = folder.rfind("/media/", 0) == 0 || folder.rfind("/run/media/", 0) == 0;
    unsigned kind = DRIVE_UNKNOWN;
    if (type == "iso9660" || type == "udf")
      kind = DRIVE_CDROM;
    else if (type == "nfs" || type == "nfs4" || type == "cifs" || type == "smb3" || type == "fuse.sshfs" ||
             type == "9p")
      kind = DRIVE_REMOTE;
    else if (desktopMedia && !type.empty())
      kind = DRIVE_REMOVABLE;
    if (kind != DRIVE_UNKNOWN) media.push_back({UnescapeMountField(fields[0]), folder, kind});
  }
  return media;
}

DriveMap MakeDriveMap(const std::string& prefix, std::string_view procMounts) {
  std::error_code ec;
  if (!prefix.empty() && fs::is_directory(fs::path(prefix) / "dosdevices", ec))
    return ReadPrefix(prefix, procMounts);
  return ReadHostMounts(procMounts);
}

std::shared_ptr<const DriveMap> CurrentDriveMap() {
  // Everything the map is made from that the environment names.
  std::string key = PrefixFolderFromEnvironment();
  for (const char* name : {"HOME", "XDG_DATA_HOME"}) {
    const char* value = std::getenv(name);
    key += '\n';
    key += value ? value : "";
  }
  std::lock_guard lock(mapMutex);
  if (!currentMap || key != currentKey) {
    currentMap = std::make_shared<DriveMap>(MakeDriveMap(PrefixFolderFromEnvironment(), MountTable()));
    currentKey = key;
  }
  return currentMap;
}

void ReloadDriveMap() {
  std::lock_guard lock(mapMutex);
  currentMap.reset();
}

std::string WinePrefixFolder() {
  std::string folder = PrefixFolderFromEnvironment();
  std::error_code ec;
  return !folder.empty() && fs::is_directory(folder, ec) ? folder : std::string();
}

std::uint32_t GetLogicalDrives() {
  auto map = CurrentDriveMap();
  std::uint32_t bits = 0;
  for (int i = 0; i < 26; ++i)
    if (!map->folders[i].empty()) bits |= 1u << i;
  return bits;
}

unsigned GetDriveType(std::string_view root) {
  if (root.empty()) return DRIVE_NO_ROOT_DIR;
  int index = LetterIndex(root[0]);
  if (index < 0 || (root.size() > 1 && root[1] != ':')) return DRIVE_NO_ROOT_DIR;
  auto map = CurrentDriveMap();
  return map->folders[index].empty() ? DRIVE_NO_ROOT_DIR : map->types[index];
}

std::string DriveHostFolder(char letter) {
  int index = LetterIndex(letter);
  if (index < 0) return {};
  return CurrentDriveMap()->folders[index];
}

std::string VolumeLabel(char letter) {
  std::string folder = DriveHostFolder(letter);
  if (folder.empty()) return {};
  auto bytes = ReadWholeHostFile(folder + "/.windows-label");
  if (!bytes) return {};
  std::string label(bytes->begin(), bytes->end());
  label = label.substr(0, label.find('\n'));
  if (!label.empty() && label.back() == '\r') label.pop_back();
  return label;
}

} // namespace platform
