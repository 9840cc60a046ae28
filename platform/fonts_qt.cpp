// Font files loaded into the application's own font database.
#include "platform/fonts.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <vector>

#include "platform/bundle.h"

namespace platform {
namespace {

// Files of the design's typefaces that a system keeps outside its font configuration.
#ifdef _WIN32
const std::vector<QString> kHostFontFiles;  // Windows has them among its own fonts
#else
const std::vector<QString> kHostFontFiles = {"/usr/share/wine/fonts/ms_sans_serif.ttf"};
#endif

} // namespace

void AddDesignFontFiles() {
  bool loaded = false;
  std::string bundle = BundleFolder();
  if (!bundle.empty()) {
    QDir fonts(QString::fromStdString(bundle + "/fonts"));
    for (const QFileInfo& file : fonts.entryInfoList({"*.ttf", "*.otf"}, QDir::Files, QDir::Name))
      loaded |= QFontDatabase::addApplicationFont(file.filePath()) >= 0;
  }
  if (loaded) return;
  for (const QString& file : kHostFontFiles)
    if (QFileInfo(file).isFile()) QFontDatabase::addApplicationFont(file);
}

} // namespace platform
