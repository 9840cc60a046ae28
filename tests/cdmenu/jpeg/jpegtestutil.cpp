/*
 * Supplies the picture tests with JPEG bytes, from disk or with altered dimensions, and with
 * djpeg's decoding of a file to compare against; failures are recorded in the running test and the
 * helpers still return.
 */
#include "jpegtestutil.h"

#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

namespace jpegtest {

namespace fs = std::filesystem;

fs::path Fixture(const std::string& name) { return testing_support::DataDir() / "jpeg" / name; }

Bytes FixtureBytes(const std::string& name) {
  Bytes bytes = ReadFile<Bytes>(Fixture(name));
  EXPECT_FALSE(bytes.empty()) << "missing fixture " << name;
  return bytes;
}

Bytes Djpeg(const std::vector<std::string>& args, const fs::path& input) {
  testing_support::TempDir dir;
  const fs::path out = dir.path() / "out.bmp";
  QStringList arguments{"-bmp"};
  for (const std::string& a : args) arguments << QString::fromStdString(a);
  arguments << "-outfile" << QString::fromStdString(out.string())
            << QString::fromStdString(input.string());
  QProcess djpeg;
  djpeg.start("djpeg", arguments);
  // The wait, at most 30 seconds, also fails when djpeg could not start, so the exit status is
  // read only after a finished run.
  if (!djpeg.waitForFinished(30000) || djpeg.exitStatus() != QProcess::NormalExit ||
      djpeg.exitCode() != 0) {
    ADD_FAILURE() << "djpeg (libjpeg-turbo-progs) failed on " << input << ": "
                  << djpeg.errorString().toStdString() << " "
                  << djpeg.readAllStandardError().toStdString();
    return {};
  }
  return ReadFile<Bytes>(out);
}

Bytes WithFrameSize(Bytes jpeg, unsigned width, unsigned height) {
  for (std::size_t i = 0; i + 9 < jpeg.size(); i++) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      // After the two marker bytes come a two-byte length and one precision byte, then height
      // before width, high byte first: 640 becomes 02 80.
      jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8);
      jpeg[i + 6] = static_cast<std::uint8_t>(height);
      jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
      jpeg[i + 8] = static_cast<std::uint8_t>(width);
      return jpeg;
    }
  }
  ADD_FAILURE() << "no baseline frame header";
  return jpeg;
}

std::uint32_t LE32(const Bytes& bytes, std::size_t at) {
  if (at + 4 > bytes.size()) return 0;
  // The top byte is widened to unsigned first, since 0x80 or more shifted by 24 would not fit an
  // int.
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | std::uint32_t{bytes[at + 3]} << 24;
}

}  // namespace jpegtest
