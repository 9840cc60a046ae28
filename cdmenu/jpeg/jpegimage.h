#pragma once
// TJPEGImage: a picture control that shows a JPEG file. The whole file is held in
// memory; every assignment to FileName or to one of the seven decoding options
// decodes it again (synchronously) into an in-memory BMP, which becomes the
// control's picture. With AutoSize the control takes the picture's size.
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cdmenu/jpeg/jpegdecode.h"

class TJPEGImage : public QWidget {
  Q_OBJECT
public:
  explicit TJPEGImage(QWidget* parent = nullptr);
  ~TJPEGImage() override;

  // Reads the whole file and decodes it before returning; throws
  // platform::EFOpenError (file cannot be opened) or EJPEGException (data cannot
  // be decoded), keeping the previous picture and size on failure. An empty name
  // empties the held data and keeps the picture on screen.
  void SetFileName(const std::string& windowsPath);
  const std::string& FileName() const { return fileName_; }

  void SetAutoSize(bool value);
  bool AutoSize() const { return autoSize_; }

  // Each option setter stores its value and decodes the held data again (also
  // when the value is the current one); with no data held nothing else happens.
  void SetNumOfColors(TNumOfColors value);
  void SetDCTMethod(TDCTMethod value);
  void SetDither(TDither value);
  void SetFastProcessing(bool value) { SetBoolOption(0, value); }
  void SetGrayScale(bool value) { SetBoolOption(1, value); }
  void SetNoSmooth(bool value) { SetBoolOption(2, value); }
  void SetOnePass(bool value) { SetBoolOption(3, value); }
  TNumOfColors NumOfColors() const { return options_.numOfColors; }
  TDCTMethod DCTMethod() const { return options_.dctMethod; }
  TDither Dither() const { return options_.dither; }
  bool FastProcessing() const { return options_.fastProcessing; }
  bool GrayScale() const { return options_.grayScale; }
  bool NoSmooth() const { return options_.noSmooth; }
  bool OnePass() const { return options_.onePass; }

  // Percent step of OnProgress (a divisor): values outside 1..100 are clamped.
  void SetProgressStep(int value);
  int ProgressStep() const { return options_.progressStep; }

  // Called during a decode each time the decoded share of rows reaches a new
  // multiple of ProgressStep percent (never at 0 %), with this control as sender.
  std::function<void(QObject* sender, int percent)> OnProgress;

  // While set, the control is being set up from its design: FileName still reads
  // the file but nothing is decoded until the next assignment after loading.
  void SetLoading(bool value) { loading_ = value; }
  bool Loading() const { return loading_; }

  // The bytes of the file last read through FileName (empty until then).
  const std::vector<std::uint8_t>& JpegData() const { return *jpegData_; }
  // The decoded picture as loaded from the BMP (null until the first decode).
  const QImage& picture() const { return picture_; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  void SetBoolOption(int index, bool value);
  void Decode();
  void RejectWhileDecoding() const;

  std::shared_ptr<const std::vector<std::uint8_t>> jpegData_;
  JpegOptions options_;
  std::string fileName_;
  bool autoSize_ = false;
  bool loading_ = false;
  bool decoding_ = false;
  QImage picture_;
  QPixmap shown_;
};
