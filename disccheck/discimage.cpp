/*
 * Tells whether a file is an ISO 9660 image and, if it is, unpacks it into a temporary folder. The
 * constructor reads the image's first 64 KiB and hands them to ReadIsoVolume, which walks the
 * volume descriptors for the label and a Joliet descriptor. Unpack then writes the files out with
 * libarchive, and its result becomes ready_. SafeRelative keeps names inside the folder; links,
 * special files and names that lead outside are listed instead of unpacked.
 */
#include "disccheck/discimage.h"

#include <archive.h>
#include <archive_entry.h>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <system_error>

namespace disccheck {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kSector = 2048;
constexpr std::size_t kFirstDescriptor = 16 * kSector;  // after the system area

struct ArchiveCloser {
  void operator()(archive* a) const { archive_read_free(a); }
};

// A path inside the image as a relative host path (empty for the image's root);
// nothing when it would leave the folder it is unpacked into.
std::optional<fs::path> SafeRelative(const char* name) {
  if (!name || !*name) return fs::path();
  fs::path path(name);
  if (path.is_absolute()) return std::nullopt;
  fs::path out;
  // Repeated slashes and "." parts drop out, so "./a//b" gives a/b and a bare "." gives the empty
  // path. A ".." is refused even in "a/../b", which would stay inside.
  for (const auto& part : path) {
    if (part == "..") return std::nullopt;
    if (part.empty() || part == ".") continue;
    out /= part;
  }
  return out;
}

} // namespace

IsoVolume ReadIsoVolume(std::span<const char> bytes) {
  IsoVolume volume;
  for (std::size_t at = kFirstDescriptor; at + kSector <= bytes.size(); at += kSector) {
    std::span<const char> d = bytes.subspan(at, kSector);
    // The identifier follows the type byte. The first sector without it ends the walk, so a file
    // that is no image leaves isIso false.
    if (std::memcmp(d.data() + 1, "CD001", 5) != 0) break;
    unsigned type = static_cast<unsigned char>(d[0]);
    if (type == 255) break;  // the set's terminator
    if (type == 1 && !volume.isIso) {
      volume.isIso = true;
      std::string label(d.data() + 40, 32);
      // For a label of blanks alone the search gives npos, and npos + 1 wraps to 0, so the whole
      // string is erased.
      label.erase(label.find_last_not_of(' ') + 1);
      volume.label = label;
    }
    // Joliet's escape sequences name UCS-2 levels 1 to 3.
    if (type == 2 && d[88] == '%' && d[89] == '/' && (d[90] == '@' || d[90] == 'C' || d[90] == 'E'))
      volume.joliet = true;
  }
  return volume;
}

DiscImage::DiscImage(const fs::path& image, const std::function<void(const std::string&)>& progress) {
  if (!folder_.isValid()) {
    error_ = "cannot make a temporary folder: " + folder_.errorString().toStdString();
    return;
  }
  // 32 sectors of 2048 bytes, 65536 in all: the system area and room for 16 descriptors.
  std::vector<char> head(kFirstDescriptor + 16 * kSector);
  {
    std::ifstream in(image, std::ios::binary);
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // A short file, or one that cannot be opened (0 bytes), is cut to what was read, so
    // ReadIsoVolume sees no padding.
    head.resize(static_cast<std::size_t>(in.gcount()));
  }
  volume_ = ReadIsoVolume(head);
  if (!volume_.isIso) {
    error_ = image.string() + " is neither a folder nor an ISO 9660 image";
    return;
  }
  ready_ = Unpack(image, progress);
}

bool DiscImage::Unpack(const fs::path& image, const std::function<void(const std::string&)>& progress) {
  std::unique_ptr<archive, ArchiveCloser> reader(archive_read_new());
  archive_read_support_format_iso9660(reader.get());
  auto fail = [&](const std::string& what) {
    error_ = "cannot read the image " + image.string() + ": " + what;
    return false;
  };
  if (archive_read_open_filename(reader.get(), image.c_str(), 64 * 1024) != ARCHIVE_OK)
    return fail(archive_error_string(reader.get()) ? archive_error_string(reader.get()) : "unknown error");
  const fs::path root = Folder();
  std::error_code error;
  const std::uintmax_t imageSize = fs::file_size(image, error);
  int shown = -1;
  std::vector<char> buffer(256 * 1024);
  archive_entry* entry = nullptr;
  int result;
  while ((result = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK ||
         result == ARCHIVE_WARN) {
    // The reader names Rock Ridge in its format once it has read them.
    rockRidge_ = rockRidge_ || std::strstr(archive_format_name(reader.get()), "Rockridge") != nullptr;
    const char* name = archive_entry_pathname_utf8(entry);
    if (!name) name = archive_entry_pathname(entry);
    std::optional<fs::path> safe = SafeRelative(name);
    if (!safe) {
      // The name is not null here: SafeRelative turns a null one into the empty path, which it
      // does not refuse.
      outside_.push_back(name);
      continue;
    }
    const fs::path& relative = *safe;
    if (relative.empty()) continue;
    const auto type = archive_entry_filetype(entry);
    if (type == AE_IFDIR) {
      fs::create_directories(root / relative, error);
      if (error) return fail("cannot make " + relative.string() + " in the temporary folder: " + error.message());
      continue;
    }
    if (type != AE_IFREG || archive_entry_hardlink(entry)) {
      skipped_.push_back(relative.string());
      continue;
    }
    // The file's folder may not have had an entry before it. A failure here shows when the file
    // cannot be opened.
    fs::create_directories((root / relative).parent_path(), error);
    std::ofstream out(root / relative, std::ios::binary | std::ios::trunc);
    if (!out) return fail("cannot write " + relative.string() + " in the temporary folder");
    la_ssize_t got;
    while ((got = archive_read_data(reader.get(), buffer.data(), buffer.size())) > 0) {
      out.write(buffer.data(), got);
      if (progress && imageSize > 0) {
        int percent = static_cast<int>(std::min<std::uintmax_t>(
            static_cast<std::uintmax_t>(archive_filter_bytes(reader.get(), -1)) * 100 / imageSize, 100));
        if (percent != shown) progress("reading " + image.filename().string() + ": " + std::to_string(percent) + "%");
        shown = percent;
      }
    }
    if (got < 0) return fail(archive_error_string(reader.get()) ? archive_error_string(reader.get()) : "read error");
    // Closing flushes the last of the data, so a full disk may show only now; the stream must be
    // tested after it.
    out.close();
    if (!out) return fail("cannot write " + relative.string() + " in the temporary folder (is it full?)");
    // Rock Ridge gives the files' modes; otherwise they can be read and not run,
    // as a plain disc is mounted.
    mode_t mode = rockRidge_ ? (archive_entry_perm(entry) & 0777) | 0600 : 0644;
    // A Rock Ridge mode of 0555 becomes 0755: the owner's read and write bits are added whatever
    // the image says.
    fs::permissions(root / relative, static_cast<fs::perms>(mode), error);
  }
  if (result != ARCHIVE_EOF)
    return fail(archive_error_string(reader.get()) ? archive_error_string(reader.get()) : "unknown error");
  return true;
}

} // namespace disccheck
