// The registry on Windows: string values below HKEY_LOCAL_MACHINE by the real call.
#include <gtest/gtest.h>

#include "platform/registry.h"

#include "platform/windows_internal.h"

namespace {

// Below HKEY_LOCAL_MACHINE, where writing normally needs administrator rights; without them SetUp
// fails.
constexpr wchar_t kKey[] = L"Software\\cdmenu tests";

class RegistryWinTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Opens the key if an earlier run left it behind, otherwise creates it.
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_, nullptr),
              ERROR_SUCCESS);
  }
  void TearDown() override {
    // The handle is closed first, so that the key goes away once it is deleted. RegDeleteKeyW
    // takes the path and refuses a key with subkeys, so tests should add values only.
    RegCloseKey(key_);
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, kKey);
  }
  // The size is in bytes, not characters, and for strings it covers whatever terminator the caller
  // passes.
  void Set(const wchar_t* name, DWORD type, const void* data, DWORD size) {
    ASSERT_EQ(RegSetValueExW(key_, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
  }
  HKEY key_ = nullptr;
};

TEST_F(RegistryWinTest, ReadsStringValuesOnly) {
  const wchar_t version[] = L"4.09.00.0904";
  // The 12 characters and the terminator make 13 units, so 26 bytes are stored.
  Set(L"Version", REG_SZ, version, sizeof version);
  // Two characters without a null, 4 bytes in all. The registry stores them as they are, so a
  // reader must take the length from the size and not search for a terminator.
  const wchar_t unterminated[] = {L'a', L'b'};
  Set(L"Unterminated", REG_SZ, unterminated, sizeof unterminated);
  const wchar_t swedish[] = L"\u00c5r";
  Set(L"Swedish", REG_SZ, swedish, sizeof swedish);
  DWORD number = 5;
  Set(L"Number", REG_DWORD, &number, sizeof number);
  struct Row {
    const char* name;
    const char* key;
    const char* value;
    std::optional<std::string> expected;
  };
  const Row rows[] = {
      {"string", "Software\\cdmenu tests", "Version", "4.09.00.0904"},
      {"names in any letter case", "SOFTWARE\\CDMENU TESTS", "version", "4.09.00.0904"},
      {"stored without its terminator", "Software\\cdmenu tests", "Unterminated", "ab"},
      {"non-ASCII as UTF-8", "Software\\cdmenu tests", "Swedish", "\xc3\x85r"},
      {"not a string", "Software\\cdmenu tests", "Number", std::nullopt},
      {"missing value", "Software\\cdmenu tests", "Missing", std::nullopt},
      {"missing key", "Software\\cdmenu tests\\Missing", "Version", std::nullopt},
  };
  // A value of another type, a missing value and a missing key all give the same missing result.
  for (const Row& row : rows) EXPECT_EQ(platform::GetRegistryString(row.key, row.value), row.expected) << row.name;
}

} // namespace
