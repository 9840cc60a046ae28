// Builds: windows
// Added to the UnRAR library's Windows build: _bstr_t (comutil.h) calls this function,
// which Microsoft's comsupp library provides and Debian's MinGW-w64 does not.
// The library uses them only to ask WMI for the Windows version.
#include <windows.h>
#include <oleauto.h>
#include <comutil.h>

namespace _com_util {
BSTR WINAPI ConvertStringToBSTR(const char *text) {
  if (text == nullptr) return nullptr;
  const int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (length <= 0) return nullptr;
  BSTR result = SysAllocStringLen(nullptr, length - 1);
  if (result == nullptr) return nullptr;
  MultiByteToWideChar(CP_ACP, 0, text, -1, result, length);
  return result;
}
}  // namespace _com_util
