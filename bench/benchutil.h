#pragma once
// What every benchmark here needs: wall-clock timing, medians and best-of runs,
// temporary folders, and running a program (never through a shell) with its wall
// time, CPU time and peak memory. Build the benchmarks without sanitizers
// (a release build) and run them from the build's bin/ folder.
#include <fcntl.h>
#include <link.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

inline double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Wall time of one call of `work`, in seconds.
template <typename F>
double Seconds(F&& work) {
  const auto start = Clock::now();
  work();
  return SecondsSince(start);
}

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// The best of `runs` timings: on a shared machine the least disturbed one.
template <typename F>
double Best(int runs, F&& timing) {
  double best = std::numeric_limits<double>::max();
  for (int i = 0; i < runs; ++i) best = std::min(best, timing());
  return best;
}

// User + system time this process has used so far, in seconds.
inline double CpuSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A fresh folder under /tmp, removed with its contents when the object goes.
class TempFolder {
public:
  explicit TempFolder(const std::string& prefix) {
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code error;
    fs::remove_all(path_, error);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const fs::path& path() const { return path_; }

private:
  fs::path path_;
};

struct ProcessRun {
  int exitCode = -1;       // -1 when it did not end normally
  double seconds = 0;      // wall time
  double cpuSeconds = 0;   // user + system time
  long maxRssKiB = 0;      // peak resident memory
};

// Runs a program (looked up on PATH) with `args`, in `folder` if one is given,
// its output (and its error output when `quiet`) discarded; waits for it.
inline ProcessRun RunProcess(const std::vector<std::string>& args, const fs::path& folder = {},
                             bool quiet = false) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::fflush(stdout);  // the child must not inherit unwritten output
  const auto start = Clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (!folder.empty() && ::chdir(folder.c_str()) != 0) ::_exit(126);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    if (quiet) ::dup2(null, STDERR_FILENO);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  ProcessRun run;
  run.seconds = SecondsSince(start);
  const auto cpu = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  run.cpuSeconds = cpu(usage.ru_utime) + cpu(usage.ru_stime);
  run.maxRssKiB = usage.ru_maxrss;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The same, ending the benchmark when the program fails.
inline ProcessRun MustRun(const std::vector<std::string>& args, const fs::path& folder = {}) {
  ProcessRun run = RunProcess(args, folder);
  if (run.exitCode != 0) {
    std::fprintf(stderr, "%s failed (exit %d)\n", args.front().c_str(), run.exitCode);
    std::exit(1);
  }
  return run;
}

// The same run through `measured_run` (beside the benchmark's own program), which
// reports the program's own CPU time and peak memory: a program forked from the
// benchmark and measured by RunProcess has the benchmark's size counted into its
// peak. The wall time still includes the small helper's start.
inline ProcessRun RunMeasured(const std::vector<std::string>& args, const fs::path& folder = {}, bool quiet = false) {
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0 || ::fcntl(report[1], F_SETFD, 0) != 0)
    throw std::runtime_error("no pipe for measured_run");
  std::vector<std::string> helped = {(fs::read_symlink("/proc/self/exe").parent_path() / "measured_run").string(),
                                     std::to_string(report[1])};
  helped.insert(helped.end(), args.begin(), args.end());
  ProcessRun run = RunProcess(helped, folder, quiet);
  ::close(report[1]);
  char line[128] = {};
  const ssize_t got = ::read(report[0], line, sizeof line - 1);
  ::close(report[0]);
  double user = 0, system = 0;
  if (run.exitCode != 0 || got <= 0 || std::sscanf(line, "%d %lf %lf %ld", &run.exitCode, &user, &system, &run.maxRssKiB) != 4)
    throw std::runtime_error("measured_run could not run " + args.front());
  run.cpuSeconds = user + system;
  return run;
}

// RunMeasured, ending the benchmark when the program fails.
inline ProcessRun MustRunMeasured(const std::vector<std::string>& args, const fs::path& folder = {}) {
  const ProcessRun run = RunMeasured(args, folder);
  if (run.exitCode == 0) return run;
  std::fprintf(stderr, "%s failed (exit %d)\n", args.front().c_str(), run.exitCode);
  std::exit(1);
}

// The file of the shared library this process loaded whose name starts with
// `prefix` ("libunrar.so"), as the loader found it; empty when none is loaded.
inline std::string LoadedLibrary(const std::string& prefix) {
  struct Search {
    const std::string& prefix;
    std::string found;
  } search{prefix, {}};
  ::dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        auto* s = static_cast<Search*>(data);
        const fs::path file = info->dlpi_name ? info->dlpi_name : "";
        if (file.filename().string().rfind(s->prefix, 0) != 0) return 0;
        std::error_code error;
        s->found = fs::canonical(file, error).string();
        if (error) s->found = file.string();
        return 1;
      },
      &search);
  return search.found;
}

// `prefix` and a number as one name ("D12"), built by appending.
inline std::string Numbered(std::string prefix, long number) {
  prefix += std::to_string(number);
  return prefix;
}

// The path of game file number `file` in folder number `folder` below `data`:
// data/D<folder>/F<file>.DAT.
inline fs::path GameFilePath(const fs::path& data, long folder, long file) {
  std::string name = Numbered("F", file);
  return data / Numbered("D", folder) / name.append(".DAT");
}

// A file of `size` game-like bytes: random, with `bits` of entropy per byte (its
// folders made as needed).
inline void WriteGameFile(const fs::path& path, std::size_t size, int bits, std::mt19937_64& random) {
  fs::create_directories(path.parent_path());
  std::vector<char> bytes(size);
  const unsigned mask = (1u << bits) - 1;
  std::uint64_t word = 0;
  for (std::size_t i = 0; i < size; ++i) {
    if (i % 8 == 0) word = random();
    bytes[i] = static_cast<char>((word >> (8 * (i % 8))) & mask);
  }
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// `count` game files of `low`-`high` bytes (5 bits of entropy a byte), `perFolder`
// to a folder below `data`: file i is GameFilePath(data, i / perFolder, i). The
// same generator state makes the same files.
inline void WriteGameFiles(const fs::path& data, int count, std::size_t low, std::size_t high, int perFolder,
                           std::mt19937_64& random) {
  std::uniform_int_distribution<std::size_t> size(low, high);
  for (int i = 0; i < count; ++i) WriteGameFile(GameFilePath(data, i / perFolder, i), size(random), 5, random);
}

// Empties a folder and writes everything back to the disk, so that the next run
// starts from a quiet disk.
inline void EmptyFolder(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
  ::sync();
}

// Seconds that a sync of the file system `folder` lies on takes: what a program
// that put its files through to the disk would have spent on them.
inline double SyncSeconds(const fs::path& folder) {
  const auto start = std::chrono::steady_clock::now();
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::syncfs(fd);
    ::close(fd);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The system's load average over the last minute, to print beside figures.
inline double LoadAverage() {
  double load[1] = {0};
  return ::getloadavg(load, 1) == 1 ? load[0] : -1;
}

}  // namespace bench
