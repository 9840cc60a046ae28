#include "cdmenu/archive/membername.h"

#include <QChar>
#include <QString>
#include <QStringDecoder>
#include <array>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/casefold.h"
#include "platform/text_encoding.h"

namespace unrar {
namespace {

namespace fs = std::filesystem;

// The characters a single-byte code page gives the bytes 0x80 to 0xFF, read
// through Qt's converters; 0 where the page assigns nothing.
struct HighHalf {
  std::array<char32_t, 128> chars{};
  bool known = false;
};

HighHalf ReadHighHalf(const char* codePage) {
  HighHalf half;
  QStringDecoder decoder(codePage);
  if (!decoder.isValid()) return half;
  half.known = true;
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    QStringDecoder one(codePage);
    QString text = one(QByteArray(1, static_cast<char>(byte)));
    if (text.size() == 1 && text[0] != QChar::ReplacementCharacter && !one.hasError())
      half.chars[byte - 0x80] = text[0].unicode();
  }
  return half;
}

const HighHalf& Oem() {
  static const HighHalf half = ReadHighHalf("IBM850");
  return half;
}

const HighHalf& Ansi() {
  static const HighHalf half = ReadHighHalf("windows-1252");
  return half;
}

bool IsLetter(char32_t c) { return c != 0 && QChar::isLetter(c); }

std::string Decode(std::string_view bytes, const HighHalf& page) {
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  for (char ch : bytes) {
    auto c = static_cast<unsigned char>(ch);
    text += c < 0x80 ? QChar(c) : QChar(static_cast<char16_t>(page.chars[c - 0x80]));
  }
  return text.toStdString();
}

// A name from DOS or Windows in its code page: OEM 850 as the archiver writes by
// default, Windows-1252 when that reads as more letters (and assigns every byte).
std::string DecodeWindowsCodePage(std::string_view bytes) {
  const HighHalf& oem = Oem();
  const HighHalf& ansi = Ansi();
  if (!oem.known || !ansi.known) return platform::Cp1252ToUtf8(bytes);
  int oemLetters = 0, ansiLetters = 0;
  bool ansiAssigned = true;
  for (char ch : bytes) {
    auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) continue;
    oemLetters += IsLetter(oem.chars[c - 0x80]);
    ansiLetters += IsLetter(ansi.chars[c - 0x80]);
    ansiAssigned = ansiAssigned && ansi.chars[c - 0x80] != 0;
  }
  return Decode(bytes, ansiAssigned && ansiLetters > oemLetters ? ansi : oem);
}

// Folded form of a name for comparisons that ignore letter case; empty for a name
// that is not UTF-8, which only matches by its exact bytes.
std::string Folded(std::string_view name) {
  return platform::IsValidUtf8(name) ? platform::FoldCase(name) : std::string();
}

}  // namespace

std::string DecodeMemberName(std::string_view stored, bool fromWindows, bool unicode) {
  stored = stored.substr(0, stored.find('\0'));
  if (platform::IsValidUtf8(stored)) return std::string(stored);
  if (unicode) return QString::fromUtf8(stored.data(), static_cast<qsizetype>(stored.size())).toStdString();
  return fromWindows ? DecodeWindowsCodePage(stored) : platform::Cp1252ToUtf8(stored);
}

std::string NameAsWritten(std::string_view stored) {
  std::size_t climb = stored.rfind("/../");
  std::size_t from = climb == std::string_view::npos ? 0 : climb + 4;
  for (;;) {
    std::size_t start = from;
    if (stored.substr(start, 2) == "//") {
      int slashes = 0;
      for (std::size_t t = start + 2; t < stored.size(); ++t)
        if (stored[t] == '/' && ++slashes == 2) {
          start = t + 1;
          break;
        }
    }
    for (std::size_t t = start; t < stored.size() && (stored[t] == '/' || stored[t] == '.'); ++t)
      if (stored[t] == '/') start = t + 1;
    if (start == from) break;
    from = start;
  }
  std::string_view name = stored.substr(from);
  return name == ".." ? std::string() : std::string(name);
}

std::string MemberPlacer::Place(const std::string& hostFolder, std::string_view name, bool isFolder) {
  // The components below the folder; a ".." left at the end cuts what stands
  // before it, as "/../" does inside a name.
  std::vector<std::string_view> parts;
  const std::string written = NameAsWritten(name);
  std::string_view rest = written;
  while (!rest.empty()) {
    std::size_t cut = rest.find('/');
    std::string_view part = rest.substr(0, cut);
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    if (part == "..")
      parts.clear();
    else if (!part.empty() && part != ".")
      parts.push_back(part);
  }

  std::string path = hostFolder;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  // Members come folder by folder: when this one lies in the same folder as the
  // last, that folder's place is known. (Only a member standing for one of its
  // components could have changed it, and such a member has another folder.)
  std::string folderKey = path;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) folderKey.append(1, '\0').append(parts[i]);
  std::size_t first = 0;
  if (!parts.empty() && folderKey == lastFolderKey_) {
    path = lastFolder_;
    first = parts.size() - 1;
  }
  bool existing = true;  // below a missing component everything is new
  for (std::size_t i = first; i < parts.size(); ++i) {
    if (i + 1 == parts.size()) {
      lastFolderKey_ = folderKey;
      lastFolder_ = path;
    }
    std::string candidate = (path == "/" ? path : path + "/").append(parts[i]);
    if (existing) {
      std::error_code error;
      auto status = fs::symlink_status(candidate, error);
      if (status.type() == fs::file_type::not_found) {
        Listing& listing = ListingOf(path);
        std::string folded = Folded(parts[i]);
        auto hit = folded.empty() ? listing.names.end() : listing.names.find(folded);
        if (hit != listing.names.end()) {
          candidate = (path == "/" ? path : path + "/") + hit->second;
          status = fs::symlink_status(candidate, error);
        } else {
          existing = false;
          // Folders the run makes are found again by later members in any letter case.
          if (!folded.empty() && (i + 1 < parts.size() || isFolder))
            listing.names.emplace(std::move(folded), std::string(parts[i]));
        }
      }
      if (fs::is_symlink(status)) fs::remove(candidate, error);
    }
    path = std::move(candidate);
  }
  return path;
}

MemberPlacer::Listing& MemberPlacer::ListingOf(const std::string& folder) {
  for (auto it = listings_.begin(); it != listings_.end(); ++it)
    if (it->folder == folder) {
      listings_.splice(listings_.begin(), listings_, it);
      return listings_.front();
    }
  if (listings_.size() >= kFolders) listings_.pop_back();
  Listing& listing = listings_.emplace_front();
  listing.folder = folder;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::string stored = it->path().filename().string();
    std::string folded = Folded(stored);
    if (folded.empty()) continue;
    // Of several entries that differ only in case, the smallest by byte order, so
    // the choice does not depend on the order the file system lists them in.
    auto [slot, added] = listing.names.emplace(std::move(folded), stored);
    if (!added && stored < slot->second) slot->second = stored;
  }
  return listing;
}

}  // namespace unrar
