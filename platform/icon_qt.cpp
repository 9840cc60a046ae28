// The application icon on Qt.
#include "platform/icon.h"

#include <QApplication>
#include <QBuffer>
#include <QIcon>
#include <QImageReader>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/errors.h"
#include "platform/paths.h"

namespace platform {

void LoadApplicationIcon(std::string_view windowsPath) {
  std::string host = HostPath(windowsPath);
  std::ifstream in(host, std::ios::binary);
  if (host.empty() || !in) throw EFOpenError(std::string(windowsPath));
  QByteArray bytes;
  bytes.append(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "ICO");
  QIcon icon;
  for (int i = 0; i < std::max(1, reader.imageCount()); ++i) {
    if (i > 0 && !reader.jumpToNextImage()) break;
    QImage image = reader.read();
    if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
  }
  if (icon.isNull()) throw std::runtime_error("Icon image is not valid");
  QApplication::setWindowIcon(icon);
}

void UseBuiltInIcon() { QApplication::setWindowIcon(QIcon(":/MAINICON.ico")); }

} // namespace platform
