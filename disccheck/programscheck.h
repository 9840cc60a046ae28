#pragma once
// The programs on a disc image as make-disc-image puts them there, for the systems
// a player inserts the disc in: on Linux autorun.sh, cdmenu, dxcheck and
// libdsetup.so, each library they load found on the disc where they look for it
// (linux/lib, linux/plugins) or among those a Linux computer keeps (the disc
// bundle's host list), and Qt's plugins for the window and the icon; on Windows
// autorun.inf, what it opens and its icon, and cdmenu.exe and dxcheck.exe as
// Windows x64 programs. An image without the programs of a system is a note that
// the players of that system see no menu.
#include <span>
#include <string_view>
#include <vector>

#include "disccheck/filecheck.h"
#include "disccheck/finding.h"

namespace disccheck {

std::vector<Finding> CheckPrograms(const Disc& disc);

// The libraries a Linux computer keeps, as the disc bundle leaves them to it: shell
// patterns of sonames (packaging/disc/host-libraries).
std::span<const std::string_view> HostLibraryPatterns();

} // namespace disccheck
