#pragma once
// A thin RAII wrapper over the UnRAR library. The library's header and its
// Windows-style macros stay inside unrararchive.cpp; callers see plain C++ types.
// All paths here are host paths: the install run translates at this boundary.
// The member rules live behind it (membername.h): a member lands where Windows
// would put it, under a UTF-8 name, never through a link, never outside the
// folder it is unpacked into.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "cdmenu/archive/membername.h"

namespace unrar {

// Result codes of the library that the installer tells apart.
enum Result : int {
  Success = 0,
  EndArchive = 10,
  NoMemory = 11,
  BadData = 12,
  BadArchive = 13,
  UnknownFormat = 14,
  OpenError = 15,
  CreateError = 16,
  CloseError = 17,
  ReadError = 18,
  WriteError = 19,
  SmallBuffer = 20,
  Unknown = 21,
  MissingPassword = 22,
  UnresolvedReference = 23,
  BadPassword = 24,
  LargeDictionary = 25,
};

// Modes of the volume callback.
constexpr int VolumeAsk = 0;     // the next volume is missing
constexpr int VolumeNotify = 1;  // the next volume has been opened

struct Header {
  std::string volumePath;  // host path of the volume holding the member
  std::string memberName;  // as stored, decoded to UTF-8, with '/' between folders
  bool nameFromCodePage = false;  // stored in a code page, not as Unicode, and decoded from it
  std::uint64_t unpackedSize = 0;
  bool isDirectory = false;
  bool isEncrypted = false;
};

// What opening tells about the archive as a whole.
struct ArchiveInfo {
  bool isVolume = false;       // one volume of a set
  bool isFirstVolume = false;  // the set's first volume
  bool newNumbering = false;   // volumes named NAME.partN.rar (else NAME.rar, NAME.r00, ...)
};

// What the library calls back while headers are read and members are unpacked:
// the volume callback (mode VolumeAsk when the next volume is missing,
// VolumeNotify once it is opened) and the callback for each block of unpacked
// bytes. Both run on the thread that called the library; return false to make
// it stop.
class Listener {
public:
  virtual ~Listener() = default;
  virtual bool ChangeVolCallback(const char* volumePath, int mode) = 0;
  virtual bool ProcessDataCallback(const unsigned char* block, std::size_t size) = 0;
};

class Archive {
public:
  // Opens the archive (its first volume) for extraction. On failure returns null
  // and sets `openResult` to the library's code; on success sets it to 0.
  static std::unique_ptr<Archive> OpenForExtraction(const std::string& hostPath, int& openResult);
  // The same for reading the member headers only (Skip moves on without unpacking,
  // also in a solid archive), or for testing (Test); `info` gets what opening told.
  enum class Mode { List, Extract };
  static std::unique_ptr<Archive> Open(const std::string& hostPath, Mode mode, int& openResult,
                                       ArchiveInfo* info = nullptr);
  ~Archive();  // closes the archive
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;

  // Routes the library's callbacks to `listener` (which must outlive the archive or
  // be replaced by null first).
  void SetListener(Listener* listener);
  // Reads the next member header: 0, or EndArchive/BadData/... when none follows.
  int ReadHeader(Header& header);
  // Unpacks the member just read below `hostFolder`, where the member rules put it.
  int Extract(const std::string& hostFolder);
  // Where the member rules put the member Extract() unpacked last (a host path).
  const std::string& Destination() const { return destination_; }
  // Unpacks it where the library alone puts it: below `hostFolder` under the
  // stored name as the library shortens it, with none of the member rules (to
  // check the library's own defences).
  int ExtractUnderStoredName(const std::string& hostFolder);
  // Moves past the member just read without writing it.
  int Skip();
  // Unpacks the member just read in the library's test mode: checked, not written.
  int Test();
  // After ReadHeader gave EndArchive: true when the volume the library ended in
  // is cut short (its end-of-archive block or part of a block is missing), so
  // members may be missing although the library reported the archive's end.
  bool EndsCutShort() const;

private:
  struct Record;
  friend class LibraryEvents;
  explicit Archive(void* handle);
  // The archive for what opening returned; null (and a nonzero result) on failure.
  static std::unique_ptr<Archive> Adopt(void* handle, const std::string& hostPath, int& openResult);

  void* handle_;
  Listener* listener_ = nullptr;
  std::unique_ptr<Record> record_;  // the library's header record, reused
  std::string volume_;              // host path of the volume the library is in
  std::string member_;              // the member just read, as in its Header
  bool memberIsFolder_ = false;
  std::string destination_;         // where Extract() put the member last
  MemberPlacer placer_;
};

}  // namespace unrar
