// Discs checked as ISO 9660 images, without mounting them, and archives made
// here with rar for what the committed fixtures do not show.
#include <QProcess>
#include <algorithm>
#include <functional>

#include "discfixture.h"

using namespace testing_support;
using disccheck::Finding;
using disccheck::Severity;

namespace {

// Runs a program to the end; its output when it fails.
std::string RunToEnd(const QString& program, const QStringList& arguments, const fs::path& folder = {}) {
  QProcess process;
  if (!folder.empty()) process.setWorkingDirectory(QString::fromStdString(folder.string()));
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, arguments);
  if (!process.waitForFinished(300000)) return program.toStdString() + " did not end";
  if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0) return {};
  return program.toStdString() + " failed: " + process.readAll().toStdString();
}

// An image of the folder as xorriso writes one: with Joliet and Rock Ridge names,
// or plain ISO 9660 names only.
fs::path MakeImage(const fs::path& folder, const fs::path& image, bool plain) {
  QStringList arguments{"-as", "mkisofs", "-quiet", "-o", QString::fromStdString(image.string()), "-V", "DURMASK",
                        "-iso-level", "3"};
  arguments << (plain ? QStringList{"--norock"} : QStringList{"-J", "-joliet-long", "-r"});
  arguments << QString::fromStdString(folder.string());
  std::string failed = RunToEnd("xorriso", arguments);
  EXPECT_EQ(failed, "");
  return image;
}

std::vector<Finding> Of(const std::vector<Finding>& findings, const std::string& rule) {
  std::vector<Finding> out;
  std::copy_if(findings.begin(), findings.end(), std::back_inserter(out), [&](const Finding& f) { return f.rule == rule; });
  return out;
}

// The sample disc, and images of it as scripts/make-disc-image writes them, with
// the programs beside Install.Ini: all check clean. On the plain image the names
// are upper case; a name found by letter case there is a note.
TEST(DiscImages, TheSampleAndItsImagesCheckClean) {
  TempDir work;
  struct Row { const char* name; QStringList options; bool plain; };
  const Row rows[] = {{"Joliet and Rock Ridge", {}, false}, {"plain ISO 9660", {"--plain"}, true}};
  for (const Row& row : rows) {
    fs::path image = work.path() / (std::string(row.plain ? "plain" : "full") + ".iso");
    QStringList arguments{"--programs", QString::fromStdString(BinDir().string()), "--label", "DURMASK"};
    arguments << row.options
              << QString::fromStdString((fs::path(CDMENU_SOURCE_DIR) / "samples" / "disc").string())
              << QString::fromStdString(image.string());
    ASSERT_EQ(RunToEnd(QString::fromStdString((fs::path(CDMENU_SOURCE_DIR) / "scripts" / "make-disc-image").string()),
                  arguments),
              "")
        << row.name;
    auto result = disccheck::CheckDisc(image, {});
    EXPECT_EQ(result.error, "") << row.name;
    EXPECT_EQ(disccheck::ExitStatus(result.findings), 0) << row.name << "\n" << Listed(result.findings);
    auto about = Of(result.findings, "image");
    ASSERT_EQ(about.size(), 1u) << row.name;
    EXPECT_NE(disccheck::FindingText(about[0]).find(row.plain ? "with plain ISO 9660 names only"
                                                              : "with Rock Ridge and Joliet names"),
              std::string::npos)
        << disccheck::FindingText(about[0]);
    auto byCase = Of(result.findings, "file-case");
    if (row.plain) {
      EXPECT_FALSE(byCase.empty()) << Listed(result.findings);
      for (const Finding& f : byCase) EXPECT_EQ(f.severity, Severity::Note) << disccheck::FindingText(f);
    } else {
      EXPECT_TRUE(byCase.empty()) << Listed(byCase);
    }
  }
}

// A broken disc is as broken on its image; what the image adds is said too.
TEST(DiscImages, BrokenImages) {
  struct Row {
    const char* name;
    std::function<void(DiscFixture&)> breakIt;
    bool plain;
    const char* rule;
    Severity severity;
    std::string text;
    std::function<void(std::string& image)> editImage = {};  // the image's bytes changed after it is made
  };
  const Row rows[] = {
      {"picture missing, plain", [](DiscFixture& d) { d.Remove("background.jpg"); }, true, "file-missing",
       Severity::Error, "INSTALL.INI:76: [BackgroundImage] Image: \"background.jpg\" is not on the disc"},
      {"a name in another letter case is a slip where the image keeps names as written",
       [](DiscFixture& d) { d.EditIni("Image=background.jpg", "Image=Background.jpg"); }, false, "file-case",
       Severity::Warning, "written \"Background.jpg\", on the disc \"background.jpg\": found only because letter case"},
      {"a link on the image is not followed",
       [](DiscFixture& d) { fs::create_symlink("/etc/passwd", d.Folder() / "passwd"); }, false, "image-entry-skipped",
       Severity::Note, "disc.iso: passwd: a link or special file, not a file: not checked"},
      {"a link in place of Install.Ini",
       [](DiscFixture& d) {
         d.Remove("Install.Ini");
         fs::create_symlink("/etc/passwd", d.Folder() / "Install.Ini");
       },
       false, "no-install-ini", Severity::Error, "Install.Ini: not on the disc"},
      // A hostile image: the Rock Ridge name of the folder qq made "..".
      {"a name that leads out of the disc is not unpacked",
       [](DiscFixture& d) { d.Write("qq/escape.txt", "written outside"); }, false, "image-name-outside",
       Severity::Warning, "disc.iso: ../escape.txt: a name that leads out of the disc: not unpacked",
       [](std::string& image) {
         const std::string name("NM\x07\x01\x00qq", 7);
         std::size_t at = image.find(name);
         ASSERT_NE(at, std::string::npos);
         image.replace(at, name.size(), std::string("NM\x07\x01\x00..", 7));
       }},
  };
  for (const Row& row : rows) {
    DiscFixture disc;
    row.breakIt(disc);
    TempDir work;
    fs::path image = MakeImage(disc.Folder(), work.path() / "disc.iso", row.plain);
    if (row.editImage) {
      std::string bytes = ReadFile(image);
      row.editImage(bytes);
      work.write("disc.iso", bytes);
    }
    // The image is unpacked in the temporary folder, and nothing lands beside it.
    fs::path temporary = work.mkdir("tmp");
    ScopedEnv tmpdir("TMPDIR", temporary.string());
    auto result = disccheck::CheckDisc(image, {});
    EXPECT_EQ(result.error, "") << row.name;
    EXPECT_TRUE(HasFinding(result.findings, row.rule, row.severity, row.text))
        << row.name << ": expected " << row.rule << " \"" << row.text << "\" in\n" << Listed(result.findings);
    EXPECT_TRUE(fs::is_empty(temporary)) << row.name << ": the check left files in the temporary folder";
  }
}

// An image that cannot be read is a disc that cannot be checked.
TEST(DiscImages, UnreadableImages) {
  DiscFixture disc;
  TempDir work;
  fs::path image = MakeImage(disc.Folder(), work.path() / "disc.iso", false);
  std::string bytes = ReadFile(image);
  struct Row { const char* name; std::string bytes; const char* error; };
  const Row rows[] = {
      {"not an image", "not an image", "is neither a folder nor an ISO 9660 image"},
      {"cut inside its files", bytes.substr(0, bytes.size() / 4), "cannot read the image"},
  };
  for (const Row& row : rows) {
    fs::path broken = work.write("broken.iso", row.bytes);
    auto result = disccheck::CheckDisc(broken, {});
    EXPECT_NE(result.error.find(row.error), std::string::npos) << row.name << ": " << result.error;
    EXPECT_TRUE(result.findings.empty()) << row.name;
  }
}

// Many small members with the quick-open record rar writes by default: a note
// with the cure; the same files archived with -qo- bring none.
TEST(ArchiveNotes, QuickOpenRecordWithManySmallMembers) {
  TempDir content;
  for (int i = 0; i < 1000; ++i)
    content.write("DATA/D" + std::to_string(i / 100) + "/F" + std::to_string(i) + ".DAT",
                  std::string(200 + i % 50, static_cast<char>('a' + i % 26)));
  struct Row { const char* name; QStringList switches; bool note; };
  const Row rows[] = {{"rar's default", {}, true}, {"rar a -qo-", {"-qo-"}, false}};
  for (const Row& row : rows) {
    DiscFixture disc;
    disc.Remove("GAME.RAR");
    QStringList arguments{"a", "-r", "-m1", "-ma5", "-idq"};
    arguments << row.switches << QString::fromStdString((disc.Folder() / "GAME.RAR").string()) << "DATA";
    ASSERT_EQ(RunToEnd("rar", arguments, content.path()), "") << row.name;
    auto result = disc.Check();
    auto notes = Of(result.findings, "quick-open");
    EXPECT_EQ(notes.size(), row.note ? 1u : 0u) << row.name << "\n" << Listed(result.findings);
    if (!notes.empty()) {
      EXPECT_EQ(notes[0].severity, Severity::Note);
      EXPECT_NE(disccheck::FindingText(notes[0]).find("GAME.RAR: a quick-open record and 1000 small files"),
                std::string::npos)
          << disccheck::FindingText(notes[0]);
      EXPECT_NE(notes[0].message.find("made with `rar a -qo-`"), std::string::npos) << notes[0].message;
    }
    EXPECT_EQ(disccheck::ExitStatus(result.findings), 0) << row.name << "\n" << Listed(result.findings);
  }
}

} // namespace
