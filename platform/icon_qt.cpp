// The application icon on Qt.
#include "platform/icon.h"

#include <QApplication>
#include <QBuffer>
#include <QIcon>
#include <QImageReader>
#include <stdexcept>

#include "platform/errors.h"
#include "platform/files.h"

namespace platform {

void LoadApplicationIcon(std::string_view windowsPath) {
  auto file = ReadWholeFile(windowsPath);
  // An empty file passes this test, as it yields an empty vector; it fails below for having no
  // image.
  if (!file) throw EFOpenError(std::string(windowsPath));
  QByteArray bytes(file->data(), static_cast<qsizetype>(file->size()));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "ICO");
  QIcon icon;
  // Gathers every image of the file into one icon. At least one read is tried even when the reader
  // reports no count, and an image that fails to decode is skipped.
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
