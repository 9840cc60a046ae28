// unrar_walk: what the UnRAR library this process loads makes of one archive,
// walked through the archive adapter, one line a step, for a test that compares
// two builds of the library:
//
//   unrar_walk list|test|extract ARCHIVE FOLDER
//
// Lines: "library FILE" (the library the loader found), "open RESULT ...", then for
// each member its header, each volume change and the result of skipping, testing
// or unpacking it (below FOLDER, by the member rules) with the bytes the library
// handed over, "end RESULT ..." and last "reads N", the read calls the process
// made. Exit status 0 once the walk is told.
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "cdmenu/archive/unrararchive.h"

namespace {

std::string BaseName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

class Printer : public unrar::Listener {
public:
  bool ChangeVolCallback(const char* volumePath, int mode) override {
    std::printf("volume %d %s\n", mode, volumePath ? BaseName(volumePath).c_str() : "-");
    return mode != unrar::VolumeAsk;
  }
  bool ProcessDataCallback(const unsigned char*, std::size_t size) override {
    bytes += size;
    return true;
  }
  std::size_t bytes = 0;
};

long ReadCalls() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long value = 0;
  while (io >> key >> value)
    if (key == "syscr:") return value;
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc == 4 ? argv[1] : "";
  if (mode != "list" && mode != "test" && mode != "extract") {
    std::fprintf(stderr, "usage: unrar_walk list|test|extract ARCHIVE FOLDER\n");
    return 2;
  }
  Dl_info library{};
  void* entry = ::dlsym(RTLD_DEFAULT, "RAROpenArchiveEx");
  std::printf("library %s\n", entry && ::dladdr(entry, &library) && library.dli_fname ? library.dli_fname : "?");

  int openResult = 0;
  unrar::ArchiveInfo info;
  auto archive = unrar::Archive::Open(argv[2], mode == "list" ? unrar::Archive::Mode::List : unrar::Archive::Mode::Extract,
                                      openResult, &info);
  std::printf("open %d volume=%d first=%d new-numbering=%d\n", openResult, info.isVolume, info.isFirstVolume,
              info.newNumbering);
  if (archive) {
    Printer printer;
    archive->SetListener(&printer);
    unrar::Header header;
    int result = 0, members = 0;
    while ((result = archive->ReadHeader(header)) == 0 && ++members < 10000) {
      std::printf("header %s size=%llu folder=%d encrypted=%d code-page=%d in %s\n", header.memberName.c_str(),
                  static_cast<unsigned long long>(header.unpackedSize), header.isDirectory, header.isEncrypted,
                  header.nameFromCodePage, BaseName(header.volumePath).c_str());
      printer.bytes = 0;
      const int step = mode == "list" ? archive->Skip() : mode == "test" ? archive->Test() : archive->Extract(argv[3]);
      std::printf("%s %d bytes=%zu\n", mode.c_str(), step, printer.bytes);
      if (step != 0) break;
    }
    std::printf("end %d cut=%d\n", result, result == unrar::EndArchive && archive->EndsCutShort());
    archive->SetListener(nullptr);
  }
  archive.reset();
  std::printf("reads %ld\n", ReadCalls());
  return 0;
}
