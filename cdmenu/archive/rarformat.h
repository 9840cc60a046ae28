#pragma once
// Whether a RAR volume is whole: its blocks are walked from the signature to the
// end-of-archive block, by their sizes alone (nothing is decompressed). Paths
// are host paths.
#include <span>
#include <string>

namespace unrar {

enum class VolumeEnd {
  Whole,    // ends with its end-of-archive block (or is of the RAR 1.5-2.x kind,
            // which wrote none, and ends at a block's end)
  Cut,      // a block runs past the end of the bytes, or the end-of-archive block
            // is missing
  Unknown,  // not a RAR 4 or RAR 5 volume we can walk (no signature, encrypted
            // headers, a malformed header)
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
