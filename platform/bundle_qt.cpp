// The private folder beside the programs, and Qt's plugins from it.
#include "platform/bundle.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "platform/paths.h"

namespace platform {
namespace {

QString& BundledPlugins() {
  static QString folder;
  return folder;
}

// Run at the end of the application object's construction. Qt adds the program's
// folder to the plugin folders then; started through the program loader that is the
// loader's folder on the computer, so it goes again before any later plugin loads.
void KeepBundledPluginsOnly() { QCoreApplication::setLibraryPaths({BundledPlugins()}); }

} // namespace

std::string BundleFolder() {
  std::string program = ProgramHostFolder();
  if (program.empty()) return {};
  std::string folder = program == "/" ? "/linux" : program + "/linux";
  return QFileInfo(QString::fromStdString(folder)).isDir() ? folder : std::string();
}

void UseBundledQt() {
  std::string folder = BundleFolder();
  if (folder.empty()) return;
  BundledPlugins() = QString::fromStdString(folder + "/plugins");
  QCoreApplication::setLibraryPaths({BundledPlugins()});
  qAddPreRoutine(KeepBundledPluginsOnly);
  qunsetenv("QT_PLUGIN_PATH");
  qunsetenv("QT_QPA_PLATFORM_PLUGIN_PATH");
  QByteArray platforms = qgetenv("QT_QPA_PLATFORM");
  if (platforms.isEmpty()) return;
  for (const QByteArray& entry : platforms.split(';'))
    if (entry.split(':').first().trimmed() == "xcb") return;
  qputenv("QT_QPA_PLATFORM", platforms + ";xcb");
}

} // namespace platform
