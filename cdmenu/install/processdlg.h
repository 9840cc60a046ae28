#pragma once
// The modeless progress dialog of the install run: current volume, current
// member, a bar for the member and Cancel.
#include <QDialog>
#include <memory>

#include "cdmenu/install/extractprogress.h"

class QLabel;

namespace Ui {
class ProcessDlg;
}

class TProcessDlg : public QDialog, public ExtractProgress {
  Q_OBJECT
public:
  explicit TProcessDlg(QWidget* owner);
  ~TProcessDlg() override;

  void ShowVolume(const std::string& name) override;
  void ShowMember(const std::string& name) override;
  void SetPercent(int percent) override;
  bool CancelRequested() const override { return cancelRequested_; }

public slots:
  // Asks the run to stop and hides the dialog; the run notices at its next data block.
  void CancelBtnClick();

protected:
  void showEvent(QShowEvent* event) override;
  // Escape does nothing here: only Cancel (or Enter/Space on it) stops the run.
  void keyPressEvent(QKeyEvent* event) override;

private:
  static void ShowText(QLabel* label, const QString& text);

  std::unique_ptr<Ui::ProcessDlg> ui_;
  bool cancelRequested_ = false;
};
