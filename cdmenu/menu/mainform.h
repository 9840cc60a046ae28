#pragma once
// The menu window: a borderless window whose buttons, bar, picture, cursor and icon
// all come from Install.Ini in the program folder. Its widgets are its own; tests
// find them by their object names (QuitButton, GameName, BottomPanel, ...).
#include <QWidget>
#include <memory>
#include <string>

#include "cdmenu/config/inifile.h"
#include "cdmenu/menu/colorpanel.h"

namespace Ui {
class MainForm;
}
class TLabel;

class TMainForm : public QWidget {
  Q_OBJECT
public:
  // Builds the window from its design and runs FormCreate. `programFolder` is the
  // Windows folder (with its trailing backslash) that holds Install.Ini.
  explicit TMainForm(std::string programFolder = {}, QWidget* parent = nullptr);
  ~TMainForm() override;

  // Handlers of the four menu buttons; the sender is the button.
  void ButtonMouseEnter(QObject* sender);
  void ButtonMouseLeave(QObject* sender);
  void ButtonClick(QObject* sender);
  static bool StartProcess(const std::string& commandLine);

  const std::string& ProgramFolder() const { return programFolder_; }
  std::string IniFileName() const { return programFolder_ + "Install.Ini"; }
  int ClientWidth() const { return width(); }
  int ClientHeight() const { return height(); }

  // Places the window in the middle of its screen, never above or left of it.
  void CenterOnScreen();

protected:
  // A close request during an install acts as Quit does then: the run and its
  // closing messages finish in view, and the window closes after them.
  void closeEvent(QCloseEvent* event) override;

private:
  // One row per menu button, in the order the buttons are created and compared.
  struct ButtonRow {
    TColorPanel* TMainForm::*field;
    const char* section;
    int defaultTop;
    // What a click does, given the click's ini file object and the section name.
    void (TMainForm::*click)(TIniFile& ini, const char* section);
  };
  static const ButtonRow kButtons[4];

  void FormCreate();
  void FormDestroy();
  void SetUpButton(const ButtonRow& row, TIniFile& ini, TStringList& list);
  void SetUpLabel(TLabel* label, const char* section, std::int32_t defaultStyle, TIniFile& ini,
                  TStringList& list);
  void PictureStep(TIniFile& ini);
  void SetClientWidth(int width);
  void SetClientHeight(int height);
  const ButtonRow* RowOf(QObject* sender) const;
  TColorPanel* ReadHoveredButton(QObject* sender, TStringList& list) const;
  void QuitClick(TIniFile& ini, const char* section);
  void InstallClick(TIniFile& ini, const char* section);
  void OpenTextFile(TIniFile& ini, const char* key);

  std::unique_ptr<Ui::MainForm> ui_;
  std::string programFolder_;
  // An Install click is being handled: its run and messages are under way.
  bool installUnderWay_ = false;
  bool quitAfterInstall_ = false;

  // The menu buttons, created by FormCreate.
  TColorPanel* DizButton = nullptr;
  TColorPanel* NfoButton = nullptr;
  TColorPanel* QuitButton = nullptr;
  TColorPanel* InstallButton = nullptr;
};
