// What the checker asks of the real menu window: the defaults its key list names
// are the window's own, and the preview is the window as the player sees it.
#include <QImage>
#include <QLabel>

#include "cdmenu/config/keys.h"
#include "cdmenu/config/values.h"
#include "cdmenu/design/qtvalues.h"
#include "cdmenu/menu/colorpanel.h"
#include "cdmenu/menu/mainform.h"
#include "discfixture.h"
#include "disccheck/layoutcheck.h"
#include "platform/cursorfile.h"

using namespace testing_support;

namespace {

// With no Install.Ini every key takes its default: each default of the key list
// must be what the window shows.
TEST(MenuWindow, DefaultsOfTheKeyListAreTheWindows) {
  TempPrefix prefix;
  prefix.addDrive('d', "cdrom");
  TMainForm form("D:\\");
  std::map<std::string, QWidget*> parts;
  for (const auto& button : disccheck::MenuButtons(form)) parts[button.section] = button.panel;
  parts["GameName"] = form.findChild<QLabel*>("GameName");
  // The section is Editorname but the widget is EditorName. Map keys are compared by letter case,
  // so they must be spelled as the key list spells its sections.
  parts["Editorname"] = form.findChild<QLabel*>("EditorName");
  parts["BottomPanel"] = form.findChild<QWidget*>("BottomPanel");
  for (const IniKey& key : InstallIniKeys()) {
    std::string name = std::string(key.section) + " " + std::string(key.key);
    // A file name, or a colour without a default, leaves no value in the window to compare with.
    if (key.type == IniType::FileName || (key.fallback.empty() && key.type == IniType::Colour)) continue;
    // The lookup adds a null pointer for a section not entered above, so a new section in the key
    // list fails the next check instead of crashing.
    QWidget* part = parts[std::string(key.section)];
    EXPECT_NE(part, nullptr) << name;
    if (!part) continue;
    auto* panel = qobject_cast<TColorPanel*>(part);
    auto* label = qobject_cast<QLabel*>(part);
    std::string fallback(key.fallback);
    // Both readings are tried on every default. One that does not parse stays empty and never
    // equals a real value, so a malformed default fails its comparison.
    std::optional<TColor> colour = ColorNameToValue(fallback);
    std::optional<int> number = ParseIntValue(fallback);
    if (key.key == "Left") { EXPECT_EQ(part->x(), number) << name; }
    if (key.key == "Top") { EXPECT_EQ(part->y(), number) << name; }
    if (key.key == "Width") { EXPECT_EQ(part->width(), number) << name; }
    if (key.key == "Height") { EXPECT_EQ(part->height(), number) << name; }
    if (key.key == "Color" && panel) { EXPECT_EQ(FromQColor(panel->Color()), colour) << name; }
    if (key.key == "Color" && !panel) { EXPECT_EQ(FromQColor(part->palette().color(QPalette::Window)), colour) << name; }
    if (key.key == "Caption") { EXPECT_EQ((panel ? panel->Caption() : label->text()).toStdString(), fallback) << name; }
    if (key.key == "FontColor" && panel) { EXPECT_EQ(FromQColor(panel->FontColor()), colour) << name; }
    if (key.key == "FontColor" && label) {
      EXPECT_EQ(FromQColor(label->palette().color(QPalette::WindowText)), colour) << name;
    }
    if (key.key == "FontSize") { EXPECT_EQ(part->font().pointSize(), number) << name; }
    if (key.key == "FontName") { EXPECT_EQ(part->font().family().toStdString(), fallback) << name; }
    if (key.key == "FontStyle") {
      QFont expected = part->font();
      // Cleared first so that the expected bold and italic come from the style number alone and
      // not from the font being tested.
      expected.setBold(false);
      expected.setItalic(false);
      ApplyFontStyle(expected, *number);
      EXPECT_EQ(part->font().bold(), expected.bold()) << name;
      EXPECT_EQ(part->font().italic(), expected.italic()) << name;
    }
  }
}

// Reads one pixel of the preview for each row. The points at x 29 lie five pixels inside buttons
// whose corners are at 24, 150 and 24, 252; y 470 lies in the bar, which starts at 462. "quit" in
// small letters shows that the hover name ignores case.
TEST(MenuWindow, PreviewIsTheWindowWithTheButtonUnderThePointer) {
  struct Row { const char* hover; QPoint at; QColor colour; };
  const Row rows[] = {
      {"", {29, 155}, QColor(0, 0, 0)},                 // Install: clBlack
      {"Install", {29, 155}, QColor(0x80, 0, 0x80)},    // its MouseColor: clPurple
      {"quit", {29, 257}, QColor(0x80, 0, 0)},          // Quit's MouseColor: clMaroon
      {"Install", {29, 257}, QColor(0, 0, 0)},          // Quit not hovered
      {"Install", {250, 470}, QColor(0xC0, 0xC0, 0xC0)} // the bar: clSilver
  };
  DiscFixture disc;
  for (const auto& row : rows) {
    disccheck::CheckOptions options;
    options.previewPath = (disc.Folder() / "preview.png").string();
    options.hover = row.hover;
    auto result = disc.Check(options);
    EXPECT_EQ(result.error, "") << row.hover;
    QImage preview(QString::fromStdString(options.previewPath));
    // An image that failed to load has no size, so a missing preview shows up here as well.
    EXPECT_EQ(preview.size(), QSize(509, 479)) << row.hover;
    EXPECT_EQ(preview.pixelColor(row.at), row.colour) << row.hover << " at " << row.at.x() << ", " << row.at.y();
    // The disc is shared by all rows; without this, a check that wrote no preview could pass on
    // the picture of the row before.
    disc.Remove("preview.png");
  }
}

// All previews in one run are each the preview of its own run: the window at rest,
// then each button under the pointer, every other button back at rest.
TEST(MenuWindow, PreviewAllIsEachPreviewInOneRun) {
  DiscFixture disc;
  disccheck::CheckOptions all;
  all.previewFolder = (disc.Folder() / "previews").string();
  ASSERT_EQ(disc.Check(all).error, "");
  const auto shots = disccheck::PreviewShots();
  ASSERT_EQ(shots.size(), 5u);
  for (const auto& shot : shots) {
    disccheck::CheckOptions one;
    one.previewPath = (disc.Folder() / "one.png").string();
    one.hover = shot.hover;
    ASSERT_EQ(disc.Check(one).error, "") << shot.file;
    QImage fromAll(QString::fromStdString(all.previewFolder + "/" + shot.file));
    ASSERT_FALSE(fromAll.isNull()) << shot.file;
    EXPECT_EQ(fromAll, QImage(QString::fromStdString(one.previewPath))) << shot.file << " differs from --preview"
                                                                         << (shot.hover.empty() ? "" : " --hover ")
                                                                         << shot.hover;
  }
  EXPECT_EQ(shots.front().file, "menu.png");
  EXPECT_EQ(shots.back().file, "quit.png");
}

// The opaque pixels of the disc's cursor (its first frame) that the preview
// does not show where the pointer stands, hotspot on `pointer`.
int CursorPixelsMissing(const QImage& preview, QPoint pointer) {
  auto bytes = ReadFile<std::vector<char>>(fs::path(CDMENU_SOURCE_DIR) / "samples" / "disc" / "spinner.ani");
  auto cursor = platform::ParseCursorFile(bytes);
  if (!cursor) return -1;
  const platform::CursorFrame& frame = cursor->frames[static_cast<std::size_t>(cursor->steps.front().frame)];
  QImage image = frame.image.convertToFormat(QImage::Format_ARGB32);
  int missing = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      QColor colour = image.pixelColor(x, y);
      QPoint at = pointer - frame.hotspot + QPoint(x, y);
      if (colour.alpha() == 255 && preview.rect().contains(at) && preview.pixelColor(at).rgb() != colour.rgb()) ++missing;
    }
  return missing;
}

// With the pointer over a button the preview draws the disc's cursor there, as
// the player sees it; without --hover there is no pointer to draw.
TEST(MenuWindow, PreviewDrawsTheDiscsCursorAtThePointer) {
  const QPoint installCentre(24 + 60, 150 + 13);
  struct Row { const char* name; const char* hover; bool cursorShown; };
  const Row rows[] = {{"over Install", "Install", true}, {"no pointer", "", false}};
  DiscFixture disc;
  for (const Row& row : rows) {
    disccheck::CheckOptions options;
    options.previewPath = (disc.Folder() / "preview.png").string();
    options.hover = row.hover;
    ASSERT_EQ(disc.Check(options).error, "") << row.name;
    QImage preview(QString::fromStdString(options.previewPath));
    int missing = CursorPixelsMissing(preview, installCentre);
    ASSERT_GE(missing, 0) << row.name << ": the sample's cursor cannot be read";
    if (row.cursorShown)
      EXPECT_EQ(missing, 0) << row.name;
    else
      EXPECT_GT(missing, 0) << row.name;
    disc.Remove("preview.png");
  }
}

} // namespace
