#pragma once
// The modeless progress dialog of the install run: current volume, current
// member, a bar for the member and Cancel.
#include <QDialog>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
namespace Ui {
class ProcessDlg;
}

class TProcessDlg : public QDialog {
  Q_OBJECT
public:
  explicit TProcessDlg(QWidget* owner);
  ~TProcessDlg() override;

  QProgressBar* ProgressBar;
  QLabel* ArcName;
  QLabel* FileName;
  QPushButton* CancelBtn;

  // The cancel request: the Tag of CancelBtn, 0 (go on) until Cancel is clicked.
  int CancelTag() const;

public slots:
  // Asks the run to stop and hides the dialog; the run notices at its next data block.
  void CancelBtnClick();

protected:
  void showEvent(QShowEvent* event) override;
  // Escape does nothing here: only Cancel (or Enter/Space on it) stops the run.
  void keyPressEvent(QKeyEvent* event) override;

private:
  std::unique_ptr<Ui::ProcessDlg> ui_;
};
