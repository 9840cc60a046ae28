// Qt's catalogues on the system that Qt itself was built for.
#include "platform/translations.h"

#include "platform/bundle.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace platform {
namespace {

// Some languages (Swedish among them) have only the older whole catalogue, which
// holds the standard button texts under the dialog button box; Qt 6 asks for them
// under its platform theme. Asked after every other catalogue.
class ButtonTextFallback : public QTranslator {
public:
  ButtonTextFallback(const QTranslator* catalogue, QObject* parent) : QTranslator(parent), catalogue_(catalogue) {}
  QString translate(const char* context, const char* sourceText, const char* disambiguation,
                    int n) const override {
    if (qstrcmp(context, "QPlatformTheme") != 0) return {};
    return catalogue_->translate("QDialogButtonBox", sourceText, disambiguation, n);
  }
  bool isEmpty() const override { return false; }

private:
  const QTranslator* catalogue_;
};

} // namespace

void LoadQtTranslations() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  auto* catalogue = new QTranslator(app);
  // A disc's programs carry Qt's catalogues in their private folder, in lower-case
  // names (a plain ISO 9660 disc has no others).
  std::string bundle = BundleFolder();
  QString folder = bundle.empty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath)
                                  : QString::fromStdString(bundle + "/translations");
  if (!catalogue->load(QLocale(), "qt", "_", folder)) {
    delete catalogue;
    return;
  }
  // The application asks the translator installed last first.
  QCoreApplication::installTranslator(new ButtonTextFallback(catalogue, app));
  QCoreApplication::installTranslator(catalogue);
}

} // namespace platform
