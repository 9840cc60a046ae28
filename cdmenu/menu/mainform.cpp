#include "cdmenu/menu/mainform.h"

#include <QCloseEvent>
#include <QPointer>
#include <algorithm>

#include "cdmenu/design/designfont.h"
#include "cdmenu/design/qtvalues.h"
#include "cdmenu/install/runinstall.h"
#include "cdmenu/jpeg/jpegimage.h"
#include "cdmenu/menu/bevel.h"
#include "cdmenu/menu/label.h"
#include "cdmenu/menu/menuaccessible.h"
#include "cdmenu/menu/menukeys.h"
#include "cdmenu/menu/textwindow.h"
#include "platform/cursor.h"
#include "platform/icon.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "platform/window.h"
#include "ui_mainform.h"

namespace {

constexpr int kBarHeight = 17;

void SetFontSize(QFont& font, std::int32_t size) {
  if (size > 0)
    font.setPointSize(size);
  else if (size < 0 && size != INT32_MIN)
    font.setPixelSize(-size);  // a negative size is a height in pixels
}

// Size, typeface and style of a caption's font from its section.
void ReadFont(QFont& font, const TStringList& list, std::int32_t defaultStyle) {
  SetFontSize(font, GetIntValue(list, "FontSize", kCaptionFontSize));
  font.setFamilies(CaptionFaces(TypefaceName(GetStrValue(list, "FontName", kCaptionFontName)), font));
  ApplyFontStyle(font, GetIntValue(list, "FontStyle", defaultStyle));
  DrawDesignFaceWhole(font);
}

void SetBackground(QWidget* widget, const QColor& color) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, color);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

void SetTextColor(QWidget* label, const QColor& color) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
}

} // namespace

const TMainForm::ButtonRole TMainForm::kButtonRoles[4] = {
    {"Install", &TMainForm::InstallButton, &TMainForm::InstallClick},
    {"Nfo", &TMainForm::NfoButton, &TMainForm::OpenTextFile},
    {"Diz", &TMainForm::DizButton, &TMainForm::OpenTextFile},
    {"Quit", &TMainForm::QuitButton, &TMainForm::QuitClick},
};

TMainForm::TMainForm(std::string programFolder, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), ui_(std::make_unique<Ui::MainForm>()),
      programFolder_(std::move(programFolder)) {
  InstallMenuAccessibility();  // before the window is first asked about
  ui_->setupUi(this);
  // Every caption starts from the form's design font.
  setFont(DesignFont());
  setFixedSize(509, 479);
  SetBackground(this, Qt::white);
  SetBackground(ui_->BottomPanel, Qt::white);
  SetTextColor(ui_->Me, Qt::white);
  ui_->Me->setFont(CreditFont());
  FitFixedText(ui_->Me);  // within the design's width, so that it stays inside the window
  ui_->Me->SetCaption(ui_->Me->text());
  SetTextColor(ui_->GameName, Qt::black);
  SetTextColor(ui_->EditorName, Qt::black);

  // The picture as the design sets it up: 256 colours, two passes, Floyd-Steinberg,
  // accurate integer transform.
  TJPEGImage* picture = ui_->BackgroundImage;
  picture->SetLoading(true);
  picture->SetAutoSize(true);
  picture->SetNumOfColors(TNumOfColors::_256);
  picture->SetDCTMethod(TDCTMethod::Integ);
  picture->SetDither(TDither::FS);
  picture->SetFastProcessing(false);
  picture->SetGrayScale(false);
  picture->SetNoSmooth(false);
  picture->SetOnePass(false);
  picture->SetProgressStep(10);
  picture->SetLoading(false);
  // Windows of their own lie above the picture; the credit label is drawn over it.
  // In the bar the publisher name lies over the game name.
  picture->lower();
  ui_->Me->raise();
  ui_->BottomPanel->raise();
  ui_->EditorName->raise();

  try {
    FormCreate();
  } catch (const std::exception& error) {
    // What FormCreate set up before the error stays; the window opens all the same.
    platform::ShowStandardErrorBox(error.what());
  }
  std::vector<TColorPanel*> buttons;
  for (const MenuButtonRow& row : kMenuButtons) buttons.push_back(this->*RoleOf(row.section).field);
  new MenuKeys(this, buttons);
  // To a screen reader the window is the game's; its title stays the design's.
  setAccessibleName(ui_->GameName->accessibleName());
  CenterOnScreen();
}

TMainForm::~TMainForm() { FormDestroy(); }

void TMainForm::FormCreate() {
  TIniFile ini(IniFileName());
  TStringList list;
  for (const MenuButtonRow& row : kMenuButtons) SetUpButton(row, ini, list);
  SetUpLabel(ui_->GameName, "GameName", kGameNameFontStyle, ini, list);
  SetUpLabel(ui_->EditorName, "Editorname", kEditorNameFontStyle, ini, list);

  ini.ReadSectionValues("BottomPanel", list);
  SetBackground(ui_->BottomPanel, ToQColor(GetColorValue(list, "Color", kBarColor)));
  list.Clear();

  PictureStep(ini);

  std::string cursor = ini.ReadString("Cursor", "Cursor");
  if (!cursor.empty()) {
    platform::SetCursorTableEntry(1, platform::LoadCursorFromFile(programFolder_ + cursor));
    platform::SetApplicationCursor(1);
  }

  std::string icon = ini.ReadString("Icon", "Icon");
  if (!icon.empty()) platform::LoadApplicationIcon(programFolder_ + icon);
}

void TMainForm::SetUpButton(const MenuButtonRow& row, TIniFile& ini, TStringList& list) {
  TColorPanel* button = this->*RoleOf(row.section).field = new TColorPanel(this);
  button->setObjectName(QString::fromStdString(MenuButtonObjectName(row.section)));
  ini.ReadSectionValues(row.section, list);
  button->setGeometry(GetIntValue(list, "Left", kButtonLeft), GetIntValue(list, "Top", row.defaultTop),
                      GetIntValue(list, "Width", kButtonWidth), GetIntValue(list, "Height", kButtonHeight));
  button->SetColor(ToQColor(GetColorValue(list, "Color", kButtonColor)));
  button->SetCaption(QString::fromStdString(GetStrValue(list, "Caption", row.section)));
  button->SetFontColor(ToQColor(GetColorValue(list, "FontColor", kCaptionFontColor)));
  QFont font = DesignFont();
  ReadFont(font, list, kButtonFontStyle);
  button->setFont(font);
  button->OnMouseEnter = [this](QObject* sender) { ButtonMouseEnter(sender); };
  button->OnMouseLeave = [this](QObject* sender) { ButtonMouseLeave(sender); };
  button->OnClick = [this](QObject* sender) { ButtonClick(sender); };
  button->show();
  list.Clear();
}

void TMainForm::SetUpLabel(TLabel* label, const char* section, std::int32_t defaultStyle, TIniFile& ini,
                           TStringList& list) {
  ini.ReadSectionValues(section, list);
  QFont font = label->font();
  SetTextColor(label, ToQColor(GetColorValue(list, "FontColor", kCaptionFontColor)));
  ReadFont(font, list, defaultStyle);
  label->setFont(font);
  label->SetCaption(QString::fromStdString(GetStrValue(list, "Caption", "")));
  list.Clear();
}

void TMainForm::PictureStep(TIniFile& ini) {
  std::string image = ini.ReadString("BackgroundImage", "Image");
  if (image.empty()) return;
  TJPEGImage* picture = ui_->BackgroundImage;
  QWidget* bar = ui_->BottomPanel;
  picture->SetFileName(programFolder_ + image);
  SetClientWidth(picture->width());
  SetClientHeight(picture->height() + kBarHeight);
  bar->move(bar->x(), ClientHeight() - kBarHeight);
  bar->resize(ClientWidth(), bar->height());
  ui_->EditorName->move(bar->width() - ui_->EditorName->width() - 3, ui_->EditorName->y());
  ui_->Me->move(ClientWidth() - ui_->Me->width() - 1, ui_->Me->y());
}

void TMainForm::SetClientWidth(int width) { setFixedSize(width, height()); }
void TMainForm::SetClientHeight(int height) { setFixedSize(width(), height); }

void TMainForm::CenterOnScreen() { platform::CenterOnScreen(this); }

const TMainForm::ButtonRole& TMainForm::RoleOf(std::string_view section) {
  return *std::find_if(std::begin(kButtonRoles), std::end(kButtonRoles),
                       [section](const ButtonRole& role) { return role.section == section; });
}

// The role of the menu button `sender` is; null for anything else.
const TMainForm::ButtonRole* TMainForm::RoleOf(QObject* sender) const {
  for (const ButtonRole& role : kButtonRoles)
    if (sender == this->*role.field) return &role;
  return nullptr;
}

// The menu button a hover event is about, with its section read anew into `list`;
// null for anything else.
TColorPanel* TMainForm::ReadHoveredButton(QObject* sender, TStringList& list) const {
  const ButtonRole* role = RoleOf(sender);
  if (!role) return nullptr;
  TIniFile(IniFileName()).ReadSectionValues(role->section, list);
  return this->*role->field;
}

void TMainForm::ButtonMouseEnter(QObject* sender) {
  TStringList list;
  if (TColorPanel* button = ReadHoveredButton(sender, list)) {
    button->SetColor(ToQColor(GetColorValue(list, "MouseColor", FromQColor(button->Color()))));
    button->SetFontColor(ToQColor(GetColorValue(list, "MouseFontColor", FromQColor(button->FontColor()))));
  }
}

void TMainForm::ButtonMouseLeave(QObject* sender) {
  TStringList list;
  if (TColorPanel* button = ReadHoveredButton(sender, list)) {
    button->SetColor(ToQColor(GetColorValue(list, "Color", kButtonColor)));
    button->SetFontColor(ToQColor(GetColorValue(list, "FontColor", kCaptionFontColor)));
  }
}

void TMainForm::ButtonClick(QObject* sender) {
  TIniFile ini(IniFileName());
  if (const ButtonRole* role = RoleOf(sender)) (this->*role->click)(ini, role->section);
}

// During an install the close waits for the end of the run (closeEvent).
void TMainForm::QuitClick(TIniFile&, std::string_view) { close(); }

void TMainForm::InstallClick(TIniFile& ini, std::string_view) {
  // The window stays live during a run: a second click then starts nothing.
  if (installUnderWay_) return;
  QPointer<TMainForm> self(this);
  installUnderWay_ = true;
  RunInstall(this, programFolder_, ini);
  if (!self) return;
  installUnderWay_ = false;
  // A Quit during the run takes effect once the run is over.
  if (quitAfterInstall_) {
    quitAfterInstall_ = false;
    close();
  }
}

void TMainForm::closeEvent(QCloseEvent* event) {
  if (installUnderWay_) {
    quitAfterInstall_ = true;
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

// Diz and Nfo: the file their key of section Config names, in Notepad; where
// nothing can be started to show it (no text editor and no opener), in a window of
// the menu's own.
void TMainForm::OpenTextFile(TIniFile& ini, std::string_view key) {
  std::string file = ini.ReadString("Config", key);
  if (file.empty()) return;
  if (!StartProcess("NotePad.exe " + programFolder_ + file)) cdmenu::ShowTextWindow(this, programFolder_ + file);
}

bool TMainForm::StartProcess(const std::string& commandLine) { return platform::CreateProcess(commandLine); }

void TMainForm::FormDestroy() {
  for (const MenuButtonRow& row : kMenuButtons) {
    TColorPanel*& button = this->*RoleOf(row.section).field;
    delete button;
    button = nullptr;
  }
}
