/*
 * Builds a temporary Wine prefix whose "d:" link leads to the disc folder and points WINEPREFIX at
 * it, so that Windows paths reach the disc until the destructor puts the old setting back.
 */
#include "disccheck/discdrive.h"

#include <fstream>
#include <system_error>

#include "platform/drives.h"

namespace disccheck {

namespace fs = std::filesystem;

DiscDrive::DiscDrive(const fs::path& folder) {
  std::error_code error;
  folder_ = fs::absolute(folder, error).lexically_normal();
  if (!prefix_.isValid()) {
    error_ = "cannot make a temporary folder: " + prefix_.errorString().toStdString();
    return;
  }
  fs::path root = prefix_.path().toStdString();
  fs::create_directories(root / "dosdevices", error);
  if (!error) fs::create_directory_symlink(folder_, root / "dosdevices" / "d:", error);
  if (error) {
    error_ = "cannot map the disc as drive D: " + error.message();
    return;
  }
  std::ofstream(root / "system.reg") << "WINE REGISTRY Version 2\n\n[Software\\\\Wine\\\\Drives]\n\"d:\"=\"cdrom\"\n";
  // Stays empty when the variable was not set, so the destructor removes it instead of leaving an
  // empty one.
  if (qEnvironmentVariableIsSet("WINEPREFIX")) oldPrefix_ = qgetenv("WINEPREFIX");
  qputenv("WINEPREFIX", QByteArray::fromStdString(root.string()));
  platform::ReloadDriveMap();
  ready_ = true;
}

DiscDrive::~DiscDrive() {
  // Not ready means the environment was never touched.
  if (!ready_) return;
  if (oldPrefix_)
    qputenv("WINEPREFIX", *oldPrefix_);
  else
    qunsetenv("WINEPREFIX");
  platform::ReloadDriveMap();
}

} // namespace disccheck
