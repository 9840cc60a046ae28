// install_bench: the whole install run, from OK in the directory dialog to the
// success box, with the progress dialog live on an X display (a private Xvfb when
// there is none), against `unrar x` on the same archive. The archives are made
// here with `rar`: 10,000 files of 1-10 KB, 200 files of 1 MB and one file of
// 500 MB; the 10,000 files of 1-10 KB again without the quick-open record `rar`
// adds by default (-qo-), which the library reads each header through at a cost
// per member of its own; then many small members: solid, 5,000 and 20,000 in
// 100 folders (and how the time grows from one to the other), 10,000 in 200
// folders without the record, and the same with rar's default (whose record
// holds none of these small members' headers); last, as a disc author makes
// them with `rar a -r` and its defaults (compression, RAR 5 and the quick-open
// record): 10,000, 40,000 and 100,000 files of 1-10 KB in 100 folders (and how
// the time grows from 10,000 to each), and 100,000 in 2,000 folders eight deep.
// For each it prints the medians of interleaved runs and their ratio (ours /
// unrar x; the target is at most 1.10), in wall time and in CPU time (user +
// system, steadier on a shared machine), and the peak memory the run adds to the
// program against unrar x's own peak (started through measured_run, so that the
// benchmark's size is not counted into it). The install puts what it wrote through
// to the disk before its success box, which unrar x does not: the wall time is also
// set against unrar x followed by a sync of the target's file system, the same
// promise. It also times the library alone
// (its read-header/process-file loop, no dialog, no callbacks), the floor of any
// run through the library: for many small members the install's target is at
// most 1.05 times that. The first line names the UnRAR library the run loaded.
//
//   install_bench [--library DIR] [runs] [SMALL SMALLNOQO MEDIUM BIG SOLID5K SOLID20K FLAT10K
//                  QUICKOPEN10K DEFAULT10K DEFAULT40K DEFAULT100K DEEP100K]
//                                               (5 runs and every archive by default)
//
// --library DIR runs with the libunrar.so.5 in DIR instead of the system's (the
// Debian package's): the disc's programs carry the one scripts/build-unrar builds,
// `install_bench --library "$(scripts/build-unrar)/lib"`.
#include <QApplication>
#include <csignal>
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <map>
#include <random>

#include "bench/benchutil.h"
#include "bench/dialoginstall.h"
#include "cdmenu/archive/unrararchive.h"
#include "platform/locale.h"

namespace {

using bench::CpuSeconds;
namespace fs = std::filesystem;

// A private Xvfb for the length of the benchmark, unless a display is given.
class PrivateX {
public:
  PrivateX() {
    if (std::getenv("DISPLAY") || std::getenv("QT_QPA_PLATFORM")) return;
    // Other servers may hold some displays: try a few numbers.
    for (int attempt = 0; attempt < 10; ++attempt) {
      const std::string display = bench::Numbered(":", 200 + (::getpid() + attempt * 37) % 700);
      if (Start(display)) {
        ::setenv("DISPLAY", display.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        return;
      }
      Stop();
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }
  ~PrivateX() { Stop(); }

private:
  // Starts Xvfb on `display`; true once it answers.
  bool Start(const std::string& display) {
    pid_ = ::fork();
    if (pid_ == 0) {
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, STDOUT_FILENO);
      ::dup2(null, STDERR_FILENO);
      ::execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
      ::_exit(127);
    }
    for (int wait = 0; wait < 30; ++wait) {
      if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
      }
      if (bench::RunProcess({"xdpyinfo", "-display", display}, {}, true).exitCode == 0) return true;
      ::usleep(100000);
    }
    return false;
  }
  void Stop() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
  }

  pid_t pid_ = -1;
};

using bench::WriteGameFile;

struct Archive {
  const char* label;
  const char* file;
  void (*make)(const fs::path& content, std::mt19937_64& random);
  std::vector<std::string> switches;  // for `rar a`, beyond the common ones
  bool rarDefaults = false;           // made with `rar a -r` alone: none of the common switches
};

// `count` small text-like files of 100-2,000 bytes spread over `folders` folders,
// T00/N000.TXT, T01/N000.TXT, ...: a solid archive stores them by name across
// the folders, so consecutive members lie in different folders.
void SmallFiles(const fs::path& content, std::mt19937_64& random, int count, int folders) {
  std::uniform_int_distribution<std::size_t> size(100, 2000);
  for (int i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "T%03d/N%04d.TXT", i % folders, i / folders);
    WriteGameFile(content / "DATA" / name, size(random), 4, random);
  }
}

// `count` files of 1-10 KB in 100 folders, DATA/D0/F0.DAT, ...
void DataFiles(const fs::path& content, std::mt19937_64& random, int count) {
  bench::WriteGameFiles(content / "DATA", count, 1024, 10240, count / 100, random);
}

void SmallDataFiles(const fs::path& content, std::mt19937_64& random) { DataFiles(content, random, 10000); }

// 100,000 files of 1-10 KB, 50 in each of 2,000 folders eight levels below DATA
// (5 x 5 x 5 x 2 x 2 x 2 x 2 x 1 of them).
void DeepDataFiles(const fs::path& content, std::mt19937_64& random) {
  constexpr int kBranches[] = {5, 5, 5, 2, 2, 2, 2, 1};
  std::uniform_int_distribution<std::size_t> size(1024, 10240);
  for (int i = 0; i < 100000; ++i) {
    fs::path folder = content / "DATA";
    int leaf = i / 50;
    for (int level = 0; level < 8; ++level) {
      folder /= bench::Numbered(std::string(1, static_cast<char>('A' + level)), leaf % kBranches[level]);
      leaf /= kBranches[level];
    }
    std::string name = bench::Numbered("F", i);
    WriteGameFile(folder / name.append(".DAT"), size(random), 5, random);
  }
}

const Archive kArchives[] = {
    {"10,000 files of 1-10 KB", "SMALL.RAR", SmallDataFiles, {}},
    {"10,000 files of 1-10 KB without the quick-open record (rar a -qo-)", "SMALLNOQO.RAR", SmallDataFiles, {"-qo-"}},
    {"200 files of 1 MB", "MEDIUM.RAR",
     [](const fs::path& content, std::mt19937_64& random) {
       for (int i = 0; i < 200; ++i)
         WriteGameFile(bench::GameFilePath(content / "DATA", i / 20, i), 1 << 20, 5, random);
     },
     {}},
    {"one file of 500 MB", "BIG.RAR",
     [](const fs::path& content, std::mt19937_64& random) {
       WriteGameFile(content / "DATA" / "MOVIE.BIN", 500u << 20, 6, random);
     },
     {}},
    // Many small members without the quick-open record (whose cost per member is
    // the library's own, shown by SMALL against SMALLNOQO): solid, and not.
    {"solid, 5,000 small files in 100 folders", "SOLID5K.RAR",
     [](const fs::path& content, std::mt19937_64& random) { SmallFiles(content, random, 5000, 100); },
     {"-s", "-qo-"}},
    {"solid, 20,000 small files in 100 folders", "SOLID20K.RAR",
     [](const fs::path& content, std::mt19937_64& random) { SmallFiles(content, random, 20000, 100); },
     {"-s", "-qo-"}},
    {"10,000 small files in 200 folders", "FLAT10K.RAR",
     [](const fs::path& content, std::mt19937_64& random) { SmallFiles(content, random, 10000, 200); }, {"-qo-"}},
    {"10,000 small files in 200 folders, rar's default quick-open record", "QUICKOPEN10K.RAR",
     [](const fs::path& content, std::mt19937_64& random) { SmallFiles(content, random, 10000, 200); }, {}},
    // As a disc author makes them: `rar a -r`, its compression and its quick-open record.
    {"10,000 files of 1-10 KB in 100 folders, rar's defaults", "DEFAULT10K.RAR", SmallDataFiles, {}, true},
    {"40,000 files of 1-10 KB in 100 folders, rar's defaults", "DEFAULT40K.RAR",
     [](const fs::path& content, std::mt19937_64& random) { DataFiles(content, random, 40000); }, {}, true},
    {"100,000 files of 1-10 KB in 100 folders, rar's defaults", "DEFAULT100K.RAR",
     [](const fs::path& content, std::mt19937_64& random) { DataFiles(content, random, 100000); }, {}, true},
    {"100,000 files of 1-10 KB in 2,000 folders eight deep, rar's defaults", "DEEP100K.RAR", DeepDataFiles, {}, true},
};

// How the time grows from one archive to another of the same files, many times as many.
struct Growth {
  const char* from;
  const char* to;
  double linear;  // the ratio of their member counts
};
const Growth kGrowths[] = {
    {"SOLID5K.RAR", "SOLID20K.RAR", 4.0},
    {"DEFAULT10K.RAR", "DEFAULT40K.RAR", 4.0},
    {"DEFAULT10K.RAR", "DEFAULT100K.RAR", 10.0},
};

// Peak and current resident memory of this process, in KiB.
long StatusKiB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
  return 0;
}

// Starts a new peak of resident memory from the current size.
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

struct OurRun {
  double seconds = 0;     // from OK to the success box
  double cpuSeconds = 0;  // user + system time of the program in that span
  long addedKiB = 0;      // peak resident memory above what the program held before
};

// The library's own loop over the members, as the floor of any run through it;
// with `rules`, each member placed by the member rules, as the install run places
// it (still no dialog): what the rules add to the floor.
OurRun LibraryAlone(const fs::path& archive, const fs::path& target, bool rules = false) {
  OurRun run;
  const double cpu = CpuSeconds();
  run.seconds = bench::Seconds([&] {
    int openResult = 0;
    auto opened = unrar::Archive::OpenForExtraction(archive.string(), openResult);
    unrar::Header header;
    while (opened && opened->ReadHeader(header) == 0)
      rules ? opened->Extract(target.string()) : opened->ExtractUnderStoredName(target.string() + "/");
  });
  run.cpuSeconds = CpuSeconds() - cpu;
  return run;
}

// Bytes of the heap in use, mapped blocks included.
std::size_t HeapInUse() {
  const struct mallinfo2 info = ::mallinfo2();
  return info.uordblks + info.hblkhd;
}

struct Placing {
  std::size_t members = 0;  // in the archive, as its listing reads them
  double cpuSecondsPerMember = 0;
  double heldMiB = 0;  // what the rules hold once every member is placed
};

// The member rules alone: every member of the archive placed below an empty
// folder, nothing unpacked; the best of a few rounds.
Placing PlacingAlone(const fs::path& archive, const fs::path& target) {
  int openResult = 0;
  auto listed = unrar::Archive::Open(archive.string(), unrar::Archive::Mode::List, openResult);
  std::vector<std::pair<std::string, bool>> members;
  unrar::Header header;
  while (listed && listed->ReadHeader(header) == 0 && listed->Skip() == 0)
    members.emplace_back(header.memberName, header.isDirectory);
  Placing placing;
  placing.members = members.size();
  placing.cpuSecondsPerMember = bench::Best(3, [&] {
    const std::size_t heapBefore = HeapInUse();
    const double cpu = CpuSeconds();
    unrar::MemberPlacer placer;
    for (const auto& [name, isFolder] : members) placer.Place(target.string(), name, isFolder);
    const double seconds = CpuSeconds() - cpu;
    placing.heldMiB = static_cast<double>(HeapInUse() - heapBefore) / (1 << 20);
    return seconds;
  }) / std::max<std::size_t>(members.size(), 1);
  return placing;
}

// One install as the player makes it, with the peak memory it adds.
OurRun Install(const std::string& programFolder) {
  const long before = StatusKiB("VmRSS:");
  ResetPeakMemory();
  const bench::DialogInstall install = bench::InstallThroughDialogs(programFolder);
  OurRun run;
  run.addedKiB = StatusKiB("VmHWM:") - before;
  run.seconds = install.seconds;
  run.cpuSeconds = install.cpuSeconds;
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  if (argc > 2 && std::strcmp(argv[1], "--library") == 0) {
    // The loader picks the library when the program starts: start again with it.
    const char* folder = argv[2];
    const char* searched = std::getenv("LD_LIBRARY_PATH");
    if (!searched || std::strcmp(searched, folder) != 0) {
      ::setenv("LD_LIBRARY_PATH", folder, 1);
      ::execv("/proc/self/exe", argv);
      std::perror("install_bench: cannot start again");
      return 1;
    }
    std::error_code error;
    const fs::path canonical = fs::canonical(folder, error);
    if (error || bench::LoadedLibrary("libunrar.so").rfind(canonical.string() + "/", 0) != 0) {
      std::fprintf(stderr, "install_bench: no libunrar.so.5 in %s\n", folder);
      return 1;
    }
    first = 3;
  }
  const int runs = argc > first ? std::max(1, std::atoi(argv[first])) : 5;
  std::vector<std::string> only;
  for (int i = first + 1; i < argc; ++i) only.push_back(std::string(argv[i]) + ".RAR");
  PrivateX display;
  QApplication app(argc, argv);
  platform::UseUtf8CharacterLocale();

  bench::TempFolder work("install-bench");
  const fs::path disc = work.path() / "disc", target = work.path() / "target";
  fs::create_directories(disc);
  fs::create_directories(target);
  bench::UseWinePrefix(work.path() / "prefix", target, disc);

  std::printf("install_bench: from OK to the success box (platform %s) against unrar x -idq; medians of %d "
              "interleaved runs; load average %.2f\n",
              QApplication::platformName().toUtf8().constData(), runs, bench::LoadAverage());
  std::printf("the UnRAR library: %s\n", bench::LoadedLibrary("libunrar.so").c_str());
  struct Medians {
    double wall, cpu, unrarWall, unrarCpu;
  };
  std::map<std::string, Medians> done;  // by archive file
  for (const Archive& archive : kArchives) {
    if (!only.empty() && std::find(only.begin(), only.end(), archive.file) == only.end()) continue;
    std::mt19937_64 random(1998);  // the same files for the same maker, whatever runs before
    const fs::path content = work.path() / "content";
    archive.make(content, random);
    std::vector<std::string> rar = {"rar", "a", "-r", "-idq"};
    if (!archive.rarDefaults) rar.insert(rar.end(), {"-m1", "-ma5"});
    rar.insert(rar.end(), archive.switches.begin(), archive.switches.end());
    rar.insert(rar.end(), {(disc / archive.file).string(), "DATA"});
    bench::MustRun(rar, content);
    fs::remove_all(content);
    std::ofstream(disc / "Install.Ini") << "[Config]\r\nRar=" << archive.file << "\r\n";

    std::vector<double> ours, oursCpu, unrar, unrarCpu, unrarSynced, alone, aloneCpu, rules, rulesCpu;
    long oursAddedKiB = 0, unrarPeakKiB = 0;
    for (int i = 0; i < runs; ++i) {
      for (int step = 0; step < 4; ++step) {  // the order turns with each run
        bench::EmptyFolder(target);
        switch ((step + i) % 4) {
        case 0: {
          OurRun run = Install("D:\\");
          ours.push_back(run.seconds);
          oursCpu.push_back(run.cpuSeconds);
          oursAddedKiB = std::max(oursAddedKiB, run.addedKiB);
          break;
        }
        case 1: {
          bench::ProcessRun run = bench::MustRunMeasured(
              {"unrar", "x", "-idq", "-y", (disc / archive.file).string(), target.string() + "/"});
          unrar.push_back(run.seconds);
          unrarCpu.push_back(run.cpuSeconds);
          unrarPeakKiB = std::max(unrarPeakKiB, run.maxRssKiB);
          unrarSynced.push_back(run.seconds + bench::SyncSeconds(target));
          break;
        }
        case 2: {
          OurRun run = LibraryAlone(disc / archive.file, target);
          alone.push_back(run.seconds);
          aloneCpu.push_back(run.cpuSeconds);
          break;
        }
        default: {
          OurRun run = LibraryAlone(disc / archive.file, target, true);
          rules.push_back(run.seconds);
          rulesCpu.push_back(run.cpuSeconds);
        }
        }
      }
    }
    using bench::Median;
    std::printf("%s (%.0f MB packed)\n", archive.label, fs::file_size(disc / archive.file) / 1e6);
    std::printf("  wall  install %7.3f s  unrar x %7.3f s  ratio %.3f   library alone %7.3f s: ratio to unrar x %.3f, "
                "install to it %.3f\n",
                Median(ours), Median(unrar), Median(ours) / Median(unrar), Median(alone),
                Median(alone) / Median(unrar), Median(ours) / Median(alone));
    std::printf("  wall  install %7.3f s  unrar x and a sync of the target's file system %7.3f s  ratio %.3f\n",
                Median(ours), Median(unrarSynced), Median(ours) / Median(unrarSynced));
    std::printf("  cpu   install %7.3f s  unrar x %7.3f s  ratio %.3f   library alone %7.3f s: ratio to unrar x %.3f, "
                "install to it %.3f\n",
                Median(oursCpu), Median(unrarCpu), Median(oursCpu) / Median(unrarCpu), Median(aloneCpu),
                Median(aloneCpu) / Median(unrarCpu), Median(oursCpu) / Median(aloneCpu));
    std::printf("  the library with the member rules (no dialog): wall %.3f s, cpu %.3f s: %.3f and %.3f times the "
                "library alone\n",
                Median(rules), Median(rulesCpu), Median(rules) / Median(alone), Median(rulesCpu) / Median(aloneCpu));
    bench::EmptyFolder(target);
    const Placing placing = PlacingAlone(disc / archive.file, target);
    std::printf("  the member rules alone place a member in %.2f us of cpu; the library alone takes %.1f us a member\n",
                placing.cpuSecondsPerMember * 1e6, Median(aloneCpu) * 1e6 / std::max<std::size_t>(placing.members, 1));
    std::printf("  memory: the install adds at most %.1f MiB to the program; unrar x peaks at %.1f MiB; the member "
                "rules hold %.1f MiB for %zu members\n",
                oursAddedKiB / 1024.0, unrarPeakKiB / 1024.0, placing.heldMiB, placing.members);
    done[archive.file] = {Median(ours), Median(oursCpu), Median(unrar), Median(unrarCpu)};
    for (const Growth& growth : kGrowths) {
      if (growth.to != std::string(archive.file) || !done.count(growth.from)) continue;
      const Medians& from = done[growth.from];
      const Medians& to = done[growth.to];
      std::printf("  against %s: install wall %.2f, cpu %.2f times as long; unrar x wall %.2f, cpu %.2f (%.1f is "
                  "linear)\n",
                  growth.from, to.wall / from.wall, to.cpu / from.cpu, to.unrarWall / from.unrarWall,
                  to.unrarCpu / from.unrarCpu, growth.linear);
    }
    std::fflush(stdout);
    fs::remove(disc / archive.file);
    bench::EmptyFolder(target);
  }
  return 0;
}
