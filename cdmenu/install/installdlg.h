#pragma once
// The modal dialog in which the user picks the folder to install into: a path
// edit filled from a directory tree. OK makes sure the folder exists, offering to
// create it (one level), and otherwise keeps the dialog open.
#include <QDialog>
#include <memory>
#include <string>

class QTreeWidgetItem;
class Tdirtree;
namespace Ui {
class InstallDlg;
}

class TInstallDlg : public QDialog {
  Q_OBJECT
public:
  // Modal results as the run tells them apart.
  static constexpr int mrNone = 0;
  static constexpr int mrOk = 1;
  static constexpr int mrCancel = 2;

  explicit TInstallDlg(QWidget* owner);
  ~TInstallDlg() override;

  // Shows the dialog modally and returns mrOk or mrCancel.
  int ShowModal();
  // The chosen folder: the text of the path edit, as typed or as the tree gave it.
  std::string Folder() const;
  // The result the modal loop ends with; mrNone while the dialog stays open.
  int ModalResult() const { return modalResult_; }

  // Handlers of the form's design.
  void DirTreeChange(Tdirtree* Sender, QTreeWidgetItem* Node);
  void FormCreate();
  void Button1Click();

protected:
  void showEvent(QShowEvent* event) override;

private:
  std::unique_ptr<Ui::InstallDlg> ui_;
  int modalResult_ = mrNone;
};
