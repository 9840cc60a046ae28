#pragma once
// Whether a RAR volume is whole, from a few of its bytes: a cut volume is cut at
// its end, so its last bytes are no end-of-archive block. Only the volume's start
// (the signature, and for RAR 3.x-4.x the first block, which tells the writer)
// and its last bytes are read, parts the library reads too: a sector elsewhere
// that cannot be read never makes a volume look cut. Paths are host paths.
#include <span>
#include <string>

namespace unrar {

enum class VolumeEnd {
  Whole,    // ends with its end-of-archive block
  Cut,      // of a writer that ends every volume with that block (RAR 5, RAR
            // 3.x-4.x), and its last bytes are none
  Unknown,  // cannot tell: no signature, encrypted headers, a RAR 1.5-2.x volume
            // (which had no end block), bytes after the end block, a part that
            // cannot be read
};

// How the bytes of one volume (an SFX module before the signature allowed) end.
VolumeEnd CheckVolumeEnd(std::span<const unsigned char> volume);

// The same for the file at `hostPath`; Unknown when it cannot be read.
VolumeEnd CheckVolumeEndOfFile(const std::string& hostPath);

// Whether a RAR 5 archive carries a quick-open record (a copy of member headers
// at its end, which `rar a` adds unless told -qo-): its main header's locator
// names one. False for RAR 4, which has none, and for what cannot be read.
bool HasQuickOpenRecord(std::span<const unsigned char> volume);
bool HasQuickOpenRecordInFile(const std::string& hostPath);

}  // namespace unrar
