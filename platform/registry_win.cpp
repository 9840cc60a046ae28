// The registry of Windows itself: RegQueryValueEx below HKEY_LOCAL_MACHINE.
#include "platform/registry.h"

#include "platform/wide_internal.h"
#include "platform/windows_internal.h"

namespace platform {

std::optional<std::string> GetRegistryString(std::string_view keyName, std::string_view valueName) {
  HKEY key = nullptr;
  // Without this key open there is nothing to query or close, so every failure here, a missing key
  // included, simply reads as no value.
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, Wide(keyName).c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return std::nullopt;
  std::wstring name = Wide(valueName);
  std::optional<std::string> result;
  DWORD type = 0, size = 0;
  // The first query passes no buffer and only learns type and size; any type but REG_SZ,
  // REG_EXPAND_SZ included, leaves the result empty.
  if (RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ) {
    // One character is spare: 8 reported bytes give 5 characters, so 10 bytes are offered below.
    std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
    DWORD bytes = static_cast<DWORD>(value.size() * sizeof(wchar_t));
    if (RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &bytes) ==
            ERROR_SUCCESS &&
        type == REG_SZ) {
      // The stored value may or may not end in its terminator.
      value.resize(bytes / sizeof(wchar_t));
      while (!value.empty() && value.back() == L'\0') value.pop_back();
      result = Utf8(value);
    }
  }
  RegCloseKey(key);
  return result;
}

} // namespace platform
