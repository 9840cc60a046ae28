#pragma once
// The machine's registry as a Wine prefix keeps it: the text file system.reg in
// the prefix folder (drives.h). Keys are paths below HKEY_LOCAL_MACHINE
// ("Software\Wine\Drives"); key and value names are compared ignoring ASCII case.
// Only string values are read.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// Parsers over the text of a registry file.
// The string value `valueName` of key `keyName`; nothing when the key or value is
// missing or the value is not a plain string.
std::optional<std::string> FindRegistryString(std::string_view registryText, std::string_view keyName,
                                              std::string_view valueName);
// Every string value of a key, in file order: (value name, value).
std::vector<std::pair<std::string, std::string>> RegistryStrings(std::string_view registryText,
                                                                 std::string_view keyName);

// The same read from the current prefix's system.reg; nothing without a prefix.
std::optional<std::string> GetRegistryString(std::string_view keyName, std::string_view valueName);

} // namespace platform
