#pragma once
// Windows path text <-> host path.
//
// Inside the programs every path is a Windows path ("C:\Games\Data", any letter
// case, backslashes). The host file system is only reached through HostPath(),
// which maps the drive letter through the drive map (drives.h) and then each
// component by its exact name, else by the entry of that folder whose name equals
// it ignoring letter case (folderindex.h). Components that do not exist yet are
// kept as given, so new files and folders are created with the names asked for.
#include <string>
#include <string_view>

namespace platform {

// Host path for a Windows path. A relative path is taken against the current
// directory; forward slashes count as backslashes; "." and ".." are resolved
// textually and never climb above the drive root. Empty when the drive letter
// is not mapped (or the text is empty).
std::string HostPath(std::string_view windowsPath);

// Windows path for a host path that lies on a mapped drive ("C:\dir\file"), using
// the drive whose folder is the longest prefix; empty when no drive covers it.
std::string WindowsPath(std::string_view hostPath);

// Directory part of the running program's own full path, as a Windows path with
// its trailing backslash (e.g. "D:\SETUP\").
std::string ProgramFolder();

// GetCurrentDirectoryA: the current directory as a Windows path, without a
// trailing backslash except for a drive root ("C:\").
std::string GetCurrentDirectory();
// SetCurrentDirectoryA: true when the folder exists and became current.
bool SetCurrentDirectory(std::string_view windowsPath);

} // namespace platform
