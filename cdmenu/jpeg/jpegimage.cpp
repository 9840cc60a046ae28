#include "cdmenu/jpeg/jpegimage.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/errors.h"
#include "platform/paths.h"

TJPEGImage::TJPEGImage(QWidget* parent)
    : QWidget(parent), jpegData_(std::make_shared<const std::vector<std::uint8_t>>()) {}

TJPEGImage::~TJPEGImage() = default;

void TJPEGImage::setFileName(const std::string& windowsPath) {
  rejectWhileDecoding();
  fileName_ = windowsPath;
  if (windowsPath.empty()) {
    jpegData_ = std::make_shared<const std::vector<std::uint8_t>>();
    Decode();
    return;
  }
  std::ifstream file(platform::HostPath(windowsPath), std::ios::binary);
  if (!file) throw platform::EFOpenError(windowsPath);
  auto bytes = std::make_shared<std::vector<std::uint8_t>>(std::istreambuf_iterator<char>(file),
                                                          std::istreambuf_iterator<char>());
  jpegData_ = std::move(bytes);
  Decode();  // the file stays open until here; the stream closes it on every path
}

void TJPEGImage::setAutoSize(bool value) {
  autoSize_ = value;
  if (autoSize_ && !picture_.isNull()) resize(picture_.size());
}

void TJPEGImage::setNumOfColors(TNumOfColors value) {
  rejectWhileDecoding();
  options_.numOfColors = value;
  Decode();
}

void TJPEGImage::setDCTMethod(TDCTMethod value) {
  rejectWhileDecoding();
  options_.dctMethod = value;
  Decode();
}

void TJPEGImage::setDither(TDither value) {
  rejectWhileDecoding();
  options_.dither = value;
  Decode();
}

void TJPEGImage::setBoolOption(int index, bool value) {
  rejectWhileDecoding();
  bool* const fields[] = {&options_.fastProcessing, &options_.grayScale, &options_.noSmooth,
                          &options_.onePass};
  *fields[index] = value;
  Decode();
}

void TJPEGImage::setProgressStep(int value) { options_.progressStep = std::clamp(value, 1, 100); }

void TJPEGImage::rejectWhileDecoding() const {
  if (decoding_) throw std::logic_error("The picture cannot be changed while it is being decoded");
}

void TJPEGImage::Decode() {}

void TJPEGImage::paintEvent(QPaintEvent*) {
  if (shown_.isNull()) return;
  QPainter painter(this);
  painter.drawPixmap(0, 0, shown_);
}
