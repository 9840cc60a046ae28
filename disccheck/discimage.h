#pragma once
// An ISO 9660 image of a disc, checked without mounting it: its files are
// unpacked with libarchive into a temporary folder that lives as long as this
// object, under the names a player's system shows (Rock Ridge, else Joliet, else
// the plain ISO 9660 names in upper case, as Windows shows them).
#include <QTemporaryDir>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace disccheck {

// What the volume descriptors of an image tell, read from its bytes (the image's
// first 64 KiB or more).
struct IsoVolume {
  bool isIso = false;   // a primary volume descriptor ("CD001") where ISO 9660 puts it
  bool joliet = false;  // a supplementary descriptor with Joliet's escape sequence
  std::string label;    // the volume label, blanks at its end removed
};
IsoVolume ReadIsoVolume(std::span<const char> bytes);

class DiscImage {
public:
  // `progress` hears "reading NAME: 42%" while the files are unpacked; may be empty.
  DiscImage(const std::filesystem::path& image, const std::function<void(const std::string&)>& progress);
  DiscImage(const DiscImage&) = delete;
  DiscImage& operator=(const DiscImage&) = delete;

  // False when the image could not be read or unpacked (the message says why).
  bool Ready() const { return ready_; }
  const std::string& Error() const { return error_; }
  // The folder holding the image's files.
  std::filesystem::path Folder() const { return folder_.path().toStdString(); }

  const IsoVolume& Volume() const { return volume_; }
  bool RockRidge() const { return rockRidge_; }
  // Neither Rock Ridge nor Joliet: names are plain ISO 9660 ones, in upper case.
  bool PlainNames() const { return !rockRidge_ && !volume_.joliet; }
  // Entries of the image that are not unpacked (links, devices), as named there.
  const std::vector<std::string>& Skipped() const { return skipped_; }
  // Entries whose names would lead out of the folder they are unpacked into (an
  // absolute name, or one with a ".." part), as named there: not unpacked.
  const std::vector<std::string>& Outside() const { return outside_; }

private:
  bool Unpack(const std::filesystem::path& image, const std::function<void(const std::string&)>& progress);

  QTemporaryDir folder_;
  IsoVolume volume_;
  bool rockRidge_ = false;
  std::vector<std::string> skipped_, outside_;
  bool ready_ = false;
  std::string error_;
};

} // namespace disccheck
