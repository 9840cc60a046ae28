#pragma once
// The launcher's files where dxcheck looks for them when it is started from the
// disc's root: the game Data\Durmask.exe and the DirectX setup Data\DXSETUP.EXE.
#include <vector>

#include "disccheck/filecheck.h"
#include "disccheck/finding.h"

namespace disccheck {

std::vector<Finding> CheckLauncher(const Disc& disc);

} // namespace disccheck
