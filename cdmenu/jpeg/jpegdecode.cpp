#include "cdmenu/jpeg/jpegdecode.h"

std::vector<std::uint8_t> DecodeJpegToBmp(std::span<const std::uint8_t>, const JpegOptions&,
                                          const std::function<void(int)>&) {
  throw EJPEGException("not implemented yet");
}
