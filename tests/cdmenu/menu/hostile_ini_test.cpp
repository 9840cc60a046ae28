// Install.Ini files that no disc should carry: the window still opens, every value
// that cannot be read takes its default, and nothing crashes.
#include <gtest/gtest.h>

#include "menufixture.h"

using namespace testing_support;

namespace {

constexpr char kNulFile[] = "[Quit]\nMouseColor=clRed\nTop=5\0\0junk\nCap\0tion=A\n[Nfo]\nTop=7\n";

std::string ManyKeys(int count) {
  std::string text = "[Quit]\n";
  for (int i = 0; i < count; ++i) text += "Key" + std::to_string(i) + "=" + std::to_string(i) + "\n";
  return text + "Top=5\nMouseColor=clRed\n[Nfo]\nTop=7\n";
}

TEST_F(MenuTest, HostileFilesGiveDefaultsAndTheWindowOpens) {
  // quitHover: the Quit button's colour under the pointer (white: no hover colour seen).
  struct Row { const char* name; std::string file; int quitTop; int nfoTop; QString quitCaption; QColor quitHover; };
  std::string hugeLine(10 * 1024 * 1024, 'x');
  std::string garbage(256 * 1024, '\0');
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 2654435761u) >> 13);
  const Row rows[] = {
      {"10 MB line before the keys", "[Quit]\n" + hugeLine + "\nTop=5\nMouseColor=clRed\n", 5, 35, "Quit", Qt::red},
      {"10 MB value", "[Quit]\nCaption=" + hugeLine + "\nTop=5\nMouseColor=clRed\n", 5, 35, QString(1023, 'x'),
       Qt::red},
      {"NUL bytes", std::string(kNulFile, sizeof kNulFile - 1), 5, 7, "Quit", Qt::red},
      // keys past the 8192-byte key list are not seen: Top and MouseColor of Quit keep
      // their defaults
      {"100,000 keys", ManyKeys(100000), 85, 7, "Quit", Qt::white},
      {"binary garbage", garbage, 85, 35, "Quit", Qt::white},
      {"section name without bracket", "[Quit\nTop=5\nMouseColor=clRed\n", 5, 35, "Quit", Qt::red},
  };
  for (const auto& row : rows) {
    WriteIni(row.file);
    TMainForm& f = Open();
    EXPECT_EQ(f.size(), QSize(509, 479)) << row.name;
    EXPECT_EQ(Button("QuitButton")->y(), row.quitTop) << row.name;
    EXPECT_EQ(Button("NfoButton")->y(), row.nfoTop) << row.name;
    EXPECT_EQ(Button("QuitButton")->Caption(), row.quitCaption) << row.name;
    // Hovering reads the same file again.
    QTest::mouseMove(&f, {400, 400});
    // (a point of Quit that Nfo and Install, from 7 and 10 down, do not cover)
    QTest::mouseMove(&f, Button("QuitButton")->geometry().topLeft() + QPoint(35, 1));
    EXPECT_EQ(Button("QuitButton")->Color(), row.quitHover) << row.name << ": entering";
    QTest::mouseMove(&f, {400, 400});
    EXPECT_EQ(Button("QuitButton")->Color(), QColor(Qt::white)) << row.name << ": leaving";
    form.reset();
  }
}

} // namespace
