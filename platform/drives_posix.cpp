// Drive map from a Wine prefix (dosdevices/ links, drive types in system.reg), or,
// without a prefix, from the user's home folder, "/" and the mounted media.
#include "platform/drives.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/drivemap_internal.h"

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

// Reads the values of [Software\\Wine\\Drives] from system.reg: "d:"="cdrom".
void ReadDriveTypes(const fs::path& registry, DriveMap& map) {
  std::ifstream in(registry);
  std::string line;
  bool inDrives = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '[') {
      std::string lower;
      for (char c : line) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      inDrives = lower.rfind("[software\\\\wine\\\\drives]", 0) == 0;
      continue;
    }
    if (!inDrives || line.size() < 8 || line[0] != '"') continue;
    // "x:"="type"
    if (line[2] != ':' || line.compare(3, 3, "\"=\"") != 0) continue;
    int index = LetterIndex(line[1]);
    auto end = line.find('"', 6);
    if (index < 0 || end == std::string::npos) continue;
    if (!map.folders[index].empty()) map.types[index] = TypeFromWineName(line.substr(6, end - 6));
  }
}

DriveMap ReadPrefix(const fs::path& prefix) {
  DriveMap map;
  map.prefix = prefix.string();
  std::error_code ec;
  fs::path devices = prefix / "dosdevices";
  for (const auto& entry : fs::directory_iterator(devices, ec)) {
    std::string name = entry.path().filename().string();
    if (name.size() != 2 || name[1] != ':') continue;  // "c::" and the like are raw devices
    int index = LetterIndex(name[0]);
    if (index < 0 || !entry.is_symlink(ec)) continue;
    fs::path target = fs::read_symlink(entry.path(), ec);
    if (ec) continue;
    if (target.is_relative()) target = devices / target;
    map.folders[index] = target.lexically_normal().string();
    if (map.folders[index].size() > 1 && map.folders[index].back() == '/')
      map.folders[index].pop_back();
    map.types[index] = DRIVE_FIXED;
  }
  ReadDriveTypes(prefix / "system.reg", map);
  return map;
}

// Without a prefix: C: home, Z: root, and removable, optical and network mounts
// from D: on.
DriveMap ReadHostMounts() {
  DriveMap map;
  const char* home = std::getenv("HOME");
  map.folders[2] = home && *home ? home : "/root";
  map.types[2] = DRIVE_FIXED;
  map.folders[25] = "/";
  map.types[25] = DRIVE_FIXED;
  std::ifstream mounts("/proc/mounts");
  std::string device, mountPoint, type, rest;
  int next = 3;
  while (mounts >> device >> mountPoint >> type && std::getline(mounts, rest)) {
    unsigned kind = DRIVE_UNKNOWN;
    if (type == "iso9660" || type == "udf")
      kind = DRIVE_CDROM;
    else if (type == "nfs" || type == "nfs4" || type == "cifs" || type == "smb3" ||
             type == "fuse.sshfs" || type == "9p")
      kind = DRIVE_REMOTE;
    else if ((mountPoint.rfind("/media/", 0) == 0 || mountPoint.rfind("/run/media/", 0) == 0) &&
             (type == "vfat" || type == "exfat" || type == "ntfs" || type == "ntfs3" ||
              type == "fuseblk"))
      kind = DRIVE_REMOVABLE;
    if (kind == DRIVE_UNKNOWN) continue;
    while (next < 25 && !map.folders[next].empty()) ++next;
    if (next >= 25) break;
    // /proc/mounts writes blanks in names as \040.
    std::string folder;
    for (size_t i = 0; i < mountPoint.size(); ++i) {
      if (mountPoint[i] == '\\' && i + 3 < mountPoint.size()) {
        folder += static_cast<char>(std::stoi(mountPoint.substr(i + 1, 3), nullptr, 8));
        i += 3;
      } else {
        folder += mountPoint[i];
      }
    }
    map.folders[next] = folder;
    map.types[next] = kind;
  }
  return map;
}

} // namespace

std::shared_ptr<const DriveMap> CurrentDriveMap() {
  std::string key = PrefixFolderFromEnvironment();
  std::lock_guard lock(mapMutex);
  if (!currentMap || key != currentKey) {
    std::error_code ec;
    if (!key.empty() && fs::is_directory(fs::path(key) / "dosdevices", ec))
      currentMap = std::make_shared<DriveMap>(ReadPrefix(key));
    else
      currentMap = std::make_shared<DriveMap>(ReadHostMounts());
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
  std::ifstream in(fs::path(folder) / ".windows-label");
  std::string label;
  std::getline(in, label);
  if (!label.empty() && label.back() == '\r') label.pop_back();
  return label;
}

} // namespace platform
