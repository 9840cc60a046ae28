#include "cdmenu/menu/textwindow.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QScreen>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <QVariant>
#include <QWidget>
#include <vector>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "platform/window.h"

namespace cdmenu {

namespace {

constexpr char kFileProperty[] = "textFile";
constexpr int kColumns = 80, kLines = 25;

// Closed by Escape, as a dialog is: the read-only text passes the key on.
class TextWindow : public QWidget {
public:
  explicit TextWindow(QWidget* owner) : QWidget(owner, Qt::Window) {}

protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
      close();
    else
      QWidget::keyPressEvent(event);
  }
};

// The bare file name: the text after the last "\" or ":".
QString BareName(const std::string& windowsPath) {
  auto cut = windowsPath.find_last_of("\\:/");
  return QString::fromStdString(cut == std::string::npos ? windowsPath : windowsPath.substr(cut + 1));
}

} // namespace

QWidget* ShowTextWindow(QWidget* owner, const std::string& windowsPath) {
  const QString path = QString::fromStdString(windowsPath);
  for (QWidget* open : owner->findChildren<QWidget*>(QStringLiteral("TextWindow"), Qt::FindDirectChildrenOnly)) {
    if (open->property(kFileProperty).toString() != path) continue;
    open->raise();
    open->activateWindow();
    return open;
  }
  std::optional<std::vector<char>> bytes = platform::ReadWholeFile(windowsPath);
  if (!bytes) throw platform::EFOpenError(windowsPath);

  auto* window = new TextWindow(owner);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setObjectName(QStringLiteral("TextWindow"));
  window->setProperty(kFileProperty, path);
  window->setWindowTitle(BareName(windowsPath));
  auto* text = new QPlainTextEdit(window);
  text->setObjectName(QStringLiteral("Text"));
  text->setAccessibleName(BareName(windowsPath));
  text->setReadOnly(true);
  text->setLineWrapMode(QPlainTextEdit::NoWrap);
  text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  text->setPlainText(QString::fromStdString(platform::DecodeProfileText(*bytes)));
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(text);

  // Room for a text of 80 columns and 25 lines, as a text screen holds, within the screen.
  const QFontMetrics metrics(text->font());
  QSize size(metrics.horizontalAdvance(QLatin1Char('x')) * kColumns, metrics.lineSpacing() * kLines);
  size += QSize(text->frameWidth() * 2 + 24, text->frameWidth() * 2 + 24);
  if (const QScreen* screen = owner->screen()) size = size.boundedTo(screen->availableSize());
  window->resize(size);
  platform::CenterOnScreen(window);
  window->show();
  window->activateWindow();  // the player asked for it: it takes the keys, as Notepad would
  return window;
}

} // namespace cdmenu
