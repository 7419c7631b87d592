// frmValidate: the messages of a project's validation, with Continue (only
// offered by the caller when there is no error), Cancel and Help. bContinue
// holds the answer; the close box counts as Cancel.
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace mdlGlobal {

// The help page of the dialog.
inline constexpr int kValidateHelpContext = 41000;

class frmValidate : public QDialog {
 public:
  explicit frmValidate(QWidget* owner = nullptr);

  QPlainTextEdit* txtWarnings;
  QPushButton* cmdContinue;
  QPushButton* cmdCancel;
  QPushButton* cmdHelp;
  bool bContinue = false;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
};

}  // namespace mdlGlobal
