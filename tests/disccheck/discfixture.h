#pragma once
// A copy of the sample disc in a temporary folder, for tests to break one thing of.
#include <gtest/gtest.h>
#include <string>
#include <string_view>

#include "disccheck/disccheck.h"
#include "support/testsupport.h"

class DiscFixture {
public:
  DiscFixture();
  const testing_support::fs::path& Folder() const { return dir_.path(); }
  // Replaces the first `from` in Install.Ini with `to`; false when it is not there.
  bool EditIni(const std::string& from, const std::string& to);
  void WriteIni(const std::string& text) const;
  std::string Ini() const;
  void Write(const std::string& name, const std::string& bytes) const { dir_.write(name, bytes); }
  void Copy(const testing_support::fs::path& from, const std::string& name) const;
  void Remove(const std::string& name) const;
  disccheck::CheckResult Check(const disccheck::CheckOptions& options = {}) const {
    return disccheck::CheckDisc(Folder(), options);
  }

private:
  testing_support::TempDir dir_;
};

// "error: Install.Ini:3: [Install] ...", one finding a line, for failure messages.
std::string Listed(const std::vector<disccheck::Finding>& findings);

// True when a finding of `rule` and `severity` has `text` in its line.
bool HasFinding(const std::vector<disccheck::Finding>& findings, const std::string& rule,
                disccheck::Severity severity, const std::string& text);

// The text as Notepad saves "Unicode": UTF-16LE after its byte-order mark, each
// byte one unit.
std::string Utf16(std::string_view text);
