#include "cdmenu/config/inifile.h"

#include "platform/profile.h"

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view fallback) const {
  return platform::GetPrivateProfileString(section, key, fallback, path_, 1024);
}

void TIniFile::ReadSectionValues(std::string_view section, TStringList& list) const {
  // One reading gives the key list and each key's value, as the key list followed
  // by one read a key would, without re-reading the file for every key.
  for (auto& [name, value] : platform::GetPrivateProfileSection(section, path_, 8192, 1024)) {
    if (value.empty())
      list.Remove(name);  // an empty value is the same as a missing key
    else
      list.Set(name, value);
  }
}
