#pragma once
// The files Install.Ini names, found and read as the menu finds and reads them.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "disccheck/checkoptions.h"
#include "disccheck/finding.h"
#include "disccheck/inicheck.h"

class TJPEGImage;

namespace disccheck {

// What the checks of one disc share.
struct Disc {
  std::filesystem::path folder;  // the host folder of the disc (drive D:)
  std::string iniName;           // Install.Ini as the disc spells it
  const IniIndex* ini = nullptr; // null when the disc has no Install.Ini
  bool plainNames = false;       // an ISO 9660 image with neither Joliet nor Rock Ridge names
};

// A file named relative to the program folder, as the menu finds it.
struct DiscFile {
  std::string written;      // the value as Install.Ini gives it
  std::string windowsPath;  // the program folder and the value, joined as the menu joins them
  std::string hostPath;     // where the platform finds it; empty when the path maps nowhere
  std::string onDisc;       // the name as the disc holds it, relative to its root
  bool exists = false;
  bool isFile = false;
};
DiscFile LocateOnDisc(const Disc& disc, const std::string& written);

// The name to show for a file: as the disc holds it when it exists, else as written.
std::string ShownName(const DiscFile& file);

// Image, Cursor, Icon, Diz, Nfo and Rar: missing, a folder, or in another letter
// case than written; the picture decoded with the options of `design` (the
// window's picture control) exactly as the menu decodes it, slower than the
// options' limit, with its time and memory when they ask for timings; a cursor or
// an icon the menu cannot read.
std::vector<Finding> CheckFiles(const Disc& disc, const TJPEGImage& design, const CheckOptions& options);

// How to mend a picture the menu cannot decode, when its bytes tell ("this is a
// PNG; save it as JPEG"); empty otherwise.
std::string PictureHint(std::span<const std::uint8_t> bytes);

} // namespace disccheck
