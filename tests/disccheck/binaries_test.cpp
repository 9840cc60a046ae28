// What the disc checker reads of programs: the Linux programs' library needs, a
// Windows program's machine, and the host list's patterns.
#include "disccheck/binaries.h"
#include "discfixture.h"

using namespace testing_support;

TEST(Binaries, ElfOfTheMenu) {
  auto bytes = ReadFile<std::vector<char>>(BinDir() / "cdmenu");
  auto elf = disccheck::ReadElf(bytes);
  ASSERT_TRUE(elf);
  EXPECT_TRUE(elf->x86_64);
  EXPECT_EQ(elf->interpreter, "/lib64/ld-linux-x86-64.so.2");
  EXPECT_NE(std::find(elf->needed.begin(), elf->needed.end(), "libQt6Core.so.6"), elf->needed.end());
  // Cut anywhere, the bytes are read no further than they go.
  for (std::size_t size : {std::size_t{0}, std::size_t{4}, std::size_t{63}, std::size_t{64}, std::size_t{1000},
                           bytes.size() / 2})
    (void)disccheck::ReadElf(std::span<const char>(bytes.data(), size));
  EXPECT_FALSE(disccheck::ReadElf(std::span<const char>("MZ\0\0", 4)));
}

TEST(Binaries, Patterns) {
  struct Row { const char* pattern; const char* name; bool matches; };
  const Row rows[] = {
      {"libc.so.6", "libc.so.6", true},     {"libc.so.6", "libc.so.60", false},
      {"libnss_*.so.2", "libnss_files.so.2", true}, {"libnss_*.so.2", "libnss_.so.2", true},
      {"libnss_*.so.2", "libnss_files.so.3", false}, {"lib*.so*", "libx.so.1.so.2", true},
      {"a?c", "abc", true},                  {"a?c", "ac", false},
  };
  for (const Row& row : rows)
    EXPECT_EQ(disccheck::MatchesPattern(row.pattern, row.name), row.matches) << row.pattern << " " << row.name;
}
