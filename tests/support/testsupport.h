#pragma once
// Shared test fixtures: temporary folders, a temporary Wine-style prefix with a
// drive map, scripted message boxes and recorded program starts, and reading,
// listing and damaging files.
#include <QString>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/discs.h"
#include "platform/msgbox.h"
#include "platform/process.h"

namespace testing_support {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with its contents.
class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }
  // Writes a file (creating folders on the way) and returns its path.
  fs::path write(const fs::path& relative, std::string_view bytes) const;
  fs::path mkdir(const fs::path& relative) const;

private:
  fs::path path_;
};

// A temporary Wine prefix: $WINEPREFIX points at it while it lives, and the drive
// map is reloaded. Drives are added with addDrive; the prefix writes dosdevices/
// links and the drive types into system.reg. Its mount table is its own and empty,
// so no disc or stick mounted on this machine takes a letter of its map.
class TempPrefix {
public:
  TempPrefix();
  ~TempPrefix();
  // Maps a drive letter to a host folder (created unless createFolder is false)
  // with a Wine drive type: "hd", "cdrom", "floppy", "network" or "" (not listed).
  // The dosdevices link is relative, as Wine writes "c:" -> "../drive_c", unless
  // `absoluteLink` asks for the absolute form Wine writes for other folders.
  fs::path addDrive(char letter, const fs::path& hostFolder, const std::string& type = "",
                    bool createFolder = true, bool absoluteLink = false);
  // Maps the drive to a folder under the prefix's own temporary folder.
  fs::path addDrive(char letter, const std::string& type = "");
  fs::path addDrive(char letter, const char* type) { return addDrive(letter, std::string(type)); }
  // Appends raw text to system.reg (e.g. a DirectX version key).
  void addRegistryText(const std::string& text);
  const fs::path& path() const { return root_.path(); }
  fs::path prefix() const { return root_.path() / "prefix"; }

private:
  void writeRegistry();
  TempDir root_;
  std::map<char, std::string> types_;
  std::string extraRegistry_;
  std::string oldPrefix_;
  bool hadOldPrefix_ = false;
  platform::MountTableHook previousMounts_;
};

// Scripts the answers of message boxes and records every box asked for. While it
// lives no real box is shown; a box with no scripted answer left is answered with
// the box's default (OK, or No for Yes/No) and recorded all the same.
class ScriptedMessageBoxes {
public:
  ScriptedMessageBoxes();
  ~ScriptedMessageBoxes();
  void answer(int button) { answers_.push_back(button); }
  const std::vector<platform::MessageBoxCall>& calls() const { return calls_; }

private:
  std::deque<int> answers_;
  std::vector<platform::MessageBoxCall> calls_;
  platform::MessageBoxHook previous_;
};

// Records program starts instead of starting them.
class RecordedLaunches {
public:
  explicit RecordedLaunches(bool result = true);
  ~RecordedLaunches();
  const std::vector<platform::Launch>& launches() const { return launches_; }

private:
  std::vector<platform::Launch> launches_;
  platform::LaunchHook previous_;
};

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
  ScopedEnv(const char* name, const std::string& value);
  ~ScopedEnv();

private:
  std::string name_, old_;
  bool had_;
};

// Folder of committed fixtures (tests/data) and of built programs (bin/).
fs::path DataDir();
fs::path BinDir();

// Writes an executable shell script (for fake programs on PATH).
fs::path WriteScript(const fs::path& path, const std::string& body);

// The bytes of a whole file, as a string or a vector of bytes; empty when it
// cannot be read.
template <class Bytes = std::string>
Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every entry under `root`: relative path -> contents, "<dir>" for folders.
std::map<std::string, std::string> TreeOf(const fs::path& root);

// Flips bits in one byte of a file, `offset` bytes from the first place
// `marker` stands in it, or from the last one when `last` is set. A marker that
// is not there is a test failure, and the file is left as it is.
void Damage(const fs::path& file, const std::string& marker, std::ptrdiff_t offset, bool last = false);

} // namespace testing_support
