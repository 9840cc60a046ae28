// The Wine registry file parser: key and value names ignoring ASCII case, escaped
// names and values, string values only.
#include <gtest/gtest.h>

#include "platform/registry.h"
#include "support/testsupport.h"

namespace {

const char kSystemReg[] =
    "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n"
    "[Software\\\\Wine\\\\Drives] 1700000000\n#time=1d9a0f0c0b0a000\n"
    "\"d:\"=\"cdrom\"\n\"A:\"=\"floppy\"\n\"n:\"=dword:00000004\n\n"
    "[Software\\\\Microsoft\\\\DirectX] 1700000000\r\n"
    "\"InstalledVersion\"=hex:00,00,00,09,00,00,00,00\r\n"
    "\"Version\"=\"4.09.00.0904\"\r\n"
    "\"Quoted \\\"name\\\"\"=\"C:\\\\Program Files\\\\\"\r\n"
    "[Software\\\\Microsoft\\\\DirectX\\\\Sub]\n\"Version\"=\"1\"\n";

TEST(RegistryTest, FindsStringValues) {
  struct Row {
    const char* key;
    const char* value;
    std::optional<std::string> expected;
  };
  // Software\Microsoft has no section of its own and is only the start of longer names, so its
  // lookup must find nothing. Sub repeats the name Version to show that a value is taken from its
  // own section, not from the parent's.
  const Row rows[] = {
      {"Software\\Microsoft\\DirectX", "Version", "4.09.00.0904"},
      {"software\\MICROSOFT\\directx", "VERSION", "4.09.00.0904"},
      {"Software\\Microsoft\\DirectX", "Quoted \"name\"", "C:\\Program Files\\"},
      {"Software\\Microsoft\\DirectX", "InstalledVersion", std::nullopt},  // not a string
      {"Software\\Microsoft\\DirectX", "Missing", std::nullopt},
      {"Software\\Microsoft\\DirectX\\Sub", "Version", "1"},
      {"Software\\Microsoft", "Version", std::nullopt},
      {"Software\\Wine\\Drives", "D:", "cdrom"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(platform::FindRegistryString(kSystemReg, row.key, row.value), row.expected)
        << row.key << " " << row.value;
}

TEST(RegistryTest, ListsAKeysStringValuesInFileOrder) {
  using Values = std::vector<std::pair<std::string, std::string>>;
  // The n: entry is a dword and is left out. Names keep their stored case, and d: stays before A:
  // because nothing is sorted.
  EXPECT_EQ(platform::RegistryStrings(kSystemReg, "Software\\Wine\\Drives"),
            (Values{{"d:", "cdrom"}, {"A:", "floppy"}}));
  EXPECT_TRUE(platform::RegistryStrings(kSystemReg, "Software\\Nothing").empty());
  // A string without its closing quote gives no value, not the text up to the line end.
  EXPECT_EQ(platform::FindRegistryString("[Key]\n\"V\"=\"unterminated\n", "Key", "V"), std::nullopt);
}

TEST(RegistryTest, ReadsThePrefixsSystemReg) {
  testing_support::TempPrefix prefix;
  prefix.addRegistryText("[Software\\\\Microsoft\\\\DirectX]\n\"Version\"=\"4.05.00.0155\"\n");
  EXPECT_EQ(platform::GetRegistryString("Software\\Microsoft\\DirectX", "Version"), "4.05.00.0155");
  // Declared after prefix, so it is destroyed first: WINEPREFIX goes back to the temporary prefix,
  // then to its original value.
  testing_support::ScopedEnv none("WINEPREFIX", (prefix.path() / "missing").string());
  EXPECT_EQ(platform::GetRegistryString("Software\\Microsoft\\DirectX", "Version"), std::nullopt);
}

} // namespace
