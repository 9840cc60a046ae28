// The one source file that sees the UnRAR library's header.
#include "cdmenu/archive/unrararchive.h"

#include <unrar/dll.hpp>

#include <vector>

#include "cdmenu/archive/rarformat.h"
#include "platform/text_encoding.h"

namespace unrar {

struct Archive::Record : RARHeaderDataEx {};

namespace {

// The longest destination the library takes whole (it cuts longer ones).
constexpr std::size_t kLongestDestination = 2040;

std::vector<char> CString(const std::string& text) {
  std::vector<char> bytes(text.begin(), text.end());
  bytes.push_back('\0');
  return bytes;
}

std::string Text(const char* field, std::size_t width) {
  std::size_t n = 0;
  while (n < width && field[n] != '\0') ++n;
  return std::string(field, n);
}

// The stored bytes of a member name from the library's wide name. A name stored
// in a code page whose bytes the library could not read as text comes marked
// (U+FFFE first) with each such byte as U+E000 plus the byte: those come back as
// the bytes, and the name counts as not Unicode.
std::string StoredName(const wchar_t* wide, std::size_t width, bool& unicode) {
  constexpr char32_t kMark = 0xFFFE, kMapStart = 0xE000;
  std::string bytes;
  unicode = true;
  for (std::size_t i = 0; i < width && wide[i] != 0; ++i) {
    auto c = static_cast<char32_t>(wide[i]);
    if (c == kMark) {
      unicode = false;
    } else if (!unicode && c >= kMapStart + 0x80 && c <= kMapStart + 0xFF) {
      bytes += static_cast<char>(c - kMapStart);
    } else {
      platform::AppendUtf8(bytes, c);
    }
  }
  return bytes;
}

}  // namespace

// The library's user-data callback: the archive travels as user data, so no
// program-wide state is needed.
class LibraryEvents {
public:
  static int CALLBACK Handle(UINT message, LPARAM userData, LPARAM p1, LPARAM p2) {
    auto* archive = reinterpret_cast<Archive*>(userData);
    Listener* listener = archive->listener_;
    if (listener == nullptr) return -1;
    switch (message) {
    case UCM_CHANGEVOLUME: {
      // -1 stops the library. Asked for a missing volume, any other value with the
      // name unchanged also ends in "volume open error", which is what we want.
      const char* path = reinterpret_cast<const char*>(p1);
      if (static_cast<int>(p2) == VolumeNotify && path) archive->volume_ = path;
      return listener->ChangeVolCallback(path, static_cast<int>(p2)) ? 1 : -1;
    }
    case UCM_PROCESSDATA:
      return listener->ProcessDataCallback(reinterpret_cast<const unsigned char*>(p1), static_cast<std::size_t>(p2))
                 ? 1
                 : -1;
    default:
      // UCM_CHANGEVOLUMEW: 0 with the name untouched makes the library ask again
      // through UCM_CHANGEVOLUME with the narrow name. Passwords are never given:
      // the disc format has none.
      return message == UCM_NEEDPASSWORD || message == UCM_NEEDPASSWORDW ? -1 : 0;
    }
  }
};

Archive::Archive(void* handle) : handle_(handle), record_(std::make_unique<Record>()) {
  // Zeroed once: the library fills what it reports and reads the rest (no
  // comment buffer, no link target buffer).
  static_cast<RARHeaderDataEx&>(*record_) = RARHeaderDataEx{};
}

std::unique_ptr<Archive> Archive::OpenForExtraction(const std::string& hostPath, int& openResult) {
  return Open(hostPath, Mode::Extract, openResult);
}

std::unique_ptr<Archive> Archive::Open(const std::string& hostPath, Mode mode, int& openResult, ArchiveInfo* info) {
  std::vector<char> name = CString(hostPath);
  RAROpenArchiveDataEx data{};
  data.ArcName = name.data();
  data.OpenMode = mode == Mode::List ? RAR_OM_LIST : RAR_OM_EXTRACT;
  HANDLE handle = RAROpenArchiveEx(&data);
  openResult = static_cast<int>(data.OpenResult);
  if (info) {
    info->isVolume = (data.Flags & ROADF_VOLUME) != 0;
    info->isFirstVolume = (data.Flags & ROADF_FIRSTVOLUME) != 0;
    info->newNumbering = (data.Flags & ROADF_NEWNUMBERING) != 0;
  }
  return Adopt(handle, hostPath, openResult);
}

std::unique_ptr<Archive> Archive::Adopt(void* handle, const std::string& hostPath, int& openResult) {
  if (handle == nullptr) {
    if (openResult == 0) openResult = OpenError;
    return nullptr;
  }
  if (openResult != 0) {
    RARCloseArchive(static_cast<HANDLE>(handle));
    return nullptr;
  }
  std::unique_ptr<Archive> archive(new Archive(handle));
  archive->volume_ = hostPath;
  return archive;
}

Archive::~Archive() { RARCloseArchive(static_cast<HANDLE>(handle_)); }

void Archive::SetListener(Listener* listener) {
  listener_ = listener;
  RARSetCallback(static_cast<HANDLE>(handle_), listener ? LibraryEvents::Handle : nullptr,
                 reinterpret_cast<LPARAM>(this));
}

int Archive::ReadHeader(Header& header) {
  // The extended record keeps names up to 1023 characters and the high half of sizes.
  RARHeaderDataEx& data = *record_;
  int result = RARReadHeaderEx(static_cast<HANDLE>(handle_), &data);
  if (result != 0) return result;
  bool unicode = true;
  std::string stored = StoredName(data.FileNameW, std::size(data.FileNameW), unicode);
  header.volumePath = Text(data.ArcName, sizeof data.ArcName);
  header.memberName = DecodeMemberName(stored, data.HostOS != 3 /* HOST_UNIX */, unicode);
  header.nameFromCodePage = !unicode && header.memberName != stored;
  header.unpackedSize =
      (static_cast<std::uint64_t>(data.UnpSizeHigh) << 32) | static_cast<std::uint64_t>(data.UnpSize);
  header.isDirectory = (data.Flags & RHDF_DIRECTORY) != 0;
  header.isEncrypted = (data.Flags & RHDF_ENCRYPTED) != 0;
  volume_ = header.volumePath;
  member_ = header.memberName;
  memberIsFolder_ = header.isDirectory;
  return 0;
}

int Archive::Extract(const std::string& hostFolder) {
  destination_ = placer_.Place(hostFolder, member_, memberIsFolder_);
  if (destination_.size() > kLongestDestination) {
    Skip();
    return CreateError;
  }
  // The library only reads the two texts (it copies them before it converts them).
  return RARProcessFile(static_cast<HANDLE>(handle_), RAR_EXTRACT, const_cast<char*>(hostFolder.c_str()),
                        destination_.data());
}

int Archive::ExtractUnderStoredName(const std::string& hostFolder) {
  return RARProcessFile(static_cast<HANDLE>(handle_), RAR_EXTRACT, const_cast<char*>(hostFolder.c_str()), nullptr);
}

int Archive::Skip() { return RARProcessFile(static_cast<HANDLE>(handle_), RAR_SKIP, nullptr, nullptr); }

int Archive::Test() { return RARProcessFile(static_cast<HANDLE>(handle_), RAR_TEST, nullptr, nullptr); }

bool Archive::EndsCutShort() const { return CheckVolumeEndOfFile(volume_) == VolumeEnd::Cut; }

}  // namespace unrar
