#pragma once
// Every section and key of Install.Ini that the menu reads, with the value's type,
// how the section is read and the default the menu falls back to. The list that
// tools describing a disc work from; the readers themselves are in inifile.h and
// values.h.
#include <span>
#include <string>
#include <string_view>

enum class IniType {
  Integer,    // GetIntValue
  Colour,     // GetColorValue: one of the sixteen names
  Text,       // GetStrValue
  FontName,   // GetStrValue, kept to 31 characters
  FontStyle,  // GetIntValue, low eight bits: 1 italic, 10 bold, 11 both
  FileName,   // a direct key read, joined to the program folder
};

// How a section is read: all at once into the section value list (its key names
// through the 8192-byte key list), or one key at a time.
enum class IniRead { SectionList, Direct };

struct IniKey {
  std::string_view section;   // spelled as the menu asks for it
  std::string_view key;
  IniType type;
  std::string fallback;       // the default as the file would write it; empty: none
};

// In the order a disc's Install.Ini usually lists them.
std::span<const IniKey> InstallIniKeys();
// The key of that section and name, both compared without regard to ASCII letter
// case; null when the menu does not read it.
const IniKey* FindIniKey(std::string_view section, std::string_view key);
// True when the menu reads a section of that name (any ASCII letter case).
bool IsIniSection(std::string_view section);
// How the menu reads the section (Direct for one it does not read).
IniRead ReadOf(std::string_view section);
