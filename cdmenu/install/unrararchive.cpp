// The one source file that sees the UnRAR library's header.
#include "cdmenu/install/unrararchive.h"

#define _UNIX
#include <unrar/dll.hpp>

#include <vector>

namespace unrar {

namespace {

// The library's user-data callback: the listener travels as user data, so no
// program-wide state is needed.
int CALLBACK OnLibraryEvent(UINT message, LPARAM userData, LPARAM p1, LPARAM p2) {
  auto* listener = reinterpret_cast<Listener*>(userData);
  if (listener == nullptr) return 0;
  switch (message) {
  case UCM_CHANGEVOLUME:
    // -1 stops the library. Asked for a missing volume, any other value with the
    // name unchanged also ends in "volume open error", which is what we want.
    return listener->ChangeVolume(reinterpret_cast<const char*>(p1), static_cast<int>(p2)) ? 1 : -1;
  case UCM_PROCESSDATA:
    return listener->ProcessData(reinterpret_cast<const unsigned char*>(p1),
                                 static_cast<std::size_t>(p2))
               ? 1
               : -1;
  default:
    // UCM_CHANGEVOLUMEW: 0 with the name untouched makes the library ask again
    // through UCM_CHANGEVOLUME with the narrow name. Passwords are not supplied.
    return message == UCM_NEEDPASSWORD || message == UCM_NEEDPASSWORDW ? -1 : 0;
  }
}

}  // namespace

std::unique_ptr<Archive> Archive::OpenForExtraction(const std::string& hostPath, int& openResult) {
  std::vector<char> name(hostPath.begin(), hostPath.end());
  name.push_back('\0');
  RAROpenArchiveData data{};
  data.ArcName = name.data();
  data.OpenMode = RAR_OM_EXTRACT;
  data.CmtBuf = nullptr;
  data.CmtBufSize = 0;
  HANDLE handle = RAROpenArchive(&data);
  openResult = static_cast<int>(data.OpenResult);
  return Adopt(handle, openResult);
}

std::unique_ptr<Archive> Archive::Open(const std::string& hostPath, Mode mode, int& openResult, ArchiveInfo* info) {
  std::vector<char> name(hostPath.begin(), hostPath.end());
  name.push_back('\0');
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
  return Adopt(handle, openResult);
}

std::unique_ptr<Archive> Archive::Adopt(void* handle, int& openResult) {
  if (handle == nullptr) {
    if (openResult == 0) openResult = OpenError;
    return nullptr;
  }
  if (openResult != 0) {
    RARCloseArchive(static_cast<HANDLE>(handle));
    return nullptr;
  }
  return std::unique_ptr<Archive>(new Archive(handle));
}

Archive::~Archive() { RARCloseArchive(static_cast<HANDLE>(handle_)); }

void Archive::SetListener(Listener* listener) {
  listener_ = listener;
  RARSetCallback(static_cast<HANDLE>(handle_), listener ? OnLibraryEvent : nullptr,
                 reinterpret_cast<LPARAM>(listener));
}

int Archive::ReadHeader(Header& header) {
  // The extended record keeps names up to 1023 bytes and the high half of sizes.
  auto data = std::make_unique<RARHeaderDataEx>();
  *data = RARHeaderDataEx{};
  int result = RARReadHeaderEx(static_cast<HANDLE>(handle_), data.get());
  if (result != 0) return result;
  auto text = [](const char* field, std::size_t width) {
    std::size_t n = 0;
    while (n < width && field[n] != '\0') ++n;
    return std::string(field, n);
  };
  header.volumePath = text(data->ArcName, sizeof data->ArcName);
  header.memberName = text(data->FileName, sizeof data->FileName);
  header.unpackedSize =
      (static_cast<std::uint64_t>(data->UnpSizeHigh) << 32) | static_cast<std::uint64_t>(data->UnpSize);
  header.isDirectory = (data->Flags & RHDF_DIRECTORY) != 0;
  header.isEncrypted = (data->Flags & RHDF_ENCRYPTED) != 0;
  return 0;
}

int Archive::Extract(const std::string& hostFolder) {
  std::vector<char> dest(hostFolder.begin(), hostFolder.end());
  dest.push_back('\0');
  return RARProcessFile(static_cast<HANDLE>(handle_), RAR_EXTRACT, dest.data(), nullptr);
}

int Archive::Skip() { return RARProcessFile(static_cast<HANDLE>(handle_), RAR_SKIP, nullptr, nullptr); }

int Archive::Test() { return RARProcessFile(static_cast<HANDLE>(handle_), RAR_TEST, nullptr, nullptr); }

}  // namespace unrar
