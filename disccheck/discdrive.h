#pragma once
// The disc folder as the programs see it from a disc: drive D:, a CD-ROM, in a
// Wine prefix of the checker's own that lives as long as this object. The menu's
// own readers then reach the disc's files by Windows path, as on a player's
// machine.
#include <QTemporaryDir>
#include <filesystem>
#include <optional>
#include <string>

namespace disccheck {

class DiscDrive {
public:
  explicit DiscDrive(const std::filesystem::path& folder);
  ~DiscDrive();
  DiscDrive(const DiscDrive&) = delete;
  DiscDrive& operator=(const DiscDrive&) = delete;

  // False when the prefix could not be made (the message says why).
  bool Ready() const { return ready_; }
  const std::string& Error() const { return error_; }
  // "D:\", the program folder of the menu on this disc.
  static std::string Root() { return "D:\\"; }
  const std::filesystem::path& Folder() const { return folder_; }

private:
  std::filesystem::path folder_;
  QTemporaryDir prefix_;
  std::optional<QByteArray> oldPrefix_;
  bool ready_ = false;
  std::string error_;
};

} // namespace disccheck
