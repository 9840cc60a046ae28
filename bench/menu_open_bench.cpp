// How long the menu window takes to open on hostile Install.Ini files (a 10 MB line,
// a section of 100,000 keys, binary garbage) against the sample disc's file, as the
// median of several openings on the offscreen platform. Prints each figure and its
// ratio to the sample's. The menu should still open within a second.
#include <QApplication>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/benchutil.h"
#include "cdmenu/menu/mainform.h"
#include "platform/drives.h"
#include "platform/msgbox.h"

namespace fs = std::filesystem;

static double OpenMedianMs(int runs) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i)
    times.push_back(1000 * bench::Seconds([] {
                      TMainForm form("D:\\");
                      QApplication::processEvents();
                    }));
  return bench::Median(times);
}

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  // The sample names an icon and a cursor that are not copied here; no box may wait.
  platform::SetMessageBoxHook([](const platform::MessageBoxCall&) { return platform::IDOK; });
  bench::TempFolder temp("menu-open-bench");
  const fs::path& root = temp.path();
  fs::create_directories(root / "prefix" / "dosdevices");
  fs::create_directories(root / "disc");
  fs::create_directory_symlink(root / "disc", root / "prefix" / "dosdevices" / "d:");
  setenv("WINEPREFIX", (root / "prefix").c_str(), 1);
  platform::ReloadDriveMap();

  std::string sample;
  {
    std::ifstream in(fs::path(CDMENU_SOURCE_DIR) / "samples" / "disc" / "Install.Ini", std::ios::binary);
    sample.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    sample.replace(sample.find("Image="), 6, "NoImage=");  // the layout only, no picture decode
  }
  std::string keys = "[Quit]\n";
  for (int i = 0; i < 100000; ++i) keys += "Key" + std::to_string(i) + "=" + std::to_string(i) + "\n";
  std::string garbage(1 << 20, '\0');
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 2654435761u) >> 13);
  struct Case { const char* name; std::string text; };
  const Case cases[] = {
      {"sample Install.Ini", sample},
      {"10 MB line", "[Quit]\n" + std::string(10 << 20, 'x') + "\n" + sample},
      {"100,000 keys", keys + sample},
      {"1 MB binary garbage", garbage},
  };
  std::printf("menu_open_bench: medians of 5 openings; load average %.2f\n", bench::LoadAverage());
  double base = 0;
  for (const auto& c : cases) {
    std::ofstream(root / "disc" / "Install.Ini", std::ios::binary | std::ios::trunc) << c.text;
    double ms = OpenMedianMs(5);
    if (base == 0) base = ms;
    std::printf("%-22s %8.1f ms  ratio %.2f to the sample%s\n", c.name, ms, ms / base,
                ms < 1000 ? "" : "  (over a second)");
  }
  return 0;
}
