// Files on Windows: attributes, directory search, folder creation and reading,
// through the wide calls with UTF-8 names.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "platform/files.h"
#include "tests/platform/windows/wintest.h"

#include "platform/windows_internal.h"

namespace {

using namespace platform;

// Turns UTF-8 into the UTF-16 that the wide calls take. The byte count is enough room, because a
// UTF-8 sequence never gives more UTF-16 units than it has bytes: the two bytes of Å become one
// unit, a four-byte sequence becomes two.
std::wstring W(const std::string& utf8) {
  std::wstring wide(utf8.size(), L'\0');
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                              static_cast<int>(wide.size()));
  // Cuts the unused tail, which would otherwise stay in the string as null characters. Empty input
  // makes the conversion return 0, so the result is empty too.
  wide.resize(static_cast<size_t>(n));
  return wide;
}

TEST(FilesWinTest, AttributesAreTheSystemsOwn) {
  wintest::TempFolder temp;
  std::string plain = temp.write("plain.txt", "abc");
  std::string hidden = temp.write("hidden.txt", "");
  std::string locked = temp.write("locked.txt", "");
  // The attributes are set by the system call itself, so the values read back below are compared
  // with what Windows holds and not with another platform function.
  SetFileAttributesW(W(hidden).c_str(), FILE_ATTRIBUTE_HIDDEN);
  SetFileAttributesW(W(locked).c_str(), FILE_ATTRIBUTE_READONLY);
  struct Row {
    const char* name;
    std::string path;
    // Bits that must be on and bits that must be off. Bits in neither mask, such as the archive
    // bit, are left open because the system may set them by itself.
    std::uint32_t set, clear;
  };
  const Row rows[] = {
      {"file", plain, 0, FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY},
      {"hidden", hidden, FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_DIRECTORY},
      {"read-only", locked, FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_DIRECTORY},
      {"folder", temp.path(), FILE_ATTRIBUTE_DIRECTORY, 0},
      {"drive root", "C:\\", FILE_ATTRIBUTE_DIRECTORY, 0},
      {"other letter case", temp.path() + "\\PLAIN.TXT", 0, FILE_ATTRIBUTE_DIRECTORY},
  };
  for (const Row& row : rows) {
    std::uint32_t a = GetFileAttributes(row.path);
    // This has to come before the mask checks: INVALID_FILE_ATTRIBUTES has all 32 bits on, so a
    // failed call would satisfy whatever is in row.set.
    ASSERT_NE(a, INVALID_FILE_ATTRIBUTES) << row.name;
    EXPECT_EQ(a & row.set, row.set) << row.name;
    EXPECT_EQ(a & row.clear, 0u) << row.name;
  }
  EXPECT_EQ(GetFileAttributes(temp.path() + "\\missing.txt"), INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(FileExists(plain));
  EXPECT_FALSE(DirectoryExists(plain));
  EXPECT_TRUE(DirectoryExists(temp.path()));
  // Done before temp is destroyed, because Windows can refuse to delete a read-only file and the
  // TempFolder destructor ignores errors, which would leave the folder behind.
  SetFileAttributesW(W(locked).c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(FilesWinTest, SearchListsDotEntriesThenEveryEntryWithItsSize) {
  wintest::TempFolder temp;
  temp.write("a.txt", "12345");
  temp.write("\xc3\x85sa.txt", "1");  // Åsa.txt
  ASSERT_TRUE(CreateDirectory(temp.path() + "\\Sub"));
  std::vector<FindData> found = FindFiles(temp.path());
  // The two index accesses below need at least two entries, so a shorter list ends the test here.
  ASSERT_GE(found.size(), 2u);
  EXPECT_EQ(found[0].name, ".");
  EXPECT_EQ(found[1].name, "..");
  // Looks entries up by name, since after the two dot entries the test relies on no particular
  // order.
  auto find = [&](const std::string& name) {
    return std::find_if(found.begin(), found.end(), [&](const FindData& d) { return d.name == name; });
  };
  struct Row {
    const char* name;
    std::uint64_t size;
    bool folder;
  };
  for (const Row& row : {Row{"a.txt", 5, false}, Row{"\xc3\x85sa.txt", 1, false}, Row{"Sub", 0, true}}) {
    auto it = find(row.name);
    ASSERT_NE(it, found.end()) << row.name;
    EXPECT_EQ(it->size, row.size) << row.name;
    EXPECT_EQ((it->attributes & FILE_ATTRIBUTE_DIRECTORY) != 0, row.folder) << row.name;
  }
  // The two dot entries, a.txt, Åsa.txt and Sub make five, so an entry listed twice or an extra
  // one fails here.
  EXPECT_EQ(found.size(), 5u);
  std::vector<FindData> root = FindFiles("C:\\");
  // A drive root has no parent and lists no dot entries, unlike the folder above.
  EXPECT_TRUE(std::none_of(root.begin(), root.end(), [](const FindData& d) { return d.name == "." || d.name == ".."; }));
  EXPECT_TRUE(FindFiles(temp.path() + "\\missing").empty());
}

TEST(FilesWinTest, FindFoldersListsTheFoldersWithTheirAttributes) {
  wintest::TempFolder temp;
  temp.write("a.txt", "12345");
  ASSERT_TRUE(CreateDirectory(temp.path() + "\\Sub"));
  ASSERT_TRUE(CreateDirectory(temp.path() + "\\\xc3\x96l"));
  ASSERT_TRUE(SetFileAttributesW(W(temp.path() + "\\Sub").c_str(), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN));
  auto folders = FindFolders(temp.path(), std::chrono::seconds(10));
  ASSERT_TRUE(folders);
  std::map<std::string, std::uint32_t> found;
  // Keeps just the two bits under test, so that others the system adds don't spoil the comparison
  // of the whole map. That comparison also shows that a.txt and the dot entries are left out.
  for (const FindData& d : *folders) found[d.name] = d.attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN);
  EXPECT_EQ(found, (std::map<std::string, std::uint32_t>{{"Sub", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN},
                                                          {"\xc3\x96l", FILE_ATTRIBUTE_DIRECTORY}}));
  auto missing = FindFolders(temp.path() + "\\missing", std::chrono::seconds(10));
  // A missing folder still gives a result, but an empty one; code that calls FindFolders can't
  // tell it from a folder without subfolders.
  ASSERT_TRUE(missing);
  EXPECT_TRUE(missing->empty());
}

TEST(FilesWinTest, CreateDirectoryMakesOneNewFolder) {
  wintest::TempFolder temp;
  struct Row {
    const char* name;
    std::string path;
    bool made;
  };
  // The order matters: the first row makes New, and the next two expect to fail because it is
  // there. Moving either of them up would make it succeed.
  const Row rows[] = {
      {"new", temp.path() + "\\New", true},
      {"exists now", temp.path() + "\\New", false},
      {"other letter case of an existing one", temp.path() + "\\NEW", false},
      {"parent missing", temp.path() + "\\Missing\\New", false},
      {"wildcard", temp.path() + "\\a*b", false},
      {"drive root", "C:\\", false},
      {"non-ASCII", temp.path() + "\\\xc3\x96l", true},
  };
  for (const Row& row : rows) EXPECT_EQ(CreateDirectory(row.path), row.made) << row.name;
  // The folder was made as "Öl" and is looked up as "ÖL", so this also covers letter case in a
  // name that isn't plain ASCII.
  EXPECT_TRUE(DirectoryExists(temp.path() + "\\\xc3\x96L"));
}

TEST(FilesWinTest, ReadsWholeFilesButNoFolders) {
  wintest::TempFolder temp;
  std::string bytes(100000, '\0');
  // As 7 and 256 share no factor, the pattern runs through all 256 byte values before it repeats;
  // i = 37 gives 259, stored as 3. It thus holds nulls, line ends and Ctrl-Z, which a read in text
  // mode would change or stop at.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  std::string path = temp.write("data.bin", bytes);
  auto read = ReadWholeFile(path);
  ASSERT_TRUE(read);
  EXPECT_EQ(std::string(read->begin(), read->end()), bytes);
  auto empty = ReadWholeFile(temp.write("empty.txt", ""));
  // An empty file gives a result with no bytes, which differs from the missing result that a
  // folder or an absent file gives below.
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
  EXPECT_FALSE(ReadWholeFile(temp.path()));
  EXPECT_FALSE(ReadWholeFile(temp.path() + "\\missing"));
  EXPECT_FALSE(OpenFile(temp.path()).IsOpen());
  // A handle read twice gives the whole file both times.
  FileHandle file = OpenFile(path);
  ASSERT_TRUE(file.IsOpen());
  EXPECT_EQ(ReadWholeFile(file)->size(), bytes.size());
  // If reading went on from where the first call stopped, this one would find no bytes left.
  EXPECT_EQ(ReadWholeFile(file)->size(), bytes.size());
}

} // namespace
