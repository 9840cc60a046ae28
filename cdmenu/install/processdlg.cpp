#include "cdmenu/install/processdlg.h"

#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "cdmenu/install/dialogfont.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "ui_processdlg.h"

TProcessDlg::TProcessDlg(QWidget* owner) : QDialog(owner), ui_(std::make_unique<Ui::ProcessDlg>()) {
  ui_->setupUi(this);
  // A dialog frame of fixed size: no resizing, no minimise or maximise box.
  UseDesignFont(this, {ui_->Label1, ui_->Label3, ui_->CancelBtn});
  setFixedSize(size());
  platform::SetFixedDialogHints(this, true);
  setModal(false);
  ui_->CancelBtn->setFocus();
  connect(ui_->CancelBtn, &QPushButton::clicked, this, &TProcessDlg::CancelBtnClick);
}

TProcessDlg::~TProcessDlg() = default;

// A screen reader reads a name by its label ("Archive:", "File:", the names the
// form gives them) and the name itself as the description.
void TProcessDlg::ShowVolume(const std::string& name) { ShowText(ui_->ArcName, QString::fromStdString(name)); }

void TProcessDlg::ShowMember(const std::string& name) { ShowText(ui_->FileName, QString::fromStdString(name)); }

void TProcessDlg::ShowText(QLabel* label, const QString& text) {
  label->setText(text);
  label->setAccessibleDescription(text);
}

void TProcessDlg::SetPercent(int percent) { ui_->ProgressBar->setValue(percent); }

void TProcessDlg::CancelBtnClick() {
  // Set before closing and not cleared again here, so the run can still read the request once the
  // dialog is hidden.
  cancelRequested_ = true;
  close();
}

void TProcessDlg::keyPressEvent(QKeyEvent* event) {
  // Swallowed because QDialog would reject on Escape, hiding the dialog without setting the cancel
  // flag.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TProcessDlg::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) platform::CenterOnScreen(this);
  QDialog::showEvent(event);
}
