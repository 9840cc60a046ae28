// The DirectX setup library: the installed version is the one the machine's
// registry records (on Linux the Wine prefix's, on Windows the system's), and the
// disc's setup program runs as a Windows program. Everything that knows the host
// lies in the platform layer.
#include "dxcheck/dsetup/dsetup.h"

#include <string>

#include "dxcheck/dsetup/version.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/registry.h"

extern "C" DSETUP_API int DirectXSetupGetVersion(uint32_t* version, uint32_t* revision) {
  std::optional<dsetup::DirectXVersion> found;
  if (auto text = platform::GetRegistryString("Software\\Microsoft\\DirectX", "Version"))
    found = dsetup::ParseVersionText(*text);
  if (version) *version = found ? found->version : 0;
  if (revision) *revision = found ? found->revision : 0;
  return found ? 1 : 0;
}

// The flags choose components; the setup program on the disc installs what the
// disc carries, so they are accepted as they come.
extern "C" DSETUP_API int DirectXSetupA(void* /*window*/, const char* sourcePath, uint32_t /*flags*/) {
  if (!sourcePath || !platform::DirectoryExists(sourcePath)) return DSETUPERR_CANTFINDDIR;
  std::string folder = sourcePath;
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  std::string setup = folder + "DXSETUP.EXE";
  if (!platform::FileExists(setup)) return DSETUPERR_SOURCEFILENOTFOUND;
  if (!platform::CanRunWindowsPrograms()) return DSETUPERR_BADWINDOWSVERSION;
  // The setup program runs in its own folder: it expects its cabinet files there.
  auto exitCode = platform::RunAndWait("\"" + setup + "\"", folder);
  return exitCode && *exitCode == 0 ? DSETUPERR_SUCCESS : DSETUPERR_INTERNAL;
}
