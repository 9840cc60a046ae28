// jpeg_bench: the picture decode with the menu window's settings (256 colours,
// two-pass quantization, Floyd-Steinberg dithering, integer DCT) into the BMP
// stream, against djpeg -bmp -colors 256 on the same files. Both run as whole
// processes, interleaved; the medians of wall time and of CPU time (user +
// system, steadier on a shared machine) and the peak memory (largest resident
// set) of each are printed, with the ratio ours / djpeg. Build it without the
// sanitizers (e.g. -DCMAKE_BUILD_TYPE=Release -DCDMENU_SANITIZE=OFF).
//
//   jpeg_bench [runs]      (jpeg_decode is looked up next to this program)
//
// Pictures: the sample disc's background (509 x 462) and a 4000 x 3000 picture
// that this program synthesizes and encodes with cjpeg.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/benchutil.h"

namespace fs = std::filesystem;

namespace {

using bench::MustRun;
using bench::ProcessRun;

// A photo-like test picture: smooth colour fields, edges and some grain.
fs::path MakeBigPicture(const fs::path& dir) {
  const int w = 4000, h = 3000;
  const fs::path ppm = dir / "big.ppm", jpg = dir / "big.jpg";
  {
    std::ofstream out(ppm, std::ios::binary);
    out << "P6\n" << w << " " << h << "\n255\n";
    std::mt19937 rng(1234);
    std::uniform_int_distribution<int> grain(-12, 12);
    std::vector<unsigned char> row(3 * w);
    for (int y = 0; y < h; y++) {
      for (int x = 0; x < w; x++) {
        const double fx = x / double(w), fy = y / double(h);
        const double wave = std::sin(fx * 17.0 + std::cos(fy * 9.0) * 2.0);
        const bool disc = std::hypot(x - 2600.0, y - 1200.0) < 700.0;
        int r = int(120 + 100 * wave * fy) + (disc ? 60 : 0);
        int g = int(90 + 120 * fx * (1 - fy)) + grain(rng);
        int b = int(60 + 150 * fy + 40 * std::sin(fy * 40.0)) + grain(rng);
        row[3 * x] = static_cast<unsigned char>(std::clamp(r + grain(rng), 0, 255));
        row[3 * x + 1] = static_cast<unsigned char>(std::clamp(g, 0, 255));
        row[3 * x + 2] = static_cast<unsigned char>(std::clamp(b, 0, 255));
      }
      out.write(reinterpret_cast<const char*>(row.data()), std::streamsize(row.size()));
    }
  }
  MustRun({"cjpeg", "-quality", "90", "-outfile", jpg.string(), ppm.string()});
  fs::remove(ppm);
  return jpg;
}

void Compare(const std::string& label, const fs::path& picture, const fs::path& ours, int runs,
             std::uintmax_t bmpSize) {
  std::vector<double> oursTimes, djpegTimes, oursCpu, djpegCpu;
  long oursPeak = 0, djpegPeak = 0;
  for (int i = 0; i < runs; i++) {  // interleaved, so both see the same machine load
    ProcessRun a = MustRun({ours.string(), "-colors", "256", "-outfile", "/dev/null", picture.string()});
    ProcessRun b = MustRun({"djpeg", "-bmp", "-colors", "256", "-outfile", "/dev/null", picture.string()});
    oursTimes.push_back(a.seconds);
    djpegTimes.push_back(b.seconds);
    oursCpu.push_back(a.cpuSeconds);
    djpegCpu.push_back(b.cpuSeconds);
    oursPeak = std::max(oursPeak, a.maxRssKiB);
    djpegPeak = std::max(djpegPeak, b.maxRssKiB);
  }
  const double t = bench::Median(oursTimes), r = bench::Median(djpegTimes);
  const double tc = bench::Median(oursCpu), rc = bench::Median(djpegCpu);
  const double bmpMiB = bmpSize / 1048576.0;
  std::printf("%s (%d runs each)\n", label.c_str(), runs);
  std::printf("  wall  ours %8.1f ms   djpeg %8.1f ms   ratio %.3f\n", t * 1000, r * 1000, t / r);
  std::printf("  cpu   ours %8.1f ms   djpeg %8.1f ms   ratio %.3f\n", tc * 1000, rc * 1000, tc / rc);
  std::printf("  peak  ours %8.1f MiB  djpeg %8.1f MiB  ratio %.3f   (BMP %.1f MiB; 2 x BMP + 30 MiB = %.1f MiB)\n",
              oursPeak / 1024.0, djpegPeak / 1024.0, double(oursPeak) / djpegPeak, bmpMiB,
              2 * bmpMiB + 30);
}

// Size of the 8-bit BMP of a w x h picture.
std::uintmax_t BmpSize(std::uintmax_t w, std::uintmax_t h) { return 1078 + ((w + 3) / 4 * 4) * h; }

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
  const fs::path self = fs::canonical("/proc/self/exe");
  const fs::path ours = self.parent_path() / "jpeg_decode";
  const fs::path sample = fs::path(CDMENU_SOURCE_DIR) / "samples" / "disc" / "background.jpg";
  bench::TempFolder temp("jpeg-bench");
  const fs::path& dir = temp.path();

  std::printf("jpeg_bench: medians; reference tool: djpeg -bmp -colors 256 -outfile /dev/null; load average %.2f\n",
              bench::LoadAverage());
  Compare("509 x 462 (sample)", sample, ours, runs * 3, BmpSize(509, 462));
  const fs::path big = MakeBigPicture(dir);
  Compare("4000 x 3000", big, ours, runs, BmpSize(4000, 3000));
  return 0;
}
