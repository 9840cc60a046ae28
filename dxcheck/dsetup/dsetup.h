#pragma once
// The DirectX setup library: which DirectX is installed on this computer, and
// installing DirectX from a folder of the disc. A shared library of its own that
// the launcher is linked against, so the launcher does not start without it (on
// Windows a part of the launcher itself).
// Flags and result codes are the ones the library has always defined.
#include <stdint.h>

#if defined(__GNUC__)
#define DSETUP_API __attribute__((visibility("default")))
#else
#define DSETUP_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Components to install (DirectXSetupA flags).
enum {
  DSETUP_DDRAWDRV = 0x00000008,  // display drivers
  DSETUP_DSOUNDDRV = 0x00000010, // sound drivers
  DSETUP_DXCORE = 0x00010000,    // the core run time
};

// DirectXSetupA results: 0 and 1 are success, negative values failures.
enum {
  DSETUPERR_SUCCESS_RESTART = 1,
  DSETUPERR_SUCCESS = 0,
  DSETUPERR_BADWINDOWSVERSION = -1,  // this system cannot take DirectX (no Wine)
  DSETUPERR_SOURCEFILENOTFOUND = -2, // the source folder holds no setup program
  DSETUPERR_CANTFINDDIR = -8,        // the source folder does not exist
  DSETUPERR_INTERNAL = -9,           // the setup program failed or could not start
};

// The installed DirectX: *version gets the major version in its high 16 bits and
// the minor version in its low 16 bits, *revision the release and the build.
// Both are always filled; 0 and 0 when DirectX is not installed or its version
// cannot be read, and the result is then 0 (it is 1 when a version was read).
DSETUP_API int DirectXSetupGetVersion(uint32_t* version, uint32_t* revision);

// Installs DirectX from sourcePath (a Windows path, relative to the current
// directory unless it names a drive) and waits until the installation has ended.
// window is the owner of the setup's own windows (may be null).
DSETUP_API int DirectXSetupA(void* window, const char* sourcePath, uint32_t flags);

#ifdef __cplusplus
}
#endif
