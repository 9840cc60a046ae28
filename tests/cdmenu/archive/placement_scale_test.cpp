// Placing a member costs the same however many came before it, counted in
// operations, not seconds: at 100,000 members the folder index reads each folder
// once, a lookup compares as few entries and placing allocates as often as at
// 10,000, and the member rules with their index hold at most 16 MiB.
#include <gtest/gtest.h>
#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "cdmenu/archive/membername.h"
#include "support/testsupport.h"

// Every allocation of this test program, counted with the bytes it holds.
namespace {
std::atomic<std::uint64_t> allocations{0};
std::atomic<std::int64_t> heldBytes{0};

// What the heap gives a block: its usable size and a chunk header.
std::int64_t HeapBytes(void* block) { return static_cast<std::int64_t>(::malloc_usable_size(block)) + 8; }
}  // namespace

void* operator new(std::size_t size) {
  void* block = std::malloc(size ? size : 1);
  if (!block) throw std::bad_alloc();
  ++allocations;
  heldBytes += HeapBytes(block);
  return block;
}
void operator delete(void* block) noexcept {
  if (!block) return;
  heldBytes -= HeapBytes(block);
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept { operator delete(block); }

using namespace testing_support;

namespace {

// The members of an archive of `count` files: "flat", 100 folders below DATA;
// "deep", 50 files in each of 2,000 folders eight levels below DATA; "one
// folder", every file in DATA itself. Folders come first, as rar stores them.
struct Member {
  std::string name;
  bool isFolder;
};

std::vector<Member> Members(const std::string& layout, int count) {
  std::vector<Member> members;
  std::vector<std::string> folders;
  auto folderOf = [&](int i) -> std::string {
    if (layout == "flat") return "DATA/D" + std::to_string(i / (count / 100));
    if (layout == "one folder") return "DATA";
    static constexpr int kBranches[] = {5, 5, 5, 2, 2, 2, 2, 1};
    std::string folder = "DATA";
    int leaf = i / 50;
    for (int level = 0; level < 8; ++level) {
      folder += "/" + std::string(1, static_cast<char>('A' + level)) + std::to_string(leaf % kBranches[level]);
      leaf /= kBranches[level];
    }
    return folder;
  };
  std::set<std::string> seen;
  for (int i = 0; i < count; ++i) {
    const std::string folder = folderOf(i);
    for (std::size_t end = 0; end != std::string::npos;) {  // the folder and those above it
      end = folder.find('/', end + 1);
      if (seen.insert(folder.substr(0, end)).second) folders.push_back(folder.substr(0, end));
    }
    members.push_back({folder + "/F" + std::to_string(i) + ".DAT", false});
  }
  std::vector<Member> all;
  for (const std::string& folder : folders) all.push_back({folder, true});
  all.insert(all.end(), members.begin(), members.end());
  return all;
}

struct Cost {
  platform::FolderIndex::Work work;
  std::uint64_t allocations = 0;
  double heldMiB = 0;  // by the rules and their index once every member is placed
};

Cost Place(const fs::path& target, const std::vector<Member>& members) {
  Cost cost;
  const std::uint64_t allocationsBefore = allocations;
  const std::int64_t heldBefore = heldBytes;
  {
    unrar::MemberPlacer placer;
    for (const Member& member : members) placer.Place(target.string(), member.name, member.isFolder);
    cost.work = placer.DoneWork();
    cost.allocations = allocations - allocationsBefore;
    cost.heldMiB = static_cast<double>(heldBytes - heldBefore) / (1 << 20);
  }
  return cost;
}

TEST(PlacementScale, HundredThousandMembersCostEachWhatTenThousandDid) {
  for (const char* layout : {"flat", "deep", "one folder"}) {
    SCOPED_TRACE(layout);
    TempDir target;
    const Cost small = Place(target.path(), Members(layout, 10000));
    const Cost large = Place(target.path(), Members(layout, 100000));
    // Into an empty folder: the folder itself is the one read, the rest is made.
    EXPECT_EQ(small.work.foldersRead, 1u);
    EXPECT_EQ(large.work.foldersRead, 1u);
    // Ten times the members: at most eleven times the comparisons and the allocations.
    EXPECT_GT(small.work.entriesCompared, 0u);
    EXPECT_LE(large.work.entriesCompared, 11 * small.work.entriesCompared);
    EXPECT_LE(large.allocations, 11 * small.allocations);
    EXPECT_LE(large.heldMiB, 16.0);
    std::printf("%s: 10,000 members: %llu compared, %llu allocations, %.1f MiB; 100,000: %llu, %llu, %.1f MiB\n",
                layout, static_cast<unsigned long long>(small.work.entriesCompared),
                static_cast<unsigned long long>(small.allocations), small.heldMiB,
                static_cast<unsigned long long>(large.work.entriesCompared),
                static_cast<unsigned long long>(large.allocations), large.heldMiB);
  }
}

// Installing again over the tree: every folder is read once, its entries once.
TEST(PlacementScale, AnInstalledTreeIsReadOnceFolderByFolder) {
  TempDir target;
  const std::vector<Member> members = Members("flat", 100000);
  std::uint64_t folders = 1, files = 0;  // the target itself
  for (const Member& member : members) {
    if (member.isFolder) {
      fs::create_directories(target.path() / member.name);
      ++folders;
    } else {
      std::ofstream(target.path() / member.name);
      ++files;
    }
  }
  TempDir empty;
  const Cost fresh = Place(empty.path(), members);
  const Cost again = Place(target.path(), members);
  EXPECT_EQ(again.work.foldersRead, folders);
  EXPECT_EQ(again.work.entriesRead, folders - 1 + files);
  EXPECT_LE(again.work.entriesCompared, 2 * fresh.work.entriesCompared);
  EXPECT_LE(again.heldMiB, 16.0);
  std::printf("again: %llu compared (into an empty folder %llu), %.1f MiB\n",
              static_cast<unsigned long long>(again.work.entriesCompared),
              static_cast<unsigned long long>(fresh.work.entriesCompared), again.heldMiB);
}

}  // namespace
