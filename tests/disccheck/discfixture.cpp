/*
 * Gives a test its own copy of the sample disc to break, and helpers that search and print
 * findings. The constructor copies the whole tree, so edits leave the source samples alone.
 * Nothing is cached: each edit goes straight to disk, where the next check reads it.
 */
#include "discfixture.h"

#include <algorithm>

using namespace testing_support;

DiscFixture::DiscFixture() {
  fs::copy(fs::path(CDMENU_SOURCE_DIR) / "samples" / "disc", dir_.path(), fs::copy_options::recursive);
}

std::string DiscFixture::Ini() const {
  return ReadFile(dir_.path() / "Install.Ini");
}

void DiscFixture::WriteIni(const std::string& text) const { dir_.write("Install.Ini", text); }

bool DiscFixture::EditIni(const std::string& from, const std::string& to) {
  std::string text = Ini();
  auto at = text.find(from);
  if (at == std::string::npos) return false;
  // Only the first match changes, and the whole file is written back.
  WriteIni(text.replace(at, from.size(), to));
  return true;
}

void DiscFixture::Copy(const fs::path& from, const std::string& name) const {
  fs::copy_file(from, dir_.path() / name, fs::copy_options::overwrite_existing);
}

// Takes folders with their contents too; a name that is not there is no error.
void DiscFixture::Remove(const std::string& name) const { fs::remove_all(dir_.path() / name); }

std::string Listed(const std::vector<disccheck::Finding>& findings) {
  std::string text;
  for (const auto& f : findings)
    text += std::string(disccheck::SeverityName(f.severity)) + " (" + f.rule + "): " + disccheck::FindingText(f) + "\n";
  return text;
}

bool HasFinding(const std::vector<disccheck::Finding>& findings, const std::string& rule,
                disccheck::Severity severity, const std::string& text) {
  return std::any_of(findings.begin(), findings.end(), [&](const disccheck::Finding& f) {
    // One finding must meet all three conditions; `text` may be any part of its line.
    return f.rule == rule && f.severity == severity && disccheck::FindingText(f).find(text) != std::string::npos;
  });
}

std::string Utf16(std::string_view text) {
  std::string out = "\xff\xfe";
  // "A" becomes FF FE 41 00; bytes are widened, not decoded as UTF-8.
  for (char c : text) out += {c, '\0'};
  return out;
}
