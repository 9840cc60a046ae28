#include "cdmenu/jpeg/jpegimage.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QPointer>
#include <QScopeGuard>
#include <algorithm>
#include <stdexcept>

#include "platform/errors.h"
#include "platform/files.h"

TJPEGImage::TJPEGImage(QWidget* parent)
    : QWidget(parent), jpegData_(std::make_shared<const std::vector<std::uint8_t>>()) {}

TJPEGImage::~TJPEGImage() = default;

void TJPEGImage::SetFileName(const std::string& windowsPath) {
  RejectWhileDecoding();
  fileName_ = windowsPath;
  if (windowsPath.empty()) {
    jpegData_ = std::make_shared<const std::vector<std::uint8_t>>();
    Decode();
    return;
  }
  // The file stays open while its bytes are decoded, and closes on every path.
  const platform::FileHandle file = platform::OpenFile(windowsPath);
  {
    // The bytes as read go before the decode: it needs the held copy only.
    const auto bytes = platform::ReadWholeFile(file);
    if (!bytes) throw platform::EFOpenError(windowsPath);
    jpegData_ = std::make_shared<const std::vector<std::uint8_t>>(bytes->begin(), bytes->end());
  }
  Decode();
}

void TJPEGImage::SetAutoSize(bool value) {
  autoSize_ = value;
  if (autoSize_ && !picture_.isNull()) resize(picture_.size());
}

void TJPEGImage::SetNumOfColors(TNumOfColors value) {
  RejectWhileDecoding();
  options_.numOfColors = value;
  Decode();
}

void TJPEGImage::SetDCTMethod(TDCTMethod value) {
  RejectWhileDecoding();
  options_.dctMethod = value;
  Decode();
}

void TJPEGImage::SetDither(TDither value) {
  RejectWhileDecoding();
  options_.dither = value;
  Decode();
}

void TJPEGImage::SetBoolOption(int index, bool value) {
  RejectWhileDecoding();
  bool* const fields[] = {&options_.fastProcessing, &options_.grayScale, &options_.noSmooth,
                          &options_.onePass};
  *fields[index] = value;
  Decode();
}

void TJPEGImage::SetProgressStep(int value) { options_.progressStep = std::clamp(value, 1, 100); }

void TJPEGImage::RejectWhileDecoding() const {
  if (decoding_) throw std::logic_error("The picture cannot be changed while it is being decoded");
}

namespace {

// Thrown through a running decode when the control was deleted by its own
// progress handler: the decode is then abandoned without touching the control.
struct ControlGone {};

// Qt's BMP reader; its allocation limit (256 MB by default) is raised for the
// pictures that the decode budget allows.
QImage LoadBmp(const std::vector<std::uint8_t>& bmp) {
  QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(bmp.data()),
                                             static_cast<qsizetype>(bmp.size()));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "BMP");
  const int previousLimit = QImageReader::allocationLimit();
  // The widest pixel format the reader makes of a BMP has 4 bytes per pixel.
  const int neededMB = static_cast<int>(kJpegMemoryBudget / (1 << 20)) * 4 / 3 + 1;
  if (previousLimit != 0 && previousLimit < neededMB) QImageReader::setAllocationLimit(neededMB);
  QImage image = reader.read();
  QImageReader::setAllocationLimit(previousLimit);
  if (image.isNull()) throw EJPEGException(reader.errorString().toStdString());
  return image;
}

}  // namespace

void TJPEGImage::Decode() {
  if (jpegData_->empty() || loading_) return;

  // The decode keeps its own reference to the bytes and a copy of the options,
  // so that nothing it uses can go away under it.
  const std::shared_ptr<const std::vector<std::uint8_t>> data = jpegData_;
  const JpegOptions options = options_;
  QPointer<TJPEGImage> self(this);
  auto progress = [this, &self](int percent) {
    auto handler = OnProgress;  // a copy: the handler may reassign or delete it
    if (handler) handler(this, percent);
    if (!self) throw ControlGone{};
  };

  std::vector<std::uint8_t> bmp;
  {
    // Changes are refused until the decode ends, however it ends; a control that
    // its progress handler deleted is left alone.
    decoding_ = true;
    const auto endDecoding = qScopeGuard([this, &self] {
      if (self) decoding_ = false;
    });
    try {
      bmp = DecodeJpegToBmp(*data, options, progress);
    } catch (const ControlGone&) {
      return;
    }
  }

  // The picture changes only now that the decode has succeeded.
  QImage image = LoadBmp(bmp);
  bmp = {};
  picture_ = std::move(image);
  shown_ = QPixmap::fromImage(picture_);
  if (autoSize_ && picture_.width() > 0 && picture_.height() > 0) resize(picture_.size());
  update();
}

void TJPEGImage::paintEvent(QPaintEvent*) {
  if (shown_.isNull()) return;
  QPainter painter(this);
  painter.drawPixmap(0, 0, shown_);
}
