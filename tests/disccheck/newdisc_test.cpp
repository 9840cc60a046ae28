// The disc make-disc-image --new starts a studio from: its Install.Ini sets every
// key the menu reads, each after a line that says its default, and the disc
// checks clean.
#include <sstream>

#include "cdmenu/config/keys.h"
#include "disccheck/inicheck.h"
#include "discfixture.h"

using namespace testing_support;

namespace {

// Reads the new disc's Install.Ini out of the source tree and holds it against the menu's own key
// list, then runs the whole disc check on the folder. The bytes are scanned once: the index gives
// each key's entry, and the entry's line number leads back to the comment above it in the split
// text. A key added to the list therefore fails here until the file sets it.
const fs::path kNewDisc = fs::path(CDMENU_SOURCE_DIR) / "packaging" / "disc" / "new-disc";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

} // namespace

TEST(NewDisc, InstallIniSetsEveryKeyWithItsDefault) {
  auto bytes = ReadFile<std::vector<char>>(kNewDisc / "Install.Ini");
  platform::ProfileScan scan = platform::ScanProfile(bytes);
  disccheck::IniIndex index(scan);
  const std::vector<std::string> lines = Lines(std::string(bytes.begin(), bytes.end()));
  for (const IniKey& key : InstallIniKeys()) {
    std::string name = "[" + std::string(key.section) + "] " + std::string(key.key);
    const platform::ProfileScanEntry* entry = index.Used(key.section, key.key);
    ASSERT_NE(entry, nullptr) << name << " is not set";
    EXPECT_EQ(entry->firstLine, 0) << name << " is set twice";
    EXPECT_FALSE(entry->value.empty()) << name << " is set to nothing";
    ASSERT_GE(entry->line, 2) << name;
    const std::string& comment = lines[static_cast<std::size_t>(entry->line) - 2];
    ASSERT_EQ(comment.rfind("; ", 0), 0u) << name << " has no comment line before it: " << comment;
    // With no fixed default, only the opening words are required and the text after them is free.
    const std::string wanted = key.fallback.empty() ? "(default: " : "(default: " + key.fallback + ")";
    EXPECT_NE(comment.find(wanted), std::string::npos) << name << ": " << comment << " does not say " << wanted;
  }
  // Nothing the menu does not read.
  std::vector<disccheck::Finding> findings = disccheck::CheckInstallIni(bytes, scan, "Install.Ini");
  // Status 0 still lets notes through.
  EXPECT_EQ(disccheck::ExitStatus(findings), 0) << Listed(findings);
}

TEST(NewDisc, ChecksClean) {
  auto result = disccheck::CheckDisc(kNewDisc, {});
  EXPECT_EQ(result.error, "");
  EXPECT_EQ(disccheck::ExitStatus(result.findings), 0) << Listed(result.findings);
  EXPECT_TRUE(HasFinding(result.findings, "launcher", disccheck::Severity::Note, "dxcheck finds the game"))
      << Listed(result.findings);
}
