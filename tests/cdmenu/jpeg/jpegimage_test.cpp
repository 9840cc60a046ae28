// TJPEGImage: reading the file, decoding on every assignment, the state kept on
// failure, progress, and what the control shows.
#include <gtest/gtest.h>

#include <QImage>
#include <QPointer>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <unistd.h>

#include "cdmenu/jpeg/jpegimage.h"
#include "jpegtestutil.h"
#include "platform/errors.h"

using namespace jpegtest;
namespace fs = std::filesystem;

namespace {

// Drive C: on a temporary folder that holds a few fixtures.
class JpegImageTest : public ::testing::Test {
protected:
  // The fixtures are copied, so a test may delete its file without harming the originals.
  void SetUp() override {
    drive_ = prefix_.addDrive('c', std::string("hd"));
    for (const char* name : {"wide.jpg", "rgb.jpg", "tall.jpg", "truncated.jpg", "cmyk.jpg",
                             "not-jpeg.jpg", "no-image.jpg", "huge-header.jpg"})
      fs::copy_file(Fixture(name), drive_ / name);
    // A folder with a picture's name: the path exists but cannot be read as a file.
    fs::create_directory(drive_ / "folder.jpg");
  }

  // The control as the menu window's design has it.
  std::unique_ptr<TJPEGImage> MakeControl() {
    // Auto size is on, but without a picture there is nothing to adapt to: the control stays 509
    // by 479 until a decode succeeds.
    auto image = std::make_unique<TJPEGImage>();
    image->SetAutoSize(true);
    image->resize(509, 479);
    return image;
  }

  // Runs djpeg with the options that match the control's settings and loads its BMP output, so the
  // tests compare the control's picture with djpeg's pixel by pixel.
  static QImage Reference(const std::string& fixture, const std::vector<std::string>& djpegArgs) {
    const Bytes bmp = Djpeg(djpegArgs, Fixture(fixture));
    return QImage::fromData(bmp.data(), static_cast<int>(bmp.size()), "BMP");
  }

  testing_support::TempPrefix prefix_;
  fs::path drive_;
};

TEST_F(JpegImageTest, StartsWithTheDesignDefaults) {
  TJPEGImage image;
  EXPECT_EQ(image.NumOfColors(), TNumOfColors::_256);
  EXPECT_EQ(image.DCTMethod(), TDCTMethod::Integ);
  EXPECT_EQ(image.Dither(), TDither::FS);
  EXPECT_FALSE(image.FastProcessing() || image.GrayScale() || image.NoSmooth() || image.OnePass());
  EXPECT_EQ(image.ProgressStep(), 10);
  EXPECT_EQ(image.FileName(), "");
  EXPECT_TRUE(image.JpegData().empty());
  EXPECT_TRUE(image.picture().isNull());
}

TEST_F(JpegImageTest, FileNameDecodesAndTakesThePictureSize) {
  auto image = MakeControl();
  image->move(5, 7);
  // Drive letter and file name differ in case from the host file wide.jpg and must still find it.
  image->SetFileName("c:\\WIDE.JPG");
  EXPECT_TRUE(image->JpegData() == ReadFile<Bytes>(drive_ / "wide.jpg"));
  // Auto size changes the width and height only; the position 5, 7 stays.
  EXPECT_EQ(image->geometry(), QRect(5, 7, 640, 400));
  EXPECT_EQ(image->picture().format(), QImage::Format_Indexed8);
  // The default of 256 colours gives a palette picture, hence the matching -colors option.
  EXPECT_EQ(image->picture(), Reference("wide.jpg", {"-colors", "256"}));

  // What is drawn is the picture.
  const QImage shown = image->grab().toImage();
  for (QPoint p : {QPoint(0, 0), QPoint(639, 399), QPoint(320, 17)})
    EXPECT_EQ(shown.pixel(p), image->picture().pixel(p)) << p.x() << "," << p.y();
}

TEST_F(JpegImageTest, WithoutAutoSizeTheControlKeepsItsSize) {
  TJPEGImage image;
  image.resize(100, 50);
  image.SetFileName("C:\\wide.jpg");
  // The picture has its full 640 by 400 even though the control is smaller.
  EXPECT_EQ(image.size(), QSize(100, 50));
  EXPECT_EQ(image.picture().size(), QSize(640, 400));
}

TEST_F(JpegImageTest, OptionsDecodeTheHeldBytesAgain) {
  auto image = MakeControl();
  image->SetFileName("C:\\wide.jpg");
  fs::remove(drive_ / "wide.jpg");  // an option change does not read the file again

  image->SetNumOfColors(TNumOfColors::TrueColor);
  // The conversion brings djpeg's output to the pixel format of the control's picture, so that the
  // comparison is about the colours.
  EXPECT_EQ(image->picture(), Reference("wide.jpg", {}).convertToFormat(image->picture().format()));
  image->SetGrayScale(true);
  EXPECT_EQ(image->picture(), Reference("wide.jpg", {"-grayscale"}));
  image->SetGrayScale(false);
  // Every setter decodes on its own; only the picture after the last one is compared, and it has
  // to reflect all the settings together.
  image->SetNumOfColors(TNumOfColors::_16);
  image->SetDither(TDither::Ordered);
  EXPECT_EQ(image->picture(), Reference("wide.jpg", {"-colors", "16", "-dither", "ordered"}));
  image->SetDither(TDither::FS);
  image->SetDCTMethod(TDCTMethod::FloatingPoint);
  image->SetFastProcessing(true);  // overrides the DCT method and the dither
  EXPECT_EQ(image->picture(), Reference("wide.jpg", {"-colors", "16", "-fast"}));
  // The DCT method stored before comes back into force: fast processing only overrode it, so the
  // reference below uses -dct float.
  image->SetFastProcessing(false);
  image->SetNoSmooth(true);
  image->SetOnePass(true);
  EXPECT_EQ(image->picture(),
            Reference("wide.jpg", {"-colors", "16", "-dct", "float", "-nosmooth", "-onepass"}));
}

TEST_F(JpegImageTest, AssigningTheCurrentValueDecodesAgain) {
  auto image = MakeControl();
  image->SetFileName("C:\\tall.jpg");
  const QImage before = image->picture();
  int calls = 0;
  // Set after the first load, so only the two decodes below are counted.
  image->OnProgress = [&](QObject*, int) { calls++; };
  image->SetNumOfColors(image->NumOfColors());
  image->SetOnePass(image->OnePass());
  // The default progress step is 10 percent, so one decode reports 100 / 10 = 10 times and two
  // report 20 times.
  EXPECT_EQ(calls, 20);  // ten per decode
  EXPECT_EQ(image->picture(), before);
}

TEST_F(JpegImageTest, WithNoBytesHeldOptionsOnlyStoreTheirValue) {
  auto image = MakeControl();
  int calls = 0;
  image->OnProgress = [&](QObject*, int) { calls++; };
  image->SetNumOfColors(TNumOfColors::_16);
  image->SetDCTMethod(TDCTMethod::FastInteg);
  image->SetDither(TDither::None);
  image->SetFastProcessing(true);
  image->SetGrayScale(true);
  image->SetNoSmooth(true);
  image->SetOnePass(true);
  EXPECT_EQ(image->NumOfColors(), TNumOfColors::_16);
  EXPECT_EQ(image->DCTMethod(), TDCTMethod::FastInteg);
  EXPECT_EQ(image->Dither(), TDither::None);
  EXPECT_TRUE(image->FastProcessing() && image->GrayScale() && image->NoSmooth() && image->OnePass());
  EXPECT_TRUE(image->picture().isNull());
  EXPECT_EQ(image->size(), QSize(509, 479));
  // No progress call means that none of the seven setters started a decode.
  EXPECT_EQ(calls, 0);
}

TEST_F(JpegImageTest, EmptyFileNameKeepsThePicture) {
  auto image = MakeControl();
  image->SetFileName("C:\\wide.jpg");
  const QImage shown = image->picture();
  // An empty name drops the held bytes but is no error: the picture and the size it gave the
  // control remain.
  image->SetFileName("");
  EXPECT_TRUE(image->JpegData().empty());
  EXPECT_EQ(image->picture(), shown);
  EXPECT_EQ(image->size(), QSize(640, 400));
  image->SetGrayScale(true);  // nothing held: nothing decoded
  EXPECT_EQ(image->picture(), shown);
}

TEST_F(JpegImageTest, FailuresKeepPictureAndSize) {
  struct Row {
    const char* fileName;
    std::string message;
    // Tells the two kinds of failure apart. nullptr: the file could not be opened, a plain
    // runtime_error comes, and the former bytes stay. A name: the file was read and its bytes are
    // held, then decoding failed with EJPEGException.
    const char* heldFile;  // the file whose bytes JpegData takes, if any
  } rows[] = {
      {"C:\\missing.jpg", "Cannot open file C:\\missing.jpg", nullptr},
      {"C:\\truncated.jpg", "Premature end of JPEG file", "truncated.jpg"},
      {"C:\\cmyk.jpg", "BMP output must be grayscale or RGB", "cmyk.jpg"},
      {"C:\\not-jpeg.jpg", "Not a JPEG file: starts with 0x89 0x50", "not-jpeg.jpg"},
      {"C:\\no-image.jpg", "JPEG datastream contains no image", "no-image.jpg"},
      {"C:\\huge-header.jpg", "Insufficient memory (case 0)", "huge-header.jpg"},
      {"Q:\\wide.jpg", "Cannot open file Q:\\wide.jpg", nullptr},  // drive not mapped
      {"C:\\folder.jpg", "Cannot open file C:\\folder.jpg", nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.fileName);
    auto image = MakeControl();
    // Each row begins with a good picture, so there is something a failure could wrongly change.
    image->SetFileName("C:\\wide.jpg");
    const QImage before = image->picture();
    const Bytes heldBefore = image->JpegData();
    try {
      image->SetFileName(row.fileName);
      ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), row.message);
      // EJPEGException is caught here as its base class; the cast finds out which of the two was
      // really thrown.
      EXPECT_EQ(dynamic_cast<const EJPEGException*>(&e) != nullptr, row.heldFile != nullptr);
    }
    // The new name is stored even when the file cannot be opened, so after a failure it may not
    // belong to the picture shown or the bytes held.
    EXPECT_EQ(image->FileName(), row.fileName);
    EXPECT_EQ(image->picture(), before);
    EXPECT_EQ(image->size(), QSize(640, 400));
    if (row.heldFile) {
      EXPECT_TRUE(image->JpegData() == ReadFile<Bytes>(drive_ / row.heldFile));
      // The bad bytes stay held: an option change fails the same way.
      EXPECT_THROW(image->SetOnePass(true), EJPEGException);
    } else {
      EXPECT_TRUE(image->JpegData() == heldBefore);
    }
  }
}

// Number of this process's descriptors open on `path`.
int OpenDescriptors(const fs::path& path) {
  // Counts by reading the links in /proc/self/fd, so it works on Linux only. A link that cannot be
  // read gives an empty path, which matches no file and is passed over.
  int count = 0;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd", ec)) {
    std::error_code linkError;
    if (fs::read_symlink(entry.path(), linkError) == path) count++;
  }
  return count;
}

TEST_F(JpegImageTest, FileStaysOpenDuringTheDecodeOnly) {
  auto image = MakeControl();
  // The links in /proc hold resolved paths, so the path to compare must be canonical; a symbolic
  // link in the temporary folder's path would otherwise give a count of 0.
  const fs::path tall = fs::canonical(drive_ / "tall.jpg");
  int openDuringDecode = 0;
  image->OnProgress = [&](QObject* sender, int) {
    EXPECT_EQ(sender, image.get());
    // Overwritten at each report, so the value checked below is that of the last one: the file is
    // still open then.
    openDuringDecode = OpenDescriptors(tall);
  };
  image->SetFileName("C:\\tall.jpg");
  EXPECT_EQ(openDuringDecode, 1);
  EXPECT_EQ(OpenDescriptors(tall), 0);

  // An exception from the handler passes through the decode to the caller of SetFileName(), and
  // the file must be closed on that way out too.
  image->OnProgress = [](QObject*, int) { throw std::runtime_error("handler failed"); };
  EXPECT_THROW(image->SetFileName("C:\\tall.jpg"), std::runtime_error);
  EXPECT_EQ(OpenDescriptors(tall), 0);
  // The throwing handler is still set; the exception type tells the decoder's own error from the
  // handler's.
  EXPECT_THROW(image->SetFileName("C:\\truncated.jpg"), EJPEGException);
  EXPECT_EQ(OpenDescriptors(fs::canonical(drive_ / "truncated.jpg")), 0);
}

TEST_F(JpegImageTest, WhileLoadingTheFileIsReadButNotDecoded) {
  auto image = MakeControl();
  image->SetLoading(true);
  image->SetFileName("C:\\wide.jpg");
  // Bytes are held by now, yet an option assignment must not decode them while loading is on.
  image->SetGrayScale(false);
  EXPECT_FALSE(image->JpegData().empty());
  EXPECT_TRUE(image->picture().isNull());
  EXPECT_EQ(image->size(), QSize(509, 479));
  image->SetLoading(false);
  // The first assignment after loading decodes the held bytes and only then does auto size take
  // effect. The value is the default one, so the decode does not depend on a change.
  image->SetDither(TDither::FS);
  EXPECT_EQ(image->size(), QSize(640, 400));
}

TEST_F(JpegImageTest, ProgressStepIsClamped) {
  TJPEGImage image;
  // Values outside 1 to 100 are moved to the nearer end: 0 and -5 become 1, and 101 becomes 100.
  for (auto [value, stored] : {std::pair{0, 1}, {-5, 1}, {1, 1}, {100, 100}, {101, 100}, {7, 7}}) {
    image.SetProgressStep(value);
    EXPECT_EQ(image.ProgressStep(), stored) << value;
  }
}

TEST_F(JpegImageTest, ChangesFromInsideOnProgressAreRefused) {
  auto image = MakeControl();
  image->SetFileName("C:\\wide.jpg");
  const QImage before = image->picture();
  // The nested call throws logic_error, which leaves the handler, ends the outer decode and comes
  // out of SetGrayScale().
  image->OnProgress = [&](QObject*, int) { image->SetFileName("C:\\rgb.jpg"); };
  EXPECT_THROW(image->SetGrayScale(true), std::logic_error);
  // The nested call is refused before it stores its name, so the control does not name rgb.jpg.
  EXPECT_EQ(image->FileName(), "C:\\wide.jpg");
  EXPECT_EQ(image->picture(), before);

  // The refusal ends with the decode: the control works again afterwards.
  image->OnProgress = nullptr;
  image->SetFileName("C:\\rgb.jpg");
  EXPECT_EQ(image->size(), QSize(37, 23));
}

TEST_F(JpegImageTest, ControlDeletedByItsProgressHandler) {
  // Held by a raw new because the handler deletes it; an owning pointer would delete it a second
  // time. QPointer turns null when the object goes, which the last check reads.
  QPointer<TJPEGImage> image = new TJPEGImage;
  image->OnProgress = [&](QObject*, int) { delete image.data(); };
  image->SetFileName("C:\\tall.jpg");  // must not touch the deleted control
  EXPECT_TRUE(image.isNull());
}

}  // namespace
