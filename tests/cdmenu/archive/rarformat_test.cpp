// Whether a volume is whole, from its bytes: the end-of-archive block of RAR 5
// and RAR 3.x-4.x; RAR 1.5-2.x volumes wrote none.
#include <gtest/gtest.h>

#include <sstream>

#include "cdmenu/archive/rarformat.h"
#include "support/system.h"
#include "support/testsupport.h"

namespace {

using unrar::CheckVolumeEnd;
using unrar::VolumeEnd;
using Bytes = std::vector<unsigned char>;
namespace fs = std::filesystem;

Bytes Fixture(const std::string& path) { return testing_support::ReadFile<Bytes>(testing_support::DataDir() / path); }

const char* NameOf(VolumeEnd end) {
  switch (end) {
  case VolumeEnd::Whole: return "whole";
  case VolumeEnd::Cut: return "cut";
  case VolumeEnd::Unknown: return "unknown";
  }
  return "?";
}

TEST(CheckVolumeEnd, FixturesWholeAndCut) {
  Bytes sfx(5000, 'M');
  Bytes stored = Fixture("rar/stored.rar");
  sfx.insert(sfx.end(), stored.begin(), stored.end());
  Bytes trailing = stored;
  for (char c : std::string("more bytes")) trailing.push_back(static_cast<unsigned char>(c));
  struct Row {
    const char* name;
    Bytes bytes;
    VolumeEnd end;
  } rows[] = {
      {"rar/stored.rar", Fixture("rar/stored.rar"), VolumeEnd::Whole},
      {"rar/game.rar", Fixture("rar/game.rar"), VolumeEnd::Whole},
      {"rar/empty.rar", Fixture("rar/empty.rar"), VolumeEnd::Whole},
      {"rar/set.part1.rar (not the last volume)", Fixture("rar/set.part1.rar"), VolumeEnd::Whole},
      {"rar-cut/cut-end.rar", Fixture("rar-cut/cut-end.rar"), VolumeEnd::Cut},
      {"rar-cut/cut-member.rar", Fixture("rar-cut/cut-member.rar"), VolumeEnd::Cut},
      {"rar-cut/cut-header.rar", Fixture("rar-cut/cut-header.rar"), VolumeEnd::Cut},
      {"rar-cut/cut-set.part3.rar", Fixture("rar-cut/cut-set.part3.rar"), VolumeEnd::Cut},
      {"rar4/whole.rar", Fixture("rar4/whole.rar"), VolumeEnd::Whole},
      {"rar4/set.part1.rar", Fixture("rar4/set.part1.rar"), VolumeEnd::Whole},
      {"rar4/cut-end.rar", Fixture("rar4/cut-end.rar"), VolumeEnd::Cut},
      {"rar4/cut-member.rar", Fixture("rar4/cut-member.rar"), VolumeEnd::Cut},
      {"rar4/cut-data.rar", Fixture("rar4/cut-data.rar"), VolumeEnd::Cut},
      {"rar4/cut-set.part2.rar", Fixture("rar4/cut-set.part2.rar"), VolumeEnd::Cut},
      // RAR 1.5-2.x wrote no end block: a volume of it that ends may be whole or cut.
      {"RAR 2.x, no end block", Fixture("rar4/names-oem-dos.rar"), VolumeEnd::Unknown},
      {"an SFX module before the signature", sfx, VolumeEnd::Whole},
      {"bytes after the end block", trailing, VolumeEnd::Unknown},
      {"headers encrypted", Fixture("rar-locked/locked-headers.rar"), VolumeEnd::Unknown},
      {"no archive", Bytes{'n', 'o', 't', ' ', 'R', 'A', 'R'}, VolumeEnd::Unknown},
      {"nothing", Bytes{}, VolumeEnd::Unknown},
  };
  for (auto& row : rows) EXPECT_STREQ(NameOf(CheckVolumeEnd(row.bytes)), NameOf(row.end)) << row.name;
}

// Wherever a whole volume of RAR 5 or RAR 3.x-4.x is cut, it reads as cut.
TEST(CheckVolumeEnd, EveryCutOfAWholeVolumeIsSeen) {
  for (const char* name : {"rar/stored.rar", "rar/set.part3.rar", "rar4/whole.rar", "rar4/set.part2.rar"}) {
    Bytes whole = Fixture(name);
    int wrong = 0;
    for (std::size_t size = 8; size < whole.size(); ++size)
      if (CheckVolumeEnd(std::span(whole.data(), size)) != VolumeEnd::Cut && wrong++ < 3)
        ADD_FAILURE() << name << " cut to " << size << " bytes reads as "
                      << NameOf(CheckVolumeEnd(std::span(whole.data(), size)));
    EXPECT_EQ(wrong, 0) << name;
  }
}

// A volume read from a drive: only its start and its end are read, and a part
// that cannot be read leaves the check unable to tell, never makes it cut.
TEST(CheckVolumeEndOfFile, ReadsTheStartAndTheEndAndNothingElse) {
  testing_support::TempDir scratch;
  fs::path folder = scratch.mkdir("disc");
  for (const char* name : {"rar/stored.rar", "rar-cut/cut-end.rar"})
    fs::copy_file(testing_support::DataDir() / name, folder / fs::path(name).filename());
  const auto size = fs::file_size(folder / "stored.rar");
  const fs::path log = scratch.path() / "drive.log";
  // The middle of stored.rar cannot be read, nor the end of cut-end.rar.
  const std::string middle = "/stored.rar:" + std::to_string(size / 2) + "-" + std::to_string(size / 2 + 1);
  const std::string end = "/cut-end.rar:" + std::to_string(fs::file_size(folder / "cut-end.rar") - 1) + "-" +
                          std::to_string(fs::file_size(folder / "cut-end.rar"));
  testing_support::ScopedDiscDrive drive(folder, scratch.path() / "d",
                                         {"--direct", "--log", log.string(), "--eio", middle, "--eio", end});
  if (!drive.mounted()) GTEST_SKIP() << "FUSE cannot mount here";
  EXPECT_STREQ(NameOf(unrar::CheckVolumeEndOfFile((scratch.path() / "d" / "stored.rar").string())), "whole");
  EXPECT_STREQ(NameOf(unrar::CheckVolumeEndOfFile((scratch.path() / "d" / "cut-end.rar").string())), "unknown");
  int reads = 0;
  std::istringstream lines(testing_support::ReadFile(log));
  for (std::string line; std::getline(lines, line);)
    if (line.find(" read /stored.rar ") != std::string::npos && line.find(" = ") != std::string::npos) ++reads;
  EXPECT_EQ(reads, 2) << "the start and the end";
}

// The quick-open record rar writes by default is named in the main header's
// locator; `rar a -qo-` writes none, nor did RAR 4.
TEST(HasQuickOpenRecord, Fixtures) {
  Bytes mainHeaderCut = Fixture("rar/stored.rar");
  mainHeaderCut.resize(14);
  struct Row {
    const char* name;
    Bytes bytes;
    bool record;
  } rows[] = {
      {"rar/stored.rar (rar's default)", Fixture("rar/stored.rar"), true},
      {"samples/disc/GAME.RAR", Fixture("../../samples/disc/GAME.RAR"), true},
      {"rar/empty.rar (no locator)", Fixture("rar/empty.rar"), false},
      {"rar4/whole.rar", Fixture("rar4/whole.rar"), false},
      {"headers encrypted (no main header to read)", Fixture("rar-locked/locked-headers.rar"), false},
      {"cut inside the main header", mainHeaderCut, false},
      {"no archive", Bytes{'n', 'o', 't', ' ', 'R', 'A', 'R'}, false},
      {"nothing", Bytes{}, false},
  };
  for (auto& row : rows) EXPECT_EQ(unrar::HasQuickOpenRecord(row.bytes), row.record) << row.name;
}

}  // namespace
