#include "cdmenu/install/installdlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "cdmenu/dirtree/dirtree.h"
#include "cdmenu/install/centering.h"
#include "cdmenu/install/dialogfont.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "ui_installdlg.h"

TInstallDlg::TInstallDlg(QWidget* owner) : QDialog(owner), ui_(std::make_unique<Ui::InstallDlg>()) {
  ui_->setupUi(this);
  Edit1 = ui_->Edit1;
  Label1 = ui_->Label1;
  Label2 = ui_->Label2;
  Label3 = ui_->Label3;
  Button1 = ui_->Button1;
  Button2 = ui_->Button2;
  DirTree = ui_->DirTree;

  UseDesignFont(this, {Label1, Label2, Label3});
  setFixedSize(size());
  platform::SetFixedDialogHints(this, true);

  DirTree->SetReadOnStart(true);
  DirTree->SetDirType({dtNormal, dtAll});
  DirTree->SetAllowNetwork(true);
  DirTree->SetGoBelowRecycleBin(true);
  DirTree->SetReadonly(true);
  DirTree->SetHideSelection(false);
  DirTree->SetOnChange([this](Tdirtree* sender, QTreeWidgetItem* node) { DirTreeChange(sender, node); });

  connect(Button1, &QPushButton::clicked, this, [this] {
    // As with a button whose modal result is mrOk: the handler may take it back.
    ModalResult = mrOk;
    Button1Click();
    if (ModalResult != mrNone) done(ModalResult);
  });
  connect(Button2, &QPushButton::clicked, this, [this] { done(mrCancel); });

  FormCreate();
  Edit1->setFocus();
}

TInstallDlg::~TInstallDlg() = default;

int TInstallDlg::ShowModal() {
  ModalResult = mrNone;
  int result = exec();
  // Escape and the close box reject the dialog: that is Cancel.
  return result == mrOk ? mrOk : mrCancel;
}

void TInstallDlg::FormCreate() { DirTree->SetDirectory("c:\\"); }

void TInstallDlg::DirTreeChange(Tdirtree*, QTreeWidgetItem*) {
  Edit1->setText(QString::fromStdString(DirTree->Directory()));
}

void TInstallDlg::Button1Click() {
  const std::string path = Edit1->text().toStdString();
  std::uint32_t attributes = platform::GetFileAttributes(path);
  if (attributes != platform::INVALID_FILE_ATTRIBUTES &&
      (attributes & platform::FILE_ATTRIBUTE_DIRECTORY) != 0)
    return;
  int answer = platform::MessageBox(this, "Directory " + path + " doesn't exist. Create It ?",
                                    "Directory", platform::MB_YESNO | platform::MB_ICONQUESTION);
  if (answer == platform::IDYES) {
    if (platform::CreateDirectory(path)) return;
    platform::MessageBox(this, "Directory creation failed...", "Error",
                         platform::MB_OK | platform::MB_ICONERROR);
  }
  ModalResult = mrNone;
}

void TInstallDlg::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) CenterOnScreen(this);
  QDialog::showEvent(event);
}
