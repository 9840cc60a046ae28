#pragma once
// The disc's archive as Install will meet it, read with the library the menu uses:
// every member unpacked in the library's test mode, the volume set, encrypted
// members, sizes.
#include <vector>

#include "disccheck/checkoptions.h"
#include "disccheck/filecheck.h"
#include "disccheck/finding.h"

namespace disccheck {

std::vector<Finding> CheckArchive(const Disc& disc, const ProgressLine& progress);

} // namespace disccheck
