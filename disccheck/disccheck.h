#pragma once
// The disc checker: everything the menu, the installer and the launcher would
// make of a disc folder, told as findings. Needs a QApplication (any platform;
// the program uses the offscreen one).
#include <filesystem>
#include <string>
#include <vector>

#include "disccheck/checkoptions.h"
#include "disccheck/finding.h"

namespace disccheck {

struct CheckResult {
  std::vector<Finding> findings;
  std::string error;  // why the disc could not be checked (or the preview not saved)
};

// The menu's buttons, as --hover names them.
bool IsButtonName(const std::string& name);

CheckResult CheckDisc(const std::filesystem::path& folder, const CheckOptions& options);

// The previews CheckOptions::previewFolder asks for: the window at rest (no
// button), then with each button under the pointer, in the order the file usually
// lists them.
struct PreviewShot {
  std::string hover;  // the button's section; empty: at rest
  std::string file;   // "menu.png", "install.png", ...
};
std::vector<PreviewShot> PreviewShots();

// The file one key of Install.Ini names (Image, Cursor, Icon, Diz, Nfo or Rar), as
// the programs find it on a disc folder or image: relative to the disc's root, in
// the letter case the disc holds it in, with Windows separators; for a file that
// is not there, where the menu would look for it (the folders that exist in their
// case on the disc, the rest as written).
struct NamedFile {
  std::string error;   // why the disc could not be read
  std::string name;    // empty when the key names nothing inside the disc
  bool onDisc = false; // the file is there
};
bool IsFileKey(const std::string& key);
NamedFile FindNamedFile(const std::filesystem::path& disc, const std::string& key);

} // namespace disccheck
