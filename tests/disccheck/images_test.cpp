// Discs checked as ISO 9660 images, without mounting them, and archives made
// here with rar for what the committed fixtures do not show.
#include <QProcess>
#include <algorithm>
#include <functional>
#include <span>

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

// A disc broken one way, its image (plain names or not), and the finding the
// image's check brings; a row whose finding is a note checks clean besides.
struct ImageRow {
  const char* name;
  std::function<void(DiscFixture&)> breakIt;
  bool plain;
  const char* rule;
  Severity severity;
  std::string text;
  std::function<void(std::string& image)> editImage = {};  // the image's bytes changed after it is made
};

// Each row on a copy of the sample disc that `lay` first adds to. The image is
// unpacked in the temporary folder, and nothing lands beside it.
void CheckImageRows(std::span<const ImageRow> rows, const std::function<void(DiscFixture&)>& lay) {
  for (const ImageRow& row : rows) {
    DiscFixture disc;
    lay(disc);
    row.breakIt(disc);
    TempDir work;
    fs::path image = MakeImage(disc.Folder(), work.path() / "disc.iso", row.plain);
    if (row.editImage) {
      std::string bytes = ReadFile(image);
      row.editImage(bytes);
      work.write("disc.iso", bytes);
    }
    fs::path temporary = work.mkdir("tmp");
    ScopedEnv tmpdir("TMPDIR", temporary.string());
    auto result = disccheck::CheckDisc(image, {});
    EXPECT_EQ(result.error, "") << row.name;
    EXPECT_TRUE(HasFinding(result.findings, row.rule, row.severity, row.text))
        << row.name << ": expected " << row.rule << " \"" << row.text << "\" in\n" << Listed(result.findings);
    EXPECT_TRUE(fs::is_empty(temporary)) << row.name << ": the check left files in the temporary folder";
    if (row.severity == Severity::Note) {
      EXPECT_EQ(disccheck::ExitStatus(result.findings), 0) << row.name << "\n" << Listed(result.findings);
    }
  }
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
  const ImageRow rows[] = {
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
  CheckImageRows(rows, [](DiscFixture&) {});
}

// The programs on an image, as make-disc-image lays them out (the release
// programs' bundle, autorun.sh, autorun.inf and stand-ins for the Windows
// programs), and each of them broken or left off.
TEST(DiscImages, ProgramsOnTheImage) {
  TempDir work;
  const QString bundler = QString::fromStdString((fs::path(CDMENU_SOURCE_DIR) / "scripts" / "make-disc-bundle").string());
  ASSERT_EQ(RunToEnd(bundler, {"--programs", QString::fromStdString(BinDir().string()),
                               QString::fromStdString((work.path() / "bundle").string())}),
            "");
  // A Windows x64 program as far as its headers go.
  std::string pe(0x200, '\0');
  pe.replace(0, 2, "MZ");
  pe[0x3c] = 0x40;
  pe.replace(0x40, 6, std::string("PE\0\0\x64\x86", 6));
  auto lay = [&](DiscFixture& d) {
    fs::copy(work.path() / "bundle", d.Folder(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    d.Write("autorun.sh", "#!/bin/sh\nexec ./cdmenu\n");
    d.Write("autorun.inf", "[autorun]\r\nopen=cdmenu.exe\r\nicon=disc.ico\r\n");
    d.Write("cdmenu.exe", pe);
    d.Write("dxcheck.exe", pe);
  };
  auto patchelf = [](DiscFixture& d, const QStringList& arguments) {
    ASSERT_EQ(RunToEnd("patchelf", QStringList(arguments) << QString::fromStdString((d.Folder() / "cdmenu").string())),
              "");
  };
  const ImageRow rows[] = {
      {"all there", [](DiscFixture&) {}, false, "linux-programs", Severity::Note,
       "autorun.sh starts cdmenu; cdmenu, dxcheck, libdsetup.so and Qt's plugins find every library they load"},
      {"all there, Windows too", [](DiscFixture&) {}, false, "windows-programs", Severity::Note,
       "cdmenu.exe and dxcheck.exe are Windows x64 programs; autorun.inf starts \"cdmenu.exe\" with the icon "
       "\"disc.ico\""},
      {"all there, plain names", [](DiscFixture&) {}, true, "linux-programs", Severity::Note,
       "find every library they load"},
      {"no Windows programs",
       [](DiscFixture& d) {
         for (const char* name : {"cdmenu.exe", "dxcheck.exe", "autorun.inf"}) d.Remove(name);
       },
       false, "no-windows-programs", Severity::Note, "Windows players see no menu"},
      {"no Linux programs",
       [](DiscFixture& d) {
         for (const char* name : {"cdmenu", "dxcheck", "libdsetup.so", "autorun.sh", "linux"}) d.Remove(name);
       },
       false, "no-linux-programs", Severity::Note, "Linux players see no menu"},
      {"a library missing", [](DiscFixture& d) { d.Remove("linux/lib/libqt6core_6.so"); }, false, "library-missing",
       Severity::Error, "cdmenu: libqt6core_6.so: a library it needs, neither on the disc where it looks for it nor"},
      {"no platform plugin", [](DiscFixture& d) { d.Remove("linux/plugins/platforms/libqxcb.so"); }, false,
       "qt-plugin-missing", Severity::Error, "the menu cannot open its window"},
      {"no autorun.sh", [](DiscFixture& d) { d.Remove("autorun.sh"); }, false, "no-autorun-sh", Severity::Warning,
       "autorun.sh: not on the disc"},
      {"dxcheck for another machine",
       [](DiscFixture& d) {
         std::string bytes = ReadFile(d.Folder() / "dxcheck");
         bytes[18] = 3;  // i386
         d.Write("dxcheck", bytes);
       },
       false, "linux-program-unreadable", Severity::Error, "dxcheck: not a Linux x86-64 program"},
      {"a search path off the disc", [&](DiscFixture& d) { patchelf(d, {"--set-rpath", "/usr/lib:$ORIGIN/linux/lib"}); },
       false, "search-path-off-disc", Severity::Warning, "cdmenu: looks for its libraries in \"/usr/lib\""},
      {"autorun.inf opens what is not there",
       [](DiscFixture& d) { d.Write("autorun.inf", "[autorun]\r\nopen=setup.exe /q\r\n"); }, false,
       "autorun-open-missing", Severity::Error, "autorun.inf: opens \"setup.exe /q\", which is not on the disc"},
      {"autorun.inf's icon is not there",
       [](DiscFixture& d) { d.Write("autorun.inf", "[autorun]\r\nopen=cdmenu.exe\r\nicon=gone.ico,0\r\n"); }, false,
       "autorun-icon-missing", Severity::Warning, "shows the icon \"gone.ico,0\", which is not on the disc"},
      {"a Windows program that is none", [](DiscFixture& d) { d.Write("cdmenu.exe", "MZ not really"); }, false,
       "windows-program-unreadable", Severity::Error, "cdmenu.exe: not a Windows x64 program"},
      {"no dxcheck.exe", [](DiscFixture& d) { d.Remove("dxcheck.exe"); }, false, "windows-program-missing",
       Severity::Error, "dxcheck.exe: not on the disc"},
  };
  CheckImageRows(rows, lay);
  // A folder is not an image: its programs are not looked at.
  DiscFixture folder;
  lay(folder);
  folder.Remove("autorun.sh");
  auto result = disccheck::CheckDisc(folder.Folder(), {});
  EXPECT_TRUE(std::none_of(result.findings.begin(), result.findings.end(),
                           [](const Finding& f) { return f.area == disccheck::Area::Programs; }))
      << Listed(result.findings);
}

// An icon and a cursor made as the README says, with icotool (icoutils) and
// ImageMagick: the menu reads each; ImageMagick's .cur is an icon file, which the
// checker says.
TEST(DiscImages, IconsAndCursorsAsTheReadmeMakesThem) {
  TempDir art;
  ASSERT_EQ(RunToEnd("convert", {"-size", "256x256", "xc:none", "-fill", "navy", "-draw", "circle 128,128 128,4",
                                 "disc.png"},
                     art.path()),
            "");
  for (const char* size : {"16", "32", "48"})
    ASSERT_EQ(RunToEnd("convert", {"disc.png", "-resize", QString(size) + "x" + size, QString("disc-") + size + ".png"},
                       art.path()),
              "");
  ASSERT_EQ(RunToEnd("convert", {"-size", "32x32", "xc:none", "-fill", "black", "-draw", "polygon 0,0 0,24 16,16",
                                 "arrow-32.png"},
                     art.path()),
            "");
  // Each tool writes `made`: icotool as told, ImageMagick by the name's extension.
  struct Row { const char* name; QString program; QStringList arguments; const char* made; const char* file; bool note; };
  const Row rows[] = {
      {"icotool's icon", "icotool", {"-c", "-o", "disc.ico", "disc-16.png", "disc-32.png", "disc-48.png"}, "disc.ico",
       "disc.ico", false},
      {"icotool's icon with a 256-pixel PNG", "icotool", {"-c", "-o", "disc.ico", "disc-32.png", "-r", "disc.png"},
       "disc.ico", "disc.ico", false},
      {"ImageMagick's icon", "convert", {"disc.png", "-define", "icon:auto-resize=256,48,32,16", "disc.ico"},
       "disc.ico", "disc.ico", false},
      {"icotool's cursor", "icotool",
       {"-c", "--cursor", "--hotspot-x=0", "--hotspot-y=0", "-o", "arrow.cur", "arrow-32.png"}, "arrow.cur",
       "spinner.ani", false},
      {"ImageMagick's cursor", "convert", {"arrow-32.png", "arrow.cur"}, "arrow.cur", "spinner.ani", true},
  };
  for (const Row& row : rows) {
    fs::remove(art.path() / row.made);
    ASSERT_EQ(RunToEnd(row.program, row.arguments, art.path()), "") << row.name;
    DiscFixture disc;
    disc.Copy(art.path() / row.made, row.file);
    auto result = disc.Check();
    EXPECT_EQ(disccheck::ExitStatus(result.findings), 0) << row.name << "\n" << Listed(result.findings);
    EXPECT_EQ(Of(result.findings, "cursor-is-icon").size(), row.note ? 1u : 0u)
        << row.name << "\n" << Listed(result.findings);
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
