// The shared command line: --help and --version, and the disc folder a program
// enters, against a temporary drive map and real folders.
#include <gtest/gtest.h>

#include <vector>

#include "platform/paths.h"
#include "startup/commandline.h"
#include "support/testsupport.h"

using namespace testing_support;

namespace {

constexpr startup::ProgramInfo kProgram{"cdmenu", "What cdmenu does.\n"};

// argv-style storage for a row's arguments.
class Argv {
public:
  // The pointers are taken once the strings are in their final place, as a vector that grew later
  // would move them. They point into this object, so it must outlive the spans it hands out.
  explicit Argv(std::vector<std::string> arguments) : arguments_(std::move(arguments)) {
    for (std::string& argument : arguments_) pointers_.push_back(argument.data());
  }
  // Holds the arguments alone: no program name in front and no null pointer at the end, so a
  // reader must go by the size.
  std::span<char* const> Span() const { return pointers_; }

private:
  std::vector<std::string> arguments_;
  std::vector<char*> pointers_;
};

TEST(StartArguments, ArgumentsSkipTheProgramName) {
  char name[] = "cdmenu", folder[] = "/media/disc";
  char* argv[] = {name, folder, nullptr};
  // The count of 2 includes the program name, which leaves one argument.
  auto arguments = startup::Arguments(2, argv);
  ASSERT_EQ(arguments.size(), 1u);
  EXPECT_STREQ(arguments[0], "/media/disc");
  EXPECT_TRUE(startup::Arguments(1, argv).empty());
  // With a count of 0 there isn't even a program name to skip, so the null pointer must not be
  // read.
  EXPECT_TRUE(startup::Arguments(0, nullptr).empty());
}

TEST(StartArguments, HelpAndVersionAreAnsweredFromAnyPlaceBeforeTheEndOfOptions) {
  enum Kind { kNone, kHelp, kVersion };
  struct Row { std::vector<std::string> arguments; Kind kind; };
  // Only whole words match, so "--helpme" and "-help" give no text here. Arguments are taken from
  // left to right, and "--" ends the search, so a "--help" after it is a plain name.
  const Row rows[] = {
      {{}, kNone},
      {{"/media/disc"}, kNone},
      {{"--help"}, kHelp},
      {{"-h"}, kHelp},
      {{"/media/disc", "--help"}, kHelp},
      {{"--version"}, kVersion},
      {{"--version", "--help"}, kVersion},  // the first one counts
      {{"--", "--help"}, kNone},            // a folder named --help
      {{"--helpme"}, kNone},                // left for the folder reader to refuse
      {{"-help"}, kNone},
  };
  for (const Row& row : rows) {
    std::string name = testing::PrintToString(row.arguments);
    Argv argv(row.arguments);
    std::optional<std::string> text = startup::HelpOrVersion(kProgram, argv.Span());
    switch (row.kind) {
    case kNone:
      EXPECT_FALSE(text) << name;
      break;
    case kHelp:
      EXPECT_TRUE(text) << name;
      // Leaves the switch instead of reading an empty optional; the failure is already recorded
      // and the remaining rows still run.
      if (!text) break;
      // Searching backwards from position 0 can match only at the start, so this checks that the
      // text begins with the usage line and description.
      EXPECT_EQ(text->rfind("Usage: cdmenu [DISC-FOLDER]\nWhat cdmenu does.\n", 0), 0u) << name << *text;
      EXPECT_NE(text->find("--version"), std::string::npos) << name;
      break;
    case kVersion:
      EXPECT_TRUE(text) << name;
      if (!text) break;
      // The literals are joined at compile time, so CDMENU_VERSION must be defined as a string
      // literal.
      EXPECT_EQ(*text, "cdmenu " CDMENU_VERSION "\n") << name;
      break;
    }
  }
}

// A program's own options come before --help and --version, each text in one
// column after the longest names, wrapped within 79 columns.
TEST(StartArguments, HelpListsTheOptionsInOneColumn) {
  // Static because the constexpr program below refers to this array, and a constant may only refer
  // to storage with a fixed address.
  static constexpr startup::OptionHelp options[] = {
      {"", "--json", "", "print the findings as JSON"},
      {"", "--screen", "WxH",
       "the smallest screen the disc is meant for (default: 1024x768); a larger window is a warning"},
  };
  constexpr startup::ProgramInfo program{"disccheck", "Checks a disc.\n", "[OPTION]... [DISC]", options};
  Argv argv({"--help"});
  // The longest name, "--screen WxH", has 12 characters. With 6 columns before it and 2 after, the
  // texts start after column 20. The first line of the --screen text ends at column 71; a blank
  // and "1024x768);" would take it to 82, past 79, so that word wraps.
  EXPECT_EQ(startup::HelpOrVersion(program, argv.Span()),
            "Usage: disccheck [OPTION]... [DISC]\n"
            "Checks a disc.\n"
            "\n"
            "Options:\n"
            "      --json        print the findings as JSON\n"
            "      --screen WxH  the smallest screen the disc is meant for (default:\n"
            "                    1024x768); a larger window is a warning\n"
            "  -h, --help        show this help and exit\n"
            "      --version     show the version and exit\n");
}

class DiscFolderTest : public ::testing::Test {
protected:
  // Builds a D: drive with one case for each outcome: a root and a Setup folder that can be
  // opened, an empty folder, a folder that merely bears the name Install.Ini, and a plain file.
  // The current folder is moved to the prefix, the point from which relative arguments are
  // resolved.
  void SetUp() override {
    c = prefix.addDrive('c');
    d = prefix.addDrive('d', "cdrom");
    Touch(d / "Install.Ini");
    Touch(d / "Setup" / "INSTALL.INI");  // a disc without Rock Ridge shows upper-case names
    fs::create_directories(d / "Empty");
    fs::create_directories(d / "Odd" / "Install.Ini");  // a folder, not a file
    Touch(d / "README.TXT");
    Touch(outside.path() / "Install.Ini");
    start = prefix.path();
    fs::current_path(start);
  }
  // Runs before the members are destroyed, so the process is out of the temporary folders when
  // they go.
  void TearDown() override { fs::current_path(old); }
  // Makes an empty file together with its missing parent folders; a file that exists is emptied. A
  // failed assertion ends just this helper, not the test that called it.
  static void Touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_TRUE(f);
    std::fclose(f);
  }

  // Set while the fixture is constructed, so it holds the folder from before SetUp changes it.
  fs::path old = fs::current_path();
  TempPrefix prefix;
  TempDir outside;
  fs::path c, d, start;
};

TEST_F(DiscFolderTest, AFolderWithInstallIniIsEnteredByItsWindowsPath) {
  // An unmapped folder lies on Z:, which reaches the host's root.
  std::string outsideWindows = "Z:" + outside.path().string() + "\\";
  // A folder /tmp/x becomes "Z:\tmp\x\": the host path follows the drive letter and its slashes
  // are turned.
  for (char& ch : outsideWindows) ch = ch == '/' ? '\\' : ch;
  struct Row { std::vector<std::string> arguments; std::string windows; fs::path current; };
  // In the last two rows "offscreen" and "-x" are the values of the options before them, so
  // neither is taken for a disc folder or an unknown option. "-reverse" takes no value, and
  // "-stylesheet=-y" carries its own.
  const Row rows[] = {
      {{}, "", start},  // no folder: nothing changes
      {{d.string()}, "D:\\", d},
      {{d.string() + "/"}, "D:\\", d},
      {{(d / "Setup" / "..").string()}, "D:\\", d},
      {{(d / "Setup").string()}, "D:\\Setup\\", d / "Setup"},
      {{fs::relative(d, start).string()}, "D:\\", d},
      {{"--", d.string()}, "D:\\", d},
      {{outside.path().string()}, outsideWindows, outside.path()},
      // Qt's own options are the application object's, with their values.
      {{"-platform", "offscreen", d.string()}, "D:\\", d},
      {{"--style", "-x", "-reverse", "-stylesheet=-y", d.string()}, "D:\\", d},
  };
  for (const Row& row : rows) {
    std::string name = testing::PrintToString(row.arguments);
    // An earlier row may have entered a disc, and the relative argument holds only from start.
    fs::current_path(start);
    Argv argv(row.arguments);
    startup::DiscFolder disc = startup::EnterDiscFolder(kProgram, argv.Span());
    // Success is told by an empty error, with or without a folder given.
    EXPECT_EQ(disc.error, "") << name;
    EXPECT_EQ(disc.windowsFolder, row.windows) << name;
    EXPECT_EQ(fs::current_path(), row.current) << name;
  }
}

TEST_F(DiscFolderTest, ACommandLineThatCannotBeUsedIsRefusedWithAReason) {
  struct Row { std::vector<std::string> arguments; std::string error; };
  // The paths appear in the messages exactly as they were typed, not in their Windows form.
  // Mistakes in the command line end with a hint at --help, while a folder that can't be used
  // gives just its reason.
  const Row rows[] = {
      {{(d / "Missing").string()}, "cdmenu: cannot open the disc folder '" + (d / "Missing").string() +
                                       "': no such folder\n"},
      {{(d / "README.TXT").string()}, "cdmenu: cannot open the disc folder '" + (d / "README.TXT").string() +
                                          "': not a folder\n"},
      {{(d / "Empty").string()}, "cdmenu: cannot open the disc folder '" + (d / "Empty").string() +
                                     "': it holds no Install.Ini\n"},
      {{(d / "Odd").string()}, "cdmenu: cannot open the disc folder '" + (d / "Odd").string() +
                                   "': it holds no Install.Ini\n"},
      {{"--frobnicate"}, "cdmenu: unknown option '--frobnicate'\nTry 'cdmenu --help' for more information.\n"},
      {{"-x", d.string()}, "cdmenu: unknown option '-x'\nTry 'cdmenu --help' for more information.\n"},
      {{d.string(), c.string()}, "cdmenu: one disc folder at most ('" + d.string() + "' and '" + c.string() +
                                     "' given)\nTry 'cdmenu --help' for more information.\n"},
  };
  // Each row also checks that a refusal leaves no trace: no Windows folder is reported and the
  // process stays where it was.
  for (const Row& row : rows) {
    std::string name = testing::PrintToString(row.arguments);
    fs::current_path(start);
    Argv argv(row.arguments);
    startup::DiscFolder disc = startup::EnterDiscFolder(kProgram, argv.Span());
    EXPECT_EQ(disc.error, row.error) << name;
    EXPECT_EQ(disc.windowsFolder, "") << name;
    EXPECT_EQ(fs::current_path(), start) << name;  // a refused folder is not entered
  }
}

// The disc the menu opens without a disc folder: the drive map's CD-ROM drives and
// the folders in the mount places. Every letter from D: on is mapped, so no medium
// mounted on this machine takes one; the mount places are the test's own.
class MenuDiscTest : public DiscFolderTest {
protected:
  // The base class goes first, as it maps D: and makes the files. D:'s own Install.Ini is then
  // removed, so a test decides for itself whether the drive holds a disc; the one in Setup stays
  // and must not count.
  void SetUp() override {
    DiscFolderTest::SetUp();
    fs::remove(d / "Install.Ini");
    // Stops at Y:, because Z: gets its own mapping to the host's root below.
    for (char letter = 'e'; letter < 'z'; ++letter) prefix.addDrive(letter, "hd");
    prefix.addDrive('z', "/", "hd", false, true);
  }
  // "Z:\tmp\...\NAME\" for a folder in the mount place.
  std::string ZPath(const std::string& name) const {
    std::string text = "Z:" + (media.path() / name).string() + "\\";
    for (char& ch : text) ch = ch == '/' ? '\\' : ch;
    return text;
  }
  TempDir media;
};

TEST_F(MenuDiscTest, WithoutAFolderOneMountedDiscOpensAndSeveralOrNoneAreChosen) {
  struct Row {
    const char* name;
    std::vector<std::string> arguments;
    bool cdrom;                          // D:, a CD-ROM drive, holds Install.Ini
    std::vector<std::string> withIni, without;  // folders in the mount place
    std::string roots;                   // the mount places; empty: `media`
    std::string opened;                  // the disc entered at once
    bool choose;
    std::vector<std::string> mounted;    // the discs to choose from
  };
  // The folder that holds the prefix's own drive folders, among them D:'s as "d". Used as a mount
  // place, it makes the same disc turn up twice.
  const std::string drives = (prefix.path() / "drives").string();
  // With several discs, D: comes first although it isn't in the mount place, and B and A are
  // sorted to A, B. A single disc is opened at once and still listed in mounted; a folder given as
  // argument leaves that list empty. With nothing found, choose is set and the list is empty.
  const Row rows[] = {
      {"nothing mounted", {}, false, {}, {"EMPTY"}, "", "", true, {}},
      {"the CD-ROM drive", {}, true, {}, {"EMPTY"}, "", "D:\\", false, {"D:\\"}},
      {"one in the mount place, any case", {}, false, {"DURMASK"}, {}, "", ZPath("DURMASK"), false,
       {ZPath("DURMASK")}},
      {"several, drives first, then by name", {}, true, {"B", "A"}, {}, "", "", true,
       {"D:\\", ZPath("A"), ZPath("B")}},
      {"the CD-ROM drive's folder in the mount place counts once", {}, true, {}, {}, drives, "D:\\", false,
       {"D:\\"}},
      {"mount places that do not exist", {}, false, {}, {}, "/nonexistent:", "", true, {}},
      {"a disc folder is opened, nothing is looked for", {(prefix.path() / "drives" / "d").string()}, true,
       {"A"}, {}, "", "D:\\", false, {}},
  };
  for (const Row& row : rows) {
    // Leaves the disc that an earlier row may have entered, before the mount place is deleted
    // below.
    fs::current_path(start);
    // The file is made or removed in each row, since the drive keeps its state from one row to the
    // next.
    if (row.cdrom) Touch(d / "Install.Ini");
    else fs::remove(d / "Install.Ini");
    fs::remove_all(media.path());
    fs::create_directories(media.path());
    // DURMASK gets a lower-case file name, to show that the search for Install.Ini ignores letter
    // case.
    for (const std::string& name : row.withIni)
      Touch(media.path() / name / (name == "DURMASK" ? "install.ini" : "Install.Ini"));
    for (const std::string& name : row.without) fs::create_directories(media.path() / name);
    // Has to be in place before FindMenuDisc runs. An empty roots field stands for the test's own
    // mount place, whose path isn't known until run time.
    ScopedEnv roots("CDMENU_MOUNT_ROOTS", row.roots.empty() ? media.path().string() : row.roots);
    Argv argv(row.arguments);
    startup::MenuDisc found = startup::FindMenuDisc(kProgram, argv.Span());
    EXPECT_EQ(found.disc.error, "") << row.name;
    EXPECT_EQ(found.disc.windowsFolder, row.opened) << row.name;
    EXPECT_EQ(found.choose, row.choose) << row.name;
    EXPECT_EQ(found.mounted, row.mounted) << row.name;
    std::string current = platform::GetCurrentDirectory();
    // A root such as "D:\" already ends in a backslash and other folders don't, so one is added to
    // match the form of opened.
    if (current.back() != '\\') current += '\\';
    // Rows that open no disc aren't compared, as there is no expected folder for them.
    if (!row.opened.empty()) {
      EXPECT_EQ(current, row.opened) << row.name;
    }
  }
}

TEST_F(MenuDiscTest, ARefusedCommandLineLooksForNoDisc) {
  // Puts a disc in D: that would be opened if the search ran, so the checks below show that the
  // bad option stopped it.
  Touch(d / "Install.Ini");
  ScopedEnv roots("CDMENU_MOUNT_ROOTS", media.path().string());
  Argv argv({"--bogus"});
  startup::MenuDisc found = startup::FindMenuDisc(kProgram, argv.Span());
  EXPECT_EQ(found.disc.error, "cdmenu: unknown option '--bogus'\nTry 'cdmenu --help' for more information.\n");
  EXPECT_FALSE(found.choose);
  // The box text drops the program name in front and the hint and line ends behind, and starts
  // with a capital: "unknown option" becomes "Unknown option".
  EXPECT_EQ(startup::RefusalBoxText(kProgram, found.disc.error), "Unknown option '--bogus'");
}

} // namespace
