#pragma once
// What the disc author asks of a check, shared by the checks that need it.
#include <functional>
#include <string>

namespace disccheck {

// Told how far the archive test has come, as a short line ("testing GAME.RAR: 42%").
using ProgressLine = std::function<void(const std::string& line)>;

struct ScreenSize {
  int width = 1024;
  int height = 768;
};

struct CheckOptions {
  ProgressLine progress;     // told how far the archive test has come; may be empty
  std::string previewPath;   // also save the menu as the player sees it (PNG); empty: no preview
  std::string hover;         // with the preview: the button under the pointer ("Install", ...)
  std::string previewFolder; // every preview (PreviewShots) into this folder; empty: none
  ScreenSize screen;         // the smallest screen the disc is meant for
  int decodeLimitMs = 1000;  // a picture that takes longer to decode here is a warning
  bool timings = false;      // also say what was measured on this machine (times, memory)
};

} // namespace disccheck
