#pragma once
// Helpers of the Windows platform tests: a temporary folder by Windows path, and
// the test program itself as a child program to start.
#include <string>
#include <string_view>

namespace wintest {

// A fresh folder under the user's temporary folder, removed with its contents.
class TempFolder {
public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  // The folder's Windows path, without a trailing backslash.
  const std::string& path() const { return path_; }
  // Writes a file below the folder (its folders must exist); returns its path.
  std::string write(std::string_view relative, std::string_view bytes) const;

private:
  std::string path_;
};

// The test program's own Windows path; started with "--child ..." it acts as the
// child program of the process tests (see main.cpp).
std::string ThisProgram();

// A drive letter that no drive uses (0 when every letter is taken).
char UnusedDriveLetter();

} // namespace wintest
