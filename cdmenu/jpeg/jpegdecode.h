#pragma once
// Decoding of a JPEG datastream held in memory into a Windows BMP file image,
// with libjpeg under the picture control's options. No GUI here: the control
// (jpegimage.h) and the benchmark use it alike.
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <vector>

// Every decoding failure, carrying the library's (or the BMP writer's) message.
class EJPEGException : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

enum class TNumOfColors : unsigned char { _16, _256, TrueColor };
enum class TDCTMethod : unsigned char { Integ, FastInteg, FloatingPoint };
enum class TDither : unsigned char { None, FS, Ordered };

struct JpegOptions {
  TNumOfColors numOfColors = TNumOfColors::_256;
  TDCTMethod dctMethod = TDCTMethod::Integ;
  TDither dither = TDither::FS;
  bool fastProcessing = false;
  bool grayScale = false;
  bool noSmooth = false;
  bool onePass = false;
  int progressStep = 10;  // 1..100
};

// The most memory one decode may ask of the library (its max_memory_to_use);
// a picture that would need more fails with the library's message.
inline constexpr long kJpegMemoryBudget = 1L << 30;

// Decodes `jpeg` into a complete BMP byte stream. `progress` (may be empty) is
// called with the percent of rows done each time it reaches a new multiple of
// options.progressStep. Throws EJPEGException on every decoding failure;
// exceptions from `progress` pass through unchanged.
std::vector<std::uint8_t> DecodeJpegToBmp(std::span<const std::uint8_t> jpeg,
                                          const JpegOptions& options,
                                          const std::function<void(int percent)>& progress = {});
