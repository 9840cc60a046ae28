// The UnRAR library the disc carries, built from Debian's source with our patches
// (scripts/build-unrar), against Debian's own libunrar5: every archive fixture,
// whole, cut, damaged, locked, in volumes, solid or with names in code pages,
// listed, tested and unpacked through the adapter (unrar_walk, started once with
// each library), gives the same results, the same files and the same volume
// changes. Only the read calls may differ: fewer with the patched library where
// the quick-open record holds some member headers and not others.
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "support/testsupport.h"

using namespace testing_support;

namespace {

// The folder scripts/build-unrar builds the library in (built now if it is not).
const std::optional<fs::path>& PatchedLibraryFolder() {
  static const std::optional<fs::path> folder = []() -> std::optional<fs::path> {
    QProcess build;
    build.start(QString::fromStdString((fs::path(CDMENU_SOURCE_DIR) / "scripts" / "build-unrar").string()), {});
    if (!build.waitForFinished(600000) || build.exitCode() != 0) {
      ADD_FAILURE() << "scripts/build-unrar failed: " << build.readAllStandardError().toStdString();
      return std::nullopt;
    }
    return fs::path(build.readAllStandardOutput().trimmed().toStdString()) / "lib";
  }();
  return folder;
}

struct Walk {
  std::string library;
  std::string steps;  // every line but the library and the read calls
  long reads = 0;
  std::map<std::string, std::string> files;  // relative path -> contents, "<dir>" for folders
};

Walk WalkWith(const std::optional<fs::path>& libraryFolder, const std::string& mode, const fs::path& archive,
              const fs::path& folder) {
  fs::create_directories(folder);
  QProcess walk;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove("LD_LIBRARY_PATH");
  if (libraryFolder) environment.insert("LD_LIBRARY_PATH", QString::fromStdString(libraryFolder->string()));
  walk.setProcessEnvironment(environment);
  walk.start(QString::fromStdString((BinDir() / "unrar_walk").string()),
             {QString::fromStdString(mode), QString::fromStdString(archive.string()),
              QString::fromStdString(folder.string())});
  Walk result;
  if (!walk.waitForFinished(120000) || walk.exitCode() != 0) {
    ADD_FAILURE() << "unrar_walk " << mode << " " << archive << ": " << walk.readAllStandardError().toStdString();
    return result;
  }
  for (const QByteArray& line : walk.readAllStandardOutput().split('\n')) {
    const std::string text = line.toStdString();
    if (text.rfind("library ", 0) == 0)
      result.library = fs::canonical(text.substr(8)).string();
    else if (text.rfind("reads ", 0) == 0)
      result.reads = std::stol(text.substr(6));
    else if (!text.empty())
      result.steps += text + "\n";
  }
  result.files = TreeOf(folder);
  return result;
}

// A byte flipped `offset` bytes from the first (or last) place `marker` stands in
// the file: a member's stored name in its header, or in the quick-open record's
// copy of that header, which lies after the members.
struct Damaged {
  const char* marker;
  bool last;
  std::ptrdiff_t offset;
};

struct Row {
  const char* label;
  const char* folder;               // below tests/data
  std::vector<const char*> files;   // the first is opened; the others are its further volumes
  std::optional<Damaged> damage;    // done to the first file's copy
  bool fewerReads = false;          // the record holds some member headers and not others
};

TEST(PatchedLibrary, GivesDebiansResultsOnEveryFixture) {
  const std::optional<fs::path>& patched = PatchedLibraryFolder();
  ASSERT_TRUE(patched);
  const std::string system = fs::canonical("/usr/lib/x86_64-linux-gnu/libunrar.so.5").string();
  const Row rows[] = {
      {"whole", "rar", {"game.rar"}, std::nullopt},
      {"stored", "rar", {"stored.rar"}, std::nullopt},
      {"no members", "rar", {"empty.rar"}, std::nullopt},
      {"names", "rar", {"names.rar"}, std::nullopt},
      {"volumes", "rar", {"set.part1.rar", "set.part2.rar", "set.part3.rar"}, std::nullopt},
      {"a volume missing", "rar", {"set.part1.rar", "set.part3.rar"}, std::nullopt},
      {"cut: end", "rar-cut", {"cut-end.rar"}, std::nullopt},
      {"cut: member", "rar-cut", {"cut-member.rar"}, std::nullopt},
      {"cut: header", "rar-cut", {"cut-header.rar"}, std::nullopt},
      {"cut: volumes", "rar-cut", {"cut-set.part1.rar", "cut-set.part2.rar", "cut-set.part3.rar"}, std::nullopt},
      {"broken: data", "rar", {"stored.rar"}, Damaged{"DATA/SOUND/INTRO.WAV", false, 100}},
      {"broken: header", "rar", {"stored.rar"}, Damaged{"DATA/EMPTY.TXT", false, 2}},
      {"password: data", "rar-locked", {"locked-data.rar"}, std::nullopt},
      {"password: headers", "rar-locked", {"locked-headers.rar"}, std::nullopt},
      {"RAR 4", "rar4", {"whole.rar"}, std::nullopt},
      {"RAR 4 volumes", "rar4", {"set.part1.rar", "set.part2.rar"}, std::nullopt},
      {"RAR 4 cut", "rar4", {"cut-data.rar"}, std::nullopt},
      {"RAR 4 names from DOS", "rar4", {"names-oem-dos.rar"}, std::nullopt},
      {"RAR 4 names from Windows", "rar4", {"names-ansi-win.rar"}, std::nullopt},
      {"quick-open record in part", "rar-quickopen", {"mixed.rar"}, std::nullopt, true},
      {"solid", "rar-quickopen", {"solid.rar"}, std::nullopt, true},
      {"volumes with quick-open records", "rar-quickopen", {"set.part1.rar", "set.part2.rar", "set.part3.rar"}, std::nullopt},
      // A header the record holds, damaged in the member (the record's copy is read),
      // and in the record (the member's own is read); and one the record lacks.
      {"broken: a header in the record", "rar-quickopen", {"mixed.rar"}, Damaged{"DATA/B/F05.BIN", false, 2}},
      {"broken: the record's copy", "rar-quickopen", {"mixed.rar"}, Damaged{"DATA/B/F05.BIN", true, 2}},
      {"broken: a header not in the record", "rar-quickopen", {"mixed.rar"}, Damaged{"DATA/A/F04.BIN", false, 2}},
  };
  for (const Row& row : rows) {
    TempDir work;
    for (const char* file : row.files) fs::copy_file(DataDir() / row.folder / file, work.path() / file);
    const fs::path archive = work.path() / row.files.front();
    if (row.damage) Damage(archive, row.damage->marker, row.damage->offset, row.damage->last);
    for (const char* mode : {"list", "test", "extract"}) {
      SCOPED_TRACE(std::string(row.label) + ", " + mode);
      const Walk debian = WalkWith(std::nullopt, mode, archive, work.path() / "debian");
      const Walk ours = WalkWith(patched, mode, archive, work.path() / "ours");
      EXPECT_EQ(debian.library, system);
      EXPECT_EQ(ours.library, fs::canonical(*patched / "libunrar.so.5").string());
      EXPECT_EQ(debian.steps.rfind("open ", 0), 0u) << debian.steps;
      EXPECT_EQ(ours.steps, debian.steps);
      EXPECT_EQ(ours.files, debian.files);
      if (row.fewerReads && std::string(mode) != "list")
        EXPECT_LT(ours.reads, debian.reads) << "the record is read again for the members it lacks";
      else
        EXPECT_LE(ours.reads, debian.reads);
    }
  }
}

}  // namespace
