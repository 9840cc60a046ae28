#pragma once
// <windows.h> for the Windows sources, included after the platform's own headers:
// the platform names its functions as Windows does, so the macros that would
// rename them (GetCurrentDirectory -> GetCurrentDirectoryW, ...) are dropped here.
// The sources call the wide functions by their W names (not part of the platform's
// interface).
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#undef CharLower
#undef CompareString
#undef CreateDirectory
#undef CreateProcess
#undef GetCurrentDirectory
#undef GetDiskFreeSpace
#undef GetDriveType
#undef GetFileAttributes
#undef MessageBox
#undef SetCurrentDirectory
#undef SHGetFileInfo
