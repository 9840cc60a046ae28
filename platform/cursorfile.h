#pragma once
// Parser of Windows cursor files: static .cur (and .ico) and animated .ani
// (RIFF "ACON"). Takes the file's bytes; gives nothing for a broken file.
#include <QImage>
#include <QPoint>
#include <optional>
#include <span>
#include <vector>

namespace platform {

struct CursorFrame {
  QImage image;
  QPoint hotspot;
};

struct CursorStep {
  int frame;    // index into frames
  int jiffies;  // display time in 1/60 s
};

struct CursorData {
  std::vector<CursorFrame> frames;
  std::vector<CursorStep> steps;  // one step for a static cursor
};

std::optional<CursorData> ParseCursorFile(std::span<const char> bytes);

} // namespace platform
