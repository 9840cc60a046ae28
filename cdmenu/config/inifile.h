#pragma once
// Install.Ini access: one object a handler, on the file's full path; every read goes
// to the file anew through the platform's profile reader.
#include <string>
#include <string_view>

#include "cdmenu/config/values.h"

class TIniFile {
public:
  explicit TIniFile(std::string windowsPath) : path_(std::move(windowsPath)) {}

  const std::string& FileName() const { return path_; }

  // Direct key read: the value (at most 1023 characters) or `fallback`.
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view fallback = {}) const;

  // Reads a section into the section value list (which the caller has emptied):
  // every key whose name fits the 8192-byte key list, with a non-empty value.
  void ReadSectionValues(std::string_view section, TStringList& list) const;

private:
  std::string path_;
};
