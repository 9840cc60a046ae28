// Install.Ini files that no disc should carry: the window still opens, every value
// that cannot be read takes its default, and nothing crashes.
#include <gtest/gtest.h>

#include "menufixture.h"

using namespace testing_support;

namespace {

constexpr char kNulFile[] = "[Quit]\nTop=5\0\0junk\nCap\0tion=A\n[Nfo]\nTop=7\n";

std::string ManyKeys(int count) {
  std::string text = "[Quit]\n";
  for (int i = 0; i < count; ++i) text += "Key" + std::to_string(i) + "=" + std::to_string(i) + "\n";
  return text + "Top=5\n[Nfo]\nTop=7\n";
}

TEST_F(MenuTest, HostileFilesGiveDefaultsAndTheWindowOpens) {
  struct Row { const char* name; std::string file; int quitTop; int nfoTop; QString quitCaption; };
  std::string hugeLine(10 * 1024 * 1024, 'x');
  std::string garbage(256 * 1024, '\0');
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 2654435761u) >> 13);
  const Row rows[] = {
      {"10 MB line before the keys", "[Quit]\n" + hugeLine + "\nTop=5\n", 5, 35, "Quit"},
      {"10 MB value", "[Quit]\nCaption=" + hugeLine + "\nTop=5\n", 5, 35, QString(1023, 'x')},
      {"NUL bytes", std::string(kNulFile, sizeof kNulFile - 1), 5, 7, "Quit"},
      // keys past the 8192-byte key list are not seen: Top of Quit keeps its default
      {"100,000 keys", ManyKeys(100000), 85, 7, "Quit"},
      {"binary garbage", garbage, 85, 35, "Quit"},
      {"section name without bracket", "[Quit\nTop=5\n", 5, 35, "Quit"},
  };
  for (const auto& row : rows) {
    WriteIni(row.file);
    TMainForm& f = Open();
    EXPECT_EQ(f.size(), QSize(509, 479)) << row.name;
    EXPECT_EQ(f.QuitButton->y(), row.quitTop) << row.name;
    EXPECT_EQ(f.NfoButton->y(), row.nfoTop) << row.name;
    EXPECT_EQ(f.QuitButton->Caption(), row.quitCaption) << row.name;
    // Hovering reads the same file again.
    QTest::mouseMove(&f, f.QuitButton->geometry().center());
    QTest::mouseMove(&f, {400, 400});
    form.reset();
  }
}

} // namespace
