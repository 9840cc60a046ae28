#pragma once
// The menu window: a borderless window whose buttons, bar, picture, cursor and icon
// all come from Install.Ini in the program folder.
#include <QWidget>
#include <memory>
#include <string>

#include "cdmenu/config/inifile.h"
#include "cdmenu/install/runinstall.h"
#include "cdmenu/menu/colorpanel.h"

namespace Ui {
class MainForm;
}
class QLabel;
class TJPEGImage;
class TBevel;

class TMainForm : public QWidget, public InstallProgress {
  Q_OBJECT
public:
  // Builds the window from its design and runs FormCreate. `programFolder` is the
  // Windows folder (with its trailing backslash) that holds Install.Ini.
  explicit TMainForm(std::string programFolder = {}, QWidget* parent = nullptr);
  ~TMainForm() override;

  // Design components.
  QWidget* BottomPanel;
  TJPEGImage* BackgroundImage;
  QLabel* GameName;
  QLabel* EditorName;
  TBevel* SeparatorLine;
  QLabel* Me;

  // Menu buttons, created by FormCreate.
  TColorPanel* DizButton = nullptr;
  TColorPanel* NfoButton = nullptr;
  TColorPanel* QuitButton = nullptr;
  TColorPanel* InstallButton = nullptr;

  void ButtonMouseEnter(QObject* sender);
  void ButtonMouseLeave(QObject* sender);
  void ButtonClick(QObject* sender);
  static bool StartProcess(const std::string& commandLine);

  const std::string& ProgramFolder() const { return programFolder_; }
  std::string IniFileName() const { return programFolder_ + "Install.Ini"; }

  // The client area as the configuration sets it.
  void setClientWidth(int width);
  void setClientHeight(int height);
  int ClientWidth() const { return width(); }
  int ClientHeight() const { return height(); }

  // Places the window in the middle of its screen, never above or left of it.
  void CenterOnScreen();

  bool InstallRunning() const { return installRunning_; }

private:
  void FormCreate();
  void FormDestroy();
  void SetUpButton(TColorPanel*& field, const char* section, int defaultTop, TIniFile& ini,
                   TStringList& list);
  void SetUpLabel(QLabel* label, const char* section, std::int32_t defaultStyle, TIniFile& ini,
                  TStringList& list);
  void PictureStep(TIniFile& ini);
  void SetLabelCaption(QLabel* label, const QString& caption);
  const char* SectionOf(QObject* sender) const;
  TColorPanel* ButtonOf(QObject* sender) const;
  TColorPanel* ReadHoveredButton(QObject* sender, TStringList& list) const;
  void OpenTextFile(TIniFile& ini, const char* key);

  std::unique_ptr<Ui::MainForm> ui_;
  std::string programFolder_;
  bool installRunning_ = false;
  bool quitAfterInstall_ = false;
};
