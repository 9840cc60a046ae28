#pragma once
// Install.Ini as the menu reads it: what the profile reader makes of each line,
// and what the menu's typed readers make of each value.
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "disccheck/finding.h"
#include "platform/profile.h"

namespace disccheck {

// Where the menu finds each key of a scanned Install.Ini.
class IniIndex {
public:
  explicit IniIndex(const platform::ProfileScan& scan);

  // The section of that name that counts (the first); null when there is none.
  const platform::ProfileScanSection* Section(std::string_view name) const;
  // The line whose value the menu takes for the key: the first of that name in the
  // section that counts, and for a section read as a list only when the key list
  // holds it. Null when the menu sees none.
  const platform::ProfileScanEntry* Used(std::string_view section, std::string_view key) const;
  // The value the menu reads for the key (empty when it sees none).
  std::string Value(std::string_view section, std::string_view key) const;
  // The line to point at for a key: where it is written, else the section's
  // header, else 0.
  int Line(std::string_view section, std::string_view key = {}) const;

  const platform::ProfileScan& Scan() const { return scan_; }

private:
  struct KnownSection {
    const platform::ProfileScanSection* section;
    std::map<std::string, const platform::ProfileScanEntry*> keys;  // the first of each known key, folded
  };
  const KnownSection* Find(std::string_view section) const;

  const platform::ProfileScan& scan_;
  std::map<std::string, KnownSection> sections_;  // the sections the menu reads, folded
};

// Encoding, stray lines, unknown and repeated sections and keys, keys past the
// key list, cut values, and values that fall back to their default and why.
// `bytes` is the file as read, `scan` what the profile reader makes of it.
std::vector<Finding> CheckInstallIni(std::span<const char> bytes, const platform::ProfileScan& scan,
                                     const std::string& fileName);

// Whether the bytes look like UTF-16 text without a byte-order mark (every other
// byte zero, as ASCII text in UTF-16 is), which the profile reader takes for
// bytes of another encoding.
bool LooksLikeUtf16WithoutMark(std::span<const char> bytes);

} // namespace disccheck
