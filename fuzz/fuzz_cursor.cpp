// Cursor and icon bytes through the parsers the menu uses for its cursor and icon.
#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/cursorfile.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication app(*argc, *argv);  // image plugins are found through it
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const char> bytes(reinterpret_cast<const char*>(data), size);
  if (auto cursor = platform::ParseCursorFile(bytes)) {
    for (const auto& step : cursor->steps)
      if (step.frame < 0 || static_cast<std::size_t>(step.frame) >= cursor->frames.size()) __builtin_trap();
  }
  // The application icon reads every image of an .ico file.
  QByteArray copy(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QBuffer buffer(&copy);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "ICO");
  for (int i = 0; i < std::min(reader.imageCount(), 64); ++i) {
    if (i > 0 && !reader.jumpToNextImage()) break;
    reader.read();
  }
  return 0;
}
