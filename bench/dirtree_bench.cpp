// Expanding a folder of 10,000 and of 20,000 subfolders in the directory tree,
// through the expand query (one level of look-ahead, two shell queries per
// node), on a drive of a temporary prefix. Prints the times, their ratio, and
// each time against `find -maxdepth 2` over the same folder (the bare cost of
// the directory searches the expansion makes).
#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/stat.h>

#include "bench/benchutil.h"
#include "cdmenu/dirtree/dirtree.h"
#include "platform/drives.h"

namespace fs = std::filesystem;
constexpr int kRuns = 3;

namespace {

// A prefix whose drive C: is `folder`.
fs::path MakePrefix(const fs::path& root, const fs::path& folder) {
  fs::path prefix = root / "prefix";
  fs::create_directories(prefix / "dosdevices");
  std::ofstream(prefix / "system.reg") << "WINE REGISTRY Version 2\n";
  fs::create_directory_symlink(folder, prefix / "dosdevices" / "c:");
  return prefix;
}

void MakeFolders(const fs::path& folder, int count) {
  fs::create_directories(folder);
  char name[32];
  for (int i = 0; i < count; ++i) {
    std::snprintf(name, sizeof name, "folder %05d", i);
    ::mkdir((folder / name).c_str(), 0777);
  }
}

double FindTime(const fs::path& folder) {
  return bench::MustRun({"find", folder.string(), "-mindepth", "1", "-maxdepth", "2", "-type", "d"}).seconds;
}

// One expansion in a fresh tree, laid out and painted.
double ExpandOnce(int count) {
  Tdirtree tree;
  tree.resize(300, 400);
  tree.show();
  QApplication::processEvents();
  QTreeWidgetItem* drive = tree.topLevelItem(0);
  double seconds = bench::Seconds([&] {
    tree.ExpandNode(drive);
    QApplication::processEvents();
  });
  if (drive->childCount() != count) std::fprintf(stderr, "expected %d nodes, got %d\n", count, drive->childCount());
  return seconds;
}

double ExpandTime(const fs::path& root, int count) {
  fs::path folder = root / bench::Numbered("c", count);
  MakeFolders(folder, count);
  fs::path prefix = MakePrefix(root / std::to_string(count), folder);
  ::setenv("WINEPREFIX", prefix.c_str(), 1);
  platform::ReloadDriveMap();

  // The best of a few runs: the machine is shared, and the best run is the one
  // least disturbed by others.
  const double seconds = bench::Best(kRuns, [&] { return ExpandOnce(count); });
  const double find = bench::Best(kRuns, [&] { return FindTime(folder); });
  std::printf("expand %5d subfolders: %.3f s  (find -maxdepth 2: %.3f s, ratio %.2f)\n", count, seconds,
              find, seconds / find);
  return seconds;
}

} // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  QIcon::setThemeSearchPaths({"/usr/share/icons"});
  QIcon::setThemeName("Adwaita");
  bench::TempFolder temp("dirtree-bench");
  const fs::path& root = temp.path();
  std::printf("dirtree_bench: load average %.2f\n", bench::LoadAverage());

  double t10 = ExpandTime(root, 10000);
  double t20 = ExpandTime(root, 20000);
  std::printf("ratio 20,000 / 10,000: %.2f (target at most 2.3; 10,000 in under 0.5 s; best of %d runs)\n",
              t20 / t10, kRuns);
  return 0;
}
