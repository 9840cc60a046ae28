// extract_loop: one pass of the library's read-header/process-file loop over an
// archive, as a process of its own, so that `perf stat`, `strace -c` or callgrind
// can weigh it where wall-clock time on a shared machine is too noisy:
//
//   extract_loop alone ARCHIVE FOLDER   the library alone, under the stored names
//   extract_loop rules ARCHIVE FOLDER   each member placed by the member rules
//
// Exit status 0 when every member was unpacked.
#include <cstdio>
#include <cstring>
#include <string>

#include "cdmenu/archive/unrararchive.h"

int main(int argc, char** argv) {
  if (argc != 4 || (std::strcmp(argv[1], "alone") != 0 && std::strcmp(argv[1], "rules") != 0)) {
    std::fprintf(stderr, "usage: extract_loop alone|rules ARCHIVE FOLDER\n");
    return 2;
  }
  const bool rules = std::strcmp(argv[1], "rules") == 0;
  const std::string folder = argv[3];
  int openResult = 0;
  auto archive = unrar::Archive::OpenForExtraction(argv[2], openResult);
  if (!archive) return 1;
  unrar::Header header;
  int result = 0;
  while (result == 0 && archive->ReadHeader(header) == 0)
    result = rules ? archive->Extract(folder) : archive->ExtractUnderStoredName(folder + "/");
  return result == 0 ? 0 : 1;
}
