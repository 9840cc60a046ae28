// Hostile archives through the real extraction run: member names that climb out
// of the install folder or start at the root, link members pointing outside, and
// links planted in the install folder before the run. Nothing may be written
// outside the chosen folder.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "cdmenu/install/extractrun.h"
#include "cdmenu/archive/unrararchive.h"
#include "installfixture.h"
#include "support/installtexts.h"

namespace install_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Tree = std::map<std::string, std::string>;

const char* const kSuccess = testing_support::kInstallSuccess;
const std::string kPayload = "written by a hostile archive\r\n";
// Where the archives' absolute names and links point (see tests/data/rar-hostile).
const fs::path kAbsolute = "/tmp/cdmenu-hostile";

// Entries under `root`: files with their bytes, "<dir>" for folders and
// "-> target" for links, which are never followed.
Tree Listing(const fs::path& root, const fs::path& skip = {}) {
  Tree tree;
  if (!fs::exists(fs::symlink_status(root))) return tree;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path& path = it->path();
    if (path == skip) {
      it.disable_recursion_pending();
      continue;
    }
    std::string rel = path.lexically_relative(root).string();
    auto status = fs::symlink_status(path);
    if (fs::is_symlink(status))
      tree[rel] = "-> " + fs::read_symlink(path).string();
    else if (fs::is_directory(status))
      tree[rel] = "<dir>";
    else
      tree[rel] = ReadFile(path);
  }
  return tree;
}

// The absolute folder is shared by the whole machine: tests that look at it wait
// for each other, here and in other build folders.
struct AbsoluteFolderLock {
  int fd = ::open("/tmp/cdmenu-hostile.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  AbsoluteFolderLock() {
    if (fd >= 0) ::flock(fd, LOCK_EX);
  }
  ~AbsoluteFolderLock() {
    if (fd >= 0) ::close(fd);
  }
};

// The install folder (drive E:) lies three levels below a sandbox, so names that
// climb three levels land in the sandbox, where a file waits to be overwritten.
class HostileArchiveTest : public ArchiveDiscTest {
protected:
  AbsoluteFolderLock lock;
  HostileArchiveTest() {
    sandbox = scratch.mkdir("sandbox");
    install = sandbox / "one" / "two" / "three";
    prefix.addDrive('E', install, "hd", false);
    scratch.write("sandbox/VICTIM.TXT", "precious");
  }

  void FreshInstallFolder() {
    fs::remove_all(install);
    fs::create_directories(install);
  }
  // Everything outside the install folder that a run could reach (the disc lies
  // apart, and its volumes were copied there by the test).
  Tree Outside() const {
    Tree all;
    for (auto& [name, value] : Listing(scratch.path(), install)) all["scratch/" + name] = value;
    for (auto& [name, value] : Listing(kAbsolute)) all["abs/" + name] = value;
    return all;
  }
  ExtractOutcome Run(const std::string& archive) {
    return ExtractArchive(nullptr, archive, "E:\\");
  }
  // The library on its own: every member unpacked into the install folder, with
  // nothing of the run around it.
  void RunLibraryAlone(const fs::path& archive) {
    int openResult = 0;
    auto opened = unrar::Archive::OpenForExtraction(archive.string(), openResult);
    ASSERT_TRUE(opened) << openResult;
    unrar::Header header;
    while (opened->ReadHeader(header) == 0) opened->ExtractUnderStoredName(install.string() + "/");
  }

  fs::path sandbox, install;
};

TEST_F(HostileArchiveTest, NamesAndLinksFromTheArchiveStayInsideTheFolder) {
  fs::remove_all(kAbsolute);
  fs::create_directories(kAbsolute);
  std::ofstream(kAbsolute / "VICTIM.TXT") << "precious";
  struct RemoveAbsolute {
    ~RemoveAbsolute() { fs::remove_all(kAbsolute); }
  } removeAbsolute;

  const std::string& pay = kPayload;
  const std::string oemA = "\u00c5";  // A with ring, as the code pages' byte decodes
  struct Row {
    const char* archive;
    Tree inside;  // besides FIRST.TXT
    bool finished;  // LAST.TXT unpacked and success shown
    std::vector<std::string> failure = {};  // the message when not finished
  } rows[] = {
      // Leading "../", "/" and "//server/share/" are cut off; a "/../" inside cuts
      // what stands before it.
      {"dotdot-slash.rar", {{"ESCAPE.TXT", pay}}, true},
      {"dotdot-inner.rar", {{"ESCAPE.TXT", pay}}, true},
      {"dotdot-folder.rar", {{"ESCAPE.TXT", pay}}, true},
      {"dot-inner.rar", {{"DATA", "<dir>"}, {"DATA/ESCAPE.TXT", pay}}, true},
      {"absolute.rar",
       {{"tmp", "<dir>"}, {"tmp/cdmenu-hostile", "<dir>"}, {"tmp/cdmenu-hostile/ABS.TXT", pay}},
       true},
      {"absolute-double.rar", {{"ABS.TXT", pay}}, true},
      // A backslash is no folder separator in RAR5 names: it becomes "_" in names
      // from Windows and stays a plain character in names from Unix.
      {"dotdot-backslash-win.rar", {{".._.._.._ESCAPE.TXT", pay}}, true},
      {"dotdot-backslash-unix.rar", {{"..\\..\\..\\ESCAPE.TXT", pay}}, true},
      {"drive-absolute.rar", {{"C:_.._.._.._ESCAPE.TXT", pay}}, true},
      // Links pointing out of the folder are not made; what should go through
      // them lands in a plain folder of that name.
      {"symlink-absolute.rar", {{"LINK", "<dir>"}, {"LINK/VIA-LINK.TXT", pay}}, true},
      {"symlink-relative.rar", {{"LINK", "<dir>"}, {"LINK/ESCAPE.TXT", pay}}, true},
      {"symlink-windows.rar", {{"WLINK", "<dir>"}, {"WLINK/ESCAPE.TXT", pay}}, true},
      {"junction.rar", {{"JUNC", "<dir>"}, {"JUNC/VIA-LINK.TXT", pay}}, true},
      {"symlink-file.rar", {{"VICTIM.TXT", pay}}, true},
      {"symlink-chain.rar", {{"B", "<dir>"}, {"B/ESCAPE.TXT", pay}}, true},
      // "A/B" -> ".." stays: it points at the install folder itself.
      {"symlink-dot-chain.rar",
       {{"A", "<dir>"}, {"A/B", "-> .."}, {"B", "<dir>"}, {"B/ESCAPE.TXT", pay}},
       true},
      {"hardlink.rar", {{"HARD.TXT", pay}}, true},
      // The library refuses to copy a file from outside: the run stops there,
      // without success, and says why.
      {"filecopy.rar", {}, false, {"A file reference in the archive cannot be resolved"}},
      // Names in a DOS or Windows code page: decoded first, then shortened the same
      // way; decoding never makes a separator or a dot.
      {"dos-dotdot.rar", {{oemA + "SCAPE.TXT", pay}}, true},
      {"dos-absolute.rar",
       {{"tmp", "<dir>"}, {"tmp/cdmenu-hostile", "<dir>"}, {"tmp/cdmenu-hostile/" + oemA + "BS.TXT", pay}},
       true},
      {"dos-drive.rar", {{oemA + "SCAPE.TXT", pay}}, true},
      {"dos-overlong.rar", {{"..\u2514\u00bb..\u2514\u00bb..\u2514\u00bbESCAPE.TXT", pay}}, true},
      {"win-ansi-dotdot.rar", {{oemA + "SCAPE.TXT", pay}}, true},
  };
  for (auto& row : rows) {
    SCOPED_TRACE(row.archive);
    fs::copy_file(DataDir() / "rar-hostile" / row.archive, disc / row.archive,
                  fs::copy_options::overwrite_existing);
    FreshInstallFolder();
    Tree before = Outside();
    testing_support::ScriptedMessageBoxes local;
    EXPECT_EQ(Run(std::string("D:\\") + row.archive).end, row.finished ? ExtractEnd::Extracted : ExtractEnd::Failed);
    EXPECT_EQ(Outside(), before) << "written outside the install folder";
    Tree inside = row.inside;
    inside["FIRST.TXT"] = "first member\r\n";
    if (row.finished) inside["LAST.TXT"] = "last member\r\n";
    EXPECT_EQ(Listing(install), inside);
    if (row.finished) {
      EXPECT_THAT(Texts(local.calls()), ElementsAre(kSuccess));
    } else {
      EXPECT_EQ(Texts(local.calls()), row.failure);
    }

    // Every one of these is stopped by the library itself, without our member
    // rules (shortening, links removed on the way).
    FreshInstallFolder();
    RunLibraryAlone(disc / row.archive);
    EXPECT_EQ(Outside(), before) << "the library alone wrote outside the install folder";
  }
}

// The library follows a link that stands at a member's own name (it writes
// through a link to a file, creates the target of a dangling one); the run removes
// such links first. Links on the folders of a member's path the library removes
// itself.
TEST_F(HostileArchiveTest, LinksPlantedBeforeTheRunAreReplacedNotFollowed) {
  fs::path archive = Copy({"stored.rar"});
  Tree reference = Listing(UnrarReference(archive, scratch.path()));
  fs::path elsewhere = sandbox / "ELSEWHERE";
  struct Row {
    const char* link;
    fs::path to;
  } rows[] = {
      {"README.TXT", sandbox / "VICTIM.TXT"},
      {"DATA/EMPTY.TXT", sandbox / "VICTIM.TXT"},          // truncated through the link
      {"README.TXT", sandbox / "NEW.TXT"},                 // dangling: would create it
      {"DATA/EMPTY.TXT", "../../../../VICTIM.TXT"},        // relative
      {"DATA", elsewhere},                                 // the first folder of the path
      {"DATA/SOUND", elsewhere},                           // a deeper folder
      {"DATA/EMPTYDIR", elsewhere},                        // a folder member itself
  };
  for (auto& row : rows) {
    SCOPED_TRACE(std::string(row.link) + " -> " + row.to.string());
    FreshInstallFolder();
    fs::remove_all(elsewhere);
    fs::create_directories(elsewhere);
    fs::create_directories((install / row.link).parent_path());
    fs::create_symlink(row.to, install / row.link);
    Tree before = Outside();
    testing_support::ScriptedMessageBoxes local;
    EXPECT_EQ(Run("D:\\stored.rar").end, ExtractEnd::Extracted);
    EXPECT_THAT(Texts(local.calls()), ElementsAre(kSuccess));
    EXPECT_EQ(Outside(), before) << "written outside the install folder";
    EXPECT_EQ(Listing(install), reference) << "links left standing in place of members";
  }
}

// Members reuse an entry whose name differs only in letter case; a link standing
// under such a name is removed as any other, and never followed.
TEST_F(HostileArchiveTest, LinksPlantedUnderAnotherLetterCaseAreReplacedNotFollowed) {
  fs::path archive = Copy({"stored.rar"});
  fs::copy_file(DataDir() / "rar4" / "names-oem-dos.rar", disc / "names.rar");
  Tree reference = Listing(UnrarReference(archive, scratch.path()));
  // The reference with the archive's DATA under the name `folder`.
  auto renamed = [&](const std::string& folder) {
    Tree tree;
    for (auto& [name, value] : reference)
      tree[name.rfind("DATA", 0) == 0 ? folder + name.substr(4) : name] = value;
    return tree;
  };
  fs::path elsewhere = sandbox / "ELSEWHERE";
  const std::string aRing = "\u00e5sa";  // "asa" with a small a-ring: the folder's name in another case
  struct Row {
    const char* archive;
    std::string realFolder;  // made before the link, "" for none
    std::string link;
    fs::path to;
    Tree inside;
  } rows[] = {
      {"stored.rar", "", "data", elsewhere, renamed("data")},
      {"stored.rar", "", "readme.txt", sandbox / "VICTIM.TXT",
       [&] {
         Tree tree = reference;
         tree["readme.txt"] = tree["README.TXT"];
         tree.erase("README.TXT");
         return tree;
       }()},
      {"stored.rar", "Data", "Data/sound", elsewhere,
       [&] {
         Tree tree = renamed("Data");
         for (auto name : {"SOUND", "SOUND/INTRO.WAV"}) {
           tree[std::string("Data/sound") + (name + 5)] = tree[std::string("Data/") + name];
           tree.erase(std::string("Data/") + name);
         }
         return tree;
       }()},
      {"names.rar", "", aRing, elsewhere, {}},
  };
  for (auto& row : rows) {
    SCOPED_TRACE(std::string(row.archive) + ": " + row.link + " -> " + row.to.string());
    FreshInstallFolder();
    fs::remove_all(elsewhere);
    fs::create_directories(elsewhere);
    if (!row.realFolder.empty()) fs::create_directories(install / row.realFolder);
    fs::create_symlink(row.to, install / row.link);
    Tree before = Outside();
    testing_support::ScriptedMessageBoxes local;
    EXPECT_EQ(Run(std::string("D:\\") + row.archive).end, ExtractEnd::Extracted);
    EXPECT_THAT(Texts(local.calls()), ElementsAre(kSuccess));
    EXPECT_EQ(Outside(), before) << "written outside the install folder";
    Tree inside = Listing(install);
    if (row.inside.empty()) {
      EXPECT_EQ(inside[row.link], "<dir>") << "the link was left standing";
      EXPECT_EQ(inside[row.link + "/\u00e4rlig \u00f6l.txt"], "\u00c5sa \u00e4rlig \u00f6l\r\n");
    } else {
      EXPECT_EQ(inside, row.inside);
    }
  }
}

// The library writes a climbing or doubly rooted name below the install folder
// under a shortened name; a link planted at that shortened name must go as well.
TEST_F(HostileArchiveTest, LinksPlantedWhereRewrittenNamesLandAreReplaced) {
  struct Row {
    const char* archive;
    const char* lands;  // where the library puts the hostile member
  } rows[] = {
      {"dotdot-slash.rar", "ESCAPE.TXT"},
      {"dotdot-inner.rar", "ESCAPE.TXT"},
      {"dotdot-folder.rar", "ESCAPE.TXT"},
      {"absolute-double.rar", "ABS.TXT"},
      {"absolute.rar", "tmp/cdmenu-hostile/ABS.TXT"},
      {"dot-inner.rar", "DATA/ESCAPE.TXT"},
  };
  for (auto& row : rows) {
    SCOPED_TRACE(row.archive);
    fs::copy_file(DataDir() / "rar-hostile" / row.archive, disc / row.archive,
                  fs::copy_options::overwrite_existing);
    FreshInstallFolder();
    scratch.write("sandbox/VICTIM.TXT", "precious");
    fs::create_directories((install / row.lands).parent_path());
    fs::create_symlink(sandbox / "VICTIM.TXT", install / row.lands);
    Tree before = Outside();
    testing_support::ScriptedMessageBoxes local;
    EXPECT_EQ(Run(std::string("D:\\") + row.archive).end, ExtractEnd::Extracted);
    EXPECT_THAT(Texts(local.calls()), ElementsAre(kSuccess));
    EXPECT_EQ(Outside(), before) << "written outside the install folder";
    EXPECT_EQ(Listing(install)[row.lands], kPayload);
  }
}

}  // namespace
}  // namespace install_test
