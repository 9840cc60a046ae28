// Opening the display on Qt. Qt ends the program through qFatal when no platform
// plugin can open a display; the message handler comes first and ends it in our
// own terms.
#include "platform/display.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace platform {
namespace {

struct HeldMessage {
  QtMsgType type;
  QByteArray category, file, function;
  int line;
  QString text;
};

std::vector<HeldMessage> held;
std::string failureText;
int failureStatus = 1;

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    std::fputs(failureText.c_str(), stderr);
    std::fflush(stderr);
    std::_Exit(failureStatus);
  }
  held.push_back({type, context.category, context.file, context.function, context.line, text});
}

} // namespace

std::unique_ptr<QApplication> OpenDisplay(int& argc, char** argv, const std::string& failure, int status) {
  failureText = failure;
  failureStatus = status;
  QtMessageHandler previous = qInstallMessageHandler(HoldMessage);
  auto app = std::make_unique<QApplication>(argc, argv);
  qInstallMessageHandler(previous);
  for (const HeldMessage& message : held) {
    QMessageLogContext context(message.file.constData(), message.line, message.function.constData(),
                               message.category.constData());
    if (previous) {
      previous(message.type, context, message.text);
    } else {
      std::fputs(qPrintable(qFormatLogMessage(message.type, context, message.text) + '\n'), stderr);
    }
  }
  held.clear();
  return app;
}

bool DisplayIsSeen() {
  const QString name = QGuiApplication::platformName();
  return name != QLatin1String("offscreen") && name != QLatin1String("minimal");
}

} // namespace platform
