#pragma once
// The menu window: a borderless window whose buttons, bar, picture, cursor and icon
// all come from Install.Ini in the program folder. Its widgets are its own; tests
// find them by their object names (QuitButton, GameName, BottomPanel, ...).
#include <QWidget>
#include <memory>
#include <string>
#include <string_view>

#include "cdmenu/config/buttons.h"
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
  explicit TMainForm(std::string programFolder, QWidget* parent = nullptr);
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
  // What a menu button is to the window: the field that holds it and what a click
  // on it does. The buttons' sections, defaults and creation order are the rows of
  // kMenuButtons (cdmenu/config/buttons.h).
  struct ButtonRole {
    std::string_view section;
    TColorPanel* TMainForm::*field;
    // What a click does, given the click's ini file object and the section name.
    void (TMainForm::*click)(TIniFile& ini, std::string_view section);
  };
  static const ButtonRole kButtonRoles[4];

  void FormCreate();
  void FormDestroy();
  void SetUpButton(const MenuButtonRow& row, TIniFile& ini, TStringList& list);
  void SetUpLabel(TLabel* label, const char* section, std::int32_t defaultStyle, TIniFile& ini,
                  TStringList& list);
  void PictureStep(TIniFile& ini);
  void SetClientWidth(int width);
  void SetClientHeight(int height);
  static const ButtonRole& RoleOf(std::string_view section);
  const ButtonRole* RoleOf(QObject* sender) const;
  TColorPanel* ReadHoveredButton(QObject* sender, TStringList& list) const;
  void QuitClick(TIniFile& ini, std::string_view section);
  void InstallClick(TIniFile& ini, std::string_view section);
  void OpenTextFile(TIniFile& ini, std::string_view key);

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
