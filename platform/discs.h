#pragma once
// Where discs are mounted: DiscMountFolders() gives, as Windows paths with a
// trailing backslash, every CD-ROM drive's root and, on Linux, each folder inside
// the desktop's mount places, each once and in that order.
//
// The desktop's mount places are $CDMENU_MOUNT_ROOTS (folders separated by ':')
// when it is set, else /media/$USER and /run/media/$USER, where udisks mounts a
// user's media.
//
// MountTable() is the system's list of mounted file systems, which the drive map
// takes its removable, optical and network media from: the text of /proc/mounts on
// Linux; empty on Windows, where every disc is a drive of its own.
#include <functional>
#include <string>
#include <vector>

namespace platform {

std::vector<std::string> DiscMountFolders();

// The desktop's mount places themselves that exist, in that order, as Windows paths
// with a trailing backslash: where a chooser of a disc's folder opens. None on
// Windows, where every disc is a drive.
std::vector<std::string> DiscMountPlaces();

std::string MountTable();

// Seam for tests: replaces the system's mount table (a drive map of a test's own
// gets a mount table of its own); returns the previous hook. An empty hook reads
// the system's again. The drive map is read anew either way.
using MountTableHook = std::function<std::string()>;
MountTableHook SetMountTableHook(MountTableHook hook);

} // namespace platform
