/*
 * Measures a built menu window and reports what a player would have trouble seeing, from a window
 * larger than the screen to captions that do not fit, and notes fonts this machine lacks.
 * CheckLayout hands the live form to a LayoutChecks object, whose Run calls the checks in turn;
 * they read the widgets' geometry, colours and fonts and append to one shared list. Buttons are
 * compared in the window's coordinates, labels in the bar's. The hover check sends events to the
 * buttons, so the form changes for a moment.
 */
#include "disccheck/layoutcheck.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <algorithm>
#include <cstdio>

#include "cdmenu/config/buttons.h"
#include "cdmenu/config/values.h"
#include "cdmenu/design/designfont.h"
#include "cdmenu/design/qtvalues.h"
#include "cdmenu/jpeg/jpegimage.h"
#include "cdmenu/menu/colorpanel.h"
#include "cdmenu/menu/mainform.h"

namespace disccheck {

// The section is kept as a bare pointer, so its text must outlive the result and end in a null.
// The checks below count on the form having a panel for each row.
std::vector<MenuButton> MenuButtons(TMainForm& form) {
  std::vector<MenuButton> buttons;
  for (const MenuButtonRow& row : MenuButtonsTopDown())
    buttons.push_back({row.section.data(),
                       form.findChild<TColorPanel*>(QString::fromStdString(MenuButtonObjectName(row.section)))});
  return buttons;
}

QPoint HoverPoint(const TColorPanel& button) {
  return button.mapTo(button.window(), QPoint(button.width() / 2, button.height() / 2));
}

// sendEvent delivers before it returns, so the event can live on the stack and the button's
// colours can be read right after this call. The three points are one spot in the button's, the
// window's and the screen's coordinates.
void HoverButton(TColorPanel& button) {
  QPointF inside(button.width() / 2, button.height() / 2);
  QEnterEvent enter(inside, QPointF(HoverPoint(button)), button.mapToGlobal(inside));
  QApplication::sendEvent(&button, &enter);
}

void LeaveButton(TColorPanel& button) {
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&button, &leave);
}

namespace {

std::string Quoted(const QString& text) { return QuotedValue(text.toStdString()); }

// "clNavy", or the colour's value when it is none of the sixteen.
std::string ColourName(const QColor& colour) {
  TColor value = FromQColor(colour);
  for (const auto& [name, named] : ColorNames())
    if (named == value) return std::string(name);
  // A colour without a name is written with at least six hex digits, so 255 gives $0000FF. The
  // buffer has room for the dollar sign, eight digits and the closing null.
  char text[16];
  std::snprintf(text, sizeof text, "$%06X", value);
  return text;
}

std::string Size(const QSize& size) {
  return std::to_string(size.width()) + " x " + std::to_string(size.height());
}

std::string Position(const QRect& r) {
  return Size(r.size()) + " at " + std::to_string(r.x()) + ", " + std::to_string(r.y());
}

// "DejaVu Serif 10 pt bold": the face the window draws with, as this machine has it.
std::string FontText(const QFont& font) {
  // QFont holds what was asked for, while QFontInfo tells what it was matched with, so a
  // substitute face appears under its own name.
  QFontInfo info(font);
  std::string text = info.family().toStdString() + " " + std::to_string(info.pointSize()) + " pt";
  if (info.bold()) text += " bold";
  if (info.italic()) text += " italic";
  return text;
}

// Width of a caption as the design's controls draw it: "&" marks an accelerator
// and "&&" is an ampersand.
int CaptionWidth(const QFont& font, const QString& caption) {
  // With the mnemonic flag "&Play" is measured as "Play", so the marker adds no width. The empty
  // rectangle sets no limit, since a single line is not wrapped to it.
  return QFontMetrics(font).boundingRect(QRect(), Qt::TextSingleLine | Qt::TextShowMnemonic, caption).width();
}

// Whether two colours look the same on the screen.
bool SameColour(const QColor& a, const QColor& b) { return a.rgb() == b.rgb(); }

// One run over one form. The object keeps references to the form, the disc and the screen, which
// must outlive it, and Run moves the findings out, so an object serves for a single run.
class LayoutChecks {
public:
  LayoutChecks(TMainForm& form, const Disc& disc, const ScreenSize& screen)
      : form_(form), disc_(disc), screen_(screen) {}

  std::vector<Finding> Run() {
    auto buttons = MenuButtons(form_);
    Window(buttons);
    for (const MenuButton& button : buttons) Button(button);
    // Starting j after i compares each pair once and no button with itself: four buttons make six
    // pairs.
    for (std::size_t i = 0; i < buttons.size(); ++i)
      for (std::size_t j = i + 1; j < buttons.size(); ++j) Overlap(buttons[i], buttons[j]);
    for (const MenuButton& button : buttons) CaptionColours(button);
    Labels();
    Fonts(buttons);
    return std::move(out_);
  }

private:
  void Add(Area area, Severity severity, const char* rule, const std::string& section, const std::string& key,
           std::string message) {
    // Without an ini file there is no line to point at, and the finding carries 0.
    int line = disc_.ini ? disc_.ini->Line(section, key) : 0;
    out_.push_back({area, severity, rule, disc_.iniName, line, section, key, "", std::move(message)});
  }

  // Of keys that together cause a finding, the first the file gives (the one to
  // point at), else the first.
  std::string Written(const std::string& section, std::initializer_list<const char*> keys) const {
    // For {"Left", "Width"} a section that gives just Width yields Width; one that gives both, or
    // neither, yields Left. The list must not be empty, since its first entry is the fallback.
    for (const char* key : keys)
      if (disc_.ini && disc_.ini->Used(section, key)) return key;
    return *keys.begin();
  }

  // The window's area with its origin at 0, 0 and not at its place on the screen, so that it can
  // be compared with the buttons' geometry, which counts from their parent.
  QRect Client() const { return QRect(QPoint(0, 0), form_.size()); }
  QRect Bar() const { return form_.findChild<QWidget*>("BottomPanel")->geometry(); }

  void Window(const std::vector<MenuButton>& buttons) {
    auto* picture = form_.findChild<TJPEGImage*>("BackgroundImage");
    std::string size = Size(form_.size());
    const bool hasPicture = picture && !picture->picture().isNull();
    if (hasPicture)
      Add(Area::Layout, Severity::Note, "window-size", "BackgroundImage", "Image",
          "the window is " + size + ": the picture's " + Size(picture->size()) + " and the 17-pixel bar below it");
    else
      Add(Area::Layout, Severity::Note, "window-size", "BackgroundImage", "", "the window is " + size + ", white, without a picture");
    // A window larger than the screen opens at its top left corner, so what lies
    // beyond the screen's right and bottom edges is out of sight.
    QRect seen(0, 0, screen_.width, screen_.height);
    if (form_.width() <= seen.width() && form_.height() <= seen.height()) return;
    std::string message = "the window is " + size + ", larger than a " + std::to_string(screen_.width) + " x " +
                          std::to_string(screen_.height) + " screen: it opens at the screen's top left corner and ";
    std::vector<std::string> wholly, partly;
    auto sort = [&](const QRect& r, std::string name) {
      // Left out are rectangles without area, those wholly outside the window, which Button
      // reports for buttons, and those fully on the screen. With 640 pixels across, a 75-pixel
      // button at x 700 is wholly out of sight, while one at x 600 spans 600 to 674 and is partly
      // so.
      if (r.isEmpty() || !Client().intersects(r) || seen.contains(r)) return;
      (seen.intersects(r) ? partly : wholly).push_back(std::move(name));
    };
    sort(Bar(), "the bottom bar");
    for (const MenuButton& button : buttons) sort(button.panel->geometry(), std::string("the ") + button.section + " button");
    auto lie = [](const std::vector<std::string>& names) {
      std::string list;
      for (std::size_t i = 0; i < names.size(); ++i)
        list += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
      return list + (names.size() == 1 ? " lies" : " lie");
    };
    if (!wholly.empty()) message += lie(wholly) + " out of sight";
    if (!partly.empty()) message += (wholly.empty() ? "" : ", and ") + lie(partly) + " partly out of sight";
    // What hangs over the edge may hold neither the bar nor a button; the sentence begun above
    // still needs an end.
    if (wholly.empty() && partly.empty()) message += "its right and bottom parts lie out of sight";
    Add(Area::Layout, Severity::Warning, "window-too-large", "BackgroundImage", hasPicture ? "Image" : "", message);
  }

  void Button(const MenuButton& button) {
    QRect r = button.panel->geometry();
    const std::string section = button.section;
    // Returning here keeps a button without area to one finding from this method. When both sides
    // are zero, Width is the key named.
    if (r.width() <= 0 || r.height() <= 0) {
      Add(Area::Layout, Severity::Error, "button-invisible", section, r.width() <= 0 ? "Width" : "Height",
          "the button is " + Size(r.size()) + ": the player cannot see it");
      return;
    }
    // The key to point at: the button's place across when it leaves the window
    // sideways, else its place down.
    QRect client = Client();
    // right() is the last pixel inside, left + width - 1, for both rectangles: in a 640-pixel
    // window a 40-pixel button at x 600 ends at 639 and fits.
    bool across = r.left() < client.left() || r.right() > client.right();
    std::string placeKey = across ? Written(section, {"Left", "Width"}) : Written(section, {"Top", "Height"});
    if (!client.intersects(r)) {
      Add(Area::Layout, Severity::Error, "button-outside", section, placeKey,
          "the button (" + Position(r) + ") lies outside the " + Size(form_.size()) +
              " window: the player cannot see it");
      return;
    }
    if (!client.contains(r))
      Add(Area::Layout, Severity::Warning, "button-partly-outside", section, placeKey,
          "the button (" + Position(r) + ") reaches outside the " + Size(form_.size()) + " window");
    if (r.intersects(Bar()))
      Add(Area::Layout, Severity::Warning, "button-on-bar", section, Written(section, {"Top", "Height"}),
          "the button (" + Position(r) + ") covers part of the bottom bar, which starts at y " +
              std::to_string(Bar().y()));
    QString caption = button.panel->Caption();
    const QFont& font = button.panel->font();
    // The bevel takes a pixel on each side: a 75-pixel button leaves 73, so a caption 80 pixels
    // wide is reported with 73 of them showing.
    int room = r.width() - 2, width = CaptionWidth(font, caption);  // inside the one-pixel bevel
    if (width > room)
      Add(Area::Layout, Severity::Warning, "caption-too-wide", section, "Caption",
          "the caption " + Quoted(caption) + " is " + std::to_string(width) + " pixels wide in " + FontText(font) +
              ": the button shows " + std::to_string(room) + " of them");
    // This is the font's line height and not the extent of the caption's own letters, so the same
    // font gives the same answer for every text.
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
    Add(Area::Layout, Severity::Warning, "buttons-overlap", a.section, Written(a.section, {"Top", "Left"}),
        std::string("the button overlaps the ") + b.section + " button (" + Position(rb) + "); " + top +
            " lies on top");
  }

  // A caption drawn in its button's own colour cannot be read, at rest or under
  // the pointer (the window's own hover handler sets the colours).
  void CaptionColours(const MenuButton& button) {
    TColorPanel& panel = *button.panel;
    if (panel.Caption().isEmpty() || panel.geometry().isEmpty()) return;
    const std::string section = button.section;
    // When the colours match at rest, the check under the pointer is left out, so a button gets at
    // most one of these two findings.
    if (SameColour(panel.Color(), panel.FontColor())) {
      Add(Area::Layout, Severity::Warning, "caption-invisible", section, Written(section, {"FontColor", "Color"}),
          "the caption " + Quoted(panel.Caption()) + " has its button's colour, " + ColourName(panel.Color()) +
              ": the player cannot see it");
      return;
    }
    // The colours are copied between the two events, while the button is hovered; after the leave
    // event they may be the resting ones again. Sending it keeps the button from staying hovered
    // once the check is done.
    HoverButton(panel);
    QColor colour = panel.Color(), fontColour = panel.FontColor();
    LeaveButton(panel);
    if (SameColour(colour, fontColour))
      Add(Area::Layout, Severity::Warning, "caption-invisible", section,
          Written(section, {"MouseFontColor", "MouseColor"}),
          "under the pointer the caption " + Quoted(panel.Caption()) + " has its button's colour, " +
              ColourName(colour) + ": the player cannot see it there");
  }

  void Labels() {
    auto* game = form_.findChild<QLabel*>("GameName");
    auto* editor = form_.findChild<QLabel*>("EditorName");
    if (!game || !editor) return;
    // The labels' geometry is taken relative to the bar, so the bar's rectangle starts at 0, 0
    // here. Bar() itself carries the bar's place in the window, which would not match.
    QRect bar(QPoint(0, 0), Bar().size());
    QColor barColour = form_.findChild<QWidget*>("BottomPanel")->palette().color(QPalette::Window);
    // The widget is called EditorName but the section is Editorname, so each label is paired with
    // the section name its findings must carry.
    for (auto [label, section] : {std::pair{game, "GameName"}, std::pair{editor, "Editorname"}}) {
      if (label->text().isEmpty()) continue;
      if (SameColour(label->palette().color(QPalette::WindowText), barColour))
        Add(Area::Layout, Severity::Warning, "caption-invisible", section, "FontColor",
            "the label " + Quoted(label->text()) + " has the bar's colour, " + ColourName(barColour) +
                ": the player cannot see it");
      if (!bar.contains(label->geometry()))
        Add(Area::Layout, Severity::Warning, "label-past-bar", section, "Caption",
            "the label " + Quoted(label->text()) + " is " + std::to_string(label->width()) + " pixels wide in " +
                FontText(label->font()) + " and runs past the bar's edge");
    }
    if (game->text().isEmpty() || editor->text().isEmpty()) return;
    // right() is the last pixel inside, hence the + 1: a game name ending at pixel 209 and an
    // editor name starting at 200 share 10 pixels, while an end at 199 gives 0 and no finding.
    int overlap = game->geometry().right() - editor->geometry().left() + 1;
    if (overlap > 0)
      Add(Area::Layout, Severity::Warning, "labels-overlap", "GameName", "Caption",
          "the game's name and the publisher's name overlap by " + std::to_string(overlap) +
              " pixels in the " + std::to_string(bar.width()) + "-pixel bar");
  }

  // Fonts asked for that this machine lacks, with the face the menu takes instead
  // where the design fonts are installed (as the package and the disc see to):
  // notes, since whether a face is installed is the player's computer's business,
  // and the verdict must not depend on the checking machine.
  void Fonts(const std::vector<MenuButton>& buttons) {
    std::vector<std::pair<std::string, const QFont*>> uses;
    for (const MenuButton& button : buttons) uses.emplace_back(button.section, &button.panel->font());
    if (auto* game = form_.findChild<QLabel*>("GameName")) uses.emplace_back("GameName", &game->font());
    if (auto* editor = form_.findChild<QLabel*>("EditorName")) uses.emplace_back("Editorname", &editor->font());
    std::string defaultUsers;
    QString defaultFamily;
    for (const auto& [section, font] : uses) {
      if (QFontDatabase::hasFamily(font->family())) continue;
      // A font the file names gets its own finding at that key. Sections that left the font at its
      // default are gathered, so that one missing default face is not reported again for each of
      // them.
      bool written = disc_.ini && disc_.ini->Used(section, "FontName") != nullptr;
      if (written) {
        Add(Area::InstallIni, Severity::Note, "font-missing", section, "FontName",
            "the font " + Quoted(font->family()) + " is not installed here; where it is missing the menu takes " +
                Quoted(FallbackFace(*font)));
      } else {
        defaultUsers += (defaultUsers.empty() ? "" : ", ") + section;
        defaultFamily = font->family();
      }
    }
    // Pushed directly and not through Add, because it can concern several sections and so has no
    // single line to look up.
    if (!defaultUsers.empty())
      out_.push_back({Area::InstallIni, Severity::Note, "font-missing", disc_.iniName, 0, "", "FontName", "",
                      "the default font " + Quoted(defaultFamily) +
                          " is not installed here (one of the design's faces, from Debian's fonts-wine or "
                          "fonts-liberation2, which the package and the disc bring): " +
                          defaultUsers + " are drawn in it on the player's computer"});
  }

  TMainForm& form_;
  const Disc& disc_;
  const ScreenSize& screen_;
  std::vector<Finding> out_;
};

} // namespace

std::vector<Finding> CheckLayout(TMainForm& form, const Disc& disc, const ScreenSize& screen) {
  return LayoutChecks(form, disc, screen).Run();
}

} // namespace disccheck
