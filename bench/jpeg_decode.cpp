// jpeg_decode: decodes a JPEG file into the BMP byte stream exactly as the menu
// window's picture control does, and writes it to a file (or /dev/null). The
// benchmark runs it as a whole process next to djpeg; it takes a subset of
// djpeg's options so that the two command lines stay alike.
//
//   jpeg_decode [-colors 256|16] [-onepass] [-dither fs|none|ordered]
//               [-dct int|fast|float] [-grayscale] [-nosmooth] [-fast]
//               -outfile <file> <input.jpg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "cdmenu/jpeg/jpegdecode.h"

int main(int argc, char** argv) {
  JpegOptions options;
  options.numOfColors = TNumOfColors::TrueColor;  // like djpeg: no quantization unless asked
  std::string outFile, inFile;
  for (int i = 1; i < argc; i++) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "-colors" && hasValue) {
      options.numOfColors = std::string(argv[++i]) == "16" ? TNumOfColors::_16 : TNumOfColors::_256;
    } else if (arg == "-onepass") {
      options.onePass = true;
    } else if (arg == "-dither" && hasValue) {
      const std::string v = argv[++i];
      options.dither = v == "none" ? TDither::None : v == "ordered" ? TDither::Ordered : TDither::FS;
    } else if (arg == "-dct" && hasValue) {
      const std::string v = argv[++i];
      options.dctMethod = v == "fast"    ? TDCTMethod::FastInteg
                          : v == "float" ? TDCTMethod::FloatingPoint
                                         : TDCTMethod::Integ;
    } else if (arg == "-grayscale") {
      options.grayScale = true;
    } else if (arg == "-nosmooth") {
      options.noSmooth = true;
    } else if (arg == "-fast") {
      options.fastProcessing = true;
    } else if (arg == "-outfile" && hasValue) {
      outFile = argv[++i];
    } else if (arg == "-bmp") {
      // the only output format
    } else if (!arg.empty() && arg[0] != '-') {
      inFile = arg;
    } else {
      std::cerr << "jpeg_decode: unknown option " << arg << "\n";
      return 2;
    }
  }
  if (inFile.empty() || outFile.empty()) {
    std::cerr << "usage: jpeg_decode [options] -outfile <file> <input.jpg>\n";
    return 2;
  }

  std::ifstream in(inFile, std::ios::binary | std::ios::ate);
  if (!in) {
    std::cerr << "jpeg_decode: cannot open " << inFile << "\n";
    return 1;
  }
  std::vector<std::uint8_t> jpeg(static_cast<std::size_t>(in.tellg()));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
  try {
    const std::vector<std::uint8_t> bmp = DecodeJpegToBmp(jpeg, options);
    std::ofstream out(outFile, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
    if (!out) {
      std::cerr << "jpeg_decode: cannot write " << outFile << "\n";
      return 1;
    }
  } catch (const EJPEGException& e) {
    std::cerr << "jpeg_decode: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
