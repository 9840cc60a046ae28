/*
 * Keeps a path edit in step with a directory tree and turns button clicks into the result of a
 * modal loop. A tree change overwrites the edit, but typed text does not move the tree. OK stores
 * mrOk first, then the folder check either leaves it or resets it to mrNone, which keeps the
 * dialog open.
 */
#include "cdmenu/install/installdlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "cdmenu/dirtree/dirtree.h"
#include "cdmenu/install/dialogfont.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "ui_installdlg.h"

TInstallDlg::TInstallDlg(QWidget* owner) : QDialog(owner), ui_(std::make_unique<Ui::InstallDlg>()) {
  ui_->setupUi(this);
  UseDesignFont(this, {ui_->Label1, ui_->Label2, ui_->Label3, ui_->Button1, ui_->Button2});
  setFixedSize(size());
  platform::SetFixedDialogHints(this, true);

  Tdirtree* tree = ui_->DirTree;
  tree->SetReadOnStart(true);
  tree->SetDirType({dtNormal, dtAll});
  tree->SetAllowNetwork(true);
  tree->SetGoBelowRecycleBin(true);
  tree->SetReadonly(true);
  tree->SetHideSelection(false);
  tree->SetOnChange([this](Tdirtree* sender, QTreeWidgetItem* node) { DirTreeChange(sender, node); });

  connect(ui_->Button1, &QPushButton::clicked, this, [this] {
    // As with a button whose modal result is mrOk: the handler may take it back.
    modalResult_ = mrOk;
    Button1Click();
    if (modalResult_ != mrNone) done(modalResult_);
  });
  connect(ui_->Button2, &QPushButton::clicked, this, [this] { done(mrCancel); });

  // Runs after the change handler is attached, so a change the tree reports for its first
  // directory reaches the edit.
  FormCreate();
  ui_->Edit1->setFocus();
}

// Defined here because unique_ptr needs the complete Ui::InstallDlg, which the header only
// declares.
TInstallDlg::~TInstallDlg() = default;

int TInstallDlg::ShowModal() {
  modalResult_ = mrNone;
  // A rejected dialog returns 0, the same value as mrNone, and comes out as mrCancel (2).
  int result = exec();
  // Escape and the close box reject the dialog: that is Cancel.
  return result == mrOk ? mrOk : mrCancel;
}

std::string TInstallDlg::Folder() const { return ui_->Edit1->text().toStdString(); }

void TInstallDlg::FormCreate() { ui_->DirTree->SetDirectory("c:\\"); }

void TInstallDlg::DirTreeChange(Tdirtree*, QTreeWidgetItem*) {
  ui_->Edit1->setText(QString::fromStdString(ui_->DirTree->Directory()));
}

void TInstallDlg::Button1Click() {
  const std::string path = Folder();
  if (platform::DirectoryExists(path)) return;
  int answer = platform::MessageBox(this, "Directory " + path + " doesn't exist. Create It ?",
                                    "Directory", platform::MB_YESNO | platform::MB_ICONQUESTION);
  if (answer == platform::IDYES) {
    if (platform::CreateDirectory(path)) return;
    platform::MessageBox(this, "Directory creation failed...", "Error",
                         platform::MB_OK | platform::MB_ICONERROR);
  }
  // Reached when the user declines or creation fails; clearing mrOk makes the click handler skip
  // done().
  modalResult_ = mrNone;
}

void TInstallDlg::showEvent(QShowEvent* event) {
  // Spontaneous events come from the window system, such as a restore after minimising, and must
  // not move the dialog again.
  if (!event->spontaneous()) platform::CenterOnScreen(this);
  QDialog::showEvent(event);
}
