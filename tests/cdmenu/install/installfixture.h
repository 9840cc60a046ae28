#pragma once
// A disc in D: with copies of the RAR fixtures and an empty C: to install into,
// with the message boxes scripted, plus helpers to compare unpacked trees.
#include <QProcess>
#include <QStringList>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "cdmenu/archive/unrararchive.h"
#include "cdmenu/install/extractrun.h"
#include "support/testsupport.h"

// How a run ended, as a failing check prints it.
inline void PrintTo(const ExtractOutcome& outcome, std::ostream* out) {
  static const char* const kEnds[] = {"ArchiveNotFound", "OpenFailed", "Extracted", "Failed",   "HeaderBroken",
                                      "CutShort",        "VolumeMissing", "Cancelled", "OwnerGone", "Abandoned"};
  *out << kEnds[static_cast<int>(outcome.end)];
  if (outcome.code != 0) *out << " (code " << outcome.code << ")";
}

namespace install_test {

namespace fs = std::filesystem;
using testing_support::DataDir;
using testing_support::Damage;
using testing_support::ReadFile;
using testing_support::TreeOf;

// What `unrar x` makes of the archive, unpacked into a fresh folder under `scratch`.
inline fs::path UnrarReference(const fs::path& archive, const fs::path& scratch) {
  fs::path out = scratch / "reference";
  fs::create_directories(out);
  QProcess unrar;
  unrar.start("unrar", {"x", "-idq", "-y", QString::fromStdString(archive.string()),
                        QString::fromStdString(out.string() + "/")});
  EXPECT_TRUE(unrar.waitForFinished(60000));
  EXPECT_EQ(unrar.exitCode(), 0) << "unrar x failed on " << archive;
  return out;
}

inline std::vector<std::string> Texts(const std::vector<platform::MessageBoxCall>& calls) {
  std::vector<std::string> texts;
  for (auto& call : calls) texts.push_back(call.text);
  return texts;
}

// Runs refresh at every member and data block while it lives, as tests need that
// act at a given member or block (runs otherwise refresh about 30 times a second).
class RefreshEveryBlock {
public:
  RefreshEveryBlock() : previous_(RefreshInterval()) { SetRefreshInterval(std::chrono::milliseconds(0)); }
  ~RefreshEveryBlock() { SetRefreshInterval(previous_); }

private:
  std::chrono::milliseconds previous_;
};

class ArchiveDiscTest : public ::testing::Test {
protected:
  ArchiveDiscTest() {
    target = prefix.addDrive('C', std::string("hd"));
    disc = prefix.addDrive('D', std::string("cdrom"));
  }
  // Copies fixtures from tests/data/<folder> to the disc; returns the first one's host path.
  fs::path CopyFrom(const char* folder, std::initializer_list<const char*> names) {
    fs::path first;
    for (const char* name : names) {
      fs::copy_file(DataDir() / folder / name, disc / name, fs::copy_options::overwrite_existing);
      if (first.empty()) first = disc / name;
    }
    return first;
  }
  fs::path Copy(std::initializer_list<const char*> names) { return CopyFrom("rar", names); }
  fs::path CopySet() { return Copy({"set.part1.rar", "set.part2.rar", "set.part3.rar"}); }
  testing_support::TempPrefix prefix;
  testing_support::TempDir scratch;
  testing_support::ScriptedMessageBoxes boxes;
  fs::path target, disc;
};

}  // namespace install_test
