// JPEG bytes through the decode into a BMP stream, with the window's options and a
// few others; every failure must be a decoding error, within the memory budget.
#include <cstdint>
#include <span>

#include "cdmenu/jpeg/jpegdecode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // The first byte picks the option set; the rest is the file.
  static const JpegOptions sets[] = {
      {},  // the window's: 256 colours, two passes, Floyd-Steinberg, integer transform
      {TNumOfColors::TrueColor, TDCTMethod::FastInteg, TDither::None, true, false, true, false, 7},
      {TNumOfColors::_16, TDCTMethod::FloatingPoint, TDither::Ordered, false, false, false, true, 100},
      {TNumOfColors::_256, TDCTMethod::Integ, TDither::FS, false, true, false, false, 1},
  };
  const JpegOptions& options = sets[data[0] % 4];
  std::span<const std::uint8_t> jpeg(data + 1, size - 1);
  try {
    std::vector<std::uint8_t> bmp = DecodeJpegToBmp(jpeg, options, [](int percent) {
      if (percent < 1 || percent > 100) __builtin_trap();
    });
    if (bmp.size() < 54 || bmp[0] != 'B' || bmp[1] != 'M') __builtin_trap();
  } catch (const EJPEGException&) {
  }
  return 0;
}
