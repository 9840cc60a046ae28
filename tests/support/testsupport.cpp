/*
 * Fixtures that change state shared by the whole process, such as environment variables and
 * platform hooks, and put the old state back when they are destroyed. Each keeps what it replaced,
 * so objects that overlap on the same variable or hook have to end in reverse order of creation.
 * The temporary prefix builds on the temporary folder and rewrites its registry file from memory
 * at every change. The free functions write, list and damage files for the tests.
 */
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

#include "platform/drives.h"

namespace testing_support {

TempDir::TempDir() {
  std::string templ = (fs::temp_directory_path() / "cdmenu-test-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so templ holds the real folder name afterwards.
  if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
  path_ = templ;
}

TempDir::~TempDir() {
  std::error_code ec;
  // Tests may leave read-only folders behind; make them writable so removal works.
  for (auto it = fs::recursive_directory_iterator(path_, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // is_directory follows links, so without the second test a link to a folder elsewhere would
    // get that folder's permissions changed. Rights are added before the iterator steps on, which
    // lets it enter a folder that was closed until then.
    if (it->is_directory(ec) && !it->is_symlink(ec))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  // The walk covers only what lies below path_, so the folder itself is handled separately.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

fs::path TempDir::write(const fs::path& relative, std::string_view bytes) const {
  fs::path p = path_ / relative;
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return p;
}

fs::path TempDir::mkdir(const fs::path& relative) const {
  fs::path p = path_ / relative;
  fs::create_directories(p);
  return p;
}

TempPrefix::TempPrefix() {
  const char* old = std::getenv("WINEPREFIX");
  hadOldPrefix_ = old != nullptr;
  if (old) oldPrefix_ = old;
  fs::create_directories(prefix() / "dosdevices");
  writeRegistry();
  // The variable has to be set before the hook is installed, because the reload that follows reads
  // the map for this prefix.
  setenv("WINEPREFIX", prefix().c_str(), 1);
  previousMounts_ = platform::SetMountTableHook([] { return std::string(); });  // reloads the map
}

TempPrefix::~TempPrefix() {
  if (hadOldPrefix_)
    setenv("WINEPREFIX", oldPrefix_.c_str(), 1);
  else
    unsetenv("WINEPREFIX");
  // This comes after the variable is restored, so that the reload sees the old prefix again.
  platform::SetMountTableHook(previousMounts_);
}

fs::path TempPrefix::addDrive(char letter, const fs::path& hostFolder, const std::string& type,
                              bool createFolder, bool absoluteLink) {
  letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  if (createFolder) fs::create_directories(hostFolder);
  fs::path link = prefix() / "dosdevices" / (std::string(1, letter) + ":");
  std::error_code ec;
  // Creating a link fails where one exists, so removing it first lets a test map the same letter
  // again.
  fs::remove(link, ec);
  fs::path devices = prefix() / "dosdevices";
  // A folder at drives/d under the temporary root becomes "../../drives/d", counted from
  // prefix/dosdevices.
  fs::create_directory_symlink(absoluteLink ? hostFolder : hostFolder.lexically_relative(devices), link);
  // An empty type also drops the one an earlier call gave this letter.
  if (type.empty())
    types_.erase(letter);
  else
    types_[letter] = type;
  writeRegistry();
  platform::ReloadDriveMap();
  return hostFolder;
}

fs::path TempPrefix::addDrive(char letter, const std::string& type) {
  return addDrive(letter, path() / "drives" / std::string(1, letter), type);
}

void TempPrefix::addRegistryText(const std::string& text) {
  // The text is kept as well as written, because each later rewrite truncates system.reg and would
  // lose it.
  extraRegistry_ += text;
  writeRegistry();
  platform::ReloadDriveMap();
}

void TempPrefix::writeRegistry() {
  std::ofstream reg(prefix() / "system.reg", std::ios::trunc);
  reg << "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win32\n\n";
  reg << "[Software\\\\Wine\\\\Drives] 1700000000\n#time=1d9a0f0c0b0a000\n";
  // Letter d with type cdrom gives the line "d:"="cdrom".
  for (auto& [letter, type] : types_) reg << "\"" << letter << ":\"=\"" << type << "\"\n";
  reg << "\n" << extraRegistry_;
}

ScriptedMessageBoxes::ScriptedMessageBoxes() {
  // The hook holds a pointer to this object, so it must be taken out before the object goes; the
  // destructor does that.
  previous_ = platform::SetMessageBoxHook([this](const platform::MessageBoxCall& call) {
    calls_.push_back(call);
    if (!answers_.empty()) {
      int a = answers_.front();
      answers_.pop_front();
      return a;
    }
    // The mask leaves only the low four bits, so higher flag bits do not hide a Yes/No box.
    return (call.flags & 0x0F) == platform::MB_YESNO ? platform::IDNO : platform::IDOK;
  });
}

ScriptedMessageBoxes::~ScriptedMessageBoxes() { platform::SetMessageBoxHook(previous_); }

RecordedLaunches::RecordedLaunches(bool result) {
  previous_ = platform::SetLaunchHook([this, result](const platform::Launch& launch) {
    launches_.push_back(launch);
    return result;
  });
}

RecordedLaunches::~RecordedLaunches() { platform::SetLaunchHook(previous_); }

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : name_(name) {
  const char* old = std::getenv(name);
  // Remembers whether the variable existed at all, since one set to an empty string must come back
  // as empty and not be unset.
  had_ = old != nullptr;
  if (old) old_ = old;
  setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
  if (had_)
    setenv(name_.c_str(), old_.c_str(), 1);
  else
    unsetenv(name_.c_str());
}

fs::path DataDir() { return fs::path(CDMENU_SOURCE_DIR) / "tests" / "data"; }
fs::path BinDir() { return fs::path(CDMENU_BINARY_DIR) / "bin"; }

fs::path WriteScript(const fs::path& path, const std::string& body) {
  fs::create_directories(path.parent_path());
  {
    // The inner block closes the stream, so the script is completely written before its path is
    // returned to be run.
    std::ofstream out(path, std::ios::trunc);
    out << "#!/bin/sh\n" << body << "\n";
  }
  fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  return path;
}

std::map<std::string, std::string> TreeOf(const fs::path& root) {
  std::map<std::string, std::string> tree;
  // Links to folders are listed as "<dir>" but not entered, as the iterator does not follow them
  // by default.
  for (auto& entry : fs::recursive_directory_iterator(root)) {
    std::string rel = fs::relative(entry.path(), root).string();
    if (entry.is_directory()) {
      tree[rel] = "<dir>";
    } else {
      tree[rel] = ReadFile(entry.path());
    }
  }
  return tree;
}

void Damage(const fs::path& file, const std::string& marker, std::ptrdiff_t offset, bool last) {
  std::string bytes = ReadFile(file);
  const std::size_t at = last ? bytes.rfind(marker) : bytes.find(marker);
  // A failed assertion returns from this function only; the calling test goes on unless it checks
  // for the failure itself.
  ASSERT_NE(at, std::string::npos) << marker;
  // The offset counts from the marker's first byte: with the marker "RIFF", 4 hits the byte right
  // after it. It may be negative but must stay inside the file. The XOR always changes the byte,
  // for example 0x41 to 0x14.
  bytes[at + offset] = static_cast<char>(bytes[at + offset] ^ 0x55);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

} // namespace testing_support
