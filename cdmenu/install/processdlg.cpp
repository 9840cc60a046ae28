#include "cdmenu/install/processdlg.h"

#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "cdmenu/install/centering.h"
#include "cdmenu/install/dialogfont.h"
#include "platform/msgbox.h"
#include "ui_processdlg.h"

TProcessDlg::TProcessDlg(QWidget* owner) : QDialog(owner), ui_(std::make_unique<Ui::ProcessDlg>()) {
  ui_->setupUi(this);
  ProgressBar = ui_->ProgressBar;
  ArcName = ui_->ArcName;
  FileName = ui_->FileName;
  CancelBtn = ui_->CancelBtn;
  CancelBtn->setProperty("Tag", 0);
  // A dialog frame of fixed size: no resizing, no minimise or maximise box.
  UseDesignFont(this, {ui_->Label1, ui_->Label3});
  setFixedSize(size());
  platform::SetFixedDialogHints(this, true);
  setModal(false);
  CancelBtn->setFocus();
  connect(CancelBtn, &QPushButton::clicked, this, &TProcessDlg::CancelBtnClick);
}

TProcessDlg::~TProcessDlg() = default;

int TProcessDlg::CancelTag() const { return CancelBtn->property("Tag").toInt(); }

void TProcessDlg::CancelBtnClick() {
  CancelBtn->setProperty("Tag", 1);
  close();
}

void TProcessDlg::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TProcessDlg::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) CenterOnScreen(this);
  QDialog::showEvent(event);
}
