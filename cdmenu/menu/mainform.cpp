#include "cdmenu/menu/mainform.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>

#include "cdmenu/jpeg/jpegimage.h"
#include "cdmenu/menu/bevel.h"
#include "platform/cursor.h"
#include "platform/icon.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "ui_mainform.h"

namespace {

constexpr int kBarHeight = 17;

// The regular face every caption starts from: the form's design font.
QFont DesignFont() {
  QFont font("MS Sans Serif");
  font.setPointSize(8);
  return font;
}

void SetFontSize(QFont& font, std::int32_t size) {
  if (size > 0)
    font.setPointSize(size);
  else if (size < 0 && size != INT32_MIN)
    font.setPixelSize(-size);  // a negative size is a height in pixels
}

// Size, typeface and style of a caption's font from its section.
void ReadFont(QFont& font, const TStringList& list, std::int32_t defaultStyle) {
  SetFontSize(font, GetIntValue(list, "FontSize", 8));
  font.setFamily(TypefaceName(GetStrValue(list, "FontName", "Ms sans serif")));
  ApplyFontStyle(font, GetIntValue(list, "FontStyle", defaultStyle));
}

void SetBackground(QWidget* widget, const QColor& color) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, color);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

void SetTextColor(QLabel* label, const QColor& color) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
}

} // namespace

TMainForm::TMainForm(std::string programFolder, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), ui_(std::make_unique<Ui::MainForm>()),
      programFolder_(programFolder.empty() ? platform::ProgramFolder() : std::move(programFolder)) {
  ui_->setupUi(this);
  BottomPanel = ui_->BottomPanel;
  BackgroundImage = ui_->BackgroundImage;
  GameName = ui_->GameName;
  EditorName = ui_->EditorName;
  SeparatorLine = ui_->SeparatorLine;
  Me = ui_->Me;

  setFixedSize(509, 479);
  SetBackground(this, Qt::white);
  SetBackground(BottomPanel, Qt::white);
  SetTextColor(Me, Qt::white);
  SetLabelCaption(Me, Me->text());
  SetTextColor(GameName, Qt::black);
  SetTextColor(EditorName, Qt::black);

  // The picture as the design sets it up: 256 colours, two passes, Floyd-Steinberg,
  // accurate integer transform.
  BackgroundImage->SetLoading(true);
  BackgroundImage->SetAutoSize(true);
  BackgroundImage->SetNumOfColors(TNumOfColors::_256);
  BackgroundImage->SetDCTMethod(TDCTMethod::Integ);
  BackgroundImage->SetDither(TDither::FS);
  BackgroundImage->SetFastProcessing(false);
  BackgroundImage->SetGrayScale(false);
  BackgroundImage->SetNoSmooth(false);
  BackgroundImage->SetOnePass(false);
  BackgroundImage->SetProgressStep(10);
  BackgroundImage->SetLoading(false);
  // Windows of their own lie above the picture; the credit label is drawn over it.
  BackgroundImage->lower();
  Me->raise();
  BottomPanel->raise();

  try {
    FormCreate();
  } catch (const std::exception& error) {
    // What FormCreate set up before the error stays; the window opens all the same.
    platform::ShowStandardErrorBox(error.what());
  }
  CenterOnScreen();
}

TMainForm::~TMainForm() { FormDestroy(); }

void TMainForm::FormCreate() {
  TIniFile ini(IniFileName());
  TStringList list;
  SetUpButton(QuitButton, "Quit", 85, ini, list);
  SetUpButton(DizButton, "Diz", 60, ini, list);
  SetUpButton(InstallButton, "Install", 10, ini, list);
  SetUpButton(NfoButton, "Nfo", 35, ini, list);
  SetUpLabel(GameName, "GameName", 10, ini, list);
  SetUpLabel(EditorName, "Editorname", 0, ini, list);

  ini.ReadSectionValues("BottomPanel", list);
  SetBackground(BottomPanel, ToQColor(GetColorValue(list, "Color", clWhite)));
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

void TMainForm::SetUpButton(TColorPanel*& field, const char* section, int defaultTop, TIniFile& ini,
                            TStringList& list) {
  field = new TColorPanel(this);
  TColorPanel* button = field;
  ini.ReadSectionValues(section, list);
  button->setGeometry(GetIntValue(list, "Left", 10), GetIntValue(list, "Top", defaultTop),
                      GetIntValue(list, "Width", 70), GetIntValue(list, "Height", 20));
  button->setColor(ToQColor(GetColorValue(list, "Color", clWhite)));
  button->setCaption(QString::fromStdString(GetStrValue(list, "Caption", section)));
  button->setFontColor(ToQColor(GetColorValue(list, "FontColor", clBlack)));
  QFont font = DesignFont();
  ReadFont(font, list, 0);
  button->setFont(font);
  button->OnMouseEnter = [this](QObject* sender) { ButtonMouseEnter(sender); };
  button->OnMouseLeave = [this](QObject* sender) { ButtonMouseLeave(sender); };
  button->OnClick = [this](QObject* sender) { ButtonClick(sender); };
  button->show();
  list.Clear();
}

void TMainForm::SetUpLabel(QLabel* label, const char* section, std::int32_t defaultStyle, TIniFile& ini,
                           TStringList& list) {
  ini.ReadSectionValues(section, list);
  QFont font = label->font();
  SetTextColor(label, ToQColor(GetColorValue(list, "FontColor", clBlack)));
  ReadFont(font, list, defaultStyle);
  label->setFont(font);
  SetLabelCaption(label, QString::fromStdString(GetStrValue(list, "Caption", "")));
  list.Clear();
}

// Labels size themselves to their text; a right-aligned one keeps its right edge.
void TMainForm::SetLabelCaption(QLabel* label, const QString& caption) {
  label->setText(caption);
  QFontMetrics metrics(label->font());
  int width = metrics.horizontalAdvance(caption);
  int right = label->x() + label->width();
  bool rightAligned = label->alignment() & Qt::AlignRight;
  label->setGeometry(rightAligned ? right - width : label->x(), label->y(), width, metrics.height());
}

void TMainForm::PictureStep(TIniFile& ini) {
  std::string image = ini.ReadString("BackgroundImage", "Image");
  if (image.empty()) return;
  BackgroundImage->SetFileName(programFolder_ + image);
  setClientWidth(BackgroundImage->width());
  setClientHeight(BackgroundImage->height() + kBarHeight);
  BottomPanel->move(BottomPanel->x(), ClientHeight() - kBarHeight);
  BottomPanel->resize(ClientWidth(), BottomPanel->height());
  EditorName->move(BottomPanel->width() - EditorName->width() - 3, EditorName->y());
  Me->move(ClientWidth() - Me->width() - 1, Me->y());
}

void TMainForm::setClientWidth(int width) { setFixedSize(width, height()); }
void TMainForm::setClientHeight(int height) { setFixedSize(width(), height); }

void TMainForm::CenterOnScreen() {
  QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect area = screen->geometry();
  move(area.x() + std::max(0, (area.width() - width()) / 2), area.y() + std::max(0, (area.height() - height()) / 2));
}

const char* TMainForm::SectionOf(QObject* sender) const {
  if (sender == QuitButton) return "Quit";
  if (sender == DizButton) return "Diz";
  if (sender == InstallButton) return "Install";
  if (sender == NfoButton) return "Nfo";
  return nullptr;
}

TColorPanel* TMainForm::ButtonOf(QObject* sender) const {
  return SectionOf(sender) ? static_cast<TColorPanel*>(sender) : nullptr;
}

// The menu button a hover event is about, with its section read anew into `list`;
// null for anything else.
TColorPanel* TMainForm::ReadHoveredButton(QObject* sender, TStringList& list) const {
  TColorPanel* button = ButtonOf(sender);
  if (button) TIniFile(IniFileName()).ReadSectionValues(SectionOf(sender), list);
  return button;
}

void TMainForm::ButtonMouseEnter(QObject* sender) {
  TStringList list;
  if (TColorPanel* button = ReadHoveredButton(sender, list)) {
    button->setColor(ToQColor(GetColorValue(list, "MouseColor", FromQColor(button->Color()))));
    button->setFontColor(ToQColor(GetColorValue(list, "MouseFontColor", FromQColor(button->FontColor()))));
  }
}

void TMainForm::ButtonMouseLeave(QObject* sender) {
  TStringList list;
  if (TColorPanel* button = ReadHoveredButton(sender, list)) {
    button->setColor(ToQColor(GetColorValue(list, "Color", clWhite)));
    button->setFontColor(ToQColor(GetColorValue(list, "FontColor", clBlack)));
  }
}

void TMainForm::ButtonClick(QObject* sender) {
  TIniFile ini(IniFileName());
  if (sender == QuitButton) {
    // During an install the run and its closing messages finish first.
    if (installRunning_)
      quitAfterInstall_ = true;
    else
      close();
  }
  if (sender == DizButton) OpenTextFile(ini, "Diz");
  if (sender == InstallButton && !installRunning_) {
    // The menu stays live during the run: a second click must not start another.
    QPointer<TMainForm> self(this);
    installRunning_ = true;
    bool goOn = false;
    try {
      goOn = RunInstall(this, *this, ini);
    } catch (...) {
      if (self) installRunning_ = false;
      throw;
    }
    if (!self) return;
    installRunning_ = false;
    if (quitAfterInstall_) {
      quitAfterInstall_ = false;
      close();
    }
    if (!goOn) return;
  }
  if (sender == NfoButton) OpenTextFile(ini, "Nfo");
}

void TMainForm::OpenTextFile(TIniFile& ini, const char* key) {
  std::string file = ini.ReadString("Config", key);
  if (!file.empty()) StartProcess("NotePad.exe " + programFolder_ + file);
}

bool TMainForm::StartProcess(const std::string& commandLine) { return platform::CreateProcess(commandLine); }

void TMainForm::FormDestroy() {
  delete QuitButton;
  QuitButton = nullptr;
  delete DizButton;
  DizButton = nullptr;
  delete InstallButton;
  InstallButton = nullptr;
  delete NfoButton;
  NfoButton = nullptr;
}
