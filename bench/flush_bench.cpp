// flush_bench: what it costs to put an install through to the disk before the
// success box. For 10,000 files of 1-10 KB and for 210 MB in 200 files, `unrar x`
// unpacks the archive into an empty folder of this machine's disk, then the
// flush the install makes (platform::FlushToDisk) runs on what it wrote; against
// `sync -f` (syncfs from coreutils) after another such unpacking. It prints the
// medians of interleaved runs: the unpacking, our flush and its share of the
// whole, and the ratio of our flush to sync -f.
//
//   flush_bench [runs]   (5 by default)
#include <random>

#include "bench/benchutil.h"
#include "platform/disk.h"

namespace {

namespace fs = std::filesystem;

struct Case {
  const char* label;
  int files;
  std::size_t low, high;
};
const Case kCases[] = {
    {"10,000 files of 1-10 KB", 10000, 1 << 10, 10 << 10},
    {"210 MB in 200 files", 200, 1050000, 1050000},
};

// The files unpacked below `folder`, as the install hands them to the flush.
std::vector<std::string> FilesBelow(const fs::path& folder) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files.push_back(entry.path().string());
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  // On the disk the programs' own folder lies on, not a tmpfs.
  const fs::path work = fs::absolute(fs::path(argv[0]).parent_path()) / "flush-bench";
  fs::create_directories(work);
  const fs::path archive = work / "FLUSH.RAR", target = work / "target", content = work / "content";
  std::printf("flush_bench: unrar x into an empty folder, then the install's flush (syncfs), against sync -f; "
              "medians of %d interleaved runs; load average %.2f\n",
              runs, bench::LoadAverage());
  for (const Case& c : kCases) {
    std::mt19937_64 random(1998);
    bench::WriteGameFiles(content / "DATA", c.files, c.low, c.high, 100, random);
    fs::remove(archive);
    bench::MustRun({"rar", "a", "-r", "-m1", "-ma5", "-idq", archive.string(), "DATA"}, content);
    fs::remove_all(content);
    fs::create_directories(target);
    std::vector<double> unpacking, ours, reference;
    for (int i = 0; i < runs; ++i) {
      for (int step = 0; step < 2; ++step) {
        bench::EmptyFolder(target);
        unpacking.push_back(
            bench::MustRun({"unrar", "x", "-idq", "-y", archive.string(), target.string() + "/"}).seconds);
        if ((step + i) % 2 == 0) {
          const std::vector<std::string> files = FilesBelow(target);
          ours.push_back(bench::Seconds([&] {
            if (!platform::FlushToDisk(target.string(), files)) std::fprintf(stderr, "the flush failed\n");
          }));
        } else {
          reference.push_back(bench::MustRun({"sync", "-f", target.string()}).seconds);
        }
      }
    }
    using bench::Median;
    std::printf("%s: unpacking %.3f s; the flush %.3f s (%.0f%% of the whole); sync -f %.3f s; ratio %.3f\n", c.label,
                Median(unpacking), Median(ours), 100 * Median(ours) / (Median(unpacking) + Median(ours)),
                Median(reference), Median(ours) / Median(reference));
    std::fflush(stdout);
  }
  fs::remove_all(work);
  return 0;
}
