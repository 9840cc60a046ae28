// disccheck: tells a disc author what the menu, the installer and the launcher
// will make of a disc folder.
#include <QApplication>
#include <QCommandLineParser>
#include <QRegularExpression>
#include <cstdio>
#include <iostream>
#include <optional>

#include "disccheck/disccheck.h"
#include "platform/console.h"
#include "platform/fonts.h"
#include "platform/locale.h"

namespace {

// Exit status when the disc could not be checked at all (errors found are 2).
constexpr int kCannotCheck = 3;

// Qt's own notes (a missing runtime folder and the like) are no business of the
// disc's author; only its critical messages get through.
void QuietQt(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) std::cerr << message.toStdString() << "\n";
}

int Fail(const std::string& message) {
  std::cerr << "disccheck: " << message << "\n";
  return kCannotCheck;
}

// "1024x768" (or with "X" or "×"): a screen's width and height in pixels.
std::optional<disccheck::ScreenSize> ParseScreen(const QString& text) {
  static const QRegularExpression form(QStringLiteral("^([1-9][0-9]{0,5})[xX\u00d7]([1-9][0-9]{0,5})$"));
  auto match = form.match(text);
  if (!match.hasMatch()) return std::nullopt;
  return disccheck::ScreenSize{match.captured(1).toInt(), match.captured(2).toInt()};
}

// --file: the named file's name on a line of its own.
int PrintNamedFile(const std::string& disc, const std::string& key) {
  if (!disccheck::IsFileKey(key)) return Fail("--file takes Image, Cursor, Icon, Diz, Nfo or Rar");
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
  QApplication app(argc, argv);
  platform::UseUtf8CharacterLocale();
  QApplication::setApplicationName("disccheck");
  QApplication::setApplicationVersion(DISCCHECK_VERSION);

  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Checks a game disc laid out for cdmenu and dxcheck, a disc folder or an ISO 9660 image of one, and tells "
      "everything the menu, the installer and the launcher would silently forgive or fail on.\n\n"
      "Exit status: 0 when nothing is worse than a note, 1 with warnings, 2 with errors, 3 when the disc could "
      "not be checked or the command line cannot be used.");
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument("DISC", "the disc's folder, holding Install.Ini, or an ISO 9660 image of the disc "
                                       "(default: the current folder)",
                               "[DISC]");
  QCommandLineOption json("json", "Print the findings as JSON.");
  QCommandLineOption preview("preview", "Also save the menu as the player will see it.", "OUT.png");
  QCommandLineOption hover("hover", "With --preview: the button under the pointer (Install, Nfo, Diz or Quit).",
                           "BUTTON");
  QCommandLineOption previewAll("preview-all", "Also save the menu at rest and with each button under the pointer, "
                                               "as menu.png, install.png, nfo.png, diz.png and quit.png in FOLDER.",
                                "FOLDER");
  QCommandLineOption file("file", "Print the file Install.Ini's KEY names (Image, Cursor, Icon, Diz, Nfo or Rar) as "
                                  "the programs find it on the disc, relative to its root, and check nothing: exit "
                                  "status 0 when the file is there, 1 when it is not (the name printed is where the "
                                  "menu looks for it) or nothing is named (nothing printed).",
                          "KEY");
  QCommandLineOption screen("screen", "The smallest screen the disc is meant for (default: 1024x768); a larger "
                                      "window is a warning.",
                            "WxH");
  QCommandLineOption decodeLimit("decode-limit", "A picture that takes longer to decode on this machine is a "
                                                 "warning (default: 1000 ms).",
                                 "MS");
  QCommandLineOption timings("timings", "Also tell what was measured on this machine: decoding time and memory.");
  parser.addOptions({json, preview, hover, previewAll, screen, decodeLimit, timings, file});

  // A command line that cannot be used is told apart from a disc with errors;
  // one that can goes on to Qt's own handling of --help, --help-all and --version.
  if (!parser.parse(QApplication::arguments())) return Fail(parser.errorText().toStdString() + " See --help.");
  parser.process(app);
  platform::AddDesignFontFiles();  // the menu's own, as the menu loads them (after --help
                                   // and --version, which end the program at once)

  const QStringList discs = parser.positionalArguments();
  if (discs.size() > 1) return Fail("give one disc (see --help)");
  std::string disc = discs.isEmpty() ? "." : discs.front().toStdString();
  if (parser.isSet(file)) return PrintNamedFile(disc, parser.value(file).toStdString());
  disccheck::CheckOptions options;
  options.previewPath = parser.value(preview).toStdString();
  options.hover = parser.value(hover).toStdString();
  options.timings = parser.isSet(timings);
  options.previewFolder = parser.value(previewAll).toStdString();
  if (parser.isSet(hover) && options.previewPath.empty()) return Fail("--hover goes with --preview");
  if (parser.isSet(preview) && parser.isSet(previewAll)) return Fail("--preview and --preview-all go one at a time");
  if (parser.isSet(hover) && !disccheck::IsButtonName(options.hover))
    return Fail("--hover takes Install, Nfo, Diz or Quit");
  if (parser.isSet(screen)) {
    auto size = ParseScreen(parser.value(screen));
    if (!size) return Fail("--screen takes a width and a height in pixels, such as 1024x768");
    options.screen = *size;
  }
  if (parser.isSet(decodeLimit)) {
    bool ok = false;
    int limit = parser.value(decodeLimit).toInt(&ok);
    if (!ok || limit < 1) return Fail("--decode-limit takes a number of milliseconds, such as 1000");
    options.decodeLimitMs = limit;
  }

  const bool terminal = platform::StandardErrorIsTerminal();
  if (terminal)
    options.progress = [](const std::string& line) { std::cerr << "\r" << line << "\033[K" << std::flush; };
  disccheck::CheckResult result = disccheck::CheckDisc(disc, options);
  if (terminal) std::cerr << "\r\033[K" << std::flush;

  if (!result.error.empty() && result.findings.empty()) return Fail(result.error);
  if (parser.isSet(json))
    std::cout << disccheck::JsonReport(result.findings, disc);
  else
    std::cout << disccheck::TextReport(result.findings);
  std::cout.flush();
  if (!result.error.empty()) return Fail(result.error);
  return disccheck::ExitStatus(result.findings);
}
