#pragma once
// Helpers of the picture tests: fixture bytes and djpeg, the reference decoder.
#include <cstdint>
#include <string>
#include <vector>

#include "support/testsupport.h"

namespace jpegtest {

using Bytes = std::vector<std::uint8_t>;
using testing_support::ReadFile;

// A fixture of tests/data/jpeg.
std::filesystem::path Fixture(const std::string& name);
Bytes FixtureBytes(const std::string& name);

// The BMP that `djpeg -bmp <args> <input>` writes; fails the test when djpeg
// cannot be run or reports an error.
Bytes Djpeg(const std::vector<std::string>& args, const std::filesystem::path& input);

// A copy of a baseline JPEG whose frame header claims width x height pixels.
Bytes WithFrameSize(Bytes jpeg, unsigned width, unsigned height);

std::uint32_t LE32(const Bytes& bytes, std::size_t at);

}  // namespace jpegtest
