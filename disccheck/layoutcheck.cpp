#include "disccheck/layoutcheck.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <algorithm>

#include "cdmenu/config/buttons.h"
#include "cdmenu/jpeg/jpegimage.h"
#include "cdmenu/menu/colorpanel.h"
#include "cdmenu/menu/mainform.h"

namespace disccheck {

std::vector<MenuButton> MenuButtons(TMainForm& form) {
  std::vector<MenuButton> buttons;
  for (const MenuButtonRow& row : MenuButtonsTopDown())
    buttons.push_back({row.section.data(),
                       form.findChild<TColorPanel*>(QString::fromStdString(MenuButtonObjectName(row.section)))});
  return buttons;
}

namespace {

std::string Quoted(const QString& text) { return disccheck::Quoted(text.toStdString()); }

std::string Size(const QSize& size) {
  return std::to_string(size.width()) + " x " + std::to_string(size.height());
}

std::string Position(const QRect& r) {
  return Size(r.size()) + " at " + std::to_string(r.x()) + ", " + std::to_string(r.y());
}

// "DejaVu Serif 10 pt bold": the face the window draws with, as this machine has it.
std::string FontText(const QFont& font) {
  QFontInfo info(font);
  std::string text = info.family().toStdString() + " " + std::to_string(info.pointSize()) + " pt";
  if (info.bold()) text += " bold";
  if (info.italic()) text += " italic";
  return text;
}

// Width of a caption as the design's controls draw it: "&" marks an accelerator
// and "&&" is an ampersand.
int CaptionWidth(const QFont& font, const QString& caption) {
  return QFontMetrics(font).boundingRect(QRect(), Qt::TextSingleLine | Qt::TextShowMnemonic, caption).width();
}

class LayoutChecks {
public:
  LayoutChecks(TMainForm& form, const Disc& disc) : form_(form), disc_(disc) {}

  std::vector<Finding> Run() {
    Window();
    auto buttons = MenuButtons(form_);
    for (const MenuButton& button : buttons) Button(button);
    for (std::size_t i = 0; i < buttons.size(); ++i)
      for (std::size_t j = i + 1; j < buttons.size(); ++j) Overlap(buttons[i], buttons[j]);
    Labels();
    Fonts(buttons);
    return std::move(out_);
  }

private:
  void Add(Area area, Severity severity, const char* rule, const std::string& section, const std::string& key,
           std::string message) {
    int line = disc_.ini ? disc_.ini->Line(section, key) : 0;
    out_.push_back({area, severity, rule, disc_.iniName, line, section, key, "", std::move(message)});
  }

  QRect Client() const { return QRect(QPoint(0, 0), form_.size()); }
  QRect Bar() const { return form_.findChild<QWidget*>("BottomPanel")->geometry(); }

  void Window() {
    auto* picture = form_.findChild<TJPEGImage*>("BackgroundImage");
    std::string size = Size(form_.size());
    if (picture && !picture->picture().isNull())
      Add(Area::Layout, Severity::Note, "window-size", "BackgroundImage", "Image",
          "the window is " + size + ": the picture's " + Size(picture->size()) + " and the 17-pixel bar below it");
    else
      Add(Area::Layout, Severity::Note, "window-size", "BackgroundImage", "", "the window is " + size + ", white, without a picture");
  }

  void Button(const MenuButton& button) {
    QRect r = button.panel->geometry();
    const std::string section = button.section;
    if (r.width() <= 0 || r.height() <= 0) {
      Add(Area::Layout, Severity::Error, "button-invisible", section, "", "the button is " + Size(r.size()) + ": the player cannot see it");
      return;
    }
    if (!Client().intersects(r)) {
      Add(Area::Layout, Severity::Error, "button-outside", section, "",
          "the button (" + Position(r) + ") lies outside the " + Size(form_.size()) +
              " window: the player cannot see it");
      return;
    }
    if (!Client().contains(r))
      Add(Area::Layout, Severity::Warning, "button-partly-outside", section, "",
          "the button (" + Position(r) + ") reaches outside the " + Size(form_.size()) + " window");
    if (r.intersects(Bar()))
      Add(Area::Layout, Severity::Warning, "button-on-bar", section, "",
          "the button (" + Position(r) + ") covers part of the bottom bar, which starts at y " +
              std::to_string(Bar().y()));
    QString caption = button.panel->Caption();
    const QFont& font = button.panel->font();
    int room = r.width() - 2, width = CaptionWidth(font, caption);  // inside the one-pixel bevel
    if (width > room)
      Add(Area::Layout, Severity::Warning, "caption-too-wide", section, "Caption",
          "the caption " + Quoted(caption) + " is " + std::to_string(width) + " pixels wide in " + FontText(font) +
              ": the button shows " + std::to_string(room) + " of them");
    int height = QFontMetrics(font).height(), roomHigh = r.height() - 2;
    if (height > roomHigh)
      Add(Area::Layout, Severity::Warning, "caption-too-high", section, "Caption",
          "the caption is " + std::to_string(height) + " pixels high in " + FontText(font) + ": the button shows " +
              std::to_string(roomHigh) + " of them");
  }

  void Overlap(const MenuButton& a, const MenuButton& b) {
    QRect ra = a.panel->geometry(), rb = b.panel->geometry();
    if (ra.isEmpty() || rb.isEmpty() || !ra.intersects(rb)) return;
    // Of two buttons the one the window creates later lies on top.
    auto order = [](std::string_view section) { return FindMenuButton(section) - kMenuButtons.data(); };
    const char* top = order(a.section) > order(b.section) ? a.section : b.section;
    Add(Area::Layout, Severity::Warning, "buttons-overlap", a.section, "",
        std::string("the button overlaps the ") + b.section + " button (" + Position(rb) + "); " + top +
            " lies on top");
  }

  void Labels() {
    auto* game = form_.findChild<QLabel*>("GameName");
    auto* editor = form_.findChild<QLabel*>("EditorName");
    if (!game || !editor) return;
    QRect bar(QPoint(0, 0), Bar().size());
    for (auto [label, section] : {std::pair{game, "GameName"}, std::pair{editor, "Editorname"}}) {
      if (label->text().isEmpty()) continue;
      if (!bar.contains(label->geometry()))
        Add(Area::Layout, Severity::Warning, "label-past-bar", section, "Caption",
            "the label " + Quoted(label->text()) + " is " + std::to_string(label->width()) + " pixels wide in " +
                FontText(label->font()) + " and runs past the bar's edge");
    }
    if (game->text().isEmpty() || editor->text().isEmpty()) return;
    int overlap = game->geometry().right() - editor->geometry().left() + 1;
    if (overlap > 0)
      Add(Area::Layout, Severity::Warning, "labels-overlap", "GameName", "Caption",
          "the game's name and the publisher's name overlap by " + std::to_string(overlap) +
              " pixels in the " + std::to_string(bar.width()) + "-pixel bar");
  }

  // Fonts asked for that this machine lacks, with the face drawn instead. A
  // typeface the file names is a warning; the menu's own default a note.
  void Fonts(const std::vector<MenuButton>& buttons) {
    std::vector<std::pair<std::string, const QFont*>> uses;
    for (const MenuButton& button : buttons) uses.emplace_back(button.section, &button.panel->font());
    if (auto* game = form_.findChild<QLabel*>("GameName")) uses.emplace_back("GameName", &game->font());
    if (auto* editor = form_.findChild<QLabel*>("EditorName")) uses.emplace_back("Editorname", &editor->font());
    std::string defaultUsers;
    QString defaultFamily, defaultFace;
    for (const auto& [section, font] : uses) {
      if (QFontDatabase::hasFamily(font->family())) continue;
      QString face = QFontInfo(*font).family();
      bool written = disc_.ini && disc_.ini->Used(section, "FontName") != nullptr;
      if (written) {
        Add(Area::InstallIni, Severity::Warning, "font-missing", section, "FontName",
            "the font " + Quoted(font->family()) + " is not installed here: the menu uses " + Quoted(face));
      } else {
        defaultUsers += (defaultUsers.empty() ? "" : ", ") + section;
        defaultFamily = font->family();
        defaultFace = face;
      }
    }
    if (!defaultUsers.empty())
      out_.push_back({Area::InstallIni, Severity::Note, "font-missing", disc_.iniName, 0, "", "FontName", "",
                      "the default font " + Quoted(defaultFamily) + " is not installed here: the menu uses " +
                          Quoted(defaultFace) + " for " + defaultUsers});
  }

  TMainForm& form_;
  const Disc& disc_;
  std::vector<Finding> out_;
};

} // namespace

std::vector<Finding> CheckLayout(TMainForm& form, const Disc& disc) { return LayoutChecks(form, disc).Run(); }

} // namespace disccheck
