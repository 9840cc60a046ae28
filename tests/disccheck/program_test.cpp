// The disccheck program as a disc author and a CI script run it.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "discfixture.h"

using namespace testing_support;

namespace {

// Starts the built disccheck program as a separate process and judges it by what a caller sees:
// exit status, standard output and standard error. Disccheck() runs it to its end and returns the
// three in an Outcome, with status -1 for a run that did not exit normally. The tests make their
// discs with DiscFixture, spoil them by editing Install.Ini or removing a file, and compare text
// or parsed JSON. Only the terminal test goes another way, through script(1), since a QProcess
// gives its child pipes.
struct Outcome {
  int status = -1;
  std::string out, err;
};

// Blocks until the program ends, for two minutes at most. Without a folder the program inherits
// the test's own current folder, so a row that leaves out the disc argument has to give one.
Outcome Disccheck(const QStringList& arguments, const fs::path& folder = {}) {
  QProcess process;
  if (!folder.empty()) process.setWorkingDirectory(QString::fromStdString(folder.string()));
  process.start(QString::fromStdString((BinDir() / "disccheck").string()), arguments);
  process.waitForFinished(120000);
  // A crash must not pass for a real status, as exitCode() means nothing then; -1 matches no
  // status a test expects.
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString()};
}

TEST(Program, ExitStatusAndReport) {
  DiscFixture clean, warned, broken;
  ASSERT_TRUE(warned.EditIni("[Install]\n", "[Install]\nFontColour=clRed\n"));
  broken.Remove("GAME.RAR");
  // The strings out and err are parts to be found, not the whole output. An empty one is found in
  // any text, so such a row says nothing about that stream.
  struct Row { const char* name; QStringList arguments; fs::path cwd; int status; const char* out; const char* err; };
  const Row rows[] = {
      {"the sample disc", {QString::fromStdString(clean.Folder().string())}, {}, 0, "0 errors, 0 warnings, ", ""},
      {"the current folder", {}, warned.Folder(), 1,
       "warning: Install.Ini:3: [Install] FontColour: unknown key (did you mean FontColor?)\n", ""},
      {"an error", {QString::fromStdString(broken.Folder().string())}, {}, 2, "error: Install.Ini:87: [Config] Rar:", ""},
      {"help", {"--help"}, {}, 0, "Exit status: 0 when nothing is worse than a note", ""},
      {"help's usage line", {"-h"}, {}, 0, "Usage: disccheck [OPTION]... [DISC]\n", ""},
      {"version", {"--version"}, {}, 0, "disccheck ", ""},
      {"two folders", {"a", "b"}, {}, 3, "", "disccheck: one disc at most ('a' and 'b' given)\n"},
      {"no such folder", {"/nonexistent/disc"}, {}, 3, "",
       "disccheck: /nonexistent/disc is neither a folder nor an ISO 9660 image"},
      {"a file that is no image", {QString::fromStdString((clean.Folder() / "GAME.RAR").string())}, {}, 3, "",
       "GAME.RAR is neither a folder nor an ISO 9660 image"},
      {"hover without preview", {"--hover", "Quit"}, {}, 3, "", "disccheck: --hover goes with --preview"},
      {"hover of no button", {"--preview", "x.png", "--hover", "Help"}, {}, 3, "", "--hover takes Install, Nfo, Diz or Quit"},
      {"one preview or all", {"--preview", "x.png", "--preview-all", "x"}, {}, 3, "", "--preview and --preview-all go one at a time"},
      {"the disc's icon file", {"--file", "Icon", QString::fromStdString(clean.Folder().string())}, {}, 0, "disc.ico\n", ""},
      {"a file not on the disc", {"--file", "rar"}, broken.Folder(), 1, "GAME.RAR\n", ""},
      {"a key that names no file", {"--file", "Left"}, {}, 3, "", "--file takes Image, Cursor, Icon, Diz, Nfo or Rar"},
      // A command line that cannot be used is never taken for a disc with warnings.
      // Told as cdmenu and dxcheck tell it.
      {"unknown option", {"--bogus"}, {}, 3, "",
       "disccheck: unknown option '--bogus'\nTry 'disccheck --help' for more information.\n"},
      {"unknown short option", {"-x"}, {}, 3, "", "disccheck: unknown option '-x'\n"},
      {"option without its value", {"--preview"}, {}, 3, "", "disccheck: option '--preview' needs a value (OUT.png)\n"},
      {"value for an option that takes none", {"--json=yes"}, {}, 3, "", "disccheck: option '--json' takes no value\n"},
      {"a value after an equals sign", {"--screen=400x300", QString::fromStdString(clean.Folder().string())}, {}, 1,
       "larger than a 400 x 300 screen", ""},
      {"screen without a size", {"--screen", "1024"}, {}, 3, "", "--screen takes a width and a height in pixels"},
      {"decode limit of nothing", {"--decode-limit", "0"}, {}, 3, "", "--decode-limit takes a number of milliseconds"},
      {"a screen the window is larger than", {"--screen", "400x300", QString::fromStdString(clean.Folder().string())},
       {}, 1, "larger than a 400 x 300 screen", ""},
  };
  // Statuses 0 to 2 tell of the disc, with 2 for an error, and 3 means the command line or the
  // disc could not be used. With --file, 1 means the named file is not on the disc, though its
  // name is still printed.
  for (const auto& row : rows) {
    Outcome run = Disccheck(row.arguments, row.cwd);
    EXPECT_EQ(run.status, row.status) << row.name << "\n" << run.out << run.err;
    EXPECT_NE(run.out.find(row.out), std::string::npos) << row.name << "\n" << run.out;
    EXPECT_NE(run.err.find(row.err), std::string::npos) << row.name << "\n" << run.err;
  }
}

TEST(Program, JsonForScripts) {
  DiscFixture disc;
  ASSERT_TRUE(disc.EditIni("[Install]\n", "[Install]\nFontColour=clRed\n"));
  Outcome run = Disccheck({"--json", QString::fromStdString(disc.Folder().string())});
  EXPECT_EQ(run.status, 1);
  QJsonParseError error;
  QJsonObject root = QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error).object();
  // Stops here on bad JSON, because the object would be empty and a count of 0 errors would seem
  // right.
  ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out;
  EXPECT_EQ(root["warnings"].toInt(), 1);
  EXPECT_EQ(root["errors"].toInt(), 0);
  bool found = false;
  for (const auto& item : root["findings"].toArray()) {
    QJsonObject f = item.toObject();
    // All three values must belong to one finding; a rule from one and a line from another do not
    // count.
    found = found || (f["rule"] == "unknown-key" && f["line"] == 3 && f["key"] == "FontColour");
  }
  EXPECT_TRUE(found) << run.out;
}

// Two runs on one disc give the same bytes, text and JSON; what was measured on
// this machine is told only when asked for.
TEST(Program, OutputThatDiffs) {
  DiscFixture disc;
  ASSERT_TRUE(disc.EditIni("[Install]\n", "[Install]\nFontColour=clRed\n"));
  const QString folder = QString::fromStdString(disc.Folder().string());
  for (const QStringList& arguments : {QStringList{folder}, QStringList{"--json", folder}}) {
    // The runs follow one another on an unchanged disc, so a time, a random order or a temporary
    // name in the output would show up as a difference.
    Outcome first = Disccheck(arguments), second = Disccheck(arguments);
    EXPECT_EQ(first.out, second.out) << arguments.join(' ').toStdString();
    // Times and memory sizes vary between machines and runs. Looking for their units catches them
    // even when two runs happen to agree.
    EXPECT_EQ(first.out.find(" ms"), std::string::npos) << first.out;
    EXPECT_EQ(first.out.find("MiB"), std::string::npos) << first.out;
  }
  Outcome timed = Disccheck({"--timings", folder});
  EXPECT_NE(timed.out.find("decoded as the menu decodes it in "), std::string::npos) << timed.out;
  EXPECT_NE(timed.out.find(" ms on this machine"), std::string::npos) << timed.out;
}

// The JSON lists every finding, also of a flood the text sums up, each with its
// line.
TEST(Program, JsonListsEveryFinding) {
  DiscFixture disc;
  std::string keys;
  // Each key gets a name of its own, Unknown0 to Unknown774, so that none is a repeat of another
  // and each gives one unknown-key finding.
  for (int i = 0; i < 775; ++i) keys += "Unknown" + std::to_string(i) + "=1\n";
  ASSERT_TRUE(disc.EditIni("[Icon]\n", "[Icon]\n" + keys));
  const QString folder = QString::fromStdString(disc.Folder().string());
  QJsonObject root = QJsonDocument::fromJson(QByteArray::fromStdString(Disccheck({"--json", folder}).out)).object();
  int unknown = 0;
  for (const auto& item : root["findings"].toArray()) {
    QJsonObject f = item.toObject();
    // The rule "more" would be a line that sums up others; in JSON it would stand for findings a
    // script never gets to see.
    EXPECT_NE(f["rule"].toString(), "more");
    if (f["rule"] == "unknown-key") {
      ++unknown;
      EXPECT_GT(f["line"].toInt(), 0) << f["text"].toString().toStdString();
    }
  }
  EXPECT_EQ(unknown, 775);
  // The counts cover what the text leaves out as well: it shows 25 of the 775 keys and sums up
  // 750, yet its last line says 775 warnings.
  EXPECT_EQ(root["warnings"].toInt(), 775);
  Outcome text = Disccheck({folder});
  EXPECT_NE(text.out.find("[Icon]: 750 more like the ones above (unknown-key), not shown"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("0 errors, 775 warnings, "), std::string::npos) << text.out;
  EXPECT_EQ(text.status, 1);
}

// The archive test shows how far it has come on a terminal, and nothing of it
// when standard error is a file or a pipe.
TEST(Program, ProgressLineOnlyOnATerminal) {
  DiscFixture disc;
  std::string folder = disc.Folder().string();
  Outcome piped = Disccheck({QString::fromStdString(folder)});
  // QProcess reads standard error through a pipe, so this run is the case without a terminal.
  EXPECT_EQ(piped.err.find("testing"), std::string::npos) << piped.err;
  // script(1) gives the program a terminal and copies what it writes there.
  QProcess script;
  // -c names the command, -e passes on its exit status and -q drops script's own start and end
  // messages. The copy script keeps in a file goes to /dev/null. A shell splits the command, hence
  // the quotes around the folder.
  script.start("script", {"-qec", QString::fromStdString((BinDir() / "disccheck").string() + " '" + folder + "'"),
                          "/dev/null"});
  ASSERT_TRUE(script.waitForFinished(120000));
  // On the terminal both output streams of the program arrive together, so the progress line is
  // looked for in script's standard output.
  std::string terminal = script.readAllStandardOutput().toStdString();
  // The carriage return takes the cursor back to the start of the line, so each state of the
  // progress overwrites the one before.
  EXPECT_NE(terminal.find("\rtesting GAME.RAR: 100%"), std::string::npos) << terminal;
  // This is the program's own status, owing to -e; without that option script would report its own
  // success.
  EXPECT_EQ(script.exitCode(), 0) << terminal;
}

} // namespace
