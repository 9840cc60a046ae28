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

} // namespace disccheck
