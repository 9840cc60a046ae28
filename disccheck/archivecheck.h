#pragma once
// The disc's archive as Install will meet it, read with the library the menu uses:
// every member unpacked in the library's test mode, the volume set, encrypted
// members, sizes.
#include <functional>
#include <string>
#include <vector>

#include "disccheck/filecheck.h"
#include "disccheck/finding.h"

namespace disccheck {

// Told how far the test has come, as a short line ("testing GAME.RAR: 42%").
using ProgressLine = std::function<void(const std::string& line)>;

std::vector<Finding> CheckArchive(const Disc& disc, const ProgressLine& progress);

} // namespace disccheck
