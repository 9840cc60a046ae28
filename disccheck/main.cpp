// disccheck: tells a disc author what the menu, the installer and the launcher
// will make of a disc folder.
#include <QApplication>
#include <iostream>

#include "disccheck/commandline.h"
#include "disccheck/disccheck.h"
#include "platform/console.h"
#include "platform/fonts.h"
#include "platform/locale.h"

namespace {

// Qt's own notes (a missing runtime folder and the like) are no business of the
// disc's author; only its critical messages get through.
void QuietQt(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) std::cerr << message.toStdString() << "\n";
}

int Fail(const std::string& message) {
  std::cerr << "disccheck: " << message << "\n";
  return disccheck::kCannotCheck;
}

// --file: the file the key names on a line of its own, and whether it is there.
int PrintNamedFile(const std::string& disc, const std::string& key) {
  disccheck::NamedFile named = disccheck::FindNamedFile(disc, key);
  if (!named.error.empty()) return Fail(named.error);
  if (!named.name.empty()) std::cout << named.name << "\n" << std::flush;
  return named.onDisc ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
  // A command-line tool: the menu is built and drawn without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(QuietQt);
  QApplication app(argc, argv);  // takes Qt's own options out of the arguments
  platform::UseUtf8CharacterLocale();

  const disccheck::CommandLine line = disccheck::ReadCommandLine(startup::Arguments(argc, argv));
  if (!line.text.empty()) return startup::Finish(stdout, line.text, 0);
  if (!line.error.empty()) return startup::Finish(stderr, line.error, disccheck::kCannotCheck);
  if (!line.request.file.empty()) return PrintNamedFile(line.request.disc, line.request.file);
  platform::AddDesignFontFiles();  // the menu's own, as the menu loads them

  disccheck::CheckOptions options = line.request.options;
  const bool terminal = platform::StandardErrorIsTerminal();
  if (terminal)
    options.progress = [](const std::string& text) { std::cerr << "\r" << text << "\033[K" << std::flush; };
  const std::string& disc = line.request.disc;
  disccheck::CheckResult result = disccheck::CheckDisc(disc, options);
  if (terminal) std::cerr << "\r\033[K" << std::flush;

  if (!result.error.empty() && result.findings.empty()) return Fail(result.error);
  if (line.request.json)
    std::cout << disccheck::JsonReport(result.findings, disc);
  else
    std::cout << disccheck::TextReport(result.findings);
  std::cout.flush();
  if (!result.error.empty()) return Fail(result.error);
  return disccheck::ExitStatus(result.findings);
}
