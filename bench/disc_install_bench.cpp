// disc_install_bench: the install from an optical drive against `unrar x` from the
// same drive. The disc is tests/tools/disc-drive serving a folder through FUSE at
// 52x (7.8 MB/s) and at 8x (1.2 MB/s), 100 ms a seek, mounted afresh for every
// run so that nothing comes from the page cache (but Install.Ini, which the menu
// has read by the time Install is clicked). The install runs as the player
// starts it, from OK in the directory dialog to the success box (its last step
// writes what it unpacked through to the disk), with the progress dialog live
// (on the offscreen platform unless a display is set); `unrar x` runs on the same
// archive into the same emptied folder. Archives: 300 files of 40 KB, 10,000
// files of 1-10 KB (with rar's quick-open record, and without it) and 200 files
// of 1 MB. It prints the medians of interleaved
// runs and their ratio (ours / unrar x; the goal is at most 1.05), and how much of
// the install the flush took (`unrar x` flushes nothing). Needs root (or FUSE
// rights) and Debian's python3-fusepy.
//
//   disc_install_bench [runs] [ARCHIVE@SPEED ...]   (3 runs; by default every
//                       archive, FILES300 SMALL SMALLNOQO MEDIUM, at 52x and 8x)
#include <QApplication>
#include <csignal>
#include <fstream>
#include <random>
#include <spawn.h>
#include <thread>

#include "bench/benchutil.h"
#include "bench/dialoginstall.h"
#include "platform/disk.h"
#include "platform/files.h"
#include "platform/locale.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Speed {
  const char* name;
  const char* rate;  // as disc-drive takes it
};
const Speed kSpeeds[] = {{"52x", "7.8M"}, {"8x", "1.2M"}};
constexpr const char* kSeekMs = "100";

struct Archive {
  const char* name;
  const char* label;
  void (*make)(const fs::path& content, std::mt19937_64& random);
  std::vector<std::string> switches;  // for `rar a`, beyond the common ones
};

const Archive kArchives[] = {
    {"FILES300", "300 files of 40 KB",
     [](const fs::path& c, std::mt19937_64& r) { bench::WriteGameFiles(c / "DATA", 300, 40 << 10, 40 << 10, 100, r); },
     {}},
    {"SMALL", "10,000 files of 1-10 KB",
     [](const fs::path& c, std::mt19937_64& r) { bench::WriteGameFiles(c / "DATA", 10000, 1 << 10, 10 << 10, 100, r); },
     {}},
    // The same without the quick-open record, whose reading costs the library a
    // time per member of its own.
    {"SMALLNOQO", "the same, rar a -qo-",
     [](const fs::path& c, std::mt19937_64& r) { bench::WriteGameFiles(c / "DATA", 10000, 1 << 10, 10 << 10, 100, r); },
     {"-qo-"}},
    {"MEDIUM", "200 files of 1 MB",
     [](const fs::path& c, std::mt19937_64& r) { bench::WriteGameFiles(c / "DATA", 200, 1 << 20, 1 << 20, 20, r); },
     {}},
};

// The disc folder served at a mount point for the life of the object.
class MountedDrive {
public:
  MountedDrive(const fs::path& folder, const fs::path& mountpoint, const Speed& speed, const fs::path& work)
      : mountpoint_(mountpoint), ready_(work / "drive.ready") {
    fs::remove(ready_);
    fs::create_directories(mountpoint);
    const std::string tool = std::string(CDMENU_SOURCE_DIR) + "/tests/tools/disc-drive";
    std::vector<std::string> args = {tool, "--speed", speed.rate, "--seek", kSeekMs, "--ready", ready_.string(),
                                     folder.string(), mountpoint.string()};
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    if (::posix_spawn(&pid_, tool.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
      std::fprintf(stderr, "cannot start %s\n", tool.c_str());
      std::exit(1);
    }
    for (int wait = 0; wait < 100 && !fs::exists(ready_); ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!fs::exists(ready_)) {
      std::fprintf(stderr, "the disc did not mount (FUSE and python3-fusepy needed)\n");
      std::exit(1);
    }
  }
  ~MountedDrive() {
    bench::RunProcess({"fusermount", "-u", "-z", mountpoint_.string()}, {}, true);
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }

private:
  fs::path mountpoint_, ready_;
  pid_t pid_ = -1;
};

struct OurRun {
  double seconds = 0;  // from OK to the success box
  double flush = 0;    // of which the flush
};

// One install as the player makes it, with the real flush timed (the hook
// stands aside while it runs).
OurRun Install(const std::string& programFolder) {
  OurRun run;
  platform::FlushToDiskHook previousFlush =
      platform::SetFlushToDiskHook([&run](const std::string& folder, const std::vector<std::string>& files) {
        platform::FlushToDiskHook self = platform::SetFlushToDiskHook({});
        bool flushed = false;
        run.flush = bench::Seconds([&] { flushed = platform::FlushToDisk(folder, files); });
        platform::SetFlushToDiskHook(std::move(self));
        return flushed;
      });
  // The menu read Install.Ini when it opened and at each hover and click since:
  // the page cache holds it when the player clicks Install.
  platform::ReadWholeFile(programFolder + "Install.Ini");
  run.seconds = bench::InstallThroughDialogs(programFolder).seconds;
  platform::SetFlushToDiskHook(std::move(previousFlush));
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  std::vector<std::string> only;
  for (int i = 2; i < argc; ++i) only.push_back(argv[i]);
  if (!std::getenv("DISPLAY")) ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  platform::UseUtf8CharacterLocale();

  bench::TempFolder work("disc-install-bench");
  const fs::path folder = work.path() / "folder", disc = work.path() / "disc", target = work.path() / "target";
  for (const fs::path& made : {folder, disc, target}) fs::create_directories(made);
  bench::UseWinePrefix(work.path() / "prefix", target, disc, "cdrom");

  std::printf("disc_install_bench: the install from OK to the success box (platform %s) against unrar x -idq, from "
              "a disc drive at %s ms a seek mounted afresh for each run; medians of %d interleaved runs; load "
              "average %.2f\n",
              QApplication::platformName().toUtf8().constData(), kSeekMs, runs, bench::LoadAverage());
  std::printf("%-26s %-5s %10s %8s %10s %7s\n", "archive", "speed", "install s", "flush s", "unrar x s", "ratio");
  for (const Archive& archive : kArchives) {
    std::vector<const Speed*> speeds;
    for (const Speed& speed : kSpeeds) {
      const std::string key = std::string(archive.name) + "@" + speed.name;
      if (only.empty() || std::find(only.begin(), only.end(), key) != only.end()) speeds.push_back(&speed);
    }
    if (speeds.empty()) continue;
    std::mt19937_64 random(1998);
    const fs::path content = work.path() / "content";
    archive.make(content, random);
    const std::string file = std::string(archive.name) + ".RAR";
    std::vector<std::string> rar = {"rar", "a", "-r", "-m1", "-ma5", "-idq"};
    rar.insert(rar.end(), archive.switches.begin(), archive.switches.end());
    rar.insert(rar.end(), {(folder / file).string(), "DATA"});
    bench::MustRun(rar, content);
    fs::remove_all(content);
    std::ofstream(folder / "Install.Ini") << "[Config]\r\nRar=" << file << "\r\n";
    for (const Speed* speed : speeds) {
      std::vector<double> ours, flushes, unrar;
      for (int i = 0; i < runs; ++i) {
        for (int step = 0; step < 2; ++step) {  // the order turns with each run
          bench::EmptyFolder(target);
          MountedDrive drive(folder, disc, *speed, work.path());
          if ((step + i) % 2 == 0) {
            OurRun run = Install("D:\\");
            ours.push_back(run.seconds);
            flushes.push_back(run.flush);
          } else {
            unrar.push_back(bench::MustRun({"unrar", "x", "-idq", "-y", (disc / file).string(), target.string() + "/"})
                                .seconds);
          }
        }
      }
      std::printf("%-26s %-5s %10.2f %8.2f %10.2f %7.3f\n", archive.label, speed->name, bench::Median(ours),
                  bench::Median(flushes), bench::Median(unrar), bench::Median(ours) / bench::Median(unrar));
      std::fflush(stdout);
    }
    fs::remove(folder / file);
  }
  bench::EmptyFolder(target);
  return 0;
}
