#include "cdmenu/archive/membername.h"

#include <QChar>
#include <QString>
#include <QStringDecoder>
#include <array>
#include <vector>

#include "platform/text_encoding.h"

namespace unrar {
namespace {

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

std::string MemberPath(std::string_view name) {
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
  std::string path;
  for (std::string_view part : parts) (path.empty() ? path : path.append(1, '/')).append(part);
  return path;
}

MemberPlacer::MemberPlacer() : index_(platform::FolderIndex::Keep::WholeRun) {}

std::string MemberPlacer::Place(const std::string& hostFolder, std::string_view name, bool isFolder) {
  const std::string path = MemberPath(name);
  std::vector<std::string_view> parts;
  for (std::string_view rest = path; !rest.empty();) {
    std::size_t cut = rest.find('/');
    parts.push_back(rest.substr(0, cut));
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
  }
  return index_.Place(hostFolder, parts, isFolder);
}

}  // namespace unrar
