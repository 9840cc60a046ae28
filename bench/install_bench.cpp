// Installing a ~200 MB archive through the real extraction run (progress dialog
// shown, messages pumped per member and per block, offscreen) against `unrar x`
// on the same archive. Prints the median wall time of each over several runs and
// their ratio (run / unrar x; 1.00 is as fast as unrar). For scale it also times a
// bare loop over the library's calls (no dialog, no message pump).
//
// The archive is made once per invocation with `rar` in a temporary folder.
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "cdmenu/install/extractrun.h"
#include "platform/drives.h"
#include "platform/msgbox.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr int kRuns = 9;

namespace {

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// Runs a program without a shell, output to /dev/null; returns its exit status.
int Run(std::vector<std::string> args, const fs::path& folder = {}) {
  pid_t pid = ::fork();
  if (pid == 0) {
    if (!folder.empty() && ::chdir(folder.c_str()) != 0) ::_exit(126);
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Game-like content: a few big members of mixed compressibility and many small ones.
void MakeContent(const fs::path& root) {
  std::mt19937_64 rnd(1998);
  auto write = [&](const fs::path& rel, std::size_t size, int entropyBits) {
    fs::create_directories((root / rel).parent_path());
    std::vector<unsigned char> bytes(size);
    for (auto& b : bytes) b = static_cast<unsigned char>(rnd() & ((1u << entropyBits) - 1));
    std::ofstream(root / rel, std::ios::binary).write(reinterpret_cast<char*>(bytes.data()),
                                                       static_cast<std::streamsize>(bytes.size()));
  };
  write("DATA/MOVIES/INTRO.AVI", 80u << 20, 8);
  write("DATA/MAPS.DAT", 60u << 20, 3);
  write("DATA/SOUND/MUSIC.WAV", 40u << 20, 6);
  for (int i = 0; i < 400; ++i) write("DATA/SPRITES/S" + std::to_string(i) + ".BMP", 40u << 10, 4);
}

// The library's calls alone: read a header, unpack it, until the end.
void PlainLoop(const fs::path& archivePath, const fs::path& target) {
  int result = 0;
  auto archive = unrar::Archive::OpenForExtraction(archivePath.string(), result);
  if (!archive) return;
  unrar::Header header;
  while (archive->ReadHeader(header) == 0) archive->Extract(target.string());
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  platform::SetMessageBoxHook([](const platform::MessageBoxCall&) { return platform::IDOK; });

  char templ[] = "/tmp/install-bench-XXXXXX";
  if (!::mkdtemp(templ)) return 1;
  const fs::path work = templ;
  const fs::path content = work / "content", disc = work / "disc", target = work / "target";
  fs::create_directories(disc);
  fs::create_directories(target);

  std::printf("making the archive...\n");
  std::fflush(stdout);
  MakeContent(content);
  if (Run({"rar", "a", "-r", "-m3", "-ma5", "-idq", (disc / "GAME.RAR").string(), "DATA"}, content) != 0) {
    std::fprintf(stderr, "rar failed\n");
    fs::remove_all(work);
    return 1;
  }
  fs::remove_all(content);
  std::printf("archive: %.1f MB packed\n", fs::file_size(disc / "GAME.RAR") / 1e6);

  fs::path prefix = work / "prefix";
  fs::create_directories(prefix / "dosdevices");
  std::ofstream(prefix / "system.reg") << "WINE REGISTRY Version 2\n";
  fs::create_directory_symlink(target, prefix / "dosdevices" / "c:");
  fs::create_directory_symlink(disc, prefix / "dosdevices" / "d:");
  setenv("WINEPREFIX", prefix.c_str(), 1);
  platform::ReloadDriveMap();

  std::vector<double> ours, reference, plain;
  for (int i = 0; i < kRuns; ++i) {
    // Rotate the order so no side always finds a warm page cache.
    for (int step = 0; step < 3; ++step) {
      int side = (step + i) % 3;
      fs::remove_all(target);
      fs::create_directories(target);
      ::sync();
      auto start = Clock::now();
      if (side == 0) {
        InstallProgress progress;
        ExtractArchive(nullptr, progress, "D:\\GAME.RAR", [] { return std::string("C:\\"); });
        ours.push_back(Seconds(start));
      } else if (side == 1) {
        Run({"unrar", "x", "-idq", "-y", (disc / "GAME.RAR").string(), target.string() + "/"});
        reference.push_back(Seconds(start));
      } else {
        PlainLoop(disc / "GAME.RAR", target);
        plain.push_back(Seconds(start));
      }
    }
    std::printf("run %d: install %.3f s, unrar x %.3f s, bare loop %.3f s\n", i + 1, ours.back(),
                reference.back(), plain.back());
    std::fflush(stdout);
  }
  double a = Median(ours), b = Median(reference), c = Median(plain);
  std::printf("bare library loop vs unrar x: median %.3f s vs %.3f s, ratio %.2f\n", c, b, c / b);
  std::printf("install run vs unrar x: median %.3f s vs %.3f s, ratio %.2f\n", a, b, a / b);
  fs::remove_all(work);
  return 0;
}
