/*
 * Turns the file names in Install.Ini into findings. A name is resolved as a Windows path on drive
 * D:, which must already be mapped to the disc's folder, and is reported when it is missing, a
 * folder or spelled otherwise on the disc. The picture, cursor and icon are also read with the
 * menu's own readers, and the picture's decode is timed. One FileChecks object does a run and
 * gathers the findings in a list that Run hands over at the end. When the decoder refuses a
 * picture, PictureHint looks at its bytes for a likely reason.
 */
#include "disccheck/filecheck.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <cstdio>
#include <system_error>

#include "cdmenu/jpeg/jpegimage.h"
#include "platform/casefold.h"
#include "platform/cursorfile.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/icon.h"
#include "platform/memory.h"
#include "platform/paths.h"

namespace disccheck {

namespace fs = std::filesystem;

// When the path has no host path, exists and isFile stay false and onDisc stays empty. Otherwise
// onDisc is filled in even for a missing file, which FindNamedFile needs to tell where the file
// would be.
DiscFile LocateOnDisc(const Disc& disc, const std::string& written) {
  DiscFile file;
  file.written = written;
  file.windowsPath = "D:\\" + written;
  file.hostPath = platform::HostPath(file.windowsPath);
  if (file.hostPath.empty()) return file;
  std::error_code error;
  auto status = fs::status(file.hostPath, error);
  file.exists = !error && fs::exists(status);
  // The status is that of a link's target, so a dangling link does not exist, and whatever exists
  // and is no folder counts as a file.
  file.isFile = file.exists && !fs::is_directory(status);
  // This compares the two paths as text only, so disc.folder must have the absolute, normalized
  // form DiscDrive gives it. A path outside the folder comes out starting with "..", which
  // FindNamedFile tests for.
  std::string relative = fs::path(file.hostPath).lexically_relative(disc.folder).string();
  for (char& c : relative)
    if (c == '/') c = '\\';
  file.onDisc = relative;
  return file;
}

std::string ShownName(const DiscFile& file) { return file.exists ? file.onDisc : file.written; }

namespace {

// The value as written, with forward slashes as the platform takes them.
std::string AsWindowsName(std::string written) {
  for (char& c : written)
    if (c == '/') c = '\\';
  return written;
}

// Adding 0.5 before the cut rounds to the nearest whole number: 12.4 gives "12 ms", 12.5 gives "13
// ms".
std::string Milliseconds(double ms) { return std::to_string(static_cast<long>(ms + 0.5)) + " ms"; }

std::string Mebibytes(std::uint64_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(bytes) / (1024.0 * 1024.0));
  return text;
}

// What the player sees when FormCreate stops at the picture.
std::string StartupBox(const std::string& error) {
  return "at start the menu shows " + Quoted(error + ".") +
         " and opens at 509 x 479 without the picture, the cursor and the icon";
}

// Whether a decoder that forgives what it can shows the picture.
bool OtherDecodersShow(const std::vector<std::uint8_t>& bytes) {
  QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "jpeg");
  return !reader.read().isNull();
}

// One run of the checks. It holds references to the disc, the window's picture and the options, so
// all three must outlive it. Run moves the findings out, so an object serves for one call.
class FileChecks {
public:
  FileChecks(const Disc& disc, const TJPEGImage& design, const CheckOptions& options)
      : disc_(disc), design_(design), options_(options) {}

  std::vector<Finding> Run() {
    Picture();
    Cursor();
    Icon();
    TextFile("Diz");
    TextFile("Nfo");
    Archive();
    return std::move(out_);
  }

private:
  void Add(Severity severity, const char* rule, const std::string& section, const std::string& key,
           const std::string& file, std::string message) {
    Finding f{Area::Files, severity, rule, file, 0, section, key, "", std::move(message)};
    if (file.empty() || file == disc_.iniName) {
      f.file = disc_.iniName;
      f.line = disc_.ini ? disc_.ini->Line(section, key) : 0;
    }
    out_.push_back(std::move(f));
  }

  // A disc without Install.Ini gives empty values. The picture, cursor and icon are then passed
  // over in silence, while TextFile and Archive still report that nothing is named.
  std::string Value(const char* section, const char* key) const {
    return disc_.ini ? disc_.ini->Value(section, key) : std::string();
  }

  // Finds the named file; reports it missing (with `missing`), a folder, or in
  // another letter case. True when there is a file to look into.
  bool Find(const char* section, const char* key, const std::string& value, Severity severity,
            const std::string& missing, DiscFile& file) {
    // The caller gets the located file whatever the answer is. A name in another letter case is
    // reported and still gives true, so the contents are checked too.
    file = LocateOnDisc(disc_, value);
    if (!file.exists) {
      Add(severity, "file-missing", section, key, "", QuotedValue(value) + " is not on the disc: " + missing);
      return false;
    }
    if (!file.isFile) {
      Add(severity, "file-missing", section, key, "", QuotedValue(value) + " is a folder: " + missing);
      return false;
    }
    // Slashes are evened out first: "pics/menu.jpg" matches pics\menu.jpg on the disc, while
    // "Pics/menu.jpg" is reported.
    if (file.onDisc != AsWindowsName(value)) {
      // A value such as "menu.jpg." that found menu.jpg differs by more than letter case, so it
      // gets the warning about trailing dots, even on a plain ISO 9660 disc.
      const bool caseOnly = platform::EqualsIgnoringCase(file.onDisc, AsWindowsName(value));
      // A plain ISO 9660 disc holds upper-case names only: there letter case is
      // how such discs are, not a slip.
      if (caseOnly && disc_.plainNames)
        Add(Severity::Note, "file-case", section, key, "",
            "written " + QuotedValue(value) + ", on the disc " + Quoted(file.onDisc) +
                ": found because letter case is ignored, as on every plain ISO 9660 disc");
      else
        Add(Severity::Warning, "file-case", section, key, "",
            "written " + QuotedValue(value) + ", on the disc " + Quoted(file.onDisc) + ": found only because " +
                (caseOnly ? "letter case is ignored" : "Windows names ignore letter case and trailing dots and blanks"));
    }
    return true;
  }

  // A control of the menu's own, set up as the window's is.
  std::unique_ptr<TJPEGImage> DesignPicture() const {
    // The settings are copied from the window's picture so that the decode and its time are those
    // of the menu. The file name is left to the caller, because setting it starts the decode.
    auto image = std::make_unique<TJPEGImage>();
    image->SetAutoSize(true);
    image->SetNumOfColors(design_.NumOfColors());
    image->SetDCTMethod(design_.DCTMethod());
    image->SetDither(design_.Dither());
    image->SetFastProcessing(design_.FastProcessing());
    image->SetGrayScale(design_.GrayScale());
    image->SetNoSmooth(design_.NoSmooth());
    image->SetOnePass(design_.OnePass());
    return image;
  }

  // Milliseconds the menu's decode of the file takes here.
  double DecodeTime(const DiscFile& file) const {
    // A fresh control is made before the clock starts, so only the decode is timed. Exceptions are
    // not caught here; Picture calls this only after a first decode of the same file has
    // succeeded.
    auto image = DesignPicture();
    auto start = std::chrono::steady_clock::now();
    image->SetFileName(file.windowsPath);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }

  void Picture() {
    std::string value = Value("BackgroundImage", "Image");
    DiscFile file;
    if (value.empty() || !Find("BackgroundImage", "Image", value, Severity::Error,
                               StartupBox("Cannot open file D:\\" + value), file))
      return;
    auto image = DesignPicture();
    // The peak is reset just before the decode, so that what came earlier in the run does not
    // count towards it.
    platform::ResetPeakResident();
    auto before = platform::ResidentBytes();
    auto start = std::chrono::steady_clock::now();
    try {
      image->SetFileName(file.windowsPath);
    } catch (const platform::EFOpenError& error) {
      Add(Severity::Error, "file-unreadable", "BackgroundImage", "Image", ShownName(file), "cannot be read: " + StartupBox(error.what()));
      return;
    } catch (const EJPEGException& error) {
      std::string flaw = error.what();
      // The explanations go from the most telling to the least: what the bytes show the file to
      // be, then whether Qt's decoder still shows it, then the flaw alone.
      std::string hint = PictureHint(image->JpegData());
      std::string message;
      if (!hint.empty())
        message = flaw + " (" + hint + "): " + StartupBox(flaw);
      else if (OtherDecodersShow(image->JpegData()))
        message = flaw + ": the menu's decoder stops at the first warning of the library, so " + StartupBox(flaw) +
                  " (decoders that forgive this flaw show the picture)";
      else
        message = flaw + ": " + StartupBox(flaw);
      Add(Severity::Error, "picture-flaw", "BackgroundImage", "Image", ShownName(file), message);
      return;
    }
    double elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // Taken before any repeated decode, so that the memory told is that of the first one, as is
    // the elapsed time.
    auto peak = platform::PeakResidentBytes();
    // Whether a decode is slow decides a warning, so a chance delay (a busy
    // machine) must not decide it: a decode slower than the limit by less than
    // twice is tried twice more and judged by its fastest time.
    double fastest = elapsed;
    // With a limit of 1000 ms, a first decode of 1500 is tried again; if the second takes 900, the
    // loop ends and there is no warning. A first decode of 2000 or more is judged slow at once.
    const double limit = options_.decodeLimitMs;
    for (int again = 0; again < 2 && fastest > limit && fastest < 2 * limit; ++again)
      fastest = std::min(fastest, DecodeTime(file));
    std::string message = std::to_string(image->width()) + " x " + std::to_string(image->height()) +
                          ", decoded as the menu decodes it";
    // Without timings the note holds only the picture's size, which is the same on every machine.
    if (options_.timings) {
      message += " in " + Milliseconds(elapsed) + " on this machine";
      // Both readings may be absent. The difference is passed on as an unsigned number, so a peak
      // below the starting value would come out as a huge amount.
      if (before && peak && *peak >= *before) message += ", needing " + Mebibytes(*peak - *before) + " more memory at its peak";
    }
    Add(Severity::Note, "picture", "BackgroundImage", "Image", ShownName(file), message);
    if (fastest > limit)
      Add(Severity::Warning, "picture-slow", "BackgroundImage", "Image", ShownName(file),
          "decoding it as the menu does takes longer than " + std::to_string(options_.decodeLimitMs) +
              " ms on this machine" + (options_.timings ? " (" + Milliseconds(fastest) + ")" : std::string()) +
              ": the player sees nothing of the menu until it is done");
  }

  void Cursor() {
    std::string value = Value("Cursor", "Cursor");
    DiscFile file;
    if (value.empty() || !Find("Cursor", "Cursor", value, Severity::Warning, "the normal arrow shows", file)) return;
    // Read as the menu reads it.
    std::optional<std::vector<char>> read = platform::ReadWholeFile(file.windowsPath);
    // A failed read and a failed parse mean the same to the player. The read is tested first
    // because the parser is given its contents.
    if (!read || !platform::ParseCursorFile(*read)) {
      Add(Severity::Warning, "cursor-unreadable", "Cursor", "Cursor", ShownName(file),
          "not a cursor the menu can read (.cur or .ani): the normal arrow shows");
      return;
    }
    // An icon file under a cursor's name (ImageMagick writes one for ".cur") has no
    // hotspot: the menu points with the picture's top left corner.
    const std::vector<char>& bytes = *read;
    // These are two little-endian words: 0, then the file's type, which is 1 for an icon and 2 for
    // a cursor. An .ani file starts with "RIFF" and cannot match.
    if (bytes.size() >= 4 && bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 1 && bytes[3] == 0)
      Add(Severity::Note, "cursor-is-icon", "Cursor", "Cursor", ShownName(file),
          "an icon file, not a cursor file (ImageMagick's convert writes one for a .cur name): the menu reads it "
          "and points with its top left corner; icotool -c --cursor --hotspot-x=X --hotspot-y=Y (Debian's "
          "icoutils) makes a cursor file that points where its hotspot is");
  }

  void Icon() {
    std::string value = Value("Icon", "Icon");
    DiscFile file;
    if (value.empty() || !Find("Icon", "Icon", value, Severity::Error,
                               "at start the menu shows " + Quoted("Cannot open file D:\\" + value + ".") +
                                   " and keeps its own icon",
                               file))
      return;
    try {
      // Loaded only to see whether it throws; the error's text goes into the box the player would
      // see.
      platform::LoadApplicationIcon(file.windowsPath);
    } catch (const std::exception& error) {
      Add(Severity::Error, "icon-unreadable", "Icon", "Icon", ShownName(file),
          std::string("not an icon the menu can read: at start it shows ") + Quoted(std::string(error.what()) + ".") +
              " and keeps its own icon");
    }
  }

  void TextFile(const char* key) {
    std::string value = Value("Config", key);
    if (value.empty()) {
      Add(Severity::Note, "no-text-file", "Config", key, "", std::string("no file named: the ") + key + " button does nothing");
      return;
    }
    DiscFile file;
    // The answer is not needed: the file's contents are not looked into here, and Find has already
    // reported what is wrong with the name.
    Find("Config", key, value, Severity::Error,
         "the text editor opens and cannot find D:\\" + value, file);
  }

  void Archive() {
    std::string value = Value("Config", "Rar");
    if (value.empty()) {
      Add(Severity::Error, "no-archive", "Config", "Rar", "", "no archive named: Install reports \"Can't find file to extract.\" to every player");
      return;
    }
    DiscFile file;
    Find("Config", "Rar", value, Severity::Error, "Install reports \"Can't find file to extract.\"", file);
  }

  const Disc& disc_;
  const TJPEGImage& design_;
  const CheckOptions& options_;
  std::vector<Finding> out_;
};

} // namespace

// The design picture is read for its decode settings only and is not itself changed.
std::vector<Finding> CheckFiles(const Disc& disc, const TJPEGImage& design, const CheckOptions& options) {
  return FileChecks(disc, design, options).Run();
}

namespace {

// The length is tested first, so bytes shorter than the magic never match. The cast is needed
// where char is signed: '\x89' would be negative there and never equal the byte 0x89.
bool StartsWith(std::span<const std::uint8_t> bytes, std::string_view magic, std::size_t at = 0) {
  return bytes.size() >= at + magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin() + static_cast<long>(at),
                                                         [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

// The number of colour components in a JPEG's frame header; 0 when none is found.
int JpegComponents(std::span<const std::uint8_t> bytes) {
  std::size_t at = 2;  // past SOI
  // Four bytes, the marker and the length, must be there to be read. Every turn moves forward or
  // returns, so damaged data cannot keep the loop going.
  while (at + 4 <= bytes.size()) {
    if (bytes[at] != 0xFF) return 0;
    std::uint8_t marker = bytes[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    std::size_t length = std::size_t{bytes[at + 2]} << 8 | bytes[at + 3];
    // The markers C0 to CF start a frame, except C4 (Huffman tables), C8 (reserved) and CC
    // (arithmetic coding conditions).
    bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    // The count follows the marker (2 bytes), length (2), precision (1), height (2) and width (2),
    // so it stands at offset 9. The length counts itself but not the marker, so it must be at
    // least 2 + 1 + 2 + 2 + 1 = 8.
    if (frame) return at + 9 < bytes.size() && length >= 8 ? bytes[at + 9] : 0;
    if (marker == 0xDA || length < 2) return 0;  // scan data before any frame header
    // A first segment at 2 with length 16 puts the next marker at 2 + 2 + 16 = 20.
    at += 2 + length;
  }
  return 0;
}

} // namespace

// An empty answer means no reason was recognised, and Picture then tries another decoder.
std::string PictureHint(std::span<const std::uint8_t> bytes) {
  struct Kind {
    std::string_view magic;
    std::size_t at;
    const char* name;
  };
  using namespace std::string_view_literals;
  // The sv suffix keeps the zero bytes inside a magic. Built from a plain pointer, the JPEG 2000
  // one would end at its first byte, be empty and match every file.
  static constexpr Kind kKinds[] = {
      {"\x89PNG\r\n\x1a\n"sv, 0, "a PNG"}, {"GIF87a"sv, 0, "a GIF"}, {"GIF89a"sv, 0, "a GIF"},
      {"BM"sv, 0, "a BMP"},                 {"II*\0"sv, 0, "a TIFF"}, {"MM\0*"sv, 0, "a TIFF"},
      {"WEBP"sv, 8, "a WebP"},              {"\0\0\0\x0cjP  "sv, 0, "a JPEG 2000"},
  };
  for (const Kind& kind : kKinds)
    if (StartsWith(bytes, kind.magic, kind.at)) return std::string("this is ") + kind.name + " picture; save it as JPEG";
  // Four components are taken as CMYK; a header that cannot be followed gives 0 and so no hint.
  if (StartsWith(bytes, "\xFF\xD8") && JpegComponents(bytes) == 4) return "saved as CMYK; save it as RGB";
  return {};
}

} // namespace disccheck
