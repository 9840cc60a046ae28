// disccheck: tells a disc author what the menu, the installer and the launcher
// will make of a disc folder.
#include <QApplication>
#include <QCommandLineParser>
#include <cstdio>
#include <iostream>

#include "disccheck/disccheck.h"
#include "platform/console.h"
#include "platform/locale.h"

namespace {

// Exit status when the disc could not be checked at all (errors found are 2).
constexpr int kCannotCheck = 3;

// Qt's own notes (a missing runtime folder and the like) are no business of the
// disc's author; only its critical messages get through.
void QuietQt(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) std::cerr << message.toStdString() << "\n";
}

} // namespace

int main(int argc, char** argv) {
  // A command-line tool: the menu is built and drawn without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(QuietQt);
  QApplication app(argc, argv);
  platform::UseUtf8CharacterLocale();
  QApplication::setApplicationName("disccheck");
  QApplication::setApplicationVersion(DISCCHECK_VERSION);

  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Checks a game disc laid out for cdmenu and dxcheck, and tells everything the menu, the installer and the "
      "launcher would silently forgive or fail on.\n\n"
      "Exit status: 0 when nothing is worse than a note, 1 with warnings, 2 with errors, 3 when the disc could "
      "not be checked.");
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument("DISC-FOLDER", "the disc's folder, holding Install.Ini (default: the current folder)",
                               "[DISC-FOLDER]");
  QCommandLineOption json("json", "Print the findings as JSON.");
  QCommandLineOption preview("preview", "Also save the menu as the player will see it.", "OUT.png");
  QCommandLineOption hover("hover", "With --preview: the button under the pointer (Install, Nfo, Diz or Quit).",
                           "BUTTON");
  parser.addOptions({json, preview, hover});
  parser.process(app);

  auto fail = [](const std::string& message) {
    std::cerr << "disccheck: " << message << "\n";
    return kCannotCheck;
  };
  const QStringList folders = parser.positionalArguments();
  if (folders.size() > 1) return fail("give one disc folder (see --help)");
  disccheck::CheckOptions options;
  options.previewPath = parser.value(preview).toStdString();
  options.hover = parser.value(hover).toStdString();
  if (parser.isSet(hover) && options.previewPath.empty()) return fail("--hover goes with --preview");
  if (parser.isSet(hover) && !disccheck::IsButtonName(options.hover))
    return fail("--hover takes Install, Nfo, Diz or Quit");

  const bool terminal = platform::StandardErrorIsTerminal();
  if (terminal)
    options.progress = [](const std::string& line) { std::cerr << "\r" << line << "\033[K" << std::flush; };
  std::string folder = folders.isEmpty() ? "." : folders.front().toStdString();
  disccheck::CheckResult result = disccheck::CheckDisc(folder, options);
  if (terminal) std::cerr << "\r\033[K" << std::flush;

  if (!result.error.empty() && result.findings.empty()) return fail(result.error);
  if (parser.isSet(json))
    std::cout << disccheck::JsonReport(result.findings, folder);
  else
    std::cout << disccheck::TextReport(result.findings);
  std::cout.flush();
  if (!result.error.empty()) return fail(result.error);
  return disccheck::ExitStatus(result.findings);
}
