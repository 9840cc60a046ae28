#pragma once
// Where discs are mounted: DiscMountFolders() gives, as Windows paths with a
// trailing backslash, every CD-ROM drive's root and, on Linux, each folder inside
// the desktop's mount places, each once and in that order.
//
// The desktop's mount places are $CDMENU_MOUNT_ROOTS (folders separated by ':')
// when it is set, else /media/$USER and /run/media/$USER, where udisks mounts a
// user's media.
#include <string>
#include <vector>

namespace platform {

std::vector<std::string> DiscMountFolders();

// The desktop's mount places themselves that exist, in that order, as Windows paths
// with a trailing backslash: where a chooser of a disc's folder opens. None on
// Windows, where every disc is a drive.
std::vector<std::string> DiscMountPlaces();

} // namespace platform
